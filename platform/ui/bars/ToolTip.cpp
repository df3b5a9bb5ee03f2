// The tip window: black text on the pale yellow of the time, a thin black frame, sized to its text.

#include "platform/ui/bars/ToolTip.h"

#include "platform/ui/Look.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

#include <mutex>

namespace ui {

namespace {

// The window class name every tip is registered and created under; ShowToolTip registers it once
// per process.
constexpr char kToolTipClass[] = "tooltips_class32";
constexpr COLORREF kTipBack = RGB(255, 255, 225);
constexpr int kTipPad = 3;

// One tip per thread: ShowToolTip destroys any earlier tip before it makes a new one, so this
// holds either null or the thread's single live tip.
thread_local HWND t_tip = nullptr;
// The text WM_PAINT draws, read from here rather than from the window's caption.
thread_local std::string t_tipText;

LRESULT ToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (dc != nullptr) {
            RECT r;
            GetClientRect(window, &r);
            Edge(dc, r, kDarkShadow, kDarkShadow);
            FillSolid(dc, r, kTipBack);
            DrawTextIn(dc, t_tipText, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, kText, DialogFont());
        }
        EndPaint(window, &ps);
        return 0;
    }
    // Returning nonzero leaves the background unerased; WM_PAINT fills the whole client area
    // itself, so erasing first would only flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_CANCELMODE:
        // Gone until the bar shows it again, as the pointer rests on the tool.
        if (window == t_tip)
            HideToolTip();
        return 0;
    case WM_MOUSEACTIVATE:
        return 3; // MA_NOACTIVATE
    // The tip never takes the pointer, so moves and clicks fall through to whatever lies beneath
    // it, and the bar under it keeps seeing the pointer.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

void ShowToolTip(HWND owner, POINT screen, const std::string& text)
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = ToolTipProc;
        wc.style = CS_SAVEBITS;
        wc.lpszClassName = kToolTipClass;
        RegisterClassA(&wc);
    });
    // Any earlier tip goes first, so empty text simply hides the tip and returns.
    HideToolTip();
    if (text.empty())
        return;
    t_tipText = text;
    const SIZE size = DialogTextSize(text);
    // Padding on each side plus two more pixels across; for example, text 40 by 13 gives a window
    // 48 by 19 (40 + 6 + 2, 13 + 6).
    const int width = size.cx + 2 * kTipPad + 2;
    const int height = size.cy + 2 * kTipPad;
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    // Keeps the right edge on the desktop without pushing the left edge past it: with desk right
    // 800, width 48 and pointer x 790, x becomes min(790, 752) = 752.
    const int x = std::max<int>(desk.left, std::min<int>(screen.x, desk.right - width));
    // A tip that would run past the desktop bottom moves above the point instead: y 590, height 19
    // and bottom 600 give 609 > 600, so y becomes 590 - 38 = 552.
    const int y = screen.y + height > desk.bottom ? screen.y - 2 * height : screen.y;
    t_tip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kToolTipClass, text.c_str(), WS_POPUP, x, y, width, height,
        owner, nullptr, nullptr, nullptr);
    if (t_tip != nullptr)
        ShowWindow(t_tip, SW_SHOWNA);
}

void HideToolTip()
{
    if (t_tip != nullptr) {
        HWND tip = t_tip;
        // Cleared before DestroyWindow, so messages sent during destruction find no current tip
        // and do not try to hide it again.
        t_tip = nullptr;
        DestroyWindow(tip);
    }
}

HWND ToolTipWindow()
{
    return t_tip;
}

} // namespace ui
