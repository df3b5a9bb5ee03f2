#pragma once
// The window system on a real X server: a virtual one of 1024 x 768, its windows shown through
// SDL, and the pointer, buttons, wheel and keys sent through XTEST as a person's devices send
// them. Messages are handled in real time, as a program's loop handles them.

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/Windows.h"
#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace ui::test {

class XServerTest : public ::testing::Test {
protected:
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

    // Puts the pointer on a point of the screen and lets the program see it there.
    void PointAt(POINT screen, HWND dialog = nullptr)
    {
        input->MovePointer(screen.x, screen.y);
        Handle(std::chrono::milliseconds(150), dialog);
    }

    void ClickAt(POINT screen, HWND dialog = nullptr)
    {
        PointAt(screen, dialog);
        input->Click();
        Handle(std::chrono::milliseconds(300), dialog);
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

    std::unique_ptr<testkit::XInput> input;

private:
    testkit::TempFolder m_folder { "ui-x" };
    std::unique_ptr<testkit::VirtualServer> m_server;
};

} // namespace ui::test
