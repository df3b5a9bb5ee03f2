// Edit controls: typing any character (the text is UTF-8; WM_CHAR brings code points), the caret
// placed by a click and moving by whole characters or (with Ctrl) words, a selection made whole
// (also by Ctrl+A), empty, dragged or extended with Shift, a length limit in characters, cut, copy and paste through the desktop's
// clipboard; a multi-line control wraps its text, keeps the caret's line in view and, with
// ES_WANTRETURN, takes Enter.

#include "platform/ui/controls/ControlKit.h"
#include "platform/ui/controls/EditLines.h"

#include "platform/core/TextEncoding.h"
#include "platform/display/Events.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Clipboard.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace ui {

namespace {

struct EditState {
    std::size_t caret { 0 };
    std::size_t selStart { 0 };
    std::size_t selEnd { 0 };
    std::size_t limit { 30000 };
    std::size_t topLine { 0 }; // multi-line: the first line shown
    std::size_t followedCaret { SIZE_MAX }; // the caret the shown lines were last scrolled to
    bool focused { false };
    bool dragging { false }; // the left button went down in the control and holds the capture
};

bool IsMultiLine(DWORD style)
{
    return (style & ES_MULTILINE) != 0;
}

DWORD EditStyleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
}

std::string& TextRef(HWND window)
{
    return Find(window)->title;
}

void Changed(HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
    Notify(window, EN_UPDATE);
    Notify(window, EN_CHANGE);
}

// Replaces the selection with `text`, within the limit (in characters; a text cut short ends
// with a whole character).
bool ReplaceSelection(HWND window, EditState& s, std::string text)
{
    std::string& value = TextRef(window);
    const std::size_t a = std::min(s.selStart, s.selEnd);
    const std::size_t b = std::max(s.selStart, s.selEnd);
    const std::size_t kept = EditCharacterCount(value) - EditCharacterCount(std::string_view(value).substr(a, b - a));
    const std::size_t room = s.limit - std::min(s.limit, kept);
    bool cut = false;
    if (EditCharacterCount(text) > room) {
        std::size_t bytes = EditBytesOf(text, room);
        // A line break goes whole or not at all.
        if (bytes > 0 && text[bytes - 1] == '\r' && bytes < text.size() && text[bytes] == '\n')
            --bytes;
        text.resize(bytes);
        cut = true;
    }
    value.replace(a, b - a, text);
    s.caret = a + text.size();
    s.selStart = s.selEnd = s.caret;
    if (cut)
        Notify(window, EN_MAXTEXT);
    return !text.empty() || a != b;
}

bool HasSelection(const EditState& s)
{
    return s.selStart != s.selEnd;
}

std::string SelectedText(HWND window, const EditState& s)
{
    const std::size_t a = std::min(s.selStart, s.selEnd);
    const std::size_t b = std::max(s.selStart, s.selEnd);
    return TextRef(window).substr(a, b - a);
}

// Text from the clipboard as the control takes it: a single-line control takes the first line.
std::string PastedText(DWORD style)
{
    std::string text = TextFromClipboard();
    if (!(style & ES_MULTILINE))
        text.resize(std::min(text.size(), text.find("\r\n")));
    return text;
}

// Draws a line of text with the selection's part from a to b (offsets into the line) highlighted.
void DrawEditText(HWND window, HDC hdc, const std::string& shown, std::size_t a, std::size_t b, RECT text, int top,
    int height, COLORREF color)
{
    const UINT format = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;
    if (a == b) {
        DrawTextIn(hdc, shown, text, format, color, FontOf(window));
        return;
    }
    SIZE x0 {}, x1 {};
    GetTextExtentPoint32A(hdc, shown.c_str(), static_cast<int>(a), &x0);
    GetTextExtentPoint32A(hdc, shown.c_str(), static_cast<int>(b), &x1);
    FillSolid(hdc, RECT { text.left + x0.cx, top, text.left + x1.cx, top + height }, kSelection);
    DrawTextIn(hdc, shown.substr(0, a), text, format, kText, FontOf(window));
    RECT mid = text;
    mid.left += x0.cx;
    DrawTextIn(hdc, shown.substr(a, b - a), mid, format, kHighlight, FontOf(window));
    RECT end = text;
    end.left += x1.cx;
    DrawTextIn(hdc, shown.substr(b), end, format, kText, FontOf(window));
}

