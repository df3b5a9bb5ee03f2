#pragma once
// Where the program's pop-ups stand among its other windows on the screen, and the notices after
// which to ask.

#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace display {

// What a window-system event says was done to a window (`window`, the X window): taken into a
// window manager's frame or handed back to the root, unmapped, mapped, moved or restacked.
// SDL swallows the reparent and the mapping that follow an unmap it reads together with them: the
// unmap is then all the program hears of a window manager that came or went.
enum class StackNotice { Other,
    Reparented,
    Unmapped,
    Mapped,
    Configured };
StackNotice StackNoticeOf(const SDL_SysWMmsg* message, unsigned long& window);

// Whether the window is mapped, also where the frame it was just taken into is not yet shown.
bool HostWindowMapped(SDL_Window* window);

// Whether one of `others` (the program's windows that are no pop-ups) stands over part of the
// shown `popup` on the screen, in the window manager's frame it stands in, if any. A window whose
// frame is not yet shown counts as there, as its window manager is about to show it. False where
// the screen cannot be asked (not X11).
bool HostPopupCovered(SDL_Window* popup, const std::vector<SDL_Window*>& others);

} // namespace display
