#include "platform/display/Display.h"
#include "platform/display/Wakeup.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Script.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "platform/win32/WindowRegistry.h"

#include <chrono>
#include <unordered_map>

namespace ui {

namespace {

std::mutex g_queuesMutex;
std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> g_queues;

struct CurrentMessage {
    MSG msg {};
    int sendDepth { 0 };
};
thread_local CurrentMessage t_current;
thread_local std::shared_ptr<ThreadQueue> t_queue;

// Sends from another thread give up after this long, so a stuck thread never holds its sender for ever.
constexpr auto kSendBound = std::chrono::seconds(15);

bool Due(DWORD now, DWORD due)
{
    return static_cast<DWORD>(now - due) < 0x80000000u;
}

bool Matches(const MSG& msg, HWND filter, UINT first, UINT last)
{
    if (filter != nullptr && msg.hwnd != filter && !IsChild(filter, msg.hwnd))
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

// Handles the messages other threads have sent to this one.
void ReceiveSent(ThreadQueue& queue)
{
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.sent.empty())
                return;
            sent = queue.sent.front();
            queue.sent.pop_front();
        }
        LRESULT result = 0;
        if (auto window = Find(sent->window)) {
            ++t_current.sendDepth;
            result = CallWindow(window, sent->message, sent->wParam, sent->lParam);
            --t_current.sendDepth;
        }
        {
            std::lock_guard lock(queue.mutex);
            sent->result = result;
            sent->done = true;
        }
        queue.answered.notify_all();
    }
}

std::optional<MSG> NextPaint(const ThreadQueue& queue, HWND filter)
{
    // Parents before children: the top-level list, then each tree depth first.
    std::vector<WindowPtr> pending;
    for (const auto& top : TopLevelWindows()) {
        std::vector<WindowPtr> stack { top };
        while (!stack.empty()) {
            WindowPtr w = stack.back();
            stack.pop_back();
            // A hidden window and all within it are painted when shown, not before.
            if (!w->Visible())
                continue;
            if (w->threadId == queue.threadId && w->needsPaint && !w->dead
                && (filter == nullptr || w->handle == filter || IsChild(filter, w->handle))) {
                MSG msg;
                msg.hwnd = w->handle;
                msg.message = WM_PAINT;
                msg.time = timeGetTime();
                return msg;
            }
            for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
                if (auto child = Find(*it))
                    stack.push_back(child);
        }
    }
    return std::nullopt;
}

std::optional<MSG> NextTimer(ThreadQueue& queue, HWND filter, bool remove)
{
    const DWORD now = timeGetTime();
    std::lock_guard lock(queue.mutex);
    for (Timer& timer : queue.timers) {
        if (!Due(now, timer.due))
            continue;
        if (filter != nullptr && timer.window != filter && !IsChild(filter, timer.window))
            continue;
        MSG msg;
        msg.hwnd = timer.window;
        msg.message = WM_TIMER;
        msg.wParam = timer.id;
        msg.lParam = reinterpret_cast<LPARAM>(timer.proc);
        msg.time = now;
        if (remove)
            timer.due = now + timer.interval;
        return msg;
    }
    return std::nullopt;
}

bool Fetch(LPMSG out, HWND filter, UINT first, UINT last, bool remove)
{
    ThreadQueue& queue = *CurrentQueue();
    ReceiveSent(queue);
    if (IsDisplayThread())
        PumpDisplay();
    {
        std::lock_guard lock(queue.mutex);
        for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
            if (!Matches(*it, filter, first, last))
                continue;
            *out = *it;
            if (remove) {
                queue.posted.erase(it);
                if (IsQueuedInput(out->message) && queue.inputPending > 0)
                    --queue.inputPending;
            }
            return true;
        }
        if (queue.quit && filter == nullptr) {
            *out = MSG { nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, timeGetTime(), {} };
            if (remove)
                queue.quit = false;
            return true;
        }
    }
    const bool paintRange = (first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last);
    if (paintRange && queue.paintMaybe) {
        if (auto paint = NextPaint(queue, filter)) {
            *out = *paint;
            return true;
        }
        if (filter == nullptr)
            queue.paintMaybe = false;
    }
    const bool timerRange = (first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last);
    if (timerRange)
        if (auto timer = NextTimer(queue, filter, remove)) {
            *out = *timer;
            return true;
        }
    return false;
}