// The text wrapped into lines from the top, scrolled so that the caret's line shows.
void PaintMultiLineEdit(HWND window, HDC hdc, EditState& s, const std::string& shown, const RECT& r, COLORREF color)
{
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    const int height = std::max<int>(1, tm.tmHeight);
    const std::vector<EditLine> lines = WrapEditLines(hdc, shown, r.right - r.left - 4);
    const std::size_t shownLines = static_cast<std::size_t>(std::max(1, (r.bottom - r.top - 2) / height));
    const std::size_t caretLine = EditLineOf(lines, s.caret);
    // Scrolled to the caret when it moved; the wheel scrolls away from it meanwhile.
    if (s.caret != s.followedCaret) {
        if (caretLine < s.topLine)
            s.topLine = caretLine;
        if (caretLine >= s.topLine + shownLines)
            s.topLine = caretLine + 1 - shownLines;
        s.followedCaret = s.caret;
    }
    s.topLine = std::min(s.topLine, lines.size() > shownLines ? lines.size() - shownLines : 0);
    const std::size_t a = std::min(s.selStart, s.selEnd);
    const std::size_t b = std::max(s.selStart, s.selEnd);
    for (std::size_t i = s.topLine; i < lines.size() && i <= s.topLine + shownLines; ++i) {
        const EditLine& line = lines[i];
        const int top = 1 + static_cast<int>(i - s.topLine) * height;
        const std::string text = shown.substr(line.start, line.end - line.start);
        const std::size_t la = std::clamp(a, line.start, line.end) - line.start;
        const std::size_t lb = std::clamp(b, line.start, line.end) - line.start;
        const RECT place { 2, top, r.right, top + height };
        DrawEditText(window, hdc, text, s.focused ? la : 0, s.focused ? lb : 0, place, top, height, color);
        if (s.focused && a == b && i == caretLine) {
            SIZE before {};
            GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(s.caret - line.start), &before);
            FillSolid(hdc, RECT { 2 + before.cx, top, 3 + before.cx, top + height }, kText);
        }
    }
}

// The caret one line up or down in a multi-line control, as near its place across as the line allows.
std::size_t EditCaretOnNextLine(HWND window, const std::string& value, std::size_t caret, bool down)
{
    HDC hdc = GetDC(window);
    if (hdc == nullptr)
        return caret;
    HGDIOBJ old = SelectObject(hdc, FontOf(window));
    const RECT r = ClientOf(window);
    const std::vector<EditLine> lines = WrapEditLines(hdc, value, r.right - r.left - 4);
    const std::size_t line = EditLineOf(lines, caret);
    std::size_t moved = caret;
    if (down ? line + 1 < lines.size() : line > 0) {
        SIZE across {};
        GetTextExtentPoint32A(hdc, value.c_str() + lines[line].start, static_cast<int>(caret - lines[line].start), &across);
        moved = EditOffsetAt(hdc, value, lines[down ? line + 1 : line - 1], across.cx);
    }
    SelectObject(hdc, old);
    ReleaseDC(window, hdc);
    return moved;
}

// What the control shows of its text: a password shows a star for each character.
bool ShowsStars(DWORD style)
{
    return (style & ES_PASSWORD) && !IsMultiLine(style);
}

// How far a single-line control's text is scrolled left so that the caret (an offset into the
// shown text) stays in view.
int SingleLineScroll(HDC hdc, const std::string& shown, std::size_t caret, int width)
{
    SIZE before {};
    GetTextExtentPoint32A(hdc, shown.c_str(), static_cast<int>(std::min(caret, shown.size())), &before);
    return std::max(0, static_cast<int>(before.cx) - width);
}

