#include "feedback/app/PageText.h"

#include "suite/drawing/DrawTextInFont.h"

#include "platform/core/CString.h"
#include "platform/gdi/Text.h"

#include <algorithm>
#include <string>
#include <string_view>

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

RECT AddValueLine(PaintedTexts& texts, const PageText& line, COLORREF colour, const char* value, HWND page)
{
    PageText wider = line;
    RECT client {};
    if (page != nullptr && GetClientRect(page, &client)) {
        // A page shows only as wide as its container's client area: the rest lies under its scroll bar.
        RECT shown {};
        if (const HWND container = GetParent(page); container != nullptr && GetClientRect(container, &shown))
            client.right = std::min(client.right, shown.right);
        wider.rect.right = std::max(line.rect.right, client.right - kPageMargin);
    }
    const HDC dc = page != nullptr ? GetDC(page) : nullptr;
    const bool bold = (line.style & kPageBold) != 0;
    const bool italic = (line.style & kPageItalic) != 0;
    // A caption before the value ("CPU Type   :  %s") stands on its own, and the value's lines break
    // under the value itself, not under the caption.
    const std::string_view format(line.text);
    const std::size_t slot = format.find("%s");
    if (dc != nullptr && slot != std::string_view::npos && slot > 0) {
        const std::string caption(format.substr(0, slot));
        RECT captionRect = wider.rect;
        DrawTextInFont(page, dc, line.size, bold, italic, caption.c_str(), &captionRect, DT_CALCRECT | DT_SINGLELINE);
        texts.push_back({ CString(caption), wider.rect, line.size, line.style, colour });
        wider.text = line.text + slot;
        wider.rect.left = captionRect.right;
    }
    AddPainted(texts, { &wider, 1 }, colour, value);
    RECT measured = wider.rect;
    if (dc != nullptr) {
        const PaintedText& added = texts.back();
        DrawTextInFont(page, dc, added.size, bold, italic, added.text.c_str(), &measured, DT_CALCRECT | DT_WORDBREAK);
        ReleaseDC(page, dc);
    }
    return measured;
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
