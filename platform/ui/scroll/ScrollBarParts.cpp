// Scroll bars measured and drawn in the style of the time: raised arrow buttons, a dithered
// track, a raised thumb sized by the page.

#include "platform/ui/scroll/ScrollBarParts.h"

#include "platform/ui/Look.h"
#include "platform/ui/WindowRecord.h"

#include <algorithm>

namespace ui {

namespace {

// The smallest thumb that is drawn, and also the shortest track between the arrows that gets a
// thumb at all.
constexpr int kScrollMinThumb = 8;

void DrawScrollArrow(HDC dc, const RECT& box, int direction, bool pressed, bool disabled)
{
    // direction: 0 up, 1 down, 2 left, 3 right
    RECT r = box;
    // A pressed button has a flat shadow border, and its glyph moves one pixel right and down.
    if (pressed) {
        Edge(dc, r, kShadow, kShadow);
    } else {
        Edge(dc, r, kLight, kDarkShadow);
        Edge(dc, r, kHighlight, kShadow);
    }
    FillSolid(dc, r, kFace);
    const int cx = (box.left + box.right) / 2 + (pressed ? 1 : 0);
    const int cy = (box.top + box.bottom) / 2 + (pressed ? 1 : 0);
    const COLORREF ink = disabled ? kShadow : kText;
    // Four rows or columns widen by two pixels each toward the base. For up, row cy - 2 is one
    // pixel wide and row cy + 1 is seven; down is the same shape turned over. A disabled arrow is
    // drawn in the shadow colour.
    for (int i = 0; i < 4; ++i) {
        switch (direction) {
        case 0:
            FillSolid(dc, RECT { cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i }, ink);
            break;
        case 1:
            FillSolid(dc, RECT { cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i }, ink);
            break;
        case 2:
            FillSolid(dc, RECT { cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1 }, ink);
            break;
        default:
            FillSolid(dc, RECT { cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i }, ink);
            break;
        }
    }
}

// The track: white and grey pixels alternating, as the time showed it.
void DrawScrollTrack(HDC dc, const RECT& r, bool pressed)
{
    FillSolid(dc, r, pressed ? kDarkShadow : kLight);
    if (pressed)
        return;
    // The start column alternates with the row, which makes a checkerboard: with r.left 0, row 0
    // starts at x 0 and row 1 at x 1. A pressed part is solid dark instead.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((y + r.left) & 1); x < r.right; x += 2)
            SetPixel(dc, x, y, kHighlight);
}

} // namespace

int TopPosition(const ScrollState& s)
{
    // The highest position at which a whole page still fits. With minimum 0 and maximum 99, page
    // 10 gives 90, and page 0 or 1 gives 99. The result is never below the minimum.
    return std::max(s.minimum, s.maximum - std::max(0, s.page - 1));
}

int ClampPosition(const ScrollState& s, int position)
{
    return std::clamp(position, s.minimum, TopPosition(s));
}

ScrollGeometry MeasureScrollBar(const ScrollState& s, int length)
{
    ScrollGeometry g;
    g.length = length;
    const int track = length - 2 * kScrollBarThickness;
    const int span = s.maximum - s.minimum + 1;
    // A thumb length of 0 means there is nothing to scroll: the bar is disabled, the track is too
    // short, the range is empty, or one page covers the whole range.
    if (s.disabled || track < kScrollMinThumb || span <= 0 || TopPosition(s) <= s.minimum)
        return g;
    // The thumb is sized by the page's share of the range: a track of 80, range 0 to 99 and page
    // 10 give 80 * 10 / 100 = 8. Without a page, the thumb is as long as the bar is thick. The
    // products are taken in 64 bits so large ranges do not overflow.
    g.thumbLength = s.page > 0 ? std::max(kScrollMinThumb, static_cast<int>(static_cast<long long>(track) * s.page / span))
                               : kScrollBarThickness;
    g.thumbLength = std::min(g.thumbLength, track);
    // While dragging, the thumb follows the tracked position, not the stored one.
    const int position = s.tracking ? s.trackPosition : s.position;
    const int room = track - g.thumbLength;
    const int steps = TopPosition(s) - s.minimum;
    // Continuing the example, a room of 72 over 90 steps puts position 45 at 36 pixels past the
    // arrow.
    g.thumbStart = kScrollBarThickness
        + static_cast<int>(static_cast<long long>(room) * (ClampPosition(s, position) - s.minimum) / steps);
    return g;
}

ScrollPart ScrollPartAt(const ScrollGeometry& g, int along)
{
    if (along < 0 || along >= g.length)
        return ScrollPart::None;
    // The arrows are tested first, so they take their ends whatever the thumb geometry says.
    // Without a thumb, the track is a dead area.
    if (along < kScrollBarThickness)
        return ScrollPart::LineUp;
    if (along >= g.length - kScrollBarThickness)
        return ScrollPart::LineDown;
    if (g.thumbLength == 0)
        return ScrollPart::None;
    if (along < g.thumbStart)
        return ScrollPart::PageUp;
    if (along < g.thumbStart + g.thumbLength)
        return ScrollPart::Thumb;
    return ScrollPart::PageDown;
}

int PositionForThumb(const ScrollState& s, const ScrollGeometry& g, int thumbStart)
{
    const int room = g.length - 2 * kScrollBarThickness - g.thumbLength;
    if (room <= 0)
        return s.minimum;
    // This is the inverse of MeasureScrollBar, with rounding: offset 36 in a room of 72 over 90
    // steps gives (3240 + 36) / 72 = 45. A drag past either end clamps to the minimum or the top
    // position.
    const int offset = std::clamp(thumbStart - kScrollBarThickness, 0, room);
    const int steps = TopPosition(s) - s.minimum;
    // Rounded to the nearest position, as the thumb is put back where that position lies.
    return s.minimum + static_cast<int>((static_cast<long long>(offset) * steps + room / 2) / room);
}

void DrawScrollBar(HDC dc, const RECT& rect, bool vertical, const ScrollState& s, ScrollPart pressed)
{
    const int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    const ScrollGeometry g = MeasureScrollBar(s, length);
    auto span = [&](int from, int to) {
        return vertical ? RECT { rect.left, rect.top + from, rect.right, rect.top + to }
                        : RECT { rect.left + from, rect.top, rect.left + to, rect.bottom };
    };
    const bool noThumb = g.thumbLength == 0;
    // On a bar shorter than two arrows, each arrow takes half the length and no track is drawn.
    // With no thumb, both arrows are drawn disabled.
    const int arrow = std::min(kScrollBarThickness, length / 2);
    DrawScrollArrow(dc, span(0, arrow), vertical ? 0 : 2, pressed == ScrollPart::LineUp, noThumb);
    DrawScrollArrow(dc, span(length - arrow, length), vertical ? 1 : 3, pressed == ScrollPart::LineDown, noThumb);
    if (length <= 2 * arrow)
        return;
    if (noThumb) {
        DrawScrollTrack(dc, span(arrow, length - arrow), false);
        return;
    }
    DrawScrollTrack(dc, span(arrow, g.thumbStart), pressed == ScrollPart::PageUp);
    DrawScrollTrack(dc, span(g.thumbStart + g.thumbLength, length - arrow), pressed == ScrollPart::PageDown);
    RECT thumb = span(g.thumbStart, g.thumbStart + g.thumbLength);
    Edge(dc, thumb, kLight, kDarkShadow);
    Edge(dc, thumb, kHighlight, kShadow);
    FillSolid(dc, thumb, kFace);
}

RECT WindowScrollBarRect(const Window& w, int bar)
{
    // An empty rectangle means the window draws no such bar. Otherwise the bar sits just outside
    // the client area, to its right or below it.
    if (!w.ownScrollBars)
        return RECT {};
    const DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    if (!(w.style & flag))
        return RECT {};
    const RECT client = ClientInWindow(w);
    if (bar == SB_VERT)
        return RECT { client.right, client.top, client.right + kScrollBarThickness, client.bottom };
    return RECT { client.left, client.bottom, client.right, client.bottom + kScrollBarThickness };
}

void DrawWindowScrollBars(HDC dc, const Window& w)
{
    for (int bar : { SB_VERT, SB_HORZ }) {
        const RECT r = WindowScrollBarRect(w, bar);
        if (r.right > r.left)
            DrawScrollBar(dc, r, bar == SB_VERT, w.scroll[bar], w.scrollPressed[bar]);
    }
    // The corner between two bars is plain face.
    const RECT v = WindowScrollBarRect(w, SB_VERT);
    const RECT h = WindowScrollBarRect(w, SB_HORZ);
    // The corner is where the vertical bar's columns meet the horizontal bar's rows.
    if (v.right > v.left && h.right > h.left)
        FillSolid(dc, RECT { v.left, h.top, v.right, h.bottom }, kFace);
}

} // namespace ui
