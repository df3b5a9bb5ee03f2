/*
 * Tests the DirectX level probe in two ways. First, feedback::ProbeDirectX is driven through
 * StagedAnswers, whose defaults pass every stage. Each table row flips one answer and checks the
 * platform code, the version text and the debugger output. Second, the platform path
 * (GetDirectXVersion and GetVideoDrivers) runs against the headless display, with DDRAW.DLL and
 * DINPUT.DLL offered, withdrawn or replaced through win32 helpers. Module load counts show every
 * library is released afterwards.
 */
#include "feedback/DirectXProbe.h"

#include "platform/ddraw/DDraw.h"
#include "platform/display/DirectInputLibrary.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Modules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using feedback::DirectDrawOpening;

// A platform that answers from one row of the staging table, and fails the test when the probe
// asks a question whose precondition it has not met.
struct StagedAnswers final : feedback::DirectXAnswers {
    // The defaults describe a Windows-family 4.10 version where every DirectX stage succeeds; the
    // first row shows they give platform 1 and the highest text.
    DWORD platformId { VER_PLATFORM_WIN32_WINDOWS };
    DWORD major { 4 };
    DWORD minor { 10 };
    bool versionRead { true };
    feedback::DirectInputOpening directInput { feedback::DirectInputOpening::Present };
    DirectDrawOpening opening { DirectDrawOpening::Created };
    bool directDraw2 { true };
    bool cooperative { true };
    bool primary { true };
    bool surface3 { true };
    bool surface4 { true };

    // Record which objects exist so far, so that Asked can flag a question put before its object
    // was made.
    bool created { false };
    bool surfaceMade { false };

    bool Version(OSVERSIONINFO& info) override
    {
        info.dwPlatformId = platformId;
        info.dwMajorVersion = major;
        info.dwMinorVersion = minor;
        return versionRead;
    }
    feedback::DirectInputOpening OpenDirectInput() override { return directInput; }
    DirectDrawOpening OpenDirectDraw() override
    {
        // Only a Created opening counts as a made object; any failing opening leaves created
        // false, so later DirectDraw questions would fail the test.
        created = opening == DirectDrawOpening::Created;
        return opening;
    }
    bool HasDirectDraw2() override { return Asked(created) && directDraw2; }
    bool SetNormalCooperativeLevel() override { return Asked(created) && cooperative; }
    bool CreatePrimarySurface() override
    {
        // Stored so that the two surface-version questions are allowed only after a primary
        // surface was actually made.
        surfaceMade = Asked(created) && primary;
        return surfaceMade;
    }
    bool SurfaceHasVersion3() override { return Asked(surfaceMade) && surface3; }
    bool SurfaceHasVersion4() override { return Asked(surfaceMade) && surface4; }

    // Uses EXPECT rather than ASSERT, so the probe keeps running and the row still gets its text
    // and debug checks. It returns the flag so that a disallowed question answers false.
    static bool Asked(bool allowed)
    {
        EXPECT_TRUE(allowed) << "asked before the object it needs was made";
        return allowed;
    }
};

