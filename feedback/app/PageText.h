#pragma once
// The pages' painted texts: word-wrapped, transparent, in the suite's text painter, and the colour
// changes between black and the headings' dark red.

#include "platform/core/CString.h"
#include "platform/gdi/Gdi.h"
#include "platform/win32/Types.h"

#include <span>
#include <vector>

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

// A text as a window paints it: its own copy of the words (formatted with a value where it has
// one) and its colour.
struct PaintedText {
    CString text;
    RECT rect;
    int size;
    unsigned style;
    COLORREF colour;
};
using PaintedTexts = std::vector<PaintedText>;

// Adds texts in one colour; a text with a "%s" takes `value`.
void AddPainted(PaintedTexts& texts, std::span<const PageText> add, COLORREF colour, const char* value = nullptr);
// Adds a text with its value that may run on to the right edge of what shows of `page` (less the
// left margin) before it breaks: the longest processor description (a clone with a four-digit clock)
// is wider than the column the page was drawn for. Answers where its lines end, as laid out.
RECT AddValueLine(PaintedTexts& texts, const PageText& line, COLORREF colour, const char* value, HWND page);
// Paints them in order, each in its colour.
void DrawPainted(HWND window, HDC dc, const PaintedTexts& texts);

void DrawPageText(HWND window, HDC dc, const PageText& text);
// Draws a text formatted with one argument (as "Your Score (Korrel only) : %s").
void DrawPageText(HWND window, HDC dc, const PageText& text, const char* value);

} // namespace feedback
