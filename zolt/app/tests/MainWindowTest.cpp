#include "zolt/app/tests/AppFixture.h"

#include "zolt/app/BackDialog.h"
#include "zolt/app/MainWindow.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Time.h"

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <sys/stat.h>

namespace zolt::test {
namespace {

class MainWindowTest : public AppFixture {
protected:
    std::unique_ptr<zoltMainWindow> Make(unsigned code)
    {
        auto window = std::make_unique<zoltMainWindow>([this, code] { return std::make_unique<RecordingMain>(calls, code); });
        m_code = window->Create();
        return window;
    }
    static void Activate(zoltMainWindow& window, bool active)
    {
        SendMessageA(window.GetSafeHwnd(), WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    }
    unsigned m_code { 99 };
};

TEST_F(MainWindowTest, TheWindowIsATinyPopupThatRunsTheLoopOnlyWhileActive)
{
    auto window = Make(0);
    ASSERT_EQ(m_code, 0u);
    HWND hwnd = window->GetSafeHwnd();
    char title[64] {};
    GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "QUIB Zolt(tm)");
    RECT rect {};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 2);
    EXPECT_EQ(rect.bottom - rect.top, 2);
    EXPECT_TRUE(window->Ready());
    EXPECT_EQ(window->Tick(), 1);