// The text offset nearest to a point of the control's client area: the caret's place for a click.
std::size_t EditOffsetAtPoint(HWND window, const EditState& s, const std::string& value, DWORD style, int x, int y)
{
    HDC hdc = GetDC(window);
    if (hdc == nullptr)
        return s.caret;
    HGDIOBJ old = SelectObject(hdc, FontOf(window));
    const RECT r = ClientOf(window);
    const int width = r.right - r.left - 4;
    std::size_t offset = s.caret;
    if (IsMultiLine(style)) {
        TEXTMETRICA tm {};
        GetTextMetricsA(hdc, &tm);
        const int height = std::max<int>(1, tm.tmHeight);
        const std::vector<EditLine> lines = WrapEditLines(hdc, value, width);
        const std::size_t below = y > 1 ? static_cast<std::size_t>((y - 1) / height) : 0;
        const std::size_t line = std::min(s.topLine + below, lines.size() - 1);
        offset = EditOffsetAt(hdc, value, lines[line], x - 2);
    } else if (ShowsStars(style)) {
        const std::size_t count = EditCharacterCount(value);
        const std::string shown(count, '*');
        const std::size_t caret = EditCharacterCount(std::string_view(value).substr(0, s.caret));
        const int scroll = SingleLineScroll(hdc, shown, caret, width);
        offset = EditBytesOf(value, EditOffsetAt(hdc, shown, EditLine { 0, shown.size() }, x - 2 + scroll));
    } else {
        const int scroll = SingleLineScroll(hdc, value, s.caret, width);
        offset = EditOffsetAt(hdc, value, EditLine { 0, value.size() }, x - 2 + scroll);
    }
    SelectObject(hdc, old);
    ReleaseDC(window, hdc);
    return offset;
}

// The start or end of the line the caret is on, in a multi-line control (its whole text otherwise).
std::size_t EditLineEdge(HWND window, const std::string& value, std::size_t caret, bool end)
{
    HDC hdc = GetDC(window);
    if (hdc == nullptr)
        return end ? value.size() : 0;
    HGDIOBJ old = SelectObject(hdc, FontOf(window));
    const RECT r = ClientOf(window);
    const std::vector<EditLine> lines = WrapEditLines(hdc, value, r.right - r.left - 4);
    const EditLine& line = lines[EditLineOf(lines, caret)];
    SelectObject(hdc, old);
    ReleaseDC(window, hdc);
    return end ? line.end : line.start;
}

