// The video-memory arithmetic, the candidates a device yields and the tests made from them.

#include "PivmarkFixture.h"

#include "pivmark/TestList.h"
#include "pivmark/VideoBudget.h"

#include "platform/d3drm/D3D.h"

#include <cstdint>

namespace {

// The card sizes below are whole multiples or fractions of this.
constexpr std::int64_t kMiB = 1048576;

struct BudgetCase {
    const char* what;
    bool primaryHardware;
    DWORD textureMemory;
    std::int64_t budget;
};

TEST(VideoBudget, CardEstimateGivesTheTexturesShare)
{
    // The desktop of 640 x 480 x 16 takes 614,400 bytes of the card.
    const ScreenFacts desktop { 16, 640, 480 };
    // 640 x 480 pixels at two bytes each.
    const std::int64_t screen = 614400;
    // textureMemory is the card less the desktop for the primary cases. Expected budgets: 1 MiB
    // for 3 MiB, 2 MiB for 3.9, 4 and a byte over 4 (counted as 5), and 4 MiB from 7.5 up. A
    // device that is not primary hardware keeps its texture memory unchanged.
    const BudgetCase cases[] = {
        { "3 MB card", true, DWORD(3 * kMiB - screen), kMiB },
        { "3.9 MB card rounds up to 4", true, DWORD(39 * kMiB / 10 - screen), 2 * kMiB },
        { "exactly 4 MB", true, DWORD(4 * kMiB - screen), 2 * kMiB },
        { "a byte over 4 MB counts as 5", true, DWORD(4 * kMiB - screen + 1), 2 * kMiB },
        { "7.5 MB rounds up to 8", true, DWORD(15 * kMiB / 2 - screen), 4 * kMiB },
        { "8 MB", true, DWORD(8 * kMiB - screen), 4 * kMiB },
        { "32 MB", true, DWORD(32 * kMiB), 4 * kMiB },
        { "software or secondary device: the total", false, DWORD(3 * kMiB), 3 * kMiB },
    };
    for (const BudgetCase& c : cases)
        EXPECT_EQ(TextureBudget(c.primaryHardware, desktop, c.textureMemory), c.budget) << c.what;
}

TEST(VideoBudget, NeededMemoryIsDepthAndTwoColourBuffers)
{
    // Two colour buffers at the mode's depth plus one depth buffer: 800 x 600 x 2 x 2 + 800 x 600
    // x 2 = 2,880,000; a 32-bit depth buffer makes it 1,920,000 + 1,920,000 = 3,840,000.
    EXPECT_EQ(NeededVideoMemory(16, { 800, 600, 16 }), 2880000);
    EXPECT_EQ(NeededVideoMemory(32, { 800, 600, 16 }), 3840000);
    EXPECT_EQ(NeededVideoMemory(16, { 640, 480, 16 }), 1843200);
    EXPECT_EQ(NeededVideoMemory(24, { 640, 480, 16 }), 2150400);
    // The 800 x 600 mode does not fit below an 8 MB card, whose budget is 4 MB.
    EXPECT_GT(NeededVideoMemory(16, { 800, 600, 16 }), 2 * kMiB);
    EXPECT_LT(NeededVideoMemory(16, { 800, 600, 16 }), 4 * kMiB);
}

TEST(VideoBudget, DepthIsTheDeepestFlag)
{
    EXPECT_EQ(ZDepthOf(DDBD_16 | DDBD_32), 32);
    EXPECT_EQ(ZDepthOf(DDBD_24 | DDBD_8), 24);
    EXPECT_EQ(ZDepthOf(DDBD_16), 16);
    EXPECT_EQ(ZDepthOf(DDBD_8), 8);
    // With no flags the depth is 0.
    EXPECT_EQ(ZDepthOf(0), 0);
    EXPECT_EQ(ZDepthOf(0x3), 3);
}

// Only the 640 x 480 and 800 x 600 16-bit modes are expected to become candidates; the 320 x 240,
// 8- and 32-bit and 1024 x 768 modes are left out.
const std::vector<DisplayModeFacts> kModes = {
    { 320, 240, 16 },
    { 640, 480, 8 },
    { 640, 480, 16 },
    { 640, 480, 32 },
    { 800, 600, 16 },
    { 1024, 768, 16 },
};

struct TestShape {
    int dd;
    int d3d;
    int width;
    bool hardware;
    bool bilinear;
};

// bpp, height and fps are dropped so that the list comparison looks only at the fields that vary;
// the tests check those in a separate loop.
std::vector<TestShape> ShapesOf(const std::vector<BenchmarkConfig>& tests)
{
    std::vector<TestShape> shapes;
    for (const BenchmarkConfig& t : tests)
        shapes.push_back({ t.dd, t.d3d, t.width, (t.flags & kBenchmarkHardware) != 0, (t.flags & kBenchmarkFiltering) != 0 });
    return shapes;
}

// Kept beside TestShape so that EXPECT_EQ on vectors finds this operator and PrintTo by
// argument-dependent lookup and prints a failing shape readably.
bool operator==(const TestShape& a, const TestShape& b)
{
    return a.dd == b.dd && a.d3d == b.d3d && a.width == b.width && a.hardware == b.hardware && a.bilinear == b.bilinear;
}

void PrintTo(const TestShape& s, std::ostream* os)
{
    *os << "{dd " << s.dd << ", d3d " << s.d3d << ", " << s.width << (s.hardware ? " hw" : " sw")
        << (s.bilinear ? " bilinear" : "") << "}";
}

using TestListTest = PivmarkTest;

TEST_F(TestListTest, TestsRiseInPreferencePerDevice)
{
    FakeDevices devices;
    // An 8 MB primary card with a filtering hardware device, then a secondary one without filtering.
    devices.directDraws.push_back(
        MakeDirectDraw(true, DWORD(8 * kMiB), { SoftwareDevice(true), HardwareDevice(true) }, kModes));
    devices.directDraws.push_back(
        MakeDirectDraw(false, DWORD(16 * kMiB), { SoftwareDevice(false), HardwareDevice(false) }, kModes));
    std::vector<BenchmarkConfig> candidates;
    const auto tests = BuildTestList(devices, candidates);
    const std::vector<TestShape> expected = {
        { 0, 0, 640, false, false },
        { 0, 0, 640, false, true },
        { 0, 0, 800, false, false },
        { 0, 0, 800, false, true },
        { 0, 1, 640, true, false },
        { 0, 1, 640, true, true },
        { 0, 1, 800, true, false },
        { 0, 1, 800, true, true },
        { 1, 0, 640, false, false },
        { 1, 0, 800, false, false },
        { 1, 1, 640, true, false },
        { 1, 1, 800, true, false },
    };
    EXPECT_EQ(ShapesOf(tests), expected);
    for (const BenchmarkConfig& t : tests) {
        EXPECT_EQ(t.bpp, 16);
        EXPECT_EQ(t.height, t.width == 640 ? 480 : 600);
        // No test has run yet, so every rate is still 0.
        EXPECT_EQ(t.fps, 0.0);
    }
    // Only 16-bit modes from 640 x 480 to 800 x 600 are candidates: two per Direct3D device.
    EXPECT_EQ(candidates.size(), 8u);
    // Candidates follow the same device order, so index 2 is the first device's hardware 640 x 480
    // mode; dithering comes from D3DPRASTERCAPS_DITHER.
    EXPECT_EQ(candidates[0].flags, kBenchmarkFiltering | kBenchmarkDither);
    EXPECT_EQ(candidates[2].flags, kBenchmarkFiltering | kBenchmarkDither | kBenchmarkHardware);
}

TEST_F(TestListTest, SmallCardsKeepTheirHardwareTo640)
{
    FakeDevices devices;
    // A 4 MB primary card: 2 MB for the mode, so with a 16-bit depth buffer the hardware device
    // keeps 640 x 480 only; the software device is not held to the card.
    devices.directDraws.push_back(MakeDirectDraw(true, DWORD(4 * kMiB - 614400),
        { SoftwareDevice(true), HardwareDevice(true, DDBD_16) }, { { 640, 480, 16 }, { 800, 600, 16 } }));
    std::vector<BenchmarkConfig> candidates;
    const auto tests = BuildTestList(devices, candidates);
    const std::vector<TestShape> expected = {
        { 0, 0, 640, false, false },
        { 0, 0, 640, false, true },
        { 0, 0, 800, false, false },
        { 0, 0, 800, false, true },
        { 0, 1, 640, true, false },
        { 0, 1, 640, true, true },
    };
    EXPECT_EQ(ShapesOf(tests), expected);
    const std::string log = LogText();
    // The rejected 800 mode logs its need against the total and goes straight on to the next DD=
    // line, with no "Video Memory OK".
    EXPECT_NE(log.find("\r\nZDepth=16\r\nVideo Mem=2880000, Total=2097152\r\nDD=0"),
        std::string::npos)
        << log;
}

TEST_F(TestListTest, OnlyThe640ModeGivesAtMostTwoTestsPerKind)
{
    FakeDevices devices;
    // Software with filtering gives two tests; hardware without filtering gives one.
    devices.directDraws.push_back(
        MakeDirectDraw(true, DWORD(32 * kMiB), { SoftwareDevice(true), HardwareDevice(false) }, { { 640, 480, 16 } }));
    std::vector<BenchmarkConfig> candidates;
    const auto tests = BuildTestList(devices, candidates);
    const std::vector<TestShape> expected = {
        { 0, 0, 640, false, false },
        { 0, 0, 640, false, true },
        { 0, 1, 640, true, false },
    };
    EXPECT_EQ(ShapesOf(tests), expected);
}

TEST_F(TestListTest, LogFollowsEachMode)
{
    FakeDevices devices;
    // The software device is measured against the full 32 MiB, with a 32-bit depth because it
    // offers DDBD_32.
    devices.directDraws.push_back(MakeDirectDraw(true, DWORD(32 * kMiB), { SoftwareDevice(true) },
        { { 640, 480, 8 }, { 1024, 768, 16 }, { 640, 480, 16 } }));
    std::vector<BenchmarkConfig> candidates;
    BuildTestList(devices, candidates);
    // Each mode's log stops at its first failed check: memory, then 16 bpp, then dimensions. 640 x
    // 480 x 8 needs 614,400 + 1,228,800 = 1,843,200 but fails on bpp, 1024 x 768 fails on
    // dimensions, and only 640 x 480 x 16 yields a DD= line.
    EXPECT_EQ(LogText(),
        "\r\nMode = 0, 0"
        "\r\nStart EnumModesCallback...\r\nZDepth=32\r\nVideo Mem=1843200, Total=33554432\r\nVideo Memory OK"
        "\r\nStart EnumModesCallback...\r\nZDepth=32\r\nVideo Mem=6291456, Total=33554432\r\nVideo Memory OK"
        "\r\n16 bpp OK"
        "\r\nStart EnumModesCallback...\r\nZDepth=32\r\nVideo Mem=2457600, Total=33554432\r\nVideo Memory OK"
        "\r\n16 bpp OK\r\nDimensions etc OK"
        "\r\nDD=0, D3D=0, width=640, Hardware=0, bpp=16, Bi-Linear=1");
}

TEST_F(TestListTest, DeviceThatCannotBeMadeGivesNoCandidates)
{
    struct Case {
        const char* what;
        int failingOpen;
        DeviceOpening failure;
        const char* logged;
        std::size_t candidates;
    };
    // Open calls count from 1. The cases fail the first call, which ends the device before any
    // line is written, or a later call, logged as the loss of DD4 or D3D; losing Direct3D at the
    // third call keeps one candidate.
    const Case cases[] = {
        { "no DirectDraw object for the device", 1, DeviceOpening::NoDirectDraw, "", 0 },
        { "no Direct3D object for the device", 1, DeviceOpening::NoDirect3D, "", 0 },
        { "DirectDraw lost in the first mode", 2, DeviceOpening::NoDirectDraw, "\r\nCan't create DD4", 0 },
        { "Direct3D lost in the second mode: the first stays", 3, DeviceOpening::NoDirect3D, "\r\nCan't create D3D",
            1 },
    };
    for (const Case& c : cases) {
        // A fresh FakeDevices per case starts opens again at 0.
        FakeDevices devices;
        devices.directDraws.push_back(
            MakeDirectDraw(true, DWORD(32 * kMiB), { SoftwareDevice(true) }, { { 640, 480, 16 }, { 800, 600, 16 } }));
        devices.failingOpen = c.failingOpen;
        devices.failure = c.failure;
        std::vector<BenchmarkConfig> candidates;
        EnumerateDevice(devices, 0, candidates);
        EXPECT_EQ(candidates.size(), c.candidates) << c.what;
        // An empty logged leaves the log unchecked.
        if (*c.logged) {
            EXPECT_NE(LogText().find(c.logged), std::string::npos) << c.what;
        }
    }
}

} // namespace
