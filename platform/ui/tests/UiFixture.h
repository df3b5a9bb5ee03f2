/*
 * Sets up the window system on the headless display for each test: a private runtime folder, a new
 * headless backend installed as the display, and a clock that moves only when the test calls
 * Advance. RecordingProc adds every message its windows get to one shared log, which SetUp and
 * TearDown clear and MessagesOf filters by window. TearDown destroys every top-level window and
 * pumps before it clears the hooks, so the messages of destruction still run under the test's
 * clock.
 */
#pragma once
// The window system on the headless display with a clock the test moves, and a window class that
// records what it is sent.

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Time.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace ui::test {

struct Recorded {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Recorded>& Log()
{
    static std::vector<Recorded> log;
    return log;
}

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Log().push_back({ window, message, wParam, lParam });
    return DefWindowProcA(window, message, wParam, lParam);
}

// The messages of one window, in order, leaving out those that only ask (hit tests, cursor).
inline std::vector<UINT> MessagesOf(HWND window)
{
    std::vector<UINT> out;
    for (const auto& r : Log())
        if (r.window == window && r.message != WM_NCHITTEST && r.message != WM_SETCURSOR && r.message != WM_GETDLGCODE)
            out.push_back(r.message);
    return out;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One private runtime folder for the whole run: the window registry listens there.
        static testkit::TempFolder runtime("ui-runtime");
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        auto backend = std::make_unique<display::HeadlessBackend>();
        headless = backend.get();
        display::Install(std::move(backend));
        // The display and the window system both read `now`, so they start equal and Advance keeps
        // them equal: Advance(250) takes both from 100000 to 100250.
        headless->SetTime(now);
        SetTimeSource([this] { return now; });
        SetUnansweredTimeout(3000);
        // The lambda runs once per process, so both classes are registered by the first SetUp
        // only; "PlainRecorder" is the same class without CS_DBLCLKS.
        static bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = RecordingProc;
            wc.style = CS_DBLCLKS;
            wc.lpszClassName = "Recorder";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            RegisterClassA(&wc);
            wc.style = 0;
            wc.lpszClassName = "PlainRecorder";
            RegisterClassA(&wc);
            return true;
        }();
        (void)registered;
        Log().clear();
    }

    void TearDown() override
    {
        // The top window is read again after each destruction, and the loop ends when none is
        // left.
        for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetTopWindow(nullptr))
            DestroyWindow(w);
        Pump();
        SetModalResponder(nullptr);
        SetIdleHook(nullptr);
        SetTimeSource(nullptr);
        Log().clear();
    }

    void Advance(DWORD ms)
    {
        now += ms;
        headless->Advance(ms);
    }

    // Handles everything waiting; true when WM_QUIT came.
    bool Pump()
    {
        bool quit = false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is only noted and the loop goes on, so what was posted after it is still
            // handled.
            if (msg.message == WM_QUIT) {
                quit = true;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return quit;
    }

    HWND MakeWindow(const char* className = "Recorder", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        RECT rect = { 100, 100, 400, 300 }, HWND parent = nullptr, int id = 0)
    {
        // The rectangle's corners become width and height; `id` goes in the menu argument, which a
        // child takes as its control id.
        return CreateWindowExA(0, className, "Test", style, rect.left, rect.top, rect.right - rect.left,
            rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    }

    display::HeadlessBackend* headless { nullptr };
    DWORD now { 100000 };
};

} // namespace ui::test
