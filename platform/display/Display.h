#pragma once
// The one display of the process: the mode, the last frame shown, the pointer and the keyboard.
// Everything that reaches the screen or comes from the user passes here; only the back ends
// behind it know how (a real window through SDL2, or a headless one that tests script).

#include "platform/display/Backend.h"
#include "platform/gdi/GdiTypes.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace display {

class Display {
public:
    explicit Display(std::unique_ptr<Backend> backend);

    Backend& backend() { return *m_backend; }

    bool SetMode(const Mode& mode, bool fullScreen);
    void RestoreMode();
    const Mode& CurrentMode() const { return m_mode; }
    bool ModeChanged() const { return m_modeSet; }
    std::vector<Mode> Modes() const { return m_backend->Modes(); }

    // Shows a frame and keeps a copy of it for screenshots.
    void Present(const gdi::PixelView& frame);
    // The last frame shown, as 32-bit pixels (0x00RRGGBB); empty before the first.
    const std::vector<std::uint32_t>& LastFrame() const { return m_lastFrame; }
    int LastFrameWidth() const { return m_lastWidth; }
    int LastFrameHeight() const { return m_lastHeight; }
    int PresentCount() const { return m_presents; }
    // Writes the last frame shown as a PNG file.
    bool Screenshot(const std::string& path) const;

    // Takes the back end's events, keeps the key and button state, makes double clicks.
    std::optional<Event> NextEvent();
    // The host's input read ahead (Backend::ReadHostAhead) while the program handles earlier input.
    void ReadHostAhead() { m_backend->ReadHostAhead(); }
    // Sleeps until NextEvent may have an event, WakeDisplayWait is called (Wakeup.h), or
    // `milliseconds` pass (none: no limit). Without `input` only a wake-up or the time ends it.
    void WaitForEvents(std::optional<DWORD> milliseconds, bool input);

    bool KeyDown(UINT virtualKey) const { return virtualKey < m_keys.size() && m_keys[virtualKey]; }
    // True when the key went down since the last call for it (the low bit of the key state).
    bool KeyPressedSince(UINT virtualKey);
    // Whether a program that polls the keys sees the key down now: held, or pressed and released
    // again before anyone looked (a tap of a touchpad, keys sent in one go). Such a press counts
    // once, and only until the program has waited for events twice since.
    bool KeyDownForPoll(UINT virtualKey);
    // Where the pointer is: as the events read so far put it, or as the screen has it while the
    // pointer is over none of the program's windows (no event tells where it went then).
    POINT PointerPosition() const;
    // Where the pointer is now as the screen has it, which may be ahead of the events read so far
    // (a window moved meanwhile shifts what they say); none where only the events tell.
    std::optional<POINT> PointerOnScreen() const;
    void SetPointerPosition(int x, int y);
    int ShowPointer(bool show); // the show count, as ShowCursor keeps it
    void ConfinePointer(const RECT* area);
    std::optional<RECT> PointerArea() const { return m_confine; }
    DWORD Milliseconds() const { return m_backend->Milliseconds(); }

    // ---- windows of their own ----
    // A top-level window of the window system shown at a place on the screen (screen pixels).
    // While a full-screen picture is up (SetMode full screen), shown windows other than its owner
    // are drawn over it instead, topmost last, so dialogs appear within the picture.
    int OpenWindow(const RECT& rect, std::string_view title, DWORD key = 0, Opening how = Opening::Inactive,
        const WindowRole& role = {});
    void CloseWindow(int id);
    void RetitleWindow(int id, std::string_view title);
    // The title of the mode's window on the desktop while no window of the program owns the screen
    // (SetScreenOwner): the owner's window's title goes to it otherwise, as it stands for the owner.
    void SetModeTitle(std::string_view title);
    void PlaceWindow(int id, const RECT& rect);
    void RaiseWindow(int id);
    // An icon of `icon` pixels, the top left corner of its picture (see Backend::MinimiseWindow).
    void MinimiseWindow(int id, SIZE icon);
    void RestoreWindow(int id);
    // The program maximised the window itself, or restored it (see Backend::MaximiseWindow).
    void MaximiseWindow(int id, bool maximised);
    // How the desktop treats a window of its own from now on (see WindowRole).
    void DescribeWindow(int id, const WindowRole& role);
    // The part of the screen a maximised window takes: the desktop less a window manager's task
    // bars and panels (the whole screen while a full-screen picture is up).
    RECT WorkArea() const;
    // Gives a window the keyboard focus as it becomes active; the owner's face while the mode is
    // shown in a window is the mode's window, and the full-screen picture while it is up.
    void FocusWindow(int id);
    // Raises the window and gives it the keyboard, asking a window manager to bring it forward (a
    // box the user must answer, when a click gave its disabled owner the window manager's focus).
    void ActivateWindow(int id);
    // A click on the window the program holds active (see Backend::FollowClick).
    void FollowClick(int id);
    // Another program that had the user asked the program to come forward (see Backend::UserHandedOver).
    void UserHandedOver() { m_backend->UserHandedOver(); }
    void PresentWindow(int id, const gdi::PixelView& frame);
    // The last picture of a window as 0x00RRGGBB pixels (empty when unknown).
    struct WindowPicture {
        RECT rect {};
        DWORD key { 0 }; // the caller's own name for the window (the screen owner is not drawn over it)
        std::string title;
        std::vector<std::uint32_t> pixels;
        WindowRole role;
    };
    const WindowPicture* WindowPictureOf(int id) const;
    bool ScreenshotWindow(int id, const std::string& path) const;
    // The window (by its key) that holds the full screen. While the mode is shown in a window of
    // the desktop instead, that window is the owner's face: the owner shows no window of its own,
    // and the other windows are placed from the mode window's corner, as they would be on the
    // screen.
    void SetScreenOwner(DWORD ownerWindow);
    DWORD ScreenOwner() const { return m_screenOwner; }
    bool FullScreen() const { return m_modeSet && m_fullScreen; }
    // Shows the last full-screen picture again with the windows over it.
    void Recompose();

