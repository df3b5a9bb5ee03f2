/*
 * Drives the settings dialog without a screen, using fake device and benchmark services, a
 * temporary drive with its own Windows folder and registry, and scripted message-box answers. The
 * fixture installs a headless display and the program's resources and supplies one DirectDraw card
 * with a software and a hardware Direct3D device. Open builds the dialog with a shell call that
 * only records and an end check that reads a fixture flag. The tests click controls by id, call
 * handlers directly, and read back the settings file, the launched command, the log and the
 * questions asked.
 */
#include "quibsettings/SettingsDlg.h"
#include "quibsettings/SettingsFile.h"
#include "quibsettings/SettingsLog.h"

#include "rtzy/rtzyLog.h"

#include "suite/resources/ResourceScript.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr DWORD kDepth16 = 0x400; // DDBD_16

// Answers from fixed vectors: every device opens and the screen is always 16-bit 1024 x 768. Open
// uses at(), so an index past directDraws would throw; the dialog's bounds checks keep it from
// being called that way.
class FakeSettingsDevices final : public SettingsDevices {
public:
    std::vector<std::string> names;
    std::vector<DirectDrawFacts> directDraws;
    int sound { 1 };

    void Initialise() override { }
    std::vector<std::string> DirectDrawNames() override { return names; }
    int DirectSoundCount() override { return sound; }
    int DirectDrawCount() override { return int(directDraws.size()); }
    DeviceOpening Open(int dd, DirectDrawFacts& facts) override
    {
        facts = directDraws.at(std::size_t(dd));
        return DeviceOpening::Opened;
    }
    ScreenFacts Screen() override { return { 16, 1024, 768 }; }
};

// Records the calls in order and what StartOne was given. Idle returns the negation of running, so
// running stands for a busy benchmark, and answered decides whether GetConfiguration hands out
// answer.
class FakeSettingsBenchmark final : public SettingsBenchmark {
public:
    std::vector<std::string> calls;
    bool running { true };
    bool answered { true };
    BenchmarkAnswer answer;
    std::string started;

    void Initialise() override { calls.push_back("Initialise"); }
    void StartAutomatic() override { calls.push_back("StartAutomatic"); }
    void StartOne(int dd, int d3d, int width, int height, int bpp, bool bilinear) override
    {
        calls.push_back("StartOne");
        // For example, StartOne(0, 1, 800, 600, 16, true) records "0 1 800x600x16 bilinear".
        started = std::to_string(dd) + " " + std::to_string(d3d) + " " + std::to_string(width) + "x"
            + std::to_string(height) + "x" + std::to_string(bpp) + (bilinear ? " bilinear" : "");
    }
    bool Idle() override { return !running; }
    bool GetConfiguration(BenchmarkAnswer& out) override
    {
        out = answer;
        return answered;
    }
    void CleanUp() override { calls.push_back("CleanUp"); }
};

// Software device 0 and hardware device 1 (filtering, dithering), both with 640 and 800 modes.
DirectDrawFacts TwoDeviceCard()
{
    DirectDrawFacts card;
    card.primary = true;
    // 8 MB, enough for both 16-bit modes on the hardware device: with this card the dialog chooses
    // 800 x 600.
    card.textureMemory = 8 << 20;
    card.devices = { { kDepth16, 0, 0, false }, { kDepth16, 0x2, 0x1, true } };
    // The 32-bit 800 x 600 mode shows that only 16-bit modes count.
    card.modes = { { 640, 480, 16 }, { 800, 600, 16 }, { 800, 600, 32 } };
    return card;
}

class SettingsDialogTest : public ::testing::Test {
protected:
    // Each test starts from an empty Windows folder on the temporary drive, a reloaded registry,
    // and the log written into that drive so its text can be read back.
    void SetUp() override
    {
        setenv("TARVIK_DISPLAY", "headless", 1);
        display::Install(std::make_unique<display::HeadlessBackend>());
        ui::ClearResources();
        std::string error;
        ASSERT_TRUE(suite::AddProgramResources(std::string(SETTINGS_ART_FOLDER) + "/res", &error)) << error;
        std::filesystem::create_directories(m_drive.C() + "/Windows");
        win32::ReloadRegistry();
        TheSettingsLog().SetFolder(m_drive.C());
        m_devices.names = { "Primary Display Driver(display)" };
        m_devices.directDraws = { TwoDeviceCard() };
    }
    void TearDown() override
    {
        // A dialog closed by OK, Cancel or the end request has no window left, so only a live one
        // is destroyed.
        if (m_dialog && m_dialog->GetSafeHwnd() != nullptr)
            m_dialog->DestroyWindow();
        m_dialog.reset();
        ui::ClearResources();
        win32::ReloadRegistry();
    }