    // Input reaches the main object only while active.
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
    SendMessageA(hwnd, WM_KEYDOWN, 0x41, 1);
    Activate(*window, false);
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
    EXPECT_EQ(window->Tick(), 0);
    Activate(*window, true);
    // A second activation does nothing, not even its log line.
    const std::size_t logged = Log().size();
    Activate(*window, true);
    EXPECT_EQ(Log().size(), logged);
    // The activation that came as the window was shown is acted on once the main object has started.
    EXPECT_EQ(calls,
        (std::vector<std::string> {
            "Start", "OnActivateApp", "Tick", "MouseMove 10,20", "KeyDown 65", "OnDeactivateApp", "OnActivateApp" }));
    const std::string log = Log();
    EXPECT_NE(log.find("\r\n%%%WM_ACTIVATEAPP!\r\n--->>>Deactivating Zolt"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n%%%WM_ACTIVATEAPP!\r\n--->>>Activating Zolt"), std::string::npos) << log;

    // Closing tells the main object and the window goes.
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(window->Active());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Close"), calls.end());
}

// The user went elsewhere while the main object was starting: the activation that came as the
// window was shown is over, so nothing is acted on until the next one.
TEST_F(MainWindowTest, AnActivationThatEndedBeforeTheStartWasDoneIsNotActedOn)
{
    class LeftWhileStarting : public RecordingMain {
    public:
        using RecordingMain::RecordingMain;
        unsigned Start(HWND window) override
        {
            SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
            return RecordingMain::Start(window);
        }
    };
    zoltMainWindow window([this] { return std::make_unique<LeftWhileStarting>(calls, 0); });
    ASSERT_EQ(window.Create(), 0u);
    EXPECT_EQ(calls, std::vector<std::string> { "Start" });
    EXPECT_EQ(Log().find("Activating Zolt"), std::string::npos);
}

TEST_F(MainWindowTest, DeactivationGivesTheCursorClipBack)
{
    const RECT before { 5, 6, 300, 200 };
    ClipCursor(&before);
    auto window = Make(0);
    RECT screen { 0, 0, 639, 479 };
    ClipCursor(&screen);
    Activate(*window, false);
    RECT now {};
    GetClipCursor(&now);
    EXPECT_EQ(now.left, before.left);
    EXPECT_EQ(now.right, before.right);
    ClipCursor(nullptr);
}

TEST_F(MainWindowTest, AFailedStartUpClosesTheWindowAndActivationIsIgnoredBeforeReady)
{
    auto window = Make(9);
    EXPECT_EQ(m_code, 9u);
    EXPECT_FALSE(window->Ready());
    EXPECT_FALSE(window->Active());
    EXPECT_EQ(window->Tick(), 0);
    Activate(*window, false);
    Activate(*window, true);
    EXPECT_EQ(calls, std::vector<std::string> { "Start" });
    // Logged, and otherwise ignored.
    EXPECT_NE(Log().find("\r\n%%%WM_ACTIVATEAPP!"), std::string::npos);
    EXPECT_EQ(Log().find("Activating Zolt"), std::string::npos);
    window.reset();
    EXPECT_EQ(calls, (std::vector<std::string> { "Start", "destroyed" }));
}

TEST_F(MainWindowTest, TheBackDialogEndsOnceAboutASecondAfterTheFirstClick)
{
    zoltAddAppResources(Zolt().c_str());
    // The idle pass of a second click (0: none); a pass is 10 ms. A later click (or a held Enter
    // key's repeats) does not put the end off.
    struct Case {
        const char* name;
        int secondClick;
    };
    const Case cases[] { { "one click", 0 }, { "a second click at once", 6 }, { "a second click half a second later", 53 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = Make(0);
        std::atomic<DWORD> now { 10000 };
        SetTimeSource([&] { return now.load(); });
        zoltBackDialog dialog(window.get());
        DWORD clickedAt = 0;
        int idles = 0;
        ui::SetIdleHook([&] {
            ++idles;
            HWND box = dialog.GetSafeHwnd();
            if (box == nullptr)
                return;
            if (idles == 3 || idles == c.secondClick) {
                if (clickedAt == 0)
                    clickedAt = now;
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(zoltBackDialog::kButtonId, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(box, zoltBackDialog::kButtonId)));
            }
            now += 10;
        });
        const INT_PTR result = dialog.DoModal();
        ui::SetIdleHook(nullptr);
        SetTimeSource(nullptr);
        EXPECT_EQ(result, 0);
        ASSERT_NE(clickedAt, 0u);
        // Eleven timer ticks of 100 ms after the click.
        EXPECT_GE(now - clickedAt, 1000u);
        EXPECT_LE(now - clickedAt, 1250u);
        // The parent is asked to come back once.
        MSG msg;
        int maximise = 0;
        while (PeekMessageA(&msg, window->GetSafeHwnd(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
            if (msg.wParam == SC_MAXIMIZE)
                ++maximise;
        EXPECT_EQ(maximise, 1);
    }
}

// In the lower right corner of the part of the screen a window manager leaves free (a task bar
// along the bottom, a bar along the right), or of the whole desktop without one.
TEST_F(MainWindowTest, TheBackDialogWaitsInTheLowerRightCornerUntilClicked)
{
    zoltAddAppResources(Zolt().c_str());
    RECT desktop {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    auto& headless = dynamic_cast<display::HeadlessBackend&>(display::Get().backend());
    const std::optional<RECT> areas[] = { std::nullopt, RECT { 0, 0, desktop.right, desktop.bottom - 30 },
        RECT { 0, 20, desktop.right - 40, desktop.bottom } };
    for (const std::optional<RECT>& area : areas) {
        SCOPED_TRACE(area ? area->bottom : 0);
        headless.SetWorkArea(area);
        const RECT free = area.value_or(desktop);
        zoltBackDialog dialog(nullptr);
        RECT placed {};
        std::atomic<DWORD> now { 0 };
        SetTimeSource([&] { return now.load(); });
        int idles = 0;
        ui::SetIdleHook([&] {
            now += 50;
            if (++idles == 100 && dialog.GetSafeHwnd() != nullptr) {
                // Five seconds without a click: still there.
                EXPECT_EQ(dialog.Countdown(), 0);
                GetWindowRect(dialog.GetSafeHwnd(), &placed);
                PostMessageA(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(zoltBackDialog::kButtonId, BN_CLICKED), 0);
            }
        });
        dialog.DoModal();
        ui::SetIdleHook(nullptr);
        SetTimeSource(nullptr);
        EXPECT_GE(idles, 100);
        EXPECT_EQ(free.right - placed.right, 15);
        EXPECT_EQ(free.bottom - placed.bottom, 15);
    }
    headless.SetWorkArea(std::nullopt);
}

// What a person changed in a call into the browser (a click, a key, a pass of the loop) is on disk
// once the outermost call has returned: not while it runs, nor after a call made inside it (a
// dialog's loop runs the window's messages) returns; a call that changed nothing writes nothing.
TEST_F(MainWindowTest, WhatAPersonChangedInACallIsOnDiskOnceTheCallHasReturned)
{
    const std::string database = Common() + "/FileSystem.zydb";
    const auto identity = [&] {
        struct stat facts { };
        return ::stat(database.c_str(), &facts) == 0 ? facts.st_ino : ino_t(0);
    };
    const auto stored = [&](const char* name) {
        const std::string bytes = win32::test::TempDrive::ReadHostFile(database);
        auto root = FileSystemRoot::FromBytes(kListDrives, std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        for (POSITION at = root->GetHeadPosition(); at != nullptr;)
            if (root->GetNext(at)->GetDisplayName() == CString(name))
                return true;
        return false;
    };
    ASSERT_TRUE(TheDatabaseManager().Init(nullptr));
    FileSystemRoot& tree = *TheDatabaseManager().GetRoot();
    ASSERT_TRUE(tree.SaveDatabase());

    // A click makes a floor; a key makes one too, and clicks inside its own call.
    class ChangingMain : public RecordingMain {
    public:
        ChangingMain(std::vector<std::string>& calls, std::function<bool(const char*)> stored)
            : RecordingMain(calls, 0)
            , m_stored(std::move(stored))
        {
        }
        unsigned Start(HWND window) override
        {
            m_window = window;
            return RecordingMain::Start(window);
        }
        void OnLButtonDown(UINT, int, int) override
        {
            TheDatabaseManager().GetRoot()->AddVirtualDrive(m_nextFloor);
            seenInCall.push_back(m_stored(m_nextFloor));
        }
        void OnKeyDown(UINT, UINT, UINT) override
        {
            m_nextFloor = "Letters";
            SendMessageA(m_window, WM_LBUTTONDOWN, 0, 0);
            seenInCall.push_back(m_stored("Letters"));
        }
        std::vector<bool> seenInCall;

    private:
        std::function<bool(const char*)> m_stored;
        HWND m_window { nullptr };
        const char* m_nextFloor { "Trips" };
    };
    ChangingMain* main = nullptr;
    zoltMainWindow window([&] {
        auto made = std::make_unique<ChangingMain>(calls, stored);
        main = made.get();
        return made;
    });
    ASSERT_EQ(window.Create(), 0u);
    ASSERT_NE(main, nullptr);
    const HWND hwnd = window.GetSafeHwnd();

    const ino_t before = identity();
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
    EXPECT_EQ(identity(), before) << "nothing changed, nothing written";
    SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(stored("Trips"));
    SendMessageA(hwnd, WM_KEYDOWN, 0x41, 1);
    EXPECT_TRUE(stored("Letters"));
    EXPECT_EQ(main->seenInCall, (std::vector<bool> { false, false, false }));
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    TheDatabaseManager().Close();
}

} // namespace
} // namespace zolt::test
