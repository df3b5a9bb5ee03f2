/*
 * Builds and runs a modal message box. The type bits choose the buttons, the icon and the default
 * button. The text and caption are measured in the dialog fonts to size the client area, and the
 * box is centred on its owner or the desktop and kept on the desktop. The static and button
 * children are made, and a BoxState that lives on MessageBoxA's stack is hung on the window for
 * BoxProc. The modal loop then returns the id of the button that ended the box.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Look.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The list order is the left-to-right button order and the index that MB_DEFMASK picks.
struct ButtonSpec {
    int id;
    const char* text;
};

// Any type not listed, MB_OK among them, gets OK alone, so the list is never empty.
std::vector<ButtonSpec> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { { IDOK, "OK" }, { IDCANCEL, "Cancel" } };
    case MB_ABORTRETRYIGNORE:
        return { { IDABORT, "&Abort" }, { IDRETRY, "&Retry" }, { IDIGNORE, "&Ignore" } };
    case MB_YESNOCANCEL:
        return { { IDYES, "&Yes" }, { IDNO, "&No" }, { IDCANCEL, "Cancel" } };
    case MB_YESNO:
        return { { IDYES, "&Yes" }, { IDNO, "&No" } };
    case MB_RETRYCANCEL:
        return { { IDRETRY, "&Retry" }, { IDCANCEL, "Cancel" } };
    default:
        return { { IDOK, "OK" } };
    }
}

// 0 means no icon, and no room is made for one.
WORD IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND_ID;
    case MB_ICONQUESTION:
        return IDI_QUESTION_ID;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION_ID;
    case MB_ICONASTERISK:
        return IDI_ASTERISK_ID;
    default:
        return 0;
    }
}

// The answer that does nothing, given when the program must end while the box is up: Cancel, else
// No, else Abort (of Abort, Retry, Ignore: stop, try nothing again); a box of one button has only it.
int DeclineOf(const std::vector<ButtonSpec>& buttons)
{
    // Example: Yes/No gives IDNO and Abort/Retry/Ignore gives IDABORT; front() is reached only by
    // a box without these ids and is always present.
    for (const int id : { IDCANCEL, IDNO, IDABORT })
        if (std::any_of(buttons.begin(), buttons.end(), [id](const ButtonSpec& b) { return b.id == id; }))
            return id;
    return buttons.front().id;
}

struct BoxState {
    std::vector<ButtonSpec> buttons;
    bool hasCancel { false };
};

INT_PTR BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    // Until MessageBoxA stores the state, state is null and commands are left unhandled.
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrA(box, GWL_USERDATA));
    if (message == WM_COMMAND && state != nullptr) {
        const int id = LOWORD(wParam);
        // Escape and the close box mean Cancel only when the box has one.
        const bool known = std::any_of(state->buttons.begin(), state->buttons.end(),
            [id](const ButtonSpec& b) { return b.id == id; });
        // In a one-button box, IDCANCEL ends the box with that button's id; in Yes/No it is
        // swallowed. Every command reaching here returns TRUE, even an unknown id.
        if (known || (id == IDCANCEL && state->hasCancel))
            EndDialog(box, id);
        else if (id == IDCANCEL && state->buttons.size() == 1)
            EndDialog(box, state->buttons.front().id);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    ui::EnsureBuiltinClasses();
    const std::string body = text ? text : "";
    // A null text becomes empty and a null caption becomes "Error".
    const std::string title = caption ? caption : "Error";
    BoxState state;
    state.buttons = ButtonsOf(type);
    state.hasCancel = std::any_of(state.buttons.begin(), state.buttons.end(), [](const ButtonSpec& b) { return b.id == IDCANCEL; });
    const WORD iconId = IconOf(type);

    // Measure the text. Its own lines are kept whole while the box fits three quarters of the
    // screen: a line the writer broke for a wide box, wrapped again, leaves a word or two alone on
    // a line of their own. Longer lines wrap at word boundaries.
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    constexpr int kComfortableWidth = 360;
    // Example: on a desktop 800 wide with an icon, widest is 600 - 24 - 46 = 530; max keeps it at
    // least 360, which the clamp below needs.
    const int widest = std::max<int>(kComfortableWidth, (desk.right - desk.left) * 3 / 4 - 2 * 12 - (IconOf(type) != 0 ? 46 : 0));
    HDC measure = CreateCompatibleDC(nullptr);
    SelectObject(measure, ui::DialogFont());
    RECT lines { 0, 0, 0, 0 };
    // Measured without DT_WORDBREAK, lines.right is the width of the text's longest own line.
    DrawTextA(measure, body.c_str(), -1, &lines, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    // The width is clamped into [360, widest]: a 200-pixel line gets 360 and a 900-pixel line gets
    // 530 in the example above; the second measure then wraps to that width and sets the height.
    RECT textRect { 0, 0, std::clamp<int>(lines.right, kComfortableWidth, widest), 0 };
    DrawTextA(measure, body.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SIZE captionSize {};
    SelectObject(measure, ui::DialogBoldFont());
    GetTextExtentPoint32A(measure, title.c_str(), static_cast<int>(title.size()), &captionSize);
    DeleteDC(measure);

    constexpr int kMargin = 12;
    constexpr int kButtonWidth = 75;
    constexpr int kButtonHeight = 23;
    constexpr int kButtonGap = 6;
    const int iconSpace = iconId != 0 ? 32 + 14 : 0;
    // Empty text still takes one line's 13 pixels.
    const int textHeight = std::max<int>(textRect.bottom, 13);
    const int contentHeight = std::max(iconId != 0 ? 32 : 0, textHeight);
    // Example: three buttons take 3 * 81 - 6 = 237 pixels.
    const int buttonsWidth = static_cast<int>(state.buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    // The client is as wide as the widest of the text row, the button row with margins, or the
    // bold caption plus 40.
    const int clientWidth = std::max({ kMargin + iconSpace + static_cast<int>(textRect.right) + kMargin,
        buttonsWidth + 2 * kMargin, static_cast<int>(captionSize.cx) + 40 });
    // Example: one line of text beside an icon gives a content height of 32 and a client height of
    // 12 + 32 + 16 + 23 + 12 = 95.
    const int clientHeight = kMargin + contentHeight + 16 + kButtonHeight + kMargin;

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    RECT frame { 0, 0, clientWidth, clientHeight };
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // The box centres on the owner's top-level window; the desktop is used when it is hidden,
    // minimised or has no rect.
    if (owner != nullptr)
        owner = GetAncestorTopLevel(owner);
    RECT area;
    if (owner == nullptr || !IsWindowVisible(owner) || IsIconic(owner) || !GetWindowRect(owner, &area))
        GetWindowRect(GetDesktopWindow(), &area);
    // min keeps the right edge on the desktop and max keeps the left edge at 0 or more, so a box
    // wider than the desktop starts at 0.
    const int x = std::max<int>(0, std::min<int>(area.left + (area.right - area.left - width) / 2, desk.right - width));
    const int y = std::max<int>(0, std::min<int>(area.top + (area.bottom - area.top - height) / 2, desk.bottom - height));

    HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME | ((type & MB_TOPMOST) ? WS_EX_TOPMOST : 0), "#32770", title.c_str(),
        style, x, y, width, height, owner, nullptr, nullptr, nullptr);
    ui::WindowPtr w = ui::Find(box);
    // With no window record the box cannot run, and 0 is returned.
    if (!w)
        return 0;
    w->isDialog = true;
    w->dialogProc = BoxProc;
    // The pointer is to a stack local; it stays valid because this call returns only after the
    // modal loop ends.
    SetWindowLongPtrA(box, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&state));

    const int textLeft = kMargin + iconSpace;
    // Text shorter than the icon is centred beside it: 13 against 32 starts at 12 + 9 = 21.
    const int textTop = kMargin + (contentHeight - textHeight) / 2;
    if (iconId != 0) {
        HWND icon = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_ICON, kMargin, kMargin, 32, 32, box,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(20)), nullptr, nullptr);
        SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(ui::StockIcon(iconId)), 0);
    }
    HWND label = CreateWindowExA(0, "Static", body.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textLeft,
        textTop, textRect.right + 2, textHeight, box, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(0xFFFF)), nullptr, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(ui::DialogFont()), FALSE);

    // The default index is clamped to the last button, so a default beyond the box's buttons picks
    // the last one.
    const int defaultIndex = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8), static_cast<int>(state.buttons.size()) - 1);
    // The button row is centred in the client area.
    int bx = (clientWidth - buttonsWidth) / 2;
    const int by = clientHeight - kMargin - kButtonHeight;
    HWND defaultButton = nullptr;
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        const bool isDefault = static_cast<int>(i) == defaultIndex;
        HWND button = CreateWindowExA(0, "Button", state.buttons[i].text,
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), bx, by, kButtonWidth,
            kButtonHeight, box, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(state.buttons[i].id)), nullptr, nullptr);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(ui::DialogFont()), FALSE);
        if (isDefault)
            defaultButton = button;
        bx += kButtonWidth + kButtonGap;
    }
    w->defaultId = state.buttons[static_cast<std::size_t>(defaultIndex)].id;
    ShowWindow(box, SW_SHOW);
    if (defaultButton != nullptr)
        SetFocus(defaultButton);

    ui::ModalRequest request;
    request.kind = ui::ModalRequest::Kind::MessageBox;
    request.text = body;
    request.caption = title;
    request.type = type;
    // Without a Cancel button the fallback is the default button's id; it and DeclineOf's answer
    // are handed to RunModalLoop.
    const int fallback = state.hasCancel ? IDCANCEL : state.buttons[static_cast<std::size_t>(defaultIndex)].id;
    return static_cast<int>(ui::RunModalLoop(box, owner, request, fallback, DeclineOf(state.buttons)));
}
