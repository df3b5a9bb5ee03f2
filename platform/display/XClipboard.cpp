// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/XClipboard.h"

#include "platform/display/HostXErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

#include <chrono>
#include <cstring>

namespace display {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// How long the owner may stay silent before a piece, before the read gives up.
constexpr auto kOwnerSilence = std::chrono::seconds(3);

::Display* SdlDisplayOf(SDL_Window* any)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (any == nullptr || !SDL_GetWindowWMInfo(any, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

bool OnX(SDL_Window* any)
{
    if (any != nullptr)
        return SdlDisplayOf(any) != nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// Waits for the next event of `type` on `window`; false when none comes in time.
bool WaitFor(::Display* d, ::Window window, int type, XEvent& event)
{
    const auto deadline = std::chrono::steady_clock::now() + kOwnerSilence;
    for (;;) {
        if (XCheckTypedWindowEvent(d, window, type, &event))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection { ConnectionNumber(d), POLLIN, 0 };
        poll(&connection, 1, static_cast<int>(left.count()));
        XEventsQueued(d, QueuedAfterReading);
    }
}

// Takes the property off the window (deleting it asks an INCR owner for the next piece).
bool TakeProperty(::Display* d, ::Window window, Atom property, std::string& out, Atom& type)
{
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, property, 0, 0x1FFFFFFF, True, AnyPropertyType, &type, &format, &items, &after,
            &data)
        != Success)
        return false;
    if (data != nullptr) {
        if (format == 8)
            out.append(reinterpret_cast<const char*>(data), items);
        XFree(data);
    }
    return true;
}

void AppendLatin1(std::string& out, std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
}

std::string ReadOn(::Display* d)
{
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom incr = XInternAtom(d, "INCR", False);
    const Atom property = XInternAtom(d, "TARVIK_CLIPBOARD", False);
    const ::Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, window, PropertyChangeMask);
    std::string text;
    for (const Atom target : { utf8, static_cast<Atom>(XA_STRING) }) {
        XConvertSelection(d, clipboard, target, property, window, CurrentTime);
        XEvent event;
        if (!WaitFor(d, window, SelectionNotify, event))
            break;
        if (event.xselection.property == None)
            continue; // the owner has no text of that kind
        std::string got;
        Atom type = None;
        if (!TakeProperty(d, window, property, got, type))
            break;
        if (type == incr) {
            // Piece by piece, each put on the property once the last was taken; an empty one ends.
            got.clear();
            for (;;) {
                if (!WaitFor(d, window, PropertyNotify, event)) {
                    got.clear();
                    break;
                }
                if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue)
                    continue;
                const std::size_t before = got.size();
                if (!TakeProperty(d, window, property, got, type))
                    break;
                // A notice of the marker already taken finds no property; an empty piece ends.
                if (type != None && got.size() == before)
                    break;
            }
        }
        if (target == utf8)
            text = std::move(got);
        else
            AppendLatin1(text, got);
        break;
    }
    XDestroyWindow(d, window);
    return text;
}

} // namespace

unsigned long XClipboardOwner(SDL_Window* any)
{
    ::Display* d = SdlDisplayOf(any);
    if (d == nullptr)
        return 0;
    const ::Window owner = XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False));
    return owner == None ? 0 : owner;
}

std::optional<std::string> ReadXClipboard(SDL_Window* any)
{
    if (!OnX(any))
        return std::nullopt;
    ::Display* sdl = SdlDisplayOf(any);
    ::Display* d = XOpenDisplay(sdl != nullptr ? DisplayString(sdl) : nullptr);
    if (d == nullptr)
        return std::string();
    WatchXConnection(d);
    std::string text = ReadOn(d);
    XCloseDisplay(d);
    return text;
}

#else

unsigned long XClipboardOwner(SDL_Window*)
{
    return 0;
}

std::optional<std::string> ReadXClipboard(SDL_Window*)
{
    return std::nullopt;
}

#endif

} // namespace display