    CSettingsDlg& Open()
    {
        SettingsServices services;
        services.devices = &m_devices;
        services.benchmark = &m_benchmark;
        // Records "file | parameters" instead of starting anything, and reports success.
        services.execute = [this](SHELLEXECUTEINFOA* info) {
            m_launched.push_back(std::string(info->lpFile) + " | " + info->lpParameters);
            return TRUE;
        };
        // Reads the member on each call, so a test can raise the end request between idle passes.
        services.hostAskedToEnd = [this] { return m_hostAskedToEnd; };
        m_dialog = std::make_unique<CSettingsDlg>(std::move(services));
        // The dialog is modeless: Create builds it, and the test drives its handlers directly.
        EXPECT_TRUE(m_dialog->Create(CSettingsDlg::kTemplateId));
        return *m_dialog;
    }

    std::string SettingsPath() const { return m_drive.C() + "/Windows/zolt.ini"; }
    // The bare file name is resolved in the temporary Windows folder; an absent key reads as
    // "<missing>".
    static std::string Read(const char* section, const char* key)
    {
        char value[64] {};
        GetPrivateProfileString(section, key, "<missing>", value, sizeof value, "zolt.ini");
        return value;
    }
    bool Checked(int id) const { return m_dialog->IsDlgButtonChecked(id) == BST_CHECKED; }
    bool Enabled(int id) const { return m_dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    win32::test::TempDrive m_drive;
    FakeSettingsDevices m_devices;
    FakeSettingsBenchmark m_benchmark;
    std::vector<std::string> m_launched;
    bool m_hostAskedToEnd = false;
    std::unique_ptr<CSettingsDlg> m_dialog;
};

// With no file, Open writes the template and marks a first run. The file must hold exactly the
// table's keys, and the automatic benchmark starts on the first idle pass, only once, with no
// question asked.
TEST_F(SettingsDialogTest, AFirstRunWritesTheWholeTemplateAndStartsTheAutomaticBenchmarkWhenFirstIdle)
{
    ui::ScriptedAnswers answers {};
    CSettingsDlg& dialog = Open();
    ASSERT_TRUE(dialog.FirstRun());
    const std::string text = win32::test::TempDrive::ReadHostFile(SettingsPath());
    EXPECT_EQ(text, SettingsTemplate());
    // The template is compared byte for byte: 1807 bytes, "\n" line ends, and no break after the
    // last line.
    EXPECT_EQ(text.size(), 1807u);
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);

    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    const Key keys[] = {
        { "Render", "BackClip", "60.0" },
        { "Render", "DirectDrawDevice", "0" },
        { "Render", "Direct3DDevice", "0" },
        { "Render", "DisplayWidth", "640" },
        { "Render", "DisplayHeight", "480" },
        { "Render", "DisplayBitDepth", "16" },
        { "Render", "Shading", "0" },
        { "Render", "BilinearFiltering", "0" },
        { "Render", "Dithering", "0" },
        { "Render", "SoftwareRender", "0" },
        { "Render", "Sound", "1" },
        { "Debug", "UserAltitude", "0.3" },
        { "Debug", "CameraAltitude", "1.2" },
        { "Debug", "PickerScrollRate", "4" },
        { "Debug", "TravellingPreviewRes", "128" },
        { "Debug", "FilmControlScrollSpeed", "20" },
        { "Debug", "ClipCameraScrollSpeed", "10" },
        { "Debug", "ClipCameraOffset", "100" },
        { "Debug", "CursorPresenting", "0" },
        { "Debug", "CursorPresentingBlink", "0" },
        { "Debug", "CursorHoverToFlying", "0" },
        { "Debug", "CursorFlying", "0" },
        { "Debug", "CursorBazookaRunning", "0" },
        { "Debug", "CursorBazookaRunningToKneeling", "0" },
        { "Debug", "CursorBazookaKneelingToRunning", "0" },
        { "Debug", "CursorWorkmanRunning", "0" },
        { "Debug", "CursorWorkmanRunningToKneeling", "0" },
        { "Debug", "CursorWorkmanDrilling", "0" },
        { "Debug", "CursorWorkmanDrillingSilhouette", "0" },
        { "Debug", "CursorWorkmanKneelingToRunning", "0" },
        { "Debug", "LobbyLightState", "0" },
        { "Debug", "CursorXalign", "0" },
        { "Debug", "CursorYalign", "0" },
        { "Debug", "BatchSize", "2" },
        { "Debug", "Brightness", "255;" },
        { "Debug", "AmbientLightRed", "210;" },
        { "Debug", "AmbientLightGreen", "210;" },
        { "Debug", "AmbientLightBlue", "210;" },
        { "Debug", "LobbyLightRed", "0.5" },
        { "Debug", "LobbyLightGreen", "0.5" },
        { "Debug", "LobbyLightBlue", "0.5" },
        { "Debug", "CorridorLightRed", "0.5" },
        { "Debug", "CorridorLightGreen", "0.5" },
        { "Debug", "CorridorLightBlue", "0.5" },
        { "Browser", "Speed1", "3.129272" },
        { "Browser", "Accel1", "18.775632" },
        { "Browser", "Speed2", "4.470389" },
        { "Browser", "Accel2", "26.822334" },
        { "Browser", "Speed3", "5.364467" },
        { "Browser", "Accel3", "32.186802" },
        { "Browser", "Speed4", "6.258544" },
        { "Browser", "Accel4", "37.551264" },
        { "Browser", "Speed5", "8.940778" },
        { "Browser", "Accel5", "53.644668" },
        { "Browser", "MoveTo", "5.0" },
        { "Browser", "Friction", "1.0" },
    };
    std::size_t count = 0;
    for (const char* section : { "Render", "Debug", "Browser" }) {
        char list[4096] {};
        // A null key name lists the section's keys as zero-separated strings; the loop counts them
        // until the empty string that ends the list.
        const DWORD length = GetPrivateProfileString(section, nullptr, "", list, sizeof list, "zolt.ini");
        for (const char* key = list; key < list + length && *key != '\0'; key += std::strlen(key) + 1)
            ++count;
    }
    EXPECT_EQ(count, std::size(keys)) << "no key beyond the table";
    for (const Key& key : keys)
        EXPECT_EQ(Read(key.section, key.key), key.value) << key.key;
    // Section and key names match without regard to case, and the integer read stops at the
    // semicolon in "255;".
    EXPECT_EQ(GetPrivateProfileInt("Debug", "brightness", 0, "zolt.ini"), 255u);
    EXPECT_EQ(GetPrivateProfileInt("DEBUG", "AmbientLightBlue", 0, "zolt.ini"), 210u);

