/*
 * Builds the processor and memory texts. GetCPUDescription loads the library through the kept load
 * function on its first call only, keeps its four answers, and formats them with DescribeProcessor
 * on every call. ResetCPUDescription clears the kept answers and sets the loader, so the next call
 * loads again. GetMemoryDescription asks the system each time.
 */
#include "suite/system/SystemTexts.h"

#include "platform/win32/Memory.h"

#include <cstdio>

namespace {

// The library's answers, asked for once.
struct CpuAnswers {
    bool asked { false };
    bool available { false };
    WORD type { 0 };
    WORD support { 0 };
    DWORD features { 0 };
    DWORD megahertz { 0 };
    std::optional<cpuinfo::Library> (*load)() = cpuinfo::Load;
};

CpuAnswers& KeptAnswers()
{
    // The object is never deleted, so it stays valid for calls made while other statics are being
    // destroyed.
    static auto* kept = new CpuAnswers;
    return *kept;
}

// Values outside 1 to 7 give an empty name; this includes a type still carrying the clone bit.
const char* ProcessorFamilyName(WORD type)
{
    switch (type) {
    case 1:
        return "8086/88";
    case 2:
        return "80286";
    case 3:
        return "80386";
    case 4:
        return "80486";
    case 5:
        return "Pentium";
    case 6:
        return "PentiumPro";
    case 7:
        return ">PentiumPro6(R)";
    default:
        return "";
    }
}

} // namespace

namespace suite {

CString DescribeProcessor(WORD type, WORD support, DWORD features, DWORD megahertz, CloneNaming naming)
{
    char text[200];
    const bool clone = (type & cpuinfo::kCloneFlag) != 0;
    // Only WithFamily strips the clone bit so that the family table can name the processor. With
    // WithoutFamily the type goes in unchanged.
    const WORD family = clone && naming == CloneNaming::WithFamily ? WORD(type & ~cpuinfo::kCloneFlag) : type;
    const char* name = ProcessorFamilyName(family);
    // The clone bit wins over support. A non-zero support adds "Intel ", and otherwise the bare
    // family name is used.
    if (clone)
        std::snprintf(text, sizeof text, "Intel Clone %s", name);
    else if (support != 0)
        std::snprintf(text, sizeof text, "Intel %s", name);
    else
        std::snprintf(text, sizeof text, "%s", name);
    CString result(text);
    if (features & cpuinfo::kMmxFeature)
        result += " MMX(TM)";
    // The speed comes after the optional " MMX(TM)": 233 gives "Intel Pentium MMX(TM) 233MHz".
    std::snprintf(text, sizeof text, " %luMHz", static_cast<unsigned long>(megahertz));
    result += text;
    return result;
}

void ResetCPUDescription(std::optional<cpuinfo::Library> (*load)())
{
    CpuAnswers& kept = KeptAnswers();
    kept = CpuAnswers {};
    // A null loader restores the library's own Load.
    kept.load = load != nullptr ? load : cpuinfo::Load;
}

} // namespace suite

void GetCPUDescription(CString& text, suite::CloneNaming naming)
{
    CpuAnswers& kept = KeptAnswers();
    if (!kept.asked) {
        // The flag is set before loading, so a failed load is not retried and later calls leave
        // the text as it came in.
        kept.asked = true;
        if (const auto library = kept.load()) {
            kept.available = true;
            kept.type = library->wincpuid();
            kept.support = library->wincpuidsupport();
            kept.features = library->wincpufeatures();
            kept.megahertz = library->cpuspeed(0).raw_freq;
        }
    }
    if (kept.available)
        text = suite::DescribeProcessor(kept.type, kept.support, kept.features, kept.megahertz, naming);
}

void GetMemoryDescription(CString& text)
{
    MEMORYSTATUS status {};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    char buffer[64];
    // Dividing by 1048576 bytes per MB turns 67108864 bytes into "64.00 MB".
    std::snprintf(buffer, sizeof buffer, "%.2f MB", static_cast<double>(status.dwTotalPhys) / 1048576.0);
    text = buffer;
}
