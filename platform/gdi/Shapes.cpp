// Pens, brushes, system colours, lines, rectangles and ellipses.

#include "platform/gdi/Internal.h"

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// The colours of a classic grey desktop scheme.
constexpr COLORREF kSystemColors[] = {
    RGB(192, 192, 192),
    RGB(0, 128, 128),
    RGB(0, 0, 128),
    RGB(128, 128, 128),
    RGB(192, 192, 192),
    RGB(255, 255, 255),
    RGB(0, 0, 0),
    RGB(0, 0, 0),
    RGB(0, 0, 0),
    RGB(255, 255, 255),
    RGB(192, 192, 192),
    RGB(192, 192, 192),
    RGB(128, 128, 128),
    RGB(0, 0, 128),
    RGB(255, 255, 255),
    RGB(192, 192, 192),
    RGB(128, 128, 128),
    RGB(128, 128, 128),
    RGB(0, 0, 0),
    RGB(192, 192, 192),
    RGB(255, 255, 255),
    RGB(0, 0, 0),
    RGB(223, 223, 223),
    RGB(0, 0, 0),
    RGB(255, 255, 225),
};
// Number of table entries; it bounds GetSysColor indices, GetSysColorBrush and brush handles read
// as colour indices.
constexpr int kSystemColorCount = static_cast<int>(sizeof(kSystemColors) / sizeof(kSystemColors[0]));

// A brush handle that is a system colour index plus one (as window classes pass it).
std::optional<COLORREF> BrushColor(HBRUSH handle)
{
    // Handle value 1 gives kSystemColors[0] and value kSystemColorCount the last entry; any other
    // value is looked up as a Brush object.
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value >= 1 && value <= static_cast<std::uintptr_t>(kSystemColorCount))
        return kSystemColors[value - 1];
    Brush* brush = AsBrush(handle);
    // A handle that is not a brush and a BS_NULL brush both give no colour; FillRect tells the two
    // apart with AsBrush.
    if (brush == nullptr || brush->style == BS_NULL)
        return std::nullopt;
    return brush->color;
}

// Writes one device pixel after applying the DC's binary raster operation, and drops it if it
// falls outside area; other modes write the pen pixel unchanged.
void Plot(const DeviceContext& dc, const RECT& area, int x, int y, std::uint32_t pixel)
{
    if (x < area.left || y < area.top || x >= area.right || y >= area.bottom)
        return;
    const std::uint32_t mask = PixelMask(dc.target.format);
    switch (dc.state.rop2) {
    case R2_NOT:
        // R2_NOT ignores the pen and inverts what is there; the mask keeps the result within the
        // format's bits, e.g. on 16 bits ~0x0000 & 0xFFFF is 0xFFFF.
        pixel = ~ReadPixel(dc.target, x, y) & mask;
        break;
    case R2_XORPEN:
        // Drawing the same XOR pixel twice restores the original value.
        pixel = (ReadPixel(dc.target, x, y) ^ pixel) & mask;
        break;
    case R2_BLACK:
        // Black and white go through PixelFor, so indexed targets get the nearest palette entry.
        pixel = PixelFor(dc, 0);
        break;
    case R2_WHITE:
        pixel = PixelFor(dc, 0xFFFFFF);
        break;
    default:
        break;
    }
    WritePixel(dc.target, x, y, pixel);
}

// Whether step, counted in pixels from the line's start, falls in a drawn part of the pattern.
// PS_DASH has period 24 (steps 0 to 17 drawn, 18 to 23 gap), PS_DOT draws three and skips three,
// and the dot-dash styles add 3-pixel dots after the dash.
bool DashOn(int style, int step)
{
    switch (style) {
    case PS_DASH:
        return step % 24 < 18;
    case PS_DOT:
        return step % 6 < 3;
    case PS_DASHDOT:
        return step % 30 < 18 || (step % 30 >= 24 && step % 30 < 27);
    case PS_DASHDOTDOT:
        return step % 36 < 18 || (step % 36 >= 24 && step % 36 < 27) || (step % 36 >= 30 && step % 36 < 33);
    default:
        return true;
    }
}