    // Opening alone starts no benchmark.
    EXPECT_TRUE(m_benchmark.calls.empty());
    // True because the first pass starts Auto and the fake is still running.
    EXPECT_TRUE(dialog.OnIdleBenchmark()) << "the benchmark runs";
    EXPECT_EQ(m_benchmark.calls, (std::vector<std::string> { "Initialise", "StartAutomatic" }));
    dialog.OnIdleBenchmark();
    EXPECT_EQ(m_benchmark.calls.size(), 2u) << "started once";
    EXPECT_TRUE(answers.Asked().empty());
}

// A first run that ends before its benchmark came to an end (killed, or the host's request to end
// stopping the test) leaves the default file marked unfinished: the next run is the first run again,
// over the same file, until a benchmark comes to an end with the user there.
TEST_F(SettingsDialogTest, AFirstRunEndedBeforeItsBenchmarkIsOfferedAgain)
{
    // Mark file kept beside the settings file while a first run is unfinished.
    const std::string marker = m_drive.C() + "/Windows/zolt.ini.unfinished";
    enum class End { Killed,
        HostAskedToEnd,
        BenchmarkAnswered };
    struct Run {
        const char* what;
        End end;
        bool unfinishedAfter;
    };
    const Run runs[] {
        { "killed while the benchmark runs", End::Killed, true },
        { "asked to end while the benchmark runs", End::HostAskedToEnd, true },
        { "the benchmark comes to an end", End::BenchmarkAnswered, false },
    };
    // Closing without another idle pass stands for a kill: nothing clears the mark.
    auto close = [this] {
        if (m_dialog->GetSafeHwnd() != nullptr)
            m_dialog->DestroyWindow();
        m_dialog.reset();
    };
    // The runs share one drive, so each run opens over the file and mark the earlier one left; the
    // file stays the template throughout.
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        // The automatic result's two questions, each answered No.
        ui::ScriptedAnswers answers { IDNO, IDNO };
        m_benchmark.calls.clear();
        m_hostAskedToEnd = false;
        CSettingsDlg& dialog = Open();
        EXPECT_TRUE(dialog.FirstRun());
        EXPECT_TRUE(std::filesystem::exists(marker));
        m_benchmark.running = true;
        EXPECT_TRUE(dialog.OnIdleBenchmark()) << "the automatic benchmark runs";
        EXPECT_EQ(m_benchmark.calls, (std::vector<std::string> { "Initialise", "StartAutomatic" }));
        // On the end request the dialog cleans up and destroys itself without asking anything. On
        // a normal end it comes back, and the two No answers leave the controls as they were.
        if (run.end != End::Killed) {
            m_hostAskedToEnd = run.end == End::HostAskedToEnd;
            m_benchmark.running = false;
            m_benchmark.answered = true;
            EXPECT_FALSE(dialog.OnIdleBenchmark());
        }
        // A kill takes the window with the process; nothing of the program's own ending runs.
        close();
        // Only the run whose benchmark ended with the user present clears the mark.
        EXPECT_EQ(std::filesystem::exists(marker), run.unfinishedAfter);
        EXPECT_EQ(win32::test::TempDrive::ReadHostFile(SettingsPath()), SettingsTemplate())
            << "the default file, written once and never over itself";
    }
    // Offered and answered once: the next run reads the file it finds and benchmarks nothing.
    m_hostAskedToEnd = false;
    m_benchmark.calls.clear();
    // With the file present and no mark left, there is no first run and no benchmark.
    EXPECT_FALSE(Open().FirstRun());
    EXPECT_FALSE(m_dialog->OnIdleBenchmark());
    EXPECT_TRUE(m_benchmark.calls.empty());
}

