#pragma once

// What a running program costs, read from /proc: processor time of all its threads (and of the
// threads of one name), its wake-ups (context switches) and its resident memory; for the
// benchmarks that measure the suite's programs from outside.

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace bench {

struct ProcessUsage {
    long long nanoseconds = 0; // the scheduler's count of processor time, all threads
    long long namedNanoseconds = 0; // the same for the threads of the name asked for
    long long wakeups = 0; // context switches of all threads, voluntary or not
};

// False when the process is gone. `threadName` picks the threads counted in namedNanoseconds
// (those whose name starts with it); empty counts none.
bool ReadProcessUsage(pid_t pid, ProcessUsage& usage, std::string_view threadName = {});
// The process's resident memory in megabytes (VmRSS); negative when it is gone.
double ResidentMegabytes(pid_t pid);
// The process running the program file, -1 when none runs it.
pid_t ProcessOf(const std::filesystem::path& program);

} // namespace bench
