// The temporary files of copies whose process was killed half-way: removed when a listing meets
// them or at the next start, never while their process runs, and nothing else of the folder.
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Files.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/Process.h"
#include "platform/win32/StaleTemporaries.h"
#include "platform/win32/Threads.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace win32;
using win32::test::TempDrive;

namespace {

std::set<std::string> StaleTestNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs the helper that copies C:\big.bin to C:\<to> and is killed half-way: its process id.
pid_t CopyAndBeKilled(const TempDrive& drive, const char* to)
{
    std::vector<std::string> arguments { WIN32_TEST_HELPER, "copy-killed", drive.C(), "big.bin", to };
    DWORD id = 0;
    HANDLE process = StartProcess(arguments, {}, &id);
    EXPECT_NE(process, nullptr);
    if (process == nullptr)
        return 0;
    EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
    CloseHandle(process);
    return static_cast<pid_t>(id);
}

class StaleTemporaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(drive.C() + "/out");
        std::ofstream(drive.C() + "/big.bin").close();
        ASSERT_EQ(truncate((drive.C() + "/big.bin").c_str(), off_t(4 * kCopyChunkBytes)), 0);
    }
    std::string Journals() const { return drive.Base() + "/data/tarvik/temporaries"; }

    TempDrive drive;
};

TEST_F(StaleTemporaries, AListingRemovesThoseOfEndedProcessesOnly)
{
    const pid_t killed = CopyAndBeKilled(drive, "out\\big.bin");
    const std::string left = ".~tarvik-" + std::to_string(killed) + "-1";
    ASSERT_EQ(StaleTestNames(drive.C() + "/out"), (std::set<std::string> { left })) << "the copy left its temporary";
    const std::string out = drive.C() + "/out/";
    // What may look alike stays: other names, a folder of the name, and the temporaries of
    // processes that run (this one, and the first of the system).
    const std::string dead = std::to_string(killed);
    const std::set<std::string> kept { ".~tarvik-" + dead, ".~tarvik-" + dead + "-x", "~tarvik-" + dead + "-1",
        ".~tarvik-" + dead + "-1.txt", ".~tarvik--1", ".~tarvik-" + std::to_string(getpid()) + "-7", ".~tarvik-1-2",
        ".~tarvik-" + dead + "-3", ".~tarvik-0" + dead + "-1", ".~tarvik-" + dead + "-0", ".~tarvik-" + dead + "-007",
        ".~tarvik-2147483647-1" };
    for (const std::string& name : kept) {
        if (name.ends_with("-3"))
            std::filesystem::create_directory(out + name);
        else
            TempDrive::WriteHostFile(out + name, "keep");
    }
    std::set<std::string> listed;
    WIN32_FIND_DATA find {};
    HANDLE search = FindFirstFile("C:\\out\\*.*", &find);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        listed.insert(find.cFileName);
    } while (FindNextFile(search, &find));
    FindClose(search);
    EXPECT_FALSE(listed.contains(left));
    EXPECT_EQ(StaleTestNames(out), kept);
}

