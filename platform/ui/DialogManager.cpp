// The dialog manager: dialogs from templates, their keyboard interface, modal loops.

#include "platform/ui/Dialogs.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/HostQuit.h"
#include "platform/ui/ModalEnd.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Look.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Errors.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

DialogItem Item(std::string className, std::string text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return DialogItem { std::move(className), std::move(text), id, x, y, cx, cy, style, 0 };
}

bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || message == WM_NCLBUTTONDOWN;
}

HWND FirstTabStop(HWND dialog)
{
    WindowPtr d = Find(dialog);
    if (!d)
        return nullptr;
    for (HWND child : d->children)
        if (WindowPtr c = Find(child); c && (c->style & WS_TABSTOP) && c->Visible() && c->Enabled())
            return child;
    return nullptr;
}

void PressDefault(HWND dialog, HWND focus)
{
    int id = IDOK;
    if (WindowPtr f = Find(focus); f && f->IsChild()
        && SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        id = f->id;
    else if (const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0); HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID)
        id = LOWORD(static_cast<std::uintptr_t>(def));
    HWND control = GetDlgItem(dialog, id);
    if (control != nullptr && !IsWindowEnabled(control))
        return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// The tab stops within a window in order; a shown child that is a control parent (a page within
// the dialog) adds its own stops in its place.
void CollectTabStops(const Window& parent, std::vector<HWND>& stops)
{
    for (HWND child : parent.children) {
        WindowPtr c = Find(child);
        if (!c || !c->Visible() || !c->Enabled())
            continue;
        if (c->exStyle & WS_EX_CONTROLPARENT)
            CollectTabStops(*c, stops);
        else if (c->style & WS_TABSTOP)
            stops.push_back(child);
    }
}

// The controls that can hold the focus, in order, each with whether Tab stops at it: a control
// that is no stop itself (the second radio button of a group) has its place among the stops.
void CollectFocusableControls(const Window& parent, std::vector<std::pair<HWND, bool>>& controls)
{
    for (HWND child : parent.children) {
        WindowPtr c = Find(child);
        if (!c || !c->Visible() || !c->Enabled())
            continue;
        if (c->exStyle & WS_EX_CONTROLPARENT)
            CollectFocusableControls(*c, controls);
        else
            controls.emplace_back(child, (c->style & WS_TABSTOP) != 0);
    }
}

// The controls of `control`'s group among its siblings, in order: from the sibling with WS_GROUP at
// or before it to the one before the next such sibling.
std::vector<HWND> GroupOf(HWND control)
{
    WindowPtr parent = Find(GetParent(control));
    if (!parent)
        return {};
    const std::vector<HWND>& siblings = parent->children;
    const auto self = std::find(siblings.begin(), siblings.end(), control);
    if (self == siblings.end())
        return {};
    auto begin = self;
    while (begin != siblings.begin() && !(GetWindowLongPtrA(*begin, GWL_STYLE) & WS_GROUP))
        --begin;
    std::vector<HWND> group;
    for (auto it = begin; it != siblings.end(); ++it) {
        if (it != begin && (GetWindowLongPtrA(*it, GWL_STYLE) & WS_GROUP))
            break;
        group.push_back(*it);
    }
    return group;
}

bool IsRadioButton(HWND control)
{
    return (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// Where Tab into a group of radio buttons lands: the one checked, else the stop itself.
HWND CheckedRadioFor(HWND stop)
{
    if (stop == nullptr || !IsRadioButton(stop))
        return stop;
    for (HWND member : GroupOf(stop))
        if (IsWindowVisible(member) && IsWindowEnabled(member) && IsRadioButton(member)
            && SendMessageA(member, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return member;
    return stop;
}

// The focus moved by an arrow key within its group; false where it has no group to move in.
bool MoveInGroup(HWND dialog, bool previous)
{
    HWND focus = GetFocus();
    if (focus == nullptr)
        return false;
    HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
    // From a radio button only to the radio buttons of its group: a group that a dialog does not
    // close with WS_GROUP runs on into the controls after it.
    while (next != nullptr && next != focus && IsRadioButton(focus) && !IsRadioButton(next))
        next = GetNextDlgGroupItem(dialog, next, previous ? TRUE : FALSE);
    if (next == nullptr || next == focus)
        return false;
    SetFocus(next);
    if (IsRadioButton(next) && (GetWindowLongPtrA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageA(next, BM_CLICK, 0, 0);
    return true;
}

// The character a control's text marks with '&' as its access key ("&Yes": 'y'), lower case; 0
// when none ("&&" is a plain ampersand).
char AccessKeyOf(const std::string& text)
{
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '&')
            continue;
        if (text[at + 1] == '&') {
            ++at;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[at + 1]);
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : 0;
    }
    return 0;
}

// The control of a dialog whose access key is `key`, searched in tab order from the dialog's
// first control, pages within the dialog included.
HWND ControlWithAccessKey(const Window& parent, char key)
{
    for (HWND child : parent.children) {
        WindowPtr c = Find(child);
        if (!c || !c->Visible() || !c->Enabled())
            continue;
        if (c->exStyle & WS_EX_CONTROLPARENT) {
            if (HWND found = ControlWithAccessKey(*c, key))
                return found;
        } else if (AccessKeyOf(c->title) == key) {
            return child;
        }
    }
    return nullptr;
}

// A typed letter that is a control's access key: a button is pressed, a label gives the focus to
// the control after it. Alt with the letter always; the letter alone unless the focused control
// takes typed characters (an edit).
bool TakeAccessKey(HWND dialog, const MSG& msg)
{
    if (msg.message == WM_CHAR && (SendMessageA(msg.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS))
        return false;
    if (msg.wParam >= 0x80)
        return false;
    WindowPtr d = Find(dialog);
    if (!d)
        return false;
    HWND control = ControlWithAccessKey(*d, static_cast<char>(std::tolower(static_cast<int>(msg.wParam))));
    if (control == nullptr)
        return false;
    WindowPtr c = Find(control);
    if (c && c->windowClass && c->windowClass->name == "Button") {
        SendMessageA(control, BM_CLICK, 0, 0);
        return true;
    }
    // A label: the first control after it that takes the focus.
    if (WindowPtr parent = Find(GetParent(control))) {
        const auto it = std::find(parent->children.begin(), parent->children.end(), control);
        for (auto next = it; next != parent->children.end(); ++next)
            if (WindowPtr n = Find(*next); n && *next != control && (n->style & WS_TABSTOP) && n->Visible() && n->Enabled()) {
                SetFocus(*next);
                break;
            }
    }
    return true;
}

} // namespace

DialogItem PushButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item("Button", std::move(text), id, x, y, cx, cy, BS_PUSHBUTTON | style);
}
DialogItem DefPushButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item("Button", std::move(text), id, x, y, cx, cy, BS_DEFPUSHBUTTON | style);
}
DialogItem LText(std::string text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item("Static", std::move(text), id, x, y, cx, cy, SS_LEFT | style);
}
DialogItem CText(std::string text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item("Static", std::move(text), id, x, y, cx, cy, SS_CENTER | style);
}
DialogItem RText(std::string text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item("Static", std::move(text), id, x, y, cx, cy, SS_RIGHT | style);
}
DialogItem EditText(int id, int x, int y, int cx, int cy, DWORD style)
{
    DialogItem item = Item("Edit", "", id, x, y, cx, cy, style);
    item.exStyle = WS_EX_CLIENTEDGE;
    return item;
}
DialogItem CheckBox(std::string text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item("Button", std::move(text), id, x, y, cx, cy, BS_AUTOCHECKBOX | style);
}
DialogItem RadioButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item("Button", std::move(text), id, x, y, cx, cy, BS_AUTORADIOBUTTON | style);
}
DialogItem GroupBox(std::string text, int id, int x, int y, int cx, int cy)
{
    return Item("Button", std::move(text), id, x, y, cx, cy, BS_GROUPBOX);
}
DialogItem ListBox(int id, int x, int y, int cx, int cy, DWORD style)
{
    DialogItem item = Item("ListBox", "", id, x, y, cx, cy, style);
    item.exStyle = WS_EX_CLIENTEDGE;
    return item;
}
DialogItem DropDownList(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item("ComboBox", "", id, x, y, cx, cy, CBS_DROPDOWNLIST | style);
}
DialogItem Picture(int bitmapId, int id, int x, int y, int cx, int cy)
{
    return Item("Static", "#" + std::to_string(bitmapId), id, x, y, cx, cy, SS_BITMAP);
}
DialogItem IconItem(int iconId, int id, int x, int y)
{
    return Item("Static", "#" + std::to_string(iconId), id, x, y, 0, 0, SS_ICON);
}
DialogItem Progress(int id, int x, int y, int cx, int cy, DWORD style)
{
    DialogItem item = Item("msctls_progress32", "", id, x, y, cx, cy, style);
    item.exStyle = WS_EX_STATICEDGE;
    return item;
}
DialogItem Control(std::string text, int id, std::string className, DWORD style, int x, int y, int cx, int cy)
{
    return Item(std::move(className), std::move(text), id, x, y, cx, cy, style);
}

SIZE DialogBaseUnits()
{
    static SIZE units = [] {
        HDC hdc = CreateCompatibleDC(nullptr);
        SelectObject(hdc, DialogFont());
        SIZE size {};
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        GetTextExtentPoint32A(hdc, kLetters, 52, &size);
        TEXTMETRICA tm {};
        GetTextMetricsA(hdc, &tm);
        DeleteDC(hdc);
        return SIZE { (size.cx / 26 + 1) / 2, tm.tmHeight };
    }();
    return units;
}

HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param)
{
    EnsureBuiltinClasses();
    const SIZE base = DialogBaseUnits();
    auto px = [&](int du) { return MulDiv(du, base.cx, 4); };
    auto py = [&](int du) { return MulDiv(du, base.cy, 8); };
    RECT r { 0, 0, px(t.cx), py(t.cy) };
    const DWORD style = t.style & ~WS_VISIBLE;
    AdjustWindowRectEx(&r, style, FALSE, t.exStyle);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    int x = 0;
    int y = 0;
    if (style & WS_CHILD) {
        x = px(t.x);
        y = py(t.y);
    } else {
        RECT area;
        if (owner != nullptr && !(t.style & DS_CENTER) && (t.x != 0 || t.y != 0)) {
            POINT origin { 0, 0 };
            ClientToScreen(owner, &origin);
            x = origin.x + px(t.x);
            y = origin.y + py(t.y);
        } else {
            if (owner == nullptr || !IsWindowVisible(owner) || IsIconic(owner) || !GetWindowRect(owner, &area))
                GetWindowRect(GetDesktopWindow(), &area);
            x = area.left + (area.right - area.left - width) / 2;
            y = area.top + (area.bottom - area.top - height) / 2;
            RECT desk;
            GetWindowRect(GetDesktopWindow(), &desk);
            x = std::max<int>(0, std::min<int>(x, desk.right - width));
            y = std::max<int>(0, std::min<int>(y, desk.bottom - height));
        }
    }
    HWND dialog = CreateWindowExA(t.exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0), "#32770",
        t.caption.c_str(), style, x, y, width, height, owner, nullptr, nullptr, nullptr);
    WindowPtr d = Find(dialog);
    if (!d)
        return nullptr;
    d->isDialog = true;
    d->dialogProc = proc;
    d->font = DialogFont();
    for (const DialogItem& item : t.items) {
        std::string text = item.text;
        DWORD itemStyle = item.style | WS_CHILD | WS_VISIBLE;
        HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), text.c_str(), itemStyle, px(item.x),
            py(item.y), px(item.cx), py(item.cy), dialog,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), nullptr, nullptr);
        if (control == nullptr) {
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && item.className == "Button")
            d->defaultId = item.id;
    }
    HWND first = FirstTabStop(dialog);
    if (CallWindow(d, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && !d->dead && GetFocus() == nullptr)
        if (HWND f = FirstTabStop(dialog))
            SetFocus(f);
    if (d->dead)
        return nullptr;
    if (t.style & WS_VISIBLE)
        ShowWindow(dialog, SW_SHOW);
    return dialog;
}

LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr w = Find(window);
    if (!w)
        return 0;
    if (w->dialogProc != nullptr) {
        w->dialogResult = 0;
        const INT_PTR handled = w->dialogProc(window, message, wParam, lParam);
        if (handled) {
            switch (message) {
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSTATIC:
            case WM_INITDIALOG:
            case WM_QUERYDRAGICON:
                return handled;
            default:
                return w->dialogResult;
            }
        }
        if (w->dead)
            return 0;
    }
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_ERASEBKGND: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(window, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(window)));
        RECT client;
        GetClientRect(window, &client);
        FillRect(hdc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }
    case WM_CLOSE:
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus == nullptr || !IsChild(window, focus)) {
                HWND first = FirstTabStop(window);
                SetFocus(first != nullptr ? first : window);
            }
        }
        return 0;
    case DM_GETDEFID:
        return MAKELONG(w->defaultId, DC_HASDEFID);
    case DM_SETDEFID:
        w->defaultId = static_cast<int>(wParam);
        return TRUE;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool IsHeadless()
{
    return dynamic_cast<display::HeadlessBackend*>(&display::Get().backend()) != nullptr;
}

INT_PTR RunModalLoop(HWND dialog, HWND owner, const ModalRequest& request, int fallback, int decline)
{
    WindowPtr d = Find(dialog);
    if (!d)
        return -1;
    // A box, or a dialog with an owner, asks; an unowned dialog may be the program's own window.
    const ModalLoopScope running(dialog, request.kind == ModalRequest::Kind::MessageBox || owner != nullptr);
    const bool disabledOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disabledOwner)
        EnableWindow(owner, FALSE);
    // A dialog its initialisation showed already (without taking the user, say) is not shown again.
    if (!d->modalEnded && !d->Visible())
        ShowWindow(dialog, SW_SHOW);
    ModalRequest asked = request;
    asked.window = dialog;
    asked.owner = owner;
    if (!d->modalEnded)
        if (auto answer = AskResponder(asked))
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(*answer, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, *answer)));
    const bool headless = IsHeadless();
    auto lastInput = std::chrono::steady_clock::now();
    bool gaveUp = false;
    // Answered as the user would not: Cancel where the box has it, else its default button.
    auto giveUp = [&] {
        gaveUp = true;
        std::fprintf(stderr, "unanswered %s \"%s\": answered %d\n",
            request.kind == ModalRequest::Kind::MessageBox ? "message box" : "dialog",
            request.kind == ModalRequest::Kind::MessageBox ? request.text.c_str() : request.caption.c_str(), fallback);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(fallback, BN_CLICKED), 0);
    };
    bool declined = false;
    while (!d->modalEnded && !d->dead) {
        // A request to end came while the question was up, or before the code that asks has
        // unwound from one: answered as the button that does nothing, pressed, and so at the latest
        // when the dialog does not hear it.
        if (!declined && running.EndAsked()) {
            declined = true;
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(decline, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, decline)));
            if (!d->modalEnded && !d->dead) {
                d->modalEnded = true;
                d->modalResult = decline;
            }
            break;
        }
        // The host asked the program to end: a question asked on the way out does not keep it past
        // a short grace (at once where no one is left to answer).
        const std::optional<std::chrono::milliseconds> left = display::TimeLeftToAnswer();
        if (!gaveUp && left && left->count() == 0)
            giveUp();
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (running.EndAsked())
                continue;
            const DWORD timeout = UnansweredTimeout();
            if (headless && timeout != 0 && !gaveUp
                && std::chrono::steady_clock::now() - lastInput > std::chrono::milliseconds(timeout)) {
                giveUp();
                continue;
            }
            // Only the headless display's give-up and the host's grace need the loop to look again in time.
            if (headless)
                WaitMessageFor(50);
            else if (left && !gaveUp)
                WaitMessageFor(static_cast<DWORD>(left->count()));
            else
                WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The quit request belongs to the loop outside this one.
            PostQuitMessage(static_cast<int>(msg.wParam));
            if (!d->modalEnded) {
                d->modalEnded = true;
                d->modalResult = IDCANCEL;
            }
            break;
        }
        if (IsInput(msg.message))
            lastInput = std::chrono::steady_clock::now();
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    const INT_PTR result = d->modalResult;
    // The host's request to end went to this box or to the window waiting behind it, neither of
    // which could act on it (a box its owner's close took away was acted on): the program, going on
    // once the box is answered, is asked again.
    if (TakeHostQuitHeldUpBy(dialog, owner) && !d->dead)
        display::AskHostQuit();
    // The owner comes back before the dialog goes, so activation returns to it.
    if (disabledOwner)
        EnableWindow(owner, TRUE);
    if (!d->dead) {
        if (owner != nullptr && GetActiveWindow() == dialog)
            SetActiveWindow(owner);
        DestroyWindow(dialog);
    }
    return result;
}

} // namespace ui

