/*
 * A one-line text input control. Create finds its picture and sets the text width limit. OnChar
 * appends typed code points as UTF-8 while they fit, and OnKeyDown removes the last character on
 * backspace. Tick blinks the caret while the field is focused, and Draw paints the picture, the
 * text and the caret. A click inside focuses the field and a click elsewhere takes the focus away.
 */
#include "zolt/shell/TextField.h"

#include "zolt/shell/ShellServices.h"

#include "zolt/world/Resourcer.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzySprite.h"

#include "platform/core/TextEncoding.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/win32/Time.h"

namespace {

// The backspace code, handled in OnKeyDown and refused in OnChar.
constexpr unsigned int kBack = 8;

}

zoltTextField::zoltTextField()
{
    controlType = kControlTextField;
}

bool zoltTextField::Create(int x, int y, const char* pictureName, bool focused)
{
    controlType = kControlTextField;
    m_x = x;
    m_y = y;
    m_picture = pictureName ? TheResourcer().sprites.Find(pictureName) : nullptr;
    m_focused = focused && m_picture != nullptr;
    // Text is drawn 4 pixels in from each side, so a 120-pixel picture leaves 112 for text.
    m_maxTextWidth = m_picture ? m_picture->GetFrameWidth() - 8 : 0;
    // The caret first changes one interval after creation.
    m_lastCaretChange = timeGetTime();
    return m_picture != nullptr;
}

bool zoltTextField::IsRefused(unsigned int character)
{
    // Backspace and carriage return make OnChar answer false, which leaves them to the owner.
    return character == kBack || character == 13;
}

bool zoltTextField::HoldsFloorNameRefusal(std::string_view text)
{
    return text.find_first_of(kFloorNameRefused) != std::string_view::npos;
}

int zoltTextField::TextWidth(const std::string& text)
{
    // A memory context with the field's font measures the text without needing a surface; the
    // width is 0 if the context cannot be made.
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return 0;
    SelectObject(dc, zolt::Services().fontTiny);
    SIZE size {};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    DeleteDC(dc);
    return size.cx;
}

bool zoltTextField::HitTest(int x, int y, int originX, int originY)
{
    if (m_picture == nullptr)
        return false;
    const int left = originX + m_x;
    const int top = originY + m_y;
    return x >= left && x <= left + m_picture->GetFrameWidth() && y >= top && y <= top + m_picture->GetFrameHeight();
}

void zoltTextField::Draw(rtzyDirectDrawSurface4* surface, int originX, int originY)
{
    if (m_picture == nullptr || surface == nullptr)
        return;
    const int left = originX + m_x;
    const int top = originY + m_y;
    m_picture->m_currentFrame = 0;
    m_picture->SetPosition(left, top);
    m_picture->Draw(*surface, false);

    HDC dc = nullptr;
    if (!surface->GetDC(&dc))
        return;
    SelectObject(dc, zolt::Services().fontTiny);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(255, 255, 255));
    // Text is clipped to the width limit and to a 14-pixel strip starting 2 below the top.
    const RECT clip { left + 4, top + 2, left + 4 + m_maxTextWidth, top + 16 };
    ExtTextOutA(dc, left + 4, top + 2, ETO_CLIPPED, &clip, m_text.c_str(), UINT(m_text.size()), nullptr);
    if (m_focused && m_caretVisible) {
        SIZE size {};
        GetTextExtentPoint32A(dc, m_text.c_str(), int(m_text.size()), &size);
        SetBkMode(dc, TRANSPARENT);
        // The caret goes right after the measured text, one pixel higher, over a transparent
        // background.
        ExtTextOutA(dc, left + 4 + size.cx, top + 1, ETO_CLIPPED, &clip, "|", 1, nullptr);
    }
    surface->ReleaseDC(dc);
}

void zoltTextField::Tick()
{
    if (!m_focused)
        return;
    const DWORD now = timeGetTime();
    // Unsigned subtraction keeps the interval right across the wrap of the millisecond counter.
    if (now - m_lastCaretChange >= kCaretInterval) {
        m_caretVisible = !m_caretVisible;
        m_lastCaretChange = now;
    }
}

bool zoltTextField::OnLButtonDown(int, int x, int y, int originX, int originY)
{
    // A click outside the field takes the focus away.
    m_focused = HitTest(x, y, originX, originY);
    return m_focused;
}

bool zoltTextField::OnKeyDown(unsigned int nChar, unsigned int, unsigned int)
{
    if (!m_focused)
        return false;
    if (nChar == kBack && !m_text.empty()) {
        // A whole character, however many bytes it takes.
        std::size_t end = m_text.size() - 1;
        // UTF-8 continuation bytes have the form 10xxxxxx: for "é" (C3 A9), end steps from A9 back
        // to C3 and both bytes go.
        while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
            --end;
        m_text.erase(end);
    }
    // A focused field claims every key-down, whether it edited the text or not.
    return true;
}

bool zoltTextField::OnChar(unsigned int nChar, unsigned int, unsigned int)
{
    if (m_picture == nullptr || IsRefused(nChar))
        return false;
    // Characters arrive as code points; the text is UTF-8. Control characters are no name's.
    if (nChar < 0x20 || (nChar >= 0x7F && nChar < 0xA0) || nChar > 0x10FFFF)
        return true;
    std::string longer = m_text;
    tarvik::AppendUtf8(longer, static_cast<char32_t>(nChar));
    // The caret's width is counted too, and the result must stay strictly below the limit.
    if (TextWidth(longer + "|") < m_maxTextWidth)
        m_text = longer;
    return true;
}
