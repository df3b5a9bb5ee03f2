/*
 * Tests the library's pieces with made-up CPUID values and /proc/cpuinfo texts, so the results do
 * not depend on the processor running them. It then checks the real library two ways: through
 * Load, and by name through LoadLibrary and GetProcAddress. Each test that sets TARVIK_CPUINFO
 * clears it again at the end, so the tests can run in any order.
 */
#include "platform/cpuinfo/CpuInfo.h"

#include "platform/win32/Modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Puts the family in bits 8 to 11 and the extended family from bit 20. The fixed low byte is
// ignored by FamilyCode but keeps the signature nonzero. strncpy copies 12 characters into the
// zeroed 13-byte array, so the terminator survives.
cpuinfo::CpuidValues Values(const char* vendor, DWORD family, DWORD extended = 0)
{
    cpuinfo::CpuidValues v;
    v.present = true;
    std::strncpy(v.vendor, vendor, 12);
    v.signature = (extended << 20) | (family << 8) | 0x52;
    return v;
}

// Processors and the family code the library gives them.
TEST(CpuInfo, FamilyCodesFollowTheProcessorsOfTheTimeAndMarkClones)
{
    struct Row {
        const char* vendor;
        DWORD family;
        DWORD extended;
        WORD code;
    };
    // Base family 0xF adds the extended family before the cap: Intel 15 + 0 and AMD 15 + 8 both
    // land on 7.
    const Row rows[] = {
        { "GenuineIntel", 4, 0, 4 }, // 80486
        { "GenuineIntel", 5, 0, 5 }, // Pentium
        { "GenuineIntel", 6, 0, 6 }, // PentiumPro and its line, to this day
        { "GenuineIntel", 0xF, 0, 7 }, // Pentium 4: after the PentiumPro
        { "AuthenticAMD", 5, 0, 0x8005 }, // K6: a clone Pentium
        { "AuthenticAMD", 0xF, 0x8, 0x8007 }, // Zen
        { "CyrixInstead", 4, 0, 0x8004 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(cpuinfo::FamilyCode(Values(row.vendor, row.family, row.extended)), row.code)
            << row.vendor << " family " << row.family;
    // Default values have present false, the path taken on processors without CPUID.
    EXPECT_EQ(cpuinfo::FamilyCode(cpuinfo::CpuidValues {}), 0); // no CPUID
}

TEST(CpuInfo, TheClockComesFromTheFirstCpuMhzLine)
{
    // Only the first line counts, so the 800 MHz line is never reached. The middle text has no
    // such line, and "nonsense" parses as 0 and is rejected.
    EXPECT_EQ(cpuinfo::MegahertzFromCpuinfo("processor\t: 0\ncpu MHz\t\t: 2399.998\ncpu MHz\t\t: 800.000\n"), 2400u);
    EXPECT_EQ(cpuinfo::MegahertzFromCpuinfo("processor\t: 0\nBogoMIPS\t: 50.00\n"), 0u);
    EXPECT_EQ(cpuinfo::MegahertzFromCpuinfo("cpu MHz : nonsense\n"), 0u);
    EXPECT_EQ(cpuinfo::NormalisedMegahertz(232), 233u);
    EXPECT_EQ(cpuinfo::NormalisedMegahertz(198), 200u);
    EXPECT_EQ(cpuinfo::NormalisedMegahertz(0), 0u);
}

TEST(CpuInfo, TheLibraryAnswersOrIsMissingWhenTheSettingSaysSo)
{
    unsetenv("TARVIK_CPUINFO");
    auto library = cpuinfo::Load();
    ASSERT_TRUE(library.has_value());
    const WORD family = library->wincpuid();
    // The family is checked only when CPUID exists, because without it wincpuid returns 0. The
    // mask drops the clone flag.
    if (library->wincpuidsupport() != 0) {
        EXPECT_NE(family & 0x7FFF, 0);
    }
    const cpuinfo::FREQ_INFO speed = library->cpuspeed(0);
    // cpuspeed measures once, so a call through the pointer and a direct call must agree.
    EXPECT_EQ(speed.raw_freq, cpuspeed(0).raw_freq); // the third value is the clock
    setenv("TARVIK_CPUINFO", "missing", 1);
    EXPECT_FALSE(cpuinfo::Load().has_value());
    unsetenv("TARVIK_CPUINFO");
}

TEST(CpuInfo, TheLibraryLoadsByNameUnlessItCountsAsMissing)
{
    unsetenv("TARVIK_CPUINFO");
    cpuinfo::OfferLibrary();
    // Resolved from the module table filled by OfferLibrary. The cast relies on the exported
    // address being cpuspeed itself.
    HMODULE module = LoadLibrary("CPUINF32.DLL");
    ASSERT_NE(module, nullptr);
    using SpeedFunction = cpuinfo::FREQ_INFO (*)(int);
    auto speed = reinterpret_cast<SpeedFunction>(GetProcAddress(module, "cpuspeed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed(0).raw_freq, cpuspeed(0).raw_freq);
    for (const char* name : { "wincpuid", "wincpuidsupport", "wincpufeatures" })
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
    EXPECT_TRUE(FreeLibrary(module));

    setenv("TARVIK_CPUINFO", "missing", 1);
    cpuinfo::OfferLibrary();
    EXPECT_EQ(LoadLibrary("CPUINF32.DLL"), nullptr);
    unsetenv("TARVIK_CPUINFO");
}

} // namespace
