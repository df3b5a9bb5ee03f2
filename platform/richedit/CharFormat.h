#pragma once
// The rich-edit control's character format record and its mask and effect bits, with the
// platform's values and layout (60 bytes), so that code building formatted text names attributes
// as the control does.

#include "platform/gdi/GdiTypes.h"

struct CHARFORMAT {
    UINT cbSize { 0 };
    DWORD dwMask { 0 }; // which of the attributes below apply
    DWORD dwEffects { 0 };
    LONG yHeight { 0 }; // twips
    LONG yOffset { 0 }; // baseline offset, twips
    COLORREF crTextColor { 0 };
    BYTE bCharSet { 0 };
    BYTE bPitchAndFamily { 0 };
    char szFaceName[32] {};
};
static_assert(sizeof(CHARFORMAT) == 60);

inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFM_PROTECTED = 0x00000010;
inline constexpr DWORD CFM_CHARSET = 0x08000000;
inline constexpr DWORD CFM_OFFSET = 0x10000000;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_SIZE = 0x80000000;

inline constexpr DWORD CFE_BOLD = 0x00000001;
inline constexpr DWORD CFE_ITALIC = 0x00000002;
inline constexpr DWORD CFE_UNDERLINE = 0x00000004;
inline constexpr DWORD CFE_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFE_PROTECTED = 0x00000010;
inline constexpr DWORD CFE_AUTOCOLOR = 0x40000000;
