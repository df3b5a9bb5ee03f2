#pragma once
// The processor-identification library ("CPUINF32.DLL"): the processor's family code, whether it
// can identify itself, its feature flags and its clock, answered from CPUID and the host's
// processor information. Programs load it by name and may find it missing; TARVIK_CPUINFO=missing
// makes it so.

#include "platform/core/Types.h"

#include <optional>
#include <string_view>

namespace cpuinfo {

// What the clock call fills: four 32-bit values, the third the clock in MHz.
struct FREQ_INFO {
    DWORD in_cycles { 0 }; // cycles counted while timing
    DWORD ex_ticks { 0 }; // microseconds timed
    DWORD raw_freq { 0 }; // MHz as measured
    DWORD norm_freq { 0 }; // MHz rounded to the usual marks
};

inline constexpr WORD kCloneFlag = 0x8000;
inline constexpr DWORD kMmxFeature = 1u << 23;

// The library's four calls.
struct Library {
    WORD(*wincpuid)
    ();
    WORD(*wincpuidsupport)
    ();
    DWORD(*wincpufeatures)
    ();
    FREQ_INFO(*cpuspeed)
    (int clocks);
};

// The library as loading it by name gives it: nothing when it is not available.
std::optional<Library> Load();
// Offers the library to the kernel's LoadLibrary as "CPUINF32.DLL" with its four calls, unless
// it counts as missing.
void OfferLibrary();

// ---- how the answers are made (kept apart so they can be checked with any processor) ----

struct CpuidValues {
    bool present { false }; // the processor has CPUID
    char vendor[13] {}; // "GenuineIntel", "AuthenticAMD", ...
    DWORD signature { 0 }; // leaf 1 EAX
    DWORD features { 0 }; // leaf 1 EDX
};
// Family codes 1 ("8086/88") to 7 (anything after the PentiumPro line); bit 15 for processors
// not made by Intel; 0 when the processor cannot tell.
WORD FamilyCode(const CpuidValues& values);
// The clock in MHz from the text of /proc/cpuinfo (the first "cpu MHz" line), or 0.
DWORD MegahertzFromCpuinfo(std::string_view text);
// The clock rounded to the marks the time's processors were sold at (multiples of 33⅓ and 50).
DWORD NormalisedMegahertz(DWORD megahertz);

} // namespace cpuinfo

// The calls under the library's own names.
WORD wincpuid();
WORD wincpuidsupport();
DWORD wincpufeatures();
cpuinfo::FREQ_INFO cpuspeed(int clocks);
