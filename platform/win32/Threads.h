#pragma once

// Threads, events, waits and critical sections. Every wait takes a bound in
// milliseconds (INFINITE only where a caller truly means it).

#include "platform/win32/KernelObjects.h"
#include "platform/win32/Types.h"

#include <mutex>

inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
inline constexpr DWORD STILL_ACTIVE = 259;
inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// The thread runs on after its handle is closed, as on Windows.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
    LPVOID parameter, DWORD flags, LPDWORD threadId);
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetCurrentThreadId();

// Unnamed events only; a name is refused (ERROR_NOT_SUPPORTED).
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// WAIT_OBJECT_0 (+ index), WAIT_TIMEOUT or WAIT_FAILED (last error set). Waits
// on threads, events and processes; at most MAXIMUM_WAIT_OBJECTS handles.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

void Sleep(DWORD milliseconds);

// A recursive lock, as on Windows.
struct CRITICAL_SECTION {
    std::recursive_mutex mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

namespace win32 {

// A waitable object that becomes signaled once and stays so (threads and
// processes), with an exit code.
class CompletionObject : public KernelObject {
public:
    bool IsWaitable() const override { return true; }
    bool IsSignaled() const override { return m_done; }
    // Marks the object done (takes the wait mutex itself).
    void Complete(DWORD exitCode);
    DWORD ExitCode() const; // STILL_ACTIVE until done
    bool Done() const;

private:
    bool m_done { false };
    DWORD m_exitCode { STILL_ACTIVE };
};

}
