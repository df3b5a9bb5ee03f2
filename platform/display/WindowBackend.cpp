// The real screen: an SDL2 window, full screen or windowed, that shows frames scaled to fit and
// turns SDL's input into virtual-key events.

#include "platform/display/Backend.h"
#include "platform/display/Headless.h"
#include "platform/display/HostEventWait.h"
#include "platform/display/HostGraphicsCard.h"
#include "platform/display/HostKeyboard.h"
#include "platform/display/HostPopupStacking.h"
#include "platform/display/HostShowWindow.h"
#include "platform/display/HostSessionBus.h"
#include "platform/display/HostWindowManager.h"
#include "platform/display/HostXErrors.h"
#include "platform/display/PictureInWindow.h"
#include "platform/display/PresentingChoice.h"
#include "platform/display/RaiseHostWindow.h"
#include "platform/display/VirtualKeys.h"
#include "platform/display/XClipboard.h"
#include "platform/gdi/FontFace.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace display {
namespace {

// A busy X server can refuse a connection for a moment right after it took others (a session
// starting several programs at once): the start asks again for this long before it gives up.
constexpr auto kConnectionRetryTime = std::chrono::seconds(3);
constexpr auto kConnectionRetryPause = std::chrono::milliseconds(100);

UINT VirtualKeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD1 + static_cast<UINT>(key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    default:
        return 0;
    }
}

// The characters of a typed UTF-8 text, each as its code point.
void AppendCharacters(const char* text, std::deque<Event>& out, DWORD time)
{
    for (const char32_t code : gdi::DecodeText(text)) {
        // ASCII characters come from the keys themselves (the window system translates them).
        if (code < 0x80)
            continue;
        Event e;
        e.type = EventType::Char;
        e.character = static_cast<UINT>(code);
        e.time = time;
        out.push_back(e);
    }
}

