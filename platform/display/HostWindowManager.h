#pragma once
// Whether a window manager runs on the window back end's screen.

#include <optional>
#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace display {

// True also where the window system cannot be asked (not X11): full screen is then left to SDL.
bool HostHasWindowManager(SDL_Window* window);

// Watches the screen for a window manager coming or going, through `any` window's connection: the
// check window the root names changes then, and SDL hands the notice out as a window-system event.
// A window made from now on is marked undecorated for a window manager that comes later (SDL marks
// it only where one has run before), so it never gets a second title bar.
void WatchWindowManager(SDL_Window* any);
// Whether a window-system event is such a notice (ask HostHasWindowManager then).
bool IsWindowManagerNotice(const SDL_SysWMmsg* message);

struct HostPlace {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    bool operator==(const HostPlace&) const = default;
};
// Where a window stands on the screen now, as the server has it (SDL's own record lags behind
// while it reads older notices of moves).
HostPlace HostWindowPlace(SDL_Window* window);
// The X window a window-system event says was moved, sized, mapped or taken into a window
// manager's frame (whose moves a window manager tells by a notice of its own), 0 for any other
// event; and the X window that shows an SDL window, to match it with.
unsigned long PlacementNoticeWindow(const SDL_SysWMmsg* message);
unsigned long HostWindowId(SDL_Window* window);

// Tells a window manager, before the window shows, that it belongs to `owner` (kept above it) and,
// with `dialog`, that it is a dialog box: a window manager places a window as it comes, and one
// that tiles its windows lets only such a box float over them.
void MarkOwnedWindow(SDL_Window* window, SDL_Window* owner, bool dialog);
// The same for an owner that is another program's window (an X window id).
void MarkOwnedWindow(SDL_Window* window, unsigned long owner, bool dialog);

// The window a window manager names active (_NET_ACTIVE_WINDOW), 0 for none; `any` is a window of
// the program, through which the server is reached.
unsigned long HostActiveWindow(SDL_Window* any);
// The active window when it is another program's full-screen window (none of `own`), else 0.
unsigned long ForeignFullScreenActive(SDL_Window* any, const std::vector<SDL_Window*>& own);

// The work area the window manager names (_NET_WORKAREA of the current desktop): the screen less
// its task bars and panels. None where it names none.
std::optional<HostPlace> HostWorkArea(SDL_Window* any);

// Whether the window manager keeps the window as an icon now (its WM_STATE, or the hidden state of
// _NET_WM_STATE, which window managers set first).
bool HostWindowIconic(SDL_Window* window);

// Whether the window manager keeps the window in its normal state now (WM_STATE NormalState): it
// has taken the window over and shows it.
bool HostWindowNormal(SDL_Window* window);

// The property a request to make a window an icon sets on the window just before it asks (see
// MinimiseHostWindow): its notice comes back in order with the window manager's answers, so what
// is read after it was written after the request.
inline constexpr const char* kIconAskedMark = "_TARVIK_ICON_ASKED";
// What a window-system event tells of such a request: its mark came back, or the window manager
// wrote the window's WM_STATE (a window manager that keeps no icons writes it NormalState again as
// its refusal). `window` is then the X window concerned.
enum class IconNotice { Other,
    Asked,
    StateWritten };
IconNotice IconRequestNotice(const SDL_SysWMmsg* message, unsigned long& window);

// Takes off a window what a window manager that left kept of it as an icon, hidden or focused
// (WM_STATE, _NET_WM_STATE): the next one reads it as it comes and made the window an icon.
void ForgetWindowManagerState(SDL_Window* window);

// Whether a window manager keeps the window maximised now (_NET_WM_STATE, both ways), and asks it
// to maximise the window or restore it from maximised.
bool HostWindowMaximised(SDL_Window* window);
void AskHostMaximised(SDL_Window* window, bool maximised);

} // namespace display
