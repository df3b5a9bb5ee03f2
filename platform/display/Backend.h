#pragma once
// What a display back end does: show frames in a window of a mode, deliver raw input and window
// events, and move or hide the pointer. Two back ends exist: a real window and a headless one.

#include "platform/display/Events.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PixelFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace display {

// How a window of its own comes onto the screen. An active one is the program's answer to the user
// and takes the keyboard; another leaves it with whoever holds it; a minimised one shows as an icon.
enum class Opening { Active,
    Inactive,
    Minimised };

// An icon where no window manager keeps icons: the window's caption, at most this wide, parked with
// the others side by side along the bottom of the screen, as a desktop without a task bar keeps them.
inline constexpr int kIconWidth = 160;
inline constexpr int kIconHeight = 22; // for a window without a caption

// How the desktop treats a window of its own: kept above the window `owner` (0: none) by a window
// manager, sized and maximised by the user through it or not, and a dialog box (a window manager
// that tiles its windows lets a dialog box float above them). A pop-up (a menu's box, a dropped
// list, a tip) is the program's alone: no window manager frames, moves or focuses it, so it stands
// exactly where the program put it; it is told so as it opens, and stays one.
struct WindowRole {
    int owner { 0 };
    bool sizable { false };
    bool dialog { false };
    bool popup { false };
    bool operator==(const WindowRole&) const = default;
};

struct Mode {
    int width { 640 };
    int height { 480 };
    int bitsPerPixel { 16 };
    bool operator==(const Mode&) const = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the window, or changes its size, for a mode; full screen or windowed.
    virtual bool SetMode(const Mode& mode, bool fullScreen) = 0;
    virtual void RestoreMode() = 0;
    // Shows a frame (any pixel format); scaled to the window when sizes differ.
    virtual void Present(const gdi::PixelView& frame) = 0;
    // The next raw event (mouse buttons as ButtonDown; the display makes double clicks).
    virtual std::optional<Event> NextEvent() = 0;
    // Reads what the host has sent so far into the back end's own queue, handing nothing out: a key
    // becomes its character with the keyboard's layout of the moment it is read, and typing tools
    // change the layout between any two keys.
    virtual void ReadHostAhead() { }
    // Sleeps until an event may be there for NextEvent, the display's wake-up descriptor is
    // readable (`wakeDescriptor`), or `milliseconds` pass (negative: no limit). Without `input` the
    // host's events are not watched (they are not read now). The headless back end's script is
    // filled by its caller, so it only sleeps.
    virtual void WaitForEvents(int milliseconds, int wakeDescriptor, bool input);
    virtual std::vector<Mode> Modes() const = 0;
    virtual Mode DesktopMode() const = 0;
    virtual void ShowPointer(bool visible) = 0;
    virtual void WarpPointer(int x, int y) = 0;
    virtual void ConfinePointer(const RECT* area) = 0; // null frees it
    virtual DWORD Milliseconds() const = 0;
    // Where the pointer is on the desktop now, as the server has it; none where unknown (the
    // headless back end: its script's events say it).
    virtual std::optional<POINT> PointerOnDesktop() const { return std::nullopt; }
    // False once the pointer has left the program's windows for the desktop, until it comes back.
    virtual bool PointerOverOwnWindows() const { return true; }
    // The part of the desktop that windows may take: the desktop less the panels and task bars a
    // window manager keeps there; none where nobody says.
    virtual std::optional<RECT> WorkArea() const { return std::nullopt; }
    // Where the mode's window stands on the desktop while it is a window (not full screen).
    virtual POINT ModeWindowOrigin() const { return { 0, 0 }; }
    // Takes the mode's window off the desktop after the mode is restored; the next mode shows it.
    virtual void HideModeWindow() { }

    // Windows of their own (the window system's top-level windows), each showing a picture.
    // The headless back end keeps nothing: the Display keeps the pictures.
    // The window manager learns its role before it shows the window: it decides where to put a
    // window as the window comes.
    virtual bool OpenWindow(int id, const RECT& rect, std::string_view title, Opening how, const WindowRole& role = {})
    {
        return true;
    }
    virtual void CloseWindow(int id) { }
    // The window's title as the desktop shows it (a task bar, a window list); 0 is the mode's window.
    virtual void RetitleWindow(int id, std::string_view title) { }
    virtual void PlaceWindow(int id, const RECT& rect) { }
    virtual void PresentWindow(int id, const gdi::PixelView& frame) { }
    // Makes a window an icon of `icon` pixels: the top left corner of its picture, its caption.
    // Where no window manager keeps icons the back end parks it at the bottom of the screen, and a
    // click on it asks for it back (a Restore event).
    virtual void MinimiseWindow(int id, SIZE icon) { }
    // Brings a minimised window back to where it was placed.
    virtual void RestoreWindow(int id) { }
    // The program maximised the window itself, or restored it from maximised: a window manager is
    // told, so that its own restore and maximise stay in step with the program's.
    virtual void MaximiseWindow(int id, bool maximised) { }
    // How the desktop treats a shown window from now on.
    virtual void DescribeWindow(int id, const WindowRole& role) { }
    // Puts a shown window above the program's others: one of its own, or 0 for the mode's window.
    // Nothing restacks them otherwise; a window manager may have put another over it.
    virtual void RaiseWindow(int id) { }
    // Gives the keyboard focus to a shown window of the program: one of its own, or 0 for the
    // mode's window. Without a window manager nobody else passes it on when a focused window closes.
    virtual void FocusWindow(int id) { }
    // Brings a shown window of its own to the front with the keyboard, through the window manager
    // where one runs (which may have raised another window over it as it gave that one the focus).
    virtual void ActivateWindow(int id)
    {
        RaiseWindow(id);
        FocusWindow(id);
    }
    // The user clicked a window of its own that the program holds active already: where the keyboard
    // (a window manager's focus) is on another window, it is moved to this one, so that the window
    // manager's keys act on the window the user chose.
    virtual void FollowClick(int id) { }
    // Another program that had the user asked the program to come forward: the user is handed to it,
    // as if it had been given input. Called from any thread.
    virtual void UserHandedOver() { }

    // The desktop's clipboard as UTF-8 text, shared with other programs: false when it takes
    // nothing; empty when it holds no text.
    virtual bool SetClipboardText(std::string_view text) { return false; }
    virtual std::string ClipboardText() { return {}; }
};

} // namespace display
