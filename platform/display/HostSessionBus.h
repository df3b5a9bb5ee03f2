#pragma once
// SDL connects to the desktop's session bus when its video starts. Where the desktop has none, the
// bus library would start one of its own (dbus-launch), which no service of the desktop is on and
// which keeps the program's first window waiting as long as it takes (seconds on some machines).

namespace display {

// While it lives, a program without a session bus starts none: the bus address is set to one that
// fails at once. The environment is as it was after it goes, so programs started later see the
// user's own.
class NoSessionBusLaunch {
public:
    NoSessionBusLaunch();
    ~NoSessionBusLaunch();
    NoSessionBusLaunch(const NoSessionBusLaunch&) = delete;
    NoSessionBusLaunch& operator=(const NoSessionBusLaunch&) = delete;

private:
    bool m_set = false;
};

} // namespace display
