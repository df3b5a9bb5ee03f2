// What the preview generator is for: the 3D browser, started after a scan, shows the preview it
// made on a text file's door, and none on the door of a file that was moved away after the scan
// and another written under its name. The generator is the program itself on the browser's staged
// drives (the user presses Scan and closes it when it is done); the browser is walked from the
// foyer to the drive's corridor, and the frame is read where the door's preview frame stands.
#include "zolt/app/testing/RunningBrowser.h"
#include "zolt/building/Browser.h"
#include "zolt/building/Corridor.h"
#include "zolt/building/CorridorSegment.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Prop.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Sign.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbIndex.h"

#include "platform/ui/Messages.h"
#include "platform/win32/Environment.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowRegistry.h"

#include "testkit/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace zolt::apptest;
namespace fs = std::filesystem;

constexpr int kPreviewScanButton = 1005;
constexpr const char* kPreviewedFile = "diary.txt";
// Previewed too, then moved away and another file written under its name before the browser starts.
constexpr const char* kReplacedFile = "note3.txt";

// Bounded in real time: the steps themselves take long on a loaded machine.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds)
{
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        ::Sleep(10);
    }
    return condition();
}

// The preview generator run as a user runs it, on the drives the browser is staged with: it finds
// them through a drive file of its own data folder.
class PreviewGeneratorRun {
public:
    explicit PreviewGeneratorRun(const fs::path& staged)
        : m_staged(staged)
    {
    }

    void operator()()
    {
        fs::path const folder = m_staged / "C" / "Program Files" / "Tarvik" / "Pixmill";
        fs::copy(PIXMILL_ART, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_symlink(PIXMILL_PROGRAM, folder / "Pixmill");
        fs::create_directories(m_data.Path() / "tarvik");
        std::ofstream(m_data.Path() / "tarvik" / "drives.ini")
            << "[C]\nPath=" << (m_staged / "C").string() << "\nLabel=HARD DISK\nSerial=1\n"
            << "[D]\nPath=" << (m_staged / "D").string() << "\nLabel=HOME\nSerial=44\n";
        std::string const data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", m_data.Path().c_str(), 1);
        setenv("TARVIK_DISPLAY", "headless", 1);
        ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Common Files");
        HANDLE program = win32::StartProcess(std::vector<std::string> { "..\\Pixmill\\Pixmill.exe" });
        if (data.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", data.c_str(), 1);
        ASSERT_NE(program, nullptr);

        // This copy's dialog: another program's window of the same title would never scan.
        HWND dialog = nullptr;
        DWORD const processId = GetProcessId(program);
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const win32::RegisteredWindow& window : win32::RegisteredWindows())
                    if (window.processId == processId && window.title == "Quib Pixmill")
                        dialog = window.window;
                return dialog != nullptr;
            },
            20000));
        ASSERT_TRUE(win32::PostWindowMessage(dialog, WM_COMMAND, kPreviewScanButton, 0));
        // Done when the preview is in the store and the walk has left its crash marker empty.
        fs::path const marker = folder / "Progress";
        ASSERT_TRUE(WaitUntil(
            [&] {
                ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill");
                zoltThumbIndex index;
                index.Load(suite::kThumbStore.base);
                std::uint32_t key = 0;
                return index.Lookup(std::string("d:\\") + kPreviewedFile, key) == 0
                    && index.Lookup(std::string("d:\\") + kReplacedFile, key) == 0 && fs::exists(marker)
                    && fs::file_size(marker) == 0;
            },
            60000));
        win32::PostWindowMessage(dialog, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(program, 30000), WAIT_OBJECT_0);
        CloseHandle(program);
    }

private:
    fs::path m_staged;
    testkit::TempFolder m_data { "pixmill-data" };
};

// The corridor's segment with the file's door and the door's slot.
std::pair<zoltFileSegment*, int> DoorOf(zoltCorridor& corridor, LONG key)
{
    for (POSITION at = corridor.segments.GetHeadPosition(); at;) {
        auto* file = dynamic_cast<zoltFileSegment*>(static_cast<zoltCorridorSegment*>(corridor.segments.GetNext(at)));
        for (int slot = 0; file && slot < 4; ++slot)
            if (file->keys[std::size_t(slot)] == key)
                return { file, slot };
    }
    return { nullptr, -1 };
}

