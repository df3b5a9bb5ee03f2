#pragma once
// Pointer, keys and text sent to an X server as a user's own devices send them (the XTEST
// extension), so a program under test meets them exactly as it meets a person's.

#include <memory>
#include <string>
#include <string_view>

namespace testkit {

class XInput {
public:
    // Connects to `display` (":<number>"); Connected() says whether that worked.
    explicit XInput(const std::string& display);
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool Connected() const;
    // Every call returns once the server has taken the event.
    bool MovePointer(int x, int y); // screen pixels
    bool Button(int button, bool down); // 1 left, 2 middle, 3 right
    bool Click(int button = 1); // press and release
    bool Wheel(int notches); // positive: away from the user (up)
    // Presses and releases a chord of key names joined by '+': "Escape", "Return", "Tab",
    // "ctrl+c", "shift+Insert", "alt+F4", "F1", "a".
    bool Keys(std::string_view chord);
    bool Key(std::string_view name, bool down);
    // Types UTF-8 text character by character; a character no key of the keyboard makes is put on a
    // spare key (as a keyboard layout of that language would make it), which keeps it while this
    // object lives and spare keys last, so the program may read the presses whenever it comes to them.
    bool Type(std::string_view text);
    // The pointer's place on the screen.
    bool Pointer(int& x, int& y) const;
    // The window that owns the desktop's clipboard (the CLIPBOARD selection), 0 when none does.
    unsigned long ClipboardOwner() const;
    // The name of the window that has the keyboard (of its nearest named ancestor); empty when none
    // has it. A key sent before a new window has the keyboard goes elsewhere: wait for this first.
    std::string FocusedWindowName() const;
    // Hands the keyboard to a window of this connection that no program shows (override-redirect, as
    // a window manager's own window takes it while the manager hands it on to the next window) and
    // returns the window that had it, 0 when that failed; GiveKeyboardTo gives it back.
    unsigned long TakeKeyboardAside();
    bool GiveKeyboardTo(unsigned long window);
    // Asks the shown window of this name to close as a window manager's close box or a task bar's
    // Close does (WM_DELETE_WINDOW); false when no such window is found.
    bool AskToClose(std::string_view name) const;

private:
    // A key code with nothing on it, 0 when there is none.
    unsigned char SpareKey();

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace testkit
