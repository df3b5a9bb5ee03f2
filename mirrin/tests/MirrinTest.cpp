// The demonstration run whole, headless: the logs for one display device and for two, with and
// without the slide, ended by a key; and the rules it places the slide and picks the z-buffer by.

#include "mirrin/MirrinApp.h"

#include "mirrin/DemoLog.h"

#include "rtzy/rtzyLog.h"

#include "testkit/TempFolder.h"

#include "platform/win32/testing/TempDrive.h"

#include "platform/d3drm/D3DRMTypes.h"
#include "platform/ddraw/DDraw.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads a log back from the host folder that stands behind the temporary drive.
std::string MirrinFileText(const std::string& folder, std::string_view name)
{
    return win32::test::TempDrive::ReadHostFile(folder + "/" + std::string(name));
}

// Expected lines of the demonstration's log for a full set-up on the second device. The slide's
// line follows only when the slide loads, and the destructor line ends the log in every case
// below.
constexpr const char* kSetUpThroughBufferCount = "\r\n --> rtzyDirectDraw2 object created."
                                                 "\r\n --> rtzyDirectDraw2::SetCooperativeLevel passed."
                                                 "\r\n --> rtzyDirectDraw2::SetDisplayMode passed."
                                                 "\r\n --> rtzyDirect3D2 object created."
                                                 "\r\n --> Created Display Buffers okay."
                                                 "\r\n --> rtzyDirectDrawSurface3 (Z-Buffer) object created."
                                                 "\r\n --> rtzyDirectDrawSurface3 (Z-Buffer) object attached."
                                                 "\r\n --> rtzyDirect3DDevice2 object created."
                                                 "\r\n --> rtzyDirect3DRMDevice2 object created."
                                                 "\r\n --> rtzyDirect3DRMDevice2::SetBufferCount passed.";
constexpr const char* kDestructorLine = "\r\nzoltMain::~zoltMain started.";

// One run: whether the second display device is offered, and whether the slide is in the current
// folder.
struct DemoRunCase {
    const char* name;
    bool secondDevice;
    bool slide;
    std::string mirrinLog;
    std::vector<std::string> libraryLines; // in this order in "rtZy.log"
};

class MirrinRun : public ::testing::TestWithParam<DemoRunCase> {
protected:
    MirrinRun()
    {
        // Static, so every test in the process shares one runtime folder that is created once.
        static testkit::TempFolder runtime("mirrin-runtime");
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        auto backend = std::make_unique<display::HeadlessBackend>();
        m_headless = backend.get();
        // Install takes ownership of the backend; the raw pointer is kept only so the test can
        // press keys.
        display::Install(std::move(backend));
        // Both logs go to the temporary C: drive, where the test reads them back.
        mirrin::TheDemoLog().SetFolder(m_drive.C());
        rtzyLog::Library().SetFolder(m_drive.C());
    }
    // The second device is withdrawn after each test, so later tests start with one display
    // device.
    ~MirrinRun() override { ddraw::OfferSecondDevice(false); }

    // The current folder is C:\, where the program finds its slide.
    win32::test::TempDrive m_drive;
    display::HeadlessBackend* m_headless { nullptr };
};

