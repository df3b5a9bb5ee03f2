// The table of live windows and registered classes, and the frame sizes of each style.

#include "platform/ui/WindowRecord.h"

#include "platform/ui/Menus.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Text.h"

#include <algorithm>
#include <unordered_map>

namespace ui {

namespace {

// One mutex guards the handle map, the top-level order and the class list together. The order
// holds handles only, so each step that walks it looks the record up again in the map. Child
// windows are in the map but never in the order.
struct Table {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, WindowPtr> windows;
    std::vector<HWND> topLevel; // topmost first
    std::vector<std::shared_ptr<const WindowClass>> classes;
};

Table& TheTable()
{
    static Table* table = new Table; // outlives static destructors that close windows
    return *table;
}

// Compares class names without regard to case, byte by byte through tolower on unsigned char,
// after checking the lengths. "Button" and "BUTTON" match; "Button" and "Buttons" do not.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Topmost windows stand above all others, and so do the windows they own (and theirs): an owned
// window always stands above its owner.
bool InTopmostBand(const Table& t, const Window& window)
{
    // Climbs the owner chain. An owner missing from the map ends the walk, and the 64-step limit
    // ends it if owners ever form a loop.
    const Window* w = &window;
    for (int depth = 0; w != nullptr && depth < 64; ++depth) {
        if (w->exStyle & WS_EX_TOPMOST)
            return true;
        auto owner = t.windows.find(reinterpret_cast<std::uintptr_t>(w->owner));
        w = w->owner != nullptr && owner != t.windows.end() ? owner->second.get() : nullptr;
    }
    return false;
}

// Where a window of the ordinary band goes on top of it: below every window of the topmost band.
std::vector<HWND>::iterator TopOfOrdinaryBand(Table& t)
{
    // Skips the run of topmost-band windows at the front and stops at the first ordinary window or
    // at a handle the map no longer holds. With the order [T1, T2, A, B] and only T1 and T2 in the
    // topmost band, it returns the position of A.
    auto at = t.topLevel.begin();
    while (at != t.topLevel.end()) {
        auto it = t.windows.find(reinterpret_cast<std::uintptr_t>(*at));
        if (it == t.windows.end() || !InTopmostBand(t, *it->second))
            break;
        ++at;
    }
    return at;
}

} // namespace

// A record marked dead stays in the map until RemoveWindow, and until then it is hidden here. The
// lock covers only the lookup; the returned shared pointer keeps the record readable after that.
WindowPtr Find(HWND handle)
{
    if (handle == nullptr)
        return nullptr;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.windows.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.windows.end() || it->second->dead)
        return nullptr;
    return it->second;
}

// Copies the live records under the lock, so callers can loop over them and call window procedures
// that change the table without holding it.
std::vector<WindowPtr> TopLevelWindows()
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    std::vector<WindowPtr> out;
    out.reserve(t.topLevel.size());
    for (HWND h : t.topLevel) {
        auto it = t.windows.find(reinterpret_cast<std::uintptr_t>(h));
        if (it != t.windows.end() && !it->second->dead)
            out.push_back(it->second);
    }
    return out;
}

void AddWindow(const WindowPtr& window)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    // Assigning replaces any record already stored under the same handle.
    t.windows[reinterpret_cast<std::uintptr_t>(window->handle)] = window;
    if (!window->IsChild()) {
        // New windows open on top of their band.
        const auto at = InTopmostBand(t, *window) ? t.topLevel.begin() : TopOfOrdinaryBand(t);
        t.topLevel.insert(at, window->handle);
    }
}

void RemoveWindow(HWND handle)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    // Unknown handles are ignored in both the map and the order.
    t.windows.erase(reinterpret_cast<std::uintptr_t>(handle));
    std::erase(t.topLevel, handle);
}

void RaiseTopLevel(HWND handle)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto self = t.windows.find(reinterpret_cast<std::uintptr_t>(handle));
    if (self == t.windows.end())
        return;
    // The window leaves its old place before the band's top is looked up, so its own entry cannot
    // be the stop point.
    std::erase(t.topLevel, handle);
    auto at = InTopmostBand(t, *self->second) ? t.topLevel.begin() : TopOfOrdinaryBand(t);
    at = t.topLevel.insert(at, handle);
    // The windows it owns stay above it, in their order (and theirs above them).
    std::vector<HWND> owners { handle };
    // Collects the window and everything it owns, directly or through other owned windows. Each
    // pass scans the whole order, and passes repeat until one adds nothing, so a window whose
    // owner joined later in a pass is found on the next one.
    for (std::size_t known = 0; known != owners.size();) {
        known = owners.size();
        for (HWND h : t.topLevel) {
            auto it = t.windows.find(reinterpret_cast<std::uintptr_t>(h));
            if (it != t.windows.end() && std::find(owners.begin(), owners.end(), h) == owners.end()
                && std::find(owners.begin(), owners.end(), it->second->owner) != owners.end())
                owners.push_back(h);
        }
    }
    std::vector<HWND> owned;
    for (HWND h : t.topLevel)
        if (h != handle && std::find(owners.begin(), owners.end(), h) != owners.end())
            owned.push_back(h);
    if (owned.empty())
        return;
    // Trace: order [X, A, P] with P owned by A; raising A gives [A, X, P], then P is taken out and
    // put just above A, giving [P, A, X].
    for (HWND h : owned)
        std::erase(t.topLevel, h);
    at = std::find(t.topLevel.begin(), t.topLevel.end(), handle);
    t.topLevel.insert(at, owned.begin(), owned.end());
}

