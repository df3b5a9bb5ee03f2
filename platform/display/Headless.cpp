/*
 * Stands in for a screen: the Backend calls are answered from the class's own fields, and a test
 * fills the input. The script helpers (MoveMouse, Press, Click, Key, Type, DropFiles) build Events
 * and hand them to Push, which stamps them with the test's clock; NextEvent gives them back first
 * in, first out. The window calls keep three things: a stacking list with the bottom window first,
 * a list of minimised ids, and the focused id. Closing the focused window sets a flag, and once
 * the script runs dry NextEvent reports a single Deactivate.
 */
#include "platform/display/Headless.h"
#include "platform/gdi/FontFace.h"

#include <algorithm>

namespace display {

// Depth is the outer loop, so the modes run by depth and then by size. With a limit of 1024x768,
// the sizes 640x480, 800x600 and 1024x768 pass at each of the four depths: 12 modes.
std::vector<Mode> StandardModes(int maxWidth, int maxHeight)
{
    static const int sizes[][2] = { { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1152, 864 }, { 1280, 960 },
        { 1280, 1024 }, { 1600, 1200 } };
    std::vector<Mode> modes;
    for (int depth : { 8, 16, 24, 32 })
        for (const auto& size : sizes)
            if (size[0] <= maxWidth && size[1] <= maxHeight)
                modes.push_back({ size[0], size[1], depth });
    return modes;
}

// A 1600x1200 limit admits all seven sizes, giving 28 modes.
HeadlessBackend::HeadlessBackend()
    : m_modes(StandardModes(1600, 1200))
{
}

// Every mode is accepted, and from here on the mode's window counts as shown.
bool HeadlessBackend::SetMode(const Mode& mode, bool fullScreen)
{
    m_mode = mode;
    m_fullScreen = fullScreen;
    m_modeWindowShown = true;
    return true;
}

void HeadlessBackend::RestoreMode()
{
    // As on a desktop: the full screen's window goes with the mode, a mode's window stays.
    if (m_fullScreen)
        m_modeWindowShown = false;
    m_mode = m_desktop;
    m_fullScreen = false;
}

bool HeadlessBackend::OpenWindow(int id, const RECT&, std::string_view, Opening, const WindowRole&)
{
    // Erasing first moves an id that is opened again to the top instead of listing it twice.
    std::erase(m_stacking, id);
    m_stacking.push_back(id);
    return true;
}

void HeadlessBackend::RaiseWindow(int id)
{
    std::erase(m_stacking, id);
    m_stacking.push_back(id);
    // Raising a window also takes it off the minimised list, as RestoreWindow does.
    std::erase(m_minimised, id);
}

void HeadlessBackend::RestoreWindow(int id)
{
    std::erase(m_minimised, id);
}

void HeadlessBackend::MinimiseWindow(int id, SIZE)
{
    // An id is listed at most once, however often it is minimised.
    if (std::find(m_minimised.begin(), m_minimised.end(), id) == m_minimised.end())
        m_minimised.push_back(id);
}

void HeadlessBackend::CloseWindow(int id)
{
    std::erase(m_stacking, id);
    // Focus is lost only when the window being closed held it. The Deactivate waits in
    // m_focusLeaving until the script is empty.
    if (m_focused == id) {
        m_focused.reset();
        m_focusLeaving = true;
    }
}

void HeadlessBackend::FocusWindow(int id)
{
    // A FocusWindow call after the close cancels the pending Deactivate, so handing focus on
    // inside the program never reports one.
    m_focusLeaving = false; // moved between windows of the program
    m_focused = id;
}

std::optional<Event> HeadlessBackend::NextEvent()
{
    // The Deactivate comes only after every scripted event and only once, stamped with the current
    // clock.
    if (m_script.empty() && m_focusLeaving) {
        m_focusLeaving = false;
        Event e;
        e.type = EventType::Deactivate;
        e.time = m_now;
        return e;
    }
    if (m_script.empty())
        return std::nullopt;
    Event e = m_script.front();
    m_script.pop_front();
    return e;
}

void HeadlessBackend::WarpPointer(int x, int y)
{
    m_mouse = { x, y };
}

void HeadlessBackend::Push(Event event)
{
    // An event whose time is not zero keeps it, so a script can stamp events out of step with
    // m_now.
    if (event.time == 0)
        event.time = m_now;
    m_script.push_back(event);
}

void HeadlessBackend::DropFiles(std::vector<std::string> files, int x, int y)
{
    Event e;
    e.type = EventType::DropFiles;
    e.x = x;
    e.y = y;
    e.files = std::move(files);
    Push(e);
}

void HeadlessBackend::MoveMouse(int x, int y)
{
    m_mouse = { x, y };
    Event e;
    e.type = EventType::MouseMove;
    e.x = x;
    e.y = y;
    Push(e);
}

void HeadlessBackend::Press(Button button, int x, int y)
{
    m_mouse = { x, y };
    Event e;
    e.type = EventType::ButtonDown;
    e.button = button;
    e.x = x;
    e.y = y;
    Push(e);
}

void HeadlessBackend::ReleaseButton(Button button, int x, int y)
{
    m_mouse = { x, y };
    Event e;
    e.type = EventType::ButtonUp;
    e.button = button;
    e.x = x;
    e.y = y;
    Push(e);
}

void HeadlessBackend::Click(Button button, int x, int y)
{
    // Both events get the same time unless Advance is called in between. They reach the queue
    // press first.
    Press(button, x, y);
    ReleaseButton(button, x, y);
}

void HeadlessBackend::KeyDown(UINT virtualKey, bool repeat)
{
    Event e;
    e.type = EventType::KeyDown;
    e.virtualKey = virtualKey;
    e.repeat = repeat;
    Push(e);
}

void HeadlessBackend::KeyUp(UINT virtualKey)
{
    Event e;
    e.type = EventType::KeyUp;
    e.virtualKey = virtualKey;
    Push(e);
}

void HeadlessBackend::Key(UINT virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void HeadlessBackend::Type(std::string_view text)
{
    // Each decoded code point becomes one Char event. No KeyDown or KeyUp goes with it.
    for (const char32_t code : gdi::DecodeText(text)) {
        Event e;
        e.type = EventType::Char;
        e.character = static_cast<UINT>(code);
        Push(e);
    }
}

} // namespace display