TEST_P(MirrinRun, LogsItsStepsAndEndsWithCodeZeroAtAKey)
{
    const DemoRunCase& c = GetParam();
    if (c.slide)
        std::filesystem::copy_file(std::filesystem::path(MIRRIN_ART_FOLDER) / "vexaslide.bmp",
            std::filesystem::path(m_drive.C()) / "vexaslide.bmp");
    ddraw::OfferSecondDevice(c.secondDevice);
    // Held before the start: the first idle pass ends the program.
    m_headless->KeyDown(VK_SPACE);
    int code = -1;
    {
        mirrin::rtzyDirectX library;
        mirrin::MirrinApp app(library);
        char program[] = "Mirrin";
        char* arguments[] = { program };
        code = AfxWinMain(1, arguments);
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(MirrinFileText(m_drive.C(), "Mirrin.log"), c.mirrinLog);

    const std::string library = MirrinFileText(m_drive.C(), "rtZy.log");
    EXPECT_TRUE(library.starts_with("rtZy library version 1.0 **DEBUG LOG** started: ")) << library;
    std::size_t from = 0;
    // Each expected line is searched for from the end of the previous match. The lines must appear
    // in this order, though other lines may fall between them.
    for (const std::string& line : c.libraryLines) {
        const std::size_t at = library.find(line, from);
        ASSERT_NE(at, std::string::npos) << line << "\nin\n"
                                         << library;
        from = at + line.size();
    }
    // The ended line must come after the last expected line.
    EXPECT_NE(library.find("\r\n\r\nrtZy library version 1.0 **DEBUG LOG** ended: ", from), std::string::npos)
        << library;
    // No text from a later library version may appear in the log.
    EXPECT_EQ(library.find("version 1.1"), std::string::npos) << library;
}

// In OneDevice, CreateDirectDraw's index check fails, so the demonstration's log holds only its
// destructor line. Each case's name field becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Devices, MirrinRun,
    ::testing::Values(
        DemoRunCase { "OneDevice", false, true, kDestructorLine,
            { "\r\nDetected DirectDrawDevice: Primary Display Driver (display)",
                "\r\nDirectDraw enumeration completed okay.\r\n", "\r\nDirectSound enumeration completed okay.\r\n",
                "\r\nrtZy library Initialisation successful. \r\n\r\n", "No such direct draw device found!" } },
        DemoRunCase { "TwoDevicesWithTheSlide", true, true,
            std::string(kSetUpThroughBufferCount) + "\r\n --> LoadingSprite::Create passed." + kDestructorLine,
            { "\r\nDetected DirectDrawDevice: Primary Display Driver (display)",
                "\r\nDetected DirectDrawDevice: Second Display Driver (display2)",
                "\r\nrtZy library Initialisation successful. \r\n\r\n", "\r\nDetected D3DDevice2: ",
                "\r\nD3DDevice2 enumeration completed okay.\r\n" } },
        DemoRunCase { "TwoDevicesWithoutTheSlide", true, false, std::string(kSetUpThroughBufferCount) + kDestructorLine,
            { "\r\nDetected DirectDrawDevice: Second Display Driver (display2)",
                "\r\nD3DDevice2 enumeration completed okay.\r\n" } }),
    [](const ::testing::TestParamInfo<DemoRunCase>& info) { return std::string(info.param.name); });

// The expected depth is the deepest depth among the flags set: DDBD_8 | DDBD_24 gives 24, and no
// flags give 0.
TEST(MirrinRules, TheZBufferTakesTheDeepestDepthTheDeviceAllows)
{
    static constexpr struct {
        DWORD flags;
        DWORD bits;
    } kCases[] = { { DDBD_16 | DDBD_24, 24 }, { DDBD_32 | DDBD_16, 32 }, { DDBD_16, 16 }, { DDBD_8, 8 },
        { DDBD_8 | DDBD_24, 24 }, { 0, 0 } };
    for (const auto& c : kCases)
        EXPECT_EQ(mirrin::ZBufferDepthFor(c.flags), c.bits) << std::hex << c.flags;
}

TEST(MirrinRules, TheSlideIsCentredOnTheScreenHalvesRoundedTowardZero)
{
    // Each size is halved with rounding toward zero and taken from the screen's centre: x is 320 -
    // 401/2 = 320 - 200 = 120, and y is 240 - 150 = 90.
    EXPECT_EQ(mirrin::CentredOnScreen(401, 300).x, 120);
    EXPECT_EQ(mirrin::CentredOnScreen(401, 300).y, 90);
    // For 560 by 401, x is 320 - 280 = 40 and y is 240 - 200 = 40.
    EXPECT_EQ(mirrin::CentredOnScreen(560, 401).x, 40);
    EXPECT_EQ(mirrin::CentredOnScreen(560, 401).y, 40);
}

TEST(MirrinRules, TheOlderErrorTableLacksTheRetainedModeNames)
{
    // The retained-mode names print as the low 16 bits of their code in decimal. Other names, such
    // as the DirectDraw ones, pass through unchanged.
    EXPECT_EQ(mirrin::ErrorName10(D3DRMERR_BADVALUE), "Unknown Error #" + std::to_string(790));
    EXPECT_EQ(mirrin::ErrorName10(D3DRMERR_NOTFOUND), "Unknown Error #" + std::to_string(785));
    EXPECT_EQ(mirrin::ErrorName10(DDERR_OUTOFVIDEOMEMORY), "DDERR_OUTOFVIDEOMEMORY");
    EXPECT_EQ(mirrin::ErrorName10(DD_OK), "DD_OK");
}

} // namespace
