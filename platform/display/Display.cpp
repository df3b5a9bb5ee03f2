#include "platform/display/Display.h"

#include "platform/display/Headless.h"
#include "platform/display/HostQuit.h"
#include "platform/display/Png.h"
#include "platform/display/VirtualKeys.h"
#include "platform/display/Wakeup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace display {

std::unique_ptr<Backend> MakeWindowBackend(); // WindowBackend.cpp; null when no screen can be opened

namespace {

std::unique_ptr<Display>& Slot()
{
    static std::unique_ptr<Display> display;
    return display;
}

bool WantsHeadless()
{
    const char* choice = std::getenv("TARVIK_DISPLAY");
    if (choice != nullptr && std::strcmp(choice, "headless") == 0)
        return true;
    if (choice != nullptr && std::strcmp(choice, "window") == 0)
        return false;
    return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
}

// 0x00RRGGBB of a row of 16-bit pixels, each channel widened as ColorFromPixel does (its top bits
// repeated below it, so that full scale stays full scale), in arithmetic that the compiler does
// several pixels at a time.
void WidenRow565(const std::uint16_t* in, std::uint32_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        const std::uint32_t v = in[x];
        const std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        out[x] = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    }
}

void WidenRow555(const std::uint16_t* in, std::uint32_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        const std::uint32_t v = in[x];
        const std::uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        out[x] = ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
    }
}

} // namespace

Display& Get()
{
    auto& slot = Slot();
    if (!slot) {
        std::unique_ptr<Backend> backend;
        if (!WantsHeadless())
            backend = MakeWindowBackend();
        if (!backend)
            backend = std::make_unique<HeadlessBackend>();
        slot = std::make_unique<Display>(std::move(backend));
    }
    return *slot;
}

void Install(std::unique_ptr<Backend> backend)
{
    Slot() = std::make_unique<Display>(std::move(backend));
}

bool InstallWindow()
{
    std::unique_ptr<Backend> backend = MakeWindowBackend();
    if (!backend)
        return false;
    Install(std::move(backend));
    return true;
}

Display::Display(std::unique_ptr<Backend> backend)
    : m_backend(std::move(backend))
    , m_mode(m_backend->DesktopMode())
{
    ListenForHostQuit();
}

bool Display::SetMode(const Mode& mode, bool fullScreen)
{
    // TARVIK_WINDOWED=1 shows a full-screen mode as a plain window of its size.
    const char* windowed = std::getenv("TARVIK_WINDOWED");
    if (fullScreen && windowed != nullptr && std::strcmp(windowed, "1") == 0)
        fullScreen = false;
    TitleModeWindow();
    if (!m_backend->SetMode(mode, fullScreen))
        return false;
    m_steppedDown.reset();
    m_faceWindow = 0;
    // Windows of their own go into the full-screen picture while it is up; in a window, only the
    // owner's goes, as the mode's window shows it.
    bool closed = false;
    if (fullScreen && !FullScreen())
        for (const auto& [id, picture] : m_windows) {
            m_backend->CloseWindow(id);
            closed = true;
        }
    m_mode = mode;
    m_modeSet = true;
    m_fullScreen = fullScreen;
    if (!fullScreen)
        for (const auto& [id, picture] : m_windows)
            if (IsOwner(picture)) {
                m_backend->CloseWindow(id);
                closed = true;
            }
    // The mode's window shows what the closed windows showed, so it takes over their focus.
    if (closed)
        m_backend->FocusWindow(0);
    return true;
}

void Display::RestoreMode()
{
    const bool wasFullScreen = FullScreen();
    const bool wasInModeWindow = InModeWindow();
    m_backend->RestoreMode();
    // Back to windows of their own, showing what they last showed. A mode shown in a window stays
    // up as that window, still the owner's face, until the owner's window goes.
    if (wasFullScreen)
        for (const auto& [id, picture] : m_windows)
            ShowOwn(id, picture);
    m_faceWindow = 0;
    if (wasInModeWindow)
        for (const auto& [id, picture] : m_windows)
            if (IsOwner(picture))
                m_faceWindow = id;
    if (wasInModeWindow && m_faceWindow == 0)
        m_backend->HideModeWindow();
    m_mode = m_backend->DesktopMode();
    m_modeSet = false;
    m_fullScreen = false;
    m_screenOwner = 0;
    m_steppedDown.reset();
    m_baseFrame.clear();
}

