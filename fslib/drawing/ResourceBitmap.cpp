/*
 * Loads bitmap resources with their four standard colours swapped for the current system colours,
 * keeps one background bitmap for the whole program, and tiles it over rectangles.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/drawing/ResourceBitmap.h"

namespace {

// The colours a mapped bitmap takes from the system, as the common controls map them.
void MapToSystemColours(HBITMAP bitmap)
{
    BITMAP info {};
    if (!::GetObject(bitmap, sizeof info, &info))
        return;
    const std::pair<COLORREF, int> map[] = {
        { RGB(0, 0, 0), COLOR_BTNTEXT },
        { RGB(128, 128, 128), COLOR_BTNSHADOW },
        { RGB(192, 192, 192), COLOR_BTNFACE },
        { RGB(255, 255, 255), COLOR_BTNHIGHLIGHT },
    };
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Every pixel is read and compared exactly. A matching pixel takes the system colour of the
    // first entry it matches, and every other pixel stays as it is.
    for (int y = 0; y < info.bmHeight; ++y) {
        for (int x = 0; x < info.bmWidth; ++x) {
            COLORREF pixel = GetPixel(dc, x, y);
            for (auto [from, index] : map) {
                if (pixel == from) {
                    SetPixel(dc, x, y, GetSysColor(index));
                    break;
                }
            }
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

} // namespace

ResourceBitmap::ResourceBitmap(UINT resourceId)
{
    // Only the low 16 bits of the id reach MAKEINTRESOURCEA. When the load fails nothing is
    // attached, and the GetBitmap test in DrawTiledBitmap then draws nothing.
    HANDLE loaded = LoadImageA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(resourceId)), IMAGE_BITMAP, 0, 0, 0);
    if (!loaded)
        return;
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(loaded);
    MapToSystemColours(bitmap);
    Attach(bitmap);
}

ResourceBitmap& GetBackgroundBitmap(UINT resourceId)
{
    // A function-local static, built once on the first call and kept until the program ends.
    static ResourceBitmap background(resourceId);
    return background;
}

void DrawTiledBitmap(HDC dc, const RECT& rect, UINT resourceId)
{
    // One logical unit per pixel.
    SetMapMode(dc, MM_ANISOTROPIC);
    ResourceBitmap& background = GetBackgroundBitmap(resourceId);
    BITMAP info {};
    if (!background.GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, background.GetSafeHandle());
    // For a rectangle 100 wide and a bitmap 32 wide, tiles start at x 0, 32, 64 and 96; the last
    // one runs to 128.
    for (int y = rect.top; y < rect.bottom; y += info.bmHeight) {
        for (int x = rect.left; x < rect.right; x += info.bmWidth)
            StretchBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }
    SelectObject(source, old);
    DeleteDC(source);
}
