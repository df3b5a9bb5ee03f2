// A program with one window on the headless display whose window menu refuses to close (like a
// watchdog's): a request from the host must still close it. Writes <ready> once it waits, and
// <ready>.closed when its window is told to close; ends with 0 once the window is gone (3 when
// nothing happens for 20 s). "stuck" keeps its window open when told to close.
//   tarvik_ui_quit_helper shown-inactive|hidden|stuck <ready>

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/testing/HelperWindow.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string g_closedFile;
bool g_stuck = false;

LRESULT QuitHelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            return 0;
        break;
    case WM_CLOSE:
        ui::test::WriteReadyFile(g_closedFile);
        if (!g_stuck)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 64;
    const bool shown = std::strcmp(argv[1], "shown-inactive") == 0;
    const std::string ready = argv[2];
    g_closedFile = ready + ".closed";
    g_stuck = std::strcmp(argv[1], "stuck") == 0;
    setenv("TARVIK_DISPLAY", "headless", 1);

    WNDCLASSA wc {};
    wc.lpfnWndProc = QuitHelperProc;
    wc.lpszClassName = "QuitHelper_class";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Quit helper",
        WS_OVERLAPPEDWINDOW | (shown ? WS_VISIBLE : 0), 10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return 10;
    // Another program has the user: no window of this one is active.
    if (shown) {
        display::Event away;
        away.type = display::EventType::Deactivate;
        if (auto* headless = dynamic_cast<display::HeadlessBackend*>(&display::Get().backend()))
            headless->Push(away);
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    if (shown && GetActiveWindow() != nullptr)
        return 11;
    ui::test::WriteReadyFile(ready);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return static_cast<int>(msg.wParam);
            DispatchMessageA(&msg);
        }
        if (std::chrono::steady_clock::now() > deadline)
            return 3;
        WaitMessage();
    }
}
