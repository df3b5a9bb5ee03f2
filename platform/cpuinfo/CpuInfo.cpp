/*
 * Implements the processor-identification library: CPUID is read once into shared CpuidValues, and
 * the exported calls answer from them through FamilyCode. The clock comes from /proc/cpuinfo, or
 * else from the cpufreq maximum, and is also measured once. Load hands out pointers to the four
 * global calls. OfferLibrary registers the same calls by name with the win32 module table. Both
 * first consult the TARVIK_CPUINFO setting, so a test can make the library vanish between calls.
 */
#include "platform/cpuinfo/CpuInfo.h"

#include "platform/win32/Modules.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace cpuinfo {

namespace {

// Leaf 0 gives the highest leaf in EAX and the vendor text in EBX, EDX, ECX order, hence the copy
// order. Leaf 1 is read only when EAX reports it. On other architectures, or without CPUID,
// present stays false and the rest stays zero. The 13-byte vendor array is zero-initialised, so it
// keeps its terminator.
CpuidValues ReadCpuid()
{
    CpuidValues values;
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0)
        return values;
    values.present = true;
    std::memcpy(values.vendor, &ebx, 4);
    std::memcpy(values.vendor + 4, &edx, 4);
    std::memcpy(values.vendor + 8, &ecx, 4);
    if (eax >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) {
        values.signature = eax;
        values.features = edx;
    }
#endif
    return values;
}

// A function-local static, so CPUID runs on the first call only and every later call shares the
// same values.
const CpuidValues& Host()
{
    static const CpuidValues values = ReadCpuid();
    return values;
}

// Returns 0 when neither source gives a usable value. The cpufreq file is in kHz, so 2400000
// becomes 2400.
DWORD HostMegahertz()
{
    std::ifstream in("/proc/cpuinfo");
    if (in) {
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file without a usable "cpu MHz" line returns 0 here and falls through to the cpufreq
        // file.
        if (const DWORD mhz = MegahertzFromCpuinfo(text))
            return mhz;
    }
    std::ifstream max("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    unsigned long khz = 0;
    if (max >> khz)
        return static_cast<DWORD>(khz / 1000);
    return 0;
}

bool Missing()
{
    // Only the exact value "missing" counts. Unset or any other text leaves the library available.
    const char* setting = std::getenv("TARVIK_CPUINFO");
    return setting != nullptr && std::strcmp(setting, "missing") == 0;
}

} // namespace

// Worked example: signature with base family 0xF and extended family 8 gives 15 + 8 = 23, capped
// to 7. A non-Intel vendor then adds the flag, giving 0x8007. Without CPUID, or with a zero
// signature, it returns 0 and the flag is never set.
WORD FamilyCode(const CpuidValues& values)
{
    if (!values.present || values.signature == 0)
        return 0;
    const DWORD base = (values.signature >> 8) & 0xF;
    const DWORD family = base == 0xF ? base + ((values.signature >> 20) & 0xFF) : base;
    // The library knew the families up to the PentiumPro line; anything later is "after it".
    WORD code = static_cast<WORD>(family == 0 ? 0 : std::min<DWORD>(family, 7));
    // The comparison covers all 12 vendor characters, so only an exact GenuineIntel match escapes
    // the clone flag.
    if (std::strncmp(values.vendor, "GenuineIntel", 12) != 0)
        code |= kCloneFlag;
    return code;
}

// Scans line by line and takes the first line starting with "cpu MHz" whose value after the colon
// parses to between 0 and 1e6 MHz. Example: "2399.998" rounds to 2400. A line that fails, like
// "nonsense" which parses as 0, is skipped and the scan continues.
DWORD MegahertzFromCpuinfo(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(at, end - at);
        if (line.substr(0, 7) == "cpu MHz") {
            const std::size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                const std::string value(line.substr(colon + 1));
                const double mhz = std::strtod(value.c_str(), nullptr);
                if (mhz > 0 && mhz < 1e6)
                    return static_cast<DWORD>(std::lround(mhz));
            }
        }
        // When the last line has no newline, end equals the size, so at passes it and the loop
        // ends.
        at = end + 1;
    }
    return 0;
}

// Example: 232 gives thirds 233.3 against halves 250, so the thirds win and it returns 233. For
// 198 both give 200, and on ties the thirds are chosen.
DWORD NormalisedMegahertz(DWORD mhz)
{
    if (mhz == 0)
        return 0;
    // The nearest of the thirds and halves of 100 MHz.
    const double thirds = std::round(mhz / (100.0 / 3.0)) * (100.0 / 3.0);
    const double halves = std::round(mhz / 50.0) * 50.0;
    const double best = std::abs(thirds - mhz) <= std::abs(halves - mhz) ? thirds : halves;
    return static_cast<DWORD>(std::lround(best));
}

std::optional<Library> Load()
{
    if (Missing())
        return std::nullopt;
    return Library { &::wincpuid, &::wincpuidsupport, &::wincpufeatures, &::cpuspeed };
}

void OfferLibrary()
{
    // Withdrawing the name as well as not offering it is what lets the test see LoadLibrary fail
    // after an earlier offer.
    if (Missing()) {
        win32::WithdrawModule("CPUINF32.DLL");
        return;
    }
    win32::OfferModule("CPUINF32.DLL",
        {
            { "wincpuid", win32::ExportOf(&::wincpuid) },
            { "wincpuidsupport", win32::ExportOf(&::wincpuidsupport) },
            { "wincpufeatures", win32::ExportOf(&::wincpufeatures) },
            { "cpuspeed", win32::ExportOf(&::cpuspeed) },
        });
}

} // namespace cpuinfo

WORD wincpuid()
{
    return cpuinfo::FamilyCode(cpuinfo::Host());
}

WORD wincpuidsupport()
{
    return cpuinfo::Host().present ? 1 : 0;
}

DWORD wincpufeatures()
{
    return cpuinfo::Host().features;
}

// The clocks argument is ignored and the clock is measured once per process. One second is
// reported as timed, so cycles are MHz times a million capped at 32 bits: 2400 gives
// 2,400,000,000, and 5000 gives 0xFFFFFFFF.
cpuinfo::FREQ_INFO cpuspeed(int)
{
    static const DWORD mhz = cpuinfo::HostMegahertz();
    cpuinfo::FREQ_INFO info;
    info.raw_freq = mhz;
    info.norm_freq = cpuinfo::NormalisedMegahertz(mhz);
    info.ex_ticks = 1000000;
    info.in_cycles = mhz * 1000000u > 0 ? static_cast<DWORD>(std::min<unsigned long long>(0xFFFFFFFFull, mhz * 1000000ull)) : 0;
    return info;
}
