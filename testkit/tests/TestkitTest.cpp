#include "testkit/FakeClock.h"
#include "testkit/Golden.h"
#include "testkit/Png.h"
#include "testkit/SeededRandom.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

using namespace testkit;

TEST(FakeClock, AdvancesOnlyWhenTold)
{
    FakeClock clock(0xFFFFFFF0u);
    std::function<std::uint32_t()> source = clock;
    EXPECT_EQ(source(), 0xFFFFFFF0u);
    clock.Advance(0x20);
    EXPECT_EQ(source(), 0x10u); // wraps like the system counter
}

TEST(SeededRandom, SameSeedSameNumbers)
{
    SeededRandom a(42);
    SeededRandom b(42);
    SeededRandom c(43);
    bool anyDifferent = false;
    for (int i = 0; i < 100; ++i) {
        std::uint32_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        anyDifferent |= x != c.Next();
        std::int64_t u = a.Uniform(-3, 3);
        b.Uniform(-3, 3);
        EXPECT_GE(u, -3);
        EXPECT_LE(u, 3);
    }
    EXPECT_TRUE(anyDifferent);
    // Fixed across machines and libraries.
    EXPECT_EQ(SeededRandom(1).Next64(), 0x910a2dec89025cc1ull);
}

TEST(TempFolder, IsRemovedWithEverythingInIt)
{
    std::filesystem::path kept;
    {
        TempFolder folder("testkit");
        kept = folder.Path();
        ASSERT_TRUE(folder.WriteFile("a/b/c.txt", "hello"));
        std::filesystem::permissions(folder / "a/b", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        auto bytes = folder.ReadFile("a/b/c.txt");
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hello");
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(Golden, HexAndDiffMessage)
{
    EXPECT_EQ(Hex("ff 01 # comment\n0A,0b"), (std::vector<std::uint8_t> { 0xff, 0x01, 0x0a, 0x0b }));
    auto expected = Hex("00 01 02 03");
    auto actual = Hex("00 01 09 03 04");
    BytesResult r = CompareBytes(expected, actual);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("first difference at offset 2"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("00000000  00 01 09 03 04"), std::string::npos) << r.message;
    EXPECT_TRUE(CompareBytes(expected, expected).ok);
}

TEST(Golden, FixtureFileCompare)
{
    if (UpdatingGolden())
        GTEST_SKIP() << "compares a temporary fixture only";
    TempFolder folder;
    auto bytes = Hex("de ad be ef");
    EXPECT_FALSE(CompareGolden(folder / "missing.bin", bytes).ok);
    ASSERT_TRUE(folder.WriteFile("f.bin", bytes));
    EXPECT_GOLDEN(folder / "f.bin", bytes);
    EXPECT_FALSE(CompareGolden(folder / "f.bin", Hex("de ad")).ok);
}

TEST(Png, WriteLoadCompareAndDiff)
{
    TempFolder folder;
    std::vector<std::uint8_t> picture(4 * 3 * 4);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint8_t>(i * 5);
    ASSERT_TRUE(WritePng(folder / "a.png", picture, 4, 3));
    auto loaded = LoadPng(folder / "a.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 4);
    EXPECT_EQ(loaded->height, 3);
    EXPECT_EQ(loaded->rgba, picture);

    auto changed = picture;
    changed[5 * 4 + 1] += 3; // pixel (1,1), green
    EXPECT_TRUE(CompareRgbaToPng(changed, 4, 3, folder / "a.png", 3));
    ImageCompareResult r = CompareRgbaToPng(changed, 4, 3, folder / "a.png", 2, folder / "diff.png");
    EXPECT_FALSE(r.same);
    EXPECT_EQ(r.differingPixels, 1);
    EXPECT_EQ(r.maxDelta, 3);
    auto diff = LoadPng(folder / "diff.png");
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->rgba[5 * 4 + 0], 255);
    EXPECT_EQ(diff->rgba[5 * 4 + 1], 0);
    EXPECT_FALSE(CompareRgbaToPng(picture, 3, 4, folder / "a.png", 0)); // size differs
    EXPECT_FALSE(ComparePng(folder / "none.png", folder / "a.png", 0));
}
