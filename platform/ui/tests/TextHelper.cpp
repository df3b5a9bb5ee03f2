// A program with one window holding an edit control on the real display, for the tests that type
// and use the clipboard through an X server. It writes <out>.ready once the edit has the keyboard,
// then the edit's whole text into <out> after every change (each file written beside and renamed
// over, so a reader never sees half of it). Ends with 0 once its window is closed (3 after 60 s).
//   tarvik_ui_text_helper single|multi|multi-unlimited <out> [initial text]

#include "platform/ui/testing/HelperWindow.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kEditId = 1;
std::string g_out;

void WriteWhole(const std::string& path, const std::string& text)
{
    ui::test::WriteReadyFile(path, text);
}

void WriteEditText(HWND edit)
{
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
    WriteWhole(g_out, text);
}

LRESULT TextHelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE)
            WriteEditText(reinterpret_cast<HWND>(lParam));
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
    if (argc != 3 && argc != 4)
        return 64;
    const std::string kind = argv[1];
    g_out = argv[2];
    WNDCLASSA wc {};
    wc.lpfnWndProc = TextHelperProc;
    wc.lpszClassName = "TextHelper_class";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Text helper", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20,
        400, 240, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return 10;
    RECT client {};
    GetClientRect(window, &client);
    const DWORD lines = kind == "single" ? 0 : ES_MULTILINE | ES_WANTRETURN;
    HWND edit = CreateWindowExA(0, "Edit", argc == 4 ? argv[3] : "", WS_CHILD | WS_VISIBLE | WS_BORDER | lines, 4, 4,
        client.right - 8, client.bottom - 8, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr,
        nullptr);
    if (edit == nullptr)
        return 11;
    if (kind == "multi-unlimited")
        SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    SetFocus(edit);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    WriteEditText(edit);
    // The edit's place on the screen, for tests that click into it.
    RECT place {};
    GetClientRect(edit, &place);
    POINT corner { 0, 0 };
    ClientToScreen(edit, &corner);
    WriteWhole(g_out + ".ready",
        std::to_string(corner.x) + " " + std::to_string(corner.y) + " " + std::to_string(place.right) + " "
            + std::to_string(place.bottom));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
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