// A file of the user's own, with mixed-case names and CRLF lines, is read and left unchanged byte
// for byte. Sound and filtering read 0 from it, while the card's defaults pick Direct3D device 1,
// hardware and 800 x 600.
TEST_F(SettingsDialogTest, AnExistingSettingsFileIsReadBackAndNeverRewritten)
{
    const std::string own = "[render]\r\ndirectdrawdevice=0\r\nSound=0\r\nBILINEARFILTERING=0\r\n[Mine]\r\nKeep=1\r\n";
    win32::test::TempDrive::WriteHostFile(SettingsPath(), own);
    CSettingsDlg& dialog = Open();
    EXPECT_FALSE(dialog.FirstRun());
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(SettingsPath()), own);
    EXPECT_FALSE(dialog.OnIdleBenchmark());
    EXPECT_TRUE(m_benchmark.calls.empty());
    // The hardware device is the last (at most the third) and checks the hardware box.
    EXPECT_EQ(dialog.Direct3DIndex(), 1);
    EXPECT_TRUE(Checked(1008));
    EXPECT_FALSE(Checked(1004));
    EXPECT_FALSE(Checked(1003));
    EXPECT_TRUE(Checked(1007)) << "800 x 600 is available and chosen";
    EXPECT_TRUE(Enabled(1000));
}

