/*
 * Checks how suite::DescribeProcessor turns a processor type, a support flag, feature bits and a
 * speed in MHz into a text, both in the plain naming and in the feedback naming, which names a
 * clone's family. It also checks GetCPUDescription, whose library loader ResetCPUDescription
 * replaces; the test counts loader calls through g_loads to show the answers are fetched once and
 * reused. A last test checks the form of GetMemoryDescription's text.
 */
#include "suite/system/SystemTexts.h"

#include <gtest/gtest.h>

namespace {

// One row of inputs and the exact text expected for them.
struct ProcessorCase {
    WORD type;
    WORD support;
    DWORD features;
    DWORD megahertz;
    const char* text;
};

TEST(SystemTexts, TheProcessorTextFollowsTypeMakerSupportAndFeatures)
{
    // With support 0 the text carries no maker, as the 80486 and 8086/88 rows show. A type without
    // a name, such as 9, leaves two spaces between the maker and the speed.
    const ProcessorCase cases[] = {
        { 5, 1, cpuinfo::kMmxFeature, 233, "Intel Pentium MMX(TM) 233MHz" },
        { 6, 1, 0, 200, "Intel PentiumPro 200MHz" },
        { 7, 1, cpuinfo::kMmxFeature, 450, "Intel >PentiumPro6(R) MMX(TM) 450MHz" },
        { 4, 0, 0, 66, "80486 66MHz" },
        { 1, 0, 0, 8, "8086/88 8MHz" },
        // A processor of another maker: the clone prefix and, with bit 15 set, no type name.
        { 0x8006, 1, 0, 3000, "Intel Clone  3000MHz" },
        { 9, 1, 0, 100, "Intel  100MHz" },
    };
    // Streaming c.type names the failing row.
    for (const auto& c : cases)
        EXPECT_STREQ(suite::DescribeProcessor(c.type, c.support, c.features, c.megahertz).c_str(), c.text) << c.type;
}

TEST(SystemTexts, FeedbackNamesTheFamilyOfAProcessorOfAnotherMaker)
{
    // With WithFamily the clone's family comes from the type with bit 15 cleared, so 0x8005 gives
    // Pentium and 0x8006 gives PentiumPro; even with support 0 the clone prefix stays.
    const ProcessorCase cases[] = {
        { 0x8005, 1, cpuinfo::kMmxFeature, 200, "Intel Clone Pentium MMX(TM) 200MHz" },
        { 0x8006, 0, 0, 3000, "Intel Clone PentiumPro 3000MHz" },
        { 5, 1, 0, 233, "Intel Pentium 233MHz" },
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(suite::DescribeProcessor(c.type, c.support, c.features, c.megahertz, suite::CloneNaming::WithFamily).c_str(),
            c.text)
            << c.type;
    }
}

// Counts loader calls and is reset before each half of the test.
int g_loads = 0;

std::optional<cpuinfo::Library> CountingLoad()
{
    ++g_loads;
    cpuinfo::Library library {};
    library.wincpuid = [] { return WORD { 5 }; };
    library.wincpuidsupport = [] { return WORD { 1 }; };
    library.wincpufeatures = [] { return cpuinfo::kMmxFeature; };
    // The last two fields both hold 166, which matches the 166MHz expected.
    library.cpuspeed = [](int) { return cpuinfo::FREQ_INFO { 0, 0, 166, 166 }; };
    return library;
}

std::optional<cpuinfo::Library> MissingLoad()
{
    ++g_loads;
    return std::nullopt;
}

TEST(SystemTexts, TheProcessorTextIsWorkedOutOnceAndAMissingLibraryLeavesTheTextAlone)
{
    g_loads = 0;
    // Installs the counting loader, after which the first call must load again.
    suite::ResetCPUDescription(CountingLoad);
    CString first;
    GetCPUDescription(first);
    // Starts as "old" to show that the second call overwrites the text with the cached
    // description.
    CString second = "old";
    GetCPUDescription(second);
    EXPECT_STREQ(first.c_str(), "Intel Pentium MMX(TM) 166MHz");
    EXPECT_STREQ(second.c_str(), "Intel Pentium MMX(TM) 166MHz");
    // Two descriptions took a single load.
    EXPECT_EQ(g_loads, 1);
    // Feedback's naming from the same answers, without asking the library again.
    CString feedback;
    GetCPUDescription(feedback, suite::CloneNaming::WithFamily);
    EXPECT_STREQ(feedback.c_str(), "Intel Pentium MMX(TM) 166MHz");
    EXPECT_EQ(g_loads, 1);

    g_loads = 0;
    suite::ResetCPUDescription(MissingLoad);
    CString text;
    // The failing load is not retried: after two calls the loader has run once and the text is
    // still empty.
    GetCPUDescription(text);
    GetCPUDescription(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(g_loads, 1);
    // Leaves no test loader installed for code run after this test.
    suite::ResetCPUDescription(nullptr);
}

TEST(SystemTexts, TheMemoryTextIsMegabytesWithTwoDecimals)
{
    CString text;
    GetMemoryDescription(text);
    const std::string s = text.c_str();
    // At least 6 characters, so that index size - 6 is valid; for example, "255.87 MB" has 9
    // characters with '.' at index 3 and " MB" at the end.
    ASSERT_GE(s.size(), 6u);
    EXPECT_EQ(s.substr(s.size() - 3), " MB");
    EXPECT_EQ(s[s.size() - 6], '.');
    // std::stod reads only the leading number, so "255.87 MB" gives 255.87.
    EXPECT_GT(std::stod(s), 1.0);
}

} // namespace