// A temporary's name is ".~tarvik-<pid>-<n>" exactly as the suite writes it: a process id the
// system can give and a counter from 1, both without sign or leading zeros. Any other name is a
// user's own file, however alike.
TEST(StaleTemporaryNames, OnlyNamesAsTheSuiteWritesThemHaveAnOwner)
{
    long long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    ASSERT_GT(pidMax, 300);
    const std::string highest = std::to_string(pidMax - 1);
    struct Case {
        std::string name;
        std::optional<pid_t> owner;
    };
    const Case cases[] = {
        { ".~tarvik-300-1", 300 },
        { ".~tarvik-1-4294967295", 1 },
        { ".~tarvik-" + highest + "-12", pid_t(pidMax - 1) },
        { ".~tarvik-0300-1", std::nullopt },
        { ".~tarvik-300-0", std::nullopt },
        { ".~tarvik-300-007", std::nullopt },
        { ".~tarvik-0-1", std::nullopt },
        { ".~tarvik-" + std::to_string(pidMax) + "-1", std::nullopt },
        { ".~tarvik-2147483647-1", std::nullopt },
        { ".~tarvik-99999999999999999-1", std::nullopt },
        { ".~tarvik-300-4294967296", std::nullopt },
        { ".~tarvik-300--5", std::nullopt },
        { ".~tarvik--300-1", std::nullopt },
        { ".~tarvik-+300-1", std::nullopt },
        { ".~tarvik-300-+1", std::nullopt },
        { ".~tarvik- 300-1", std::nullopt },
        { ".~tarvik-300-1 ", std::nullopt },
        { ".~tarvik-300-1-2", std::nullopt },
        { ".~tarvik-300-", std::nullopt },
        { ".~tarvik--1", std::nullopt },
        { ".~Tarvik-300-1", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemporaryNameOwner(c.name), c.owner) << c.name;
}

TEST_F(StaleTemporaries, TheNextStartRemovesThoseOfRunsThatEndedWithoutTidyingUp)
{
    const pid_t killed = CopyAndBeKilled(drive, "out\\big.bin");
    const std::string journal = Journals() + "/" + std::to_string(killed);
    ASSERT_TRUE(TempDrive::HostExists(journal)) << "the killed copy noted where it wrote";
    // A run that still goes keeps its record.
    TempDrive::WriteHostFile(Journals() + "/1", drive.C() + "/out\n");
    TempDrive::WriteHostFile(drive.C() + "/out/.~tarvik-1-4", "live");

    EXPECT_EQ(RemoveTemporariesOfEndedRuns(), 1);
    EXPECT_EQ(StaleTestNames(drive.C() + "/out"), (std::set<std::string> { ".~tarvik-1-4" }));
    EXPECT_FALSE(TempDrive::HostExists(journal));
    EXPECT_TRUE(TempDrive::HostExists(Journals() + "/1"));

    // This process notes its own folders, once each.
    ASSERT_TRUE(CopyFile("C:\\big.bin", "C:\\out\\copy.bin", TRUE));
    ASSERT_TRUE(CopyFile("C:\\big.bin", "C:\\out\\again.bin", TRUE));
    EXPECT_EQ(TempDrive::ReadHostFile(Journals() + "/" + std::to_string(getpid())), drive.C() + "/out\n");
}

// A build tool that keeps no records saves as any program does and leaves nothing under the data
// root, not even the records' folder.
TEST_F(StaleTemporaries, AToolThatKeepsNoRecordsWritesNothingUnderTheDataRoot)
{
    const std::string target = drive.C() + "/out/made.bin";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeepNoTemporaryRecords();
        const bool saved = ReplaceHostFile(target, "made", 4);
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    EXPECT_EQ(TempDrive::ReadHostFile(target), "made");
    EXPECT_FALSE(TempDrive::HostExists(Journals())) << "the tool made the records' folder";
}

// A save named from the working folder (the programs name their databases from their own folder)
// is noted by the folder's whole name: the next start sweeps from another working folder.
TEST_F(StaleTemporaries, FoldersNamedFromTheWorkingFolderAreNotedWhole)
{
    std::filesystem::create_directories(drive.C() + "/Zolt");
    const std::filesystem::path before = std::filesystem::current_path();
    struct Case {
        const char* working;
        const char* named;
    };
    for (const Case c : { Case { "/Zolt", "../out/FileSystem.zydb" }, Case { "", "out/FileSystem.zydb" },
             Case { "/out", "FileSystem.zydb" } }) {
        std::filesystem::current_path(drive.C() + c.working);
        TemporaryNameBeside(c.named);
    }
    std::filesystem::current_path(before);

    const std::string journal = TempDrive::ReadHostFile(Journals() + "/" + std::to_string(getpid()));
    std::size_t lines = 0;
    for (std::size_t start = 0; start < journal.size(); start = journal.find('\n', start) + 1) {
        const std::string line = journal.substr(start, journal.find('\n', start) - start);
        ++lines;
        EXPECT_TRUE(line.starts_with('/')) << line;
        EXPECT_TRUE(std::filesystem::equivalent(line, drive.C() + "/out")) << line;
    }
    EXPECT_EQ(lines, 3u) << journal;
}

} // namespace
