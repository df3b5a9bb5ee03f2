#include "testkit/XInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

struct XInput::State {
    ::Display* display { nullptr };
    // Spare keys carrying a character no key makes, and that character. They keep it until the
    // spare keys run out or the object goes: the program looks a key up when it reads its press,
    // which may be long after the press was sent (a program that sends and reads on one thread
    // reads it only once the sending is done).
    std::vector<std::pair<KeySym, KeyCode>> lent;
    // The window TakeKeyboardAside gives the keyboard to, made at its first use.
    Window aside { 0 };

    void GiveBackLentKeys()
    {
        KeySym none[2] = { NoSymbol, NoSymbol };
        for (const auto& [sym, code] : lent)
            XChangeKeyboardMapping(display, code, 2, none, 1);
        lent.clear();
        XSync(display, False);
    }
};

XInput::XInput(const std::string& display)
    : m_state(std::make_unique<State>())
{
    // A loaded machine's server can refuse a connection for a moment after it took another.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((m_state->display = XOpenDisplay(display.c_str())) == nullptr && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

XInput::~XInput()
{
    if (m_state->display != nullptr) {
        m_state->GiveBackLentKeys();
        XCloseDisplay(m_state->display);
    }
}

bool XInput::Connected() const
{
    return m_state->display != nullptr;
}

bool XInput::MovePointer(int x, int y)
{
    if (!Connected())
        return false;
    XTestFakeMotionEvent(m_state->display, -1, x, y, CurrentTime);
    XSync(m_state->display, False);
    return true;
}

bool XInput::Button(int button, bool down)
{
    if (!Connected())
        return false;
    XTestFakeButtonEvent(m_state->display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(m_state->display, False);
    return true;
}

bool XInput::Click(int button)
{
    return Button(button, true) && Button(button, false);
}

bool XInput::Wheel(int notches)
{
    const int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i)
        if (!Click(button))
            return false;
    return true;
}

namespace {

// Every key event a few milliseconds of the server's clock after the one before, as the fastest
// hands type: SDL takes a key's release for the keyboard's repeat when a press of the same key
// stamped less than 2 ms later waits anywhere among the events it has yet to read, and drops it.
// A program reading late would then see Shift or Ctrl held on: after Ctrl+Home sent right before
// Right, Right, Ctrl+X, every Right was a Ctrl+Right.
constexpr unsigned long kKeyGap = 3;

KeySym KeySymOf(std::string_view name)
{
    static const struct {
        const char* alias;
        KeySym sym;
    } kAliases[] = { { "ctrl", XK_Control_L }, { "control", XK_Control_L }, { "shift", XK_Shift_L },
        { "alt", XK_Alt_L }, { "super", XK_Super_L }, { "esc", XK_Escape }, { "enter", XK_Return } };
    for (const auto& a : kAliases)
        if (name == a.alias)
            return a.sym;
    return XStringToKeysym(std::string(name).c_str());
}

} // namespace

bool XInput::Key(std::string_view name, bool down)
{
    if (!Connected())
        return false;
    const KeySym sym = KeySymOf(name);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_state->display, sym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(m_state->display, code, down ? True : False, kKeyGap);
    XSync(m_state->display, False);
    return true;
}

bool XInput::Keys(std::string_view chord)
{
    std::vector<std::string_view> names;
    while (!chord.empty()) {
        const auto plus = chord.find('+', 1);
        names.push_back(chord.substr(0, plus));
        chord = plus == std::string_view::npos ? std::string_view {} : chord.substr(plus + 1);
    }
    bool ok = !names.empty();
    for (std::string_view n : names)
        ok = Key(n, true) && ok;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        ok = Key(*it, false) && ok;
    return ok;
}

unsigned char XInput::SpareKey()
{
    ::Display* d = m_state->display;
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    // The highest key code with nothing on it.
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(d, KeyCode(minCode), maxCode - minCode + 1, &perCode);
    if (map == nullptr)
        return 0;
    KeyCode code = 0;
    for (int c = maxCode; c >= minCode && code == 0; --c) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(c - minCode) * perCode + i] == NoSymbol;
        if (empty)
            code = KeyCode(c);
    }
    XFree(map);
    return code;
}

namespace {

// The code points of UTF-8 text.
std::vector<char32_t> CodePointsOf(std::string_view text)
{
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        char32_t cp = *p++;
        int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2
            : cp >= 0xC0                        ? 1
                                                : 0;
        cp &= extra == 3 ? 0x07 : extra == 2 ? 0x0F
            : extra == 1                     ? 0x1F
                                             : 0x7F;
        for (; extra > 0 && p < end; --extra)
            cp = (cp << 6) | (*p++ & 0x3F);
        out.push_back(cp);
    }
    return out;
}

KeySym KeySymOfCharacter(char32_t cp)
{
    return cp == '\n' ? XK_Return : cp == '\t' ? XK_Tab
        : cp < 0x100                           ? KeySym(cp)
                                               : KeySym(0x01000000 | cp);
}

// The keyboard's own key that makes `sym` (with Shift: `shifted`), 0 when no key makes it.
KeyCode KeyMaking(::Display* d, KeySym sym, bool& shifted)
{
    shifted = false;
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0)
        return 0;
    if (XkbKeycodeToKeysym(d, code, 0, 0) == sym)
        return code;
    shifted = XkbKeycodeToKeysym(d, code, 0, 1) == sym;
    return shifted ? code : 0;
}

} // namespace

