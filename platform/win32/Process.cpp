/*
 * Starts host programs, opens documents and named helper programs, and backs Windows process
 * handles with host processes. Windows paths become host paths through HostPathOf, and Spawn runs
 * the program with posix_spawn, wraps its pid and pidfd in a ProcessObject and hands that out as a
 * handle. A child is reaped by a detached waitpid thread. A process opened by id is watched by
 * polling a copy of its pidfd for as long as a handle to it exists. TerminateProcess records the
 * requested exit code in a table keyed by pid, which the watchers read when the process ends. The
 * override table for named programs and the document opener share one mutex.
 */
#include "platform/win32/Process.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Environment.h"
#include "platform/win32/Errors.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/Paths.h"
#include "platform/win32/ProcessIdentity.h"
#include "platform/win32/Profile.h"
#include "platform/win32/TextUtil.h"
#include "platform/win32/WindowRegistry.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <map>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn, so every started program gets this process's current environment.
extern char** environ;

namespace win32 {

namespace {

// Returns -1 when the kernel refuses. A child whose pidfd failed is still tracked by pid, and
// ProcessObject then signals it with kill.
int PidfdOpen(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}
// Signalling through the pidfd reaches exactly the process it was opened for, even if its pid has
// since been reused.
int PidfdSignal(int pidfd, int signal)
{
    return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

// The identity of a running executable: its file, so that a process id that
// now runs something else is recognised.
struct ExecutableIdentity {
    dev_t device { 0 };
    ino_t inode { 0 };
    bool known { false };
};

// stat follows the /proc exe link to the executable's file. The result is unknown when the process
// is gone or the link cannot be read.
ExecutableIdentity IdentityOfProcess(pid_t pid)
{
    struct stat info { };
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    if (stat(link.c_str(), &info) != 0)
        return {};
    return ExecutableIdentity { info.st_dev, info.st_ino, true };
}

ExecutableIdentity IdentityOfFile(const std::string& hostPath)
{
    struct stat info { };
    if (stat(hostPath.c_str(), &info) != 0)
        return {};
    return ExecutableIdentity { info.st_dev, info.st_ino, true };
}

// An unknown identity on either side never matches, so a failed stat counts as a different
// program.
bool SameIdentity(const ExecutableIdentity& a, const ExecutableIdentity& b)
{
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

// Exit codes asked for by TerminateProcess, by process id, so that every
// handle to the process reports the same code.
std::mutex g_terminationMutex;
// Written by Terminate and read without removal by CodeForSignal and WatchOther. An entry is
// erased only when Spawn reuses its pid.
std::map<pid_t, UINT> g_requestedExitCodes;

// With forget set, the entry is erased after it is read.
std::optional<UINT> RequestedExitCode(pid_t pid, bool forget)
{
    std::lock_guard lock(g_terminationMutex);
    auto found = g_requestedExitCodes.find(pid);
    if (found == g_requestedExitCodes.end())
        return std::nullopt;
    UINT code = found->second;
    if (forget)
        g_requestedExitCodes.erase(found);
    return code;
}

class ProcessObject final : public CompletionObject {
public:
    // A child is known by its pidfd alone; a process opened by id must also
    // still run the executable it ran when it was opened.
    ProcessObject(pid_t pid, int pidfd, std::optional<ExecutableIdentity> identity)
        : m_pid(pid)
        , m_pidfd(pidfd)
        , m_identity(identity)
    {
    }
    ~ProcessObject() override
    {
        if (m_pidfd >= 0)
            close(m_pidfd);
    }
    pid_t Pid() const { return m_pid; }

    // The code is stored before the signal is sent, so a watcher that sees the end at once still
    // finds it. A process opened by id is refused once its pid runs a different executable.
    bool Terminate(UINT exitCode)
    {
        if (Done() || (m_identity && !SameIdentity(IdentityOfProcess(m_pid), *m_identity))) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        {
            std::lock_guard lock(g_terminationMutex);
            g_requestedExitCodes[m_pid] = exitCode;
        }
        // A child without a pidfd falls back to kill by pid.
        int result = m_pidfd >= 0 ? PidfdSignal(m_pidfd, SIGKILL) : kill(m_pid, SIGKILL);
        if (result != 0) {
            SetLastError(ErrorFromErrno(errno));
            return false;
        }
        return true;
    }

    // The exit code to report for a child that ended by a signal. The signal is kept unless it
    // was TerminateProcess's own, which reports the code asked for.
    DWORD CodeForSignal(int signal)
    {
        auto requested = RequestedExitCode(m_pid, false);
        if (requested)
            return *requested;
        m_endSignal = signal;
        return static_cast<DWORD>(128 + signal);
    }
    int EndSignal() const { return m_endSignal; }

private:
    pid_t m_pid;
    int m_pidfd;
    std::optional<ExecutableIdentity> m_identity;
    // Atomic because the watcher thread writes it while handle callers read it.
    std::atomic<int> m_endSignal { 0 };
};

// Reaps a child and marks its object done; runs on after the handle is closed.
void WatchChild(std::shared_ptr<ProcessObject> process)
{
    // The lambda holds a shared_ptr, so the object lives on until the child is reaped even after
    // every handle is closed.
    std::thread([process] {
        int status = 0;
        // Only EINTR is retried.
        while (waitpid(process->Pid(), &status, 0) < 0 && errno == EINTR) {
        }
        // A status that is neither an exit nor a signal goes to CodeForSignal(0), which gives 128
        // unless TerminateProcess asked for a code.
        DWORD code = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                       : process->CodeForSignal(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        process->Complete(code);
    }).detach();
}

// Watches a process that is not our child until it ends or the handle goes.
void WatchOther(const std::shared_ptr<ProcessObject>& process, int pidfd)
{
    // Holding only a weak pointer lets the thread end within one 250 ms poll timeout after the
    // last handle goes.
    std::weak_ptr<ProcessObject> weak = process;
    // A copy of the descriptor, because the object's destructor closes its own pidfd while this
    // thread may still poll. The thread closes the copy itself.
    int watchFd = fcntl(pidfd, F_DUPFD_CLOEXEC, 0);
    std::thread([weak, watchFd] {
        for (;;) {
            pollfd entry { watchFd, POLLIN, 0 };
            int ready = poll(&entry, 1, 250);
            auto process = weak.lock();
            if (!process)
                break;
            // The pidfd turns readable when the process ends. Its real exit code cannot be read
            // here, so 0 is reported unless a code was requested.
            if (ready > 0) {
                // The code is known only when it was asked for here.
                process->Complete(RequestedExitCode(process->Pid(), false).value_or(0));
                break;
            }
        }
        close(watchFd);
    }).detach();
}

std::mutex g_processTableMutex;
std::map<std::string, std::string> g_knownOverrides; // lower-cased name -> host path
std::string g_opener;

// Lower-cases the name and drops ".exe" when something precedes it: "CALC.EXE" gives "calc", while
// ".exe" stays ".exe".
std::string KnownName(std::string_view name)
{
    std::string lower;
    for (char c : name)
        lower += AsciiLower(c);
    if (lower.size() > 4 && lower.ends_with(".exe"))
        lower.resize(lower.size() - 4);
    return lower;
}

// True only for a regular file that this process may execute.
bool IsExecutableFile(const std::string& hostPath)
{
    struct stat info { };
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(hostPath.c_str(), X_OK) == 0;
}

// Searches the PATH folders in order, falling back to "/usr/bin:/bin" when PATH is unset. Empty
// and relative entries are skipped, so "/usr/bin::bin" checks only /usr/bin.
std::optional<std::string> FindOnSearchPath(std::string_view program)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        auto colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        // With no colon left, the final segment uses up the rest.
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
        if (folder.empty() || folder.front() != '/')
            continue;
        std::string candidate = std::string(folder) + "/" + std::string(program);
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

// argv points into `arguments`, which must stay alive until posix_spawn returns. On failure it
// returns null with the last error set, ENOENT becoming ERROR_FILE_NOT_FOUND.
HANDLE Spawn(const std::string& executable, std::span<const std::string> arguments, const std::string& hostFolder,
    DWORD* processId)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty folder leaves the child in this process's host folder.
    if (!hostFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, hostFolder.c_str());
    // A started program gets the standard streams and nothing else: a descriptor it kept (a store's
    // lock, a socket) would outlive this process in it and in everything it starts in turn.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // The child gets SIGPIPE back at its default action and an empty signal mask, whatever this
    // process ignores or blocks.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    int error = posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        SetLastError(error == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(error));
        return nullptr;
    }
    RequestedExitCode(pid, true); // left by an earlier process with this id
    // No identity is stored: a child is known by its pidfd alone.
    auto process = std::make_shared<ProcessObject>(pid, PidfdOpen(pid), std::nullopt);
    WatchChild(process);
    if (processId)
        *processId = static_cast<DWORD>(pid);
    SetLastError(ERROR_SUCCESS);
    return NewHandle(std::move(process));
}

// An empty folder means the current Windows folder. The result is empty when the folder cannot be
// resolved, with the last error set by HostPathOf.
std::optional<std::string> WorkingHostFolder(std::string_view workingFolder)
{
    std::string folder = workingFolder.empty() ? CurrentWindowsFolder() : std::string(workingFolder);
    return HostPathOf(folder);
}

bool IsSafeAddress(std::string_view text)
{
    for (const char* scheme : { "http://", "https://", "ftp://", "mailto:", "file://" }) {
        std::string_view prefix = scheme;
        if (text.size() > prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix))
            return true;
    }
    return false;
}

}

// A name starting with "/" is taken as a host path as it stands. Anything else is resolved as a
// Windows path for reading: "C:\Tools\app.exe" gives its host file if executable, or else that
// file without ".exe" if that one is.
std::optional<std::string> ProgramHostPath(std::string_view program)
{
    if (program.empty())
        return std::nullopt;
    if (program.front() == '/') {
        std::string host(program);
        return IsExecutableFile(host) ? std::optional(host) : std::nullopt;
    }
    auto host = HostPathOf(program);
    if (!host)
        return std::nullopt;
    if (IsExecutableFile(*host))
        return host;
    // Host programs carry no ".exe".
    if (host->size() > 4 && EqualsIgnoringCase(std::string_view(*host).substr(host->size() - 4), ".exe")) {
        std::string bare = host->substr(0, host->size() - 4);
        if (IsExecutableFile(bare))
            return bare;
    }
    return std::nullopt;
}

// Matches when the process's executable is the same file, or when ProcessRunsReplacedFile accepts
// it.
bool ProcessRunsProgram(DWORD processId, std::string_view program)
{
    auto host = ProgramHostPath(program);
    return host
        && (SameIdentity(IdentityOfProcess(static_cast<pid_t>(processId)), IdentityOfFile(*host))
            || ProcessRunsReplacedFile(processId, *host));
}

HANDLE OpenProgramProcess(DWORD processId, std::string_view program)
{
    auto host = ProgramHostPath(program);
    if (!host) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // OpenProcess ignores the access and inherit arguments.
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
    if (process == nullptr)
        return nullptr;
    // Checked after the handle exists: from here on it stays the same process.
    if (!ProcessRunsProgram(processId, program)) {
        CloseHandle(process);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return process;
}

// arguments[0] names the program, as a Windows or absolute host path. It fails with
// ERROR_FILE_NOT_FOUND when no executable is found and ERROR_DIRECTORY when the working folder
// does not resolve.
HANDLE StartProcess(std::span<const std::string> arguments, std::string_view workingFolder, DWORD* processId)
{
    if (arguments.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto executable = ProgramHostPath(arguments[0]);
    if (!executable) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    auto folder = WorkingHostFolder(workingFolder);
    if (!folder) {
        SetLastError(ERROR_DIRECTORY);
        return nullptr;
    }
    // The arguments go on unchanged, so the child's argv[0] is the name as given, not the host
    // path.
    return Spawn(*executable, arguments, *folder, processId);
}

HANDLE OpenDocument(std::string_view windowsPathOrAddress, std::string_view workingFolder)
{
    std::string target;
    if (IsSafeAddress(windowsPathOrAddress)) {
        target = std::string(windowsPathOrAddress);
    } else {
        // Any other text holding "://" is refused rather than read as a path.
        if (windowsPathOrAddress.find("://") != std::string_view::npos) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        auto host = HostPathOf(windowsPathOrAddress);
        if (!host)
            return nullptr;
        struct stat info { };
        // A path must name something that exists before any opener is started.
        if (stat(host->c_str(), &info) != 0) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        target = *host;
    }
    std::string opener;
    {
        std::lock_guard lock(g_processTableMutex);
        opener = g_opener;
    }
    // A bare name is looked for on the search path.
    if (opener.empty() || opener.find('/') == std::string::npos) {
        auto found = FindOnSearchPath(opener.empty() ? "xdg-open" : opener);
        opener = found.value_or(std::string());
    }
    if (opener.empty() || !IsExecutableFile(opener)) {
        SetLastError(ERROR_NO_ASSOCIATION); // nothing on this desktop opens documents
        return nullptr;
    }
    // A working folder that does not resolve is not fatal: the opener then runs in this process's
    // folder.
    auto folder = WorkingHostFolder(workingFolder);
    // The target is a host path (starting with "/") or an address with a known
    // scheme, so the opener can never take it for an option.
    std::vector<std::string> arguments { opener, target };
    return Spawn(opener, arguments, folder ? *folder : std::string(), nullptr);
}

// Looks in three places in order: the overrides, the [Programs] section of programs.ini under
// DataRoot, and the built-in candidates found on PATH. A program found in the file but not
// executable gives nothing, without falling back to the candidates.
std::optional<std::string> KnownProgram(std::string_view name)
{
    std::string key = KnownName(name);
    {
        std::lock_guard lock(g_processTableMutex);
        if (auto found = g_knownOverrides.find(key); found != g_knownOverrides.end())
            return found->second.empty() ? std::nullopt : std::optional(found->second);
    }
    std::string text;
    if (ReadHostFile(DataRoot() + "/programs.ini", text)) {
        std::string value;
        if (ProfileText(text).Find("Programs", key, value) && !value.empty())
            return IsExecutableFile(value) ? std::optional(value) : std::nullopt;
    }
    static const std::map<std::string, std::vector<const char*>> kCandidates = {
        { "calc", { "gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc" } },
        { "mspaint", { "kolourpaint", "pinta", "mtpaint", "gimp" } },
        { "wordpad", { "abiword", "lowriter", "gedit", "mousepad", "kwrite" } },
    };
    auto candidates = kCandidates.find(key);
    if (candidates == kCandidates.end())
        return std::nullopt;
    for (const char* candidate : candidates->second) {
        if (auto found = FindOnSearchPath(candidate))
            return found;
    }
    return std::nullopt;
}

HANDLE StartKnownProgram(std::string_view name, std::string_view document)
{
    auto program = KnownProgram(name);
    if (!program) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::vector<std::string> arguments { *program };
    // The document is passed as a host path. If it does not resolve, nothing is started.
    if (!document.empty()) {
        auto host = HostPathOf(document);
        if (!host)
            return nullptr;
        arguments.push_back(*host);
    }
    auto folder = WorkingHostFolder({});
    return Spawn(*program, arguments, folder ? *folder : std::string(), nullptr);
}

// An empty host path removes the override, so the file and the built-in candidates apply again.
void SetKnownProgram(std::string_view name, std::string hostPath)
{
    std::lock_guard lock(g_processTableMutex);
    std::string key = KnownName(name);
    if (hostPath.empty())
        g_knownOverrides.erase(key);
    else
        g_knownOverrides[key] = std::move(hostPath);
}

// A value without "/" is looked up on PATH when a document is opened; empty means xdg-open.
void SetDocumentOpener(std::string hostPath)
{
    std::lock_guard lock(g_processTableMutex);
    g_opener = std::move(hostPath);
}

}

using namespace win32;

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

// Flushes every stdio stream and removes the window endpoint before _exit, which runs no atexit
// handlers or static destructors.
void ExitProcess(UINT exitCode)
{
    std::fflush(nullptr);
    RemoveWindowEndpoint();
    _exit(static_cast<int>(exitCode));
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode)
{
    auto process = LookupHandleAs<ProcessObject>(handle);
    if (!process || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = process->ExitCode();
    return TRUE;
}

namespace win32 {

// Gives a signal only once the process is done and ended by a signal that TerminateProcess did not
// send.
std::optional<int> ProcessEndSignal(HANDLE process)
{
    auto object = LookupHandleAs<ProcessObject>(process);
    if (!object || !object->Done() || object->EndSignal() == 0)
        return std::nullopt;
    return object->EndSignal();
}

}

BOOL TerminateProcess(HANDLE handle, UINT exitCode)
{
    auto process = LookupHandleAs<ProcessObject>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return process->Terminate(exitCode) ? TRUE : FALSE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId)
{
    pid_t pid = static_cast<pid_t>(processId);
    if (pid <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The pidfd is taken first, so the checks below and every later signal concern one and the
    // same process.
    int pidfd = PidfdOpen(pid);
    if (pidfd < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    struct stat owner { };
    std::string proc = "/proc/" + std::to_string(pid);
    // Processes whose /proc entry belongs to another user are refused.
    if (stat(proc.c_str(), &owner) != 0 || owner.st_uid != getuid()) {
        close(pidfd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // The identity captured here is what Terminate compares against later.
    ExecutableIdentity identity = IdentityOfProcess(pid);
    if (!identity.known) {
        close(pidfd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto process = std::make_shared<ProcessObject>(pid, pidfd, identity);
    // The pidfd passes into the object, which closes it. WatchOther works on its own copy.
    WatchOther(process, pidfd);
    return NewHandle(std::move(process));
}

DWORD GetProcessId(HANDLE handle)
{
    auto process = LookupHandleAs<ProcessObject>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(process->Pid());
}