// What a loop takes: messages for a window and its children (all when null) within a range of
// numbers (all when both are 0).
struct Wanted {
    HWND filter { nullptr };
    UINT first { 0 };
    UINT last { 0 };
};

// How late a timer may come so that one wake-up serves it and the next timer due after it: an eighth
// of its period. Timers are never early; this late only once, as it is set again from its firing,
// which then falls together with the other one's.
constexpr UINT kTimerSlackDivisor = 8;

// Milliseconds until the first timer the loop takes is due (0 when one is); none without one.
// The first timer waits for the next one due within its slack, so that timers of different
// periods started at different moments wake a waiting program once, not twice. The caller holds
// the queue's lock.
std::optional<DWORD> TimeToNextTimer(const ThreadQueue& queue, const Wanted& wanted)
{
    if (!((wanted.first == 0 && wanted.last == 0) || (WM_TIMER >= wanted.first && WM_TIMER <= wanted.last)))
        return std::nullopt;
    const DWORD now = timeGetTime();
    const auto taken = [&](const Timer& timer) {
        return wanted.filter == nullptr || timer.window == wanted.filter || IsChild(wanted.filter, timer.window);
    };
    const auto left = [now](const Timer& timer) { return Due(now, timer.due) ? 0 : timer.due - now; };
    const Timer* first = nullptr;
    for (const Timer& timer : queue.timers)
        if (taken(timer) && (first == nullptr || left(timer) < left(*first)))
            first = &timer;
    if (first == nullptr)
        return std::nullopt;
    const DWORD soonest = left(*first);
    if (soonest == 0)
        return 0;
    std::optional<DWORD> then;
    for (const Timer& timer : queue.timers)
        if (taken(timer) && left(timer) > soonest && (!then || left(timer) < *then))
            then = left(timer);
    return then && *then - soonest <= first->interval / kTimerSlackDivisor ? *then : soonest;
}

// A wait sleeps until the next timer or event only where the clock is the real one and nothing
// outside the queue drives it: tests with their own clock, an idle hook or the headless display's
// script look again every few milliseconds.
bool SleepsUntilDue(bool displayThread)
{
    return win32::TimeSourceIsReal() && !HasIdleHook() && !(displayThread && IsHeadless());
}

std::uint64_t ChangesOf(ThreadQueue& queue)
{
    std::lock_guard lock(queue.mutex);
    return queue.changes;
}

// Sleeps until something may be there for the loop: a post, a send, a wake or a quit since it
// last looked (`seen`), input from the display (on the display thread), the next timer it takes,
// or `until`. A program with nothing to do uses no processor time.
void WaitForMore(ThreadQueue& queue, std::uint64_t seen, const Wanted& wanted,
    std::optional<std::chrono::steady_clock::time_point> until = std::nullopt)
{
    const bool displayThread = IsDisplayThread();
    if (displayThread) {
        PresentChangedSurfaces();
        // Made before a poster can see this thread waiting on it.
        display::DisplayWakeDescriptor();
    }
    RunIdleHook();
    std::unique_lock lock(queue.mutex);
    if (queue.changes != seen)
        return;
    std::optional<DWORD> wait = TimeToNextTimer(queue, wanted);
    if (until) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now()).count();
        const DWORD bound = left > 0 ? static_cast<DWORD>(left) : 0;
        wait = wait ? std::min(*wait, bound) : bound;
    }
    if (!SleepsUntilDue(displayThread)) {
        const DWORD bound = displayThread || !queue.timers.empty() ? 2 : 50;
        wait = wait ? std::min(*wait, bound) : bound;
    }
    if (wait && *wait == 0)
        return;
    if (!displayThread) {
        if (wait)
            queue.wake.wait_for(lock, std::chrono::milliseconds(*wait));
        else
            queue.wake.wait(lock);
        return;
    }
    // Input waiting to be taken is read no further, so the display's own events do not end
    // this wait then.
    const bool input = queue.inputPending == 0;
    queue.waitsOnDisplay = true;
    lock.unlock();
    display::Get().WaitForEvents(wait, input);
    lock.lock();
    queue.waitsOnDisplay = false;
}

} // namespace

void ThreadQueue::Changed(std::unique_lock<std::mutex>& lock)
{
    ++changes;
    const bool onDisplay = waitsOnDisplay;
    lock.unlock();
    wake.notify_one();
    if (onDisplay)
        display::WakeDisplayWait();
}

