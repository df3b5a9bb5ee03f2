// The library object: initialise on the headless display, its log lines, the device lists and
// the failures of each platform step.
#include "GraphicsFixture.h"

#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"

#include <regex>

namespace {

using LibraryObject = GraphicsTest;

// Before Initialise the DirectDraw count is 0 and the DirectSound count is negative. After it, the
// headless display gives exactly one DirectDraw record, the primary, while the DirectSound list
// may be empty.
TEST_F(LibraryObject, InitialiseLogsTheStartAndEnumeratesTheHeadlessDevices)
{
    rtzyDirectX library;
    EXPECT_EQ(library.GetDirectDrawDeviceCount(), 0);
    EXPECT_LT(library.GetDirectSoundDeviceCount(), 0); // negative until enumerated
    ASSERT_TRUE(library.Initialise());

    ASSERT_EQ(library.GetDirectDrawDeviceCount(), 1);
    const rtzyDirectDrawDeviceInfo* display = library.GetDirectDrawDevice(0);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->m_primary, 1);
    EXPECT_EQ(display->m_description, "Primary Display Driver");
    // Indices below 0 or at the count give null rather than a record.
    EXPECT_EQ(library.GetDirectDrawDevice(-1), nullptr);
    EXPECT_EQ(library.GetDirectDrawDevice(1), nullptr);
    EXPECT_GE(library.GetDirectSoundDeviceCount(), 0);
    EXPECT_EQ(library.GetDirectSoundDevice(library.GetDirectSoundDeviceCount()), nullptr);
    EXPECT_TRUE(library.GetRetainedMode());
    EXPECT_NE(library.GetClientId(), 0u);
    // Kept to show that a second Initialise neither adds nor drops sound records.
    const int soundDevices = library.GetDirectSoundDeviceCount();

    const std::string text = m_log.Text();
    // The start line ends in a timestamp such as "Thu Jan  1 00:00:00 1970", hence the
    // space-or-digit day. The sound group repeats zero or more times, so any number of detected
    // sound devices matches.
    const std::regex expected("rtZy library version 1\\.1 \\(dx6 build\\) \\*\\*DEBUG LOG\\*\\* started: "
                              "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\r\n\r\n"
                              "\r\nDetected DirectDrawDevice: Primary Display Driver \\(display\\)"
                              "\r\nDirectDraw enumeration completed okay\\.\r\n"
                              "(\r\nDetected DirectSoundDevice: [^\r]*)*"
                              "\r\nDirectSound enumeration completed okay\\.\r\n"
                              "\r\nrtZy library Initialisation successful\\. \r\n\r\n");
    // regex_match must cover the whole text, so any extra or duplicated line fails here and the
    // log is printed.
    EXPECT_TRUE(std::regex_match(text, expected)) << text;

    // Initialising again lists each device once.
    ASSERT_TRUE(library.Initialise());
    EXPECT_EQ(library.GetDirectDrawDeviceCount(), 1);
    EXPECT_EQ(library.GetDirectDrawDevice(1), nullptr);
    EXPECT_EQ(library.GetDirectSoundDeviceCount(), soundDevices);
    EXPECT_EQ(library.GetDirectSoundDevice(soundDevices), nullptr);
}

// The fixture switched the log on, and it is turned off here. The destructor still writes its
// ended line while Log stays silent, so the file holds the ended line alone.
TEST_F(LibraryObject, DestructionWritesTheClosingLineEvenWithoutInitialise)
{
    rtzyLog::Library().SetLogOn(false);
    {
        rtzyDirectX library;
        library.Log("\r\nnot written: the log flag is off");
    }
    const std::regex expected("\r\n\r\nrtZy library version 1\\.1 \\(dx6 build\\) \\*\\*DEBUG LOG\\*\\* ended: "
                              "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}");
    EXPECT_TRUE(std::regex_match(m_log.Text(), expected)) << m_log.Text();
}

TEST_F(LibraryObject, VerboseLinesNeedOnlyTheVerboseFlag)
{
    // Log follows only the log flag and LogVerbose only the verbose flag. With logging off, only
    // the line written while verbose was on reaches the file.
    rtzyLog::Library().SetLogOn(false);
    rtzyDirectX library;
    library.SetVerboseLogOn(true);
    library.Log("\r\nplain");
    library.LogVerbose("\r\nverbose %d", 2);
    library.SetVerboseLogOn(false);
    library.LogVerbose("\r\nhidden");
    EXPECT_EQ(m_log.Text(), "\r\nverbose 2");
}

