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

    // True when the part of the name from its last "." is one of the kit's picture types, spelt
    // exactly so: ".JPG" is not loaded through the kit.
    BOOL CanLoad(const CString& path) const;

    // Tests: bindings made while this is set behave as on a machine without the kit.
    static void SimulateMissingKit(bool missing);
};
