#pragma once
// The window system on a real X server: a virtual one of 1024 x 768, its windows shown through
// SDL, and the pointer, buttons, wheel and keys sent through XTEST as a person's devices send
// them. Messages are handled in real time, as a program's loop handles them.

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Input.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/Windows.h"
#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace ui::test {

class XServerTest : public ::testing::Test {
protected:
    // How long a loaded machine may take to show what the person's hand did.
    static constexpr std::chrono::seconds kInputLimit { 10 };

    void SetUp() override
    {
        if (!testkit::OnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed (tools/setup-deps.sh installs it)";
        static testkit::TempFolder runtime("ui-x-runtime");
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        m_server = std::make_unique<testkit::VirtualServer>(m_folder.Path() / "screen", 1024, 768);
        ASSERT_FALSE(m_server->Display().empty()) << "the virtual X server did not start";
        setenv("DISPLAY", m_server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("TARVIK_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(display::InstallWindow());
        input = std::make_unique<testkit::XInput>(m_server->Display());
        ASSERT_TRUE(input->Connected());
    }

    void TearDown() override
    {
        for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetTopWindow(nullptr))
            DestroyWindow(w);
        Handle(std::chrono::milliseconds(50));
        // The real window goes with its display; the next test starts from a headless one.
        display::Install(std::make_unique<display::HeadlessBackend>());
        input.reset();
        m_server.reset();
    }

    // Handles every message as a program's loop does (dialog keys through `dialog` when given),
    // showing what changed, until `done` holds or the time is up; whether it held.
    bool HandleUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(3),
        HWND dialog = nullptr)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (true) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    continue;
                if (dialog != nullptr && IsDialogMessageA(dialog, &msg))
                    continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (done && done())
                return true;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            WaitMessageFor(5);
        }
    }

    // Handles messages for a while: input sent just before has arrived and been acted on.
    void Handle(std::chrono::milliseconds time = std::chrono::milliseconds(300), HWND dialog = nullptr)
    {
        HandleUntil(nullptr, time, dialog);
    }

    // Puts the pointer on a point of the screen; whether the program came to see it there.
    bool PointAt(POINT screen, HWND dialog = nullptr)
    {
        input->MovePointer(screen.x, screen.y);
        return HandleUntil([&] { return PointerSeenAt(screen); }, kInputLimit, dialog);
    }

    // Puts the pointer on a window of the program, as a person does once the window shows there:
    // whether the program came to see the pointer over it at that point, which it does only where
    // the window is mapped and stands where the program has it.
    bool PointAtWindow(POINT screen, HWND dialog = nullptr)
    {
        const auto end = std::chrono::steady_clock::now() + kInputLimit;
        input->MovePointer(screen.x, screen.y);
        while (!HandleUntil([&] { return PointerSeenOnWindowAt(screen); }, std::chrono::milliseconds(200), dialog)) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            // A window mapped or moved under the resting pointer may tell nothing of where it is
            // under it: the hand moves a little.
            input->MovePointer(screen.x + 1, screen.y);
            input->MovePointer(screen.x, screen.y);
        }
        return true;
    }

    // Counts the buttons and keys the program reads while it lives. The program reads one piece of
    // input once it has handled the one before: a press has been acted on once its release is read.
    // A person's thread, acting while the program runs a loop of its own (a menu's, a box's), may
    // wait on it.
    class InputRead {
    public:
        InputRead()
            : m_display(&display::Get())
            , m_watch(m_display->Watch([this](const display::Event& e) {
                if (e.type == display::EventType::ButtonDown || e.type == display::EventType::DoubleClick)
                    ++m_presses;
                if (e.type == display::EventType::ButtonUp)
                    ++m_buttonReleases;
                if (e.type == display::EventType::KeyUp)
                    ++m_keyReleases;
            }))
        {
        }
        ~InputRead()
        {
            if (&display::Get() == m_display)
                m_display->Unwatch(m_watch);
        }
        InputRead(const InputRead&) = delete;
        InputRead& operator=(const InputRead&) = delete;

        int Presses() const { return m_presses; }
        int ButtonReleases() const { return m_buttonReleases; }
        int Releases() const { return m_buttonReleases + m_keyReleases; }

    private:
        std::atomic<int> m_presses { 0 };
        std::atomic<int> m_buttonReleases { 0 };
        std::atomic<int> m_keyReleases { 0 };
        display::Display* m_display;
        int m_watch;
    };

    // Clicks a window of the program at a point of the screen once it shows there; whether the
    // program has read the click whole (its release), which has then been handled.
    bool ClickAt(POINT screen, HWND dialog = nullptr)
    {
        PointAtWindow(screen, dialog);
        const InputRead read;
        input->Click();
        return HandleUntil([&] { return read.ButtonReleases() > 0; }, kInputLimit, dialog);
    }

    // Presses or lets go of the left button where the pointer is; whether the program has read it.
    bool PressButton(bool down, HWND dialog = nullptr)
    {
        const InputRead read;
        input->Button(1, down);
        return HandleUntil([&] { return (down ? read.Presses() : read.ButtonReleases()) > 0; }, kInputLimit, dialog);
    }

    // Waits, on a person's thread, until `done` holds or the time is up; whether it held.
    static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kInputLimit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Starts a window manager on the server (openbox unless named); the windows shown from now on
    // are managed by it.
    bool StartWindowManager(const std::string& program = "openbox")
    {
        return m_server->StartWindowManager(program);
    }
    // Ends the window manager as a user's kill does; the program's windows stay.
    void StopWindowManager() { m_server->StopWindowManager(); }
    // Ends the window manager as a crash or kill -9 does.
    void KillWindowManager() { m_server->KillWindowManager(); }
    // Holds the window manager still, as a loaded machine may, or lets it go on.
    void PauseWindowManager(bool paused) { m_server->PauseWindowManager(paused); }
    // Whether the window manager is installed; says so where it is not, and the test goes on without it.
    static bool Installed(const char* manager)
    {
        if (*manager == 0 || testkit::OnPath(manager))
            return true;
        std::printf("%s is not installed (tools/setup-deps.sh installs it): not tried\n", manager);
        return false;
    }
    // Puts `manager` ("" for none) in place of the window manager that runs; false where it is not
    // installed, or does not come up (a failure).
    bool SwitchWindowManager(const char* manager)
    {
        if (!Installed(manager))
            return false;
        StopWindowManager();
        if (*manager == 0)
            return true;
        const bool up = StartWindowManager(manager) || StartWindowManager(manager);
        EXPECT_TRUE(up) << manager << " did not come up";
        return up;
    }
    const std::string& ServerName() const
    {
        return m_server->Display();
    }

    // Whether the program has the pointer over a window of its own at `screen` now (on the thread
    // of its windows).
    static bool PointerSeenOnWindowAt(POINT screen)
    {
        return display::Get().backend().PointerOverOwnWindows() && PointerSeenAt(screen);
    }

    std::unique_ptr<testkit::XInput> input;

private:
    // Where the program has the pointer now: at `screen`.
    static bool PointerSeenAt(POINT screen)
    {
        POINT p {};
        return GetCursorPos(&p) && p.x == screen.x && p.y == screen.y;
    }

    testkit::TempFolder m_folder { "ui-x" };
    std::unique_ptr<testkit::VirtualServer> m_server;
};

} // namespace ui::test
