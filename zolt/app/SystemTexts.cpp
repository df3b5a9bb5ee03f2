/*
 * Builds the processor text once per run from the processor-identification library and keeps it in
 * one lazily created record. Later calls copy that kept text. Tests can reset the record and swap
 * the loader through ResetCPUDescription. The memory text is worked out fresh on every call from
 * the system's memory status.
 */
#include "zolt/app/SystemTexts.h"

#include "platform/win32/Memory.h"

#include <cstdio>
#include <mutex>

namespace {

// State shared by GetCPUDescription and ResetCPUDescription. `done` marks that a load was tried,
// `text` is the result (empty when none), and `load` is the loader used on the next try.
struct CpuText {
    bool done { false };
    char text[200] {};
    std::optional<cpuinfo::Library> (*load)() = cpuinfo::Load;
};

CpuText& Kept()
{
    // Created on first use and never deleted in this file, so the record is never destroyed while
    // the program runs.
    static auto* kept = new CpuText;
    return *kept;
}

const char* TypeName(WORD type)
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
        // An unknown type gives an empty name, so the text is only the prefix and the later parts,
        // such as "Intel  200MHz".
        return "";
    }
}

} // namespace

namespace zolt {

CString DescribeProcessor(WORD type, WORD support, DWORD features, DWORD megahertz)
{
    char text[200];
    const char* name = TypeName(type);
    // The clone flag is tested on the type word before the support word, so a clone is never
    // called plain "Intel". Zero support with no clone flag gives the bare name.
    if (type & cpuinfo::kCloneFlag)
        std::snprintf(text, sizeof text, "Intel Clone %s", name);
    else if (support != 0)
        std::snprintf(text, sizeof text, "Intel %s", name);
    else
        std::snprintf(text, sizeof text, "%s", name);
    CString result(text);
    if (features & cpuinfo::kMmxFeature)
        result += " MMX(TM)";
    std::snprintf(text, sizeof text, " %luMHz", static_cast<unsigned long>(megahertz));
    result += text;
    return result;
}

void ResetCPUDescription(std::optional<cpuinfo::Library> (*load)())
{
    CpuText& kept = Kept();
    kept.done = false;
    kept.text[0] = '\0';
    // A null loader falls back to the library's own loader rather than leaving a null pointer to
    // call.
    kept.load = load != nullptr ? load : cpuinfo::Load;
}

} // namespace zolt

void GetCPUDescription(CString& text)
{
    CpuText& kept = Kept();
    if (!kept.done) {
        // `done` is set before loading, so a load that fails is not tried again. The text then
        // stays empty and the caller's string is left untouched on every later call.
        kept.done = true;
        const auto library = kept.load();
        if (!library)
            return;
        const WORD type = library->wincpuid();
        const WORD support = library->wincpuidsupport();
        const DWORD features = library->wincpufeatures();
        const cpuinfo::FREQ_INFO speed = library->cpuspeed(0);
        const CString made = zolt::DescribeProcessor(type, support, features, speed.raw_freq);
        std::snprintf(kept.text, sizeof kept.text, "%s", made.c_str());
    }
    if (kept.text[0] != '\0')
        text = kept.text;
}

void GetMemoryDescription(CString& text)
{
    MEMORYSTATUS status {};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    char buffer[64];
    // 1048576 is 2^20 bytes per MB. For example, 536870912 bytes gives "512.00 MB".
    std::snprintf(buffer, sizeof buffer, "%.2f MB", static_cast<double>(status.dwTotalPhys) / 1048576.0);
    text = buffer;
}
