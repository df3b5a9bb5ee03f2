// Menus by handle: the item calls, menu bars of windows, and menus and accelerator tables from
// the program's resource tables.

#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"
#include "platform/ui/menus/MenuModel.h"
#include "platform/win32/Errors.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace ui {

namespace {

// All menus, menu and accelerator resources and accelerator tables live here behind one mutex.
// Every public function below takes the mutex before touching a map, and the helpers in this
// namespace expect it already held. Menu and accelerator handles both come from next, so a handle
// is never shared between the two kinds and never reused after destruction.
struct MenuTables {
    std::mutex mutex;
    std::map<HMENU, MenuRecord> menus;
    std::uintptr_t next { 0x10000 };
    std::map<UINT, std::vector<MenuEntry>> menuResources;
    std::map<UINT, std::vector<ACCEL>> acceleratorResources;
    std::map<HACCEL, std::vector<ACCEL>> accelerators;
};

// Allocated once and never destroyed, so the tables stay valid for calls made at any point in the
// process, including during exit.
MenuTables& TheMenus()
{
    static auto* tables = new MenuTables;
    return *tables;
}

// The caller holds the mutex. Handles step by 4 from 0x10000: the first menu is 0x10000 and the
// next handle is 0x10004, whether it goes to a menu or to an accelerator table.
HMENU NewMenu(MenuTables& t, bool bar)
{
    HMENU handle = reinterpret_cast<HMENU>(t.next);
    t.next += 4;
    t.menus[handle].bar = bar;
    return handle;
}

// A missing handle also sets the thread's last error, so every call that goes through here reports
// a bad handle the same way.
MenuRecord* Lookup(MenuTables& t, HMENU menu)
{
    auto it = t.menus.find(menu);
    if (it == t.menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return &it->second;
}

// The item an id (searched in popups too) or a position names, and the menu that holds it.
struct Located {
    MenuRecord* menu { nullptr };
    std::size_t index { 0 };
};

// By position, only the given menu is checked. By command, the menu's own plain items come first
// and then each popup depth first, so an id held both directly and inside a popup resolves to the
// direct item. Depth beyond 16 stops the search, which also ends a popup that contains itself. An
// empty result means the item was not found.
Located Locate(MenuTables& t, HMENU menu, UINT item, UINT flags, int depth = 0)
{
    MenuRecord* m = Lookup(t, menu);
    if (m == nullptr || depth > 16)
        return {};
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return {};
        return { m, item };
    }
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].popup == nullptr && !m->items[i].Separator() && m->items[i].id == item)
            return { m, i };
    for (auto& it : m->items)
        if (it.popup != nullptr)
            if (Located found = Locate(t, it.popup, item, flags, depth + 1); found.menu != nullptr)
                return found;
    return {};
}

MenuItemRecord MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    MenuItemRecord r;
    // MF_BYPOSITION only says how the caller addressed the item, so it is not kept among the
    // item's state bits.
    r.flags = flags & ~(MF_BYPOSITION);
    if (flags & MF_POPUP)
        r.popup = reinterpret_cast<HMENU>(idOrPopup);
    else
        r.id = static_cast<UINT>(idOrPopup);
    // Separators keep no text, even when text is given.
    if (!(flags & MF_SEPARATOR) && text != nullptr)
        r.text = text;
    return r;
}

void DestroyTree(MenuTables& t, HMENU menu, int depth = 0)
{
    auto it = t.menus.find(menu);
    if (it == t.menus.end() || depth > 16)
        return;
    // The items are moved out before the erase, because the erase destroys the record they live
    // in. The popups are then freed from this local copy. A popup already freed through another
    // branch is simply not found.
    const std::vector<MenuItemRecord> items = std::move(it->second.items);
    t.menus.erase(it);
    for (const auto& item : items)
        if (item.popup != nullptr)
            DestroyTree(t, item.popup, depth + 1);
}

// Each popup is built as a non-bar menu with its own fresh handle. The parent gets its handle
// before its children, so a bar loaded at 0x10000 has its first popup at 0x10004.
HMENU Build(MenuTables& t, const std::vector<MenuEntry>& entries, bool bar)
{
    HMENU menu = NewMenu(t, bar);
    std::vector<MenuItemRecord> items;
    for (const auto& e : entries) {
        MenuItemRecord r;
        r.text = e.text;
        r.id = e.id;
        r.flags = e.flags;
        if (e.flags & MF_POPUP)
            r.popup = Build(t, e.items, false);
        items.push_back(std::move(r));
    }
    t.menus[menu].items = std::move(items);
    return menu;
}