// A linear search by case-insensitive name; returns the first match or null.
std::shared_ptr<const WindowClass> FindClass(std::string_view name)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    for (const auto& c : t.classes)
        if (SameName(c->name, name))
            return c;
    return nullptr;
}

bool AddClass(std::shared_ptr<const WindowClass> windowClass)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    // A name that differs only in case counts as a duplicate. The existing class is kept and false
    // is returned.
    for (const auto& c : t.classes)
        if (SameName(c->name, windowClass->name))
            return false;
    t.classes.push_back(std::move(windowClass));
    return true;
}

bool RemoveClass(std::string_view name)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    // Windows already created keep their own shared pointer to a removed class.
    return std::erase_if(t.classes, [&](const auto& c) { return SameName(c->name, name); }) > 0;
}

Frame FrameOf(DWORD style, DWORD exStyle, bool child)
{
    int edge = 0;
    // The edges of a child window add up. For a top-level window the first style that matches
    // decides, so a thick frame wins over a dialog frame.
    if (child) {
        if (exStyle & WS_EX_CLIENTEDGE)
            edge += 2;
        if (exStyle & WS_EX_STATICEDGE)
            edge += 1;
        if (style & WS_BORDER)
            edge += 1;
    } else if (style & WS_THICKFRAME) {
        edge = 4;
    } else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        edge = 3;
    } else if (style & WS_BORDER) {
        edge = 1;
    }
    Frame f { edge, edge, edge, edge, 0 };
    // Both bits of WS_CAPTION are needed. Thick frame plus caption gives edge 4, caption 19 and
    // top 23; a tool window's caption is 15.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        f.caption = (exStyle & WS_EX_TOOLWINDOW) ? 15 : 19;
        f.top += f.caption;
    }
    return f;
}

// Trace: a 100x50 top-level window with a thick frame and caption, and no menu or scroll bars,
// gets the frame 4, 23, 4, 4 and the client {4, 23, 96, 46}. The std::max calls give a window
// smaller than its frame an empty client rectangle rather than a negative one.
RECT ClientInWindow(const Window& w)
{
    const Frame f = FrameOf(w.style, w.exStyle, w.IsChild());
    const int width = w.rect.right - w.rect.left;
    const int height = w.rect.bottom - w.rect.top;
    // A menu bar takes the top of what the frame leaves, scroll bars the right and the bottom.
    const int top = f.top + (!w.IsChild() && w.menu != nullptr ? kMenuBarHeight : 0);
    const int right = width - f.right - (w.ownScrollBars && (w.style & WS_VSCROLL) ? kScrollBarThickness : 0);
    const int bottom = height - f.bottom - (w.ownScrollBars && (w.style & WS_HSCROLL) ? kScrollBarThickness : 0);
    RECT r { f.left, top, std::max(f.left, right), std::max(top, bottom) };
    return r;
}

// A null input gives null. A child whose parent is no longer live is returned as its own top
// level.
WindowPtr TopLevelOf(const WindowPtr& window)
{
    WindowPtr w = window;
    while (w && w->IsChild()) {
        WindowPtr parent = Find(w->parent);
        if (!parent)
            break;
        w = parent;
    }
    return w;
}

// Adds up the offsets from the window to its top-level picture: its own client offset, then for
// each child level its rectangle (in the parent's client area) and the parent's client offset. A
// child at (10, 20) in a window whose client starts at (4, 23), with no frame of its own, starts
// at (14, 43).
POINT ClientOriginInTopLevel(const Window& window)
{
    const RECT client = ClientInWindow(window);
    POINT p { client.left, client.top };
    const Window* w = &window;
    // Holds each parent record while w points into it.
    WindowPtr hold;
    while (w->IsChild()) {
        p.x += w->rect.left;
        p.y += w->rect.top;
        hold = Find(w->parent);
        if (!hold)
            break;
        const RECT parentClient = ClientInWindow(*hold);
        p.x += parentClient.left;
        p.y += parentClient.top;
        w = hold.get();
    }
    return p;
}

} // namespace ui
