/*
 * Maps handle numbers to shared KernelObjects in one table under one mutex. It also supplies the
 * single mutex and condition variable that every wait uses. CloseHandle removes the table's
 * reference, but a shared_ptr already returned by LookupHandle keeps the object alive.
 */
#include "platform/win32/KernelObjects.h"

#include "platform/win32/Errors.h"

#include <unordered_map>

namespace win32 {

namespace {

std::mutex g_objectTableMutex;
std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> g_handles;
// Handles step by 4 from 4, so 0 is never issued.
std::uintptr_t g_nextHandle = 4;

// Never destroyed: a detached thread still signals its completion while the process exits.
std::mutex& g_waitMutex = *new std::mutex;
std::condition_variable& g_waitCondition = *new std::condition_variable;

}

HANDLE NewHandle(std::shared_ptr<KernelObject> object)
{
    std::lock_guard lock(g_objectTableMutex);
    std::uintptr_t value;
    // After the counter wraps back to 4, numbers still in the table are skipped; if 4 is still
    // open, the next handle is 8.
    do {
        value = g_nextHandle;
        g_nextHandle += 4;
        if (g_nextHandle >= 0x7FFFFFF0)
            g_nextHandle = 4;
    } while (g_handles.contains(value));
    g_handles.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    std::lock_guard lock(g_objectTableMutex);
    auto found = g_handles.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == g_handles.end() ? nullptr : found->second;
}

bool ReleaseHandle(HANDLE handle)
{
    std::shared_ptr<KernelObject> object;
    {
        std::lock_guard lock(g_objectTableMutex);
        auto found = g_handles.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == g_handles.end())
            return false;
        // Moving out of the entry before erasing leaves `object` holding the reference past the
        // lock.
        object = std::move(found->second);
        g_handles.erase(found);
    }
    // The object is destroyed here, outside the table lock.
    return true;
}

std::mutex& WaitMutex()
{
    return g_waitMutex;
}
std::condition_variable& WaitCondition()
{
    return g_waitCondition;
}
void NotifyWaiters()
{
    // One condition serves every object, so all waiters wake on any change.
    g_waitCondition.notify_all();
}

}

BOOL CloseHandle(HANDLE handle)
{
    if (!win32::ReleaseHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