// Clicking a picture size leaves that size alone chosen, whichever was chosen before; the choice
// is what OK saves.
TEST_F(SettingsDialogTest, ThePictureSizesShowOneChoice)
{
    // An empty [Render] section is enough for the file to exist, so this is not a first run.
    win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\n");
    CSettingsDlg& dialog = Open();
    dialog.ShowWindow(SW_SHOW);
    struct Case {
        int clicked;
        int other;
        const char* width;
    };
    // Small, large, small, so each size is clicked while the other one is checked.
    const Case cases[] = { { 1000, 1007, "640" }, { 1007, 1000, "800" }, { 1000, 1007, "640" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        // BM_CLICK sends the click notification that runs OnSmallPicture or OnLargePicture.
        dialog.SendDlgItemMessage(c.clicked, BM_CLICK);
        EXPECT_TRUE(Checked(c.clicked));
        EXPECT_FALSE(Checked(c.other)) << "both picture sizes show chosen";
        dialog.UpdateData(TRUE);
        EXPECT_EQ(dialog.Resolution(), c.clicked == 1000 ? 0 : 1);
    }
    // The last click was 640, so 640 is saved.
    ASSERT_TRUE(dialog.WriteRender());
    EXPECT_EQ(Read("Render", "DisplayWidth"), "640");
}

// Ticks filtering and makes 640 x 480 the only checked size. OK then saves the [Render] keys,
// keeps other keys and the leading comment, closes the dialog and asks nothing.
TEST_F(SettingsDialogTest, OkWritesTheRenderTableAndStartsTheBrowserFromTheInstallPath)
{
    win32::test::TempDrive::WriteHostFile(SettingsPath(), "; mine\r\n[Render]\r\nBackClip=42.0\r\n");
    ui::ScriptedAnswers answers {};
    CSettingsDlg& dialog = Open();
    dialog.CheckDlgButton(1003, BST_CHECKED);
    dialog.CheckDlgButton(1000, BST_CHECKED);
    dialog.CheckDlgButton(1007, BST_UNCHECKED);
    dialog.OnOK();
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "OK closes the dialog";
    // Direct3D 1 and dithering 1 come from the hardware box that UpdateOptions ticked for the
    // card's hardware device.
    const char* expected[][2] = { { "DirectDrawDevice", "0" }, { "Direct3DDevice", "1" }, { "Dithering", "1" },
        { "BilinearFiltering", "1" }, { "Sound", "1" }, { "DisplayWidth", "640" }, { "DisplayHeight", "480" },
        { "DisplayBitDepth", "16" }, { "BackClip", "42.0" } };
    for (const auto& pair : expected)
        EXPECT_EQ(Read("Render", pair[0]), pair[1]) << pair[0];
    EXPECT_TRUE(win32::test::TempDrive::ReadHostFile(SettingsPath()).starts_with("; mine\r\n"));
    ASSERT_EQ(m_launched.size(), 1u);
    // The parameter is the folder in quotes, with its closing backslash doubled before the closing
    // quote.
    EXPECT_EQ(m_launched[0],
        "C:\\Program Files\\Tarvik\\Zolt\\zolt.exe | \"C:\\Program Files\\Tarvik\\Zolt\\\\\"");
}

// Unchecking hardware saves Direct3D 0 and no dithering, while the size stays 800 x 600.
TEST_F(SettingsDialogTest, SavingWithoutHardwareWritesTheSoftwareDeviceAndNoDithering)
{
    win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\n");
    CSettingsDlg& dialog = Open();
    dialog.CheckDlgButton(1008, BST_UNCHECKED);
    dialog.UpdateData(TRUE);
    ASSERT_TRUE(dialog.WriteRender());
    EXPECT_EQ(Read("Render", "Direct3DDevice"), "0");
    EXPECT_EQ(Read("Render", "Dithering"), "0");
    EXPECT_EQ(Read("Render", "DisplayWidth"), "800");
    EXPECT_EQ(Read("Render", "DisplayHeight"), "600");
    // The bilinear box of a device that cannot filter is disabled and saves 0 whatever its check.
    m_devices.directDraws[0].devices[1].lineFilterCaps = 0;
    dialog.DeviceChanged();
    dialog.CheckDlgButton(1003, BST_CHECKED);
    dialog.UpdateData(TRUE);
    ASSERT_TRUE(dialog.WriteRender());
    EXPECT_EQ(Read("Render", "BilinearFiltering"), "0");
}

// Three registries without a usable install path: a different key, the right key without the
// value, and an over-long value. In each case the settings are saved from the controls, one error
// box is shown, nothing is launched and the dialog closes.
TEST_F(SettingsDialogTest, WithoutTheInstallPathTheSettingsAreSavedAndNotInstalledIsShown)
{
    struct Case {
        const char* registry;
        const char* why;
    };
    // 420 characters, more than the 400-byte limit the dialog reads.
    const std::string longPath = "InstallPath=C:\\" + std::string(420, 'x') + "\\\r\n";
    const Case cases[] = {
        { "[HKEY_LOCAL_MACHINE\\Software\\Tarvik\\Korrel]\r\nInstallPath=C:\\\r\n", "no key" },
        { "[HKEY_LOCAL_MACHINE\\Software\\Tarvik\\Zolt]\r\nOther=1\r\n", "no value" },
        { nullptr, "a path over 400 bytes" },
    };
    for (const Case& c : cases) {
        const std::string registry = c.registry != nullptr
            ? std::string(c.registry)
            : "[HKEY_LOCAL_MACHINE\\Software\\Tarvik\\Zolt]\r\n" + longPath;
        win32::test::TempDrive::WriteHostFile(m_drive.C() + "/Windows/Registry.ini", registry);
        win32::ReloadRegistry();
        win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\nSound=0\r\n");
        m_launched.clear();
        ui::ScriptedAnswers answers { IDOK };
        CSettingsDlg& dialog = Open();
        dialog.OnOK();
        ASSERT_EQ(answers.Asked().size(), 1u) << c.why;
        EXPECT_EQ(answers.Asked()[0].caption, "QUIB ZOLT Not Installed") << c.why;
        EXPECT_EQ(answers.Asked()[0].type, UINT(MB_OK | MB_ICONERROR));
        EXPECT_TRUE(m_launched.empty()) << c.why;
        // 800 comes from the card's default, since the file held no size.
        EXPECT_EQ(Read("Render", "DisplayWidth"), "800") << c.why;
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << c.why;
    }
}

// With one name, the stored 1 is capped to one past the list and selects nothing. The dialog reads
// -1, and OK stops at the device question without writing.
TEST_F(SettingsDialogTest, AStoredDeviceBeyondTheListSelectsNothingAndOkAsksForOne)
{
    win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\nDirectDrawDevice=1\r\n");
    ui::ScriptedAnswers answers { IDOK };
    CSettingsDlg& dialog = Open();
    EXPECT_EQ(dialog.DeviceIndex(), -1);
    dialog.OnOK();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, "Please select a DirectDraw Device Driver.");
    EXPECT_EQ(answers.Asked()[0].caption, "DirectDraw Driver Selection");
    EXPECT_NE(dialog.GetSafeHwnd(), nullptr) << "the dialog stays";
    EXPECT_EQ(Read("Render", "DisplayWidth"), "<missing>");
}

