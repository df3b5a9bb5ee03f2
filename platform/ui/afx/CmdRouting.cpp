// Commands and their user-interface state: the handler search of command targets, CCmdUI on menu
// items, notifications with their reflection to the control that sent them, menus by object,
// and the window calls that walk a window's children.

#include "platform/ui/afx/AfxWin.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

std::mutex g_menuMapMutex;
std::map<HMENU, std::unique_ptr<CMenu>> g_temporaryMenus;

} // namespace

// Looks up a map handler for a command or notification and calls it, returning TRUE when one ran.
// Notification codes arrive packed, with WM_NOTIFY in the high word and the code in the low word,
// as OnNotify builds them. With handlerInfo set, the method only reports whether a handler exists
// and calls nothing.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    UINT message = WM_COMMAND;
    UINT entryCode = static_cast<UINT>(code);
    // The update code is tested first so it is never read as a packed notification. Example: a
    // code of MAKELONG(5, WM_NOTIFY) looks up the WM_NOTIFY entry for code 5.
    if (code != CN_UPDATE_COMMAND_UI && HIWORD(static_cast<UINT>(code)) == WM_NOTIFY) {
        message = WM_NOTIFY;
        entryCode = LOWORD(static_cast<UINT>(code));
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(message, entryCode, id);
    if (e == nullptr)
        return FALSE;
    // DoUpdate probes this way to decide whether a command with no update handler is enabled.
    if (handlerInfo != nullptr) {
        handlerInfo->pTarget = this;
        return TRUE;
    }
    if (code == CN_UPDATE_COMMAND_UI) {
        auto* cmdUi = static_cast<CCmdUI*>(extra);
        // Cleared before the call so that a handler setting it TRUE makes this return FALSE, and
        // the caller tries the next target.
        cmdUi->m_bContinueRouting = FALSE;
        e->pfn(this, id, reinterpret_cast<LPARAM>(cmdUi));
        return !cmdUi->m_bContinueRouting;
    }
    if (message == WM_NOTIFY) {
        auto* notify = static_cast<AFX_NOTIFY*>(extra);
        // The handler gets the NMHDR as wParam and the place for its result as lParam.
        e->pfn(this, reinterpret_cast<WPARAM>(notify->pNMHDR), reinterpret_cast<LPARAM>(notify->pResult));
        return TRUE;
    }
    e->pfn(this, id, 0);
    return TRUE;
}

// ---- user-interface state of menu items ----

void CCmdUI::Enable(BOOL on)
{
    // Only a plain item in a menu changes: one that opens a submenu, or a CCmdUI with no menu, is
    // left alone. The flag is still set so DoUpdate knows a handler decided the state.
    if (m_pMenu != nullptr && m_pSubMenu == nullptr)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    m_bEnableChanged = TRUE;
}

// Any nonzero check shows the check mark.
void CCmdUI::SetCheck(int check)
{
    if (m_pMenu != nullptr && m_pSubMenu == nullptr)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL on)
{
    if (m_pMenu == nullptr || m_pSubMenu != nullptr)
        return;
    // A range of just this item puts the radio bullet on it without touching its neighbours.
    if (on)
        m_pMenu->CheckMenuRadioItem(m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
    else
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
}

void CCmdUI::SetText(LPCSTR text)
{
    if (m_pMenu == nullptr || m_pSubMenu != nullptr || text == nullptr)
        return;
    // The item keeps its state and id; only the text changes.
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    // Only the grayed, disabled, checked and radio bits carry over when the item is rebuilt as a
    // string with the same id.
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK)),
        m_nID, text);
}

// Asks the target to set the item's state and returns whether an update handler ran. An id of zero
// or a null target counts as handled and changes nothing.
BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (m_nID == 0 || target == nullptr)
        return TRUE;
    // Reset so that a handler that called Enable but let routing go on is not overridden by the
    // automatic disabling below.
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // Example: with no update handler and disableIfNoHandler TRUE, an existing command handler
    // makes the probe return TRUE and the item enabled; with none, the item is grayed.
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

// ---- menus ----

CMenu::~CMenu()
{
    // Wrappers emptied by Detach or by AfxFreeTemporaryMenus hold no handle, so their menus
    // survive this.
    DestroyMenu();
}

// Returns the same wrapper for a handle until AfxFreeTemporaryMenus runs; the map owns it, so the
// pointer dangles after that. A null handle gives null.
CMenu* CMenu::FromHandle(HMENU menu)
{
    if (menu == nullptr)
        return nullptr;
    std::lock_guard lock(g_menuMapMutex);
    // Operator[] inserts an empty slot for a handle seen for the first time; the next lines fill
    // it.
    auto& slot = g_temporaryMenus[menu];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
    }
    return slot.get();
}

void AfxFreeTemporaryMenus()
{
    std::lock_guard lock(g_menuMapMutex);
    for (auto& [h, m] : g_temporaryMenus)
        m->m_hMenu = nullptr; // the menu belongs to someone else
    // The handles were cleared first, so the destructors run here find nothing to destroy.
    g_temporaryMenus.clear();
}

