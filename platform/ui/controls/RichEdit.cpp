// The rich-edit control: a window over richedit::RichText. The programs use it hidden, to build
// formatted text and stream it out; shown, it draws its text plainly.

#include "platform/richedit/RichText.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/controls/ControlKit.h"

#include <algorithm>

namespace ui {

namespace {

// Pieces the stream-out hands its callback at a time.
constexpr LONG kRichStreamPiece = 4096;

// Holds the formatted text that the messages below edit and stream out.
struct RichEditState {
    richedit::RichText text;
};

LRESULT StreamOut(RichEditState& s, UINT format, EDITSTREAM* stream)
{
    // Without a stream or a callback nothing is written and 0 is returned.
    if (stream == nullptr || stream->pfnCallback == nullptr)
        return 0;
    // SF_RTF streams the formatted text as RTF, and any other format streams the plain text.
    const std::string out = (format & SF_RTF) ? s.text.StreamOutRtf() : s.text.Text();
    std::size_t at = 0;
    stream->dwError = 0;
    // Hands out pieces of at most kRichStreamPiece bytes, so 10000 bytes go as 4096, 4096 and
    // 1808. dwError keeps the callback's last result.
    while (at < out.size()) {
        const auto piece = static_cast<LONG>(std::min<std::size_t>(kRichStreamPiece, out.size() - at));
        LONG written = 0;
        stream->dwError = stream->pfnCallback(stream->dwCookie,
            reinterpret_cast<LPBYTE>(const_cast<char*>(out.data() + at)), piece, &written);
        // A callback that stops, or takes nothing, ends the stream where it is.
        if (stream->dwError != 0 || written <= 0)
            break;
        // A callback that claims more than it was given only advances past that piece.
        at += static_cast<std::size_t>(std::min(written, piece));
    }
    // Returns the number of bytes the callbacks took.
    return static_cast<LRESULT>(at);
}

void PaintRichEdit(HWND window, RichEditState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    RECT r = ClientOf(window);
    FillSolid(hdc, r, kWindowBack);
    // Leaves a 2-pixel margin; the text wraps at words and '&' is drawn as itself.
    InflateRect(&r, -2, -2);
    DrawTextIn(hdc, s.text.Text(), r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX, kText, FontOf(window));
    EndPaint(window, &ps);
}

} // namespace

LRESULT RichEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ManageState<RichEditState>(window, message)) {
        // The window's creation title becomes the initial text.
        if (message == WM_NCCREATE) {
            const auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            if (cs->lpszName != nullptr)
                StateOf<RichEditState>(window)->text.SetText(cs->lpszName);
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return 0;
    }
    auto* s = StateOf<RichEditState>(window);
    // Messages that arrive with no state go to DefWindowProcA.
    if (s == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        PaintRichEdit(window, *s);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_SETTEXT:
        // A null lParam clears the text.
        s->text.SetText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case WM_GETTEXTLENGTH:
        return s->text.Length();
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char*>(lParam);
        if (out == nullptr || wParam == 0)
            return 0;
        const std::string text = s->text.Text();
        // wParam is the buffer size including room for the '\0'. For example, wParam 5 with "hello
        // world" copies "hell" and returns 4.
        const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        std::copy_n(text.data(), n, out);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case EM_SETSEL:
        // The start is read signed from wParam and the end from lParam.
        s->text.SetSel(static_cast<long>(static_cast<INT_PTR>(wParam)), static_cast<long>(lParam));
        return 0;
    case EM_EXSETSEL:
        // A null range leaves the selection as it is; either way the selection's end is returned.
        if (const auto* range = reinterpret_cast<const CHARRANGE*>(lParam))
            s->text.SetSel(range->cpMin, range->cpMax);
        return s->text.GetSel().second;
    case EM_GETSEL: {
        const auto [start, end] = s->text.GetSel();
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        // Each half of the result is capped at 0xFFFF, so a start of 70000 reads back as 65535,
        // while the DWORD pointers get the full values.
        return MAKELONG(std::min(start, 0xFFFFL), std::min(end, 0xFFFFL));
    }
    case EM_EXGETSEL:
        if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) {
            range->cpMin = s->text.GetSel().first;
            range->cpMax = s->text.GetSel().second;
        }
        return 0;
    case EM_REPLACESEL:
        s->text.ReplaceSel(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case EM_SETCHARFORMAT: {
        const auto* format = reinterpret_cast<const CHARFORMAT*>(lParam);
        if (format == nullptr)
            return FALSE;
        // SCF_ALL formats everything by selecting all, applying the format, then restoring the
        // caller's selection.
        if (wParam & SCF_ALL) {
            const auto saved = s->text.GetSel();
            s->text.SetSel(0, -1);
            s->text.SetSelectionCharFormat(*format);
            s->text.SetSel(saved.first, saved.second);
        } else {
            s->text.SetSelectionCharFormat(*format);
        }
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case EM_GETCHARFORMAT:
        if (auto* format = reinterpret_cast<CHARFORMAT*>(lParam)) {
            *format = wParam & SCF_SELECTION ? s->text.GetSelectionCharFormat() : richedit::RichText::DefaultFormat();
            format->cbSize = sizeof(CHARFORMAT);
            return static_cast<LRESULT>(format->dwMask);
        }
        return 0;
    case EM_STREAMOUT:
        return StreamOut(*s, static_cast<UINT>(wParam), reinterpret_cast<EDITSTREAM*>(lParam));
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