// A folder of that name counts as present, so there is no first run and no template. Saving then
// fails, and the one error box comes from WriteRender; the dialog stays open and nothing is
// launched.
TEST_F(SettingsDialogTest, ASettingsFileThatCannotBeWrittenIsSaidAndTheDialogStays)
{
    // A folder where the file should be: not replaced, and saving says so.
    std::filesystem::create_directories(SettingsPath());
    ui::ScriptedAnswers answers { IDOK };
    CSettingsDlg& dialog = Open();
    EXPECT_FALSE(dialog.FirstRun());
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
    dialog.OnOK();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_NE(answers.Asked()[0].text.find("could not be saved"), std::string::npos);
    EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_launched.empty());
}

// Each case runs Auto to its end and answers the garbled question and the offer to use the result.
// The accepted answer sets the device, hardware, filtering and size controls, and nothing reaches
// the file before OK.
TEST_F(SettingsDialogTest, TheAutomaticResultIsAppliedToTheControlsOnlyWhenAccepted)
{
    struct Case {
        int garbled; // answer to the garbled-images question
        int accept;
        int d3d;
        int width;
        bool bilinear;
        int resolution; // expected
        bool hardwareChecked;
        bool wideEnabled;
    };
    // Case two: a garbled Yes forces 640 x 480 and keeps the large size disabled despite an 800
    // answer. Case three: Direct3D 0 leaves hardware unticked, while the bilinear tick still
    // shows.
    const Case cases[] = {
        { IDNO, IDYES, 1, 800, true, 1, true, true },
        { IDYES, IDYES, 1, 800, false, 0, true, false },
        { IDNO, IDYES, 0, 640, true, 0, false, true },
    };
    for (const Case& c : cases) {
        win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\n");
        // Resets the fake to running with no recorded calls before setting this case's answer.
        m_benchmark = {};
        m_benchmark.answer = { 0, c.d3d, c.width, c.width == 800 ? 600 : 480, 16, c.bilinear, c.d3d == 1, 31.5 };
        CSettingsDlg& dialog = Open();
        dialog.OnAuto();
        EXPECT_TRUE(dialog.OnIdleBenchmark()) << "still running";
        m_benchmark.running = false;
        ui::ScriptedAnswers answers { c.garbled, c.accept };
        EXPECT_FALSE(dialog.OnIdleBenchmark());
        ASSERT_EQ(answers.Asked().size(), 2u);
        EXPECT_EQ(answers.Asked()[0].caption, "Quib 3D Pivmark");
        EXPECT_EQ(answers.Asked()[1].caption, "Mode Information");
        // The rate has two decimals, so 31.5 shows as 31.50.
        EXPECT_NE(answers.Asked()[1].text.find("Frame Rate of 31.50 frames/second"), std::string::npos);
        EXPECT_EQ(dialog.Resolution(), c.resolution) << c.d3d << " " << c.width;
        EXPECT_EQ(Checked(1008), c.hardwareChecked);
        EXPECT_EQ(Checked(1003), c.bilinear);
        EXPECT_EQ(Enabled(1007), c.wideEnabled);
        EXPECT_EQ(m_benchmark.calls.back(), "CleanUp");
        EXPECT_TRUE(dialog.BenchmarkIdle());
        EXPECT_EQ(Read("Render", "DisplayWidth"), "<missing>") << "nothing saved before OK";
        m_dialog->DestroyWindow();
    }
}

