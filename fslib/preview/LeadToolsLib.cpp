/*
 * Forwards each imaging call unchanged to the kit's matching L_ function, but only while the
 * binding's available flag is set. Without it, calls that return a value give 0 or a null handle
 * and the others do nothing. The flag is fixed when a binding is made, from a switch that tests
 * set, so changing the switch later leaves existing bindings as they were. CanLoad alone never
 * reaches the kit: it matches the name's extension against a fixed list.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/preview/LeadToolsLib.h"

namespace {
// Read only by the constructor; a binding keeps the value it saw when it was made.
bool g_kitMissing = false;
}

void LeadToolsLib::SimulateMissingKit(bool missing)
{
    g_kitMissing = missing;
}

// Overrides the header's default of 0: a binding is available unless the test switch is set at the
// moment it is made.
LeadToolsLib::LeadToolsLib()
    : available(g_kitMissing ? 0 : 1)
{
}

int LeadToolsLib::CreateBitmap(BITMAPHANDLE* bitmap, int memoryType, int width, int height, int bitsPerPixel,
    int order, const RGBQUAD* palette, int viewPerspective)
{
    // LoadPortablePixmap treats anything but 1 here as failure, so the 0 given without the kit
    // makes it give up before it touches the picture.
    if (!available)
        return 0;
    return L_CreateBitmap(bitmap, memoryType, width, height, bitsPerPixel, order, palette, viewPerspective);
}

void LeadToolsLib::AccessBitmap(BITMAPHANDLE* bitmap)
{
    // AccessBitmap and ReleaseBitmap are used as a pair around row writes; without the kit both do
    // nothing, so the pairing needs no check of its own.
    if (available)
        L_AccessBitmap(bitmap);
}

void LeadToolsLib::ReleaseBitmap(BITMAPHANDLE* bitmap)
{
    if (available)
        L_ReleaseBitmap(bitmap);
}

int LeadToolsLib::LoadBitmap(const char* file, BITMAPHANDLE* bitmap, int bitsPerPixel, int order)
{
    if (!available)
        return 0;
    return L_LoadBitmap(file, bitmap, bitsPerPixel, order);
}

HPALETTE LeadToolsLib::CreatePaintPalette(HDC dc, BITMAPHANDLE* bitmap)
{
    if (!available)
        return nullptr;
    return L_CreatePaintPalette(dc, bitmap);
}

int LeadToolsLib::PaintDC(HDC dc, BITMAPHANDLE* bitmap, const RECT* source, const RECT* sourceClip,
    const RECT* destination, const RECT* destinationClip, DWORD rop)
{
    if (!available)
        return 0;
    return L_PaintDC(dc, bitmap, source, sourceClip, destination, destinationClip, rop);
}

int LeadToolsLib::CopyBitmap(BITMAPHANDLE* destination, BITMAPHANDLE* source)
{
    if (!available)
        return 0;
    return L_CopyBitmap(destination, source);
}

void LeadToolsLib::FreeBitmap(BITMAPHANDLE* bitmap)
{
    if (available)
        L_FreeBitmap(bitmap);
}

int LeadToolsLib::FileInfo(const char* file, FILEINFO* info)
{
    if (!available)
        return 0;
    return L_FileInfo(file, info);
}

int LeadToolsLib::PutBitmapRow(BITMAPHANDLE* bitmap, const BYTE* data, int row, DWORD bytes)
{
    if (!available)
        return 0;
    return L_PutBitmapRow(bitmap, data, row, bytes);
}

// Does not look at available: on a binding without the kit it can answer TRUE while every kit call
// on that same binding still answers 0.
BOOL LeadToolsLib::CanLoad(const CString& path) const
{
    static constexpr const char* kTypes[] = { ".bmp", ".gif", ".jpg", ".jpeg", ".wmf", ".pcx", ".tga", ".png", ".tif",
        ".ppm", ".dib" };
    // The last dot anywhere in the path, not only in the file name: "photo.jpg" gives ".jpg" and
    // TRUE, while "C:\pics.png\readme" gives ".png\readme" and FALSE; a path with no dot is
    // refused.
    int dot = path.ReverseFind('.');
    if (dot < 0)
        return FALSE;
    CString extension = path.Mid(dot);
    for (const char* type : kTypes) {
        if (extension == type)
            return TRUE;
    }
    return FALSE;
}

int LeadToolsLib::SizeBitmap(BITMAPHANDLE* bitmap, int width, int height, UINT flags)
{
    if (!available)
        return 0;
    return L_SizeBitmap(bitmap, width, height, flags);
}

HGLOBAL LeadToolsLib::ConvertToDIB(BITMAPHANDLE* bitmap)
{
    if (!available)
        return nullptr;
    return L_ConvertToDIB(bitmap);
}

int LeadToolsLib::ConvertFromDIB(BITMAPHANDLE* bitmap, const BITMAPINFO* info, const BYTE* bits)
{
    if (!available)
        return 0;
    return L_ConvertFromDIB(bitmap, info, bits);
}

int LeadToolsLib::ConvertFromDDB(HDC dc, BITMAPHANDLE* bitmap, HBITMAP ddb, HPALETTE palette)
{
    if (!available)
        return 0;
    return L_ConvertFromDDB(dc, bitmap, ddb, palette);
}

HBITMAP LeadToolsLib::ConvertToDDB(HDC dc, BITMAPHANDLE* bitmap)
{
    if (!available)
        return nullptr;
    return L_ConvertToDDB(dc, bitmap);
}

int LeadToolsLib::ColorResBitmap(BITMAPHANDLE* source, BITMAPHANDLE* destination, int bitsPerPixel, UINT flags,
    const RGBQUAD* palette, HPALETTE hpalette, UINT colors, void* reserved)
{
    if (!available)
        return 0;
    return L_ColorResBitmap(source, destination, bitsPerPixel, flags, palette, hpalette, colors, reserved);
}

int LeadToolsLib::InitBitmap(BITMAPHANDLE* bitmap, int width, int height, int bitsPerPixel)
{
    if (!available)
        return 0;
    return L_InitBitmap(bitmap, width, height, bitsPerPixel);
}
