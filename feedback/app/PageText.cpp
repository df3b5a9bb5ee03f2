#include "feedback/app/PageText.h"

#include "suite/drawing/DrawTextInFont.h"

#include "platform/core/CString.h"
#include "platform/gdi/Text.h"

#include <algorithm>

namespace feedback {

namespace {

// The pages' texts start 6 pixels in from the left; a value line keeps as much from the right.
constexpr LONG kPageMargin = 6;

} // namespace

void AddPainted(PaintedTexts& texts, std::span<const PageText> add, COLORREF colour, const char* value)
{
    for (const auto& text : add) {
        CString words;
        if (value != nullptr)
            words.Format(text.text, value);
        else
            words = text.text;
        texts.push_back({ words, text.rect, text.size, text.style, colour });
    }
}

void AddValueLine(PaintedTexts& texts, const PageText& line, COLORREF colour, const char* value, HWND page)
{
    PageText wider = line;
    RECT client {};
    if (page != nullptr && GetClientRect(page, &client))
        wider.rect.right = std::max(line.rect.right, client.right - kPageMargin);
    AddPainted(texts, { &wider, 1 }, colour, value);
}

void DrawPainted(HWND window, HDC dc, const PaintedTexts& texts)
{
    for (const auto& text : texts) {
        SetTextColor(dc, text.colour);
        DrawPageText(window, dc, { text.text.c_str(), text.rect, text.size, text.style });
    }
}

void DrawPageText(HWND window, HDC dc, const PageText& text)
{
    RECT rect = text.rect;
    DrawTextInFont(window, dc, text.size, (text.style & kPageBold) != 0, (text.style & kPageItalic) != 0, text.text,
        &rect, DT_WORDBREAK);
}

void DrawPageText(HWND window, HDC dc, const PageText& text, const char* value)
{
    CString line;
    line.Format(text.text, value);
    PageText formatted = text;
    formatted.text = line.c_str();
    DrawPageText(window, dc, formatted);
}

} // namespace feedback
