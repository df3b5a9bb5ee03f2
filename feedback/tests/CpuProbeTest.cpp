/*
 * Checks the processor text the feedback probe builds from a scripted CPU library.
 * suite::ResetCPUDescription swaps the library loader, and g_cpuProbeLoads counts the loads. The
 * test shows the description is worked out once after each reset, and that a failed load leaves
 * the caller's text untouched.
 */
#include "feedback/PcProbes.h"

#include "suite/system/SystemTexts.h"

#include <gtest/gtest.h>

namespace {

int g_cpuProbeLoads = 0;

// A processor of another maker, family 5 (Pentium), with MMX.
std::optional<cpuinfo::Library> LoadCloneProcessor()
{
    ++g_cpuProbeLoads;
    cpuinfo::Library library {};
    // The clone flag is ORed into family number 5, so the probe reads both from this one WORD.
    library.wincpuid = [] { return WORD { 5 | cpuinfo::kCloneFlag }; };
    library.wincpuidsupport = [] { return WORD { 1 }; };
    library.wincpufeatures = [] { return cpuinfo::kMmxFeature; };
    library.cpuspeed = [](int) { return cpuinfo::FREQ_INFO { 0, 0, 233, 233 }; };
    return library;
}

std::optional<cpuinfo::Library> LoadNoProcessorLibrary()
{
    ++g_cpuProbeLoads;
    return std::nullopt;
}

TEST(CpuProbe, FeedbackNamesACloneByItsFamilyAndAsksTheLibraryOnce)
{
    g_cpuProbeLoads = 0;
    suite::ResetCPUDescription(LoadCloneProcessor);
    CString text;
    feedback::GetCpuType(text);
    EXPECT_EQ(text, "Intel Clone Pentium MMX(TM) 233MHz");
    // Starting from a non-empty string shows the stored text replaces the argument rather than
    // being appended to it.
    CString again = "old";
    feedback::GetCpuType(again);
    EXPECT_EQ(again, "Intel Clone Pentium MMX(TM) 233MHz");
    EXPECT_EQ(g_cpuProbeLoads, 1);

    suite::ResetCPUDescription(LoadNoProcessorLibrary);
    text = "as it was";
    feedback::GetCpuType(text);
    // A second call after a failed load does not retry the loader and does not write, so the count
    // rises by one only.
    feedback::GetCpuType(text);
    EXPECT_EQ(text, "as it was");
    EXPECT_EQ(g_cpuProbeLoads, 2);
    // Clears the scripted loader so it does not carry into later tests.
    suite::ResetCPUDescription(nullptr);
}

} // namespace