// A line from a to b in device coordinates, without its last point.
void DeviceLine(const DeviceContext& dc, POINT a, POINT b)
{
    // With no pen or a PS_NULL pen, nothing is drawn.
    const Pen* pen = dc.state.pen;
    if (pen == nullptr || pen->style == PS_NULL)
        return;
    const RECT area = DrawableArea(dc);
    const std::uint32_t pixel = PixelFor(dc, pen->color);
    const int width = std::max(1, pen->width);
    int x = a.x, y = a.y;
    // Integer Bresenham with dy kept negative, so one error term tracks both axes; from (0,0) to
    // (3,1), dx is 3, dy is -1 and error starts at 2.
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int stepX = a.x < b.x ? 1 : -1, stepY = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    // The loop ends on reaching b before plotting it, so the last point is left out; under
    // R2_XORPEN or R2_NOT a shared endpoint plotted twice would cancel itself.
    for (int step = 0; x != b.x || y != b.y; ++step) {
        // Wide pens ignore the dash style and draw solid.
        if (DashOn(width > 1 ? PS_SOLID : pen->style, step)) {
            // Each point becomes a width-by-width square placed around it: width 3 gives offsets
            // -1 to 1 and width 4 gives -1 to 2.
            const int half = (width - 1) / 2;
            for (int oy = -half; oy < width - half; ++oy)
                for (int ox = -half; ox < width - half; ++ox)
                    Plot(dc, area, x + ox, y + oy, pixel);
        }
        // Doubling the error avoids fractions. x steps when twice the error is at least dy and y
        // when it is at most dx, and both step on diagonal moves.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// Clips r to the drawable area and fills only what remains.
void FillDeviceBox(const DeviceContext& dc, RECT r, COLORREF color)
{
    if (ClipToDrawable(dc, r))
        FillDeviceRect(dc, r, color);
}

} // namespace

// Copies the LOGPEN, LOGBRUSH or LOGFONTA of a pen, brush or font into out. A null out returns the
// size needed, a size that is too small returns 0, and any other kind returns 0.
int GetObjectOfDrawingTool(HGDIOBJ object, int size, void* out)
{
    switch (object->kind) {
    case ObjectKind::Pen: {
        if (out == nullptr)
            return sizeof(LOGPEN);
        if (size < static_cast<int>(sizeof(LOGPEN)))
            return 0;
        const auto* pen = static_cast<Pen*>(object);
        // The pen width goes in the x of the LOGPEN width point, and y stays 0.
        LOGPEN lp { static_cast<UINT>(pen->style), { pen->width, 0 }, pen->color };
        std::memcpy(out, &lp, sizeof(lp));
        return sizeof(LOGPEN);
    }
    case ObjectKind::Brush: {
        if (out == nullptr)
            return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH)))
            return 0;
        const auto* brush = static_cast<Brush*>(object);
        LOGBRUSH lb { static_cast<UINT>(brush->style), brush->color, 0 };
        std::memcpy(out, &lb, sizeof(lb));
        return sizeof(LOGBRUSH);
    }
    case ObjectKind::Font: {
        if (out == nullptr)
            return sizeof(LOGFONTA);
        if (size < static_cast<int>(sizeof(LOGFONTA)))
            return 0;
        const LogFont& f = static_cast<Font*>(object)->logFont;
        LOGFONTA lf {};
        lf.lfHeight = f.height;
        lf.lfWidth = f.width;
        lf.lfEscapement = f.escapement;
        lf.lfOrientation = f.orientation;
        lf.lfWeight = f.weight;
        lf.lfItalic = f.italic;
        lf.lfUnderline = f.underline;
        lf.lfStrikeOut = f.strikeOut;
        lf.lfCharSet = f.charSet;
        lf.lfQuality = f.quality;
        // At most 31 characters are copied into the zeroed lf, so lfFaceName stays terminated.
        std::strncpy(lf.lfFaceName, f.faceName.c_str(), sizeof(lf.lfFaceName) - 1);
        std::memcpy(out, &lf, sizeof(lf));
        return sizeof(LOGFONTA);
    }
    default:
        return 0;
    }
}

} // namespace gdi