class WindowBackend final : public Backend {
public:
    // SDL's video on a screen the user sees. Without a desktop session SDL falls back to drivers
    // that show nothing: that is no screen, unless someone asked for such a driver by name.
    static bool StartVideo()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
            && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        return true;
    }

    bool Start()
    {
        // The display hands out the host's requests to end itself, whatever the back end.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The desktop closing the last window is that window's close alone: SDL would add a quit
        // of its own, and the window would be told to close twice.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A window drawn in software is handed to the window system as it is; passed on through a
        // GL texture instead, the window is made again for GL and every frame costs a texture upload.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // A press that brings a window the focus is the user's click, as on the system this replaces
        // (SDL drops a press within 200 ms of the focus, which a window manager gives on that press:
        // the first drag of a frame's corner went nowhere).
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        bool started = false;
        {
            const NoSessionBusLaunch noLaunch;
            const auto giveUp = std::chrono::steady_clock::now() + kConnectionRetryTime;
            while (!(started = StartVideo()) && SDL_getenv("DISPLAY") != nullptr
                && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(kConnectionRetryPause);
        }
        if (!started)
            return false;
        // After SDL's start, which puts Xlib's handler (ending the process) behind its own.
        KeepGoingOnXErrors();
        // The connection is known by a window of it; one never shown makes no request SDL waits on.
        if (SDL_Window* probe = MakeProbe()) {
            WatchXConnection(probe);
            WatchWindowManager(probe);
            m_managed = HostHasWindowManager(probe);
            m_presenting.graphicsCard = HostHasGraphicsCard(probe);
            SDL_DestroyWindow(probe);
        }
        if (const char* driver = SDL_getenv("SDL_RENDER_DRIVER"))
            m_presenting.userDriver = driver;
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
            m_desktop = { desktop.w, desktop.h, 32 };
        return true;
    }

    ~WindowBackend() override
    {
        // Closing SDL's windows on a dead connection waits for the server forever: what is left
        // goes with the process.
        if (Gone())
            return;
        // A program that ends with the keyboard gives it back to the window it came from.
        m_handBackPending = !m_managed;
        HandKeyboardBack();
        for (auto& [id, own] : m_own)
            DestroyOwn(own);
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        ForgetXConnection();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool SetMode(const Mode& mode, bool fullScreen) override
    {
        m_modeOrigin.reset();
        m_leavingFullScreen = false;
        if (Gone()) {
            m_fullScreen = fullScreen;
            m_mode = mode;
            return true;
        }
        if (m_window == nullptr) {
            // Full screen covers the desktop at its own size and shows the mode's frame scaled, with
            // bars where the shapes differ. Made hidden: whether a window manager is there to ask
            // for full screen is known once the window is.
            m_window = fullScreen ? SDL_CreateWindow(m_modeTitle.c_str(), 0, 0, m_desktop.width, m_desktop.height,
                           SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS)
                                  : SDL_CreateWindow(m_modeTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      mode.width, mode.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
            if (m_window == nullptr)
                return false;
            WatchXConnection(m_window);
            if (fullScreen && m_managed)
                SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            const bool scaled = fullScreen && (m_desktop.width != mode.width || m_desktop.height != mode.height);
            AskForRenderer(scaled);
            m_renderer = SDL_CreateRenderer(m_window, -1, 0);
            if (m_renderer == nullptr)
                return false;
            ShowHostWindow(m_window, UserElsewhere(m_window));
            SDL_StartTextInput();
        } else {
            // Shown behind the user's window, it is full screen as it comes (see ShowHostWindow).
            const unsigned long behind = UserElsewhere(m_window);
            const bool hidden = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN) == 0;
            if (behind != 0 && hidden)
                ApplyFullScreen(fullScreen, mode);
            ShowHostWindow(m_window, behind);
            if (behind == 0 || !hidden)
                ApplyFullScreen(fullScreen, mode);
        }
        m_fullScreen = fullScreen;
        m_mode = mode;
        GrabPointer();
        return true;
    }

    void RestoreMode() override
    {
        m_modeOrigin.reset();
        if (m_window == nullptr || Gone())
            return;
        // The full-screen picture leaves the screen once the program is back at its input with no
        // mode set again: a mode set straight away (a benchmark's next test) finds it still up.
        // Taken off meanwhile, it took other programs' boxes held over it along, and the keyboard
        // fell back to the program.
        if (m_fullScreen)
            m_leavingFullScreen = true;
        else if (m_managed)
            SDL_SetWindowFullscreen(m_window, 0);
        m_fullScreen = false;
        m_pointerTaken = false;
        GrabPointer();
    }

    // The mode's picture goes with the mode, as the screen goes back to the desktop; left up, it
    // stood as a window of the last frame behind the program's own windows.
    void LeaveFullScreen()
    {
        if (!m_leavingFullScreen || m_window == nullptr || Gone())
            return;
        m_leavingFullScreen = false;
        if (m_managed)
            SDL_SetWindowFullscreen(m_window, 0);
        SDL_HideWindow(m_window);
    }

    void Present(const gdi::PixelView& frame) override
    {
        if (Gone())
            return;
        LeaveFullScreen();
        if (m_renderer == nullptr && !SetMode({ frame.width, frame.height, 32 }, false))
            return;
        if (m_texture == nullptr || m_textureWidth != frame.width || m_textureHeight != frame.height) {
            if (m_texture)
                SDL_DestroyTexture(m_texture);
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                frame.height);
            m_textureWidth = frame.width;
            m_textureHeight = frame.height;
        }
        if (m_texture == nullptr)
            return;
        // The display hands frames over as 32-bit 0x00RRGGBB.
        SDL_UpdateTexture(m_texture, nullptr, frame.bits, static_cast<int>(frame.pitch));
        ShowPicture();
    }

    std::optional<Event> NextEvent() override
    {
        if (!Gone()) {
            LeaveFullScreen();
            ShowHeldWindows();
            HandKeyboardBack();
        }
        SDL_Event sdl;
        // SDL is asked only when the connection has something or SDL holds events already: its
        // reading looks at the connection again and again, which costs a waiting program its sleep.
        // The connection is read first, outside SDL, also when SDL holds events: a server that went
        // away is noticed there, and SDL, which does not survive meeting the loss in its own reading,
        // is not called again.
        if (m_pending.empty() && !Gone()) {
            const bool hostEvents = HostMayHaveEvents();
            if (!Gone() && (hostEvents || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)))
                while (m_pending.empty() && PollSdl(sdl))
                    Translate(sdl);
        }
        // A loss read while the program's own request for the focus is unanswered is older than
        // the request (the program did not read its queue while it waited for another program):
        // the answer follows. Without one in time the loss stands, as the request failed.
        if (m_pending.empty() && m_focusLeaving && m_focusAsked
            && SDL_GetTicks() - m_focusAskedAt < kFocusAnswerMilliseconds)
            return std::nullopt;
        if (m_pending.empty() && m_focusLeaving && Reclaiming()) {
            Reclaim();
            return std::nullopt;
        }
        // A loss while no other program has the keyboard is a window manager handing it on (openbox
        // gives it to a window of its own as a box closes, then back to the owner): the gain follows.
        if (m_pending.empty() && m_focusLeaving && FocusLossHeld() && KeyboardWithNoOtherProgram(ShownWindows()))
            return std::nullopt;
        if (m_pending.empty() && m_focusLeaving) {
            // The focus left all of the program's windows, not just moved between them.
            m_focusLeaving = false;
            m_focusAsked = false;
            Event e;
            e.type = EventType::Deactivate;
            e.time = SDL_GetTicks();
            m_pending.push_back(e);
        }
        if (m_pending.empty())
            return std::nullopt;
        Event e = m_pending.front();
        m_pending.pop_front();
        if (e.type == EventType::Activate || e.type == EventType::Deactivate) {
            m_hasUser = e.type == EventType::Activate;
            m_userLeft = e.type == EventType::Deactivate && !m_leftByHiding;
        }
        if (e.type == EventType::ButtonDown || e.type == EventType::KeyDown)
            m_userLeft = false;
        return e;
    }

    void ReadHostAhead() override
    {
        if (Gone() || Connection() == nullptr || !HostMayHaveEvents())
            return;
        CallOnXConnection([](void*) { SDL_PumpEvents(); }, nullptr);
    }

    void WaitForEvents(int milliseconds, int wakeDescriptor, bool input) override
    {
        if (Gone()) {
            WaitAfterXConnectionLost(wakeDescriptor, milliseconds);
            return;
        }
        LeaveFullScreen();
        if (input && (!m_pending.empty() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)))
            return;
        // A focus loss waiting for the answer to the program's own request stands once the
        // answer is late: the wait ends by then.
        if (input && m_focusLeaving && m_focusAsked) {
            const Uint32 waited = SDL_GetTicks() - m_focusAskedAt;
            const int left = waited < kFocusAnswerMilliseconds ? static_cast<int>(kFocusAnswerMilliseconds - waited) : 0;
            milliseconds = milliseconds < 0 ? left : std::min(milliseconds, left);
            if (milliseconds == 0)
                return;
        }
        // So does one held while a window manager hands the focus on.
        if (const Uint32 waited = SDL_GetTicks() - m_focusLostAt; input && m_focusLeaving && waited < kFocusAnswerMilliseconds) {
            const int left = static_cast<int>(kFocusAnswerMilliseconds - waited);
            milliseconds = milliseconds < 0 ? left : std::min(milliseconds, left);
        }
        // A loss held back while the user is reclaimed is looked at again soon.
        if (input && m_focusLeaving && Reclaiming())
            milliseconds = milliseconds < 0 ? kReclaimPauseMilliseconds
                                            : std::min<int>(milliseconds, kReclaimPauseMilliseconds);
        const bool heard = WaitForHostEvents(Connection(), wakeDescriptor, milliseconds, input);
        m_quietUntil = heard ? std::chrono::steady_clock::time_point {} : std::chrono::steady_clock::now() + kQuietPass;
    }

    std::vector<Mode> Modes() const override { return StandardModes(4096, 4096); }
    Mode DesktopMode() const override { return m_desktop; }
    void ShowPointer(bool visible) override
    {
        if (!Gone())
            SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    void WarpPointer(int x, int y) override
    {
        if (m_window == nullptr || Gone())
            return;
        // To a window pixel that shows the picture's pixel, which reads back as that pixel.
        const POINT at = Shown().ToWindow(x, y);
        SDL_WarpMouseInWindow(m_window, at.x, at.y);
    }

    // Full screen the picture keeps the pointer at once. In a window it takes it only once the
    // picture is clicked, and Ctrl+Alt gives it back: the window's title bar, its close box and the
    // desktop stay within reach.
    void ConfinePointer(const RECT* area) override
    {
        m_confineAsked = area != nullptr;
        if (!m_confineAsked)
            m_pointerTaken = false;
        GrabPointer();
    }

    void GrabPointer()
    {
        if (m_window && !Gone())
            SDL_SetWindowMouseGrab(m_window, m_confineAsked && (m_fullScreen || m_pointerTaken) ? SDL_TRUE : SDL_FALSE);
    }

    DWORD Milliseconds() const override { return SDL_GetTicks(); }

    std::optional<POINT> PointerOnDesktop() const override
    {
        if (Gone())
            return std::nullopt;
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return POINT { x, y };
    }

    bool PointerOverOwnWindows() const override { return Gone() || SDL_GetMouseFocus() != nullptr; }

    void HideModeWindow() override
    {
        if (m_window && !Gone())
            SDL_HideWindow(m_window);
    }

    POINT ModeWindowOrigin() const override
    {
        if (m_window == nullptr || Gone())
            return { 0, 0 };
        if (!m_modeOrigin) {
            const HostPlace now = HostWindowPlace(m_window);
            m_modeOrigin = POINT { now.x, now.y };
        }
        return *m_modeOrigin;
    }

    // Windows of their own: borderless (the window system draws its own frames), at their place.
    bool OpenWindow(int id, const RECT& rect, std::string_view title, Opening how, const WindowRole& role = {}) override
    {
        if (Gone())
            return true; // shows nothing, as the headless display
        const std::string name(title);
        // Shown by SDL with the keyboard where no window manager runs; another program that holds it
        // keeps it unless the window is the program's answer to the user, which activation gives the
        // keyboard: handed back first, the other program would come forward over it.
        Own own;
        // Made hidden and shown once its renderer is made: a renderer that makes the window again
        // would show it again too, each time waiting for the window manager.
        // A pop-up is left alone by window managers (override-redirect): it is never framed nor
        // moved, and so stands where its items are taken to be.
        const Uint32 kind = role.popup ? SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR : 0;
        own.window = SDL_CreateWindow(name.c_str(), rect.left, rect.top, std::max<int>(1, rect.right - rect.left),
            std::max<int>(1, rect.bottom - rect.top), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | kind);
        if (own.window == nullptr)
            return false;
        std::vector<SDL_Window*> mine = ShownWindows();
        mine.push_back(own.window);
        const unsigned long holder = ForeignKeyboardHolder(mine);
        if (holder != 0)
            m_handBackTo = holder;
        AskForRenderer(false);
        own.renderer = SDL_CreateRenderer(own.window, -1, 0);
        own.placed = { static_cast<int>(rect.left), static_cast<int>(rect.top), std::max<int>(1, rect.right - rect.left),
            std::max<int>(1, rect.bottom - rect.top) };
        // An icon where nobody keeps icons is parked before it shows, so that it never stands at its
        // place for a moment, nor takes the keyboard.
        if (how == Opening::Minimised && !m_managed)
            Park(own, { kIconWidth, kIconHeight });
        own.popup = role.popup;
        own.opening = ++m_openings;
        ApplyRole(own, role);
        if (!role.popup && !own.parked)
            own.settleUntil = SDL_GetTicks() + kSettleMilliseconds;
        ShowHostWindow(own.window, role.popup ? 0 : UserElsewhere(own.window));
        WatchXConnection(own.window);
        SDL_StartTextInput();
        m_sdlToOwn[SDL_GetWindowID(own.window)] = id;
        m_own[id] = own;
        if (how != Opening::Active && holder != 0) {
            // SDL gives a window it shows the keyboard where no window manager runs: the blip that
            // comes back of it, read later, is no return of the user to the program (which would come
            // forward over the other program).
            GiveKeyboardBack(own.window, holder);
            m_focusBlip = SDL_GetWindowID(own.window);
        }
        return true;
    }

    void CloseWindow(int id) override
    {
        auto it = m_own.find(id);
        if (it == m_own.end() || Gone())
            return;
        // A window that is not activated still takes the keyboard where no window manager runs
        // (a dropped list, a menu); closed, it would leave the keyboard with nobody. Where the
        // program has no other window for it, it goes back to the other program's window that had
        // it, unless the program activates another window meanwhile.
        const bool heldKeyboard = HoldsKeyboard(it->second.window);
        m_sdlToOwn.erase(SDL_GetWindowID(it->second.window));
        DestroyOwn(it->second);
        m_own.erase(it);
        if (!heldKeyboard)
            return;
        if (m_keyboardWindow != id && (m_keyboardWindow == 0 ? m_window != nullptr : m_own.contains(m_keyboardWindow)))
            FocusWindow(m_keyboardWindow);
        else
            m_handBackPending = !m_managed;
    }

    void ActivateWindow(int id) override
    {
        FocusWindow(id);
        auto it = m_own.find(id);
        if (it == m_own.end() || Gone() || !m_managed || it->second.minimised || UserElsewhere() != 0)
            return;
        AskToActivate(id);
    }

    void FollowClick(int id) override
    {
        SDL_Window* window = id == 0 ? m_window : OwnWindow(id);
        if (window == nullptr || Gone())
            return;
        // A window manager keeps its own idea of the active window, which a request for the keyboard
        // made to the server alone does not change: its keys (Alt+F10, Alt+F4) would act on another.
        if (m_managed ? HostActiveWindow(window) == HostWindowId(window) : HoldsKeyboard(window))
            return;
        ActivateWindow(id);
    }

    void RetitleWindow(int id, std::string_view title) override
    {
        if (id == 0) {
            m_modeTitle = title;
            if (m_window != nullptr && !Gone())
                SDL_SetWindowTitle(m_window, m_modeTitle.c_str());
            return;
        }
        auto it = m_own.find(id);
        if (it == m_own.end() || Gone())
            return;
        SDL_SetWindowTitle(it->second.window, std::string(title).c_str());
    }

    void FocusWindow(int id) override
    {
        m_keyboardWindow = id;
        m_keyboardAwaitsShow = false;
        if (Gone())
            return;
        SDL_Window* target = id == 0 ? m_window : nullptr;
        if (auto it = m_own.find(id); id != 0 && it != m_own.end()) {
            // A window on its way to an icon takes no keyboard: the window manager may take it off the
            // screen just before the request arrives.
            if (it->second.minimised)
                return;
            target = it->second.window;
        }
        // Focusing a window that is not up fails on the X server. SDL's own idea of the focus is
        // not asked: it learns of a loss only as it reads the queue, and while the program waited
        // for another one, that program's window took the focus and may have left it nowhere.
        if (target == nullptr)
            return;
        if (UserElsewhere() != 0) {
            // The user is at another program: the program asking for it stays inactive, as it is.
            Event e;
            e.type = EventType::Deactivate;
            e.time = SDL_GetTicks();
            m_pending.push_back(e);
            return;
        }
        // A window not on the screen yet (a window manager still framing it) is refused the keyboard:
        // the request stands until the window shows, else its keys would go nowhere.
        m_keyboardAwaitsShow = true;
        if (!(SDL_GetWindowFlags(target) & SDL_WINDOW_SHOWN))
            return;
        if (const unsigned long holder = ForeignKeyboardHolder(ShownWindows()); holder != 0)
            m_handBackTo = holder;
        if (!AskForKeyboard(target))
            return;
        m_keyboardAwaitsShow = false;
        m_handBackPending = false; // the program keeps it
        m_focusAsked = true;
        m_focusAskedAt = SDL_GetTicks();
    }

    void PlaceWindow(int id, const RECT& rect) override
    {
        auto it = m_own.find(id);
        if (it == m_own.end() || Gone())
            return;
        Own& own = it->second;
        const HostPlace asked { static_cast<int>(rect.left), static_cast<int>(rect.top),
            std::max<int>(1, rect.right - rect.left), std::max<int>(1, rect.bottom - rect.top) };
        if (own.parked) {
            own.normal = asked; // where it goes once restored
            return;
        }
        own.placed = asked;
        MoveHostWindow(own);
    }

    void DescribeWindow(int id, const WindowRole& role) override
    {
        auto it = m_own.find(id);
        if (it == m_own.end() || Gone())
            return;
        ApplyRole(it->second, role);
    }

    std::optional<RECT> WorkArea() const override
    {
        if (Gone())
            return std::nullopt;
        SDL_Window* probe = Connection() == nullptr ? MakeProbe() : nullptr;
        const std::optional<HostPlace> area = HostWorkArea(probe != nullptr ? probe : Connection());
        if (probe != nullptr)
            SDL_DestroyWindow(probe);
        if (!area)
            return std::nullopt;
        return RECT { area->x, area->y, area->x + area->width, area->y + area->height };
    }

    void RaiseWindow(int id) override
    {
        if (Gone() || UserElsewhere() != 0)
            return;
        if (id == 0) {
            RaiseHostWindow(m_window);
            return;
        }
        auto it = m_own.find(id);
        if (it == m_own.end())
            return;
        // A window manager keeps an owned window above its owner itself, and may take a raise asked
        // of it for a request to activate it: xfwm4 moves the keyboard there from the owner the
        // user just clicked.
        if (m_managed && it->second.owner != 0)
            return;
        RaiseHostWindow(it->second.window);
    }

    void MinimiseWindow(int id, SIZE icon) override
    {
        auto it = m_own.find(id);
        if (it == m_own.end() || Gone())
            return;
        Own& own = it->second;
        own.minimised = true;
        if (m_managed) {
            AskForIcon(own);
            return;
        }
        const bool heldKeyboard = !own.parked && HoldsKeyboard(own.window);
        Park(own, { std::max<int>(1, icon.cx), std::max<int>(1, icon.cy) });
        if (own.texture != nullptr)
            ShowOwnPicture(own);
        if (heldKeyboard)
            m_handBackPending = true;
    }

    void MaximiseWindow(int id, bool maximised) override
    {
        auto it = m_own.find(id);
        if (it == m_own.end() || Gone())
            return;
        Own& own = it->second;
        own.maximised = maximised;
        // Asked before the window is placed: a window manager keeps the place it has then as the
        // one its own restore goes back to.
        if (m_managed && own.hostMaximised != maximised)
            AskHostMaximised(own.window, maximised);
    }

    void RestoreWindow(int id) override
    {
        auto it = m_own.find(id);
        if (it == m_own.end() || Gone() || !it->second.minimised)
            return;
        Own& own = it->second;
        own.minimised = false;
        own.iconRequest = IconRequest::None; // the program's own restore answers it
        if (own.parked) {
            Unpark(own);
            return;
        }
        RestoreHostWindow(own.window);
    }

    void PresentWindow(int id, const gdi::PixelView& frame) override
    {
        auto it = m_own.find(id);
        if (it == m_own.end() || it->second.renderer == nullptr || Gone())
            return;
        Own& own = it->second;
        if (own.texture == nullptr || own.width != frame.width || own.height != frame.height) {
            if (own.texture)
                SDL_DestroyTexture(own.texture);
            own.texture = SDL_CreateTexture(own.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                frame.height);
            own.width = frame.width;
            own.height = frame.height;
        }
        if (own.texture == nullptr)
            return;
        SDL_UpdateTexture(own.texture, nullptr, frame.bits, static_cast<int>(frame.pitch));
        ShowOwnPicture(own);
    }

    // The desktop's clipboard. SDL takes it and answers other programs' requests as it reads the
    // program's events; what another program holds is read here, large texts included.
    bool SetClipboardText(std::string_view text) override
    {
        if (Gone())
            return false;
        if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
            return false;
        m_copied = text;
        m_copiedOwner = XClipboardOwner(AnyWindow());
        return true;
    }

    std::string ClipboardText() override
    {
        if (Gone())
            return {};
        SDL_Window* any = AnyWindow();
        // The program cannot answer its own request while it waits for the answer.
        if (const unsigned long owner = XClipboardOwner(any); owner != 0 && owner == m_copiedOwner)
            return m_copied;
        if (std::optional<std::string> text = ReadXClipboard(any))
            return *text;
        char* held = SDL_GetClipboardText();
        if (held == nullptr)
            return {};
        std::string text(held);
        SDL_free(held);
        return text;
    }

private:
    // The X server went away (HostXErrors.h): SDL is not called again, as it would wait forever
    // for the server; the program ends as if the host had asked it to, its windows showing nothing.
    static bool Gone() { return XConnectionLost(); }

    // Whether SDL may have events to read. Right after a wait that ended with nothing from the server
    // (a timer's), the connection itself is not read again for a moment: one pass of the program's
    // loop asks many times, and each read that finds nothing costs a call into the system. Events
    // read with a reply meanwhile are seen all the same; the wait reads the connection before it
    // sleeps.
    bool HostMayHaveEvents() const
    {
        if (std::chrono::steady_clock::now() < m_quietUntil)
            return HostEventsQueued(Connection());
        return HostEventsWaiting(Connection());
    }

    // The renderer SDL makes next: chosen by what the machine has (PresentingChoice.h), unless the
    // user chose one.
    void AskForRenderer(bool scaled) const
    {
        const std::optional<std::string> driver = ChooseRenderDriver(m_presenting, scaled);
        if (!driver)
            return;
        if (driver->empty())
            SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        else
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver->c_str());
    }

    // Without a window manager nobody answers SDL's request for full screen, and SDL waits for the
    // answer (100 ms a time): the borderless window over the whole desktop is full screen there.
    void ApplyFullScreen(bool fullScreen, const Mode& mode)
    {
        if (m_managed) {
            SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            if (!fullScreen)
                SDL_SetWindowSize(m_window, mode.width, mode.height);
            return;
        }
        SDL_SetWindowBordered(m_window, fullScreen ? SDL_FALSE : SDL_TRUE);
        const int width = fullScreen ? m_desktop.width : mode.width;
        const int height = fullScreen ? m_desktop.height : mode.height;
        // SDL waits for a move or a resize to be seen done: one that changes nothing is not asked.
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(m_window, &x, &y);
        SDL_GetWindowSize(m_window, &w, &h);
        if (w != width || h != height)
            SDL_SetWindowSize(m_window, width, height);
        const int left = fullScreen ? 0 : (m_desktop.width - width) / 2;
        const int top = fullScreen ? 0 : (m_desktop.height - height) / 2;
        if (x != left || y != top)
            SDL_SetWindowPosition(m_window, left, top);
    }

    void Translate(const SDL_Event& sdl)
    {
        Event e;
        e.time = SDL_GetTicks();
        switch (sdl.type) {
        case SDL_QUIT:
            e.type = EventType::Close;
            break;
        case SDL_SYSWMEVENT: {
            if (IsWindowManagerNotice(sdl.syswm.msg)) {
                FollowWindowManager();
            } else if (const unsigned long moved = PlacementNoticeWindow(sdl.syswm.msg)) {
                FollowPlacement(moved);
            } else {
                unsigned long about = 0;
                if (const IconNotice notice = IconRequestNotice(sdl.syswm.msg, about); notice != IconNotice::Other)
                    FollowWindowState(about, notice);
            }
            unsigned long restacked = 0;
            if (const StackNotice stack = StackNoticeOf(sdl.syswm.msg, restacked); stack != StackNotice::Other)
                FollowRestacking(stack, restacked);
            return;
        }
        case SDL_WINDOWEVENT:
            e.window = OwnId(sdl.window.windowID);
            switch (sdl.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (m_focusBlip != 0 && sdl.window.windowID == m_focusBlip)
                    return;
                m_focusBlip = 0;
                m_focusAsked = false;
                if (m_focusLeaving) {
                    m_focusLeaving = false; // moved from one window of the program to another
                    return;
                }
                e.type = EventType::Activate;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (m_focusBlip != 0 && sdl.window.windowID == m_focusBlip) {
                    m_focusBlip = 0;
                    return;
                }
                // A closed window's loss is no loss of the user: the window system handed the focus on.
                if (!IsShownWindow(sdl.window.windowID))
                    return;
                m_focusLeaving = true;
                m_focusLostAt = SDL_GetTicks();
                // Nor did the user leave a mode window the program took off the screen.
                m_leftByHiding = m_window != nullptr && sdl.window.windowID == SDL_GetWindowID(m_window)
                    && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN) == 0;
                return;
            case SDL_WINDOWEVENT_MINIMIZED:
                // A window manager that leaves marks windows icons on its way out (i3 does, the
                // full-screen picture and windows it kept out of sight); without one nothing but the
                // program makes a window an icon (it parks it itself), and nothing would restore it:
                // the window is shown again instead. Taken for the user's, it became an icon that the
                // next window manager kept.
                if (m_managed && !HostHasWindowManager(e.window == 0 ? m_window : OwnWindow(e.window)))
                    FollowWindowManager();
                if (!m_managed) {
                    if (auto it = m_own.find(e.window); e.window != 0 && it != m_own.end() && !it->second.minimised
                        && HostWindowOffScreen(it->second.window))
                        RestoreHostWindow(it->second.window);
                    return;
                }
                // SDL takes any unmap it reads before the reparent that follows for an icon; a window
                // manager unmaps a window to take it into its frame, or to hand it back to the root as
                // it ends (openbox unmaps each, works a while, then reparents and maps it again). Only
                // a window it marks an icon is one: taken for the user's, the full-screen picture
                // stepped down and its owner's window went to the next window manager as an icon.
                if (!HostWindowIconic(e.window == 0 ? m_window : OwnWindow(e.window)))
                    return;
                if (m_arrivalUntil != 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), m_arrivalUntil)) {
                    auto it = m_own.find(e.window);
                    if (e.window == 0
                        || (it != m_own.end() && !it->second.minimised && it->second.iconRequest == IconRequest::None)) {
                        RestoreHostWindow(e.window == 0 ? m_window : it->second.window);
                        return;
                    }
                }
                if (auto it = m_own.find(e.window); e.window != 0 && it != m_own.end())
                    it->second.iconRequest = IconRequest::None;
                e.type = EventType::Minimise;
                break;
            case SDL_WINDOWEVENT_MAXIMIZED:
                // Its size comes with a notice of its own; the state may come first, or alone.
                if (auto it = m_own.find(e.window); e.window != 0 && it != m_own.end())
                    FollowMaximisedNow(e);
                return;
            case SDL_WINDOWEVENT_RESTORED:
                if (auto it = m_own.find(e.window); e.window != 0 && it != m_own.end()) {
                    FollowMaximisedNow(e);
                    // Mapped again by a window manager that takes the window over (SDL took its
                    // unmap for a minimise) before it answered the request to make it an icon, or
                    // read after it made the icon: nobody restored it. Taken for a restore, the
                    // program came back unasked, the icon following. A real one that comes while the
                    // icon is still marked is followed as the mark goes (FollowWindowState).
                    if (it->second.iconRequest != IconRequest::None || HostWindowIconic(it->second.window))
                        return;
                    it->second.minimised = false;
                }
                e.type = EventType::Restore;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                e.type = EventType::Close;
                break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (m_window != nullptr && sdl.window.windowID == SDL_GetWindowID(m_window))
                    m_modeOrigin.reset();
                ReportPlace(e);
                return;
            case SDL_WINDOWEVENT_EXPOSED:
                // Uncovered (a window above it went): the X server keeps no picture of it.
                ShowAgain(sdl.window.windowID);
                // Exposed, it is on the screen: a request for its keyboard made before it was is made again.
                if (m_keyboardAwaitsShow && e.window == m_keyboardWindow && IsShownWindow(sdl.window.windowID))
                    FocusWindow(m_keyboardWindow);
                return;
            default:
                return;
            }
            break;
        case SDL_DROPBEGIN:
            m_dropped.clear();
            return;
        case SDL_DROPFILE:
            if (sdl.drop.file != nullptr) {
                m_dropped.emplace_back(sdl.drop.file);
                SDL_free(sdl.drop.file);
            }
            return;
        case SDL_DROPCOMPLETE:
            // The desktop drops where the pointer is; SDL tells only the window.
            if (m_dropped.empty())
                return;
            e.type = EventType::DropFiles;
            e.window = OwnId(sdl.drop.windowID);
            SDL_GetMouseState(&e.x, &e.y);
            PlaceInPicture(e, sdl.drop.windowID);
            e.files = std::move(m_dropped);
            m_dropped.clear();
            break;
        case SDL_MOUSEMOTION:
            e.window = OwnId(sdl.motion.windowID);
            e.type = EventType::MouseMove;
            e.x = sdl.motion.x;
            e.y = sdl.motion.y;
            PlaceInPicture(e, sdl.motion.windowID);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A click on the picture in a window gives it the pointer it asked to keep.
            if (sdl.type == SDL_MOUSEBUTTONDOWN && m_confineAsked && !m_fullScreen && !m_pointerTaken
                && m_window != nullptr && sdl.button.windowID == SDL_GetWindowID(m_window)) {
                m_pointerTaken = true;
                GrabPointer();
            }
            e.type = sdl.type == SDL_MOUSEBUTTONDOWN ? EventType::ButtonDown : EventType::ButtonUp;
            e.window = OwnId(sdl.button.windowID);
            // A parked icon is the window's way back: its click, once let go, restores it.
            if (auto it = m_own.find(e.window); e.window != 0 && it != m_own.end() && it->second.parked) {
                if (sdl.type == SDL_MOUSEBUTTONDOWN)
                    return;
                e.type = EventType::Restore;
                break;
            }
            e.button = sdl.button.button == SDL_BUTTON_LEFT ? Button::Left
                : sdl.button.button == SDL_BUTTON_RIGHT     ? Button::Right
                                                            : Button::Middle;
            e.x = sdl.button.x;
            e.y = sdl.button.y;
            PlaceInPicture(e, sdl.button.windowID);
            break;
        case SDL_MOUSEWHEEL:
            e.type = EventType::Wheel;
            e.wheelDelta = sdl.wheel.y * 120;
            e.window = OwnId(sdl.wheel.windowID);
            e.x = sdl.wheel.mouseX;
            e.y = sdl.wheel.mouseY;
            PlaceInPicture(e, sdl.wheel.windowID);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            e.type = sdl.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
            e.virtualKey = VirtualKeyOf(sdl.key.keysym.sym);
            e.repeat = sdl.key.repeat != 0;
            if (sdl.type == SDL_KEYDOWN && m_pointerTaken && !m_fullScreen && (e.virtualKey == VK_CONTROL || e.virtualKey == VK_MENU)
                && (sdl.key.keysym.mod & KMOD_CTRL) != 0 && (sdl.key.keysym.mod & KMOD_ALT) != 0) {
                m_pointerTaken = false;
                GrabPointer();
            }
            e.window = OwnId(sdl.key.windowID);
            if (e.virtualKey == 0)
                return;
            m_pending.push_back(e);
            return;
        }
        case SDL_TEXTINPUT:
            AppendCharacters(sdl.text.text, m_pending, e.time);
            return;
        default:
            return;
        }
        m_pending.push_back(e);
    }

    // How far a request to make a window an icon has gone.
    enum class IconRequest {
        None, // none stands
        Sent, // asked: a notice of the window's state read now is older than the request
        Heard, // its mark came back: what the window manager writes to the window's state answers it
    };

    struct Own {
        SDL_Window* window { nullptr };
        SDL_Renderer* renderer { nullptr };
        SDL_Texture* texture { nullptr };
        int width { 0 };
        int height { 0 };
        bool minimised { false }; // asked to be an icon, until the window manager restores it
        // A window manager asked to make it an icon that has not answered yet.
        IconRequest iconRequest { IconRequest::None };
        // It kept the window in its normal state as it was asked: a WM_STATE written normal after
        // the request is its refusal, not its taking the window over.
        bool managedWhenAsked { false };
        HostPlace placed {}; // where the program put it, or the desktop as last reported
        // Until when a window manager that puts the window, just shown, elsewhere than asked at its
        // own size is asked once more for the program's place (i3 puts a floating window's frame
        // there, the window itself below its title): a place stored and asked for again would
        // creep by the frame at every run.
        Uint32 settleUntil { 0 };
        // Maximised as the program has it, and as the window manager kept it when last asked.
        bool maximised { false };
        bool hostMaximised { false };
        // Parked as an icon at the bottom of a screen without a window manager: where it goes back.
        bool parked { false };
        HostPlace normal {};
        SIZE icon {};
        // Marked as above its owner (transient for it), which a window manager keeps it: the
        // owner's id, 0 for none.
        int owner { 0 };
        // Taken off the screen while its owner, parked before a window manager came, becomes that
        // one's icon (see HoldOwnedWindows).
        bool heldForOwnersIcon { false };
        // A menu's box, a dropped list, a tip: no window manager frames it, and it stands above the
        // program's windows only as long as none of them is stacked over it.
        bool popup { false };
        unsigned opening { 0 }; // the order in which the windows were opened
    };

    void Park(Own& own, SIZE icon)
    {
        int slot = 0;
        if (own.parked) {
            slot = own.placed.x / kIconWidth;
        } else {
            const auto taken = [&](int at) {
                return std::any_of(m_own.begin(), m_own.end(), [&](const auto& other) {
                    return &other.second != &own && other.second.parked && other.second.placed.x == at * kIconWidth;
                });
            };
            while (taken(slot))
                ++slot;
            own.normal = own.placed;
        }
        own.parked = true;
        own.icon = icon;
        own.placed = { slot * kIconWidth, m_desktop.height - static_cast<int>(icon.cy),
            std::min<int>(kIconWidth, static_cast<int>(icon.cx)), static_cast<int>(icon.cy) };
        MoveHostWindow(own);
    }

    void Unpark(Own& own)
    {
        own.parked = false;
        own.placed = own.normal;
        MoveHostWindow(own);
        if (own.texture != nullptr)
            ShowOwnPicture(own);
    }

    // Puts the X window where `placed` says; SDL waits for a move or a resize to be seen done, so
    // one that changes nothing is not asked.
    static void MoveHostWindow(Own& own)
    {
        const HostPlace now = HostWindowPlace(own.window);
        if (now.width != own.placed.width || now.height != own.placed.height)
            SDL_SetWindowSize(own.window, own.placed.width, own.placed.height);
        if (now.x != own.placed.x || now.y != own.placed.y)
            SDL_SetWindowPosition(own.window, own.placed.x, own.placed.y);
    }

    // A window manager came or went (it names its check window on the root, or no longer): icons
    // are its to keep from now on, or the back end's again.
    void FollowWindowManager()
    {
        SDL_Window* probe = Connection() == nullptr ? MakeProbe() : nullptr;
        const bool managed = HostHasWindowManager(probe != nullptr ? probe : Connection());
        if (probe != nullptr)
            SDL_DestroyWindow(probe);
        if (managed == m_managed)
            return;
        m_managed = managed;
        for (auto& [id, own] : m_own) {
            if (!managed)
                own.iconRequest = IconRequest::None; // nobody is left to answer
            if (managed && own.parked) {
                Unpark(own);
                HoldOwnedWindows(id);
                AskForIcon(own);
            } else if (!managed && own.minimised && !own.parked) {
                Park(own, own.icon.cx > 0 ? own.icon : SIZE { kIconWidth, kIconHeight });
            }
        }
        // A window manager that comes takes the program's windows over, and the keyboard goes with
        // its frames' mapping: a program that had the user keeps it, asked for through the window
        // manager once it shows the window (a full-screen picture left inactive stopped, still
        // holding the pointer within it).
        if (managed && m_hasUser)
            m_reclaimUntil = SDL_GetTicks() + kReclaimMilliseconds;
        // A window manager that leaves may take windows it kept out of sight (another desktop, its
        // scratchpad) off the screen: each window the program did not make an icon shows again.
        if (!managed) {
            for (auto& [id, own] : m_own) {
                if (own.minimised)
                    continue;
                ForgetWindowManagerState(own.window);
                if (HostWindowOffScreen(own.window))
                    RestoreHostWindow(own.window);
            }
            if (m_window != nullptr)
                ForgetWindowManagerState(m_window);
        }
        // One that comes may still make a window an icon as it takes it over, from what the one before
        // left on it: for a while, such an icon is no user's and the window shows again.
        if (managed)
            m_arrivalUntil = SDL_GetTicks() + kReclaimMilliseconds;
        // The window manager that left had the keyboard handed out, and nobody hands it out now:
        // the program asks for it itself, as where none ran from the start, for the window that
        // last had it (the full-screen picture stays at the place the window manager gave it).
        if (!managed)
            FocusWindow(m_keyboardWindow);
    }

    // The keyboard a closed or parked window held goes back to the other program's window it came
    // from, unless the program gave it to a window of its own meanwhile.
    void HandKeyboardBack()
    {
        if (!m_handBackPending)
            return;
        m_handBackPending = false;
        SDL_Window* probe = Connection() == nullptr ? MakeProbe() : nullptr;
        std::vector<SDL_Window*> mine = ShownWindows();
        if (probe != nullptr)
            mine.push_back(probe);
        if (!mine.empty() && ForeignKeyboardHolder(mine) == 0)
            GiveKeyboardBack(mine.front(), KeyboardReturnTarget(mine, m_handBackTo));
        if (probe != nullptr)
            SDL_DestroyWindow(probe);
    }

    // Tells a window manager what the window is: sized by the user or not, above its owner, a
    // dialog box.
    void ApplyRole(Own& own, const WindowRole& role)
    {
        if (role.popup)
            return; // no window manager reads what a pop-up says of itself
        // A window manager lets the user size and maximise only a resizable window; SDL also raises
        // a fixed one whenever it changes its size, above the windows it owns.
        SDL_SetWindowResizable(own.window, role.sizable ? SDL_TRUE : SDL_FALSE);
        if (auto above = m_own.find(role.owner); role.owner != 0 && above != m_own.end()) {
            MarkOwnedWindow(own.window, above->second.window, role.dialog);
            own.owner = role.owner;
            return;
        }
        // A box with no owner, while the program has the user (it has just started, say) and the
        // active window is another program's full screen: window managers keep that window above
        // other programs' new windows (xfwm4), leave it the keyboard (icewm) or show nothing else
        // (i3). A box of that window's is shown over it, with the keyboard, by every one of them.
        if (role.owner != 0 || role.sizable || !m_managed || UserElsewhere(own.window) != 0)
            return;
        std::vector<SDL_Window*> mine = ShownWindows();
        mine.push_back(own.window);
        if (const unsigned long screen = ForeignFullScreenActive(own.window, mine); screen != 0)
            MarkOwnedWindow(own.window, screen, true);
    }

    // A window manager stacks its own frames: the client's raise goes nowhere there. SDL's raise
    // asks it to activate the window, which brings it forward; a window manager brings a window
    // that an icon owns back with its owner (xfwm4 does), so such a window is not asked for.
    void AskToActivate(int id)
    {
        SDL_Window* window = id == 0 ? m_window : OwnWindow(id);
        if (window == nullptr)
            return;
        if (auto it = m_own.find(id); id != 0 && it != m_own.end()) {
            const auto owner = m_own.find(it->second.owner);
            if (it->second.owner != 0 && owner != m_own.end() && owner->second.minimised)
                return;
        }
        SDL_RaiseWindow(window);
    }

    // A window manager makes an icon of a window's owned windows with it, and activating one of
    // them brings the owner back from its icon (openbox, icewm and xfwm4 do). The windows a parked
    // owner owns (the box that brings it back) are shown while it waits on the desktop: taken off
    // the screen before the window manager that came is asked for the owner's icon, and shown
    // again once it answered, as windows opened over an icon are, which it leaves alone. Else the
    // keyboard asked back for such a window brought the owner back unasked.
    void HoldOwnedWindows(int ownerId)
    {
        for (auto& [id, own] : m_own) {
            if (own.owner != ownerId || own.minimised || (SDL_GetWindowFlags(own.window) & SDL_WINDOW_SHOWN) == 0)
                continue;
            own.heldForOwnersIcon = true;
            SDL_HideWindow(own.window);
        }
    }

    // Shows the held windows whose owner's icon request was answered (an icon made, or refused and
    // the owner shown), or that nobody is left to answer.
    void ShowHeldWindows()
    {
        for (auto& [id, own] : m_own) {
            if (!own.heldForOwnersIcon)
                continue;
            const auto owner = m_own.find(own.owner);
            if (m_managed && owner != m_own.end() && owner->second.iconRequest != IconRequest::None)
                continue;
            own.heldForOwnersIcon = false;
            ShowHostWindow(own.window, UserElsewhere(own.window));
            if (own.texture != nullptr)
                ShowOwnPicture(own);
        }
    }

    // Asks the window manager to make the window an icon; its answer is awaited.
    static void AskForIcon(Own& own)
    {
        own.managedWhenAsked = HostWindowNormal(own.window);
        own.iconRequest = MinimiseHostWindow(own.window) ? IconRequest::Sent : IconRequest::None;
    }

    // A window manager wrote a window's WM_STATE, or a request to make it an icon came back marked
    // (`notice`): its answer to the request, or the window brought back from an icon.
    // The icon it makes is also told by SDL's minimise notice. A window manager that keeps none (i3)
    // writes the window's state normal again instead: the window is the program's again, restored,
    // rather than an icon nobody shows that takes no input. However long it takes: a window manager
    // that is only slow (a loaded machine) still makes the icon, and a restore taken meanwhile
    // brought the program back unasked.
    // The window shown again from an icon (a task bar activated it) is restored here too when SDL's
    // own notice came while the window manager still marked it an icon: the state is read as it is
    // now, and every change of it comes with a notice of its own.
    void FollowWindowState(unsigned long hostWindow, IconNotice notice)
    {
        for (auto& [id, own] : m_own) {
            if (HostWindowId(own.window) != hostWindow)
                continue;
            if (notice == IconNotice::Asked) {
                if (own.iconRequest == IconRequest::Sent)
                    own.iconRequest = IconRequest::Heard;
                return;
            }
            if (own.iconRequest == IconRequest::Sent || !m_managed)
                return; // older than the request
            const bool icon = HostWindowIconic(own.window);
            if (own.iconRequest == IconRequest::Heard) {
                if (icon) {
                    own.iconRequest = IconRequest::None; // made an icon, as asked
                    return;
                }
                if (!HostWindowNormal(own.window))
                    return;
                // A window that was not yet the window manager's is taken over first.
                if (!own.managedWhenAsked) {
                    own.managedWhenAsked = true;
                    return;
                }
                own.iconRequest = IconRequest::None; // refused
            } else if (!own.minimised || own.parked || icon || !HostWindowNormal(own.window)) {
                return;
            }
            own.minimised = false;
            Event e;
            e.type = EventType::Restore;
            e.window = id;
            e.time = SDL_GetTicks();
            m_pending.push_back(e);
            return;
        }
    }

    // Where the picture stands in the mode's window: scaled to fit, with bars where the shapes
    // differ. The same rule draws it, reads the pointer's events and moves the pointer.
    PictureInWindow Shown() const
    {
        int ww = 0, wh = 0;
        if (m_window != nullptr)
            SDL_GetWindowSize(m_window, &ww, &wh);
        const int pw = m_texture != nullptr ? m_textureWidth : m_mode.width;
        const int ph = m_texture != nullptr ? m_textureHeight : m_mode.height;
        return PictureInWindow::Fit(ww, wh, pw, ph);
    }

    void ShowPicture()
    {
        const PictureInWindow shown = Shown();
        struct Drawing {
            SDL_Renderer* renderer;
            SDL_Texture* texture;
            SDL_Rect place;
        } drawing { m_renderer, m_texture, { shown.x, shown.y, shown.width, shown.height } };
        // Filtered only where it is shrunk (800 x 600 on a 640 x 480 screen); enlarged, every
        // picture pixel stays whole, and the copy stays a plain one.
        SDL_SetTextureScaleMode(m_texture, shown.Shrunk() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        CallOnXConnection(
            [](void* context) {
                const auto* d = static_cast<const Drawing*>(context);
                // Only bars need the clearing: a picture over the whole window covers every pixel
                // (filling a screen of 1024 x 768 cost as much as scaling the picture onto it).
                int width = 0, height = 0;
                if (SDL_GetRendererOutputSize(d->renderer, &width, &height) != 0 || d->place.x != 0 || d->place.y != 0
                    || d->place.w != width || d->place.h != height)
                    SDL_RenderClear(d->renderer);
                SDL_RenderCopy(d->renderer, d->texture, nullptr, &d->place);
                SDL_RenderPresent(d->renderer);
            },
            &drawing);
    }

    // SDL_PollEvent, left as the connection ends inside it (see CallOnXConnection): false then.
    static bool PollSdl(SDL_Event& sdl)
    {
        struct Poll {
            SDL_Event* event;
            bool taken;
        } poll { &sdl, false };
        return CallOnXConnection([](void* context) {
            auto* p = static_cast<Poll*>(context);
            p->taken = SDL_PollEvent(p->event) != 0;
        },
                   &poll)
            && poll.taken;
    }

    // A pointer event of the mode's window, from its window pixels into the picture's.
    void PlaceInPicture(Event& e, Uint32 sdlWindow) const
    {
        if (m_window == nullptr || sdlWindow != SDL_GetWindowID(m_window))
            return;
        const POINT p = Shown().ToPicture(e.x, e.y);
        e.x = p.x;
        e.y = p.y;
    }

    // A window of its own moved or sized by someone else than the program (a window manager, the
    // user through it): the window system follows. The program's own requests come back as the
    // place it asked for, and older notices are read against where the window stands now.
    void ReportPlace(Event& e)
    {
        auto it = m_own.find(e.window);
        if (e.window == 0 || it == m_own.end())
            return;
        Own& own = it->second;
        const HostPlace now = HostWindowPlace(own.window);
        if (now == own.placed || now.width <= 0 || now.height <= 0)
            return;
        if (own.settleUntil != 0) {
            const bool early = !SDL_TICKS_PASSED(SDL_GetTicks(), own.settleUntil);
            own.settleUntil = 0;
            if (early && now.width == own.placed.width && now.height == own.placed.height) {
                SDL_SetWindowPosition(own.window, own.placed.x, own.placed.y);
                // Where it ends is told by the notice of that move.
                if (HostWindowPlace(own.window) != now)
                    return;
            }
        }
        own.placed = now;
        e.type = FollowMaximised(own) ? (own.maximised ? EventType::Maximise : EventType::Unmaximise) : EventType::Placed;
        e.x = now.x;
        e.y = now.y;
        e.width = now.width;
        e.height = now.height;
        m_pending.push_back(e);
    }

    // Whether a loss of the keyboard is taken back rather than handed out: for a while after a
    // window manager came to a program that had the user.
    bool Reclaiming()
    {
        if (m_reclaimUntil == 0)
            return false;
        if (SDL_TICKS_PASSED(SDL_GetTicks(), m_reclaimUntil)) {
            m_reclaimUntil = 0;
            return false;
        }
        return true;
    }

    // Asks for the keyboard for the window that last had it, through the window manager (which
    // activates it) and from the server, once it is on the screen again; at most every pause.
    void Reclaim()
    {
        SDL_Window* target = m_keyboardWindow == 0 ? m_window : OwnWindow(m_keyboardWindow);
        const Uint32 now = SDL_GetTicks();
        if (target == nullptr || now - m_reclaimAskedAt < kReclaimPauseMilliseconds || HostWindowOffScreen(target))
            return;
        m_reclaimAskedAt = now;
        AskToActivate(m_keyboardWindow);
        AskForKeyboard(target);
    }

    // The server says a window of the program was moved, or taken into (or out of) a window
    // manager's frame, which moves it on the screen without a move of its own: where it stands is
    // asked of the server again, so that points on it are read from where it really is.
    void FollowPlacement(unsigned long xWindow)
    {
        if (m_window != nullptr && HostWindowId(m_window) == xWindow) {
            m_modeOrigin.reset();
            return;
        }
        for (auto& [id, own] : m_own) {
            if (HostWindowId(own.window) != xWindow)
                continue;
            Event e;
            e.window = id;
            e.time = SDL_GetTicks();
            ReportPlace(e);
            return;
        }
    }

    // A window of the program was taken into a window manager's frame or handed back to the root,
    // unmapped, mapped, moved or restacked (`xWindow`). A window manager that comes or goes frames
    // the windows on the screen anew, or hands them back, and stacks them anew, whichever window
    // manager it is and whether or not it names itself: a pop-up shown since such a window was there
    // no longer stands over it as it was opened, and one that a window of the program now stands over
    // shows that window where its items are, which a click would reach. Each such pop-up is told, in
    // order with the input around it.
    void FollowRestacking(StackNotice notice, unsigned long xWindow)
    {
        std::vector<SDL_Window*> windows;
        if (m_window != nullptr)
            windows.push_back(m_window);
        SDL_Window* moved = m_window != nullptr && HostWindowId(m_window) == xWindow ? m_window : nullptr;
        unsigned movedOpening = 0; // the mode's window stands before every pop-up
        for (const auto& [id, own] : m_own) {
            if (own.popup)
                continue;
            windows.push_back(own.window);
            if (moved == nullptr && HostWindowId(own.window) == xWindow) {
                moved = own.window;
                movedOpening = own.opening;
            }
        }
        if (moved == nullptr || !std::any_of(m_own.begin(), m_own.end(), [](const auto& o) { return o.second.popup; }))
            return;
        // Unmapped and mapped again at once: the reparent SDL swallowed, or a window manager's own remap.
        const bool reframed = notice == StackNotice::Reparented
            || (notice == StackNotice::Unmapped && HostWindowMapped(moved));
        for (const auto& [id, own] : m_own) {
            if (!own.popup || (SDL_GetWindowFlags(own.window) & SDL_WINDOW_SHOWN) == 0)
                continue;
            if (!(reframed && own.opening > movedOpening) && !HostPopupCovered(own.window, windows))
                continue;
            Event displaced;
            displaced.type = EventType::PopupDisplaced;
            displaced.window = id;
            displaced.time = SDL_GetTicks();
            m_pending.push_back(displaced);
        }
    }

    // The window manager's maximise or restore handed out at once, where the window is now.
    void FollowMaximisedNow(const Event& from)
    {
        auto it = m_own.find(from.window);
        if (it == m_own.end() || !FollowMaximised(it->second))
            return;
        Own& own = it->second;
        const HostPlace now = HostWindowPlace(own.window);
        if (now.width > 0 && now.height > 0)
            own.placed = now;
        Event e = from;
        e.type = own.maximised ? EventType::Maximise : EventType::Unmaximise;
        e.x = own.placed.x;
        e.y = own.placed.y;
        e.width = own.placed.width;
        e.height = own.placed.height;
        m_pending.push_back(e);
    }

    // Whether the window manager maximised the window, or restored it, since the program last
    // heard; the program's own requests come back as what it asked.
    bool FollowMaximised(Own& own)
    {
        const bool host = HostWindowMaximised(own.window);
        if (host == own.hostMaximised)
            return false;
        own.hostMaximised = host;
        if (host == own.maximised)
            return false;
        own.maximised = host;
        return true;
    }

    void ShowAgain(Uint32 sdlWindow)
    {
        // The mode's window too: uncovered by another program's full-screen window, it would show
        // what that left behind until this program next draws, with its dialogs inside the picture.
        if (m_window != nullptr && sdlWindow == SDL_GetWindowID(m_window)) {
            if (m_texture != nullptr)
                ShowPicture();
            return;
        }
        auto id = m_sdlToOwn.find(sdlWindow);
        if (id == m_sdlToOwn.end())
            return;
        auto it = m_own.find(id->second);
        if (it == m_own.end() || it->second.texture == nullptr)
            return;
        ShowOwnPicture(it->second);
    }

    // The picture at its own size, never stretched: a window sized by the desktop shows it so until
    // the window system draws it at the new size.
    static void ShowOwnPicture(Own& own)
    {
        const SDL_Rect at { 0, 0, own.width, own.height };
        SDL_SetRenderDrawColor(own.renderer, 0xC0, 0xC0, 0xC0, 0xFF);
        SDL_RenderClear(own.renderer);
        SDL_RenderCopy(own.renderer, own.texture, nullptr, &at);
        SDL_RenderPresent(own.renderer);
    }

    static void DestroyOwn(Own& own)
    {
        if (own.texture)
            SDL_DestroyTexture(own.texture);
        if (own.renderer)
            SDL_DestroyRenderer(own.renderer);
        if (own.window)
            SDL_DestroyWindow(own.window);
        own = Own {};
    }

    // A window never shown, to reach the server while the program has none: it makes no request
    // SDL waits on. The caller destroys it.
    static SDL_Window* MakeProbe() { return SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS); }

    // A window on the connection to the X server that all of SDL's windows share; none while
    // no window is open.
    SDL_Window* Connection() const
    {
        if (m_window != nullptr)
            return m_window;
        return m_own.empty() ? nullptr : m_own.begin()->second.window;
    }

    // The display's id of a window of its own, 0 for the mode's window.
    int OwnId(Uint32 sdlWindow) const
    {
        auto it = m_sdlToOwn.find(sdlWindow);
        return it == m_sdlToOwn.end() ? 0 : it->second;
    }

    // The SDL window of a window of its own, none for another id.
    SDL_Window* OwnWindow(int id) const
    {
        auto it = m_own.find(id);
        return it == m_own.end() ? nullptr : it->second.window;
    }

    SDL_Window* AnyWindow() const
    {
        if (m_window != nullptr)
            return m_window;
        return m_own.empty() ? nullptr : m_own.begin()->second.window;
    }

    std::vector<SDL_Window*> ShownWindows() const
    {
        std::vector<SDL_Window*> shown;
        if (m_window != nullptr && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN))
            shown.push_back(m_window);
        for (const auto& [id, own] : m_own)
            shown.push_back(own.window);
        return shown;
    }

    // The window of another program that the user went to from this one and that a window manager
    // holds active, 0 while the user is with the program (or has not left it: a program that starts
    // is shown to its user) or with no window manager. The program does not take the user's place
    // then: its windows show behind that one, and it neither raises nor activates them.
    unsigned long UserElsewhere(SDL_Window* coming = nullptr) const
    {
        if (!m_managed || !m_userLeft)
            return 0;
        std::vector<SDL_Window*> mine = ShownWindows();
        if (coming != nullptr)
            mine.push_back(coming);
        if (mine.empty())
            return 0;
        const unsigned long active = HostActiveWindow(mine.front());
        for (SDL_Window* window : mine)
            if (HostWindowId(window) == active)
                return 0;
        return active;
    }

    void UserHandedOver() override { m_userLeft = false; }

    bool IsShownWindow(Uint32 sdlWindow) const
    {
        return m_sdlToOwn.contains(sdlWindow) || (m_window != nullptr && SDL_GetWindowID(m_window) == sdlWindow);
    }

    std::map<int, Own> m_own;
    std::map<Uint32, int> m_sdlToOwn;
    bool m_focusLeaving { false };
    int m_keyboardWindow { 0 }; // the window the program last gave the keyboard to
    bool m_keyboardAwaitsShow { false }; // it was asked for before that window was on the screen
    // The program asked for the focus itself and the window system has not answered yet.
    bool m_focusAsked { false };
    Uint32 m_focusAskedAt { 0 };
    // How long the window system may take to answer a request for the focus, or to hand it on.
    static constexpr Uint32 kFocusAnswerMilliseconds = 500;
    Uint32 m_focusLostAt { 0 };
    bool FocusLossHeld() const { return SDL_GetTicks() - m_focusLostAt < kFocusAnswerMilliseconds; }
    // How long after a window shows a window manager may still be placing it.
    static constexpr Uint32 kSettleMilliseconds = 2000;
    // The program has the user, as the events handed out last said.
    bool m_hasUser { false };
    // The user went from the program's windows to another program's and gave it no input since; a
    // program that asks another to come forward hands the user over (from the thread that hears it).
    std::atomic<bool> m_userLeft { false };
    bool m_leftByHiding { false };
    // Until when a loss of the keyboard is taken back (0: none), and when it was last asked for.
    Uint32 m_reclaimUntil { 0 };
    // Until when a window manager that came is taking the windows over (0: none).
    Uint32 m_arrivalUntil { 0 };
    Uint32 m_reclaimAskedAt { 0 };
    // How long a window manager that comes may take to take the windows over, and how often the
    // keyboard is asked for meanwhile.
    static constexpr Uint32 kReclaimMilliseconds = 6000;
    static constexpr Uint32 kReclaimPauseMilliseconds = 250;
    std::string m_copied; // what the program last put on the clipboard
    unsigned long m_copiedOwner { 0 }; // the X window that owned the clipboard then
    std::vector<std::string> m_dropped; // files of a drop from the desktop, until it completes
    SDL_Window* m_window { nullptr };
    std::string m_modeTitle; // the mode's window's, kept for the window the next mode makes
    // Where the mode's window stands on the screen, as last asked of the server; asked again after
    // each notice that it moved.
    mutable std::optional<POINT> m_modeOrigin;
    bool m_managed { true }; // a window manager runs on the screen
    unsigned m_openings { 0 }; // windows opened so far
    unsigned long m_handBackTo { 0 }; // the other program's window the keyboard came from
    bool m_handBackPending { false };
    Uint32 m_focusBlip { 0 }; // the SDL window whose keyboard went straight back to another program
    bool m_fullScreen { false };
    bool m_leavingFullScreen { false }; // see RestoreMode
    // The program asked to keep the pointer within its picture; in a window, a click gave it.
    bool m_confineAsked { false };
    bool m_pointerTaken { false };
    SDL_Renderer* m_renderer { nullptr };
    SDL_Texture* m_texture { nullptr };
    int m_textureWidth { 0 };
    int m_textureHeight { 0 };
    Mode m_mode {};
    Mode m_desktop { 1024, 768, 32 };
    PresentingHost m_presenting;
    // Until when the connection counts as read (HostMayHaveEvents), and for how long after a quiet wait.
    std::chrono::steady_clock::time_point m_quietUntil {};
    static constexpr auto kQuietPass = std::chrono::milliseconds(2);
    std::deque<Event> m_pending;
};

} // namespace

std::unique_ptr<Backend> MakeWindowBackend()
{
    auto backend = std::make_unique<WindowBackend>();
    if (!backend->Start())
        return nullptr;
    return backend;
}

} // namespace display