using namespace ui;

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    const DialogTemplate* t = IS_INTRESOURCE(templateName)
        ? FindDialog(static_cast<int>(reinterpret_cast<std::uintptr_t>(templateName)))
        : nullptr;
    if (t == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    if (owner != nullptr)
        owner = GetAncestorTopLevel(owner);
    HWND dialog = CreateDialogFromTemplate(*t, owner, proc, param);
    if (dialog == nullptr)
        return -1;
    ModalRequest request;
    request.kind = ModalRequest::Kind::Dialog;
    request.templateId = t->id;
    request.caption = t->caption;
    return RunModalLoop(dialog, owner, request, IDCANCEL);
}

HWND CreateDialogParamA(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    const DialogTemplate* t = IS_INTRESOURCE(templateName)
        ? FindDialog(static_cast<int>(reinterpret_cast<std::uintptr_t>(templateName)))
        : nullptr;
    if (t == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return CreateDialogFromTemplate(*t, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    WindowPtr d = Find(dialog);
    if (!d)
        return FALSE;
    d->modalEnded = true;
    d->modalResult = result;
    // Hidden now; destroyed when its loop unwinds.
    if (d->Visible())
        ShowWindow(dialog, SW_HIDE);
    d->queue->Wake();
    return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg)
{
    if (msg == nullptr || dialog == nullptr || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        const LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        if (!(code & DLGC_WANTALLKEYS)) {
            switch (msg->wParam) {
            case VK_RETURN:
                PressDefault(dialog, GetFocus());
                return TRUE;
            case VK_ESCAPE:
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                // Arrows go round the control's group; a radio button reached so is chosen.
                if (!(code & DLGC_WANTARROWS) && MoveInGroup(dialog, msg->wParam == VK_LEFT || msg->wParam == VK_UP))
                    return TRUE;
                break;
            case VK_TAB:
                if (!(code & DLGC_WANTTAB)) {
                    const bool back = display::Get().KeyDown(VK_SHIFT);
                    if (HWND next = CheckedRadioFor(GetNextDlgTabItem(dialog, GetFocus(), back ? TRUE : FALSE)))
                        SetFocus(next);
                    return TRUE;
                }
                break;
            default:
                break;
            }
        }
    }
    if ((msg->message == WM_CHAR || msg->message == WM_SYSCHAR) && TakeAccessKey(dialog, *msg))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        if (buffer != nullptr && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[32];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    char text[64];
    GetDlgItemTextA(dialog, id, text, sizeof text);
    char* end = nullptr;
    const char* start = text;
    while (*start == ' ')
        ++start;
    const long long value = std::strtoll(start, &end, 10);
    const bool ok = end != start && *end == 0 && (isSigned || value >= 0) && value <= 0xFFFFFFFFLL;
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(value) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    return SendDlgItemMessageA(dialog, id, BM_SETCHECK, check, 0) == 0 && GetDlgItem(dialog, id) != nullptr;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (int id = first; id <= last; ++id)
        SendDlgItemMessageA(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    WindowPtr d = Find(dialog);
    if (!d)
        return nullptr;
    std::vector<HWND> stops;
    CollectTabStops(*d, stops);
    if (stops.empty())
        return nullptr;
    auto it = std::find(stops.begin(), stops.end(), control);
    if (it == stops.end()) {
        // A control Tab does not stop at goes on from its own place to the stop next to it.
        std::vector<std::pair<HWND, bool>> controls;
        CollectFocusableControls(*d, controls);
        const auto at = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c.first == control; });
        if (at == controls.end())
            return previous ? stops.back() : stops.front();
        const std::size_t from = static_cast<std::size_t>(at - controls.begin());
        const std::size_t count = controls.size();
        for (std::size_t step = 1; step < count; ++step) {
            const auto& [next, stop] = controls[previous ? (from + count - step) % count : (from + step) % count];
            if (stop)
                return next;
        }
        return previous ? stops.back() : stops.front();
    }
    const std::size_t at = static_cast<std::size_t>(it - stops.begin());
    const std::size_t n = stops.size();
    return stops[previous ? (at + n - 1) % n : (at + 1) % n];
}

HWND GetNextDlgGroupItem(HWND, HWND control, BOOL previous)
{
    std::vector<HWND> group = GroupOf(control);
    std::erase_if(group, [&](HWND member) { return member != control && (!IsWindowVisible(member) || !IsWindowEnabled(member)); });
    const auto at = std::find(group.begin(), group.end(), control);
    if (at == group.end())
        return nullptr;
    const std::size_t n = group.size();
    const std::size_t i = static_cast<std::size_t>(at - group.begin());
    return group[previous ? (i + n - 1) % n : (i + 1) % n];
}

BOOL MapDialogRect(HWND, LPRECT rect)
{
    if (rect == nullptr)
        return FALSE;
    const SIZE base = DialogBaseUnits();
    rect->left = MulDiv(rect->left, base.cx, 4);
    rect->right = MulDiv(rect->right, base.cx, 4);
    rect->top = MulDiv(rect->top, base.cy, 8);
    rect->bottom = MulDiv(rect->bottom, base.cy, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    const SIZE base = DialogBaseUnits();
    return MAKELONG(base.cx, base.cy);
}