void ThreadQueue::Post(const MSG& msg)
{
    std::unique_lock lock(mutex);
    posted.push_back(msg);
    // Every message of input's numbers waiting is counted, as its taking uncounts it.
    if (IsQueuedInput(msg.message))
        ++inputPending;
    Changed(lock);
}

void ThreadQueue::PostInput(const MSG& msg)
{
    std::unique_lock lock(mutex);
    posted.push_back(msg);
    ++inputPending;
    Changed(lock);
}

void ThreadQueue::Send(const std::shared_ptr<SentMessage>& message)
{
    std::unique_lock lock(mutex);
    sent.push_back(message);
    Changed(lock);
}

void ThreadQueue::Wake()
{
    std::unique_lock lock(mutex);
    Changed(lock);
}

std::shared_ptr<ThreadQueue> CurrentQueue()
{
    if (!t_queue) {
        const DWORD id = GetCurrentThreadId();
        std::lock_guard lock(g_queuesMutex);
        auto& slot = g_queues[id];
        if (!slot || !slot->alive)
            slot = std::make_shared<ThreadQueue>(id);
        t_queue = slot;
    }
    return t_queue;
}

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId)
{
    std::lock_guard lock(g_queuesMutex);
    auto it = g_queues.find(threadId);
    return it == g_queues.end() ? nullptr : it->second;
}

void RemoveTimersOf(HWND window)
{
    auto found = Find(window);
    auto queue = found ? found->queue : CurrentQueue();
    if (!queue)
        return;
    std::lock_guard lock(queue->mutex);
    std::erase_if(queue->timers, [window](const Timer& t) { return t.window == window; });
    // Timer messages already taken stay valid; posted ones for the window go with it.
}

LRESULT CallWindow(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window || window->dead || window->proc == nullptr)
        return 0;
    const MSG saved = t_current.msg;
    t_current.msg = MSG { window->handle, message, wParam, lParam, t_current.msg.time, t_current.msg.pt };
    // The record stays alive through the call even if the window is destroyed inside it.
    WindowPtr hold = window;
    const LRESULT result = hold->proc(hold->handle, message, wParam, lParam);
    t_current.msg = saved;
    return result;
}

} // namespace ui

using namespace ui;

BOOL GetMessageA(LPMSG msg, HWND window, UINT first, UINT last)
{
    if (msg == nullptr)
        return -1;
    ThreadQueue& queue = *CurrentQueue();
    for (;;) {
        const std::uint64_t seen = ChangesOf(queue);
        if (Fetch(msg, window, first, last, true))
            break;
        WaitForMore(queue, seen, { window, first, last });
    }
    t_current.msg.time = msg->time;
    t_current.msg.pt = msg->pt;
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove)
{
    MSG local;
    if (!Fetch(msg != nullptr ? msg : &local, window, first, last, (remove & PM_REMOVE) != 0)) {
        if (IsDisplayThread())
            PresentChangedSurfaces();
        return FALSE;
    }
    return TRUE;
}