BOOL CMenu::Attach(HMENU menu)
{
    // Refuses rather than replacing an attached handle, which would then never be destroyed.
    if (menu == nullptr || m_hMenu != nullptr)
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    // Detach runs first, so the wrapper is empty whatever ::DestroyMenu returns.
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // A null buffer of size zero gives the length without the terminator. Example: "Open" gives 4,
    // a buffer of 5, then trimmed to 4.
    const int n = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
    ::GetMenuStringA(m_hMenu, item, buffer.data(), n + 1, flags);
    buffer.resize(static_cast<std::size_t>(n));
    text = buffer;
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr, rect);
}

// ---- notifications ----

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr)
        return FALSE;
    // A control with a permanent wrapper gets first chance through reflection; the parent's map
    // sees the notification only if the control declines.
    if (CWnd* control = FromHandlePermanent(header->hwndFrom))
        if (control->OnChildNotify(WM_NOTIFY, static_cast<WPARAM>(header->idFrom), lParam, result))
            return TRUE;
    AFX_NOTIFY notify { result, header };
    // Packs the code into the low word and WM_NOTIFY into the high word, the form OnCmdMsg
    // unpacks, with the sender's id as the command id.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(header->code & 0xFFFF, WM_NOTIFY)), &notify,
        nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Reflected entries are keyed by WM_REFLECT_BASE plus the message, with id 0, so a
        // control's map matches on the notification code alone.
        const AFX_MSGMAP_ENTRY* e = FindEntry(WM_REFLECT_BASE + WM_NOTIFY, header->code & 0xFFFF, 0);
        if (e == nullptr)
            return FALSE;
        e->pfn(this, reinterpret_cast<WPARAM>(header), reinterpret_cast<LPARAM>(result));
        return TRUE;
    }
    if (message == WM_COMMAND) {
        // For a command, the notification code is the high word of wParam.
        const AFX_MSGMAP_ENTRY* e = FindEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        if (e == nullptr)
            return FALSE;
        e->pfn(this, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// ---- children ----

namespace {

// The child (at any depth) of a window with this id: a direct child first (and before it a child of
// its own with the same id: a splitter's first pane), then the children's children.
CWnd* FindDescendant(HWND window, int id, BOOL onlyPermanent)
{
    // GetDlgItem finds only direct children. Searching inside the match first returns a nested
    // child with the same id ahead of the match itself.
    if (HWND child = ::GetDlgItem(window, id)) {
        if (CWnd* deeper = FindDescendant(child, id, onlyPermanent))
            return deeper;
        if (CWnd* found = onlyPermanent ? CWnd::FromHandlePermanent(child) : CWnd::FromHandle(child))
            return found;
    }
    // A depth-first search through every child; the direct match is searched again here, finding
    // nothing new.
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        if (CWnd* deeper = FindDescendant(child, id, onlyPermanent))
            return deeper;
    return nullptr;
}

} // namespace

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const
{
    return FindDescendant(m_hWnd, id, onlyPermanent);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;) {
        // Taken before sending, so a child the message destroys does not break the walk.
        HWND next = ::GetWindow(child, GW_HWNDNEXT);
        if (CWnd* wnd = FromHandlePermanent(child))
            wnd->SendMessage(message, wParam, lParam);
        else if (!onlyPermanent)
            ::SendMessageA(child, message, wParam, lParam);
        // IsWindow skips children the message destroyed. The probe wraps the child so the same
        // method recurses, and is emptied before it goes out of scope.
        if (deep && ::IsWindow(child)) {
            CWnd probe;
            probe.m_hWnd = child;
            probe.SendMessageToDescendants(message, wParam, lParam, deep, onlyPermanent);
            probe.m_hWnd = nullptr;
        }
        child = next;
    }
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Stops at the first window without WS_CHILD, after checking it for a frame.
    for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h)) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h)))
            return frame;
        if (!(::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT) const
{
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

void CWnd::RepositionBars(UINT first, UINT last, UINT idLeftOver, UINT, LPRECT, LPCRECT client, BOOL stretch)
{
    AFX_SIZEPARENTPARAMS layout;
    layout.bStretch = stretch;
    if (client != nullptr)
        layout.rect = *client;
    else
        GetClientRect(&layout.rect);
    // Children are taken in z-order. The left-over child never gets WM_SIZEPARENT, even when its
    // id lies in the range; each bar in range takes its space from the one shared layout.rect.
    HWND leftOver = nullptr;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (id == idLeftOver)
            leftOver = child;
        else if (id >= first && id <= last)
            ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (leftOver != nullptr) {
        // Widths and heights below zero become 0. Example: left 200 and right 150 give a width of
        // 0.
        const RECT& r = layout.rect;
        ::MoveWindow(leftOver, r.left, r.top, std::max<LONG>(0, r.right - r.left), std::max<LONG>(0, r.bottom - r.top), TRUE);
    }
}

void CWnd::WinHelp(DWORD data, UINT command)
{
    // With no application object, nothing happens.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(data, command);
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    // These menu handlers leave the message to default processing.
    Default();
}

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}

void CWnd::OnMenuSelect(UINT, UINT, HMENU)
{
    Default();
}

void CWnd::OnEnterMenuLoop(BOOL)
{
    Default();
}

void CWnd::OnExitMenuLoop(BOOL)
{
    Default();
}
