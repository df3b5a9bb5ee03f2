/*
 * Runs a window in a second test program and reports what happens to it by writing small files
 * whole. RunHelperWindow stores the ready path in a file-level variable that HelperProc reads to
 * name its marker files, so a second call replaces the first one's path. The waiting test polls
 * for each file with WaitForReadyFile under a time limit, and the helper's own loop ends on its
 * own limit or when the window is destroyed.
 */
#include "platform/ui/testing/HelperWindow.h"

#include "platform/ui/Messages.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace ui::test {

namespace {

// Set by a minimise, so that only a restore that follows a minimise writes ".restored", and an
// ordinary resize to SIZE_RESTORED writes nothing.
std::string g_ready;
bool g_minimised = false;

LRESULT HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low four bits of a system command are masked off before comparing, as the system may use
    // them.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_RESTORE)
        WriteReadyFile(g_ready + ".restore");
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED)
        g_minimised = true;
    if (message == WM_SIZE && wParam == SIZE_RESTORED && g_minimised) {
        g_minimised = false;
        WriteReadyFile(g_ready + ".restored");
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void WriteReadyFile(const std::string& path, const std::string& text)
{
    const std::string part = path + ".part";
    if (std::FILE* f = std::fopen(part.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        // The rename comes after fclose, so the full text is on disk before the name appears. When
        // fopen fails, nothing is written and nothing is renamed.
        std::rename(part.c_str(), path.c_str());
    }
}

bool WaitForReadyFile(const std::string& path)
{
    // Polls every 10 ms, so a file can be seen up to about 10 ms after it appears.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int RunHelperWindow(const char* className, const char* title, const std::string& ready,
    const std::function<void(HWND)>& opened)
{
    g_ready = ready;
    WNDCLASSA wc {};
    wc.lpfnWndProc = HelperProc;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
        nullptr, nullptr, nullptr);
    // Fails before `opened` runs and before the ready file is written, so the waiting test times
    // out instead of seeing "ok".
    if (window == nullptr)
        return 10;
    if (opened)
        opened(window);
    WriteReadyFile(g_ready);
    // The limit is counted from after the ready file. WaitMessage blocks until a message comes, so
    // the limit is checked only when the wait returns.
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

} // namespace ui::test
