#include "fslib/PlatformTypes.h"

#include "fslib/preview/LeadToolsLib.h"

namespace {
bool g_kitMissing = false;
}

void LeadToolsLib::SimulateMissingKit(bool missing)
{
    g_kitMissing = missing;
}

LeadToolsLib::LeadToolsLib()
    : available(g_kitMissing ? 0 : 1)
{
}

int LeadToolsLib::CreateBitmap(BITMAPHANDLE* bitmap, int memoryType, int width, int height, int bitsPerPixel,
    int order, const RGBQUAD* palette, int viewPerspective)
{
    if (!available)
        return 0;
    return L_CreateBitmap(bitmap, memoryType, width, height, bitsPerPixel, order, palette, viewPerspective);
}

void LeadToolsLib::AccessBitmap(BITMAPHANDLE* bitmap)
{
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

BOOL LeadToolsLib::CanLoad(const CString& path) const
{
    static constexpr const char* kTypes[] = { ".bmp", ".gif", ".jpg", ".jpeg", ".wmf", ".pcx", ".tga", ".png", ".tif",
        ".ppm", ".dib" };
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
