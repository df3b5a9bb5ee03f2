#pragma once

// The basic integer, handle and record types of the kernel interface, with the
// sizes the suite's stored and shared layouts rely on.

#include "platform/core/Types.h"

// The integer types beyond the class library's own.
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using CHAR = char;
using LPDWORD = DWORD*;

// A kernel object handle (file search, event, thread, process, mapping). Handles
// are small numbers handed out by this layer; CloseHandle on a stale one fails
// cleanly instead of touching freed memory.
struct KernelHandleTag;
using HANDLE = KernelHandleTag*;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// A window id: a 32-bit number that is unique across the suite's processes
// (see WindowRegistry.h), so it fits the watchdog block's 32-bit field.
struct WindowHandleTag;
using HWND = WindowHandleTag*;

// A module instance (a program's or a library's image); resources are found through it.
struct InstanceHandleTag;
using HINSTANCE = InstanceHandleTag*;
using HMODULE = HINSTANCE;

// A component-object result: negative on failure.
using HRESULT = std::int32_t;
inline constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
inline constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

// How a window or a started program is first shown.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

inline constexpr DWORD MAX_PATH = 260;
inline constexpr DWORD INFINITE = 0xFFFFFFFF;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Window messages that cross process boundaries through the window registry.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_RESTORE = 0xF120;

inline constexpr DWORD LowPart(ULONGLONG value)
{
    return static_cast<DWORD>(value);
}
inline constexpr DWORD HighPart(ULONGLONG value)
{
    return static_cast<DWORD>(value >> 32);
}
