#pragma once
// The imaging kit: pictures loaded from files (BMP, DIB, PNG, JPEG, GIF, TIFF, PCX, TGA, PPM),
// created, copied, resized, reduced to fewer colours, converted to and from DIBs and device
// bitmaps, painted into a device context, saved, and freed.
//
// A BITMAPHANDLE is a plain record that points at the kit's pixel store. Operations that fill a
// handle (load, create, copy into, convert from) treat it as output only: free a handle that
// holds a picture before filling it again. Results: 1 for success, a negative code for failure.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PictureLimits.h"
#include "platform/win32/Memory.h"

#include <cstdint>

namespace imaging {
struct PixelStore;
}

// ---- result codes ----
inline constexpr int IMG_SUCCESS = 1;
inline constexpr int IMG_ERROR_NO_MEMORY = -1;
inline constexpr int IMG_ERROR_NO_BITMAP = -2; // the handle holds no picture
inline constexpr int IMG_ERROR_FILE_NOT_FOUND = -3;
inline constexpr int IMG_ERROR_FILE_WRITE = -4;
inline constexpr int IMG_ERROR_FILE_FORMAT = -5; // not a picture the kit can load
inline constexpr int IMG_ERROR_CORRUPT = -6; // damaged or truncated picture data
inline constexpr int IMG_ERROR_INVALID_PARAMETER = -7;
inline constexpr int IMG_ERROR_UNSUPPORTED = -8; // a depth or save format the kit does not offer
inline constexpr int IMG_ERROR_TOO_LARGE = -9; // dimensions beyond the kit's limit

// ---- colour order of 24- and 32-bit pixels ----
inline constexpr int ORDER_RGB = 0;
inline constexpr int ORDER_BGR = 1;

// ---- file formats (FileInfo and SaveBitmap) ----
inline constexpr int FILE_FORMAT_PCX = 1;
inline constexpr int FILE_FORMAT_GIF = 2;
inline constexpr int FILE_FORMAT_TIF = 3; // no compression, RGB
inline constexpr int FILE_FORMAT_TGA = 4;
inline constexpr int FILE_FORMAT_BMP = 6; // Windows bitmap, no compression
inline constexpr int FILE_FORMAT_JPEG_444 = 10;
inline constexpr int FILE_FORMAT_OS2_BMP = 14;
inline constexpr int FILE_FORMAT_WMF = 15;
inline constexpr int FILE_FORMAT_TIF_LZW = 17;
inline constexpr int FILE_FORMAT_JPEG_411 = 21;
inline constexpr int FILE_FORMAT_JPEG_422 = 23;
inline constexpr int FILE_FORMAT_TIF_CCITT = 25;
inline constexpr int FILE_FORMAT_OS2_BMP2 = 74;
inline constexpr int FILE_FORMAT_PNG = 75;
inline constexpr int FILE_FORMAT_BMP_RLE = 84;
inline constexpr int FILE_FORMAT_TIF_CMYK = 85;
inline constexpr int FILE_FORMAT_TIF_PACKBITS = 87;
inline constexpr int FILE_FORMAT_TIF_YCC = 93;
inline constexpr int FILE_FORMAT_PPM = 500; // portable pixmap: a number of the kit's own

// ---- SizeBitmap flags ----
inline constexpr std::uint32_t SIZE_NEAREST = 0x0000;
inline constexpr std::uint32_t SIZE_RESAMPLE = 0x0002; // area average down, bilinear up

// ---- ColorResBitmap flags ----
inline constexpr std::uint32_t COLORRES_FIXED_PALETTE = 0x0001; // a colour cube (8 bits) or 16 standard colours
inline constexpr std::uint32_t COLORRES_OPTIMIZED_PALETTE = 0x0002; // a palette chosen from the picture
inline constexpr std::uint32_t COLORRES_USER_PALETTE = 0x0010; // the palette passed in
inline constexpr std::uint32_t COLORRES_NO_DITHERING = 0x10000; // nearest colour instead of error diffusion

// The largest picture the kit holds (pixels on a side, and pixels in all): the platform's picture
// limits, which every reader checks on the claimed size before it allocates.
inline constexpr int IMG_MAX_SIDE = gdi::kMaxPictureSide;
inline constexpr std::uint64_t IMG_MAX_PIXELS = gdi::kMaxPicturePixels;

