/*
 * Helpers for the tools' tests: file bytes read and written through testkit, and two ways to run a
 * program without a shell and get its exit status. RunProgram uses posix_spawn with both output
 * streams sent to /dev/null; RunProgramWithFileSizeLimit forks so the child can ignore SIGXFSZ,
 * set RLIMIT_FSIZE and silence its output before execve. Both wait for the child and answer -1
 * when it could not be started or did not exit normally.
 */
#include "ToolTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    // An unreadable or missing file and an empty file both give an empty vector.
    return testkit::ReadFileBytes(path).value_or(std::vector<std::uint8_t> {});
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    testkit::WriteFileBytes(path, bytes);
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    // The pointers borrow the strings' buffers, so program and arguments must outlive the spawn;
    // the program path doubles as argv[0], and the list ends with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opening /dev/null onto descriptors 1 and 2 in the child keeps the program's output out of
    // the test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A child ended by a signal counts as -1, like a failed spawn.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int RunProgramWithFileSizeLimit(const std::string& program, const std::vector<std::string>& arguments, std::uint64_t bytes)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Between fork and execve the child sets its limit and descriptors, which posix_spawn's file
    // actions alone cannot do.
    const pid_t pid = fork();
    if (pid == 0) {
        // An ignored signal stays ignored across exec: a write past the limit then fails with
        // EFBIG instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are equal, so the program cannot raise its own limit back.
        const rlimit limit { rlim_t(bytes), rlim_t(bytes) };
        const int quiet = open("/dev/null", O_WRONLY);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || quiet < 0 || dup2(quiet, 1) < 0 || dup2(quiet, 2) < 0)
            _exit(127);
        execve(program.c_str(), argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