void PaintEdit(HWND window)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    auto* s = StateOf<EditState>(window);
    RECT r = ClientOf(window);
    const DWORD style = EditStyleOf(window);
    const bool plain = IsWindowEnabled(window) && !(style & ES_READONLY);
    HBRUSH brush = ControlColours(window, hdc, plain ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    FillRect(hdc, &r, brush);
    std::string shown = TextRef(window);
    // A password shows a star for each character; the caret and selection count characters then.
    const bool password = ShowsStars(style);
    auto shownAt = [&](std::size_t at) {
        return password ? EditCharacterCount(std::string_view(shown).substr(0, std::min(at, shown.size()))) : at;
    };
    const std::size_t caret = shownAt(s->caret);
    const std::size_t a = shownAt(std::min(s->selStart, s->selEnd));
    const std::size_t b = shownAt(std::max(s->selStart, s->selEnd));
    if (password)
        shown.assign(EditCharacterCount(shown), '*');
    HGDIOBJ old = SelectObject(hdc, FontOf(window));
    if (IsMultiLine(style)) {
        PaintMultiLineEdit(window, hdc, *s, shown, r, IsWindowEnabled(window) ? GetTextColor(hdc) : kGrayText);
        SelectObject(hdc, old);
        EndPaint(window, &ps);
        return;
    }
    SIZE before {};
    GetTextExtentPoint32A(hdc, shown.c_str(), static_cast<int>(std::min(caret, shown.size())), &before);
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    const int scroll = SingleLineScroll(hdc, shown, caret, r.right - r.left - 4);
    const int top = std::max<int>(1, (r.bottom - tm.tmHeight) / 2);
    RECT text { 2 - scroll, top, r.right + 4096, top + tm.tmHeight };
    DrawEditText(window, hdc, shown, s->focused ? a : 0, s->focused ? b : 0, text, top, tm.tmHeight,
        IsWindowEnabled(window) ? GetTextColor(hdc) : kGrayText);
    if (s->focused && a == b) {
        const int x = text.left + before.cx;
        FillSolid(hdc, RECT { x, top, x + 1, top + tm.tmHeight }, kText);
    }
    SelectObject(hdc, old);
    EndPaint(window, &ps);
}

} // namespace

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ManageState<EditState>(window, message)) {
        if (message == WM_NCCREATE) {
            DefWindowProcA(window, message, wParam, lParam);
            auto* s = StateOf<EditState>(window);
            s->caret = s->selStart = s->selEnd = TextRef(window).size();
            return TRUE;
        }
        return 0;
    }
    auto* s = StateOf<EditState>(window);
    const DWORD style = EditStyleOf(window);
    std::string& value = TextRef(window);
    switch (message) {
    case WM_PAINT:
        PaintEdit(window);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        // Enter makes a new line in a multi-line control that wants it, rather than pressing the
        // dialog's default button.
        if (IsMultiLine(style) && (style & ES_WANTRETURN) && wParam == VK_RETURN)
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        DefWindowProcA(window, message, wParam, lParam);
        s->caret = s->selStart = s->selEnd = 0;
        s->topLine = 0;
        Changed(window);
        return TRUE;
    }
    case WM_SETFOCUS:
        s->focused = true;
        s->selStart = 0;
        s->selEnd = s->caret = value.size();
        InvalidateRect(window, nullptr, FALSE);
        Notify(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        s->selStart = s->selEnd = s->caret;
        InvalidateRect(window, nullptr, FALSE);
        Notify(window, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        // The caret goes where the click is; with Shift the selection reaches there from where it
        // began. Held down, the button drags the selection's end along.
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        const bool extend = (wParam & display::MK_SHIFT) != 0 && s->focused;
        const std::size_t anchor = HasSelection(*s) ? s->selStart : s->caret;
        SetFocus(window);
        s->caret = EditOffsetAtPoint(window, *s, value, style, x, y);
        s->selStart = extend ? anchor : s->caret;
        s->selEnd = s->caret;
        s->dragging = true;
        SetCapture(window);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->dragging && (wParam & display::MK_LBUTTON)) {
            const std::size_t at = EditOffsetAtPoint(window, *s, value, style, static_cast<short>(LOWORD(lParam)),
                static_cast<short>(HIWORD(lParam)));
            if (at != s->caret) {
                s->caret = s->selEnd = at;
                InvalidateRect(window, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->dragging) {
            s->dragging = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CHAR: {
        const UINT ch = static_cast<UINT>(wParam);
        // Ctrl+A selects the whole text, the caret at its end.
        if (ch == 1) {
            s->selStart = 0;
            s->selEnd = s->caret = value.size();
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        // The keys' control characters: Ctrl+C, Ctrl+V and Ctrl+X.
        if (ch == 3 || ch == 0x16 || ch == 0x18) {
            SendMessageA(window, ch == 3 ? WM_COPY : ch == 0x16 ? WM_PASTE
                                                                : WM_CUT,
                0, 0);
            return 0;
        }
        if (style & ES_READONLY)
            return 0;
        if (ch == 13 && IsMultiLine(style) && (style & ES_WANTRETURN)) {
            if (ReplaceSelection(window, *s, "\r\n"))
                Changed(window);
            return 0;
        }
        if (ch == 8) {
            // One character back: a whole UTF-8 sequence, a line break whole.
            if (!HasSelection(*s)) {
                s->selStart = s->caret - EditStepBefore(value, s->caret);
                s->selEnd = s->caret;
            }
            if (ReplaceSelection(window, *s, ""))
                Changed(window);
            return 0;
        }
        if (ch < 32 || (ch >= 127 && ch < 0xA0) || ch > 0x10FFFF)
            return 0;
        if ((style & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
            MessageBeep(0);
            return 0;
        }
        char32_t c = ch;
        if ((style & ES_UPPERCASE) && c < 0x80)
            c = static_cast<char32_t>(std::toupper(static_cast<int>(c)));
        if ((style & ES_LOWERCASE) && c < 0x80)
            c = static_cast<char32_t>(std::tolower(static_cast<int>(c)));
        std::string typed;
        tarvik::AppendUtf8(typed, c);
        if (ReplaceSelection(window, *s, typed))
            Changed(window);
        return 0;
    }
    case WM_KEYDOWN: {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool control = GetKeyState(VK_CONTROL) < 0;
        switch (wParam) {
        case VK_LEFT:
            // With Ctrl by words; a password's words are not shown, so it goes to its start.
            if (control)
                s->caret = ShowsStars(style) ? 0 : EditWordStartBefore(value, s->caret);
            else
                s->caret -= EditStepBefore(value, s->caret);
            break;
        case VK_RIGHT:
            if (control)
                s->caret = ShowsStars(style) ? value.size() : EditNextWordStart(value, s->caret);
            else
                s->caret += EditStepAt(value, s->caret);
            break;
        case VK_UP:
        case VK_DOWN:
            if (!IsMultiLine(style))
                return 0;
            s->caret = EditCaretOnNextLine(window, value, s->caret, wParam == VK_DOWN);
            break;
        case VK_HOME:
        case VK_END:
            // The caret's line in a multi-line control; with Ctrl, and in a single line, the text.
            if (IsMultiLine(style) && !control)
                s->caret = EditLineEdge(window, value, s->caret, wParam == VK_END);
            else
                s->caret = wParam == VK_END ? value.size() : 0;
            break;
        case VK_INSERT:
            // Shift+Insert pastes, Ctrl+Insert copies.
            if (shift || control)
                SendMessageA(window, shift ? WM_PASTE : WM_COPY, 0, 0);
            return 0;
        case VK_DELETE:
            if (shift) {
                SendMessageA(window, WM_CUT, 0, 0);
                return 0;
            }
            if (style & ES_READONLY)
                return 0;
            if (!HasSelection(*s) && s->caret < value.size()) {
                s->selStart = s->caret;
                s->selEnd = s->caret + EditStepAt(value, s->caret);
            }
            if (ReplaceSelection(window, *s, ""))
                Changed(window);
            return 0;
        default:
            return 0;
        }
        // With Shift held the caret takes the selection's moving end along; the other end stays.
        if (shift) {
            s->selEnd = s->caret;
        } else {
            s->selStart = s->selEnd = s->caret;
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_COPY:
        // A password is not handed out.
        if (HasSelection(*s) && !(style & ES_PASSWORD))
            PutTextOnClipboard(SelectedText(window, *s));
        return 0;
    case WM_CUT:
    case WM_CLEAR:
        if ((style & ES_READONLY) || !HasSelection(*s))
            return 0;
        if (message == WM_CUT && !(style & ES_PASSWORD))
            PutTextOnClipboard(SelectedText(window, *s));
        if (ReplaceSelection(window, *s, ""))
            Changed(window);
        return 0;
    case WM_PASTE:
        if (style & ES_READONLY)
            return 0;
        if (ReplaceSelection(window, *s, PastedText(style)))
            Changed(window);
        return 0;
    case EM_GETSEL: {
        const auto a = static_cast<DWORD>(std::min(s->selStart, s->selEnd));
        const auto b = static_cast<DWORD>(std::max(s->selStart, s->selEnd));
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = a;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = b;
        return MAKELONG(static_cast<int>(a), static_cast<int>(b));
    }
    case EM_SETSEL: {
        const auto size = static_cast<long long>(value.size());
        long long a = static_cast<long long>(static_cast<INT_PTR>(wParam));
        long long b = static_cast<long long>(lParam);
        if (a < 0) {
            s->selStart = s->selEnd = s->caret;
        } else {
            if (b < 0 || b > size)
                b = size;
            a = std::min(a, size);
            // Offsets inside a character go to its start.
            s->selStart = EditCharacterStart(value, static_cast<std::size_t>(a));
            s->selEnd = s->caret = EditCharacterStart(value, static_cast<std::size_t>(b));
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case EM_REPLACESEL:
        if (ReplaceSelection(window, *s, lParam ? reinterpret_cast<const char*>(lParam) : ""))
            Changed(window);
        return 0;
    case EM_LIMITTEXT:
        s->limit = wParam == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s->limit);
    case WM_MOUSEWHEEL:
        if (!IsMultiLine(style))
            return DefWindowProcA(window, message, wParam, lParam);
        {
            const int lines = 3 * (static_cast<short>(HIWORD(wParam)) / 120);
            s->topLine = lines > 0 ? s->topLine - std::min<std::size_t>(s->topLine, static_cast<std::size_t>(lines))
                                   : s->topLine + static_cast<std::size_t>(-lines);
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(s->topLine);
    case EM_SETREADONLY:
        SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