// Each row: the level's text, and the line the failed stage leaves in the debugger output.
TEST(DirectXProbe, TheStagingTableThroughItsTextAndDebugLines)
{
    using feedback::DirectInputOpening;
    struct Row {
        const char* name;
        void (*set)(StagedAnswers&);
        DWORD platform;
        const char* text;
        const char* debugLines;
    };
    // Each row's lambda changes only what its name says, starting from the all-succeed defaults.
    // Platform 0 goes with an unreadable version, an unopenable DirectDraw or NT below 4; platform
    // 2 goes with NT 4 and later. Debug lines are matched exactly, CRLF included.
    const Row rows[] = {
        { "everything on Windows 98", [](StagedAnswers&) {}, 1, "At least DirectX 6", "" },
        { "version unreadable", [](StagedAnswers& a) { a.versionRead = false; }, 0, "Not Installed", "" },
        { "no DirectDraw on Windows 95/98",
            [](StagedAnswers& a) { a.opening = DirectDrawOpening::LibraryMissing; }, 0, "Not Installed", "" },
        { "DirectDraw without its create call",
            [](StagedAnswers& a) { a.opening = DirectDrawOpening::CreateMissing; }, 0, "Not Installed",
            "Couldn't LoadLibrary DDraw\r\n" },
        { "DirectDraw object not made", [](StagedAnswers& a) { a.opening = DirectDrawOpening::CreateFailed; }, 0,
            "Not Installed", "Couldn't create DDraw\r\n" },
        { "no second DirectDraw interface", [](StagedAnswers& a) { a.directDraw2 = false; }, 1, "DirectX 1",
            "Couldn't QI DDraw2\r\n" },
        { "no DirectInput", [](StagedAnswers& a) { a.directInput = DirectInputOpening::LibraryMissing; }, 1,
            "DirectX 2", "Couldn't LoadLibrary DInput\r\n" },
        { "DirectInput without its create call",
            [](StagedAnswers& a) { a.directInput = DirectInputOpening::CreateMissing; }, 1, "DirectX 2",
            "Couldn't GetProcAddress DInputCreate\r\n" },
        { "cooperative level refused", [](StagedAnswers& a) { a.cooperative = false; }, 1, "Not Installed",
            "Couldn't Set coop level\r\n" },
        { "primary surface refused", [](StagedAnswers& a) { a.primary = false; }, 1, "Not Installed",
            "Couldn't CreateSurface\r\n" },
        { "no third surface interface", [](StagedAnswers& a) { a.surface3 = false; }, 1, "DirectX 3", "" },
        { "third surface interface only", [](StagedAnswers& a) { a.surface4 = false; }, 1, "DirectX 5", "" },
        { "NT 3.51", [](StagedAnswers& a) { a.platformId = VER_PLATFORM_WIN32_NT; a.major = 3; a.minor = 51; }, 0,
            "Not Installed", "" },
        { "NT 4 with DirectInput", [](StagedAnswers& a) { a.platformId = VER_PLATFORM_WIN32_NT; a.minor = 0; }, 2,
            "DirectX 3", "" },
        { "NT 4 without DirectInput",
            [](StagedAnswers& a) { a.platformId = VER_PLATFORM_WIN32_NT; a.minor = 0; a.directInput = DirectInputOpening::LibraryMissing; },
            2, "DirectX 2", "" },
        { "a later NT goes the DirectDraw way",
            [](StagedAnswers& a) { a.platformId = VER_PLATFORM_WIN32_NT; a.major = 5; a.surface4 = false; }, 2,
            "DirectX 5", "" },
        { "a later NT without DirectDraw",
            [](StagedAnswers& a) { a.platformId = VER_PLATFORM_WIN32_NT; a.major = 5; a.opening = DirectDrawOpening::LibraryMissing; },
            0, "Not Installed", "" },
    };
    // Collects everything the probe writes to the debugger, so each row can compare it as one
    // string.
    std::string debugOutput;
    win32::SetDebugOutputSink([&](std::string_view text) { debugOutput += text; });
    for (const auto& row : rows) {
        // A fresh StagedAnswers for each row, so flags and made objects never carry into the next
        // row.
        StagedAnswers answers;
        row.set(answers);
        // Cleared for each row because the sink only appends.
        debugOutput.clear();
        const feedback::DirectXLevel level = feedback::ProbeDirectX(answers);
        EXPECT_EQ(level.platform, row.platform) << row.name;
        EXPECT_EQ(feedback::DirectXVersionText(level.version), row.text) << row.name;
        EXPECT_EQ(debugOutput, row.debugLines) << row.name;
    }
    // Removes the sink, whose lambda refers to the local debugOutput, before that string goes out
    // of scope.
    win32::SetDebugOutputSink(nullptr);
}

TEST(DirectXProbe, VersionTextsByThreshold)
{
    // The text depends on version / 0x100: 0xFF gives 0 and so "Not Installed", 0x500 gives
    // "DirectX 5", and 0x600 or more all share one text.
    const std::pair<DWORD, const char*> rows[] = {
        { 0, "Not Installed" },
        { 0xFF, "Not Installed" },
        { 0x100, "DirectX 1" },
        { 0x200, "DirectX 2" },
        { 0x300, "DirectX 3" },
        { 0x400, "DirectX 4" },
        { 0x500, "DirectX 5" },
        { 0x600, "At least DirectX 6" },
        { 0x700, "At least DirectX 6" },
    };
    for (const auto& [version, text] : rows)
        EXPECT_EQ(feedback::DirectXVersionText(version), text) << version;
}

// Clears the out pointer and fails, so the probe sees a DirectDraw library that loads but cannot
// make its object; the platform test expects the unknown platform for this.
HRESULT FailingDirectDrawCreate(GUID*, IDirectDraw4** out, IUnknown*)
{
    *out = nullptr;
    return DDERR_GENERIC;
}