TEST(BrowserPreview, TheBrowserStartedAfterAScanShowsTheTextFilesPreviewOnItsDoorAndNoneOnAFileReplacedSince)
{
    fs::path const staged = fs::temp_directory_path() / ("zolt_running_" + std::to_string(::getpid()));
    PreviewGeneratorRun scan(staged);
    RunningBrowser zolt({ { 'D', "HOME", { kPreviewedFile, kReplacedFile, "other.dat" } } }, {}, [&] {
        scan();
        fs::path const replaced = staged / "D" / kReplacedFile;
        fs::rename(replaced, staged / "D" / "note3moved.txt");
        std::ofstream(replaced) << "Short.\n";
    });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(zolt.Started());
    zoltMain& main = zolt.Main();
    main.overlayState.skillModeDialogPending = false;
    zolt.Pass(10);

    // From the foyer through the lift lobby and the lobby, the anteroom, into D:'s corridor.
    for (const auto& [x, z] : { std::pair { 21.9f, 6.25f }, { 19.0f, 6.25f }, { 17.4625f, 4.5f }, { 16.8f, 6.25f },
             { 13.5f, 6.25f }, { 3.75f, 13.0f }, { 3.75f, 17.5f }, { 3.75f, 23.5f } })
        ASSERT_TRUE(zolt.WalkTo(x, z)) << x << "," << z;
    auto* browser = dynamic_cast<zoltBrowser*>(main.building.browser);
    ASSERT_TRUE(browser != nullptr && browser->current != nullptr) << "no corridor behind the anteroom";

    CFileElement* file = nullptr;
    ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath(CString("D:\\") + kPreviewedFile, file), 0);
    auto const [segment, slot] = DoorOf(*browser->current, file->GetKey());
    ASSERT_NE(segment, nullptr) << "no door of the file";
    zoltPreviewSign* sign = segment->previewSigns[std::size_t(slot)];
    ASSERT_TRUE(sign != nullptr && !sign->props.IsEmpty()) << "no preview frame on the door";
    auto* frame = static_cast<zoltProp*>(sign->props.GetHead());

    // Up the corridor to face the door's wall, the frame beside the door in the middle of the view.
    ASSERT_TRUE(zolt.WalkTo(3.75f, 27.5f));
    ASSERT_TRUE(zolt.TurnTowards(0.5f, 28.0f, 2.0f));
    zolt.Pass(2);
    ScreenPoint const seen = zolt.Find([frame](rtzyPropElement*, zoltProp* prop) { return prop == frame; }, 2);
    ASSERT_TRUE(seen.Found()) << "the door's preview frame is not in sight";
    fs::path const pictures = PictureFolder(fs::path(PIXMILL_PICTURES));
    zolt.WriteFrame(pictures / "browser-preview.png");

    // The preview is the page the viewer drew: white paper with a line of dark text, where the
    // picture shown without one is a grey card with a coloured sign on it.
    int paper = 0;
    int coloured = 0;
    for (int y = seen.y - 12; y <= seen.y + 12; ++y)
        for (int x = seen.x - 12; x <= seen.x + 12; ++x) {
            std::uint32_t const pixel = zolt.PixelAt(x, y);
            int const r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
            paper += r > 240 && g > 240 && b > 240;
            coloured += std::max({ r, g, b }) - std::min({ r, g, b }) > 60;
        }
    EXPECT_GT(paper, 25 * 25 / 2);
    EXPECT_EQ(coloured, 0);

    // The preview the generator made of the file that stood under the replaced file's name is not
    // shown on its door: the picture shown without one stands there.
    CFileElement* replaced = nullptr;
    ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath(CString("D:\\") + kReplacedFile, replaced), 0);
    auto const [replacedSegment, replacedSlot] = DoorOf(*browser->current, replaced->GetKey());
    ASSERT_NE(replacedSegment, nullptr) << "no door of the replaced file";
    zoltPreviewSign* replacedSign = replacedSegment->previewSigns[std::size_t(replacedSlot)];
    ASSERT_TRUE(replacedSign != nullptr && replacedSign->shown);
    EXPECT_FALSE(replacedSign->ownsTexture);
    EXPECT_EQ(replacedSign->texture, TheResourcer().textures.Find("nopreview1.bmp", false));
}

} // namespace