    // The desktop's clipboard as UTF-8 text (false: it took nothing; empty: it holds no text).
    bool SetClipboardText(std::string_view text) { return m_backend->SetClipboardText(text); }
    std::string ClipboardText() { return m_backend->ClipboardText(); }

    // Calls `watcher` with every event NextEvent hands out (DirectDraw loses its surfaces when
    // the window loses the screen). Returns an id for Unwatch.
    int Watch(std::function<void(const Event&)> watcher);
    void Unwatch(int id);

    UINT doubleClickTime { 500 };
    int doubleClickWidth { 4 };
    int doubleClickHeight { 4 };

private:
    void Track(const Event& event);
    void Replaced(Event& event);
    POINT ScreenPointOf(const Event& event) const;
    POINT Confined(POINT p) const;

    void ComposeAndShow();
    bool InModeWindow() const { return m_modeSet && !m_fullScreen; }
    bool IsOwner(const WindowPicture& picture) const { return picture.key != 0 && picture.key == m_screenOwner; }
    // The key the window of that id was opened with (0 none).
    DWORD KeyOf(int id) const;
    // A window's place on the desktop: the mode window's corner is the screen's while it is up.
    RECT OnDesktop(const RECT& rect) const;
    void ShowOwn(int id, const WindowPicture& picture);
    // Gives the mode's window the title it stands for, when that changed.
    void TitleModeWindow();

    std::unique_ptr<Backend> m_backend;
    Mode m_mode {};
    bool m_modeSet { false };
    bool m_fullScreen { false };
    DWORD m_screenOwner { 0 };
    std::string m_modeTitle; // see SetModeTitle
    std::optional<std::string> m_modeTitleShown; // what the back end was last told
    // The full screen its owner stepped down from to the desktop (minimised), set again when the
    // owner's window is placed again.
    struct SteppedDown {
        Mode mode;
        DWORD owner = 0;
    };
    std::optional<SteppedDown> m_steppedDown;
    // The owner's window that a restored mode's window still stands for; closing it takes that
    // window off the desktop.
    int m_faceWindow { 0 };
    std::vector<std::uint32_t> m_baseFrame; // the full-screen picture without windows over it
    std::vector<std::pair<int, WindowPicture>> m_windows; // bottom first
    int m_nextWindow { 1 };
    std::vector<std::uint32_t> m_lastFrame;
    int m_lastWidth { 0 };
    int m_lastHeight { 0 };
    int m_presents { 0 };
    std::array<bool, 256> m_keys {};
    std::array<bool, 256> m_pressedSince {};
    // A key went down and no poll has seen it yet: the program's waits left before it is let go.
    static constexpr std::uint8_t kUnpolledPressWaits = 2;
    std::array<std::uint8_t, 256> m_pressUnpolled {};
    POINT m_pointer { 0, 0 };
    int m_showCount { 0 };
    std::optional<RECT> m_confine;
    // The last button press, for double clicks.
    Button m_lastButton { Button::None };
    DWORD m_lastClickTime { 0 };
    POINT m_lastClick { 0, 0 };
    bool m_lastWasDouble { false };
    std::deque<Event> m_synthetic; // moves made by SetPointerPosition
    std::vector<std::pair<int, std::function<void(const Event&)>>> m_watchers;
    int m_nextWatcher { 1 };
};

// The process's display. Made on first use: headless when TARVIK_DISPLAY is "headless" or no
// graphical session exists, else a window.
Display& Get();
// Replaces the process's display (tests install a headless one).
void Install(std::unique_ptr<Backend> backend);
// Makes the process's display a real window; false, with nothing changed, when no screen can be
// opened (no graphical session, or one that refuses the connection).
bool InstallWindow();

} // namespace display
