// A program on the real screen whose X server a test takes away. It tells through files in
// <folder> what happened:
//   ready     once its window is up and it waits (or draws)
//   closed    when its main window is told to close and goes: what a program saves on the way out
//   asked     when it is told to close and refuses (asks-twice, the first time)
// On its way out, after its loop, it shows a window again, as a full-screen test gives the screen
// back and the windows behind it come again. It ends with 0 once its window is gone, 3 when a
// minute passes first.
//   tarvik_ui_lost_helper waiting|drawing|hidden|asks-twice <folder>
//     waiting     a shown window, waiting for the user
//     drawing     a shown window drawn again and again, never waiting
//     hidden      its window never shown
//     asks-twice  a shown window that stays the first time it is told to close

#include "platform/ui/testing/HelperWindow.h"
#include "platform/display/Display.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT_PTR kGiveUp = 1;

std::string g_folder;
bool g_asksTwice = false;
bool g_refused = false;

void Tell(const char* name)
{
    ui::test::WriteReadyFile(g_folder + "/" + name);
}

LRESULT LostHelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kGiveUp)
            PostQuitMessage(3);
        return 0;
    case WM_CLOSE:
        if (g_asksTwice && !g_refused) {
            g_refused = true;
            Tell("asked");
            return 0;
        }
        Tell("closed");
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Shows a window of its own once more as it goes.
void ShowOnTheWayOut()
{
    HWND last = CreateWindowExA(0, "LostHelper_class", "Lost helper, last", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
        200, 120, nullptr, nullptr, nullptr, nullptr);
    if (last != nullptr) {
        UpdateWindow(last);
        DestroyWindow(last);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 64;
    const std::string mode = argv[1];
    g_folder = argv[2];
    g_asksTwice = mode == "asks-twice";
    WNDCLASSA wc {};
    wc.lpfnWndProc = LostHelperProc;
    wc.lpszClassName = "LostHelper_class";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Lost helper",
        WS_OVERLAPPEDWINDOW | (mode == "hidden" ? 0 : WS_VISIBLE), 100, 100, 240, 160, nullptr, nullptr, nullptr,
        nullptr);
    if (window == nullptr)
        return 10;
    UpdateWindow(window);
    SetTimer(window, kGiveUp, 60000, nullptr);
    // A hidden window has not needed the display yet: it is up before the program says it is.
    display::Get();
    Tell("ready");
    MSG msg;
    if (mode == "drawing") {
        for (;;) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    ShowOnTheWayOut();
                    return static_cast<int>(msg.wParam);
                }
                DispatchMessageA(&msg);
            }
            if (IsWindow(window)) {
                InvalidateRect(window, nullptr, TRUE);
                UpdateWindow(window);
            }
        }
    }
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ShowOnTheWayOut();
    return static_cast<int>(msg.wParam);
}
