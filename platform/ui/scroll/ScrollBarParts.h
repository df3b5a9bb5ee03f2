#pragma once
// Where a scroll bar's parts lie and how it is drawn (the window system's own; not for programs).
// A bar is measured along its length: the two arrow buttons, the track between them and the
// thumb in the track, placed by the position within the range that the page leaves.

#include "platform/ui/ScrollBars.h"

namespace ui {

struct Window;

struct ScrollState {
    int minimum { 0 };
    int maximum { 100 };
    int page { 0 };
    int position { 0 };
    int trackPosition { 0 };
    bool tracking { false }; // the thumb is being dragged: it shows the track position
    bool disabled { false };
};

enum class ScrollPart { None,
    LineUp,
    PageUp,
    Thumb,
    PageDown,
    LineDown };

inline constexpr int kScrollBarThickness = 16;

// The highest position the page leaves room for.
int TopPosition(const ScrollState& s);
int ClampPosition(const ScrollState& s, int position);

struct ScrollGeometry {
    int length { 0 }; // of the whole bar
    int thumbStart { 0 }; // both 0 when there is no thumb
    int thumbLength { 0 };
};
ScrollGeometry MeasureScrollBar(const ScrollState& s, int length);
ScrollPart ScrollPartAt(const ScrollGeometry& g, int along);
// The position a thumb dragged to `thumbStart` stands for.
int PositionForThumb(const ScrollState& s, const ScrollGeometry& g, int thumbStart);
// Draws a bar into `rect` of a context; `pressed` is the part held down.
void DrawScrollBar(HDC dc, const RECT& rect, bool vertical, const ScrollState& s, ScrollPart pressed);

// A window's own bars (SB_VERT, SB_HORZ) in window coordinates; empty when not shown.
RECT WindowScrollBarRect(const Window& w, int bar);
// Draws a window's own bars into a context on the whole window.
void DrawWindowScrollBars(HDC windowDc, const Window& w);

} // namespace ui

namespace ui {

// The procedure of the scroll-bar control ("ScrollBar", one of the built-in classes).
LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Follows the pointer from a press on a bar (SB_VERT, SB_HORZ of the window, or SB_CTL) until
// the button is released, sending the window's scroll messages.
void TrackScrollBar(HWND window, int bar, POINT screen);

} // namespace ui