BOOL WaitMessage()
{
    // Returns after one wait, whatever ended it: a loop around it looks at its own state again (a
    // dialog ended by a message another thread sent, which was handled during the wait).
    ThreadQueue& queue = *CurrentQueue();
    MSG msg;
    const std::uint64_t seen = ChangesOf(queue);
    if (!Fetch(&msg, nullptr, 0, 0, false))
        WaitForMore(queue, seen, {});
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == nullptr) {
        if (msg != nullptr && msg->message == WM_TIMER && msg->lParam != 0)
            reinterpret_cast<TIMERPROC>(msg->lParam)(nullptr, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    WindowPtr window = Find(msg->hwnd);
    if (!window)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    const MSG saved = t_current.msg;
    t_current.msg.time = msg->time;
    t_current.msg.pt = msg->pt;
    const LRESULT result = CallWindow(window, msg->message, msg->wParam, msg->lParam);
    t_current.msg.time = saved.time;
    t_current.msg.pt = saved.pt;
    if (msg->message == WM_PAINT && window->needsPaint && !window->dead) {
        // A handler that did not paint must not be asked again and again.
        ValidateRect(msg->hwnd, nullptr);
    }
    return result;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == nullptr) {
        CurrentQueue()->Post(MSG { nullptr, message, wParam, lParam, timeGetTime(), {} });
        return TRUE;
    }
    if (WindowPtr found = Find(window)) {
        if (found->destroying && message != WM_NULL) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        POINT pt {};
        found->queue->Post(MSG { window, message, wParam, lParam, timeGetTime(), pt });
        return TRUE;
    }
    if (win32::WindowOwnerProcess(window) == GetCurrentProcessId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Another program's window: through the registry, bounded.
    return win32::PostWindowMessage(window, message, wParam, lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowPtr found = Find(window);
    if (!found) {
        if (window != nullptr && win32::WindowOwnerProcess(window) != GetCurrentProcessId()) {
            // Another program cannot answer within a send; the message is posted and 0 returned.
            win32::PostWindowMessage(window, message, wParam, lParam);
            return 0;
        }
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (found->threadId == GetCurrentThreadId()) {
        ++t_current.sendDepth;
        const LRESULT result = CallWindow(found, message, wParam, lParam);
        --t_current.sendDepth;
        return result;
    }
    // Another thread's window: it answers from its own message loop while this one waits,
    // handling what is sent to it meanwhile.
    auto sent = std::make_shared<SentMessage>();
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    std::shared_ptr<ThreadQueue> target = found->queue;
    target->Send(sent);
    ThreadQueue& own = *CurrentQueue();
    const auto deadline = std::chrono::steady_clock::now() + kSendBound;
    for (;;) {
        {
            std::unique_lock lock(target->mutex);
            if (target->answered.wait_for(lock, std::chrono::milliseconds(2), [&] { return sent->done; }))
                return sent->result;
        }
        ReceiveSent(own);
        if (!IsWindow(window) || std::chrono::steady_clock::now() > deadline) {
            std::lock_guard lock(target->mutex);
            std::erase(target->sent, sent);
            SetLastError(ERROR_TIMEOUT);
            return sent->done ? sent->result : 0;
        }
    }
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto queue = QueueOfThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->Post(MSG { nullptr, message, wParam, lParam, timeGetTime(), {} });
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    auto queue = CurrentQueue();
    {
        std::lock_guard lock(queue->mutex);
        queue->quit = true;
        queue->quitCode = exitCode;
    }
    queue->Wake();
}

namespace ui {

bool WaitMessageFor(DWORD milliseconds)
{
    ThreadQueue& queue = *CurrentQueue();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG msg;
    for (;;) {
        const std::uint64_t seen = ChangesOf(queue);
        if (Fetch(&msg, nullptr, 0, 0, false))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        WaitForMore(queue, seen, {}, deadline);
    }
}

} // namespace ui

DWORD GetMessageTime()
{
    return t_current.msg.time;
}

DWORD GetMessagePos()
{
    return static_cast<DWORD>(MAKELONG(t_current.msg.pt.x, t_current.msg.pt.y));
}

BOOL InSendMessage()
{
    return t_current.sendDepth > 0 ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    std::shared_ptr<ThreadQueue> queue;
    if (window != nullptr) {
        WindowPtr found = Find(window);
        if (!found || found->destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        queue = found->queue;
    } else {
        queue = CurrentQueue();
    }
    // Windows keeps intervals of at least 10 ms.
    const UINT interval = std::max<UINT>(elapse, 10);
    {
        std::lock_guard lock(queue->mutex);
        if (window == nullptr) {
            static UINT_PTR next = 0x7FF0;
            id = ++next;
        }
        const DWORD due = timeGetTime() + interval;
        for (Timer& t : queue->timers)
            if (t.window == window && t.id == id) {
                t.interval = interval;
                t.due = due;
                t.proc = proc;
                return window != nullptr ? (id != 0 ? id : 1) : id;
            }
        queue->timers.push_back(Timer { window, id, interval, due, proc });
    }
    queue->Wake();
    return window != nullptr ? (id != 0 ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    std::shared_ptr<ThreadQueue> queue;
    if (WindowPtr found = Find(window))
        queue = found->queue;
    else
        queue = CurrentQueue();
    std::lock_guard lock(queue->mutex);
    const auto removed = std::erase_if(queue->timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    // A WM_TIMER already waiting for this timer is taken back.
    std::erase_if(queue->posted,
        [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == window && m.wParam == id; });
    return removed > 0 ? TRUE : FALSE;
}
