// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostWindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace display {

namespace {
#if defined(SDL_VIDEO_DRIVER_X11)
// Stays 0 until WatchWindowManager runs, and IsWindowManagerNotice answers false while it is 0, so
// no notice that came before the watch is taken for a window manager that came or went.
Atom g_wmCheck = 0; // _NET_SUPPORTING_WM_CHECK, once watched
// The mark of a request to make a window an icon, and WM_STATE, named once watched: the notices
// of every property change are looked through for them.
Atom g_iconAsked = 0;
// While this is 0, IconRequestNotice never answers StateWritten; while g_iconAsked is 0, it never
// answers Asked.
Atom g_wmState = 0;
// The window manager's check window whose end is watched: a window manager that is killed leaves
// its name on the root, but its check window goes with it.
::Window g_watchedCheck = 0;

// The window a window's check property names, or 0.
::Window NamedCheckWindow(Display* x, ::Window of, Atom check)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    // Only the first 32-bit item is read, and only as XA_WINDOW. A property of another type comes
    // back with its own type and no items, which the check below turns into 0.
    const int read = XGetWindowProperty(x, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &value);
    ::Window named = 0;
    if (read == Success && type == XA_WINDOW && format == 32 && count == 1 && value != nullptr)
        named = static_cast<::Window>(*reinterpret_cast<const unsigned long*>(value));
    // Freed whenever Xlib handed out memory, also where the checks above failed.
    if (value != nullptr)
        XFree(value);
    return named;
}

#endif
}

// Names the atoms the notices are matched against, then adds property notices of the root to this
// connection and lets SDL pass window-system events on. Until this has run, IsWindowManagerNotice
// answers false and IconRequestNotice answers Other. The display of `any` window serves, as the
// program's windows share it.
void WatchWindowManager(SDL_Window* any)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (any == nullptr || !SDL_GetWindowWMInfo(any, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* x = info.info.x11.display;
    XInternAtom(x, "_MOTIF_WM_HINTS", False);
    g_wmCheck = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    g_iconAsked = XInternAtom(x, kIconAskedMark, False);
    g_wmState = XInternAtom(x, "WM_STATE", False);
    const ::Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    // The root's current mask for this connection is read and the property bit is added to it,
    // because XSelectInput replaces the whole mask and SDL's own selection on the root would be
    // lost. Where the read fails, nothing is selected and no root notices come.
    if (XGetWindowAttributes(x, root, &attributes) != 0)
        XSelectInput(x, root, attributes.your_event_mask | PropertyChangeMask);
    XFlush(x);
    // Without this, SDL drops window-system events, and neither the root's property notices nor
    // the check window's DestroyNotify reach the program.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)any;
#endif
}

// True for a DestroyNotify of the check window that HostHasWindowManager last found (its window
// manager was killed), or for any change to the root's check property, new value or deletion
// alike, since its state is not looked at.
bool IsWindowManagerNotice(const SDL_SysWMmsg* message)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || g_wmCheck == 0)
        return false;
    const XEvent& e = message->msg.x11.event;
    // g_watchedCheck is set only by HostHasWindowManager, so a killed window manager is noticed
    // only after that call has found it running.
    if (e.type == DestroyNotify && g_watchedCheck != 0 && e.xdestroywindow.window == g_watchedCheck)
        return true;
    return e.type == PropertyNotify && e.xproperty.atom == g_wmCheck
        && e.xproperty.window == DefaultRootWindow(e.xproperty.display);
#else
    (void)message;
    return false;
#endif
}

