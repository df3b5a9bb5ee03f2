/*
 * Declares the Win32-style drawing entry points and the constants they take. Every handle type is
 * an alias for a pointer to a gdi object class, so HDC is a gdi::DeviceContext* and a handle is
 * stored, compared and passed as that pointer. Constants keep the Win32 names and numeric values,
 * so code written against that interface compiles and passes them unchanged. The gdi-namespace
 * helpers at the end give other layers the PixelView behind a context or bitmap. Text.h is
 * included after the handle aliases, so its declarations can use them.
 */
#pragma once
// The drawing interface the programs call: device contexts over memory bitmaps, DIB sections and
// surfaces; bitmaps, pens, brushes, fonts; block transfers; lines, rectangles, pixels and text.
// Coordinates are device pixels (MM_TEXT) shifted by the context's origins.

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Objects.h"

using ULONG_PTR = std::uintptr_t;

using HGDIOBJ = gdi::Object*;
using HBITMAP = gdi::Bitmap*;
using HPEN = gdi::Pen*;
using HBRUSH = gdi::Brush*;
using HFONT = gdi::Font*;
using HRGN = gdi::Region*;
using HPALETTE = gdi::Palette*;
using HDC = gdi::DeviceContext*;

// ---- raster operations ----
inline constexpr DWORD SRCCOPY = 0x00CC0020;
// Raster-operation codes taken by the rop argument of BitBlt, StretchBlt, PatBlt and
// StretchDIBits. A program may pass these names or the same literal values interchangeably.
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
// PatBlt takes no source context, so it is the codes of this group, which combine the brush with
// the destination, that suit it.
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// ---- modes ----
inline constexpr int TRANSPARENT = 1;
// The two background modes SetBkMode takes and GetBkMode returns.
inline constexpr int OPAQUE = 2;
// Mix modes for SetROP2, in the Win32 numbering from 1 to 16; only five of them are named here.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_WHITE = 16;
// Stretch modes for SetStretchBltMode.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
// Map modes for SetMapMode. The extents comment below limits what the two scalable modes change.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// ---- stock objects ----
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
// An alias, so both names select the same stock object index.
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
// Stock font indices start at 10, and index 9 has no name here. All of these indices are what
// GetStockObject takes.
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;

// ---- pens and brushes ----
inline constexpr int PS_SOLID = 0;
// Pen styles for CreatePen and LOGPEN.lopnStyle.
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
// Brush styles for LOGBRUSH.lbStyle; BS_HOLLOW is the same value as BS_NULL.
inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;
inline constexpr int BS_HOLLOW = BS_NULL;

// ---- system colours ----
inline constexpr int COLOR_SCROLLBAR = 0;
// Indices for GetSysColor and GetSysColorBrush. Plus one, they can also stand in for a brush
// handle: COLOR_WINDOW + 1 = 6 passed as an HBRUSH means the window colour.
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
// The 3D names share indices with the button colours, so each pair yields the same colour.
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;

// ---- device capabilities ----
inline constexpr int HORZRES = 8;
// Indices for GetDeviceCaps. LOGPIXELSY is what a point size is usually scaled by: -MulDiv(10, 96,
// 72) gives a height of -13 at 96 pixels per inch.
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
// Bits to test in the RASTERCAPS result. They combine by OR, so RC_BITBLT | RC_STRETCHBLT is
// 0x801.
inline constexpr int RC_BITBLT = 1;
inline constexpr int RC_STRETCHBLT = 0x800;
inline constexpr int RC_DIBTODEV = 0x200;
inline constexpr int RC_STRETCHDIB = 0x2000;

// Type codes that GetObjectType returns and GetCurrentObject's type argument takes. A memory
// context has its own code, apart from OBJ_DC.
inline constexpr int OBJ_PEN = 1;
inline constexpr int OBJ_BRUSH = 2;
inline constexpr int OBJ_DC = 3;
inline constexpr int OBJ_PAL = 5;
inline constexpr int OBJ_FONT = 6;
inline constexpr int OBJ_BITMAP = 7;
inline constexpr int OBJ_REGION = 8;
inline constexpr int OBJ_MEMDC = 10;

