// Painting a kit picture into a device context: the chosen part is resampled to the destination
// size by the kit (area average, so shrunken photos stay smooth) and set into the context.

#include "platform/imaging/Picture.h"

#include <algorithm>

using namespace imaging;

// Always null, whatever the arguments, because painting passes 24-bit DIB bits that need no
// palette.
HPALETTE L_CreatePaintPalette(HDC hdc, const BITMAPHANDLE* bitmap)
{
    return nullptr;
}

int L_PaintDC(HDC hdc, const BITMAPHANDLE* bitmap, const RECT* source, const RECT* sourceClip,
    const RECT* destination, const RECT* destinationClip, DWORD rop)
{
    if (!hdc || !bitmap)
        return IMG_ERROR_INVALID_PARAMETER;
    if (!bitmap->store)
        return IMG_ERROR_NO_BITMAP;
    RECT src { 0, 0, bitmap->width, bitmap->height };
    if (source)
        src = *source;
    // The source is cut to sourceClip and then to the picture's bounds, while the destination
    // keeps its size. For example, a source of 0,0,500,500 on a 300 x 200 picture becomes
    // 0,0,300,200 and is stretched over the whole destination.
    if (sourceClip) {
        src.left = std::max(src.left, sourceClip->left);
        src.top = std::max(src.top, sourceClip->top);
        src.right = std::min(src.right, sourceClip->right);
        src.bottom = std::min(src.bottom, sourceClip->bottom);
    }
    src.left = std::max<LONG>(src.left, 0);
    src.top = std::max<LONG>(src.top, 0);
    src.right = std::min<LONG>(src.right, bitmap->width);
    src.bottom = std::min<LONG>(src.bottom, bitmap->height);
    const RECT dst = destination ? *destination : RECT { 0, 0, bitmap->width, bitmap->height };
    const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    // An empty source or destination paints nothing but still reports success.
    if (src.right <= src.left || src.bottom <= src.top || dw <= 0 || dh <= 0)
        return IMG_SUCCESS; // nothing to paint
    // The resized copy is a whole picture of dw x dh, so the destination must be a size the kit
    // can hold.
    if (CheckSize(dw, dh) != IMG_SUCCESS)
        return IMG_ERROR_INVALID_PARAMETER;

    Picture whole = ToPicture(*bitmap);
    if (whole.bgr.empty())
        return IMG_ERROR_NO_MEMORY;
    Picture part;
    if (!Allocate(part, src.right - src.left, src.bottom - src.top))
        return IMG_ERROR_NO_MEMORY;
    for (int y = 0; y < part.height; ++y)
        std::copy_n(whole.Row(src.top + y) + static_cast<std::size_t>(src.left) * 3,
            static_cast<std::size_t>(part.width) * 3, part.Row(y));
    // The full-size copy is released before resizing, so that only the cropped part and its
    // resized copy are held together.
    whole = {};
    const Picture sized = (dw == part.width && dh == part.height) ? std::move(part) : Resize(part, dw, dh, true);
    if (sized.bgr.empty())
        return IMG_ERROR_NO_MEMORY;

    // Rows padded to whole 32-bit words, top-down, for SetDIBitsToDevice.
    const std::size_t stride = BytesPerLine(dw, 24);
    std::vector<std::uint8_t> rows(stride * dh);
    for (int y = 0; y < dh; ++y)
        std::copy_n(sized.Row(y), static_cast<std::size_t>(dw) * 3, rows.data() + y * stride);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = dw;
    // A negative height marks the rows as top row first, matching the Picture layout.
    info.bmiHeader.biHeight = -dh;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;

    // The clip is added within a saved DC state, so the caller's own clip region comes back after
    // painting.
    const int saved = destinationClip ? SaveDC(hdc) : 0;
    if (destinationClip)
        IntersectClipRect(hdc, destinationClip->left, destinationClip->top, destinationClip->right,
            destinationClip->bottom);
    // The source and destination sizes are equal, so no scaling happens here; Resize has already
    // done it.
    const int lines = StretchDIBits(hdc, dst.left, dst.top, dw, dh, 0, 0, dw, dh, rows.data(), &info,
        DIB_RGB_COLORS, rop);
    if (destinationClip)
        RestoreDC(hdc, saved);
    // A call that painted no lines is reported as an invalid parameter.
    return lines > 0 ? IMG_SUCCESS : IMG_ERROR_INVALID_PARAMETER;
}