// Off X11, or where SDL cannot tell, the answer is true. On X11 it also starts watching the check
// window it finds, so its destruction reaches IsWindowManagerNotice.
bool HostHasWindowManager(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    // A window manager that follows the desktop conventions names its check window on the root.
    Display* x = info.info.x11.display;
    // With only_if_exists set, a name that no client ever interned gives 0. Then no window manager
    // has named a check window, and nothing is read.
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    // The root names the check window, which names itself while its window manager runs; one that
    // was killed leaves the root's name behind, naming a window that is gone (asking it is an
    // error the handler takes).
    const ::Window named = NamedCheckWindow(x, DefaultRootWindow(x), check);
    // For example, the root names window 42, and window 42 names 42: a window manager runs. After
    // that manager is killed, the second read fails, NamedCheckWindow returns 0, and 0 is not 42,
    // so the answer is false.
    if (named == 0 || NamedCheckWindow(x, named, check) != named)
        return false;
    // Selected once for each new check window, so repeated calls make no requests.
    // StructureNotifyMask makes the server send its DestroyNotify to this connection.
    if (named != g_watchedCheck) {
        XSelectInput(x, named, StructureNotifyMask);
        g_watchedCheck = named;
        XFlush(x);
    }
    return true;
#else
    (void)window;
    return true;
#endif
}

// A null window gives a default-made HostPlace. Off X, or where either X call fails, the place and
// size are SDL's own.
HostPlace HostWindowPlace(SDL_Window* window)
{
    HostPlace place;
    if (window == nullptr)
        return place;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* x = info.info.x11.display;
        XWindowAttributes attributes;
        ::Window child = 0;
        // The window's origin is translated to the root. Inside a window manager's frame the
        // attributes hold x and y relative to the frame: a frame at 100,50 with the client at 4,20
        // in it gives 104,70 here.
        if (XGetWindowAttributes(x, info.info.x11.window, &attributes) != 0
            && XTranslateCoordinates(x, info.info.x11.window, DefaultRootWindow(x), 0, 0, &place.x, &place.y, &child)) {
            place.width = attributes.width;
            place.height = attributes.height;
            return place;
        }
    }
#endif
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    return place;
}

// Gives the window that was configured, reparented or mapped, not the window the notice was
// selected on. Notices that come through the root's substructure therefore name the child. Any
// other event gives 0.
unsigned long PlacementNoticeWindow(const SDL_SysWMmsg* message)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
        return 0;
    const XEvent& e = message->msg.x11.event;
    switch (e.type) {
    case ConfigureNotify:
        return e.xconfigure.window;
    case ReparentNotify:
        return e.xreparent.window;
    case MapNotify:
        return e.xmap.window;
    default:
        return 0;
    }
#else
    (void)message;
    return 0;
#endif
}

// 0 off X, and 0 for a null window. ForeignFullScreenActive relies on this, since a 0 never equals
// an active window it has already checked to be non-zero.
unsigned long HostWindowId(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.window;
#else
    (void)window;
#endif
    return 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Fills `info`. False for a null window, for a failed query and for any subsystem other than X11.
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// The 32-bit items of a property, as Xlib hands them out (in longs); empty when it is not there.
std::vector<long> LongsOf(Display* x, ::Window window, const char* name, Atom type, long most)
{
    // A name that was never interned can be on no window, so the empty answer comes without a
    // read.
    const Atom property = XInternAtom(x, name, True);
    if (property == 0)
        return {};
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    std::vector<long> items;
    // `most` counts 32-bit items, and anything past it is cut off. A property of another type
    // leaves `actual` unequal to `type`, which gives an empty result.
    if (XGetWindowProperty(x, window, property, 0, most, False, type, &actual, &format, &count, &after, &value)
            == Success
        && actual == type && format == 32 && value != nullptr) {
        // Each item is a long, also on 64-bit machines, so the items are stepped through as longs
        // and not as 32-bit integers.
        const auto* longs = reinterpret_cast<const long*>(value);
        items.assign(longs, longs + count);
    }
    if (value != nullptr)
        XFree(value);
    return items;
}

// The space the docks and panels on the screen reserve at its edges (left, right, top, bottom):
// `_NET_WM_STRUT_PARTIAL` or `_NET_WM_STRUT` of the root's windows and of the windows inside them,
// where window managers keep their clients.
std::array<long, 4> ReservedEdges(Display* x, ::Window window, int depth)
{
    std::array<long, 4> edges {};
    // The first four items of the partial form are the same left, right, top and bottom as in
    // `_NET_WM_STRUT`; the rest is not used.
    std::vector<long> strut = LongsOf(x, window, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL, 12);
    if (strut.size() < 4)
        strut = LongsOf(x, window, "_NET_WM_STRUT", XA_CARDINAL, 4);
    // Negative numbers are taken as nothing reserved.
    if (strut.size() >= 4)
        for (std::size_t i = 0; i < 4; ++i)
            edges[i] = std::max(0L, strut[i]);
    // Called from the root with 2: the root's children (frames or unframed windows), then the
    // clients inside the frames. At 0 no children are asked.
    if (depth == 0)
        return edges;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, window, &root, &parent, &children, &count) == 0)
        return edges;
    // The largest reservation for each edge is kept, not their sum: panels of 24 and 30 on the top
    // give 30.
    for (unsigned int i = 0; i < count; ++i) {
        const std::array<long, 4> inner = ReservedEdges(x, children[i], depth - 1);
        for (std::size_t e = 0; e < 4; ++e)
            edges[e] = std::max(edges[e], inner[e]);
    }
    if (children != nullptr)
        XFree(children);
    return edges;
}