bool XInput::Type(std::string_view text)
{
    if (!Connected())
        return false;
    ::Display* d = m_state->display;
    for (const char32_t cp : CodePointsOf(text)) {
        const KeySym sym = KeySymOfCharacter(cp);
        KeyCode code = 0;
        bool shifted = false;
        for (const auto& [lentSym, lentCode] : m_state->lent)
            if (lentSym == sym)
                code = lentCode;
        if (code == 0) {
            code = KeyMaking(d, sym, shifted);
            if (code == 0) {
                code = SpareKey();
                if (code == 0) {
                    // Every spare key is lent: they are given back once the program has had time
                    // to read what was typed on them.
                    XFlush(d);
                    struct timespec wait {
                        0, 200 * 1000 * 1000
                    };
                    nanosleep(&wait, nullptr);
                    m_state->GiveBackLentKeys();
                    code = SpareKey();
                }
                if (code == 0)
                    return false;
                KeySym both[2] = { sym, sym };
                XChangeKeyboardMapping(d, code, 2, both, 1);
                XSync(d, False);
                m_state->lent.emplace_back(sym, code);
                shifted = false;
            }
        }
        const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
        if (shifted)
            XTestFakeKeyEvent(d, shift, True, kKeyGap);
        XTestFakeKeyEvent(d, code, True, kKeyGap);
        XTestFakeKeyEvent(d, code, False, kKeyGap);
        if (shifted)
            XTestFakeKeyEvent(d, shift, False, kKeyGap);
        XSync(d, False);
    }
    return true;
}

bool XInput::Pointer(int& x, int& y) const
{
    if (!Connected())
        return false;
    ::Display* d = m_state->display;
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    return XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask) != 0;
}

unsigned long XInput::ClipboardOwner() const
{
    if (!Connected())
        return 0;
    ::Display* d = m_state->display;
    return XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False));
}

namespace {

int IgnoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

// While it lives, X errors are ignored: a window asked about may go in the meantime, and Xlib's own
// handler would end the test process for it (from exit, where the test's other threads hang it).
class XErrorsIgnored {
public:
    explicit XErrorsIgnored(::Display* display)
        : m_display(display)
    {
        XSync(m_display, False);
        m_previous = XSetErrorHandler(IgnoreXError);
    }
    ~XErrorsIgnored()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    XErrorsIgnored(const XErrorsIgnored&) = delete;
    XErrorsIgnored& operator=(const XErrorsIgnored&) = delete;

private:
    ::Display* m_display;
    XErrorHandler m_previous = nullptr;
};

} // namespace

std::string XInput::FocusedWindowName() const
{
    if (!Connected())
        return {};
    ::Display* d = m_state->display;
    XErrorsIgnored const ignored(d);
    Window window = 0;
    int revert = 0;
    XGetInputFocus(d, &window, &revert);
    // None and PointerRoot are 0 and 1; a window manager may give the keyboard to its frame's
    // child or to the client itself, so the name is looked for upwards.
    while (window > PointerRoot) {
        char* name = nullptr;
        if (XFetchName(d, window, &name) != 0 && name != nullptr) {
            std::string found = name;
            XFree(name);
            return found;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(d, window, &root, &parent, &children, &count) == 0)
            break;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            break;
        window = parent;
    }
    return {};
}

namespace {

// The first window of this name under `window`, depth first; 0 when none.
Window WindowNamed(::Display* d, Window window, std::string_view name)
{
    char* own = nullptr;
    if (XFetchName(d, window, &own) != 0 && own != nullptr) {
        const bool same = name == own;
        XFree(own);
        if (same)
            return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, window, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = WindowNamed(d, children[i], name);
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace

bool XInput::AskToClose(std::string_view name) const
{
    if (!Connected())
        return false;
    ::Display* d = m_state->display;
    XErrorsIgnored const ignored(d);
    const Window window = WindowNamed(d, DefaultRootWindow(d), name);
    if (window == 0)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    return XSendEvent(d, window, False, NoEventMask, &event) != 0;
}

unsigned long XInput::TakeKeyboardAside()
{
    if (!Connected())
        return 0;
    ::Display* d = m_state->display;
    XErrorsIgnored const ignored(d);
    if (m_state->aside == 0) {
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        m_state->aside = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
            CopyFromParent, CWOverrideRedirect, &attributes);
        XMapWindow(d, m_state->aside);
    }
    Window had = 0;
    int revert = 0;
    XGetInputFocus(d, &had, &revert);
    XSetInputFocus(d, m_state->aside, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    Window now = 0;
    XGetInputFocus(d, &now, &revert);
    return now == m_state->aside && had != m_state->aside ? had : 0;
}

bool XInput::GiveKeyboardTo(unsigned long window)
{
    if (!Connected() || window == 0)
        return false;
    ::Display* d = m_state->display;
    XErrorsIgnored const ignored(d);
    XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    Window now = 0;
    int revert = 0;
    XGetInputFocus(d, &now, &revert);
    return now == window;
}

} // namespace testkit