// Region results (0 is an error).
inline constexpr int NULLREGION = 1;
// The results of SelectClipRgn, IntersectClipRect and GetClipBox.
inline constexpr int SIMPLEREGION = 2;
// All bits set, distinct from nullptr, so a check for it must compare against this value rather
// than test for null.
inline const HGDIOBJ HGDI_ERROR = reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(-1));

// ---- device contexts ----
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Returns a generic HGDIOBJ, so the previous object comes back untyped and must be cast to its
// kind.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
int GetObject(HGDIOBJ object, int size, void* out);
DWORD GetObjectType(HGDIOBJ object);
int GetDeviceCaps(HDC hdc, int index);
// The value returned by SaveDC is what RestoreDC takes as saved.
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int SetStretchBltMode(HDC hdc, int mode);
int SetMapMode(HDC hdc, int mode);
// Each ...Ex setter of this group has an out pointer for the old value, as in the Win32 form.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
// Extents count in MM_ISOTROPIC and MM_ANISOTROPIC only, and there only for DPtoLP and LPtoDP:
// drawing stays one logical unit per pixel (the programs set identity extents).
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE previous);
BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE previous);
BOOL GetWindowExtEx(HDC hdc, LPSIZE out);
BOOL GetViewportExtEx(HDC hdc, LPSIZE out);
// count is the number of POINTs converted in place.
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);

// Clipping (rectangles only).
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// Takes the same four edges from a RECT.
HRGN CreateRectRgnIndirect(const RECT* rect);
int SelectClipRgn(HDC hdc, HRGN region);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT out);

// ---- bitmaps ----
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// The bits out pointer receives the address of the new pixels. section and offset keep the Win32
// signature.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// In the Win32 form, init set to CBM_INIT is what makes bits and info fill the new bitmap.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
    UINT usage);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);

// ---- transfers ----
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
// sw and sh are the source size, so the destination and source sizes can differ.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
// transparent is a COLORREF carried as UINT: the source colour that is not copied.
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh,
    UINT transparent);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int sw, int sh, const void* bits,
    const BITMAPINFO* info, UINT usage, DWORD rop);
// startScan and lines select which scan lines of bits are supplied, as in the Win32 form.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan, UINT lines,
    const void* bits, const BITMAPINFO* info, UINT usage);

// ---- pixels, pens, brushes, shapes ----
struct LOGPEN {
    // The pen width is carried in the x member of lopnWidth.
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Pointer-sized, matching ULONG_PTR above.
    ULONG_PTR lbHatch;
};
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetNearestColor(HDC hdc, COLORREF color);
// width is in logical units.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC hdc, int x, int y);
// count is the number of points in the array.
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// A brush handle may also be a system colour index plus one, as window classes pass it.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);

// ---- palettes (kept for the calls; drawing is always in true colour or the bitmap's table) ----
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background);
// Declared for the calls that programs make; the comment above says drawing does not depend on the
// palette.
UINT RealizePalette(HDC hdc);

// ---- rectangles and points ----
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
// Helpers over plain RECT values; these do not take a device context.
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
// Computes number × numerator ÷ denominator; in the Win32 contract the product is kept wide and
// the result is rounded, so MulDiv(10, 96, 72) is 13.
int MulDiv(int number, int numerator, int denominator);

namespace gdi {

// A device context that draws straight into the given pixels (a surface or a window's frame).
// The pixels must outlive it; free it with DeleteDC.
HDC CreateViewDC(const PixelView& view);
// The pixels a context draws into.
PixelView TargetOf(HDC hdc);
// A bitmap as pixels (nothing for a bad handle).
PixelView ViewOf(HBITMAP bitmap);
// A bitmap of the given format (top-down when topDown), zero-filled.
HBITMAP CreateBitmapOfFormat(int width, int height, const PixelFormat& format, bool dibSection, bool topDown);

} // namespace gdi

#include "platform/gdi/Text.h"
