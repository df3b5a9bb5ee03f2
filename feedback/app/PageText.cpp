#include "feedback/app/PageText.h"

#include "suite/drawing/DrawTextInFont.h"

#include "platform/core/CString.h"
#include "platform/gdi/Text.h"

namespace feedback {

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