// A window manager that names no work area (i3) still keeps its bar's space free: the screen less
// what the docks reserve; none where nothing is reserved.
std::optional<HostPlace> WorkAreaLessStruts(Display* x)
{
    const ::Window root = DefaultRootWindow(x);
    XWindowAttributes screen;
    if (XGetWindowAttributes(x, root, &screen) == 0)
        return std::nullopt;
    const std::array<long, 4> edges = ReservedEdges(x, root, 2);
    if (edges == std::array<long, 4> {})
        return std::nullopt;
    // For example, a 1920×1080 screen with 24 reserved on the top gives the place 0,24 and the
    // size 1920×1056. Reservations that use up the whole screen give none.
    const long width = screen.width - edges[0] - edges[1];
    const long height = screen.height - edges[2] - edges[3];
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return HostPlace { static_cast<int>(edges[0]), static_cast<int>(edges[2]), static_cast<int>(width),
        static_cast<int>(height) };
}

} // namespace
#endif

// An owner that is null or not on X11 gives 0, so the window still gets the dialog type without a
// transient-for hint.
void MarkOwnedWindow(SDL_Window* window, SDL_Window* owner, bool dialog)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo ownerInfo;
    MarkOwnedWindow(window, X11Of(owner, ownerInfo) ? ownerInfo.info.x11.window : 0, dialog);
#else
    (void)window;
    (void)owner;
    (void)dialog;
#endif
}

void MarkOwnedWindow(SDL_Window* window, unsigned long owner, bool dialog)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(window, info))
        return;
    Display* x = info.info.x11.display;
    // WM_TRANSIENT_FOR ties the window to its owner for the window manager. It is left unset for
    // 0.
    if (owner != 0)
        XSetTransientForHint(x, info.info.x11.window, owner);
    if (dialog) {
        // PropModeReplace makes dialog the window's only type.
        const Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
        const Atom dialogType = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(x, info.info.x11.window, type, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&dialogType), 1);
    }
    XFlush(x);
#else
    (void)window;
    (void)owner;
    (void)dialog;
#endif
}

// 0 off X, and 0 where the window manager names no active window.
unsigned long HostActiveWindow(SDL_Window* any)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(any, info))
        return 0;
    Display* x = info.info.x11.display;
    const std::vector<long> active = LongsOf(x, DefaultRootWindow(x), "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
    return active.empty() ? 0 : static_cast<unsigned long>(active[0]);
#else
    (void)any;
    return 0;
#endif
}

