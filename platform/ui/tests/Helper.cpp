// The second program of the two-process tests: a window of class "UiHelper_class" on the headless
// display. It writes <ready> once its window is up, <ready>.restore when it is asked to come
// forward, and ends with 0 when its window is closed (3 when nothing happens for 20 s).

#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string g_ready;

void WriteFile(const std::string& path)
{
    const std::string part = path + ".part";
    if (std::FILE* f = std::fopen(part.c_str(), "w")) {
        std::fputs("ok", f);
        std::fclose(f);
        std::rename(part.c_str(), path.c_str());
    }
}

LRESULT HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE)
        WriteFile(g_ready + ".restore");
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    setenv("TARVIK_DISPLAY", "headless", 1);
    g_ready = argv[1];
    WNDCLASSA wc {};
    wc.lpfnWndProc = HelperProc;
    wc.lpszClassName = "UiHelper_class";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "UiHelper_class", "Helper", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
        nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return 10;
    WriteFile(g_ready);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    MSG msg;
    for (;;) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (std::chrono::steady_clock::now() > deadline)
            return 3;
        WaitMessage();
    }
}