// A benchmark that gives no configuration is cleaned up without a word. Look, with no size
// checked, then tries 800 x 600 on the hardware device with filtering, and shows only an OK box
// with its rate.
TEST_F(SettingsDialogTest, AStoppedBenchmarkShowsNothingAndALookShowsOnlyItsRate)
{
    win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\n");
    CSettingsDlg& dialog = Open();
    ui::ScriptedAnswers answers { IDOK };
    dialog.OnAuto();
    m_benchmark.running = false;
    m_benchmark.answered = false;
    EXPECT_FALSE(dialog.OnIdleBenchmark());
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(m_benchmark.calls, (std::vector<std::string> { "Initialise", "StartAutomatic", "CleanUp" }));
    EXPECT_TRUE(dialog.BenchmarkIdle());

    // Look with no size chosen tries 800 x 600, on the hardware device when its box is checked.
    dialog.CheckDlgButton(1007, BST_UNCHECKED);
    dialog.CheckDlgButton(1003, BST_CHECKED);
    dialog.OnLook();
    // Device 0, and Direct3D 1 because the hardware box is enabled and ticked.
    EXPECT_EQ(m_benchmark.started, "0 1 800x600x16 bilinear");
    m_benchmark.answered = true;
    m_benchmark.answer.fps = 12.25;
    EXPECT_FALSE(dialog.OnIdleBenchmark());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, "The average Frame Rate for the tested mode is 12.25 frames/second.");
    EXPECT_EQ(answers.Asked()[0].type, UINT(MB_OK | MB_ICONINFORMATION));
}

