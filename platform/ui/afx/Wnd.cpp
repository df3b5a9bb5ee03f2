// Windows of the class library: binding objects to windows, the message maps, and the handlers
// that fall back to what the window would do.

#include "platform/ui/afx/AfxWin.h"

#include "platform/ui/WindowRecord.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Guards both handle maps; every lookup, bind and unbind takes it.
std::mutex g_mapMutex;
// Windows bound to their long-lived objects, one object per handle.
std::map<HWND, CWnd*> g_permanent;
// Objects made by FromHandle for windows that have no permanent object. The map owns them, and
// they are dropped at idle or when the window gets a permanent object.
std::map<HWND, std::unique_ptr<CWnd>> g_temporary;
// The object whose window this thread is creating; the creation hook takes it for the first window
// it sees.
thread_local CWnd* t_creating = nullptr;
// The creations under way on this thread, innermost last, and whether each object got its window.
struct Creation {
    CWnd* wnd;
    bool bound;
};
thread_local std::vector<Creation> t_creations;
// Whether the last CreateEx on this thread had its object bound by the hook; LastCreateMadeWindow
// reports it.
thread_local bool t_lastCreationBound = false;

void Bind(CWnd* wnd, HWND window)
{
    // A temporary object of the window goes after the lock is let go: its destructor looks the
    // window up again.
    std::unique_ptr<CWnd> temporary;
    std::lock_guard lock(g_mapMutex);
    // Replaces any earlier object for the handle. The temporary's destructor then finds this
    // object, not itself, in the map, and so leaves the window alone.
    g_permanent[window] = wnd;
    if (auto it = g_temporary.find(window); it != g_temporary.end()) {
        temporary = std::move(it->second);
        g_temporary.erase(it);
    }
}

void Unbind(HWND window)
{
    std::lock_guard lock(g_mapMutex);
    g_permanent.erase(window);
}

// Binds the object being created to its window before the window's first message.
void CreationHook(HWND window)
{
    CWnd* wnd = t_creating;
    if (wnd == nullptr)
        return;
    // Cleared before binding, so that windows created while this one handles its first messages
    // are not bound to the same object.
    t_creating = nullptr;
    wnd->SubclassWindow(window);
    // The search starts from the innermost creation, the one pushed last.
    for (auto it = t_creations.rbegin(); it != t_creations.rend(); ++it)
        if (it->wnd == wnd) {
            it->bound = true;
            break;
        }
}

void InstallHook()
{
    static std::once_flag once;
    std::call_once(once, [] { ui::SetCreationHook(CreationHook); });
}

} // namespace

// Binds wnd to the dialog during its creation, as CreateEx does for windows; t_creating is cleared
// afterwards whether or not the hook took it.
HWND ui::CreateBoundDialog(const DialogTemplate& dialogTemplate, HWND owner, CWnd* wnd, DLGPROC proc)
{
    InstallHook();
    t_creating = wnd;
    HWND dialog = CreateDialogFromTemplate(dialogTemplate, owner, proc, 0);
    t_creating = nullptr;
    return dialog;
}

// ---- command targets ----

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // A map holding only the terminator and no base, so the walk through base maps ends here.
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, nullptr } };
    static const AFX_MSGMAP map = { nullptr, &entries[0] };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

namespace {

// Walks a class's map and then its bases' maps, returning the first match or null; each entry list
// ends at the entry with no handler. Commands and notifications must match the code and fall in
// the id range, so an entry for 100 to 105 answers id 103. Reflected messages match on the code,
// and all others on the message alone.
const AFX_MSGMAP_ENTRY* SearchMaps(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
            if (e->nMessage != message)
                continue;
            if (message == WM_COMMAND || message == WM_NOTIFY) {
                if (e->nCode == code && id >= e->nID && id <= e->nLastID)
                    return e;
                continue;
            }
            if (message >= WM_REFLECT_BASE) {
                if (e->nCode == code)
                    return e;
                continue;
            }
            return e;
        }
    }
    return nullptr;
}