void Display::ShowOwn(int id, const WindowPicture& picture)
{
    m_backend->OpenWindow(id, picture.rect, picture.title, Opening::Inactive, picture.role);
    const int w = picture.rect.right - picture.rect.left;
    const int h = picture.rect.bottom - picture.rect.top;
    if (picture.pixels.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) && w > 0) {
        gdi::PixelView view;
        view.bits = reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(picture.pixels.data()));
        view.width = w;
        view.height = h;
        view.pitch = static_cast<std::ptrdiff_t>(w) * 4;
        view.format = gdi::PixelFormat::Xrgb8888();
        m_backend->PresentWindow(id, view);
    }
}

void Display::TitleModeWindow()
{
    std::string_view title = m_modeTitle;
    for (const auto& [id, picture] : m_windows)
        if (IsOwner(picture))
            title = picture.title;
    if (m_modeTitleShown == title)
        return;
    m_modeTitleShown = std::string(title);
    m_backend->RetitleWindow(0, title);
}

void Display::SetModeTitle(std::string_view title)
{
    m_modeTitle = title;
    TitleModeWindow();
}

void Display::SetScreenOwner(DWORD ownerWindow)
{
    m_screenOwner = ownerWindow;
    TitleModeWindow();
    if (InModeWindow())
        for (const auto& [id, picture] : m_windows)
            if (IsOwner(picture)) {
                m_backend->CloseWindow(id);
                m_backend->FocusWindow(0);
            }
}

RECT Display::OnDesktop(const RECT& rect) const
{
    if (!InModeWindow())
        return rect;
    const POINT origin = m_backend->ModeWindowOrigin();
    return { rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y };
}

int Display::OpenWindow(const RECT& rect, std::string_view title, DWORD key, Opening how, const WindowRole& role)
{
    const int id = m_nextWindow++;
    m_windows.push_back({ id, WindowPicture { rect, key, std::string(title), {}, role } });
    if (IsOwner(m_windows.back().second))
        TitleModeWindow();
    if (!FullScreen() && !(InModeWindow() && IsOwner(m_windows.back().second)))
        m_backend->OpenWindow(id, OnDesktop(rect), title, how, role);
    return id;
}

void Display::CloseWindow(int id)
{
    std::erase_if(m_windows, [id](const auto& w) { return w.first == id; });
    m_backend->CloseWindow(id);
    // Left up, the restored mode's window stood over the windows beneath with its last frame.
    if (id == m_faceWindow) {
        m_backend->HideModeWindow();
        m_faceWindow = 0;
    }
    if (FullScreen())
        Recompose();
}

void Display::RetitleWindow(int id, std::string_view title)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [id](const auto& w) { return w.first == id; });
    if (it == m_windows.end() || it->second.title == title)
        return;
    it->second.title = title;
    m_backend->RetitleWindow(id, title);
    if (IsOwner(it->second))
        TitleModeWindow();
}

void Display::PlaceWindow(int id, const RECT& rect)
{
    for (auto& [wid, picture] : m_windows)
        if (wid == id)
            picture.rect = rect;
    if (FullScreen())
        return;
    // The owner that stepped down to the desktop placed again (restored, maximised): the full
    // screen comes back for it.
    if (m_steppedDown && KeyOf(id) == m_steppedDown->owner) {
        const SteppedDown up = *m_steppedDown;
        m_steppedDown.reset();
        SetScreenOwner(up.owner);
        SetMode(up.mode, true);
        return;
    }
    m_backend->PlaceWindow(id, OnDesktop(rect));
}

DWORD Display::KeyOf(int id) const
{
    for (const auto& [wid, picture] : m_windows)
        if (wid == id)
            return picture.key;
    return 0;
}