// A menu bar that changed is drawn again with its window's frame.
void RedrawBarsShowing(HMENU)
{
    // Every top-level window that has a bar is redrawn, not only the window showing the changed
    // menu. Callers release the table lock before calling this.
    for (const auto& w : TopLevelWindows())
        if (w->menu != nullptr)
            DrawMenuBar(w->handle);
}

} // namespace

std::optional<MenuRecord> MenuCopy(HMENU menu)
{
    // The copy is taken under the lock, so the caller reads a consistent snapshot with no lock
    // held.
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    auto it = t.menus.find(menu);
    if (it == t.menus.end())
        return std::nullopt;
    return it->second;
}

char MnemonicOf(const std::string& text)
{
    // The loop stops one short of the end, so a trailing '&' gives no mnemonic. "&&" is a literal
    // ampersand and is skipped whole: "R&&D" gives 0, "&&&File" gives 'f', and "Save &As" gives
    // 'a'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

MenuEntry MenuItem(std::string text, UINT id, UINT flags)
{
    return MenuEntry { std::move(text), id, flags, {} };
}

MenuEntry MenuSeparator()
{
    return MenuEntry { "", 0, MF_SEPARATOR, {} };
}

MenuEntry Popup(std::string text, std::vector<MenuEntry> items)
{
    return MenuEntry { std::move(text), 0, MF_POPUP, std::move(items) };
}

void AddMenu(UINT id, std::vector<MenuEntry> bar)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    // A later registration under the same id replaces the earlier entries. Menus already loaded
    // are unaffected, because LoadMenuA builds new records from the entries.
    t.menuResources[id] = std::move(bar);
}

void AddAccelerators(UINT id, std::vector<ACCEL> table)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    t.acceleratorResources[id] = std::move(table);
}

} // namespace ui

using namespace ui;

HMENU CreateMenu()
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    return NewMenu(t, true);
}

HMENU CreatePopupMenu()
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    return NewMenu(t, false);
}

BOOL DestroyMenu(HMENU menu)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    // An unknown handle fails with the last error set. Otherwise the menu and every popup under it
    // are removed, and all their handles stop being valid.
    if (Lookup(t, menu) == nullptr)
        return FALSE;
    DestroyTree(t, menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    return t.menus.count(menu) != 0;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    {
        MenuTables& t = TheMenus();
        std::lock_guard lock(t.mutex);
        MenuRecord* m = Lookup(t, menu);
        if (m == nullptr)
            return FALSE;
        m->items.push_back(MakeItem(flags, idOrPopup, text));
    }
    RedrawBarsShowing(menu);
    return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    {
        MenuTables& t = TheMenus();
        std::lock_guard lock(t.mutex);
        MenuRecord* m = Lookup(t, menu);
        if (m == nullptr)
            return FALSE;
        // By position, a position past the end appends. By command, the new item goes before the
        // item with that id in whichever menu holds it, which may be a nested popup. An id found
        // nowhere appends to the given menu.
        std::size_t at = m->items.size();
        if (flags & MF_BYPOSITION) {
            at = std::min<std::size_t>(position, m->items.size());
        } else if (Located l = Locate(t, menu, position, 0); l.menu != nullptr) {
            m = l.menu;
            at = l.index;
        }
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, idOrPopup, text));
    }
    RedrawBarsShowing(menu);
    return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    {
        MenuTables& t = TheMenus();
        std::lock_guard lock(t.mutex);
        Located l = Locate(t, menu, position, flags);
        if (l.menu == nullptr)
            return FALSE;
        // The whole item is replaced, so state bits missing from flags are dropped: a checked item
        // modified without MF_CHECKED comes back unchecked.
        l.menu->items[l.index] = MakeItem(flags, idOrPopup, text);
    }
    RedrawBarsShowing(menu);
    return TRUE;
}

namespace {

// DeleteMenu also destroys the item's popup tree. RemoveMenu leaves the popup in the table, so its
// handle stays valid for the caller. Neither one redraws a bar.
BOOL TakeItemOut(HMENU menu, UINT position, UINT flags, bool destroy)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    Located l = Locate(t, menu, position, flags);
    if (l.menu == nullptr)
        return FALSE;
    HMENU popup = l.menu->items[l.index].popup;
    l.menu->items.erase(l.menu->items.begin() + static_cast<std::ptrdiff_t>(l.index));
    if (destroy && popup != nullptr)
        DestroyTree(t, popup);
    return TRUE;
}

