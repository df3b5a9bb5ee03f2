// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostKeyboard.h"
#include "platform/display/HostWindowTree.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <algorithm>

namespace display {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The version is set before the query, as SDL_GetWindowWMInfo requires. The result is false for a
// null window, a failed query, or a subsystem other than X11.
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// A failed attribute query counts as not viewable. IsViewable needs the window and all its
// ancestors mapped.
bool Viewable(::Display* x, ::Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable;
}
#endif

} // namespace

unsigned long ForeignKeyboardHolder(const std::vector<SDL_Window*>& own)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // The first of `own` supplies the connection for every query that follows.
    if (own.empty() || !X11Of(own.front(), info))
        return 0;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(info.info.x11.display, &focus, &revert);
    // These three cases mean no other program holds the keyboard.
    if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(info.info.x11.display))
        return 0;
    for (SDL_Window* window : own) {
        SDL_SysWMinfo mine;
        // The focus is compared with each own window's X id exactly.
        if (X11Of(window, mine) && mine.info.x11.window == focus)
            return 0;
    }
    return focus;
#else
    (void)own;
    return 0;
#endif
}

bool KeyboardWithNoOtherProgram(const std::vector<SDL_Window*>& own)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (own.empty() || !X11Of(own.front(), info))
        return false;
    ::Display* x = info.info.x11.display;
    const unsigned long holder = ForeignKeyboardHolder(own);
    // A zero holder covers the keyboard being nowhere, on the root, or on one of `own`.
    if (holder == 0)
        return true;
    // The holder's window among the root's children: a program's window, or the frame a window
    // manager put around one, is never override-redirect; the manager's own focus window is.
    const ::Window top = HostTopLevelOf(x, holder);
    // When no top-level window is found, the keyboard is treated as held by another program.
    if (top == 0)
        return false;
    XWindowAttributes attributes;
    // Only an override-redirect top-level window counts as the window manager's own.
    return XGetWindowAttributes(x, top, &attributes) != 0 && attributes.override_redirect != 0;
#else
    (void)own;
    return false;
#endif
}

void GiveKeyboardBack(SDL_Window* any, unsigned long holder)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // The holder is checked for being viewable because it may have been unmapped or closed since
    // it was named. On a zero holder or without X the call does nothing.
    if (holder == 0 || !X11Of(any, info) || !Viewable(info.info.x11.display, holder))
        return;
    // RevertToParent sends the focus to the holder's parent if the holder later stops being
    // viewable. XSync waits until the server has handled the request, so a HoldsKeyboard call
    // right after sees the new focus.
    XSetInputFocus(info.info.x11.display, holder, RevertToParent, CurrentTime);
    XSync(info.info.x11.display, False);
#else
    (void)any;
    (void)holder;
#endif
}

unsigned long KeyboardReturnTarget(const std::vector<SDL_Window*>& own, unsigned long preferred)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (own.empty() || !X11Of(own.front(), info))
        return 0;
    ::Display* x = info.info.x11.display;
    // The preferred window wins whenever it is still viewable.
    if (preferred != 0 && Viewable(x, preferred))
        return preferred;
    std::vector<::Window> mine;
    for (SDL_Window* window : own) {
        SDL_SysWMinfo each;
        if (X11Of(window, each))
            mine.push_back(each.info.x11.window);
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // XQueryTree lists the root's children bottom to top, so the loop below counts down to meet
    // the topmost first.
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0)
        return 0;
    unsigned long found = 0;
    // The loop stops at the first child that is not the program's own, is viewable, is not
    // override-redirect and can take input (InputOutput).
    for (unsigned i = count; i-- > 0 && found == 0;) {
        XWindowAttributes attributes;
        if (std::find(mine.begin(), mine.end(), children[i]) != mine.end()
            || XGetWindowAttributes(x, children[i], &attributes) == 0 || attributes.map_state != IsViewable
            || attributes.override_redirect || attributes.c_class != InputOutput)
            continue;
        found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
#else
    (void)own;
    // Off X the preferred window comes back unchecked, even when it is 0.
    return preferred;
#endif
}

bool AskForKeyboard(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // On X an unviewable window makes the call return false without asking anything. A null window
    // fails X11Of and falls through to the null check below.
    if (X11Of(window, info) && !Viewable(info.info.x11.display, info.info.x11.window))
        return false;
#endif
    if (window == nullptr)
        return false;
    // Without X the request is SDL's to make or to drop.
    SDL_SetWindowInputFocus(window);
    return true;
}

bool HoldsKeyboard(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11Of(window, info))
        return false;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(info.info.x11.display, &focus, &revert);
    return focus == info.info.x11.window;
#else
    // Off X the answer is SDL's focus flag, which changes only as SDL reads its queue.
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
#endif
}

} // namespace display
