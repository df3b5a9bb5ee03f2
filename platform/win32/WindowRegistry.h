#pragma once

// Top-level windows of the suite's programs, visible across processes.
//
// Each registered window has a file in the runtime folder naming its class,
// title and owning process; each process with registered windows listens on a
// socket there. Finding another program's window, posting WM_CLOSE to it and
// asking it to come forward go through here; the window system delivers what
// arrives to its own windows (SetWindowMessageSink), or a program without one
// takes messages with ReceiveWindowMessage. A process takes its socket and
// entries away as it ends; those of processes that were killed are ignored and
// cleared away when a scan finds them. Every send is bounded.
//
// Window ids are 32-bit and unique across processes: the owner's process id
// times 1024 plus a per-process counter.

#include "platform/win32/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Asks the receiving program to restore its window and bring it forward.
inline constexpr UINT WM_APP = 0x8000;
inline constexpr UINT WM_BRING_FORWARD_REQUEST = WM_APP + 0x3F00;

namespace win32 {

struct WindowMessage {
    HWND window { nullptr };
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
};

struct RegisteredWindow {
    HWND window { nullptr };
    std::string className;
    std::string title;
    DWORD processId { 0 };
};

// A fresh window id owned by this process.
HWND NewWindowHandle();
// The process that owns a window id (by its number; it may have ended).
DWORD WindowOwnerProcess(HWND window);
inline DWORD WindowId(HWND window)
{
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(window));
}
inline HWND WindowFromId(DWORD id)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
}

BOOL RegisterTopLevelWindow(HWND window, std::string_view className, std::string_view title);
BOOL SetRegisteredWindowTitle(HWND window, std::string_view title);
void UnregisterTopLevelWindow(HWND window);

// Windows of live processes, in no set order.
std::vector<RegisteredWindow> RegisteredWindows();
std::optional<RegisteredWindow> FindRegisteredWindowInfo(HWND window);
// By class and/or title (NULL matches any; compared without regard to case).
// The first live match, or NULL.
HWND FindRegisteredWindow(LPCSTR className, LPCSTR title);
bool IsRegisteredWindowAlive(HWND window);

// Queues a message for a registered window, in this process or another. FALSE
// with ERROR_INVALID_WINDOW_HANDLE when the window or its process is gone,
// ERROR_TIMEOUT when the receiver does not take it within a second.
BOOL PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL BringWindowForward(HWND window);

// Takes this process's socket and window entries out of the runtime folder as
// it ends (run at exit and by ExitProcess); a forked child leaves its parent's.
void RemoveWindowEndpoint();

// Where arriving messages go: the sink is called on a listener thread (it must
// hand them to the right thread itself). Without a sink they queue up for
// ReceiveWindowMessage.
void SetWindowMessageSink(std::function<void(const WindowMessage&)> sink);
// Waits up to `milliseconds` for a queued message.
bool ReceiveWindowMessage(WindowMessage& message, DWORD milliseconds);

}