// A test holds the whole screen: the dialog steps aside while it runs (it would stand over the
// scene at the test's scale, its buttons off the screen) and comes back, active, for the result.
TEST_F(SettingsDialogTest, TheDialogIsHiddenWhileATestRunsAndBackForItsResult)
{
    win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\n");
    CSettingsDlg& dialog = Open();
    dialog.ShowWindow(SW_SHOW);
    struct Case {
        const char* name;
        void (CSettingsDlg::*start)();
        bool answered;
        std::vector<int> answers; // garbled and use it, or the rate
    };
    // Auto answered, Auto stopped by a key, and Look each hide the dialog while running, ignore
    // SC_RESTORE meanwhile, and show and activate it on the pass that finds the benchmark idle.
    const Case cases[] = {
        { "Auto, answered", &CSettingsDlg::OnAuto, true, { IDNO, IDNO } },
        { "Auto, stopped by a key", &CSettingsDlg::OnAuto, false, {} },
        { "Look", &CSettingsDlg::OnLook, true, { IDOK } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedAnswers answers {};
        for (int answer : c.answers)
            answers.Add(answer);
        m_benchmark.running = true;
        m_benchmark.answered = c.answered;
        (dialog.*c.start)();
        EXPECT_TRUE(dialog.OnIdleBenchmark());
        EXPECT_FALSE(dialog.IsWindowVisible()) << "drawn over the running test";
        // Asked to come forward, as another start of the browser asks the running settings program.
        dialog.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_FALSE(dialog.IsWindowVisible()) << "brought forward over the running test";
        m_benchmark.running = false;
        dialog.OnIdleBenchmark();
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_EQ(GetActiveWindow(), dialog.GetSafeHwnd());
        // Auto uses two answers, a stopped Auto none, and Look one.
        EXPECT_EQ(answers.Remaining(), 0u);
    }
}

// The host's request to end (a logout, `kill`) goes to the test holding the screen, which stops: the
// program then ends on that one request, asking nothing.
TEST_F(SettingsDialogTest, AHostsRequestToEndDuringATestEndsTheProgramOnceTheTestStops)
{
    win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\n");
    struct Case {
        const char* name;
        void (CSettingsDlg::*start)();
    };
    // For both Look and Auto, the end request closes the dialog without any box, and CleanUp is
    // the last call.
    for (const Case& c : { Case { "Look", &CSettingsDlg::OnLook }, Case { "Auto", &CSettingsDlg::OnAuto } }) {
        SCOPED_TRACE(c.name);
        m_hostAskedToEnd = false;
        m_benchmark.calls.clear();
        CSettingsDlg& dialog = Open();
        dialog.ShowWindow(SW_SHOW);
        ui::ScriptedAnswers answers {};
        m_benchmark.running = true;
        m_benchmark.answered = true;
        (dialog.*c.start)();
        EXPECT_TRUE(dialog.OnIdleBenchmark());
        // Stopped by the host's request: the rate of what ran is there to be shown.
        m_hostAskedToEnd = true;
        m_benchmark.running = false;
        EXPECT_FALSE(dialog.OnIdleBenchmark());
        EXPECT_TRUE(answers.Asked().empty());
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the program runs on";
        ASSERT_FALSE(m_benchmark.calls.empty());
        EXPECT_EQ(m_benchmark.calls.back(), "CleanUp");
    }
    m_hostAskedToEnd = false;
}

// With 1 MB the hardware budget of 1048576 falls short even for 640 x 480 x 16. No mode is
// accepted, so the fallback enables 640 x 480 alone.
TEST_F(SettingsDialogTest, ModesAreTheSixteenBitOnesTheHardwareBudgetHolds)
{
    win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\n");
    // A 1 MB card: the primary hardware device may keep 1 MB, too little for either mode.
    m_devices.directDraws[0].textureMemory = 1 << 20;
    CSettingsDlg& dialog = Open();
    EXPECT_EQ(dialog.Resolution(), 0);
    EXPECT_TRUE(Enabled(1000)) << "640 x 480 stays as the fallback";
    EXPECT_FALSE(Enabled(1007));
    const std::string log = win32::test::TempDrive::ReadHostFile(m_drive.C() + "/Quib Settings.log");
    // The log texts carry their own "\r\n", so the first mode's two lines follow each other
    // exactly.
    EXPECT_NE(log.find("\r\nTesting Video Memory for Primary Surface\r\nTexture Memory Available is 1048576 "
                       "(Hardware=1) DD=0 D3D=1, W=640, H=480, Bpp=16"),
        std::string::npos)
        << log;
    // No mode passed the budget, so the acceptance line never appears.
    EXPECT_EQ(log.find("Video Mem Accepted mode"), std::string::npos);
}

// With no names or devices, the list holds only the notice, and OK and Launch Overview are hidden
// while Auto and Look stay. A negative sound count disables the sound box.
TEST_F(SettingsDialogTest, WithoutDirectDrawOnlyTheListAndTheTestButtonsRemain)
{
    win32::test::TempDrive::WriteHostFile(SettingsPath(), "[Render]\r\n");
    m_devices.names.clear();
    m_devices.directDraws.clear();
    m_devices.sound = -1;
    CSettingsDlg& dialog = Open();
    char entry[64] {};
    dialog.GetDlgItem(1002)->SendMessage(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, "Please install DirectX before proceeding");
    // Reads the style bit, since the dialog is never shown here and every child would report
    // itself invisible.
    auto shown = [&](int id) { return (dialog.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
    EXPECT_FALSE(shown(IDOK));
    EXPECT_FALSE(shown(1001));
    EXPECT_TRUE(shown(1009));
    EXPECT_TRUE(shown(1010));
    EXPECT_FALSE(Enabled(1004)) << "no sound devices could be listed";
}

} // namespace