// The answers of earlier searches, found again without walking a class's maps. The idle update
// asks every window and every command the same questions again and again, most of them answered
// by no entry after a walk through several maps. Message maps are static and never change, so an
// answer stays true for the life of the program; each thread keeps its own, without a lock.
class MessageMapCache {
public:
    // Each key has one slot: a different key landing in the same slot replaces it, and the next
    // miss walks the maps again. Null answers are stored too, so a message with no entry is also
    // answered without a walk.
    const AFX_MSGMAP_ENTRY* Find(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
    {
        Slot& slot = m_slots[Hash(map, message, code, id) % m_slots.size()];
        if (!(slot.map == map && slot.message == message && slot.code == code && slot.id == id)) {
            slot = Slot { map, message, code, id, SearchMaps(map, message, code, id) };
        }
        return slot.entry;
    }

private:
    struct Slot {
        const AFX_MSGMAP* map { nullptr };
        UINT message { 0 };
        UINT code { 0 };
        UINT id { 0 };
        const AFX_MSGMAP_ENTRY* entry { nullptr };
    };

    static std::size_t Hash(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
    {
        // The low three bits of the map's address are dropped; each part is mixed in by xor and a
        // multiply, and the high half of the result is kept.
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(map) >> 3;
        for (std::uint64_t part : { std::uint64_t(message), std::uint64_t(code), std::uint64_t(id) })
            h = (h ^ part) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32);
    }

    // 1024 slots per thread.
    std::array<Slot, 1024> m_slots {};
};

} // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const
{
    // Keyed on the map of the object's dynamic class, so objects of different classes get their
    // own answers for the same message.
    thread_local MessageMapCache cache;
    return cache.Find(GetMessageMap(), message, code, id);
}

// ---- windows ----

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows without a permanent object get plain default handling.
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    if (wnd == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    // WM_NCDESTROY is the last message, and OnNcDestroy may delete the object, so nothing of wnd
    // is used after it.
    if (message == WM_NCDESTROY) {
        wnd->m_lastMessage = MSG { window, message, wParam, lParam, 0, {} };
        wnd->OnNcDestroy();
        return 0; // the object may be gone
    }
    // The message being handled is stored for Default(). The outer one is put back afterwards, so
    // a message sent to the same window from inside a handler does not leave Default() answering
    // the inner message.
    const MSG saved = wnd->m_lastMessage;
    wnd->m_lastMessage = MSG { window, message, wParam, lParam, 0, {} };
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // The object may have been deleted by the handler (a frame that destroyed itself).
    if (CWnd::FromHandlePermanent(window) == wnd)
        wnd->m_lastMessage = saved;
    return result;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

// Installs the creation hook before any window of this library can be created.
CWnd::CWnd()
{
    InstallHook();
}

CWnd::~CWnd()
{
    // Only the object the map holds for the window destroys it; a temporary or detached object
    // leaves the window alone.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        // A window must not outlive its object: it goes now, without calling back into a half-gone object.
        HWND window = m_hWnd;
        // Detached before destroying, so the window's last messages find no object and get plain
        // default handling.
        Detach();
        ::DestroyWindow(window);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    std::lock_guard lock(g_mapMutex);
    auto it = g_permanent.find(window);
    return it == g_permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND window)
{
    // Returns the permanent object if there is one. Otherwise it returns a temporary, made on
    // first request and reused until AfxFreeTemporaryWindows. A null handle gives null.
    if (window == nullptr)
        return nullptr;
    std::lock_guard lock(g_mapMutex);
    if (auto it = g_permanent.find(window); it != g_permanent.end())
        return it->second;
    auto& slot = g_temporary[window];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = window;
    }
    return slot.get();
}

void AfxFreeTemporaryWindows()
{
    std::lock_guard lock(g_mapMutex);
    for (auto& [h, w] : g_temporary)
        w->m_hWnd = nullptr;
    g_temporary.clear();
}

