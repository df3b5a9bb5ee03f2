/*
 * Threads, events and waits are built on std::thread and kernel-object handles. Each waitable
 * state changes under WaitMutex, and a change that can satisfy a wait is followed by
 * NotifyWaiters. WaitForMultipleObjects rechecks every state under that same mutex after each
 * wakeup, so no signal is missed between a check and a wait. Thread ids come from one counter
 * shared by created threads and by threads that ask for their id first.
 */
#include "platform/win32/Threads.h"

#include "platform/win32/Errors.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace win32 {

// Waiters are notified after the lock is released. Because they recheck m_done under the same
// mutex, the signal cannot fall between their check and their wait.
void CompletionObject::Complete(DWORD exitCode)
{
    {
        std::lock_guard lock(WaitMutex());
        m_done = true;
        m_exitCode = exitCode;
    }
    NotifyWaiters();
}

DWORD CompletionObject::ExitCode() const
{
    std::lock_guard lock(WaitMutex());
    return m_done ? m_exitCode : STILL_ACTIVE;
}

bool CompletionObject::Done() const
{
    std::lock_guard lock(WaitMutex());
    return m_done;
}

namespace {

// The counter starts at 1, so a t_threadId of 0 means the thread has no id yet.
std::atomic<DWORD> g_nextThreadId { 1 };
thread_local DWORD t_threadId = 0;

class ThreadObject final : public CompletionObject {
public:
    DWORD id { 0 };
    // Start gate for CREATE_SUSPENDED.
    bool started { true };
};

class EventObject final : public KernelObject {
public:
    EventObject(bool manualReset, bool signaled)
        : m_manualReset(manualReset)
        , m_signaled(signaled)
    {
    }
    bool IsWaitable() const override { return true; }
    bool IsSignaled() const override { return m_signaled; }
    // An auto-reset event is cleared by the wait that takes it, so one SetEvent releases one
    // waiter. This is called under WaitMutex.
    void Acquire() override
    {
        if (!m_manualReset)
            m_signaled = false;
    }
    void Set(bool signaled) { m_signaled = signaled; }

private:
    bool m_manualReset;
    bool m_signaled;
};

DWORD Failed(DWORD error)
{
    SetLastError(error);
    return WAIT_FAILED;
}

}

}

using namespace win32;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, std::size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
    LPDWORD threadId)
{
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The lambda holds its own reference to the thread object, so the object stays alive while the
    // thread runs, whatever becomes of the handle.
    auto thread = std::make_shared<ThreadObject>();
    thread->id = g_nextThreadId++;
    thread->started = !(flags & CREATE_SUSPENDED);
    if (threadId)
        *threadId = thread->id;
    HANDLE handle = NewHandle(thread);
    std::thread([thread, start, parameter] {
        // The id is set before start runs, so GetCurrentThreadId inside the thread matches the id
        // given back through threadId.
        t_threadId = thread->id;
        {
            std::unique_lock lock(WaitMutex());
            // A thread created with CREATE_SUSPENDED blocks here until ResumeThread sets started
            // and notifies. Any other thread passes at once.
            WaitCondition().wait(lock, [&] { return thread->started; });
        }
        DWORD code = start(parameter);
        thread->Complete(code);
    }).detach();
    return handle;
}

DWORD ResumeThread(HANDLE handle)
{
    auto thread = LookupHandleAs<ThreadObject>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    DWORD previous;
    {
        std::lock_guard lock(WaitMutex());
        // The previous suspend count is only ever 1 or 0. Resuming a running thread returns 0 and
        // changes nothing.
        previous = thread->started ? 0 : 1;
        thread->started = true;
    }
    NotifyWaiters();
    return previous;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
{
    auto thread = LookupHandleAs<ThreadObject>(handle);
    if (!thread || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = thread->ExitCode();
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    // A thread not started by CreateThread, such as the main thread, takes its id from the same
    // counter on first use, so its id never collides with a created thread's.
    if (t_threadId == 0)
        t_threadId = g_nextThreadId++;
    return t_threadId;
}

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    if (name != nullptr && name[0] != '\0') {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // Last error is cleared because an unnamed event can never already exist.
    SetLastError(ERROR_SUCCESS);
    return NewHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

static BOOL ChangeEvent(HANDLE handle, bool signaled)
{
    auto event = LookupHandleAs<EventObject>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard lock(WaitMutex());
        event->Set(signaled);
    }
    // Only signaling can satisfy a wait, so a reset wakes no one.
    if (signaled)
        NotifyWaiters();
    return TRUE;
}

BOOL SetEvent(HANDLE event)
{
    return ChangeEvent(event, true);
}
BOOL ResetEvent(HANDLE event)
{
    return ChangeEvent(event, false);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr)
        return Failed(ERROR_INVALID_PARAMETER);
    // Holding the objects by shared_ptr keeps them alive for the whole wait, even if their handles
    // go away meanwhile.
    std::vector<std::shared_ptr<KernelObject>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto object = LookupHandle(handles[i]);
        if (!object || !object->IsWaitable())
            return Failed(ERROR_INVALID_HANDLE);
        objects.push_back(std::move(object));
    }
    // The deadline is fixed once, so wakeups caused by unrelated objects do not stretch the
    // timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock lock(WaitMutex());
    for (;;) {
        // Objects are acquired only when all of them are signaled at the same check, so no
        // auto-reset event is consumed by a wait that then keeps waiting.
        if (waitAll) {
            bool all = true;
            for (const auto& object : objects)
                all = all && object->IsSignaled();
            if (all) {
                for (auto& object : objects)
                    object->Acquire();
                return WAIT_OBJECT_0;
            }
        } else {
            // The lowest signaled index wins. For example, with handles 0 and 2 both signaled,
            // only handle 0 is acquired and WAIT_OBJECT_0 is returned.
            for (DWORD i = 0; i < count; ++i) {
                if (objects[i]->IsSignaled()) {
                    objects[i]->Acquire();
                    return WAIT_OBJECT_0 + i;
                }
            }
        }
        if (milliseconds == INFINITE) {
            // Every NotifyWaiters wakes each pending wait, and each one rechecks its own objects.
            WaitCondition().wait(lock);
            continue;
        }
        // The states were looked at after the deadline passed: nothing came.
        if (std::chrono::steady_clock::now() >= deadline)
            return WAIT_TIMEOUT;
        // wait_until returns on a notification or at the deadline, and the loop checks the states
        // once more before reporting a timeout.
        WaitCondition().wait_until(lock, deadline);
    }
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The mutex is built and destroyed with the struct itself, so initializing and deleting need no
// work.
void InitializeCriticalSection(LPCRITICAL_SECTION) { }
void DeleteCriticalSection(LPCRITICAL_SECTION) { }
void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    // The same thread may enter again, and it must leave once for each enter.
    section->mutex.lock();
}
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    return section->mutex.try_lock() ? TRUE : FALSE;
}
void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    section->mutex.unlock();
}