using namespace gdi;

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Styles outside PS_SOLID to PS_INSIDEFRAME fail with null.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    auto* pen = new Pen();
    pen->style = style;
    // A width of 0 or less becomes 1.
    pen->width = std::max(width, 1);
    // Only the low 24 bits (0x00BBGGRR) are kept, so a flag byte in the top eight bits is dropped.
    pen->color = color & 0xFFFFFF;
    RegisterObject(pen);
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* brush = new Brush();
    brush->style = BS_SOLID;
    brush->color = color & 0xFFFFFF;
    RegisterObject(brush);
    return brush;
}

DWORD GetSysColor(int index)
{
    // An out-of-range index returns 0, the same value as black.
    return index >= 0 && index < kSystemColorCount ? kSystemColors[index] : 0;
}

// Each index returns the same brush on every call; all of them are created on the first call and
// marked stock.
HBRUSH GetSysColorBrush(int index)
{
    // Stock brushes live as long as the process: the table is never destroyed, so they stay reachable.
    static const auto* brushes = [] {
        auto* made = new std::vector<Brush*>;
        for (COLORREF color : kSystemColors) {
            auto* b = new Brush();
            b->color = color;
            b->stock = true;
            RegisterObject(b);
            made->push_back(b);
        }
        return made;
    }();
    // An out-of-range index gives null.
    return index >= 0 && index < kSystemColorCount ? (*brushes)[static_cast<std::size_t>(index)] : nullptr;
}