void Display::RaiseWindow(int id)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [id](const auto& w) { return w.first == id; });
    if (it == m_windows.end())
        return;
    auto moved = std::move(*it);
    m_windows.erase(it);
    m_windows.push_back(std::move(moved));
    // On the desktop the screen must follow: it stacks windows only as they open.
    if (FullScreen())
        return;
    if (InModeWindow() && IsOwner(m_windows.back().second))
        m_backend->RaiseWindow(0);
    else
        m_backend->RaiseWindow(id);
}

void Display::FocusWindow(int id)
{
    // The full-screen picture shows every window of the program: it takes the focus for them,
    // which another program's window may have taken and left nowhere when it closed.
    if (FullScreen()) {
        if (WindowPictureOf(id) != nullptr)
            m_backend->FocusWindow(0);
        return;
    }
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [id](const auto& w) { return w.first == id; });
    if (it == m_windows.end())
        return;
    if (InModeWindow() && IsOwner(it->second))
        m_backend->FocusWindow(0);
    else
        m_backend->FocusWindow(id);
}

void Display::ActivateWindow(int id)
{
    RaiseWindow(id);
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [id](const auto& w) { return w.first == id; });
    if (it == m_windows.end() || FullScreen() || (InModeWindow() && IsOwner(it->second))) {
        FocusWindow(id);
        return;
    }
    m_backend->ActivateWindow(id);
}

void Display::FollowClick(int id)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [id](const auto& w) { return w.first == id; });
    if (it == m_windows.end())
        return;
    // Full screen the picture's window holds the keyboard for every window of the program: a click
    // read before the news that the keyboard went elsewhere (a window manager that ended left it to
    // nobody) brings it back there.
    m_backend->FollowClick(FullScreen() || (InModeWindow() && IsOwner(it->second)) ? 0 : id);
}

void Display::DescribeWindow(int id, const WindowRole& role)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [id](const auto& w) { return w.first == id; });
    if (it == m_windows.end() || it->second.role == role)
        return;
    it->second.role = role;
    if (!FullScreen() && !(InModeWindow() && IsOwner(it->second)))
        m_backend->DescribeWindow(id, role);
}

RECT Display::WorkArea() const
{
    const RECT screen { 0, 0, m_mode.width, m_mode.height };
    if (m_modeSet)
        return screen;
    const std::optional<RECT> area = m_backend->WorkArea();
    if (!area)
        return screen;
    const RECT within { std::max(area->left, screen.left), std::max(area->top, screen.top),
        std::min(area->right, screen.right), std::min(area->bottom, screen.bottom) };
    // One that leaves next to nothing of the screen (a stale one of another screen size) is none.
    if (within.right - within.left < kIconWidth || within.bottom - within.top < kIconHeight)
        return screen;
    return within;
}

void Display::MinimiseWindow(int id, SIZE icon)
{
    // The full screen's owner minimised (switching to the desktop): the full screen steps down, so
    // the desktop and the program's other windows show on their own, and the owner's window is
    // minimised there. Placing it again steps back up.
    if (FullScreen() && m_screenOwner != 0 && KeyOf(id) == m_screenOwner) {
        const SteppedDown down { m_mode, m_screenOwner };
        RestoreMode();
        m_steppedDown = down;
        m_backend->MinimiseWindow(id, icon);
        return;
    }
    if (!FullScreen())
        m_backend->MinimiseWindow(id, icon);
}

void Display::RestoreWindow(int id)
{
    if (!FullScreen())
        m_backend->RestoreWindow(id);
}

void Display::MaximiseWindow(int id, bool maximised)
{
    if (!FullScreen())
        m_backend->MaximiseWindow(id, maximised);
}

POINT Display::PointerPosition() const
{
    if (m_backend->PointerOverOwnWindows())
        return m_pointer;
    return Confined(PointerOnScreen().value_or(m_pointer));
}

std::optional<POINT> Display::PointerOnScreen() const
{
    std::optional<POINT> p = m_backend->PointerOnDesktop();
    if (p && InModeWindow()) {
        const POINT origin = m_backend->ModeWindowOrigin();
        p->x -= origin.x;
        p->y -= origin.y;
    }
    return p;
}