// Sets the bits of `mask` to those of `flags`; the previous state, or -1.
UINT ChangeState(HMENU menu, UINT item, UINT flags, UINT mask)
{
    // Here flags carries both the addressing bit and the new state, and the mask keeps only the
    // state bits. For example, EnableMenuItem with MF_GRAYED on an item flagged MF_CHECKED |
    // MF_DISABLED returns MF_DISABLED and leaves MF_CHECKED | MF_GRAYED.
    UINT previous = static_cast<UINT>(-1);
    {
        MenuTables& t = TheMenus();
        std::lock_guard lock(t.mutex);
        Located l = Locate(t, menu, item, flags);
        if (l.menu == nullptr)
            return previous;
        UINT& state = l.menu->items[l.index].flags;
        previous = state & mask;
        state = (state & ~mask) | (flags & mask);
        // Only an item held directly by a bar triggers a redraw, and the redraw happens after the
        // lock is released.
        if (!l.menu->bar)
            return previous;
    }
    RedrawBarsShowing(menu);
    return previous;
}

} // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return TakeItemOut(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return TakeItemOut(menu, position, flags, false);
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    return ChangeState(menu, item, flags, MF_GRAYED | MF_DISABLED);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    return ChangeState(menu, item, flags, MF_CHECKED);
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    bool found = false;
    // This walks ids or positions from first through last, inclusive, and skips any that name no
    // item. Only the item equal to check gets MF_CHECKED and MFT_RADIOCHECK; the others lose
    // MF_CHECKED but keep any radio bit. The result is true only if check lies in the range and
    // names an item. No bar is redrawn.
    for (UINT i = first; i <= last; ++i) {
        Located l = Locate(t, menu, i, flags);
        if (l.menu == nullptr)
            continue;
        UINT& state = l.menu->items[l.index].flags;
        if (i == check) {
            state |= MF_CHECKED | MFT_RADIOCHECK;
            found = true;
        } else {
            state &= ~MF_CHECKED;
        }
    }
    return found;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    Located l = Locate(t, menu, item, flags);
    if (l.menu == nullptr)
        return static_cast<UINT>(-1);
    const MenuItemRecord& r = l.menu->items[l.index];
    if (r.popup != nullptr) {
        // A popup's item count in the high byte, as the original reports it.
        const auto it = t.menus.find(r.popup);
        const UINT count = it == t.menus.end() ? 0 : static_cast<UINT>(it->second.items.size());
        // The item's own flags are cut to the low byte so the count can sit above them: a popup of
        // 3 items returns 0x300 together with MF_POPUP and the low state bits. An item whose popup
        // handle is gone counts 0.
        return (count << 8) | (r.flags & 0xFF) | MF_POPUP;
    }
    return r.flags;
}

int GetMenuItemCount(HMENU menu)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    MenuRecord* m = Lookup(t, menu);
    return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    MenuRecord* m = Lookup(t, menu);
    // Returns -1 for a bad handle or position, and also for a popup item, which has no id of its
    // own.
    if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return static_cast<UINT>(-1);
    const MenuItemRecord& r = m->items[static_cast<std::size_t>(position)];
    return r.popup != nullptr ? static_cast<UINT>(-1) : r.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    MenuRecord* m = Lookup(t, menu);
    if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return nullptr;
    return m->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    Located l = Locate(t, menu, item, flags);
    if (l.menu == nullptr)
        return 0;
    const std::string& text = l.menu->items[l.index].text;
    // With no buffer, the full text length is returned and nothing is copied. Otherwise the text,
    // including its '&' and tab, is cut to size - 1 characters and terminated: "&Open" with size 3
    // gives "&O" and returns 2.
    if (buffer == nullptr || size <= 0)
        return static_cast<int>(text.size());
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

