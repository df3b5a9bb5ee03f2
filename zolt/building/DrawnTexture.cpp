/*
 * Makes a texture from GDI drawing. A 16-bit DIB section is selected into a memory DC, passed to
 * the caller's draw function, then deselected and converted with CreateFromDIB. Each failure
 * returns null after freeing whatever was made.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/DrawnTexture.h"

#include "rtzy/rtzyTexture.h"

#include "platform/gdi/Gdi.h"

std::unique_ptr<rtzyTexture> zoltDrawTexture(int width, int height, const std::function<void(HDC)>& draw)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes a bottom-up DIB.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section) {
        DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, section);
    draw(dc);
    // The old bitmap goes back in before the DC is deleted, so the section is not left selected.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    auto made = std::make_unique<rtzyTexture>();
    const bool ok = made->CreateFromDIB(section);
    DeleteObject(section);
    return ok ? std::move(made) : nullptr;
}