// Lets one test make the enumerator fail without offering the module again.
BOOL g_enumerateTwo = TRUE;

// Reports two drivers in order: the primary with a null GUID, then one with a non-null GUID. The
// strings are local arrays because the callback takes non-const char pointers.
HRESULT TwoDriversEnumerate(LPDDENUMCALLBACKA callback, void* context)
{
    if (!g_enumerateTwo)
        return DDERR_GENERIC;
    GUID second {};
    second.Data1 = 2;
    char primaryDescription[] = "Primary Display Driver";
    char primaryName[] = "display";
    char secondDescription[] = "3D Card";
    char secondName[] = "card3d";
    callback(nullptr, primaryDescription, primaryName, context);
    callback(&second, secondDescription, secondName, context);
    return DD_OK;
}

class PlatformDirectXTest : public ::testing::Test {
protected:
    // Installs the headless backend and offers the platform's DirectDraw and DirectInput
    // libraries, so the probes below find them.
    PlatformDirectXTest()
    {
        display::Install(std::make_unique<display::HeadlessBackend>());
        ddraw::OfferLibrary();
        display::OfferDirectInputLibrary();
    }
    // Offers both libraries again after each test, because the tests withdraw or replace DDRAW.DLL
    // and DINPUT.DLL.
    ~PlatformDirectXTest() override
    {
        ddraw::OfferLibrary();
        display::OfferDirectInputLibrary();
    }
};

TEST_F(PlatformDirectXTest, ThePlatformsLibrariesAnswerAtLeastDirectX6AndAreUnloadedAfter)
{
    const feedback::DirectXLevel level = feedback::GetDirectXVersion();
    EXPECT_EQ(level.platform, feedback::kDirectXPlatformWindows);
    EXPECT_EQ(feedback::DirectXVersionText(level.version), "At least DirectX 6");
    // Counts back at zero show the probe released both libraries it loaded.
    EXPECT_EQ(win32::ModuleLoadCount("DDRAW.DLL"), 0);
    EXPECT_EQ(win32::ModuleLoadCount("DINPUT.DLL"), 0);

    // Without DirectInput the Windows path stops at level 2, as in the staged table's
    // no-DirectInput row.
    win32::WithdrawModule("DINPUT.DLL");
    EXPECT_EQ(feedback::DirectXVersionText(feedback::GetDirectXVersion().version), "DirectX 2");

    // A DDRAW.DLL whose only listed export is the failing create call.
    win32::OfferModule("DDRAW.DLL", { { "DirectDrawCreate", win32::ExportOf(&FailingDirectDrawCreate) } });
    EXPECT_EQ(feedback::GetDirectXVersion().platform, feedback::kDirectXPlatformUnknown);

    win32::WithdrawModule("DDRAW.DLL");
    EXPECT_EQ(feedback::DirectXVersionText(feedback::GetDirectXVersion().version), "Not Installed");
    // Even when the library cannot be found, nothing is left loaded.
    EXPECT_EQ(win32::ModuleLoadCount("DDRAW.DLL"), 0);
}

TEST_F(PlatformDirectXTest, DriversFollowThePrimaryOnNewLines)
{
    // The drivers are appended to the text already there; a single driver gets no trailing space.
    CString text = "Drivers: ";
    feedback::GetVideoDrivers(text);
    EXPECT_EQ(text, "Drivers: Primary Display Driver(display)");

    win32::OfferModule("DDRAW.DLL", { { "DirectDrawEnumerateA", win32::ExportOf(&TwoDriversEnumerate) } });
    text = "";
    feedback::GetVideoDrivers(text);
    // Each driver after the first goes on a new line, and the last entry is followed by a space.
    EXPECT_EQ(text, "Primary Display Driver(display)\n3D Card(card3d) ");

    // A failing enumeration leaves the text as it was instead of clearing it.
    g_enumerateTwo = FALSE;
    text = "as it was";
    feedback::GetVideoDrivers(text);
    EXPECT_EQ(text, "as it was");
    g_enumerateTwo = TRUE;

    win32::WithdrawModule("DDRAW.DLL");
    // With DDRAW.DLL withdrawn, the text is again left untouched.
    feedback::GetVideoDrivers(text);
    EXPECT_EQ(text, "as it was");
    EXPECT_EQ(win32::ModuleLoadCount("DDRAW.DLL"), 0);
}

} // namespace
