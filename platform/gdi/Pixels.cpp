/*
 * Reads, writes and rounds single colours on a device context. Each call maps logical coordinates
 * to device ones with ToDevice and returns CLR_INVALID for points outside DrawableArea. Colours
 * pass through PixelFor and ColorFromPixel, so the value returned is one the target format can
 * hold.
 */
#include "platform/gdi/Internal.h"

using namespace gdi;

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    const POINT p = ToDevice(*dc, x, y);
    const RECT area = DrawableArea(*dc);
    if (!PtInRect(&area, p))
        return CLR_INVALID;
    return ColorFromPixel(dc->target.format, dc->target.palette, ReadPixel(dc->target, p.x, p.y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    const POINT p = ToDevice(*dc, x, y);
    const RECT area = DrawableArea(*dc);
    if (!PtInRect(&area, p))
        return CLR_INVALID;
    const std::uint32_t pixel = PixelFor(*dc, color);
    WritePixel(dc->target, p.x, p.y, pixel);
    // The colour actually set, which the format may have rounded.
    return ColorFromPixel(dc->target.format, dc->target.palette, pixel);
}

// Rounds the colour the same way SetPixel would, without touching any pixel.
COLORREF GetNearestColor(HDC hdc, COLORREF color)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    return ColorFromPixel(dc->target.format, dc->target.palette, PixelFor(*dc, color));
}