// Each platform step made to fail: its line ends the log, Initialise answers false, and the
// failing code stays as the last result.
HRESULT FailingEnumerateDD(LPDDENUMCALLBACKA, void*)
{
    // Each stub returns its own code, so GetLastResult shows which step failed and that nothing
    // later overwrote it.
    return DDERR_GENERIC;
}
HRESULT FailingEnumerateDS(RtzySoundEnumerateCallback, void*)
{
    return E_OUTOFMEMORY;
}
// The out pointer is cleared as well, leaving the library no object to use.
HRESULT FailingRMCreate(IDirect3DRM** out)
{
    *out = nullptr;
    return D3DRMERR_BADALLOC;
}
// A retained-mode object of the first version only: it has no IDirect3DRM3.
HRESULT OldRMCreate(IDirect3DRM** out)
{
    *out = new IDirect3DRM;
    // Creation succeeds, so the failure comes one step later, when the IDirect3DRM3 interface is
    // asked for. The table expects E_NOINTERFACE there.
    return D3DRM_OK;
}
HRESULT FailingGuid(GUID*)
{
    return E_FAIL;
}

// One failure case. inject swaps a single entry of the platform call table; lastLine must be the
// tail of the log; lastResult is the code GetLastResult must report.
struct InitialiseFailure {
    const char* name;
    void (*inject)(rtzyPlatformCalls&);
    const char* lastLine;
    HRESULT lastResult;
};

const InitialiseFailure kInitialiseFailures[] = {
    { "DirectDrawEnumeration", [](rtzyPlatformCalls& p) { p.directDrawEnumerate = FailingEnumerateDD; },
        "\r\nFATAL ERROR: Problem enumerating DirectDraw devices!", DDERR_GENERIC },
    { "DirectSoundEnumeration", [](rtzyPlatformCalls& p) { p.directSoundEnumerate = FailingEnumerateDS; },
        "\r\nFATAL ERROR: Problem enumerating DirectSound devices!", E_OUTOFMEMORY },
    { "RetainedMode", [](rtzyPlatformCalls& p) { p.direct3DRMCreate = FailingRMCreate; },
        "\r\nFATAL ERROR: Couldn't create IDirect3DRM Interface!", D3DRMERR_BADALLOC },
    { "RetainedMode3", [](rtzyPlatformCalls& p) { p.direct3DRMCreate = OldRMCreate; },
        "\r\nFATAL ERROR: Couldn't create IDirect3DRM3 Interface!", E_NOINTERFACE },
    { "ClientGuid", [](rtzyPlatformCalls& p) { p.coCreateGuid = FailingGuid; },
        "\r\nFATAL ERROR: CoCreateGuid failure!", E_FAIL },
};

// gtest finds this PrintTo by argument-dependent lookup, so a failing case prints its name instead
// of raw bytes.
void PrintTo(const InitialiseFailure& c, std::ostream* out)
{
    *out << c.name;
}

class InitialiseFails : public GraphicsTest, public testing::WithParamInterface<InitialiseFailure> { };

TEST_P(InitialiseFails, LogsItsFatalLineAndStops)
{
    // The stub goes in before the library is built. The fixture's destructor calls
    // RtzyResetPlatform, so the stub does not reach later tests.
    GetParam().inject(RtzyPlatform());
    rtzyDirectX library;
    EXPECT_FALSE(library.Initialise());
    EXPECT_EQ(library.GetLastResult(), GetParam().lastResult);
    const std::string text = m_log.Text();
    const std::string line = GetParam().lastLine;
    // Guards the substr below, which would throw if the log were shorter than the expected line.
    ASSERT_GE(text.size(), line.size());
    EXPECT_EQ(text.substr(text.size() - line.size()), line) << text;
    EXPECT_EQ(text.find("Initialisation successful"), std::string::npos);
}

// Produces names such as Rtzy/InitialiseFails.LogsItsFatalLineAndStops/ClientGuid.
INSTANTIATE_TEST_SUITE_P(Rtzy, InitialiseFails, testing::ValuesIn(kInitialiseFailures),
    [](const auto& info) { return std::string(info.param.name); });

// A machine with the primary driver and a second driver that has a GUID.
const BOOL kSecondDriver = TRUE;
const GUID kSecondGuid { 0x12345678, 0x9ABC, 0xDEF0, { 1, 2, 3, 4, 5, 6, 7, 8 } };
// Reports the primary with a null GUID and the second card with a GUID, all from locals. The test
// later expects the second record to hold kSecondGuid after these locals are gone. The callbacks'
// return values are ignored.
HRESULT TwoDrivers(LPDDENUMCALLBACKA callback, void* context)
{
    char primary[] = "Primary Display Driver";
    char primaryName[] = "display";
    char second[] = "Second Card";
    char secondName[] = "card2";
    GUID guid = kSecondGuid;
    callback(nullptr, primary, primaryName, context);
    if (kSecondDriver)
        callback(&guid, second, secondName, context);
    return DD_OK;
}
// Starts non-null, so the null check after CreateDirectDraw(0) shows that the primary call really
// passed no GUID.
const GUID* g_createdWith = &kSecondGuid;
HRESULT RecordingCreate(GUID* guid, IDirectDraw4** out, IUnknown* outer)
{
    g_createdWith = guid;
    return DirectDrawCreate(guid, out, outer);
}

