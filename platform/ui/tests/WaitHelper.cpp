// A program with one window on the real screen that waits for the user in GetMessage, with a
// 100 ms timer running. It tells through files in <folder> what reached it:
//   ready     its window id, once it waits
//   ticked    the milliseconds since it started, at its timer's tenth message
//   quiet     once a message another program posted (WM_APP + 3) stopped its timer: from then on
//             only what comes from outside ends its wait
//   clicked   a left button press in its window
//   posted    a message posted by another program (WM_APP + 1); it then posts itself a message
//             from a thread of its own 100 ms later
//   thread    the milliseconds that message took to arrive
//   closed    "<timer messages> <milliseconds since it started>", when its window is told to close
// It ends with 0 once its window is gone, 3 when five minutes pass first.
//   tarvik_ui_wait_helper <folder>

#include "platform/ui/testing/HelperWindow.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"
#include "platform/win32/WindowRegistry.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kFromAnotherProgram = WM_APP + 1;
constexpr UINT kFromAnotherThread = WM_APP + 2;
constexpr UINT kStopTicking = WM_APP + 3;
constexpr UINT_PTR kTicking = 1;
constexpr UINT_PTR kGiveUp = 2;

std::string g_folder;
const Clock::time_point g_started = Clock::now();
int g_ticks = 0;

long long Milliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_started).count();
}

void Tell(const char* name, const std::string& text)
{
    ui::test::WriteReadyFile(g_folder + "/" + name, text);
}

LRESULT WaitHelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kTicking && ++g_ticks == 10)
            Tell("ticked", std::to_string(Milliseconds()));
        else if (wParam == kGiveUp)
            PostQuitMessage(3);
        return 0;
    case WM_LBUTTONDOWN:
        Tell("clicked", "ok");
        return 0;
    case kFromAnotherProgram:
        Tell("posted", "ok");
        std::thread([window] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            PostMessageA(window, kFromAnotherThread, 0, static_cast<LPARAM>(Milliseconds()));
        }).detach();
        return 0;
    case kStopTicking:
        KillTimer(window, kTicking);
        Tell("quiet", "ok");
        return 0;
    case kFromAnotherThread:
        Tell("thread", std::to_string(Milliseconds() - static_cast<long long>(lParam)));
        return 0;
    case WM_CLOSE:
        Tell("closed", std::to_string(g_ticks) + " " + std::to_string(Milliseconds()));
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    g_folder = argv[1];
    WNDCLASSA wc {};
    wc.lpfnWndProc = WaitHelperProc;
    wc.lpszClassName = "WaitHelper_class";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Wait helper", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
        240, 160, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return 10;
    UpdateWindow(window);
    SetTimer(window, kTicking, 100, nullptr);
    SetTimer(window, kGiveUp, 300000, nullptr);
    Tell("ready", std::to_string(win32::WindowId(window)));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
