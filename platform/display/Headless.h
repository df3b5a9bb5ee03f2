#pragma once
// A display without a screen: frames are kept (the Display keeps a copy), input comes from a
// script that tests fill, and the clock is the test's.

#include "platform/display/Backend.h"

#include <deque>
#include <string>
#include <string_view>

namespace display {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend();

    bool SetMode(const Mode& mode, bool fullScreen) override;
    void RestoreMode() override;
    void Present(const gdi::PixelView&) override { }
    std::optional<Event> NextEvent() override;
    std::vector<Mode> Modes() const override { return m_modes; }
    Mode DesktopMode() const override { return m_desktop; }
    void ShowPointer(bool visible) override { m_pointerVisible = visible; }
    void WarpPointer(int x, int y) override;
    void ConfinePointer(const RECT* area) override { m_pointerHeld = area != nullptr; }
    DWORD Milliseconds() const override { return m_now; }
    // Focus as a desktop without a window manager keeps it: a closed window that held it leaves
    // it nowhere (the program deactivates) unless it is handed on.
    bool OpenWindow(int id, const RECT& rect, std::string_view title, Opening how, const WindowRole& role = {}) override;
    void CloseWindow(int id) override;
    void RaiseWindow(int id) override;
    void MinimiseWindow(int id, SIZE icon) override;
    void RestoreWindow(int id) override;
    void FocusWindow(int id) override;
    void HideModeWindow() override { m_modeWindowShown = false; }
    std::optional<RECT> WorkArea() const override { return m_workArea; }
    // A task bar or panel of a desktop, which leaves windows the rest (none: the whole desktop).
    void SetWorkArea(std::optional<RECT> area) { m_workArea = area; }
    // A clipboard of its own, as a desktop's would be.
    bool SetClipboardText(std::string_view text) override
    {
        m_clipboard = text;
        return true;
    }
    std::string ClipboardText() override { return m_clipboard; }

    // ---- the script ----
    void SetTime(DWORD milliseconds) { m_now = milliseconds; }
    void Advance(DWORD milliseconds) { m_now += milliseconds; }
    void Push(Event event); // stamped with the current time when its time is 0
    void MoveMouse(int x, int y);
    void Press(Button button, int x, int y);
    void ReleaseButton(Button button, int x, int y);
    void Click(Button button, int x, int y);
    void Key(UINT virtualKey); // down and up
    void KeyDown(UINT virtualKey, bool repeat = false);
    void KeyUp(UINT virtualKey);
    void Type(std::string_view text); // UTF-8: each character's code point, as WM_CHAR carries it
    void DropFiles(std::vector<std::string> files, int x, int y); // as the desktop drops them
    bool HasPendingEvents() const { return !m_script.empty(); }

    bool fullScreen() const { return m_fullScreen; }
    // The windows minimised and not restored or raised since.
    const std::vector<int>& minimised() const { return m_minimised; }
    // The mode's window is on the desktop (from the first mode until it is hidden).
    bool modeWindowShown() const { return m_modeWindowShown; }
    bool pointerVisible() const { return m_pointerVisible; }
    // The pointer is held inside a rectangle, as a grab keeps it from other programs' windows.
    bool pointerHeld() const { return m_pointerHeld; }
    Mode mode() const { return m_mode; }
    void SetModes(std::vector<Mode> modes) { m_modes = std::move(modes); }
    // The last mouse position the script gave.
    POINT mouse() const { return m_mouse; }
    // The window holding the keyboard focus (0 the mode's window), none when it is nowhere.
    std::optional<int> focused() const { return m_focused; }
    // The program's windows on the desktop, bottom first, as the screen stacks them: a window
    // opens on top and moves only when raised (0 the mode's window, once raised).
    const std::vector<int>& stacking() const { return m_stacking; }

private:
    std::deque<Event> m_script;
    std::vector<Mode> m_modes;
    Mode m_desktop { 1024, 768, 32 };
    std::optional<RECT> m_workArea;
    Mode m_mode { 1024, 768, 32 };
    bool m_fullScreen { false };
    bool m_modeWindowShown { false };
    bool m_pointerVisible { true };
    bool m_pointerHeld { false };
    POINT m_mouse { 0, 0 };
    DWORD m_now { 0 };
    UINT m_buttons { 0 };
    std::optional<int> m_focused;
    std::vector<int> m_stacking;
    std::vector<int> m_minimised;
    bool m_focusLeaving { false };
    std::string m_clipboard;
};

// The screen modes both back ends offer: the usual sizes at 8, 16, 24 and 32 bits.
std::vector<Mode> StandardModes(int maxWidth, int maxHeight);

} // namespace display