struct BITMAPHANDLE {
    std::uint32_t structSize; // sizeof(BITMAPHANDLE) once filled
    std::int32_t width;
    std::int32_t height;
    std::int32_t bitsPerPixel; // 1, 4, 8 (with a palette), 16 (5-5-5), 24 or 32
    std::int32_t bytesPerLine; // rows padded to four bytes, top row first
    std::int32_t order; // ORDER_RGB or ORDER_BGR for 24 and 32 bits
    std::int32_t colors; // palette entries for up to 8 bits
    std::int32_t accessCount; // AccessBitmap minus ReleaseBitmap
    imaging::PixelStore* store; // null when the handle holds no picture
};

struct FILEINFO {
    std::int32_t format; // FILE_FORMAT_...
    std::int32_t width;
    std::int32_t height;
    std::int32_t bitsPerPixel;
    std::int64_t sizeDisk; // bytes of the file
    std::int64_t sizeMem; // bytes of the picture once loaded at its own depth
};

// ---- kernel: bitmaps in memory ----
int L_InitBitmap(BITMAPHANDLE* bitmap, int width, int height, int bitsPerPixel);
int L_CreateBitmap(BITMAPHANDLE* bitmap, int memoryType, int width, int height, int bitsPerPixel, int order,
    const RGBQUAD* palette, int viewPerspective);
void L_FreeBitmap(BITMAPHANDLE* bitmap);
int L_CopyBitmap(BITMAPHANDLE* destination, const BITMAPHANDLE* source);
void L_AccessBitmap(BITMAPHANDLE* bitmap);
void L_ReleaseBitmap(BITMAPHANDLE* bitmap);
// Writes up to one row's bytes into row `row`; the number of bytes written, or a negative code.
int L_PutBitmapRow(BITMAPHANDLE* bitmap, const std::uint8_t* data, int row, std::uint32_t bytes);
int L_GetBitmapRow(const BITMAPHANDLE* bitmap, std::uint8_t* data, int row, std::uint32_t bytes);
int L_SizeBitmap(BITMAPHANDLE* bitmap, int width, int height, std::uint32_t flags);
// Changes the depth of source into destination (which may be the same handle). For 1, 4 and 8
// bits the palette is chosen by the flags; `palette` and `colors` give the user palette.
int L_ColorResBitmap(const BITMAPHANDLE* source, BITMAPHANDLE* destination, int bitsPerPixel, std::uint32_t flags,
    const RGBQUAD* palette, HPALETTE hpalette, std::uint32_t colors, void* reserved);
// A packed DIB (header, colour table, bottom-up rows) in global memory; 16 bits are 5-5-5 BI_RGB.
HGLOBAL L_ConvertToDIB(BITMAPHANDLE* bitmap);
// From a BITMAPINFO and its pixel bits (null: the bits follow the colour table).
int L_ConvertFromDIB(BITMAPHANDLE* bitmap, const BITMAPINFO* info, const std::uint8_t* bits);

// ---- file: loading, saving, information ----
int L_LoadBitmap(const char* file, BITMAPHANDLE* bitmap, int bitsPerPixel, int order);
// Loads the picture shrunk to fit within width x height (never enlarged, aspect kept); JPEG files
// are decoded at a reduced scale when that is enough, so large photos load quickly as thumbnails.
int L_LoadBitmapFit(const char* file, BITMAPHANDLE* bitmap, int width, int height, int bitsPerPixel, int order);
int L_FileInfo(const char* file, FILEINFO* info);
// Saves as FILE_FORMAT_PNG or FILE_FORMAT_BMP (bitsPerPixel 0: the picture's own depth).
int L_SaveBitmap(const char* file, const BITMAPHANDLE* bitmap, int format, int bitsPerPixel, int quality);

// ---- display: device contexts and device bitmaps ----
// None: drawing is in true colour, so no palette is needed to paint.
HPALETTE L_CreatePaintPalette(HDC hdc, const BITMAPHANDLE* bitmap);
// Paints the source rectangle (null: the whole picture) scaled into the destination rectangle
// (null: the picture's size at 0,0), clipped to the clip rectangles when given.
int L_PaintDC(HDC hdc, const BITMAPHANDLE* bitmap, const RECT* source, const RECT* sourceClip,
    const RECT* destination, const RECT* destinationClip, DWORD rop);
HBITMAP L_ConvertToDDB(HDC hdc, const BITMAPHANDLE* bitmap);
int L_ConvertFromDDB(HDC hdc, BITMAPHANDLE* bitmap, HBITMAP ddb, HPALETTE palette);
