/*
 * Draws a GDI bitmap either with a plain copy or with its top-left pixel's colour shown through.
 * The size is read lazily from the bitmap and cached in width and height. The mask is built on the
 * first transparent draw and kept until the next BuildMask or destruction.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/drawing/MaskedBitmap.h"

MaskedBitmap::~MaskedBitmap()
{
    if (mask)
        ::DeleteObject(mask);
    DeleteObject();
}

void MaskedBitmap::ReadSize()
{
    // Either side being zero means the size has not been read yet; a failed GetBitmap leaves both
    // zero, so the next call tries again.
    if (width != 0 && height != 0)
        return;
    BITMAP info {};
    if (GetBitmap(&info)) {
        width = info.bmWidth;
        height = info.bmHeight;
    }
}

int MaskedBitmap::GetWidth()
{
    ReadSize();
    return width;
}

int MaskedBitmap::GetHeight()
{
    ReadSize();
    return height;
}

void MaskedBitmap::BuildMask(HDC dc)
{
    if (mask) {
        ::DeleteObject(mask);
        mask = nullptr;
    }
    ReadSize();
    mask = ::CreateBitmap(width, height, 1, 1, nullptr);
    if (!mask)
        return;
    HDC maskDc = CreateCompatibleDC(dc);
    HDC imageDc = CreateCompatibleDC(dc);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    HGDIOBJ oldImage = SelectObject(imageDc, m_hObject);
    // Copying colour to monochrome gives 1 where a pixel matches the background colour.
    SetBkColor(imageDc, GetPixel(imageDc, 0, 0));
    BitBlt(maskDc, 0, 0, width, height, imageDc, 0, 0, SRCCOPY);
    SelectObject(imageDc, oldImage);
    SelectObject(maskDc, oldMask);
    DeleteDC(imageDc);
    DeleteDC(maskDc);
}

void MaskedBitmap::DrawHdc(HDC dc, int x, int y)
{
    if (transparent) {
        DrawTransparent(dc, x, y);
        return;
    }
    ReadSize();
    HDC imageDc = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(imageDc, m_hObject);
    BitBlt(dc, x, y, width, height, imageDc, 0, 0, SRCCOPY);
    SelectObject(imageDc, old);
    DeleteDC(imageDc);
}

void MaskedBitmap::DrawTransparent(HDC dc, int x, int y)
{
    // The mask is built against the dc of the first transparent draw and reused for later ones.
    if (!mask)
        BuildMask(dc);
    if (!mask)
        return;
    HDC workDc = CreateCompatibleDC(dc);
    HDC imageDc = CreateCompatibleDC(dc);
    HDC maskDc = CreateCompatibleDC(dc);
    HBITMAP work = ::CreateBitmap(width, height, GetDeviceCaps(dc, PLANES), GetDeviceCaps(dc, BITSPIXEL), nullptr);
    HGDIOBJ oldWork = SelectObject(workDc, work);
    HGDIOBJ oldImage = SelectObject(imageDc, m_hObject);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);

    // The work copy starts as what lies under the image on dc, so dc itself gets only the final
    // copy.
    BitBlt(workDc, 0, 0, width, height, dc, x, y, SRCCOPY);
    // Monochrome-to-colour copies map 1 to the background colour: white keeps what lies under
    // the mask's 1 bits when ANDed.
    SetBkColor(workDc, RGB(255, 255, 255));
    // Traced per pixel: after this XOR the work holds screen^image. The AND keeps that where the
    // mask is 1 (white) and clears it to 0 where the mask is 0 (the DC's default black text
    // colour). The second XOR then leaves the screen where the mask was 1 and the image elsewhere.
    BitBlt(workDc, 0, 0, width, height, imageDc, 0, 0, SRCINVERT);
    BitBlt(workDc, 0, 0, width, height, maskDc, 0, 0, SRCAND);
    BitBlt(workDc, 0, 0, width, height, imageDc, 0, 0, SRCINVERT);
    BitBlt(dc, x, y, width, height, workDc, 0, 0, SRCCOPY);

    SelectObject(maskDc, oldMask);
    SelectObject(imageDc, oldImage);
    SelectObject(workDc, oldWork);
    ::DeleteObject(work);
    DeleteDC(maskDc);
    DeleteDC(imageDc);
    DeleteDC(workDc);
}
