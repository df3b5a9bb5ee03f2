/*
 * Reads what a running process costs from /proc. ReadProcessUsage walks each thread folder under
 * the process's task folder. From each one it adds the run time in schedstat and the two
 * context-switch counts in status. ResidentMegabytes reads VmRSS from the process's own status
 * file, and ProcessOf finds a process by the file its exe link points to. StatusValue does the
 * line lookup for both status readers.
 */
#include "bench/stage/ProcessUsage.h"

#include <fstream>
#include <sstream>
#include <string>

namespace bench {

namespace fs = std::filesystem;

namespace {

// A "name: value" line of a /proc status file, 0 when it is not there.
long long StatusValue(const fs::path& status, std::string_view name)
{
    std::ifstream in(status);
    std::string line;
    // The name must be followed at once by ':', so a longer name that only begins with it is
    // passed over. stoll skips the blanks after the colon and stops at the unit, so "VmRSS:   2048
    // kB" gives 2048. A file that cannot be opened reads no line and gives 0.
    while (std::getline(in, line))
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
            return std::stoll(line.substr(name.size() + 1));
    return 0;
}

} // namespace

bool ReadProcessUsage(pid_t pid, ProcessUsage& usage, std::string_view threadName)
{
    const fs::path folder = "/proc/" + std::to_string(pid);
    // Cleared first, so a process that is gone leaves zeros rather than the caller's old figures.
    usage = {};
    std::error_code error;
    bool any = false;
    // The error-code form makes a missing task folder (a process that has ended) yield no entries
    // instead of throwing, and then false is returned.
    for (const auto& task : fs::directory_iterator(folder / "task", error)) {
        long long ran = 0;
        // The first number of schedstat is the thread's time on the processor in nanoseconds. A
        // thread that ended after the listing fails this read and is skipped.
        if (!(std::ifstream(task.path() / "schedstat") >> ran))
            continue;
        any = true;
        usage.nanoseconds += ran;
        usage.wakeups += StatusValue(task.path() / "status", "voluntary_ctxt_switches")
            + StatusValue(task.path() / "status", "nonvoluntary_ctxt_switches");
        std::string name;
        // comm holds the thread name with a trailing newline, which getline drops. The match is on
        // the start of the name only.
        if (!threadName.empty() && std::getline(std::ifstream(task.path() / "comm") >> std::ws, name)
            && name.starts_with(threadName))
            usage.namedNanoseconds += ran;
    }
    return any;
}

double ResidentMegabytes(pid_t pid)
{
    const fs::path status = "/proc/" + std::to_string(pid) + "/status";
    if (!fs::exists(status))
        return -1;
    // VmRSS is in kB, so 2048 gives 2.0. A status without a VmRSS line gives 0, not a negative
    // value.
    return static_cast<double>(StatusValue(status, "VmRSS")) / 1024.0;
}

pid_t ProcessOf(const fs::path& program)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only all-digit entries of /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code unreadable;
        // A process whose exe link cannot be read gives an empty path and does not match. The
        // first match found is returned.
        if (fs::read_symlink(entry.path() / "exe", unreadable) == program)
            return static_cast<pid_t>(std::stol(name));
    }
    return -1;
}

} // namespace bench
