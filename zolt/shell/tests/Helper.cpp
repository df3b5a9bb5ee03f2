// Other copies of a guarded program for the guard's tests. Modes:
//   first <name> <class> <ready> store|nostore
//       claims the guard, opens a window of that class on the headless display
//       (storing its class or not), writes <ready>, writes <ready>.restore when
//       asked to come forward, ends with 0 when its window is closed
//   second <name> <C: folder>
//       starts in C:\ and claims the guard: a second copy ends with 0 there;
//       a copy that got the guard ends with 7
// Every wait is bounded.

#include "zolt/shell/SingleInstanceGuard.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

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

int First(const char* name, const char* className, bool store)
{
    setenv("TARVIK_DISPLAY", "headless", 1);
    SingleInstanceGuard guard(name);
    if (!guard.IsGuarding())
        return 11;
    WNDCLASSA wc {};
    wc.lpfnWndProc = HelperProc;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, className, "First copy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
        nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return 10;
    if (store)
        guard.StoreWindowClass(window);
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

int Second(const char* name, const char* folder)
{
    win32::SetDriveTable({ win32::DriveInfo { 'C', folder, DRIVE_FIXED, "", 0 } });
    SetCurrentDirectory("C:\\");
    SingleInstanceGuard guard(name);
    return 7;
}

}

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "first") {
        g_ready = argv[4];
        return First(argv[2], argv[3], std::string(argv[5]) == "store");
    }
    if (argc == 4 && std::string(argv[1]) == "second")
        return Second(argv[2], argv[3]);
    return 64;
}
