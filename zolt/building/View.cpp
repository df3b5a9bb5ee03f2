/*
 * Draws the map views' paper background and loads bitmap resources. DrawBackground keeps one sheet
 * with the paper already tiled on it. MakePaperSheet remakes that sheet only when the rectangle's
 * size or the context's colour depth changes, and each draw is then a single blit of it.
 * zoltViewTargetBits gives that depth, taken from the bitmap selected into the context when it has
 * one.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/View.h"

#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"
#include "platform/ui/Resources.h"

// The depth of what the context draws into: its selected bitmap's, or the device's.
static int zoltViewTargetBits(HDC dc)
{
    BITMAP selected {};
    // A memory context reports the depth of its selected bitmap, which can differ from the
    // screen's; when no bitmap can be read, GetObject gives 0 and the device's depth is used.
    if (HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP); bitmap != nullptr && GetObject(bitmap, sizeof selected, &selected) != 0)
        return selected.bmBitsPixel;
    return GetDeviceCaps(dc, BITSPIXEL);
}

bool zoltView::MakePaperSheet(HDC dc, SIZE size, int bits)
{
    // The old sheet is dropped first, so a failure below leaves no sheet of a stale size and the
    // next draw tries again.
    m_paperSheet.DeleteObject();
    m_paperSheetSize = {};
    HBITMAP paper = LoadBitmap(nullptr, MAKEINTRESOURCEA(kPaperBitmap));
    if (paper == nullptr)
        return false;
    BITMAP info {};
    GetObject(paper, sizeof info, &info);
    // A paper of zero width or height would keep the tiling loops below from ever advancing, so no
    // sheet is made then.
    HBITMAP sheet = info.bmWidth > 0 && info.bmHeight > 0 ? CreateCompatibleBitmap(dc, size.cx, size.cy) : nullptr;
    if (sheet != nullptr) {
        HDC tiles = CreateCompatibleDC(dc);
        HDC laid = CreateCompatibleDC(dc);
        HGDIOBJ oldTiles = SelectObject(tiles, paper);
        HGDIOBJ oldLaid = SelectObject(laid, sheet);
        // Example: a 64 × 64 paper on a 200 × 100 sheet gives x = 0, 64, 128, 192 and y = 0, 64;
        // the last tiles are clipped at the sheet's edges.
        for (int y = 0; y < size.cy; y += info.bmHeight)
            for (int x = 0; x < size.cx; x += info.bmWidth)
                BitBlt(laid, x, y, info.bmWidth, info.bmHeight, tiles, 0, 0, SRCCOPY);
        // The original objects go back into the contexts before they are deleted, so neither
        // bitmap is left selected into a freed context.
        SelectObject(laid, oldLaid);
        SelectObject(tiles, oldTiles);
        DeleteDC(laid);
        DeleteDC(tiles);
        m_paperSheet.Attach(sheet);
        m_paperSheetSize = size;
        m_paperSheetBits = bits;
    }
    // The loaded paper is freed whether or not a sheet was made; the sheet holds its own copy of
    // the pixels.
    DeleteObject(paper);
    return sheet != nullptr;
}

void zoltView::DrawBackground(HDC dc, const RECT& rect)
{
    // Window and viewport extents equal: one logical unit is one pixel.
    SetMapMode(dc, MM_ANISOTROPIC);
    // An empty rectangle draws nothing, but the map mode above is set all the same.
    if (rect.right <= 0 || rect.bottom <= 0)
        return;
    const SIZE size { rect.right, rect.bottom };
    const int bits = zoltViewTargetBits(dc);
    const bool kept = m_paperSheet.GetSafeHandle() != nullptr && m_paperSheetSize.cx == size.cx
        && m_paperSheetSize.cy == size.cy && m_paperSheetBits == bits;
    // When no sheet can be made, the background is left undrawn.
    if (!kept && !MakePaperSheet(dc, size, bits))
        return;
    HDC sheet = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(sheet, m_paperSheet);
    BitBlt(dc, 0, 0, size.cx, size.cy, sheet, 0, 0, SRCCOPY);
    SelectObject(sheet, old);
    DeleteDC(sheet);
}

bool zoltLoadPicture(MaskedBitmap& picture, UINT resourceId, bool transparent)
{
    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCEA(WORD(resourceId)));
    if (bitmap == nullptr)
        return false;
    picture.Attach(bitmap);
    picture.SetTransparent(transparent ? 1 : 0);
    return true;
}
