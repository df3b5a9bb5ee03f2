#pragma once

// The handle table behind HANDLE values, and the one wait machinery every
// waitable object (event, thread, process) shares.

#include "platform/win32/Types.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace win32 {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Waitable objects override these; both are called with the wait mutex held.
    virtual bool IsSignaled() const { return false; }
    virtual bool IsWaitable() const { return false; }
    // Called once a wait is satisfied by this object (auto-reset events reset).
    virtual void Acquire() { }
};

// A new handle for the object (never 0 or INVALID_HANDLE_VALUE).
HANDLE NewHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
template<typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}
// Drops the table's reference; false for an unknown handle.
bool ReleaseHandle(HANDLE handle);

// Every change of a signaled state happens under this mutex and is followed by
// NotifyWaiters().
std::mutex& WaitMutex();
void NotifyWaiters();
std::condition_variable& WaitCondition();

}

BOOL CloseHandle(HANDLE handle);
