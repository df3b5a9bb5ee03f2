#pragma once
// One thread's message queue (the window system's own): posted messages, messages sent from other
// threads and waiting for an answer, timers and the quit request.

#include "platform/ui/WinUser.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ui {

struct Timer {
    HWND window { nullptr };
    UINT_PTR id { 0 };
    UINT interval { 0 };
    DWORD due { 0 };
    TIMERPROC proc { nullptr };
};

struct SentMessage {
    HWND window { nullptr };
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    LRESULT result { 0 };
    bool done { false };
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId)
        : threadId(threadId)
    {
    }

    void Post(const MSG& msg);
    // Input from the display: the display is read no further while some is waiting, so key
    // state seen while handling it (TranslateMessage, GetKeyState) is that of its own moment.
    void PostInput(const MSG& msg);
    void Send(const std::shared_ptr<SentMessage>& sent);
    // Wakes a waiting GetMessage (new input, a timer added, a window to paint).
    void Wake();

    const DWORD threadId;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::condition_variable answered; // senders wait here
    std::vector<Timer> timers;
    bool quit { false };
    int quitCode { 0 };
    bool paintMaybe { false };
    // Messages of input's numbers waiting in `posted` (from the display, posted, or a key's
    // character): the display is read no further while there are any.
    int inputPending { 0 };
    bool alive { true };
    // Counts what may end a wait (posts, sends, wakes): a wait sleeps only while it is unchanged
    // since its loop last looked.
    std::uint64_t changes { 0 };
    // The queue's thread sleeps in the display's wait rather than on `wake`.
    bool waitsOnDisplay { false };

private:
    // Counts a change, then wakes the waiting thread (the caller holds `mutex`).
    void Changed(std::unique_lock<std::mutex>& lock);
};

// Input from the display: keys, the pointer in a client area and on a frame (the display is read
// no further until such a message is taken, so a press on a frame part is seen before its release).
inline bool IsQueuedInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        || (message >= WM_NCMOUSEMOVE && message <= WM_NCLBUTTONUP);
}

std::shared_ptr<ThreadQueue> CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);
void RemoveTimersOf(HWND window);
// Calls a window's procedure on this thread (the window record is held for the call).
LRESULT CallWindow(const std::shared_ptr<struct Window>& window, UINT message, WPARAM wParam, LPARAM lParam);
// The thread that reads the display; input reaches other threads' windows through their queues.
bool IsDisplayThread();
void PumpDisplay();
// A button press a closed menu held, routed again as the pointer's own press where it was made:
// the window under it is asked, activated and given the focus as for any click.
void RoutePressAgain(const MSG& press);
// Waits up to `milliseconds` for a message (true when one is there).
bool WaitMessageFor(DWORD milliseconds);
void PresentChangedSurfaces();
// Headless: true when a modal loop may give up for lack of input (see SetUnansweredTimeout).
DWORD UnansweredTimeout();
void RunIdleHook();
bool HasIdleHook();
// True on the headless display (tests), where loops without input give up in time.
bool IsHeadless();
std::optional<int> AskResponder(const struct ModalRequest& request);
// Whether the host's last request to end was handed to `box` or, while it waited behind the box,
// to `owner`; forgotten once asked.
bool TakeHostQuitHeldUpBy(HWND box, HWND owner);

} // namespace ui
