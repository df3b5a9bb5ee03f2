/*
 * Declares the ANSI text calls, their structures in the Win32 layout and the font-weight, charset,
 * quality, pitch, TA_, ETO_ and DT_ constants. Handles are passed as gdi::Font and
 * gdi::DeviceContext pointers, which are only declared here. Each unsuffixed name is an inline
 * wrapper that forwards its arguments unchanged to the A version.
 */
#pragma once
// Fonts and text: CreateFont by face name (mapped to installed TrueType files), text extents,
// TextOut, ExtTextOut and DrawText. Fonts are rendered at 96 dots per inch. Text is UTF-8; a byte
// that does not start a valid UTF-8 sequence is read as a Windows-1252 character (0x99 is the
// trademark sign).

#include "platform/gdi/GdiTypes.h"

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // CreateFontIndirectA reads at most 31 bytes of this buffer and does not rely on a terminator.
    char lfFaceName[32];
};
using LOGFONT = LOGFONTA;

// GetTextMetricsA zeroes this structure before filling it, so tmExternalLeading and tmOverhang
// stay 0.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;

struct DRAWTEXTPARAMS {
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
};

// CreateFontA replaces FW_DONTCARE with FW_NORMAL.
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE OEM_CHARSET = 255;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

// TA_ values overlap in their bits: horizontal 0, 2 and 6 and vertical 0, 8 and 24. ExtTextOutA
// therefore compares them after masking instead of testing single bits, except TA_UPDATECP, which
// is a flag of its own.
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
// SetTextAlign and GetTextAlign return GDI_ERROR when the device context is invalid.
inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;

// ExtTextOutA fills the rectangle with the background colour when ETO_OPAQUE is set, and limits
// drawing to the rectangle when ETO_CLIPPED is set.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// DT_TOP and DT_LEFT are 0, so they are the alignment when no other alignment bit is set.
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_INTERNAL = 0x00001000;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_RTLREADING = 0x00020000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;

namespace gdi {
struct Font;
struct DeviceContext;
} // namespace gdi

gdi::Font* CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
    DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
    DWORD pitchAndFamily, LPCSTR faceName);
// A null logFont returns null; otherwise its fields are passed on to CreateFontA.
gdi::Font* CreateFontIndirectA(const LOGFONTA* logFont);
inline gdi::Font* CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
    DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
    DWORD pitchAndFamily, LPCSTR faceName)
{
    return CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
        outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
}
inline gdi::Font* CreateFontIndirect(const LOGFONTA* logFont)
{
    return CreateFontIndirectA(logFont);
}

// Fails for a negative count, or for null text with a positive count; the size height is the
// font's line height.
BOOL GetTextExtentPoint32A(gdi::DeviceContext* hdc, LPCSTR text, int count, LPSIZE size);
inline BOOL GetTextExtentPoint32(gdi::DeviceContext* hdc, LPCSTR text, int count, LPSIZE size)
{
    return GetTextExtentPoint32A(hdc, text, count, size);
}
// Both forms map to the same A function, so GetTextExtentPoint measures exactly as
// GetTextExtentPoint32 does.
inline BOOL GetTextExtentPoint(gdi::DeviceContext* hdc, LPCSTR text, int count, LPSIZE size)
{
    return GetTextExtentPoint32A(hdc, text, count, size);
}
BOOL GetTextMetricsA(gdi::DeviceContext* hdc, TEXTMETRICA* metrics);
inline BOOL GetTextMetrics(gdi::DeviceContext* hdc, TEXTMETRICA* metrics)
{
    return GetTextMetricsA(hdc, metrics);
}
// With a null out, returns the size needed including the terminator; otherwise returns the bytes
// copied, not counting it.
int GetTextFaceA(gdi::DeviceContext* hdc, int size, LPSTR out);
UINT SetTextAlign(gdi::DeviceContext* hdc, UINT align);
UINT GetTextAlign(gdi::DeviceContext* hdc);

// A negative count fails; otherwise it is ExtTextOutA with no options, rectangle or advances.
BOOL TextOutA(gdi::DeviceContext* hdc, int x, int y, LPCSTR text, int count);
inline BOOL TextOut(gdi::DeviceContext* hdc, int x, int y, LPCSTR text, int count)
{
    return TextOutA(hdc, x, y, text, count);
}
// count is a byte count, and dx, when given, holds one advance per decoded character.
BOOL ExtTextOutA(gdi::DeviceContext* hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
    const INT* dx);
inline BOOL ExtTextOut(gdi::DeviceContext* hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
    const INT* dx)
{
    return ExtTextOutA(hdc, x, y, options, rect, text, count, dx);
}

// Draws or measures text in a rectangle. With DT_MODIFYSTRING the shortened text is written back
// into the caller's characters, never more than the `count` given (or the string's length and its
// terminator when count is -1).
int DrawTextA(gdi::DeviceContext* hdc, LPCSTR text, int count, LPRECT rect, UINT format);
inline int DrawText(gdi::DeviceContext* hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    return DrawTextA(hdc, text, count, rect, format);
}
// Takes a writable string, unlike DrawTextA, and fills params when it is given.
int DrawTextExA(gdi::DeviceContext* hdc, LPSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params);
inline int DrawTextEx(gdi::DeviceContext* hdc, LPSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params)
{
    return DrawTextExA(hdc, text, count, rect, format, params);
}