unsigned long ForeignFullScreenActive(SDL_Window* any, const std::vector<SDL_Window*>& own)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const unsigned long active = HostActiveWindow(any);
    SDL_SysWMinfo info;
    if (active == 0 || !X11Of(any, info))
        return 0;
    // An active window of the program's own is never foreign. A null entry gives 0 and can never
    // match.
    for (SDL_Window* window : own)
        if (HostWindowId(window) == active)
            return 0;
    Display* x = info.info.x11.display;
    // A window gone leaves its id in the active window's place a while after the window manager
    // took it off its list: its state is asked only while it is listed.
    const std::vector<long> clients = LongsOf(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW, 4096);
    // The client list is read up to 4096 windows; a window past that counts as not listed.
    if (std::find(clients.begin(), clients.end(), static_cast<long>(active)) == clients.end())
        return 0;
    // With only_if_exists set, a full-screen state that was never interned means no window can be
    // in it.
    const Atom fullScreen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", True);
    const std::vector<long> states = LongsOf(x, active, "_NET_WM_STATE", XA_ATOM, 32);
    if (fullScreen == 0 || std::find(states.begin(), states.end(), static_cast<long>(fullScreen)) == states.end())
        return 0;
    return active;
#else
    (void)any;
    (void)own;
    return 0;
#endif
}

std::optional<HostPlace> HostWorkArea(SDL_Window* any)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(any, info))
        return std::nullopt;
    Display* x = info.info.x11.display;
    const ::Window root = DefaultRootWindow(x);
    // Four numbers a desktop: x, y, width, height.
    const std::vector<long> areas = LongsOf(x, root, "_NET_WORKAREA", XA_CARDINAL, 4 * 64);
    const std::vector<long> current = LongsOf(x, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, 1);
    // The current desktop picks its four numbers. An index past the list falls back to desktop 0:
    // desktop 3 with 8 numbers gives 4·3+4 = 16 > 8. With the numbers 0,24,1920,1056 twice and
    // desktop 1, items 4 to 7 give 0,24 and 1920×1056.
    std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
    if (4 * desktop + 4 > areas.size())
        desktop = 0;
    // Only a missing `_NET_WORKAREA` falls back to the docks' reservations. A named area that is
    // too short or has no width or height gives none.
    if (areas.empty())
        return WorkAreaLessStruts(x);
    if (areas.size() < 4 || areas[4 * desktop + 2] <= 0 || areas[4 * desktop + 3] <= 0)
        return std::nullopt;
    return HostPlace { static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
        static_cast<int>(areas[4 * desktop + 2]), static_cast<int>(areas[4 * desktop + 3]) };
#else
    (void)any;
    return std::nullopt;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// WM_STATE is typed with its own atom, and its first item is the state. False where the name was
// never interned.
bool IconicWmState(Display* x, ::Window window)
{
    const Atom wmState = XInternAtom(x, "WM_STATE", True);
    if (wmState == 0)
        return false;
    const std::vector<long> state = LongsOf(x, window, "WM_STATE", wmState, 2);
    return !state.empty() && state[0] == IconicState;
}

} // namespace
#endif

bool HostWindowIconic(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(window, info))
        return false;
    Display* x = info.info.x11.display;
    // Iconic WM_STATE is enough. Otherwise the hidden mark counts, as the comment below says.
    if (IconicWmState(x, info.info.x11.window))
        return true;
    // Window managers mark the icon hidden before they take the window off the screen, and some
    // (openbox, xfwm4) change WM_STATE only after.
    const Atom hidden = XInternAtom(x, "_NET_WM_STATE_HIDDEN", True);
    const std::vector<long> states = LongsOf(x, info.info.x11.window, "_NET_WM_STATE", XA_ATOM, 64);
    return hidden != 0 && std::find(states.begin(), states.end(), static_cast<long>(hidden)) != states.end();
