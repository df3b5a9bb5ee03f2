#pragma once
// The pages' painted texts: word-wrapped, transparent, in the suite's text painter, and the colour
// changes between black and the headings' dark red.

#include "platform/gdi/Gdi.h"
#include "platform/win32/Types.h"

namespace feedback {

inline constexpr COLORREF kPageBlack = RGB(0, 0, 0);
inline constexpr COLORREF kPageDarkRed = RGB(132, 0, 0);

enum PageFontStyle : unsigned {
    kPagePlain = 0,
    kPageBold = 1,
    kPageItalic = 2,
};

struct PageText {
    const char* text;
    RECT rect;
    int size;
    unsigned style; // PageFontStyle bits
};

void DrawPageText(HWND window, HDC dc, const PageText& text);
// Draws a text formatted with one argument (as "Your Score (Korrel only) : %s").
void DrawPageText(HWND window, HDC dc, const PageText& text, const char* value);

} // namespace feedback