BOOL CWnd::Attach(HWND window)
{
    // A null handle or an object that already has a window is refused, so an object is bound to at
    // most one window.
    if (window == nullptr || m_hWnd != nullptr)
        return FALSE;
    m_hWnd = window;
    Bind(this, window);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    if (window != nullptr)
        Unbind(window);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    if (!Attach(window))
        return FALSE;
    // The window's previous procedure becomes the one DefWindowProc calls.
    m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If the window already used AfxWndProc, calling it from DefWindowProc would enter this
    // library again, so default handling goes to DefWindowProcA instead.
    if (m_pfnSuper == &AfxWndProc)
        m_pfnSuper = nullptr;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND control = ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id));
    return control != nullptr && SubclassWindow(control);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id, void* param)
{
    // Create always makes a child window.
    return CreateEx(0, className, title, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
    void* param)
{
    // The id travels in the menu parameter, where child windows take it.
    return CreateEx(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
        parent != nullptr ? parent->m_hWnd : nullptr,
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menuOrId, void* param)
{
    InstallHook();
    // Pushed before the window exists, because the hook runs inside CreateWindowExA, before the
    // window's first message.
    t_creations.push_back({ this, false });
    t_creating = this;
    HWND window = ::CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menuOrId,
        AfxGetInstanceHandle(), param);
    t_creating = nullptr;
    const bool bound = t_creations.back().bound;
    t_creations.pop_back();
    t_lastCreationBound = bound;
    if (window == nullptr) {
        // A window refused in its WM_CREATE came and went: its object was unbound when it went,
        // and one that deletes itself with its window is gone, so it is not touched again.
        if (!bound && m_hWnd != nullptr)
            Detach();
        return FALSE;
    }
    return TRUE;
}

bool CWnd::LastCreateMadeWindow()
{
    return t_lastCreationBound;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A handler found through the maps answers; an unanswered message gets default handling.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT answer = 0;
        if (OnNotify(wParam, lParam, &answer)) {
            *result = answer;
            return TRUE;
        }
        return FALSE;
    }
    // Other messages are matched on the message alone, with code and id 0.
    const AFX_MSGMAP_ENTRY* e = FindEntry(message, 0, 0);
    // With no map entry, owner-draw messages are reflected to their control; anything else returns
    // FALSE and gets default handling.
    if (e == nullptr)
        return ReflectOwnerDraw(message, wParam, lParam, result);
    *result = e->pfn(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A button click has the id in the low word and the notification code in the high word, with
    // the button's handle in lParam; a menu choice has lParam 0 and becomes CN_COMMAND.
    const UINT id = LOWORD(wParam);
    // Menus and accelerators (no control) are both plain commands.
    const int code = lParam == 0 ? CN_COMMAND : HIWORD(wParam);
    // A control's notification is offered to the control itself first.
    if (lParam != 0)
        if (CWnd* control = FromHandlePermanent(reinterpret_cast<HWND>(lParam))) {
            LRESULT ignored = 0;
            if (control->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
                return TRUE;
        }
    return OnCmdMsg(id, code);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::Default()
{
    // Replays the message now being handled, which AfxWndProc stored; the arguments given to the
    // On handlers are not used.
    return DefWindowProc(m_lastMessage.message, m_lastMessage.wParam, m_lastMessage.lParam);
}

void CWnd::OnNcDestroy()
{
    CWinApp* app = AfxGetApp();
    // Taken before Default and Detach, while m_hWnd still names the window.
    const bool isMain = app != nullptr && app->m_pMainWnd == this;
    HWND window = m_hWnd;
    Default();
    (void)window;
    // Unbound, so later lookups of the handle find no object.
    Detach();
    if (isMain) {
        app->m_pMainWnd = nullptr;
        // Closing the main window ends the message loop: Run sees WM_QUIT with exit code 0.
        AfxPostQuitMessage(0);
    }
    // Called last, as it may delete the object.
    PostNcDestroy();
}

// A rectangle is two points, left-top and right-bottom, converted one after the other.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    HWND after = insertAfter == nullptr ? nullptr : insertAfter->m_hWnd;
    // The static marker objects are recognised by address and turned into the special positions;
    // any other object gives its own window to insert after.
    if (insertAfter == &wndTopMost)
        after = HWND_TOPMOST;
    else if (insertAfter == &wndNoTopMost)
        after = HWND_NOTOPMOST;
    else if (insertAfter == &wndBottom)
        after = HWND_BOTTOM;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT self;
    ::GetWindowRect(m_hWnd, &self);
    HWND around = alternateOwner != nullptr ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
    RECT area;
    // The parent or given window is used only if it is visible, not minimised and measurable;
    // otherwise the desktop is used.
    if (around == nullptr || !::IsWindowVisible(around) || ::IsIconic(around) || !::GetWindowRect(around, &area))
        ::GetWindowRect(::GetDesktopWindow(), &area);
    const int w = self.right - self.left;
    const int h = self.bottom - self.top;
    // For example, an area 1000 wide starting at 0 and a window 200 wide give x = (1000 - 200) / 2
    // = 400.
    POINT p { area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2 };
    // Child windows are positioned in their parent's client coordinates.
    if (GetStyle() & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &p);
    ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& text) const
{
    const int n = GetWindowTextLength();
    // One more byte for the terminator. The string is then cut at the first terminator, since the
    // text read can be shorter than the length reported.
    std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
    ::GetWindowTextA(m_hWnd, buffer.data(), n + 1);
    buffer.resize(std::strlen(buffer.c_str()));
    text = buffer;
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text = "";
    HWND control = ::GetDlgItem(m_hWnd, id);
    if (control == nullptr)
        return 0;
    // FromHandle may make a temporary object, which lives until idle.
    FromHandle(control)->GetWindowText(text);
    return text.GetLength();
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetStyle();
    // Style 0x30 with remove 0x10 and add 0x01 gives 0x21. If nothing changes, FALSE is returned
    // without touching the window.
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    // The flags go with size, position, order and activation held, so the window does not move.
    if (flags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
    if (flags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

CDC* CWnd::GetDC()
{
    HDC hdc = ::GetDC(m_hWnd);
    if (hdc == nullptr)
        return nullptr;
    // The caller owns the new object and gives it back through ReleaseDC, which releases the
    // context and deletes the object.
    auto* dc = new CDC;
    dc->Attach(hdc);
    return dc;
}

CDC* CWnd::GetWindowDC()
{
    HDC hdc = ::GetWindowDC(m_hWnd);
    if (hdc == nullptr)
        return nullptr;
    auto* dc = new CDC;
    dc->Attach(hdc);
    return dc;
}

int CWnd::ReleaseDC(CDC* dc)
{
    if (dc == nullptr)
        return 0;
    const int result = ::ReleaseDC(m_hWnd, dc->Detach());
    delete dc;
    return result;
}

CDC* CWnd::BeginPaint(PAINTSTRUCT* paint)
{
    HDC hdc = ::BeginPaint(m_hWnd, paint);
    return hdc != nullptr ? CDC::FromHandle(hdc) : nullptr;
}

void CWnd::EndPaint(PAINTSTRUCT* paint)
{
    ::EndPaint(m_hWnd, paint);
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? font->GetSafeHandle() : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    auto font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    return font != nullptr ? static_cast<CFont*>(CGdiObject::FromHandle(font)) : nullptr;
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    // wParam 1 sets the big icon and 0 the small one; the previous icon is returned.
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? 1 : 0, reinterpret_cast<LPARAM>(icon)));
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    if (caption == nullptr)
        caption = AfxGetApp() != nullptr && AfxGetApp()->m_pszAppName != nullptr ? AfxGetApp()->m_pszAppName : "Error";
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* topLevel)
{
    HWND owner = parent != nullptr ? parent->m_hWnd : nullptr;
    if (owner == nullptr) {
        CWnd* main = AfxGetMainWnd();
        owner = main != nullptr ? main->m_hWnd : nullptr;
    }
    // Owners are top-level windows; a disabled one, such as a window under a modal box, gives way
    // to its last active popup.
    if (owner != nullptr)
        owner = ::GetAncestorTopLevel(owner);
    if (owner != nullptr && !::IsWindowEnabled(owner))
        owner = ::GetLastActivePopup(owner);
    if (topLevel != nullptr)
        *topLevel = owner;
    // Null when there is neither a parent nor a main window.
    return owner != nullptr ? FromHandle(owner) : nullptr;
}

// The default handlers: what the window would have done.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    // Each default handler returns the window's own answer to the message being handled, whatever
    // arguments it was given.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}

// ---- drawing contexts ----

CClientDC::CClientDC(CWnd* window)
    : m_window(window != nullptr ? window->m_hWnd : nullptr)
{
    // The context is released in the destructor against the same window.
    Attach(::GetDC(m_window));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_window, Detach());
}

CWindowDC::CWindowDC(CWnd* window)
    : m_window(window != nullptr ? window->m_hWnd : nullptr)
{
    Attach(::GetWindowDC(m_window));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_window, Detach());
}

CPaintDC::CPaintDC(CWnd* window)
    : m_window(window->m_hWnd)
{
    // m_ps is filled by BeginPaint and handed back to EndPaint.
    Attach(::BeginPaint(m_window, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // Detached first, so the object no longer holds the context that EndPaint releases.
    Detach();
    ::EndPaint(m_window, &m_ps);
}
