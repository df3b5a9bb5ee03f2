// Progress bars: a range, a position and a step, drawn as blocks in the selection colour.

#include "platform/ui/controls/ControlKit.h"

#include <algorithm>

namespace ui {

namespace {

// By default the range is 0 to 100, the position is 0 and the step is 10.
struct ProgressState {
    int low { 0 };
    int high { 100 };
    int position { 0 };
    int step { 10 };
};

void Paint(HWND window, ProgressState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    RECT r = ClientOf(window);
    FillSolid(hdc, r, kFace);
    InflateRect(&r, -1, -1);
    // The span is at least 1 so the division never divides by zero. The filled width is the
    // position's share of the inner width: a range of 0 to 100, position 25 and 200 pixels give
    // 50.
    const int span = std::max(1, s.high - s.low);
    const int filled = MulDiv(s.position - s.low, r.right - r.left, span);
    if (GetWindowLongPtrA(window, GWL_STYLE) & PBS_SMOOTH) {
        FillSolid(hdc, RECT { r.left, r.top, r.left + filled, r.bottom }, kSelection);
    } else {
        // Blocks are two thirds of the bar's height, at least 2 pixels, with 2-pixel gaps. An
        // 18-pixel bar draws 12-pixel blocks every 14 pixels, and the last block may reach past
        // the filled width up to the right edge.
        const int block = std::max<int>(2, (r.bottom - r.top) * 2 / 3);
        for (int x = r.left; x < r.left + filled; x += block + 2)
            FillSolid(hdc, RECT { x, r.top, std::min<int>(x + block, r.right), r.bottom }, kSelection);
    }
    EndPaint(window, &ps);
}

int SetPosition(HWND window, ProgressState& s, int position)
{
    const int old = s.position;
    // Clamps the position into the range and repaints only when it changes; the old position is
    // returned either way.
    s.position = std::max(s.low, std::min(position, s.high));
    if (s.position != old)
        InvalidateRect(window, nullptr, FALSE);
    return old;
}

} // namespace

LRESULT ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // When ManageState takes the message, WM_NCCREATE still goes on to DefWindowProcA and any
    // other message returns 0.
    if (ManageState<ProgressState>(window, message))
        return message == WM_NCCREATE ? DefWindowProcA(window, message, wParam, lParam) : 0;
    auto* s = StateOf<ProgressState>(window);
    switch (message) {
    case WM_PAINT:
        Paint(window, *s);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        // The old range is returned packed, with low in the low word and high in the high word.
        const LRESULT old = MAKELONG(s->low, s->high);
        const int oldLow = s->low;
        const int oldHigh = s->high;
        if (message == PBM_SETRANGE) {
            // PBM_SETRANGE carries two signed 16-bit values in lParam, while PBM_SETRANGE32
            // carries low in wParam and high in lParam.
            s->low = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            s->high = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        } else {
            s->low = static_cast<int>(wParam);
            s->high = static_cast<int>(lParam);
        }
        // An empty or reversed range becomes one unit wide, so 50 to 50 becomes 50 to 51.
        if (s->high <= s->low)
            s->high = s->low + 1;
        // Pulls the position back inside the new range.
        SetPosition(window, *s, s->position);
        // The same range again draws nothing new (programs set it on every update).
        if (s->low != oldLow || s->high != oldHigh)
            InvalidateRect(window, nullptr, FALSE);
        return old;
    }
    case PBM_GETRANGE:
        // A nonzero wParam asks for the low end, and zero asks for the high end.
        return wParam ? s->low : s->high;
    case PBM_SETPOS:
        return SetPosition(window, *s, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        // wParam is read as signed, so a negative delta moves the position back.
        return SetPosition(window, *s, s->position + static_cast<int>(static_cast<INT_PTR>(wParam)));
    case PBM_SETSTEP: {
        const int old = s->step;
        s->step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning.
        int next = s->position + s->step;
        // With a range of 0 to 100, position 95 and step 10, next is 105 and wraps to 5. A wrap
        // that still lands past the end is clamped to the high end by SetPosition.
        if (next > s->high)
            next = s->low + (next - s->high);
        const int old = s->position;
        SetPosition(window, *s, next);
        return old;
    }
    case PBM_GETPOS:
        return s->position;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