// Only the logical current position is recorded and nothing is drawn; previous receives the old
// position when given.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    if (previous)
        *previous = dc->state.position;
    dc->state.position = { x, y };
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    // Both ends are converted to device coordinates at draw time, while the stored position stays
    // logical.
    DeviceLine(*dc, ToDevice(*dc, dc->state.position.x, dc->state.position.y), ToDevice(*dc, x, y));
    dc->state.position = { x, y };
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = Context(hdc);
    // Fewer than two points draw nothing and fail.
    if (dc == nullptr || points == nullptr || count < 2)
        return FALSE;
    // Each segment leaves out its end point, so the polyline's final point is not drawn; the
    // current position is neither read nor changed.
    for (int i = 1; i < count; ++i)
        DeviceLine(*dc, ToDevice(*dc, points[i - 1].x, points[i - 1].y), ToDevice(*dc, points[i].x, points[i].y));
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    // Corners are normalised first, so Rectangle(10,10,0,0) draws the same as
    // Rectangle(0,0,10,10).
    RECT r = ToDevice(*dc, RECT { std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom) });
    const Pen* pen = dc->state.pen;
    const bool outline = pen != nullptr && pen->style != PS_NULL;
    if (const Brush* brush = dc->state.brush; brush != nullptr && brush->style != BS_NULL) {
        RECT inside = r;
        // With an outline the fill stops one pixel inside, so for {0,0,10,10} the brush covers
        // {1,1,9,9} and the pen the border.
        if (outline)
            InflateRect(&inside, -1, -1);
        FillDeviceBox(*dc, inside, brush->color);
    }
    // The outline runs through right - 1 and bottom - 1, because right and bottom are outside the
    // rectangle.
    if (outline && r.right - r.left >= 1 && r.bottom - r.top >= 1) {
        const POINT corners[] = { { r.left, r.top }, { r.right - 1, r.top }, { r.right - 1, r.bottom - 1 },
            { r.left, r.bottom - 1 }, { r.left, r.top } };
        for (int i = 1; i < 5; ++i)
            DeviceLine(*dc, corners[i - 1], corners[i]);
        const RECT area = DrawableArea(*dc);
        Plot(*dc, area, r.left, r.top, PixelFor(*dc, pen->color));
    }
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return FALSE;
    const RECT r = ToDevice(*dc, RECT { std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom) });
    // The centre lies between pixel centres of the box: for {0,0,10,10}, cx is 4.5 and rx is 5.
    const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    // A box of zero width or height draws nothing but still succeeds.
    if (rx <= 0 || ry <= 0)
        return TRUE;
    const RECT area = DrawableArea(*dc);
    const Brush* brush = dc->state.brush;
    const Pen* pen = dc->state.pen;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const double nx = (x - cx) / rx, ny = (y - cy) / ry;
            // d is the squared distance in radius units, so pixels with d above 1 lie outside and
            // are skipped.
            const double d = nx * nx + ny * ny;
            if (d > 1.0)
                continue;
            // The ring within one pixel of the edge is the outline.
            const double inner = std::max(0.0, 1.0 - 1.0 / std::min(rx, ry));
            // Pen pixels take precedence over brush pixels; this path does not use the pen's width
            // or dash style.
            if (pen != nullptr && pen->style != PS_NULL && d >= inner * inner)
                Plot(*dc, area, x, y, PixelFor(*dc, pen->color));
            else if (brush != nullptr && brush->style != BS_NULL)
                Plot(*dc, area, x, y, PixelFor(*dc, brush->color));
        }
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || rect == nullptr)
        return 0;
    const auto color = BrushColor(brush);
    // A BS_NULL brush fills nothing but returns 1; a handle that is neither a colour index nor a
    // brush returns 0.
    if (!color)
        return AsBrush(brush) ? 1 : 0;
    // Converts the rectangle to device coordinates and clips it; right and bottom stay exclusive.
    FillDeviceBox(*dc, ToDevice(*dc, *rect), *color);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || rect == nullptr)
        return 0;
    const auto color = BrushColor(brush);
    if (!color)
        return 0;
    const RECT r = ToDevice(*dc, *rect);
    // A rectangle that is empty after conversion draws nothing but succeeds.
    if (IsRectEmpty(&r))
        return 1;
    // The frame is four one-pixel strips inside the rectangle: top, bottom, left and right. Each
    // corner is covered twice with the same colour.
    FillDeviceBox(*dc, { r.left, r.top, r.right, r.top + 1 }, *color);
    FillDeviceBox(*dc, { r.left, r.bottom - 1, r.right, r.bottom }, *color);
    FillDeviceBox(*dc, { r.left, r.top, r.left + 1, r.bottom }, *color);
    FillDeviceBox(*dc, { r.right - 1, r.top, r.right, r.bottom }, *color);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    RECT r = ToDevice(*dc, *rect);
    // If nothing is left after clipping, the call still succeeds.
    if (!ClipToDrawable(*dc, r))
        return TRUE;
    const std::uint32_t mask = PixelMask(dc->target.format);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            WritePixel(dc->target, x, y, ~ReadPixel(dc->target, x, y) & mask);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    const RECT r = ToDevice(*dc, *rect);
    const RECT area = DrawableArea(*dc);
    const std::uint32_t mask = PixelMask(dc->target.format);
    // A dotted frame drawn by inverting every other pixel, so a second call removes it.
    auto flip = [&](int x, int y) {
        if (x >= area.left && y >= area.top && x < area.right && y < area.bottom)
            WritePixel(dc->target, x, y, ~ReadPixel(dc->target, x, y) & mask);
    };
    // The top and bottom rows take every second pixel from r.left; the bottom row is skipped when
    // it is the top row.
    for (int x = r.left; x < r.right; x += 2) {
        flip(x, r.top);
        if (r.bottom - 1 > r.top)
            flip(x, r.bottom - 1);
    }
    // The side columns start two below the top and stop before the bottom row, so the corner
    // pixels of those rows are not flipped a second time.
    for (int y = r.top + 2 - ((r.top) & 1 ? 0 : 0); y < r.bottom - 1; y += 2) {
        flip(r.left, y);
        if (r.right - 1 > r.left)
            flip(r.right - 1, y);
    }
    return TRUE;
}