#else
    (void)window;
    return false;
#endif
}

// Only WM_STATE in NormalState counts. A window without the property, or in any other state, is
// not normal.
bool HostWindowNormal(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(window, info))
        return false;
    Display* x = info.info.x11.display;
    const Atom wmState = XInternAtom(x, "WM_STATE", True);
    if (wmState == 0)
        return false;
    const std::vector<long> state = LongsOf(x, info.info.x11.window, "WM_STATE", wmState, 2);
    return !state.empty() && state[0] == NormalState;
#else
    (void)window;
    return false;
#endif
}

// Deletions are Other. `window` is written for every new property value, also when the answer is
// Other, and is left as it was for any other event. Notices reach the connection in the order the
// server made the changes, so Asked comes before the StateWritten that answers it.
IconNotice IconRequestNotice(const SDL_SysWMmsg* message, unsigned long& window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11)
        return IconNotice::Other;
    const XEvent& e = message->msg.x11.event;
    if (e.type != PropertyNotify || e.xproperty.state != PropertyNewValue)
        return IconNotice::Other;
    window = e.xproperty.window;
    if (g_iconAsked != 0 && e.xproperty.atom == g_iconAsked)
        return IconNotice::Asked;
    if (g_wmState != 0 && e.xproperty.atom == g_wmState)
        return IconNotice::StateWritten;
    return IconNotice::Other;
#else
    (void)message;
    (void)window;
    return IconNotice::Other;
#endif
}

// Takes off what HostWindowIconic reads: WM_STATE only where it is iconic, and the hidden and
// focused marks in `_NET_WM_STATE`. Afterwards the window no longer reads as an icon.
void ForgetWindowManagerState(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(window, info))
        return;
    Display* x = info.info.x11.display;
    const ::Window w = info.info.x11.window;
    if (IconicWmState(x, w))
        XDeleteProperty(x, w, XInternAtom(x, "WM_STATE", False));
    const Atom hidden = XInternAtom(x, "_NET_WM_STATE_HIDDEN", False);
    const Atom focused = XInternAtom(x, "_NET_WM_STATE_FOCUSED", False);
    std::vector<long> states = LongsOf(x, w, "_NET_WM_STATE", XA_ATOM, 64);
    const std::size_t before = states.size();
    // The atoms are compared as longs, since LongsOf holds them as longs.
    std::erase_if(states, [&](long a) { return a == static_cast<long>(hidden) || a == static_cast<long>(focused); });
    // Written back only where a mark was removed. The longs are handed over with format 32, as
    // Xlib takes 32-bit items as longs.
    if (states.size() != before)
        XChangeProperty(x, w, XInternAtom(x, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
    XFlush(x);
#else
    (void)window;
#endif
}

// Both directions are needed: a window maximised only vertically counts as not maximised.
bool HostWindowMaximised(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(window, info))
        return false;
    Display* x = info.info.x11.display;
    const Atom vertical = XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", True);
    const Atom horizontal = XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", True);
    if (vertical == 0 || horizontal == 0)
        return false;
    const std::vector<long> states = LongsOf(x, info.info.x11.window, "_NET_WM_STATE", XA_ATOM, 64);
    const auto has = [&](Atom a) { return std::find(states.begin(), states.end(), static_cast<long>(a)) != states.end(); };
    return has(vertical) && has(horizontal);
#else
    (void)window;
    return false;
#endif
}

void AskHostMaximised(SDL_Window* window, bool maximised)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(window, info))
        return;
    Display* x = info.info.x11.display;
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = info.info.x11.window;
    // A request to the window manager as the desktop conventions give it. The window's own
    // property is left to the window manager to change.
    e.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = maximised ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1; // asked by the application
    // Sent to the clients that selected substructure redirect or notify on the root, which is
    // where a window manager listens.
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(x);
#else
    (void)window;
    (void)maximised;
#endif
}

} // namespace display
