// A second program on the real screen for the tests of windows between programs. It tells through
// files in <folder> what happened, and ends with 0 once its window is closed, 3 after 20 s.
//   tarvik_ui_window_helper started|flash|flash-minimised|told <folder>
//     started          a window shown as a program shows its first one: written "ready"
//     flash            a window shown and hidden again 0.4 s later: "ready", then "hidden"
//     flash-minimised  the same, shown minimised, as the watchdog shows its dialog
//     told             a box with no owner ("Told"), as a program started again says that another
//                      runs and ends: its answer written to "answer"

#include "platform/ui/testing/HelperWindow.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

#include <string>

namespace {

constexpr UINT_PTR kHide = 1;
constexpr UINT_PTR kGiveUp = 2;
std::string g_folder;

LRESULT WindowHelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        KillTimer(window, wParam);
        if (wParam == kHide) {
            ShowWindow(window, SW_HIDE);
            ui::test::WriteReadyFile(g_folder + "/hidden");
        } else {
            PostQuitMessage(3);
        }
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
    if (argc != 3)
        return 64;
    const std::string mode = argv[1];
    g_folder = argv[2];
    if (mode == "told") {
        const int answer = MessageBoxA(nullptr, "Another copy runs: it is brought forward.", "Told", MB_OK);
        ui::test::WriteReadyFile(g_folder + "/answer", std::to_string(answer));
        return 0;
    }
    WNDCLASSA wc {};
    wc.lpfnWndProc = WindowHelperProc;
    wc.lpszClassName = "WindowHelper";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "WindowHelper", mode == "started" ? "Started" : "Watch", WS_OVERLAPPEDWINDOW, 300,
        200, 300, 200, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return 10;
    ShowWindow(window, mode == "flash-minimised" ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    if (mode != "started")
        SetTimer(window, kHide, 400, nullptr);
    SetTimer(window, kGiveUp, 20000, nullptr);
    UpdateWindow(window);
    ui::test::WriteReadyFile(g_folder + "/ready");
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
