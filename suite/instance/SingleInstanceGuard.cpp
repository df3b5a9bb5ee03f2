/*
 * Keeps the named instance block. The guard creates or finds it, and a new owner records its
 * process id and later its window class, while a second copy brings the owner's window forward and
 * exits. The probes open the block read-only and never create it, and OwnerWindow turns a stored
 * class and process id into that process's window.
 */
#include "suite/instance/SingleInstanceGuard.h"

#include "platform/ui/Windows.h"
#include "platform/win32/Errors.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/SharedMemory.h"
#include "platform/win32/WindowRegistry.h"

#include <cstring>
#include <string>

namespace {

// The class name as stored: never read beyond the block, whatever it holds.
std::string StoredClassName(const char* view)
{
    // strnlen stops at 512, so a name with no terminator ends before the owner id.
    return std::string(view, strnlen(view, kInstanceBlockSize));
}

// The owner's window of the stored class (none when it is gone).
HWND OwnerWindow(const char* view)
{
    const std::string className = StoredClassName(view);
    DWORD owner = 0;
    std::memcpy(&owner, view + kInstanceBlockOwnerOffset, sizeof owner);
    // In its own process FindWindow suffices. Elsewhere a class may be shared, so process and
    // class must both match.
    if (owner == GetCurrentProcessId())
        return FindWindow(className.c_str(), nullptr);
    for (const win32::RegisteredWindow& window : win32::RegisteredWindows())
        if (window.processId == owner && window.className == className)
            return window.window;
    return nullptr;
}

void BringForward(HWND window)
{
    // The last active popup is fetched before restoring and is what comes forward, so an open
    // dialog stands in front of its window.
    HWND popup = GetLastActivePopup(window);
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(popup);
}

}

SingleInstanceGuard::SingleInstanceGuard(const char* name)
{
    m_mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kInstanceMappingSize, name);
    if (m_mapping == nullptr)
        return;
    // Read right after CreateFileMapping, before any other call can change the last error.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    m_view = static_cast<char*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, kInstanceMappingSize));
    if (m_view == nullptr) {
        CloseHandle(m_mapping);
        m_mapping = nullptr;
        return;
    }
    if (!existed) {
        m_view[0] = '\0';
        const DWORD owner = GetCurrentProcessId();
        std::memcpy(m_view + kInstanceBlockOwnerOffset, &owner, sizeof owner);
        return;
    }
    // Only a stored window is brought forward, and ExitProcess then ends this copy without running
    // destructors.
    if (m_view[0] != '\0')
        if (HWND window = OwnerWindow(m_view))
            BringForward(window);
    // The crash marker beside us is the running copy's: it stays, so a crash of that copy is
    // still offered its reset at the next start.
    ExitProcess(0);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    Close();
}

void SingleInstanceGuard::StoreWindowClass(HWND window)
{
    // The 512-character limit includes the terminator, so the owner id after it stays intact.
    if (m_view != nullptr)
        GetClassName(window, m_view, static_cast<int>(kInstanceBlockSize));
}

void SingleInstanceGuard::Close()
{
    if (m_mapping == nullptr)
        return;
    if (m_view != nullptr)
        UnmapViewOfFile(m_view);
    m_view = nullptr;
    CloseHandle(m_mapping);
    m_mapping = nullptr;
}

HWND FindInstanceWindow(const char* name)
{
    HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, name);
    if (mapping == nullptr)
        return nullptr;
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kInstanceMappingSize));
    HWND answer = nullptr;
    if (view != nullptr) {
        answer = view[0] == '\0' ? kInstanceWindowUnknown : OwnerWindow(view);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return answer;
}

bool IsInstanceRunning(const char* name)
{
    HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, name);
    if (mapping == nullptr)
        return false;
    CloseHandle(mapping);
    return true;
}

bool BringInstanceForward(const char* name)
{
    HWND window = FindInstanceWindow(name);
    if (window == nullptr)
        return IsInstanceRunning(name);
    if (window != kInstanceWindowUnknown)
        BringForward(window);
    return true;
}
