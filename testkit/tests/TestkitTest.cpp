/*
 * Checks the testkit's helpers against fixed expectations: a hand-driven clock, a seeded random
 * generator, self-removing temporary folders, hex and golden byte comparisons, PNG writing and
 * comparing, bitmap file layout, and a virtual X server with input sent through XTEST. Each test
 * stands alone, and the X test skips itself when Xvfb or a tool it runs is not on the PATH.
 */
#include "testkit/Bitmap.h"
#include "testkit/FakeClock.h"
#include "testkit/Golden.h"
#include "testkit/Png.h"
#include "testkit/SeededRandom.h"
#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include <gtest/gtest.h>

using namespace testkit;

TEST(FakeClock, AdvancesOnlyWhenTold)
{
    // Starting 16 below 2^32 makes the advance cross the wrap: 0xFFFFFFF0 + 0x20 = 0x100000010,
    // which is 0x10 when kept to 32 bits.
    FakeClock clock(0xFFFFFFF0u);
    // The clock is read through a std::function, and the test expects that function to see the
    // Advance later made on `clock`.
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
        // A different seed only has to differ once in 100 draws, so an occasional equal number
        // does not fail the test.
        anyDifferent |= x != c.Next();
        std::int64_t u = a.Uniform(-3, 3);
        // b makes the same Uniform call as a so that both stay in step for the next Next
        // comparison.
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
        // Takes write permission away from a/b, so the folder is expected to be removed even when
        // one of its own folders forbids deleting its entries.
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
    // The actual bytes differ at offset 2 and are one byte longer; the message must name that
    // offset and show the actual bytes as a hex row starting at offset 00000000.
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
    // A golden file that does not exist counts as a mismatch, not as an error.
    EXPECT_FALSE(CompareGolden(folder / "missing.bin", bytes).ok);
    ASSERT_TRUE(folder.WriteFile("f.bin", bytes));
    EXPECT_GOLDEN(folder / "f.bin", bytes);
    EXPECT_FALSE(CompareGolden(folder / "f.bin", Hex("de ad")).ok);
}

TEST(Png, WriteLoadCompareAndDiff)
{
    TempFolder folder;
    // Holds 4 x 3 pixels of 4 bytes each, 48 bytes, every byte i set to i * 5.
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
    // A tolerance of 3 accepts the green delta of 3; with 2, exactly that one pixel differs, and
    // the diff picture marks it red (255, 0).
    EXPECT_TRUE(CompareRgbaToPng(changed, 4, 3, folder / "a.png", 3));
    ImageCompareResult r = CompareRgbaToPng(changed, 4, 3, folder / "a.png", 2, folder / "diff.png");
    EXPECT_FALSE(r.same);
    EXPECT_EQ(r.differingPixels, 1);
    EXPECT_EQ(r.maxDelta, 3);
    auto diff = LoadPng(folder / "diff.png");
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->rgba[5 * 4 + 0], 255);
    EXPECT_EQ(diff->rgba[5 * 4 + 1], 0);
    // The bytes are the same, but 3 x 4 does not match the file's 4 x 3, so the comparison fails.
    EXPECT_FALSE(CompareRgbaToPng(picture, 3, 4, folder / "a.png", 0)); // size differs
    EXPECT_FALSE(ComparePng(folder / "none.png", folder / "a.png", 0));
}

TEST(Bitmap, FilesAreLaidOutAsTheReadersTakeThem)
{
    // 2 x 2 at 24 bits, bottom row first, each row padded to eight bytes.
    const auto bmp = Bmp24File(2, 2, [](int x, int y) { return y == 0 ? 0xFF0000u >> (8 * x) : 0x0000FFu; });
    EXPECT_BYTES_EQ(Hex("424d 46000000 00000000 36000000"
                        "28000000 02000000 02000000 0100 1800 00000000 10000000 130b0000 130b0000 00000000 00000000"
                        "ff0000 ff0000 0000" // bottom: blue, blue
                        "0000ff 00ff00 0000"), // top: red, green
        bmp);

    // 3 x 1 at 4 bits with a two-entry table, and a gap the pixel offset counts.
    const auto dib = PackedDib({ .width = 3, .height = 1, .bitCount = 4, .colors = { 0x112233, 0x445566 }, .pixel = [](int x, int) { return std::uint32_t(x & 1); } });
    const auto file = BmpFile(dib, 3);
    EXPECT_BYTES_EQ(Hex("424d 45000000 00000000 41000000"), std::span(file).first(14));
    EXPECT_BYTES_EQ(std::span(dib).first(48), std::span(file).subspan(14, 48));
    EXPECT_BYTES_EQ(Hex("eeeeee 01000000"), std::span(file).subspan(62));
}

TEST(VirtualServer, SizeWindowManagerAndInputThroughX)
{
    if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("openbox") || !OnPath("xprop"))
        GTEST_SKIP() << "needs Xvfb, xdotool, openbox and xprop (tools/setup-deps.sh installs them)";
    TempFolder folder;
    VirtualServer server(folder / "fb", 1024, 768);
    ASSERT_FALSE(server.Display().empty());
    std::string out;
    // Run captures what xdotool prints, so the size asked of the server can be checked.
    ASSERT_EQ(server.Run({ "xdotool", "getdisplaygeometry" }, &out), 0);
    EXPECT_EQ(out, "1024 768\n");

    XInput input(server.Display());
    ASSERT_TRUE(input.Connected());
    int x = 0, y = 0;
    ASSERT_TRUE(input.MovePointer(300, 200));
    ASSERT_TRUE(input.Pointer(x, y));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    // Keys presses the three keys in order and releases them in reverse order.
    EXPECT_TRUE(input.Keys("ctrl+shift+Escape"));
    // An unknown name has no keysym, so Key fails and the chord reports false.
    EXPECT_FALSE(input.Keys("NoSuchKey"));
    // The euro sign has no key, so Type lends it a spare key code.
    EXPECT_TRUE(input.Type("a\xE2\x82\xAC")); // "a€": the euro sign has no key of its own

    EXPECT_FALSE(server.HasWindowManager());
    ASSERT_TRUE(server.StartWindowManager());
    EXPECT_TRUE(server.HasWindowManager());
    // Run passes the program's own exit status through: false exits with 1.
    EXPECT_EQ(server.Run({ "false" }), 1);
}
