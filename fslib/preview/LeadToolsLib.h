#pragma once

#include "fslib/PlatformTypes.h"

// The binding to the imaging kit. The kit is linked in, so it is present unless a test says
// otherwise; each call forwards its values unchanged and, without the kit, answers 0 (or
// nothing) so that a program simply goes without picture previews.

#include "platform/core/CString.h"
#include "platform/imaging/Kit.h"

class LeadToolsLib {
public:
    LeadToolsLib();
    virtual ~LeadToolsLib() = default;

    BYTE available { 0 };

    int CreateBitmap(BITMAPHANDLE* bitmap, int memoryType, int width, int height, int bitsPerPixel, int order,
        const RGBQUAD* palette, int viewPerspective);
    void AccessBitmap(BITMAPHANDLE* bitmap);
    void ReleaseBitmap(BITMAPHANDLE* bitmap);
    int LoadBitmap(const char* file, BITMAPHANDLE* bitmap, int bitsPerPixel, int order);
    HPALETTE CreatePaintPalette(HDC dc, BITMAPHANDLE* bitmap);
    int PaintDC(HDC dc, BITMAPHANDLE* bitmap, const RECT* source, const RECT* sourceClip, const RECT* destination,
        const RECT* destinationClip, DWORD rop);
    int CopyBitmap(BITMAPHANDLE* destination, BITMAPHANDLE* source);
    void FreeBitmap(BITMAPHANDLE* bitmap);
    int FileInfo(const char* file, FILEINFO* info);
    int PutBitmapRow(BITMAPHANDLE* bitmap, const BYTE* data, int row, DWORD bytes);

    // The 3D browser's conversions: scaling, DIBs and device bitmaps, colour reduction.
    int SizeBitmap(BITMAPHANDLE* bitmap, int width, int height, UINT flags);
    HGLOBAL ConvertToDIB(BITMAPHANDLE* bitmap);
    // 1 on success.
    int ConvertFromDIB(BITMAPHANDLE* bitmap, const BITMAPINFO* info, const BYTE* bits);
    int ConvertFromDDB(HDC dc, BITMAPHANDLE* bitmap, HBITMAP ddb, HPALETTE palette);
    HBITMAP ConvertToDDB(HDC dc, BITMAPHANDLE* bitmap);
    int ColorResBitmap(BITMAPHANDLE* source, BITMAPHANDLE* destination, int bitsPerPixel, UINT flags,
        const RGBQUAD* palette, HPALETTE hpalette, UINT colors, void* reserved);
    int InitBitmap(BITMAPHANDLE* bitmap, int width, int height, int bitsPerPixel);

    // True when the part of the name from its last "." is one of the kit's picture types, spelt
    // exactly so: ".JPG" is not loaded through the kit.
    BOOL CanLoad(const CString& path) const;

    // Tests: bindings made while this is set behave as on a machine without the kit.
    static void SimulateMissingKit(bool missing);
};
