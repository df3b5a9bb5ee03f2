#include "suite/instance/SingleInstanceGuard.h"

#include "platform/ui/Windows.h"
#include "platform/win32/Errors.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/SharedMemory.h"

#include <cstring>
#include <string>

namespace {

// The class name as stored: never read beyond the block, whatever it holds.
std::string StoredClassName(const char* view)
{
    return std::string(view, strnlen(view, kInstanceBlockSize));
}

}

SingleInstanceGuard::SingleInstanceGuard(const char* name)
{
    m_mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kInstanceBlockSize, name);
    if (m_mapping == nullptr)
        return;
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    m_view = static_cast<char*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, kInstanceBlockSize));
    if (m_view == nullptr) {
        CloseHandle(m_mapping);
        m_mapping = nullptr;
        return;
    }
    if (!existed) {
        m_view[0] = '\0';
        return;
    }
    if (m_view[0] != '\0') {
        const std::string className = StoredClassName(m_view);
        if (HWND window = FindWindow(className.c_str(), nullptr)) {
            HWND popup = GetLastActivePopup(window);
            if (IsIconic(window))
                ShowWindow(window, SW_RESTORE);
            SetForegroundWindow(popup);
        }
    }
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
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kInstanceBlockSize));
    HWND answer = nullptr;
    if (view != nullptr) {
        answer = view[0] == '\0' ? kInstanceWindowUnknown : FindWindow(StoredClassName(view).c_str(), nullptr);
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
