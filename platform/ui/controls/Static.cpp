// Static controls: text, icons, pictures, rectangles and frames.

#include "platform/ui/controls/ControlKit.h"

#include "platform/ui/Resources.h"

#include <cstdlib>

namespace ui {

namespace {

// icon and bitmap are what gets drawn, whichever side owns them.
struct StaticState {
    HICON icon { nullptr };
    HBITMAP bitmap { nullptr };
    // The picture the control loaded itself from its text ("#123"): a copy of its own, which
    // goes with the control. One given by message stays its giver's.
    HICON loadedIcon { nullptr };
    HBITMAP loadedBitmap { nullptr };
    StaticState() = default;
    // Not copyable, since each copy's destructor would free the same loaded handles.
    StaticState(const StaticState&) = delete;
    StaticState& operator=(const StaticState&) = delete;
    ~StaticState()
    {
        if (loadedIcon != nullptr)
            DestroyIcon(loadedIcon);
        if (loadedBitmap != nullptr)
            DeleteObject(loadedBitmap);
    }
};

// The system's own icons are shared by everyone and never destroyed.
bool IsStockIconId(LPCSTR name)
{
    // The name is an integer id rather than a string, and it is tested against the range of stock
    // icon ids.
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    return id >= IDI_APPLICATION_ID && id <= IDI_ASTERISK_ID;
}

// "#123" names resource 123.
LPCSTR ResourceName(const std::string& text)
{
    // Needs at least one character after '#'. The number is cut to 16 bits, and "#abc" gives id 0.
    if (text.size() > 1 && text[0] == '#')
        return MAKEINTRESOURCEA(static_cast<WORD>(std::atoi(text.c_str() + 1)));
    return nullptr;
}

void PaintStatic(HWND window)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    auto* state = StateOf<StaticState>(window);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    RECT r = ClientOf(window);
    // The brush and the DC's text colour come from ControlColours for WM_CTLCOLORSTATIC, and the
    // backgrounds and text below use them.
    HBRUSH brush = ControlColours(window, hdc, WM_CTLCOLORSTATIC);
    switch (style & SS_TYPEMASK) {
    case SS_ICON:
        FillRect(hdc, &r, brush);
        // The icon is drawn at the top-left corner over the filled background.
        if (state->icon != nullptr)
            DrawIconEx(hdc, 0, 0, state->icon, 0, 0, 0, nullptr, DI_NORMAL);
        break;
    case SS_BITMAP:
        if (state->bitmap != nullptr) {
            BITMAP info {};
            GetObject(state->bitmap, sizeof info, &info);
            HDC source = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(source, state->bitmap);
            int x = 0, y = 0;
            // Only a centred bitmap fills the background first; for example, a 40x20 bitmap in a
            // 100x60 client goes at 30,20. Otherwise the bitmap is copied to the corner at its own
            // size with nothing filled around it.
            if (style & SS_CENTERIMAGE) {
                FillRect(hdc, &r, brush);
                x = (r.right - info.bmWidth) / 2;
                y = (r.bottom - info.bmHeight) / 2;
            }
            BitBlt(hdc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        }
        break;
    case SS_BLACKRECT:
        FillSolid(hdc, r, kDarkShadow);
        break;
    case SS_GRAYRECT:
        FillSolid(hdc, r, kShadow);
        break;
    case SS_WHITERECT:
        FillSolid(hdc, r, kHighlight);
        break;
    case SS_BLACKFRAME:
        Edge(hdc, r, kDarkShadow, kDarkShadow);
        break;
    case SS_GRAYFRAME:
        Edge(hdc, r, kShadow, kShadow);
        break;
    case SS_WHITEFRAME:
        Edge(hdc, r, kHighlight, kHighlight);
        break;
    // Draws two 1-pixel lines, shadow over highlight, along the top; the vertical kind does the
    // same along the left.
    case SS_ETCHEDHORZ:
        FillSolid(hdc, RECT { r.left, r.top, r.right, r.top + 1 }, kShadow);
        FillSolid(hdc, RECT { r.left, r.top + 1, r.right, r.top + 2 }, kHighlight);
        break;
    case SS_ETCHEDVERT:
        FillSolid(hdc, RECT { r.left, r.top, r.left + 1, r.bottom }, kShadow);
        FillSolid(hdc, RECT { r.left + 1, r.top, r.left + 2, r.bottom }, kHighlight);
        break;
    case SS_ETCHEDFRAME:
        // Calls Edge twice with the colours swapped.
        Edge(hdc, r, kShadow, kHighlight);
        Edge(hdc, r, kHighlight, kShadow);
        break;
    default: {
        FillRect(hdc, &r, brush);
        UINT format = DT_NOCLIP | DT_EXPANDTABS;
        const DWORD kind = style & SS_TYPEMASK;
        // Centre, right and left alignment wrap at words, and every other text kind draws one
        // line.
        if (kind == SS_CENTER)
            format |= DT_CENTER | DT_WORDBREAK;
        else if (kind == SS_RIGHT)
            format |= DT_RIGHT | DT_WORDBREAK;
        else if (kind == SS_LEFT)
            format |= DT_WORDBREAK;
        else
            format |= DT_SINGLELINE;
        if (style & SS_NOPREFIX)
            format |= DT_NOPREFIX;
        // Vertical centring also forces a single line.
        if (style & SS_CENTERIMAGE)
            format |= DT_VCENTER | DT_SINGLELINE;
        const std::string text = TextOf(window);
        // Enabled text uses the colour ControlColours set in the DC, and disabled text is drawn
        // through DisabledText.
        if (IsWindowEnabled(window))
            DrawTextIn(hdc, text, r, format, GetTextColor(hdc), FontOf(window));
        else
            DisabledText(hdc, text, r, format, FontOf(window));
        break;
    }
    }
    EndPaint(window, &ps);
}

} // namespace

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ManageState<StaticState>(window, message)) {
        if (message == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            auto* state = StateOf<StaticState>(window);
            const DWORD kind = static_cast<DWORD>(cs->style) & SS_TYPEMASK;
            const std::string text = cs->lpszName ? cs->lpszName : "";
            // For picture kinds, a "#n" title loads icon or bitmap n with no module handle. Any
            // other kind ignores it.
            if (LPCSTR name = ResourceName(text)) {
                if (kind == SS_ICON) {
                    state->icon = LoadIconA(nullptr, name);
                    // Stock icons are shared, so only other icons are recorded as the control's to
                    // destroy.
                    if (!IsStockIconId(name))
                        state->loadedIcon = state->icon;
                } else if (kind == SS_BITMAP) {
                    // A bitmap loaded here always belongs to the control.
                    state->bitmap = state->loadedBitmap = LoadBitmapA(nullptr, name);
                }
            }
            DefWindowProcA(window, message, wParam, lParam);
            // The picture kinds drop the "#n" title that DefWindowProcA stored, so it is not read
            // back as text.
            if (kind == SS_ICON || kind == SS_BITMAP)
                if (WindowPtr w = Find(window))
                    w->title.clear();
            // A bitmap sizes the control to its own width and height unless it is centred. An icon
            // control becomes 32 by 32 even with SS_CENTERIMAGE or when no icon loaded.
            if (state->bitmap != nullptr && !(cs->style & SS_CENTERIMAGE)) {
                // A picture sizes its control.
                BITMAP info {};
                GetObject(state->bitmap, sizeof info, &info);
                if (WindowPtr w = Find(window)) {
                    w->rect.right = w->rect.left + info.bmWidth;
                    w->rect.bottom = w->rect.top + info.bmHeight;
                }
            } else if (kind == SS_ICON) {
                if (WindowPtr w = Find(window)) {
                    w->rect.right = w->rect.left + 32;
                    w->rect.bottom = w->rect.top + 32;
                }
            }
            return TRUE;
        }
        return 0;
    }
    auto* state = StateOf<StaticState>(window);
    switch (message) {
    case WM_PAINT:
        PaintStatic(window);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NCHITTEST:
        // Without SS_NOTIFY the control is transparent to the mouse, so clicks go to the window
        // beneath it.
        return (GetWindowLongPtrA(window, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (GetWindowLongPtrA(window, GWL_STYLE) & SS_NOTIFY)
            Notify(window, STN_CLICKED);
        return 0;
    case WM_SETTEXT: {
        // DefWindowProcA stores the text, and the repaint shows it.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case STM_SETICON: {
        // Swaps in the caller's icon and returns the previous one. loadedIcon is untouched, so a
        // loaded icon is still destroyed with the control even after it is replaced.
        HICON old = state->icon;
        state->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(window, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(state->icon);
    case STM_SETIMAGE: {
        // IMAGE_BITMAP replaces the bitmap, and every other image type is taken as an icon.
        if (wParam == IMAGE_BITMAP) {
            HBITMAP old = state->bitmap;
            state->bitmap = reinterpret_cast<HBITMAP>(lParam);
            InvalidateRect(window, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        HICON old = state->icon;
        state->icon = reinterpret_cast<HICON>(lParam);
        InvalidateRect(window, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
        // Uses the same split as STM_SETIMAGE: IMAGE_BITMAP reads the bitmap and any other type
        // reads the icon.
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(state->bitmap) : reinterpret_cast<LRESULT>(state->icon);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
