// Scroll bars' state by window, the scroll-bar control, and the loop that follows the pointer
// while a bar is pressed: arrows and track repeat while held, the thumb reports where it is
// dragged (SB_THUMBTRACK) and where it is let go (SB_THUMBPOSITION).

#include "platform/ui/scroll/ScrollBarParts.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <mutex>

namespace ui {

namespace {

// Milliseconds on timeGetTime: a held arrow or track part acts once at the press, again 400 ms
// later, then every 50 ms.
constexpr DWORD kScrollRepeatDelay = 400;
constexpr DWORD kScrollRepeatInterval = 50;

// The state a call names: a window's own bar, or a scroll-bar control's.
ScrollState* StateOf(Window& w, int bar)
{
    // The scroll array is indexed by the bar constant itself. Any other bar number, SB_BOTH
    // included, gives null, and every caller treats null as failure.
    if (bar == SB_CTL)
        return &w.scroll[SB_CTL];
    if (bar == SB_VERT || bar == SB_HORZ)
        return &w.scroll[bar];
    return nullptr;
}

bool IsVerticalControl(const Window& w)
{
    // Without SBS_VERT a control is horizontal.
    return (w.style & SBS_VERT) != 0;
}

// Shows the bar's new state: a control paints again, a window's own bars with its frame.
void RedrawBar(const WindowPtr& w, int bar)
{
    // A control paints its own client, and its WM_ERASEBKGND erases nothing, so no erase is asked
    // for here.
    if (bar == SB_CTL) {
        InvalidateRect(w->handle, nullptr, FALSE);
        return;
    }
    // A window's own bars lie in its frame, so the frame is marked dirty instead of the client.
    if (w->surface)
        w->surface->frameDirty = true;
    // A window already waiting to paint keeps its invalid rectangle. Otherwise it is marked with
    // an empty one and its queue is woken, so a thread waiting for messages sees the paint.
    if (!w->needsPaint) {
        w->needsPaint = true;
        w->invalid = RECT {};
        w->queue->paintMaybe = true;
        w->queue->Wake();
    }
}

// Takes a window's own bars into its frame the first time a program sets one.
void OwnBars(const WindowPtr& w, int bar)
{
    // Runs once per window; the flag stops a second WM_SIZE.
    if (bar == SB_CTL || w->ownScrollBars)
        return;
    w->ownScrollBars = true;
    RECT client;
    GetClientRect(w->handle, &client);
    // GetClientRect's origin is 0,0, so right and bottom are the width and height the window is
    // told.
    SendMessageA(w->handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void SetBarShown(const WindowPtr& w, int bar, bool show)
{
    const DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    // Nothing happens when the style already matches, so repeated calls send no extra WM_SIZE and
    // cause no extra repaint.
    if (((w->style & flag) != 0) == show)
        return;
    w->style = show ? (w->style | flag) : (w->style & ~flag);
    RECT client;
    GetClientRect(w->handle, &client);
    SendMessageA(w->handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    InvalidateRect(w->handle, nullptr, TRUE);
}

void Notify(const WindowPtr& w, int bar, UINT code, int position)
{
    // A control's direction comes from its style, and a window's own bar from which bar it is.
    const bool vertical = bar == SB_CTL ? IsVerticalControl(*w) : bar == SB_VERT;
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    // Only the low 16 bits of the position fit, so 70000 is reported as 4464.
    const WPARAM wParam = MAKEWPARAM(code, position & 0xFFFF);
    // A control tells its parent and names itself in lParam; a window's own bars tell the window
    // itself, with lParam 0.
    if (bar == SB_CTL)
        SendMessageA(w->parent, message, wParam, reinterpret_cast<LPARAM>(w->handle));
    else
        SendMessageA(w->handle, message, wParam, 0);
}

// The bar's rectangle in screen pixels and whether it lies along y.
struct BarPlace {
    RECT screen {};
    bool vertical { true };
};

BarPlace PlaceOf(const WindowPtr& w, int bar)
{
    BarPlace place;
    // A control's bar is its whole client, moved to screen coordinates by the client origin.
    if (bar == SB_CTL) {
        GetClientRect(w->handle, &place.screen);
        POINT o { 0, 0 };
        ClientToScreen(w->handle, &o);
        OffsetRect(&place.screen, o.x, o.y);
        place.vertical = IsVerticalControl(*w);
        return place;
    }
    // Own bars come in window coordinates and are moved by the window's top-left: a bar at
    // (184,0)-(200,84) in a window at (100,50) lies at (284,50)-(300,134) on screen.
    place.screen = WindowScrollBarRect(*w, bar);
    RECT window;
    GetWindowRect(w->handle, &window);
    OffsetRect(&place.screen, window.left, window.top);
    place.vertical = bar == SB_VERT;
    return place;
}

int Along(const BarPlace& place, POINT screen)
{
    // The distance from the bar's start along its length, e.g. 20 for a pointer at y 70 on a
    // vertical bar whose top is at 50. It goes negative or past the length once the pointer leaves
    // the bar.
    return place.vertical ? screen.y - place.screen.top : screen.x - place.screen.left;
}

UINT CodeOf(ScrollPart part)
{
    // Only reached for arrows and track parts, since tracking returns early on None and never
    // calls this for Thumb, so the default stands for PageDown alone.
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    default:
        return SB_PAGEDOWN;
    }
}

} // namespace

LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr w = Find(window);
    // An unknown handle gets 0 and no default processing.
    if (!w)
        return 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (dc != nullptr) {
            RECT client;
            GetClientRect(window, &client);
            DrawScrollBar(dc, client, IsVerticalControl(*w), w->scroll[SB_CTL], w->scrollPressed[SB_CTL]);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    // Both a press and a double-click start tracking, which runs until the button is released
    // before this returns.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT screen { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        // TrackScrollBar measures in screen pixels.
        ClientToScreen(window, &screen);
        TrackScrollBar(window, SB_CTL, screen);
        return 0;
    }
    // The control's messages reach the same functions a program calls with SB_CTL, so both share
    // one state. SBM_SETRANGE always redraws.
    case SBM_SETPOS:
        return SetScrollPos(window, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS:
        return GetScrollPos(window, SB_CTL);
    case SBM_SETRANGE:
        return SetScrollRange(window, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), TRUE);
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(window, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(window, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void TrackScrollBar(HWND window, int bar, POINT screen)
{
    WindowPtr w = Find(window);
    ScrollState* s = w ? StateOf(*w, bar) : nullptr;
    // An unknown window, an invalid bar number or a disabled bar takes no press.
    if (s == nullptr || s->disabled)
        return;
    const BarPlace place = PlaceOf(w, bar);
    const ScrollGeometry g = MeasureScrollBar(*s, place.vertical ? place.screen.bottom - place.screen.top : place.screen.right - place.screen.left);
    const ScrollPart part = ScrollPartAt(g, Along(place, screen));
    // With no thumb, only the arrows respond, and a press on no part does nothing.
    if (part == ScrollPart::None || (g.thumbLength == 0 && part != ScrollPart::LineUp && part != ScrollPart::LineDown))
        return;
    // The pointer's offset into the thumb, kept while dragging so the thumb does not jump: a press
    // at 40 on a thumb starting at 30 gives 10, and a pointer later at 60 places the thumb at 50.
    const int grip = Along(place, screen) - g.thumbStart;
    w->scrollPressed[bar] = part;
    RedrawBar(w, bar);
    // Dragging starts from the current position and sends nothing until the thumb moves. The other
    // parts act once at the press.
    if (part == ScrollPart::Thumb) {
        s->tracking = true;
        s->trackPosition = s->position;
    } else {
        Notify(w, bar, CodeOf(part), 0);
    }
    // Capture keeps the pointer coming to this loop, which also ends when the capture is lost or
    // the window goes.
    SetCapture(window);
    DWORD nextRepeat = timeGetTime() + kScrollRepeatDelay;
    POINT pointer = screen;
    bool done = false;
    while (!done && IsWindow(window) && GetCapture() == window) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Held on an arrow or the track: the action repeats while the pointer stays on that part.
            if (part != ScrollPart::Thumb && timeGetTime() >= nextRepeat) {
                nextRepeat = timeGetTime() + kScrollRepeatInterval;
                // Measured again because the program may have moved the position in answer:
                // holding the track below the thumb pages down until the thumb reaches the
                // pointer, then stops.
                const ScrollGeometry now = MeasureScrollBar(*s, g.length);
                if (ScrollPartAt(now, Along(place, pointer)) == part)
                    Notify(w, bar, CodeOf(part), 0);
            }
            WaitMessageFor(10);
            continue;
        }
        if (msg.message == WM_QUIT) {
            // Posted again so that the outer loop still sees the quit.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            pointer = msg.pt;
            if (part == ScrollPart::Thumb) {
                // Only a change of the position redraws and sends SB_THUMBTRACK. The bar's own
                // position is left alone while dragging.
                const int position = PositionForThumb(*s, g, Along(place, pointer) - grip);
                if (position != s->trackPosition) {
                    s->trackPosition = position;
                    RedrawBar(w, bar);
                    Notify(w, bar, SB_THUMBTRACK, position);
                }
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            done = true;
            continue;
        }
        // Keys and other pointer messages are dropped while the bar is held. Everything else is
        // dispatched, so paints and timers keep running.
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
            continue;
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            continue;
        DispatchMessageA(&msg);
    }
    if (GetCapture() == window)
        ReleaseCapture();
    // The window may have been destroyed during the loop; then nothing more is sent.
    if (!(w = Find(window)))
        return;
    if (part == ScrollPart::Thumb) {
        // The bar's position is not changed here; it moves only if the program sets it in answer.
        const int position = s->trackPosition;
        Notify(w, bar, SB_THUMBPOSITION, position);
        s->tracking = false;
    }
    w->scrollPressed[bar] = ScrollPart::None;
    RedrawBar(w, bar);
    // SB_ENDSCROLL closes every press, arrow and track included.
    Notify(w, bar, SB_ENDSCROLL, 0);
}

} // namespace ui

using namespace ui;

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    WindowPtr w = Find(window);
    ScrollState* s = w ? StateOf(*w, bar) : nullptr;
    if (s == nullptr || info == nullptr)
        return 0;
    // The first call on one of a window's own bars takes it into the frame.
    OwnBars(w, bar);
    if (info->fMask & SIF_RANGE) {
        s->minimum = info->nMin;
        // A maximum below the minimum is raised to it: nMin 10 with nMax 5 gives the range 10 to
        // 10.
        s->maximum = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        s->page = static_cast<int>(std::min<UINT>(info->nPage, static_cast<UINT>(s->maximum - s->minimum + 1)));
    if (info->fMask & SIF_POS)
        s->position = info->nPos;
    // Clamped even when only the range or page changed, so a shrinking range pulls the position
    // back in.
    s->position = ClampPosition(*s, s->position);
    // Only a window's own bars hide or show, and only when the range or page was given.
    if (bar != SB_CTL && (info->fMask & (SIF_RANGE | SIF_PAGE))) {
        // A bar with nothing to scroll goes, unless asked to stay disabled.
        const bool needed = TopPosition(*s) > s->minimum;
        if (info->fMask & SIF_DISABLENOSCROLL) {
            s->disabled = !needed;
            SetBarShown(w, bar, true);
        } else {
            s->disabled = false;
            SetBarShown(w, bar, needed);
        }
    }
    if (redraw)
        RedrawBar(w, bar);
    // The position after clamping, not the one asked for.
    return s->position;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    WindowPtr w = Find(window);
    ScrollState* s = w ? StateOf(*w, bar) : nullptr;
    if (s == nullptr || info == nullptr)
        return FALSE;
    // Only the fields the mask asks for are written; the others keep what the caller put there.
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->minimum;
        info->nMax = s->maximum;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = static_cast<UINT>(s->page);
    if (info->fMask & SIF_POS)
        info->nPos = s->position;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s->tracking ? s->trackPosition : s->position;
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw)
{
    WindowPtr w = Find(window);
    ScrollState* s = w ? StateOf(*w, bar) : nullptr;
    if (s == nullptr)
        return 0;
    OwnBars(w, bar);
    const int previous = s->position;
    s->position = ClampPosition(*s, position);
    if (redraw && previous != s->position)
        RedrawBar(w, bar);
    // The position before the call. A redraw happens only when the position really moved.
    return previous;
}

int GetScrollPos(HWND window, int bar)
{
    WindowPtr w = Find(window);
    ScrollState* s = w ? StateOf(*w, bar) : nullptr;
    return s != nullptr ? s->position : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minimum;
    info.nMax = maximum;
    WindowPtr w = Find(window);
    // Checked here because SetScrollInfo returns a position, and 0 cannot tell failure from a
    // position of 0.
    if (!w || StateOf(*w, bar) == nullptr)
        return FALSE;
    // Only the range is set, so the page stays and the position is clamped into the new range.
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!GetScrollInfo(window, bar, &info))
        return FALSE;
    // Either output may be null.
    if (minimum != nullptr)
        *minimum = info.nMin;
    if (maximum != nullptr)
        *maximum = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    if (bar == SB_CTL)
        return ShowWindow(window, show ? SW_SHOW : SW_HIDE), TRUE;
    // SB_BOTH takes both of the window's own bars; any other bar number changes nothing yet still
    // returns TRUE.
    for (int b : { SB_HORZ, SB_VERT })
        if (bar == SB_BOTH || bar == b) {
            OwnBars(w, b);
            SetBarShown(w, b, show != FALSE);
        }
    return TRUE;
}

BOOL EnableScrollBar(HWND window, int bar, UINT arrows)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    for (int b : { SB_HORZ, SB_VERT, SB_CTL })
        if (bar == b || (bar == SB_BOTH && b != SB_CTL)) {
            // Only ESB_DISABLE_BOTH disables, and any other value enables. SB_BOTH covers the
            // window's own bars, not the control's.
            w->scroll[b].disabled = arrows == ESB_DISABLE_BOTH;
            RedrawBar(w, b);
        }
    return TRUE;
}
