/*
 * Tests for starting programs on a temporary drive, where `StartProcess`, `OpenDocument` and
 * `StartKnownProgram` launch a helper program that records what it received into host files, and
 * the tests read those files back. The cases cover argument passing, working folders and lookup of
 * a program named with ".exe", exit codes, bounded waits, termination, reopening a process by id
 * only for the expected program, the document-opener and known-program tables, and the file
 * descriptors a started program inherits. `SetDocumentOpener`, `SetKnownProgram` and the helper's
 * environment variables are process-wide state, so each test that sets them clears them before it
 * ends.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace win32;
using win32::test::TempDrive;

namespace {

// Takes ownership of the handle: it waits up to ten seconds, reads the exit code and closes the
// handle, so callers must not close it again. 0xDEAD comes back for a null handle, or if
// `GetExitCodeProcess` fails. A wait that times out instead yields whatever exit code the
// still-running process reports.
DWORD RunToEnd(HANDLE process)
{
    EXPECT_NE(process, nullptr);
    if (process == nullptr)
        return 0xDEAD;
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    DWORD code = 0xDEAD;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    CloseHandle(process);
    return code;
}

TEST(Process, ArgumentsReachTheProgramAsGivenWithoutAShell)
{
    TempDrive drive;
    std::string out = drive.Base() + "/args.txt";
    // The arguments carry spaces, shell metacharacters, quotes and backslashes. The helper's
    // "args" mode writes each argument after the output path on its own line, so the expected text
    // shows every one unsplit and unexpanded.
    std::vector<std::string> arguments { WIN32_TEST_HELPER, "args", out, "two words", "; rm -rf /", "$(id)",
        "\"quoted\"", "C:\\Program Files\\x.txt" };
    EXPECT_EQ(RunToEnd(StartProcess(arguments)), 0u);
    EXPECT_EQ(TempDrive::ReadHostFile(out), "two words\n; rm -rf /\n$(id)\n\"quoted\"\nC:\\Program Files\\x.txt\n");
}

TEST(Process, ProgramsRunInTheirWorkingFolderAndAreFoundWithoutExe)
{
    TempDrive drive;
    const std::string pixmill = drive.C() + "/Program Files/Tarvik/Pixmill/Pixmill";
    // The helper is linked in under a name with no ".exe" suffix. The program name below says
    // "Pixmill.exe", so the launch succeeds only if lookup drops the suffix.
    ASSERT_EQ(symlink(WIN32_TEST_HELPER, pixmill.c_str()), 0);
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"));
    std::string out = drive.Base() + "/pwd.txt";
    std::vector<std::string> arguments { "..\\Pixmill\\Pixmill.exe", "pwd", out };
    // The second argument is a working folder, resolved against the current directory: "..\\Common
    // Files" from Zolt gives Tarvik/Common Files. With no folder given, the program runs in the
    // caller's current directory, as the next two lines check.
    EXPECT_EQ(RunToEnd(StartProcess(arguments, "..\\Common Files")), 0u);
    EXPECT_EQ(TempDrive::ReadHostFile(out), drive.C() + "/Program Files/Tarvik/Common Files");
    EXPECT_EQ(RunToEnd(StartProcess(arguments)), 0u);
    EXPECT_EQ(TempDrive::ReadHostFile(out), drive.C() + "/Program Files/Tarvik/Zolt");

    std::vector<std::string> missing { "..\\Korrel\\Korrel.exe" };
    // A missing program fails with null and ERROR_FILE_NOT_FOUND. A missing working folder also
    // fails with null.
    EXPECT_EQ(StartProcess(missing), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(StartProcess(arguments, "C:\\nowhere"), nullptr);
}

TEST(Process, ExitCodesBoundedWaitsAndTermination)
{
    TempDrive drive;
    std::vector<std::string> exit7 { WIN32_TEST_HELPER, "exit", "7" };
    EXPECT_EQ(RunToEnd(StartProcess(exit7)), 7u);

    std::vector<std::string> sleeper { WIN32_TEST_HELPER, "sleep", "20000" };
    DWORD id = 0;
    // The third argument receives the new process id, which must match what `GetProcessId` reports
    // for the returned handle.
    HANDLE process = StartProcess(sleeper, {}, &id);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(GetProcessId(process), id);
    // The sleeper is still running, so a short wait times out and its exit code reads as
    // STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(process, 50), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(ProcessRunsProgram(id, WIN32_TEST_HELPER));
    EXPECT_FALSE(ProcessRunsProgram(id, "/bin/sh"));

    // Another handle by process id, as the watchdog gets one: only for the program it expects.
    EXPECT_EQ(OpenProgramProcess(id, "/bin/sh"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE opened = OpenProgramProcess(id, WIN32_TEST_HELPER);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(TerminateProcess(opened, 1));
    EXPECT_EQ(WaitForSingleObject(opened, 10000), WAIT_OBJECT_0);
    CloseHandle(opened);
    // Termination through the second handle used code 1, and the first handle sees that same code,
    // so both handles refer to one process.
    EXPECT_EQ(RunToEnd(process), 1u);

    EXPECT_EQ(OpenProcess(PROCESS_ALL_ACCESS, FALSE, 1), nullptr) << "not this user's process";
    EXPECT_EQ(OpenProcess(PROCESS_ALL_ACCESS, FALSE, 0), nullptr);
}

TEST(Process, TerminationIsRefusedOnceTheProcessIsGone)
{
    TempDrive drive;
    std::vector<std::string> quick { WIN32_TEST_HELPER, "exit", "0" };
    HANDLE process = StartProcess(quick);
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    // Once the process has exited, termination is refused with ERROR_ACCESS_DENIED rather than
    // reported as success.
    EXPECT_FALSE(TerminateProcess(process, 5));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(process);
}

TEST(Process, DocumentsAndKnownProgramsOpenThroughTheirTables)
{
    TempDrive drive;
    std::string opened = drive.Base() + "/opened.txt";
    setenv("WIN32_TEST_OPENED", opened.c_str(), 1);
    SetDocumentOpener(WIN32_TEST_HELPER);
    TempDrive::WriteHostFile(drive.C() + "/report; rm x.rtf", "");
    EXPECT_EQ(RunToEnd(OpenDocument("C:\\report; rm x.rtf")), 0u);
    EXPECT_EQ(RunToEnd(OpenDocument("https://example.com/a b")), 0u);
    EXPECT_EQ(TempDrive::ReadHostFile(opened), drive.C() + "/report; rm x.rtf\nhttps://example.com/a b\n");

    // A scheme the opener does not accept is refused with ERROR_ACCESS_DENIED, and a missing file
    // with ERROR_FILE_NOT_FOUND; neither launches anything.
    EXPECT_EQ(OpenDocument("javascript://alert(1)"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenDocument("C:\\missing.rtf"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    SetKnownProgram("mspaint", WIN32_TEST_HELPER);
    // Lookup ignores case and a trailing ".exe", so this finds the entry set as "mspaint".
    EXPECT_EQ(KnownProgram("MSPaint.EXE"), std::optional<std::string>(WIN32_TEST_HELPER));
    // Removing the record means the next check sees only this launch's line.
    std::remove(opened.c_str());
    EXPECT_EQ(RunToEnd(StartKnownProgram("mspaint", "C:\\report; rm x.rtf")), 0u);
    EXPECT_EQ(TempDrive::ReadHostFile(opened), drive.C() + "/report; rm x.rtf\n");
    EXPECT_FALSE(KnownProgram("notepad").has_value());

    // An empty path clears the table entry. The lookup below is then answered from the [Programs]
    // section of data/tarvik/programs.ini under the drive base.
    SetKnownProgram("mspaint", "");
    mkdir((drive.Base() + "/data/tarvik").c_str(), 0700);
    TempDrive::WriteHostFile(drive.Base() + "/data/tarvik/programs.ini", "[Programs]\nwordpad=" WIN32_TEST_HELPER "\n");
    EXPECT_EQ(KnownProgram("wordpad"), std::optional<std::string>(WIN32_TEST_HELPER));
    // Clears the process-wide opener and variable so later tests start without them.
    SetDocumentOpener("");
    unsetenv("WIN32_TEST_OPENED");
}

// Files and sockets this process holds without close-on-exec (as a library might open them), one
// of them locked as a store's writer locks it: no way of starting a program hands them on.
TEST(Process, AStartedProgramHoldsOnlyTheStandardStreams)
{
    TempDrive drive;
    std::string const store = drive.Base() + "/store.db";
    int const file = ::open(store.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    // Holds an exclusive lock without waiting; a child that inherited this descriptor would keep
    // the lock alive.
    ASSERT_EQ(flock(file, LOCK_EX | LOCK_NB), 0);
    int const socket = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(socket, 0);
    std::string const descriptors = drive.Base() + "/descriptors.txt";
    // The helper appends the list of its own open descriptors here on each run, so there is one
    // line per launch.
    setenv("WIN32_TEST_DESCRIPTORS", descriptors.c_str(), 1);
    setenv("WIN32_TEST_OPENED", (drive.Base() + "/opened.txt").c_str(), 1);
    SetDocumentOpener(WIN32_TEST_HELPER);
    SetKnownProgram("calc", WIN32_TEST_HELPER);
    TempDrive::WriteHostFile(drive.C() + "/letter.txt", "");

    std::vector<std::string> const program { WIN32_TEST_HELPER, "exit", "0" };
    EXPECT_EQ(RunToEnd(StartProcess(program)), 0u);
    EXPECT_EQ(RunToEnd(OpenDocument("C:\\letter.txt")), 0u);
    EXPECT_EQ(RunToEnd(StartKnownProgram("calc", "C:\\letter.txt")), 0u);
    // One line each for the plain start, the document open and the known-program start, and each
    // line lists only 0, 1 and 2.
    EXPECT_EQ(TempDrive::ReadHostFile(descriptors), "0 1 2\n0 1 2\n0 1 2\n");

    ::close(socket);
    ::close(file);
    SetKnownProgram("calc", "");
    SetDocumentOpener("");
    unsetenv("WIN32_TEST_OPENED");
    unsetenv("WIN32_TEST_DESCRIPTORS");
}

}
