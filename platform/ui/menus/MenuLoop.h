#pragma once
// The menu loop's face to the rest of the window system (not for programs): what the frame
// drawing asks of an open bar, and how a window's bar is opened by the pointer and the keyboard.

#include "platform/ui/Menus.h"

namespace ui {

struct BarHighlight {
    int hot { -1 };
    bool pressed { false };
};
// The bar item the running loop highlights in this window's bar.
BarHighlight MenuBarHighlight(HWND window);
// Opens a window's bar at the item under a screen point (a press on the bar).
void TrackMenuBarAt(HWND window, POINT screen);
// Opens a window's bar from the keyboard: Alt or F10 (character 0) highlights the first item,
// Alt with a letter opens the item of that mnemonic.
void TrackMenuBarByKey(HWND window, char character);

} // namespace ui