TEST_F(LibraryObject, CreateDirectDrawPassesNoGuidForThePrimaryAndTheRecordsGuidOtherwise)
{
    // Both overrides are undone by RtzyResetPlatform in the fixture's destructor.
    RtzyPlatform().directDrawEnumerate = TwoDrivers;
    RtzyPlatform().directDrawCreate = RecordingCreate;
    rtzyDirectX library;
    ASSERT_TRUE(library.Initialise());
    ASSERT_EQ(library.GetDirectDrawDeviceCount(), 2);
    EXPECT_EQ(library.GetDirectDrawDevice(1)->m_primary, 0);
    EXPECT_TRUE(library.GetDirectDrawDevice(1)->m_guid == kSecondGuid);

    auto directDraw = library.CreateDirectDraw(0);
    ASSERT_TRUE(directDraw);
    EXPECT_EQ(g_createdWith, nullptr);
    EXPECT_TRUE(directDraw->GetInterface());

    // The substitute knows only the primary driver: the second one's GUID is refused.
    EXPECT_FALSE(library.CreateDirectDraw(1));
    // Non-null means the library passed the second record's GUID, which the substitute then
    // refused.
    ASSERT_TRUE(g_createdWith);
    EXPECT_EQ(library.GetLastResult(), DDERR_INVALIDDIRECTDRAWGUID);
    EXPECT_STREQ(library.GetErrorString(library.GetLastResult()), "DDERR_INVALIDDIRECTDRAWGUID");
    EXPECT_NE(m_log.Text().find("\r\nDetected DirectDrawDevice: Second Card (card2)"), std::string::npos);
    EXPECT_TRUE(m_log.Text().ends_with("\r\n\r\nCouldn't create DirectDraw Interface!")) << m_log.Text();
}

// After Initialise the log ends in "successful. \r\n\r\n". The refusal text has no line break of
// its own, so a second refusal runs straight on from "found!".
TEST_F(LibraryObject, CreateDirectDrawOutsideTheListLogsWithoutALineBreak)
{
    rtzyDirectX& library = Library();
    EXPECT_FALSE(library.CreateDirectDraw(-1));
    EXPECT_TRUE(m_log.Text().ends_with(" \r\n\r\nNo such direct draw device found!")) << m_log.Text();
    EXPECT_FALSE(library.CreateDirectDraw(library.GetDirectDrawDeviceCount()));
    EXPECT_TRUE(m_log.Text().ends_with("found!No such direct draw device found!"));
}

TEST_F(LibraryObject, FactoryFailuresLogTheirLineWithTheErrorName)
{
    rtzyDirectX& library = Library();
    // Only DDSD_CAPS is set, with no width or height, and the call fails with DDERR_INVALIDPARAMS.
    DDSURFACEDESC2 noSize {};
    noSize.dwSize = sizeof noSize;
    noSize.dwFlags = DDSD_CAPS;
    noSize.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    EXPECT_FALSE(library.CreateSurface(DirectDraw(), noSize));
    EXPECT_EQ(library.GetLastResult(), DDERR_INVALIDPARAMS);
    EXPECT_TRUE(m_log.Text().ends_with("\r\nrtzyDirectX::CreateSurface couldn't create new IDirectDrawSurface4"));

    // The frame, created with a null parent, belongs to the caller, who releases it.
    IDirect3DRMFrame3* frame = library.CreateFrameInterface(nullptr);
    ASSERT_TRUE(frame);
    frame->Release();

    // A library that was never initialised cannot make frames. Its log line ends with the error
    // name in brackets.
    rtzyDirectX uninitialised;
    EXPECT_FALSE(uninitialised.CreateFrameInterface(nullptr));
    EXPECT_TRUE(m_log.Text().ends_with(
        "\r\nrtzyDirectX::CreateFrameInterface couldn't create IDirect3DRMFrame3 (D3DRMERR_BADOBJECT)"))
        << m_log.Text();
}

// A plain TEST with its own LogCapture: looking up error names needs no headless display or
// platform reset.
TEST(LibraryErrorText, IsKeptUntilTheNextCall)
{
    LogCapture log;
    rtzyDirectX library;
    // Each STREQ reads the returned text before the next GetErrorString call. Codes without a name
    // come back as "Unknown Error #" followed by a number.
    EXPECT_STREQ(library.GetErrorString(static_cast<HRESULT>(0x887602CDu)), "D3DERR_CLIPPED_FAILED");
    EXPECT_STREQ(library.GetErrorString(static_cast<HRESULT>(0x8876030Du)), "D3DRMERR_BADOBJECT");
    EXPECT_STREQ(library.GetErrorString(E_ACCESSDENIED), "Unknown Error #5");
    EXPECT_EQ(RtzyErrorName(DD_OK), "DD_OK");
}

}
