/*
 * Pairs a process id with the time its process started, read from "/proc/<id>/stat", so the pair
 * can tell whether an id still names the same process. IdentifyProcess parses the stat line after
 * the last ')', treats zombie and dead states as gone, and reads the start-time field.
 * ProcessLives compares a fresh identity with a stored one. OpenIdentifiedProcess makes that
 * comparison only after OpenProcess holds the handle. ProcessRunsReplacedFile instead checks the
 * "/proc/<id>/exe" link for an executable that was removed from the path it ran from.
 */
#include "platform/win32/ProcessIdentity.h"

#include "platform/win32/Errors.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {

// The fields of "/proc/<id>/stat" after the name, which is in parentheses and may hold anything.
constexpr int kStateField = 0; // field 3
// Fields are counted from the state, the first one after the name. Field 3 of the whole line is
// index 0 here, so field 22 is index 19.
constexpr int kStartTimeField = 19; // field 22

// The kernel appends this to the exe link's target once the file it names has been unlinked.
constexpr std::string_view kDeletedSuffix = " (deleted)";

std::string ProcFile(DWORD processId, const char* name)
{
    return "/proc/" + std::to_string(processId) + "/" + name;
}

// Read with the system's calls: a process that ends while its file is read fails the read (ESRCH),
// which a stream would throw for.
std::string ReadProcStat(DWORD processId)
{
    std::string text;
    const int fd = open(ProcFile(processId, "stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[1024];
    // Reads to end of file. A failed read other than EINTR empties the text, so a partial line is
    // never parsed, and an empty result means no process.
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            text.clear();
        break;
    }
    close(fd);
    return text;
}

std::string_view StatField(std::string_view afterName, int field)
{
    // Runs of spaces are skipped, so in " S 1 2" field 0 is "S" and field 2 is "2". Asking for
    // more fields than there are gives an empty view.
    std::size_t at = 0;
    for (int skipped = 0; skipped <= field; ++skipped) {
        at = afterName.find_first_not_of(' ', at);
        if (at == std::string_view::npos)
            return {};
        std::size_t const end = std::min(afterName.find(' ', at), afterName.size());
        if (skipped == field)
            return afterName.substr(at, end - at);
        at = end;
    }
    return {};
}

}

std::optional<ProcessIdentity> IdentifyProcess(DWORD processId)
{
    if (processId == 0)
        return std::nullopt;
    std::string const text = ReadProcStat(processId);
    // The name may itself hold ')', so the last one ends it. Empty text has none, and the process
    // counts as gone.
    std::size_t const nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::string_view const fields = std::string_view(text).substr(nameEnd + 1);
    std::string_view const state = StatField(fields, kStateField);
    if (state.empty() || state == "Z" || state == "X" || state == "x")
        return std::nullopt;
    std::string_view const start = StatField(fields, kStartTimeField);
    std::uint64_t ticks = 0;
    auto const [end, error] = std::from_chars(start.data(), start.data() + start.size(), ticks);
    // The whole field must be digits. An empty field or trailing characters reject the process.
    if (start.empty() || error != std::errc() || end != start.data() + start.size())
        return std::nullopt;
    return ProcessIdentity { processId, ticks };
}

bool ProcessLives(const ProcessIdentity& process)
{
    return IdentifyProcess(process.id) == process;
}

HANDLE OpenIdentifiedProcess(const ProcessIdentity& process)
{
    HANDLE handle = OpenProcess(PROCESS_ALL_ACCESS, FALSE, process.id);
    if (handle == nullptr)
        return nullptr;
    // Looked at once the handle holds the process: from here on it stays the same one.
    if (std::optional<ProcessIdentity> const now = IdentifyProcess(process.id); now != process) {
        CloseHandle(handle);
        SetLastError(now ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return handle;
}

bool ProcessRunsReplacedFile(DWORD processId, const std::string& hostPath)
{
    std::string const executable = ProcFile(processId, "exe");
    struct stat running { };
    // stat follows the link to the running file; a link count of zero means no folder holds that
    // file any more.
    if (processId == 0 || stat(executable.c_str(), &running) != 0 || running.st_nlink != 0)
        return false;
    std::error_code error;
    std::string const target = std::filesystem::read_symlink(executable, error).string();
    if (error || !target.ends_with(kDeletedSuffix))
        return false;
    // Resolving links in the given path lets it match the kernel's resolved target; any error
    // counts as no match.
    std::filesystem::path const path = std::filesystem::weakly_canonical(hostPath, error);
    return !error && path.string() == target.substr(0, target.size() - kDeletedSuffix.size());
}

}