HMENU GetMenu(HWND window)
{
    WindowPtr w = Find(window);
    // Child windows never report a bar.
    return w && !w->IsChild() ? w->menu : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu)
{
    WindowPtr w = Find(window);
    if (!w || w->IsChild())
        return FALSE;
    // Replacing one bar with another keeps the client height, so only a change between no bar and
    // a bar sends WM_SIZE. The previous menu stays in the table, and destroying it is left to the
    // caller.
    const bool hadBar = w->menu != nullptr;
    w->menu = menu;
    if (hadBar != (menu != nullptr)) {
        // The client area changes height: children and the program see a new size.
        RECT client;
        GetClientRect(window, &client);
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    InvalidateTree(w, true);
    return TRUE;
}

BOOL DrawMenuBar(HWND window)
{
    WindowPtr w = Find(window);
    if (!w || !w->surface)
        return FALSE;
    // Only the frame is marked for drawing again. The queue is woken only on the first request, so
    // repeated calls before the next paint do not wake it again. A window without a surface
    // reports FALSE.
    w->surface->frameDirty = true;
    w->queue->paintMaybe = true;
    if (!w->needsPaint) {
        w->needsPaint = true;
        w->queue->Wake();
    }
    return TRUE;
}

HMENU LoadMenuA(HINSTANCE, LPCSTR name)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    // Resources are stored only under integer ids, so a string name always fails. Each load builds
    // a new tree of handles, so two loads of the same id give independent menus.
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const auto it = t.menuResources.find(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
    if (it == t.menuResources.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return Build(t, it->second, true);
}

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count)
{
    if (entries == nullptr || count <= 0)
        return nullptr;
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    // This shares the menus' counter, so an accelerator handle never equals a menu handle. The
    // entries are copied, so the caller's array may be freed afterwards.
    HACCEL handle = reinterpret_cast<HACCEL>(t.next);
    t.next += 4;
    t.accelerators[handle] = std::vector<ACCEL>(entries, entries + count);
    return handle;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    MenuTables& t = TheMenus();
    std::lock_guard lock(t.mutex);
    return t.accelerators.erase(table) != 0;
}

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR name)
{
    std::vector<ACCEL> entries;
    {
        MenuTables& t = TheMenus();
        std::lock_guard lock(t.mutex);
        const auto it = IS_INTRESOURCE(name)
            ? t.acceleratorResources.find(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)))
            : t.acceleratorResources.end();
        if (it == t.acceleratorResources.end()) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        entries = it->second;
    }
    // The entries are copied out and the lock is released before this call, because the call takes
    // the same std::mutex and locking it again on this thread is not allowed. A resource with no
    // entries yields null here.
    return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg)
{
    if (msg == nullptr || window == nullptr)
        return 0;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    // The entries are copied so that no lock is held while messages go to the window below, whose
    // procedure may call menu functions that take the same mutex.
    std::vector<ACCEL> entries;
    {
        MenuTables& t = TheMenus();
        std::lock_guard lock(t.mutex);
        const auto it = t.accelerators.find(table);
        if (it == t.accelerators.end())
            return 0;
        entries = it->second;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Bit 29 of lParam is the context code, which is set for keys pressed while Alt is held.
    const bool alt = (msg->lParam & (1L << 29)) != 0 || GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : entries) {
        bool match = false;
        // Virtual-key entries must match Shift, Control and Alt exactly, so an entry for Ctrl+S
        // does not fire on Ctrl+Shift+S. Character entries compare only Alt. The first matching
        // entry wins.
        if (a.fVirt & FVIRTKEY) {
            match = keyDown && msg->wParam == a.key && shift == ((a.fVirt & FSHIFT) != 0)
                && control == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
        } else {
            match = character && msg->wParam == a.key && alt == ((a.fVirt & FALT) != 0);
        }
        if (!match)
            continue;
        // A disabled menu item turns its key off as well; the window brings its bar up to date
        // first, as it does before a popup opens.
        if (HMENU bar = GetMenu(window)) {
            const int count = GetMenuItemCount(bar);
            // The first popup of the bar that holds the command anywhere beneath it gets
            // WM_INITMENU and WM_INITMENUPOPUP with its index. This lets the program update the
            // item before its state is read below.
            for (int i = 0; i < count; ++i) {
                HMENU popup = GetSubMenu(bar, i);
                if (popup == nullptr || GetMenuState(popup, a.cmd, MF_BYCOMMAND) == static_cast<UINT>(-1))
                    continue;
                SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
                SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(i, 0));
                break;
            }
            const UINT state = GetMenuState(bar, a.cmd, MF_BYCOMMAND);
            // A grayed or disabled item consumes the key: 1 is returned and no WM_COMMAND is sent.
            if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
                return 1;
        }
        // A high word of 1 marks the command as coming from an accelerator. Without a bar, every
        // match sends it.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
