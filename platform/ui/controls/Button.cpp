// Buttons: push buttons (with a picture when asked), check boxes, radio buttons and group boxes.

#include "platform/ui/controls/ControlKit.h"

#include "platform/display/VirtualKeys.h"

namespace ui {

namespace {

// Per-window state that ManageState creates and removes with the window; every handler reads it
// through StateOf.
struct ButtonState {
    // One of BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; only BM_SETCHECK changes it.
    WPARAM check { BST_UNCHECKED };
    bool pushed { false }; // drawn pressed
    bool tracking { false }; // the left button went down on it
    bool focused { false };
    // Pictures given by BM_SETIMAGE; each replaced handle is handed back to the caller.
    HBITMAP bitmap { nullptr };
    HICON icon { nullptr };
};

DWORD StyleOf(HWND window)
{
    return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
}

DWORD KindOf(HWND window)
{
    // Only the type bits of the style; the other style bits never affect the kind.
    return StyleOf(window) & BS_TYPEMASK;
}

bool IsPush(DWORD kind)
{
    // Owner-drawn and user buttons count as push buttons for dialog codes, so a dialog treats them
    // as pushable.
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW || kind == BS_USERBUTTON;
}

bool IsRadio(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool IsCheck(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

void DrawCheckMark(HDC hdc, int x, int y, COLORREF color)
{
    // The classic tick: seven columns, three pixels tall each.
    static constexpr int kRise[7] = { 2, 3, 4, 3, 2, 1, 0 };
    // Each column i is a 1-by-3 bar whose top sits kRise[i] below y, so the tick falls over the
    // first three columns and rises over the last four.
    for (int i = 0; i < 7; ++i)
        FillSolid(hdc, RECT { x + i, y + kRise[i], x + i + 1, y + kRise[i] + 3 }, color);
}

void PaintPush(HWND window, HDC hdc, ButtonState& s, RECT r)
{
    const bool isDefault = KindOf(window) == BS_DEFPUSHBUTTON;
    // The dark frame marks the default button, or whichever push button has focus.
    if (isDefault || s.focused)
        Edge(hdc, r, kDarkShadow, kDarkShadow);
    if (s.pushed) {
        Edge(hdc, r, kShadow, kShadow);
        FillSolid(hdc, r, kFace);
    } else {
        RaisedEdge(hdc, r);
        FillSolid(hdc, r, kFace);
    }
    RECT content = r;
    // While pressed, the picture or text shifts one pixel down and right, so the button looks
    // pushed in.
    if (s.pushed)
        OffsetRect(&content, 1, 1);
    const DWORD style = StyleOf(window);
    if ((style & BS_BITMAP) && s.bitmap != nullptr) {
        BITMAP info {};
        GetObject(s.bitmap, sizeof info, &info);
        HDC source = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(source, s.bitmap);
        // Centres the bitmap in the content area: content 0..75 wide and a bitmap 16 wide give x =
        // (0 + 75 - 16) / 2 = 29.
        BitBlt(hdc, (content.left + content.right - info.bmWidth) / 2, (content.top + content.bottom - info.bmHeight) / 2,
            info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    } else if ((style & BS_ICON) && s.icon != nullptr) {
        DrawIconEx(hdc, (content.left + content.right - s.icon->width) / 2,
            (content.top + content.bottom - s.icon->height) / 2, s.icon, 0, 0, 0, nullptr, DI_NORMAL);
    } else {
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (IsWindowEnabled(window))
            DrawTextIn(hdc, TextOf(window), content, format, kText, FontOf(window));
        else
            DisabledText(hdc, TextOf(window), content, format, FontOf(window));
    }
    if (s.focused) {
        RECT focus = r;
        // The focus dots sit three pixels inside the button's edge.
        InflateRect(&focus, -3, -3);
        FocusDots(hdc, focus);
    }
}

void PaintCheckOrRadio(HWND window, HDC hdc, ButtonState& s, RECT r, bool radio)
{
    constexpr int kBox = 13;
    // Centres the 13-pixel box vertically: a client 20 high gives top (0 + 20 - 13) / 2 = 3.
    const int top = (r.top + r.bottom - kBox) / 2;
    const bool enabled = IsWindowEnabled(window) != FALSE;
    // The inside turns to the face colour while pressed or disabled, and to the window colour
    // otherwise.
    const COLORREF inside = (s.pushed || !enabled) ? kFace : kWindowBack;
    if (radio) {
        // A sunken circle drawn with two half rings, and the dot.
        static constexpr const char* kRing[12] = { "    GGGG    ", "  GGDDDDGG  ", " GDD    DDH ", " GD      LH ",
            "GD        LH", "GD        LH", "GD        LH", "GD        LH", " GD      LH ", " GLL    LLH ",
            "  HHLLLLHH  ", "    HHHH    " };
        // Each letter of the 12 by 12 picture picks a colour; a blank takes the inside colour only
        // when it falls within the ring.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const char c = kRing[y][x];
                COLORREF color = inside;
                if (c == 'G')
                    color = kShadow;
                else if (c == 'D')
                    color = kDarkShadow;
                else if (c == 'H')
                    color = kHighlight;
                else if (c == 'L')
                    color = kLight;
                else {
                    // Inside the ring only.
                    const int dx = 2 * x - 11, dy = 2 * y - 11;
                    // Blanks in the corners are left unpainted: at x = 0, y = 0 the distance 121 +
                    // 121 = 242 exceeds 100 and is skipped, while at x = 5, y = 5 the distance is
                    // 2 and is filled.
                    if (dx * dx + dy * dy > 100)
                        continue;
                }
                FillSolid(hdc, RECT { r.left + x, top + y, r.left + x + 1, top + y + 1 }, color);
            }
        // Only BST_CHECKED shows the 4 by 4 dot; radio buttons have no indeterminate look.
        if (s.check == BST_CHECKED)
            FillSolid(hdc, RECT { r.left + 4, top + 4, r.left + 8, top + 8 }, enabled ? kText : kShadow);
    } else {
        RECT box { r.left, top, r.left + kBox, top + kBox };
        SunkenEdge(hdc, box);
        FillSolid(hdc, box, inside);
        // Both checked and indeterminate draw the tick; indeterminate and disabled draw it in the
        // shadow colour.
        if (s.check != BST_UNCHECKED)
            DrawCheckMark(hdc, box.left + 2, box.top + 2, s.check == BST_INDETERMINATE || !enabled ? kShadow : kText);
    }
    // The label starts four pixels right of the box or circle.
    RECT text { r.left + kBox + 4, r.top, r.right, r.bottom };
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    const std::string label = TextOf(window);
    if (enabled)
        DrawTextIn(hdc, label, text, format, kText, FontOf(window));
    else
        DisabledText(hdc, label, text, format, FontOf(window));
    if (s.focused && !label.empty()) {
        RECT measure = text;
        HDC m = hdc;
        HGDIOBJ old = SelectObject(m, FontOf(window));
        // DT_CALCRECT only measures, drawing nothing, so the focus rectangle can hug the label's
        // real width and height.
        DrawTextA(m, label.c_str(), -1, &measure, format | DT_CALCRECT);
        SelectObject(m, old);
        const int height = measure.bottom - measure.top;
        // The dots frame the measured text, one pixel out on every side and centred vertically on
        // the control.
        RECT focus { text.left - 1, (r.top + r.bottom - height) / 2 - 1, measure.right + 1, (r.top + r.bottom + height) / 2 + 1 };
        FocusDots(hdc, focus);
    } else if (s.focused) {
        // A button whose text its dialog draws itself: the mark goes round the box or circle.
        FocusDots(hdc, RECT { r.left, top - 1, std::min<LONG>(r.right, r.left + kBox + 1), top + kBox });
    }
}

// The parent draws the button in its state: pressed, focused, disabled.
void PaintOwnerDrawn(HWND window, HDC hdc, const ButtonState& s, RECT r)
{
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    draw.itemAction = ODA_DRAWENTIRE;
    // The state flags tell the parent how to draw: pressed sets ODS_SELECTED, focus sets
    // ODS_FOCUS, and a disabled window sets ODS_DISABLED.
    draw.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) | (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
    draw.hwndItem = window;
    draw.hDC = hdc;
    draw.rcItem = r;
    // With no parent there is nobody to draw it, and the button stays as its background fill.
    if (HWND parent = GetParent(window))
        SendMessageA(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

void PaintGroup(HWND window, HDC hdc, RECT r)
{
    const std::string label = TextOf(window);
    HGDIOBJ old = SelectObject(hdc, FontOf(window));
    SIZE size {};
    GetTextExtentPoint32A(hdc, label.c_str(), static_cast<int>(label.size()), &size);
    SelectObject(hdc, old);
    // The frame's top line runs through the middle of the label's height.
    RECT frame { r.left, r.top + size.cy / 2, r.right, r.bottom };
    Edge(hdc, frame, kShadow, kHighlight);
    // Two edges with the colours swapped give the etched double line.
    Edge(hdc, frame, kHighlight, kShadow);
    if (!label.empty()) {
        // The label's cell, eight pixels in from the left and four wider than the text, is filled
        // with the face colour so the frame line breaks behind it; the text then starts two pixels
        // in.
        RECT text { r.left + 8, r.top, r.left + 8 + size.cx + 4, r.top + size.cy };
        FillSolid(hdc, text, kFace);
        text.left += 2;
        DrawTextIn(hdc, label, text, DT_LEFT | DT_SINGLELINE, IsWindowEnabled(window) ? kText : kShadow, FontOf(window));
    }
}

void Paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (hdc == nullptr)
        return;
    auto* s = StateOf<ButtonState>(window);
    RECT r = ClientOf(window);
    const DWORD kind = KindOf(window);
    // ControlColours is always called, so the parent is asked for WM_CTLCOLORBTN even for a group
    // box, whose interior is then left unfilled so what lies behind shows through.
    HBRUSH brush = ControlColours(window, hdc, WM_CTLCOLORBTN);
    if (kind != BS_GROUPBOX)
        FillRect(hdc, &r, brush);
    if (kind == BS_GROUPBOX)
        PaintGroup(window, hdc, r);
    else if (IsCheck(kind) || IsRadio(kind))
        PaintCheckOrRadio(window, hdc, *s, r, IsRadio(kind));
    else if (kind == BS_OWNERDRAW)
        PaintOwnerDrawn(window, hdc, *s, r);
    else
        PaintPush(window, hdc, *s, r);
    // Painting sends messages to the parent (the colours request, WM_DRAWITEM), and EndPaint is
    // skipped if the window is gone afterwards.
    if (IsWindow(window))
        EndPaint(window, &ps);
}

void SetPushed(HWND window, bool pushed)
{
    auto* s = StateOf<ButtonState>(window);
    // Redraws only on a real change, without erasing, since Paint fills the whole button itself.
    if (s->pushed != pushed) {
        s->pushed = pushed;
        InvalidateRect(window, nullptr, FALSE);
    }
}

// What a click does: check boxes turn, radio buttons take the group's check, and the parent hears.
void Click(HWND window)
{
    auto* s = StateOf<ButtonState>(window);
    const DWORD kind = KindOf(window);
    if (kind == BS_AUTOCHECKBOX) {
        // An auto check box toggles between checked and unchecked; an indeterminate box becomes
        // checked.
        SendMessageA(window, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (kind == BS_AUTO3STATE) {
        // Cycles the three states in value order: unchecked 0, then checked 1, then indeterminate
        // 2, then back to 0.
        SendMessageA(window, BM_SETCHECK, (s->check + 1) % 3, 0);
    } else if (kind == BS_AUTORADIOBUTTON) {
        // Radio buttons of one group: from the WS_GROUP sibling before to the next one.
        HWND parent = GetParent(window);
        WindowPtr p = Find(parent);
        if (p) {
            // A copy of the child list, so the walk below runs over a fixed list while check
            // messages are sent.
            std::vector<HWND> siblings = p->children;
            auto self = std::find(siblings.begin(), siblings.end(), window);
            auto begin = self;
            // Walks back to the nearest earlier sibling with WS_GROUP, stopping at the first child
            // if none has it.
            while (begin != siblings.begin() && !(GetWindowLongPtrA(*begin, GWL_STYLE) & WS_GROUP))
                --begin;
            for (auto it = begin; it != siblings.end(); ++it) {
                // The group ends at the next sibling with WS_GROUP, which belongs to the following
                // group.
                if (it != begin && (GetWindowLongPtrA(*it, GWL_STYLE) & WS_GROUP))
                    break;
                // Only auto radio buttons in the range change: this one is checked and all the
                // others are cleared.
                if ((GetWindowLongPtrA(*it, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessageA(*it, BM_SETCHECK, *it == window ? BST_CHECKED : BST_UNCHECKED, 0);
            }
        }
    }
    // Every click, on any kind of button, tells the parent with BN_CLICKED.
    Notify(window, BN_CLICKED);
}

} // namespace

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // ManageState handles creating and freeing the state; WM_NCCREATE must still reach
    // DefWindowProcA so creation goes on.
    if (ManageState<ButtonState>(window, message))
        return message == WM_NCCREATE ? DefWindowProcA(window, message, wParam, lParam) : 0;
    auto* s = StateOf<ButtonState>(window);
    const DWORD kind = KindOf(window);
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NCHITTEST:
        // A group box lets the pointer through to the controls it frames.
        return kind == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProcA(window, message, wParam, lParam);
    case WM_GETDLGCODE:
        if (kind == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (IsPush(kind))
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadio(kind))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return kind == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (kind == BS_GROUPBOX)
            return 0;
        // Capture keeps moves and the release coming here even when the pointer leaves the button.
        s->tracking = true;
        SetCapture(window);
        SetFocus(window);
        SetPushed(window, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s->tracking) {
            const POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            RECT r = ClientOf(window);
            // The button looks pressed only while the pointer is inside, so sliding off and back
            // toggles the look.
            SetPushed(window, PtInRect(&r, p) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            s->tracking = false;
            // The pressed look at release decides the click, so a release outside the button does
            // nothing.
            const bool inside = s->pushed;
            SetPushed(window, false);
            ReleaseCapture();
            if (inside)
                Click(window);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture in the middle of a press cancels it without a click; the state is checked
        // for null because this message can arrive when no state is present.
        if (s != nullptr && s->tracking) {
            s->tracking = false;
            SetPushed(window, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            SetPushed(window, true);
        return 0;
    case WM_KEYUP:
        // Space clicks only if the button is still pressed, so losing focus between the key's
        // press and release cancels the click.
        if (wParam == VK_SPACE && s->pushed) {
            SetPushed(window, false);
            Click(window);
        }
        return 0;
    case WM_SETFOCUS:
        s->focused = true;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // During a mouse press the capture, not the focus, decides, so the pressed look is kept.
        if (!s->tracking)
            SetPushed(window, false);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        // The new label may be shorter than the old, so the redraw erases.
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case BM_GETCHECK:
        return static_cast<LRESULT>(s->check);
    case BM_SETCHECK:
        if (IsCheck(kind) || IsRadio(kind)) {
            // Three-state kinds keep wParam modulo 3; the others take any nonzero value as
            // checked. Push buttons and group boxes ignore the message.
            const WPARAM check = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? wParam % 3 : (wParam ? BST_CHECKED : BST_UNCHECKED);
            if (check != s->check) {
                s->check = check;
                InvalidateRect(window, nullptr, FALSE);
            }
        }
        return 0;
    case BM_GETSTATE:
        // Joins the check with the pushed and focus flags, the form BM_GETSTATE returns.
        return static_cast<LRESULT>(s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        SetPushed(window, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = StyleOf(window);
        // Only the low 16 style bits are replaced, keeping the window-style bits above them; a
        // nonzero lParam asks for a redraw.
        SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFFFFu) | (wParam & 0xFFFF)));
        if (lParam)
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        Click(window);
        return 0;
    case BM_SETIMAGE:
        // Any image type other than IMAGE_BITMAP is stored as the icon.
        if (wParam == IMAGE_BITMAP) {
            HBITMAP old = s->bitmap;
            s->bitmap = reinterpret_cast<HBITMAP>(lParam);
            InvalidateRect(window, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        } else {
            HICON old = s->icon;
            s->icon = reinterpret_cast<HICON>(lParam);
            InvalidateRect(window, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
    case BM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->bitmap) : reinterpret_cast<LRESULT>(s->icon);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace ui