void Display::PresentWindow(int id, const gdi::PixelView& frame)
{
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [id](const auto& w) { return w.first == id; });
    if (it == m_windows.end() || frame.Empty() || frame.format.bitCount != 32)
        return;
    WindowPicture& picture = it->second;
    picture.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * frame.width, frame.Row(y),
            static_cast<std::size_t>(frame.width) * 4);
    picture.rect.right = picture.rect.left + frame.width;
    picture.rect.bottom = picture.rect.top + frame.height;
    if (FullScreen()) {
        Recompose();
        return;
    }
    m_backend->PresentWindow(id, frame);
}

const Display::WindowPicture* Display::WindowPictureOf(int id) const
{
    for (const auto& [wid, picture] : m_windows)
        if (wid == id)
            return &picture;
    return nullptr;
}

bool Display::ScreenshotWindow(int id, const std::string& path) const
{
    const WindowPicture* picture = WindowPictureOf(id);
    if (picture == nullptr || picture->pixels.empty())
        return false;
    return WritePng(path, picture->pixels.data(), picture->rect.right - picture->rect.left,
        picture->rect.bottom - picture->rect.top);
}

void Display::Recompose()
{
    if (!FullScreen() || m_baseFrame.empty())
        return;
    ComposeAndShow();
}

void Display::ComposeAndShow()
{
    m_lastFrame = m_baseFrame;
    for (const auto& [id, picture] : m_windows) {
        if (picture.key != 0 && picture.key == m_screenOwner)
            continue;
        const int w = picture.rect.right - picture.rect.left;
        const int h = picture.rect.bottom - picture.rect.top;
        if (picture.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
            continue;
        for (int y = 0; y < h; ++y) {
            const int sy = picture.rect.top + y;
            if (sy < 0 || sy >= m_lastHeight)
                continue;
            for (int x = 0; x < w; ++x) {
                const int sx = picture.rect.left + x;
                if (sx >= 0 && sx < m_lastWidth)
                    m_lastFrame[static_cast<std::size_t>(sy) * m_lastWidth + sx]
                        = picture.pixels[static_cast<std::size_t>(y) * w + x];
            }
        }
    }
    gdi::PixelView copy;
    copy.bits = reinterpret_cast<std::uint8_t*>(m_lastFrame.data());
    copy.width = m_lastWidth;
    copy.height = m_lastHeight;
    copy.pitch = static_cast<std::ptrdiff_t>(m_lastWidth) * 4;
    copy.format = gdi::PixelFormat::Xrgb8888();
    ++m_presents;
    m_backend->Present(copy);
}

void Display::Present(const gdi::PixelView& frame)
{
    if (frame.Empty())
        return;
    m_lastWidth = frame.width;
    m_lastHeight = frame.height;
    // A full-screen picture is made as the base the program's windows are drawn over.
    std::vector<std::uint32_t>& picture = FullScreen() ? m_baseFrame : m_lastFrame;
    picture.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    std::uint32_t* out = picture.data();
    if (frame.format == gdi::PixelFormat::Xrgb8888() || frame.format == gdi::PixelFormat::Argb8888()) {
        for (int y = 0; y < frame.height; ++y, out += frame.width) {
            std::memcpy(out, frame.Row(y), static_cast<std::size_t>(frame.width) * 4);
            for (int x = 0; x < frame.width; ++x)
                out[x] &= 0xFFFFFF;
        }
    } else if (frame.format == gdi::PixelFormat::Rgb565() || frame.format == gdi::PixelFormat::Rgb555()) {
        // 16-bit pictures: the usual full-screen modes
        const auto widen = frame.format == gdi::PixelFormat::Rgb565() ? WidenRow565 : WidenRow555;
        for (int y = 0; y < frame.height; ++y, out += frame.width)
            widen(reinterpret_cast<const std::uint16_t*>(frame.Row(y)), out, frame.width);
    } else {
        for (int y = 0; y < frame.height; ++y, out += frame.width)
            for (int x = 0; x < frame.width; ++x) {
                const COLORREF c = gdi::ColorFromPixel(frame.format, frame.palette, gdi::ReadPixel(frame, x, y));
                out[x] = (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
    }
    if (FullScreen()) {
        // Windows of the program are drawn over the full-screen picture.
        ComposeAndShow();
        return;
    }
    ++m_presents;
    gdi::PixelView copy;
    copy.bits = reinterpret_cast<std::uint8_t*>(m_lastFrame.data());
    copy.width = m_lastWidth;
    copy.height = m_lastHeight;
    copy.pitch = static_cast<std::ptrdiff_t>(m_lastWidth) * 4;
    copy.format = gdi::PixelFormat::Xrgb8888();
    m_backend->Present(copy);
}

bool Display::Screenshot(const std::string& path) const
{
    if (m_lastFrame.empty())
        return false;
    return WritePng(path, m_lastFrame.data(), m_lastWidth, m_lastHeight);
}

bool Display::KeyPressedSince(UINT virtualKey)
{
    if (virtualKey >= m_pressedSince.size())
        return false;
    const bool pressed = m_pressedSince[virtualKey];
    m_pressedSince[virtualKey] = false;
    return pressed;
}

bool Display::KeyDownForPoll(UINT virtualKey)
{
    if (virtualKey >= m_keys.size())
        return false;
    const bool unpolled = m_pressUnpolled[virtualKey] > 0;
    m_pressUnpolled[virtualKey] = 0;
    return m_keys[virtualKey] || unpolled;
}

void Display::SetPointerPosition(int x, int y)
{
    m_pointer = Confined({ x, y });
    m_backend->WarpPointer(m_pointer.x, m_pointer.y);
    // Moving the pointer is a mouse move like any other.
    Event move;
    move.type = EventType::MouseMove;
    move.x = m_pointer.x;
    move.y = m_pointer.y;
    move.time = m_backend->Milliseconds();
    m_synthetic.push_back(move);
}

int Display::Watch(std::function<void(const Event&)> watcher)
{
    const int id = m_nextWatcher++;
    m_watchers.emplace_back(id, std::move(watcher));
    return id;
}

void Display::Unwatch(int id)
{
    std::erase_if(m_watchers, [id](const auto& w) { return w.first == id; });
}

int Display::ShowPointer(bool show)
{
    m_showCount += show ? 1 : -1;
    m_backend->ShowPointer(m_showCount >= 0);
    return m_showCount;
}

void Display::ConfinePointer(const RECT* area)
{
    // A rectangle that holds the whole screen keeps the pointer nowhere it could not go anyway;
    // grabbing it for one would keep every click from the windows of the other programs.
    if (area != nullptr && area->left <= 0 && area->top <= 0 && area->right >= m_mode.width
        && area->bottom >= m_mode.height)
        area = nullptr;
    if (area == nullptr)
        m_confine.reset();
    else
        m_confine = *area;
    m_backend->ConfinePointer(area);
    m_pointer = Confined(m_pointer);
}

POINT Display::Confined(POINT p) const
{
    if (!m_confine)
        return p;
    // The confining rectangle's right and bottom edges are outside it.
    p.x = std::max<LONG>(m_confine->left, std::min<LONG>(p.x, m_confine->right - 1));
    p.y = std::max<LONG>(m_confine->top, std::min<LONG>(p.y, m_confine->bottom - 1));
    return p;
}

// A window the desktop moved or sized: its events count from its new corner.
void Display::Replaced(Event& e)
{
    if (InModeWindow()) {
        const POINT origin = m_backend->ModeWindowOrigin();
        e.x -= origin.x;
        e.y -= origin.y;
    }
    for (auto& [id, picture] : m_windows)
        if (id == e.window)
            picture.rect = { e.x, e.y, e.x + picture.rect.right - picture.rect.left,
                e.y + picture.rect.bottom - picture.rect.top };
}

POINT Display::ScreenPointOf(const Event& e) const
{
    POINT p { e.x, e.y };
    // A window's own events count from its corner, the pointer from the screen's.
    if (e.window != 0)
        if (const WindowPicture* window = WindowPictureOf(e.window)) {
            p.x += window->rect.left;
            p.y += window->rect.top;
        }
    return p;
}

void Display::Track(const Event& e)
{
    switch (e.type) {
    case EventType::KeyDown:
        if (e.virtualKey < m_keys.size()) {
            m_keys[e.virtualKey] = true;
            m_pressedSince[e.virtualKey] = true;
            m_pressUnpolled[e.virtualKey] = kUnpolledPressWaits;
        }
        break;
    case EventType::KeyUp:
        if (e.virtualKey < m_keys.size())
            m_keys[e.virtualKey] = false;
        break;
    case EventType::ButtonDown:
    case EventType::DoubleClick:
    case EventType::ButtonUp: {
        const UINT vk = e.button == Button::Left ? VK_LBUTTON : e.button == Button::Right ? VK_RBUTTON
                                                                                          : VK_MBUTTON;
        m_keys[vk] = e.type != EventType::ButtonUp;
        if (e.type != EventType::ButtonUp) {
            m_pressedSince[vk] = true;
            m_pressUnpolled[vk] = kUnpolledPressWaits;
        }
        m_pointer = ScreenPointOf(e);
        break;
    }
    case EventType::MouseMove:
    case EventType::Wheel:
        m_pointer = ScreenPointOf(e);
        break;
    case EventType::Deactivate:
    case EventType::Minimise:
        // Keys held while the window lost the focus are released.
        m_keys.fill(false);
        break;
    default:
        break;
    }
}

void Display::WaitForEvents(std::optional<DWORD> milliseconds, bool input)
{
    const int wake = DisplayWakeDescriptor();
    if (HostQuitAsked() || (input && !m_synthetic.empty()))
        return;
    const int limit = milliseconds ? static_cast<int>(std::min<DWORD>(*milliseconds, 0x7FFFFFFF)) : -1;
    // A program that went to sleep again and again without polling has let its short presses go:
    // one that polls later (for Escape during a long task) must not see a press from before. The
    // first wait may come right after the press was read, before any idle pass could poll.
    for (std::uint8_t& waits : m_pressUnpolled)
        waits -= waits > 0 ? 1 : 0;
    m_backend->WaitForEvents(limit, wake, input);
    TakeDisplayWakeups();
}

std::optional<Event> Display::NextEvent()
{
    std::optional<Event> next;
    if (TakeHostQuit()) {
        Event quit;
        quit.type = EventType::Quit;
        quit.time = m_backend->Milliseconds();
        next = quit;
    } else if (!m_synthetic.empty()) {
        next = m_synthetic.front();
        m_synthetic.pop_front();
    } else {
        next = m_backend->NextEvent();
    }
    if (!next)
        return next;
    Event& e = *next;
    // While the full screen is up the windows of their own are off the desktop: a minimise or a
    // restore of one still queued (asked for before the full screen came back) is stale.
    if ((e.type == EventType::Minimise || e.type == EventType::Restore) && e.window != 0 && FullScreen())
        return NextEvent();
    if (e.type == EventType::Placed || e.type == EventType::Maximise || e.type == EventType::Unmaximise)
        Replaced(e);
    if (e.type == EventType::MouseMove || e.type == EventType::ButtonDown || e.type == EventType::ButtonUp
        || e.type == EventType::Wheel) {
        const POINT p = Confined({ e.x, e.y });
        e.x = p.x;
        e.y = p.y;
    }
    if (e.type == EventType::ButtonDown) {
        const bool quick = e.button == m_lastButton && !m_lastWasDouble
            && e.time - m_lastClickTime <= doubleClickTime
            && std::abs(e.x - m_lastClick.x) <= doubleClickWidth / 2
            && std::abs(e.y - m_lastClick.y) <= doubleClickHeight / 2;
        if (quick) {
            e.type = EventType::DoubleClick;
            m_lastWasDouble = true;
        } else {
            m_lastWasDouble = false;
        }
        m_lastButton = e.button;
        m_lastClickTime = e.time;
        m_lastClick = { e.x, e.y };
    }
    Track(e);
    UINT flags = 0;
    if (KeyDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (KeyDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (KeyDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (KeyDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (KeyDown(VK_CONTROL))
        flags |= MK_CONTROL;
    e.keyFlags = flags;
    const auto watchers = m_watchers; // a watcher may unwatch
    for (const auto& [id, watcher] : watchers)
        watcher(e);
    return next;
}

} // namespace display
