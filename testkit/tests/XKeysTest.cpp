// Keys sent through XTEST as a person's hands make them, seen by an X client of the test's own.
// Kept out of the unity batches: the X headers define macros (None, Bool) that GoogleTest's
// names meet.

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace testkit;

namespace {

// A window of its own holding the keyboard on the server, that records the key events it gets.
class KeyRecorder {
public:
    explicit KeyRecorder(const std::string& display)
        : m_display(XOpenDisplay(display.c_str()))
    {
        if (m_display == nullptr)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(m_display, m_window, KeyPressMask | KeyReleaseMask);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    ~KeyRecorder()
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;

    bool Ready() const { return m_display != nullptr; }

    struct Key {
        bool down;
        unsigned keycode;
        unsigned long time; // the server's milliseconds
    };
    // The key events once `count` of them came (at most 20 s), or those that came.
    std::vector<Key> Events(std::size_t count)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_keys.size() < count && std::chrono::steady_clock::now() < end) {
            if (XPending(m_display) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            XEvent e;
            XNextEvent(m_display, &e);
            if (e.type == KeyPress || e.type == KeyRelease)
                m_keys.push_back({ e.type == KeyPress, e.xkey.keycode, e.xkey.time });
        }
        return m_keys;
    }

private:
    ::Display* m_display;
    ::Window m_window = 0;
    std::vector<Key> m_keys;
};

} // namespace

// Keys arrive as a person's hands make them, also when the test is held up between them: each
// event at least 2 ms of the server's clock after the one before (a toolkit takes a release and a
// press of the same key closer than that for the keyboard's repeat), and a key held for longer
// than the repeat delay comes once.
TEST(VirtualServer, KeysComeApartAndDoNotRepeat)
{
    if (!OnPath("Xvfb"))
        GTEST_SKIP() << "needs Xvfb (tools/setup-deps.sh installs it)";
    TempFolder folder;
    VirtualServer server(folder / "fb");
    ASSERT_FALSE(server.Display().empty());
    KeyRecorder recorder(server.Display());
    ASSERT_TRUE(recorder.Ready());
    XInput input(server.Display());
    ASSERT_TRUE(input.Connected());

    ASSERT_TRUE(input.Keys("ctrl+Home"));
    ASSERT_TRUE(input.Keys("Right"));
    ASSERT_TRUE(input.Keys("ctrl+x"));
    ASSERT_TRUE(input.Key("a", true));
    // Longer than any repeat delay a server starts with (660 ms by default).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(input.Key("a", false));
    ASSERT_TRUE(input.Keys("b"));

    const std::vector<KeyRecorder::Key> keys = recorder.Events(14);
    ASSERT_EQ(keys.size(), 14u);
    for (std::size_t i = 1; i < keys.size(); ++i)
        EXPECT_GE(keys[i].time - keys[i - 1].time, 2u) << "event " << i;
    // a held: pressed once, released once; b follows.
    EXPECT_TRUE(keys[10].down);
    EXPECT_EQ(keys[11].keycode, keys[10].keycode);
    EXPECT_FALSE(keys[11].down);
    EXPECT_NE(keys[12].keycode, keys[10].keycode);
}
