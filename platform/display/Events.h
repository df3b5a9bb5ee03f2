#pragma once
// Input and window events as the display reports them, in window pixels and virtual-key codes.

#include "platform/win32/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace display {

enum class EventType {
    MouseMove,
    ButtonDown,
    ButtonUp,
    DoubleClick, // replaces the second ButtonDown of a quick pair of clicks
    Wheel,
    KeyDown,
    KeyUp,
    Char, // a typed character: its Unicode code point (8, 9, 13, 27 for the control keys)
    Activate,
    Deactivate,
    Minimise,
    Restore,
    Close,
    Quit, // the host asks the whole program to end (a logout, `kill`), not one window
    DropFiles, // files dropped from the desktop at (x, y): `files`
    Placed, // a shown window moved or sized by the desktop (a window manager): now at (x, y), width x height
    // A window manager maximised a shown window, or restored it from maximised (Alt+F10, Alt+F5, its
    // own buttons), at (x, y), width x height as Placed.
    Maximise,
    Unmaximise,
    // A pop-up shown above the program's windows (a menu's box, a dropped list, a tip: `window`) no
    // longer stands over them as it was opened: a window manager came or went and framed them anew,
    // or handed them back, or one of them now stands over it.
    PopupDisplaced,
};

enum class Button { None,
    Left,
    Right,
    Middle };

struct Event {
    EventType type { EventType::MouseMove };
    int x { 0 };
    int y { 0 };
    Button button { Button::None };
    UINT virtualKey { 0 };
    UINT character { 0 };
    int wheelDelta { 0 }; // multiples of 120
    int width { 0 }; // Placed: the window's new size
    int height { 0 };
    bool repeat { false }; // a key held down
    UINT keyFlags { 0 }; // MK_ flags of the buttons and modifiers down, for mouse events
    DWORD time { 0 }; // milliseconds
    int window { 0 }; // 0: the screen (x, y in screen pixels); else a shown window (x, y in its pixels)
    std::vector<std::string> files {}; // DropFiles: the dropped paths
};

inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

} // namespace display
