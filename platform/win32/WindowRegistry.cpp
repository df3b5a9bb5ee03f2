/*
 * Keeps a cross-process registry of top-level windows as one small text file per window in the
 * runtime folder, and carries messages between processes as fixed-size datagrams on one Unix
 * socket per process. Registration first binds this process's socket and starts a detached
 * listener thread, then writes the entry file; lookups read entry files and delete those whose
 * owner's pid and start time no longer match. Posting hands messages for this process straight to
 * Deliver and sends the rest to the owner's socket, where its listener checks them and calls
 * Deliver. Deliver passes each message to the installed sink, or queues it for
 * ReceiveWindowMessage under g_queueMutex.
 */
#include "platform/win32/WindowRegistry.h"

#include "platform/win32/Environment.h"
#include "platform/win32/Errors.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/TextUtil.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <mutex>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace win32 {

namespace {

// Ids are pid * 1024 + n with n in 1 to 1023, so dividing an id by 1024 gives the owner's pid.
constexpr DWORD kWindowsPerProcess = 1024;
// Marks datagrams of this protocol; the listener drops anything without it.
constexpr std::uint32_t kMagic = 0x54574D31; // "TWM1"

// The fixed datagram layout; the listener accepts only datagrams of exactly this size.
struct Packet {
    std::uint32_t magic;
    std::uint32_t window;
    std::uint32_t message;
    std::uint32_t senderProcess;
    std::uint64_t wParam;
    std::int64_t lParam;
};

// fetch_add gives each call a distinct counter value across threads.
std::atomic<DWORD> g_nextWindow { 0 };

// Guards g_queue and g_sink; the condition is signalled whenever a message is queued for want of a
// sink.
std::mutex g_queueMutex;
std::condition_variable g_queueCondition;
std::deque<WindowMessage> g_queue;
std::function<void(const WindowMessage&)> g_sink;

// Guards g_listening, g_listeningPid and g_listenPath, which record the socket this process bound.
std::mutex g_listenMutex;
bool g_listening = false;
// A forked child inherits these globals; comparing this with getpid() shows the socket belongs to
// the parent.
pid_t g_listeningPid = 0;
std::string g_listenPath;

std::string Folder()
{
    return RuntimeSubfolder("windows");
}

std::string EntryPath(const std::string& folder, DWORD id)
{
    char name[32];
    // Eight upper-case hex digits, so id 0x1F801 gives "/0001F801.win".
    std::snprintf(name, sizeof name, "/%08X.win", id);
    return folder + name;
}

// The window id of an entry's file name ("0001F801.win"), or nothing.
std::optional<DWORD> EntryIdOfName(std::string_view name)
{
    if (name.size() != 12 || !name.ends_with(".win"))
        return std::nullopt;
    // "0001F801.win" gives 0x1F801 = 129025, whose owner is 129025 / 1024 = 126.
    return static_cast<DWORD>(std::strtoul(std::string(name.substr(0, 8)).c_str(), nullptr, 16));
}

std::string SocketPath(const std::string& folder, DWORD processId)
{
    return folder + "/" + std::to_string(processId) + ".sock";
}

// Field 22 of /proc/<pid>/stat: tells a process apart from a later one that got
// the same id.
std::string StartTimeOf(DWORD processId)
{
    std::string text;
    if (!ReadHostFile("/proc/" + std::to_string(processId) + "/stat", text) || text.empty())
        return {};
    // The command name in parentheses may itself hold spaces and parentheses, so the last ')'
    // marks its end; close + 2 skips ") " to field 3.
    auto close = text.rfind(')');
    if (close == std::string::npos)
        return {};
    std::string_view rest = std::string_view(text).substr(close + 2);
    // Fields from 3 on; the start time is field 22.
    for (int field = 3; field < 22; ++field) {
        auto space = rest.find(' ');
        if (space == std::string_view::npos)
            return {};
        rest.remove_prefix(space + 1);
    }
    // Empty when the process is gone or the file is malformed, which OwnerAlive treats as a dead
    // owner.
    return std::string(rest.substr(0, rest.find(' ')));
}

void Deliver(const WindowMessage& message)
{
    // The sink is copied and run outside the lock, so it may call SetWindowMessageSink or
    // PostWindowMessage without deadlock.
    std::function<void(const WindowMessage&)> sink;
    {
        std::lock_guard lock(g_queueMutex);
        sink = g_sink;
        if (!sink) {
            // With no sink the message waits for ReceiveWindowMessage; every waiter is woken and
            // rechecks the queue.
            g_queue.push_back(message);
            g_queueCondition.notify_all();
            return;
        }
    }
    sink(message);
}

// The socket currently listened on; a listener whose socket has been replaced
// (the runtime folder moved, as between tests) ends.
std::atomic<int> g_listenFd { -1 };

void Listen(int fd)
{
    for (;;) {
        Packet packet {};
        ssize_t got = recv(fd, &packet, sizeof packet, 0);
        // Checked after each recv, including one failed by shutdown, so a listener whose fd has
        // been exchanged stops without delivering and closes its own fd.
        if (g_listenFd.load() != fd)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        // Drops short or foreign datagrams and any addressed to a window id this process does not
        // own.
        if (got != sizeof packet || packet.magic != kMagic
            || WindowOwnerProcess(WindowFromId(packet.window)) != static_cast<DWORD>(getpid()))
            continue;
        Deliver(WindowMessage { WindowFromId(packet.window), packet.message, static_cast<WPARAM>(packet.wParam),
            static_cast<LPARAM>(packet.lParam) });
    }
    close(fd);
}

// A "<pid>.sock" left by a process that has ended (killed, so it could not
// remove it) goes when a scan comes across it.
void SweepDeadSocket(const std::string& folder, std::string_view name)
{
    if (!name.ends_with(".sock"))
        return;
    std::string_view digits = name.substr(0, name.size() - 5);
    // Only names of the form "<digits>.sock" with at most 10 digits are considered; entry files
    // and others pass untouched.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return;
    const unsigned long processId = std::strtoul(std::string(digits).c_str(), nullptr, 10);
    if (processId == 0 || processId == static_cast<unsigned long>(getpid()))
        return;
    // Signal 0 only probes; ESRCH means no such process, while EPERM means it exists under another
    // user, so its socket stays.
    if (kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH)
        unlink((folder + "/" + std::string(name)).c_str());
}

// Binds this process's endpoint in the current runtime folder (again after a
// fork, or when the folder changed).
bool EnsureListening()
{
    std::lock_guard lock(g_listenMutex);
    std::string folder = Folder();
    if (folder.empty())
        return false;
    std::string path = SocketPath(folder, static_cast<DWORD>(getpid()));
    // All three match only in the process that bound, for the current folder; a forked child has a
    // different pid and binds its own.
    if (g_listening && g_listeningPid == getpid() && g_listenPath == path)
        return true;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    unlink(path.c_str()); // left by an earlier process with this id
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    // Only the owning user may send to it.
    chmod(path.c_str(), 0600);
    int old = g_listenFd.exchange(fd);
    // Only the process that bound the old fd shuts it down; in a forked child the inherited fd is
    // the parent's socket, and shutting it would stop the parent's listener.
    if (old >= 0 && g_listeningPid == getpid())
        shutdown(old, SHUT_RDWR); // wakes the old listener, which then ends
    // The thread owns fd and closes it when it ends.
    std::thread(Listen, fd).detach();
    // Registered once per process image, the first time a socket is bound.
    static const bool removedAtExit = std::atexit(RemoveWindowEndpoint) == 0;
    (void)removedAtExit;
    // Set only after bind succeeded, so a failed attempt is tried again on the next call.
    g_listening = true;
    g_listeningPid = getpid();
    g_listenPath = path;
    return true;
}

std::optional<RegisteredWindow> ReadEntry(const std::string& path, DWORD id, std::string& startTime)
{
    std::string text;
    if (!ReadHostFile(path, text) || text.empty())
        return std::nullopt;
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    // An entry has four lines: owner pid, owner start time, class name and title; fewer is
    // ignored.
    if (lines.size() < 4)
        return std::nullopt;
    RegisteredWindow window;
    window.window = WindowFromId(id);
    window.processId = static_cast<DWORD>(std::strtoul(lines[0].c_str(), nullptr, 10));
    startTime = lines[1];
    window.className = lines[2];
    window.title = lines[3];
    return window;
}

bool OwnerAlive(const RegisteredWindow& window, const std::string& startTime)
{
    // The recorded pid must agree with the one encoded in the id, and its start time must still
    // match, so a reused pid does not keep a dead owner's window alive.
    if (window.processId == 0 || window.processId != WindowOwnerProcess(window.window))
        return false;
    std::string now = StartTimeOf(window.processId);
    return !now.empty() && now == startTime;
}

// A live entry, or nothing (a dead owner's entry is removed).
std::optional<RegisteredWindow> LiveEntry(const std::string& folder, DWORD id)
{
    std::string path = EntryPath(folder, id);
    std::string startTime;
    auto window = ReadEntry(path, id, startTime);
    if (!window)
        return std::nullopt;
    if (!OwnerAlive(*window, startTime)) {
        // Any process reading a dead owner's entry removes it.
        unlink(path.c_str());
        return std::nullopt;
    }
    return window;
}

std::string OneLine(std::string_view text)
{
    // Line breaks become spaces so a class name or title cannot add lines and shift the entry's
    // fields.
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

BOOL WriteEntry(HWND window, std::string_view className, std::string_view title)
{
    DWORD id = WindowId(window);
    // Only the owning process writes an entry, so the pid and start time recorded are its own.
    if (WindowOwnerProcess(window) != static_cast<DWORD>(getpid())) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::string folder = Folder();
    if (folder.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::string text = std::to_string(getpid()) + "\n" + StartTimeOf(static_cast<DWORD>(getpid())) + "\n"
        + OneLine(className) + "\n" + OneLine(title) + "\n";
    if (!ReplaceHostFile(EntryPath(folder, id), text.data(), text.size()))
        return FALSE;
    // Entry files stay readable only by the owning user.
    chmod(EntryPath(folder, id).c_str(), 0600);
    return TRUE;
}

}

void RemoveWindowEndpoint()
{
    std::lock_guard lock(g_listenMutex);
    // A forked child, whose g_listeningPid is its parent's, returns here and leaves the parent's
    // socket and entries.
    if (!g_listening || g_listeningPid != getpid())
        return;
    unlink(g_listenPath.c_str());
    g_listening = false;
    // Cleans the folder that was bound, not the current runtime folder, so it removes what this
    // process made there.
    const std::string folder = g_listenPath.substr(0, g_listenPath.rfind('/'));
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (dirent* entry = readdir(dir)) {
        auto id = EntryIdOfName(entry->d_name);
        // Entries are picked by the pid encoded in their id, without reading them.
        if (id && WindowOwnerProcess(WindowFromId(*id)) == static_cast<DWORD>(getpid()))
            unlink(EntryPath(folder, *id).c_str());
    }
    closedir(dir);
}

HWND NewWindowHandle()
{
    // For pid 126 and counter 0, n is 1 and the id is 129025; every 1023 calls n comes round again
    // and ids repeat.
    DWORD n = g_nextWindow.fetch_add(1) % (kWindowsPerProcess - 1) + 1;
    return WindowFromId(static_cast<DWORD>(getpid()) * kWindowsPerProcess + n);
}

DWORD WindowOwnerProcess(HWND window)
{
    return WindowId(window) / kWindowsPerProcess;
}

BOOL RegisterTopLevelWindow(HWND window, std::string_view className, std::string_view title)
{
    if (!EnsureListening()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The socket is bound before the entry appears, so any window others can find can also
    // receive.
    return WriteEntry(window, className, title);
}

BOOL SetRegisteredWindowTitle(HWND window, std::string_view title)
{
    auto entry = FindRegisteredWindowInfo(window);
    if (!entry) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Keeps the class name of the live entry; a window without one fails with
    // ERROR_INVALID_WINDOW_HANDLE.
    return WriteEntry(window, entry->className, title);
}

void UnregisterTopLevelWindow(HWND window)
{
    // Another process's entry is never removed here.
    if (WindowOwnerProcess(window) != static_cast<DWORD>(getpid()))
        return;
    std::string folder = Folder();
    if (!folder.empty())
        unlink(EntryPath(folder, WindowId(window)).c_str());
}

std::vector<RegisteredWindow> RegisteredWindows()
{
    std::vector<RegisteredWindow> windows;
    std::string folder = Folder();
    if (folder.empty())
        return windows;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return windows;
    while (dirent* entry = readdir(dir)) {
        // Every scan also clears sockets of ended processes.
        SweepDeadSocket(folder, entry->d_name);
        auto id = EntryIdOfName(entry->d_name);
        if (!id)
            continue;
        // LiveEntry also deletes an entry whose owner has ended.
        if (auto window = LiveEntry(folder, *id))
            windows.push_back(std::move(*window));
    }
    closedir(dir);
    return windows;
}

std::optional<RegisteredWindow> FindRegisteredWindowInfo(HWND window)
{
    std::string folder = Folder();
    if (folder.empty())
        return std::nullopt;
    return LiveEntry(folder, WindowId(window));
}

HWND FindRegisteredWindow(LPCSTR className, LPCSTR title)
{
    for (const auto& window : RegisteredWindows()) {
        if (className != nullptr && !EqualsIgnoringCase(window.className, className))
            continue;
        if (title != nullptr && !EqualsIgnoringCase(window.title, title))
            continue;
        // RegisteredWindows has no set order, so with several matches any one of them may come
        // back.
        return window.window;
    }
    return nullptr;
}

bool IsRegisteredWindowAlive(HWND window)
{
    return FindRegisteredWindowInfo(window).has_value();
}

BOOL PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto entry = FindRegisteredWindowInfo(window);
    if (!entry) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Messages to this process skip the socket and go straight to the sink or queue.
    if (entry->processId == static_cast<DWORD>(getpid())) {
        Deliver(WindowMessage { window, message, wParam, lParam });
        return TRUE;
    }
    std::string folder = Folder();
    std::string path = SocketPath(folder, entry->processId);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    Packet packet { kMagic, WindowId(window), message, static_cast<std::uint32_t>(getpid()),
        static_cast<std::uint64_t>(wParam), static_cast<std::int64_t>(lParam) };
    // Sends without blocking; while the receiver's buffer is full the send is retried every 5 ms
    // until a second has passed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        ssize_t sent = sendto(fd, &packet, sizeof packet, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
            sizeof address);
        if (sent == sizeof packet)
            break;
        int error = errno;
        if ((error == EAGAIN || error == EWOULDBLOCK || error == EINTR) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        close(fd);
        // A buffer still full at the deadline gives ERROR_TIMEOUT; any other error, such as no
        // socket at the path, reports the window as gone.
        SetLastError(error == EAGAIN || error == EWOULDBLOCK ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    close(fd);
    return TRUE;
}

BOOL BringWindowForward(HWND window)
{
    return PostWindowMessage(window, WM_BRING_FORWARD_REQUEST, 0, 0);
}

void SetWindowMessageSink(std::function<void(const WindowMessage&)> sink)
{
    std::deque<WindowMessage> waiting;
    {
        std::lock_guard lock(g_queueMutex);
        // Setting a sink takes the queued messages and hands them over in order once the lock is
        // released; clearing it leaves the queue for ReceiveWindowMessage.
        g_sink = std::move(sink);
        if (g_sink)
            waiting.swap(g_queue);
    }
    // Each goes back through Deliver, so if the sink was cleared meanwhile the message is queued
    // again.
    for (const auto& message : waiting)
        Deliver(message);
}

bool ReceiveWindowMessage(WindowMessage& message, DWORD milliseconds)
{
    std::unique_lock lock(g_queueMutex);
    auto ready = [] { return !g_queue.empty(); };
    // INFINITE waits until a message arrives; 0 checks once and returns false on an empty queue.
    if (milliseconds == INFINITE)
        g_queueCondition.wait(lock, ready);
    else if (!g_queueCondition.wait_for(lock, std::chrono::milliseconds(milliseconds), ready))
        return false;
    // Messages come out in the order they were queued.
    message = g_queue.front();
    g_queue.pop_front();
    return true;
}

}
