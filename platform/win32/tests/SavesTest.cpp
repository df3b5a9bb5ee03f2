// Every call that rewrites a file, against targets it must leave alone.

#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace win32;
using win32::test::TempDrive;

namespace {

// Each test gets its own temporary drive; file faults injected by a test are cleared afterwards,
// so one not triggered cannot fire in a later test.
class Saves : public ::testing::Test {
protected:
    void TearDown() override { ClearFileFaults(); }
    TempDrive drive;
};

// Uses lstat, so a symbolic link reports its own mode, not its target's. A missing path gives 0,
// for which S_ISLNK and S_ISREG are false.
mode_t ModeOf(const std::string& path)
{
    struct stat info { };
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// Counts the direct entries of a folder. A save that leaves a temporary file beside its target
// raises this count.
std::size_t EntriesIn(const std::string& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// Each call must fail with ERROR_ACCESS_DENIED against a 0444 target and leave the target, its
// mode, the source and the folder's entry count as they were.
TEST_F(Saves, ReadOnlyTargetsAreNeitherReplacedNorWritten)
{
    const std::string target = drive.C() + "/ro.ini";
    struct Call {
        const char* what;
        std::function<BOOL()> call;
    };
    const Call calls[] = {
        { "profile write", [] { return WritePrivateProfileString("A", "b", "c", "C:\\ro.ini"); } },
        { "profile key removal", [] { return WritePrivateProfileString("A", "keep", nullptr, "C:\\ro.ini"); } },
        { "move replacing", [] { return MoveFileEx("C:\\source.ini", "C:\\ro.ini", MOVEFILE_REPLACE_EXISTING); } },
        { "move across devices replacing", [] {
             // The move is made to fail with EXDEV, so MOVEFILE_COPY_ALLOWED takes the copy path,
             // which must refuse the read-only target as well.
             InjectFileFault(FileOperation::Move, 1, EXDEV);
             return MoveFileEx("C:\\source.ini", "C:\\ro.ini", MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
         } },
        { "copy replacing", [] { return CopyFile("C:\\source.ini", "C:\\ro.ini", FALSE); } },
        { "whole-file save", [] { return ReplaceFileContents("C:\\ro.ini", "new", 3); } },
        { "save by name", [] { return ReplaceFileAtName("C:\\ro.ini", "new", 3); } },
        { "open to write", [] { return OpenFile("C:\\ro.ini", "wb") != nullptr; } },
        { "open to append", [] { return OpenFile("C:\\ro.ini", "ab") != nullptr; } },
        { "open to update", [] { return OpenFile("C:\\ro.ini", "r+b") != nullptr; } },
        { "delete", [] { return DeleteFile("C:\\ro.ini"); } },
    };
    // The source and target are rewritten on each pass, so no call sees what an earlier one left.
    for (const auto& call : calls) {
        SCOPED_TRACE(call.what);
        TempDrive::WriteHostFile(drive.C() + "/source.ini", "[A]\nb=source\n");
        TempDrive::WriteHostFile(target, "[A]\nkeep=1\n");
        ASSERT_EQ(chmod(target.c_str(), 0444), 0);
        // Counted after the target exists, so any extra entry after the call is something the call
        // left behind.
        const std::size_t entries = EntriesIn(drive.C());
        // Clearing the last error first means a code left by an earlier call cannot satisfy the
        // ERROR_ACCESS_DENIED check.
        SetLastError(0);
        EXPECT_FALSE(call.call());
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(TempDrive::ReadHostFile(target), "[A]\nkeep=1\n");
        EXPECT_EQ(ModeOf(target) & 0777, 0444u);
        EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/source.ini"), "[A]\nb=source\n");
        EXPECT_EQ(EntriesIn(drive.C()), entries) << "no temporary file is left";
        // The write permission is restored before the target is unlinked at the end of each pass.
        ASSERT_EQ(chmod(target.c_str(), 0644), 0);
        ASSERT_EQ(unlink(target.c_str()), 0);
    }
}

// What may stand at the target's name, and what the whole-file saves do with it.
enum class Kind { Regular,
    Missing,
    Folder,
    Fifo,
    Socket,
    Device,
    LinkToFile,
    LinkOutside,
    DanglingLink };

// One row of the target table: a label, what MakeTarget builds at the path, and whether a
// whole-file save is expected to succeed.
struct TargetCase {
    const char* what;
    Kind kind;
    bool saved; // the new contents arrive (through a link: in the file it names)
};

// Only a regular file, a missing name and a link to a file inside the drive count as saved;
// special files and links that leave the drive or lead nowhere are refused.
constexpr TargetCase kTargets[] = {
    { "regular file", Kind::Regular, true },
    { "missing", Kind::Missing, true },
    { "folder", Kind::Folder, false },
    { "FIFO", Kind::Fifo, false },
    { "socket", Kind::Socket, false },
    { "device", Kind::Device, false },
    { "link to a file on the drive", Kind::LinkToFile, true },
    { "link to a file off the drive", Kind::LinkOutside, false },
    { "dangling link", Kind::DanglingLink, false },
};

// Makes the target; false when the host does not allow it here (a device node
// needs the privilege to make one).
constexpr const char* kOld = "[A]\r\nb=old\r\n";
// Both contents use CRLF line ends, and kNew is the file a profile write of A/b=c is expected to
// produce from kOld.
constexpr const char* kNew = "[A]\r\nb=c\r\n";
// Neither what a new file gets nor what a copy is made with: a replace must carry it over.
constexpr mode_t kOldMode = 0640;

// Builds the target of the given kind at path. It returns false when the host refuses, which the
// callers accept only for a device.
bool MakeTarget(Kind kind, const std::string& path, const TempDrive& drive)
{
    switch (kind) {
    case Kind::Regular:
        TempDrive::WriteHostFile(path, kOld);
        return chmod(path.c_str(), kOldMode) == 0;
    case Kind::Missing:
        return true;
    case Kind::Folder:
        // A folder of the target's name is made empty, so remove_all can clear it at the end of
        // the pass.
        return mkdir(path.c_str(), 0700) == 0;
    case Kind::Fifo:
        return mkfifo(path.c_str(), 0600) == 0;
    case Kind::Socket: {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        // Binding a Unix socket creates the socket file at the path; closing the descriptor
        // afterwards leaves that file in place.
        bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
        return made;
    }
    case Kind::Device:
        // The null device's numbers, in a temporary folder.
        return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case Kind::LinkToFile:
        TempDrive::WriteHostFile(drive.C() + "/real.ini", kOld);
        // The link's target is relative, so it resolves to real.ini in the link's own folder,
        // inside the drive.
        return chmod((drive.C() + "/real.ini").c_str(), kOldMode) == 0 && symlink("real.ini", path.c_str()) == 0;
    case Kind::LinkOutside:
        TempDrive::WriteHostFile(drive.Outside() + "/real.ini", kOld);
        // An absolute link to a file under Outside(), beyond the drive, that holds kOld.
        return symlink((drive.Outside() + "/real.ini").c_str(), path.c_str()) == 0;
    case Kind::DanglingLink:
        // This link names a file that does not exist; the tests check that no save creates it.
        return symlink((drive.C() + "/nowhere.ini").c_str(), path.c_str()) == 0;
    }
    return false;
}

// Runs both whole-file saves against every target kind; a link to a file on the drive is written
// through, and every refused kind is left untouched.
TEST_F(Saves, WholeFileSavesReplaceOnlyRegularFiles)
{
    struct Save {
        const char* what;
        std::function<BOOL()> call;
    };
    const Save saves[] = {
        { "whole-file save", [] { return ReplaceFileContents("C:\\target.ini", kNew, std::strlen(kNew)); } },
        { "profile write", [] { return WritePrivateProfileString("A", "b", "c", "C:\\target.ini"); } },
    };
    const std::string path = drive.C() + "/target.ini";
    for (const auto& save : saves) {
        for (const auto& target : kTargets) {
            SCOPED_TRACE(testing::Message() << save.what << ", " << target.what);
            // Only a device may fail to be made, for lack of privilege; that case is skipped, and
            // any other failure is reported.
            if (!MakeTarget(target.kind, path, drive)) {
                EXPECT_EQ(target.kind, Kind::Device) << "cannot make the target";
                continue;
            }
            // Taken before the call, so a refused save can be checked to leave even the file type
            // and mode bits the same.
            const mode_t before = ModeOf(path);
            const std::size_t entries = EntriesIn(drive.C());
            SetLastError(0);
            EXPECT_EQ(save.call(), target.saved ? TRUE : FALSE);
            // Writing through the link means the link itself stays and real.ini, with its 0640
            // mode, gets the new contents.
            if (target.kind == Kind::LinkToFile) {
                EXPECT_TRUE(S_ISLNK(ModeOf(path))) << "the link stays";
                EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/real.ini"), kNew);
                EXPECT_EQ(ModeOf(drive.C() + "/real.ini") & 07777, kOldMode) << "the mode stays";
            } else if (target.saved) {
                EXPECT_EQ(TempDrive::ReadHostFile(path), kNew);
                // The mode is checked only for a regular file; a missing target is created with
                // whatever mode a new file gets.
                if (target.kind == Kind::Regular) {
                    EXPECT_EQ(ModeOf(path) & 07777, kOldMode) << "the mode stays";
                }
            } else {
                EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
                EXPECT_EQ(ModeOf(path), before) << "left as it was";
                EXPECT_EQ(EntriesIn(drive.C()), entries) << "nothing made beside it";
            }
            // Only the LinkOutside case makes the outside file; for other kinds it does not exist
            // and is expected to read as empty. Either way a save never writes there.
            EXPECT_EQ(TempDrive::ReadHostFile(drive.Outside() + "/real.ini"), target.kind == Kind::LinkOutside ? kOld : "");
            EXPECT_FALSE(TempDrive::HostExists(drive.C() + "/nowhere.ini"));
            // remove_all also clears a folder target, and removing a real.ini that is not there
            // does not fail.
            std::filesystem::remove_all(path);
            std::filesystem::remove(drive.C() + "/real.ini");
            std::filesystem::remove(drive.Outside() + "/real.ini");
        }
    }
}

// A save by name: a link there, wherever it leads, gives way to the new file, and what it named
// stays as it was; anything else that is no regular file is refused as by the other saves.
TEST_F(Saves, ASaveByNameReplacesALinkAndNeverWhatItNames)
{
    // The same targets as the whole-file saves, but a link at the name is replaced by a regular
    // file instead of being written through.
    const std::string path = drive.C() + "/target.ini";
    for (const auto& target : kTargets) {
        SCOPED_TRACE(target.what);
        if (!MakeTarget(target.kind, path, drive)) {
            EXPECT_EQ(target.kind, Kind::Device) << "cannot make the target";
            continue;
        }
        const bool link = S_ISLNK(ModeOf(path));
        // Example: LinkOutside has saved false in the table, but its path is a link, so this save
        // is expected to succeed; the outside file keeps kOld and the path becomes a regular file.
        const bool saved = target.saved || link;
        const mode_t before = ModeOf(path);
        const std::size_t entries = EntriesIn(drive.C());
        SetLastError(0);
        EXPECT_EQ(ReplaceFileAtName("C:\\target.ini", kNew, std::strlen(kNew)), saved ? TRUE : FALSE);
        if (saved) {
            // After a save by name the path is a regular file even where a link stood, since the
            // link itself is replaced.
            EXPECT_TRUE(S_ISREG(ModeOf(path))) << "a regular file of that name";
            EXPECT_EQ(TempDrive::ReadHostFile(path), kNew);
            if (target.kind == Kind::Regular) {
                EXPECT_EQ(ModeOf(path) & 07777, kOldMode) << "the mode stays";
            }
        } else {
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
            EXPECT_EQ(ModeOf(path), before) << "left as it was";
            EXPECT_EQ(EntriesIn(drive.C()), entries) << "nothing made beside it";
        }
        // The file a link named keeps its old contents and mode, in contrast with the whole-file
        // saves, which write through the link.
        if (target.kind == Kind::LinkToFile) {
            EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/real.ini"), kOld);
            EXPECT_EQ(ModeOf(drive.C() + "/real.ini") & 07777, kOldMode);
        }
        EXPECT_EQ(TempDrive::ReadHostFile(drive.Outside() + "/real.ini"), target.kind == Kind::LinkOutside ? kOld : "");
        EXPECT_FALSE(TempDrive::HostExists(drive.C() + "/nowhere.ini"));
        std::filesystem::remove_all(path);
        std::filesystem::remove(drive.C() + "/real.ini");
        std::filesystem::remove(drive.Outside() + "/real.ini");
    }
}

// A failed write while making a new file must leave neither the file nor a temporary, and an
// existing file must keep its contents.
TEST_F(Saves, AFailedSaveOfANewFileLeavesNoFile)
{
    struct Save {
        const char* what;
        std::function<BOOL()> call;
    };
    const Save saves[] = {
        { "profile write", [] { return WritePrivateProfileString("A", "b", "c", "C:\\new.ini"); } },
        { "whole-file save", [] { return ReplaceFileContents("C:\\new.ini", "x", 1); } },
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        const std::size_t entries = EntriesIn(drive.C());
        // ENOSPC is injected into the write, and the check below expects it reported as
        // ERROR_DISK_FULL.
        InjectFileFault(FileOperation::Write, 1, ENOSPC);
        EXPECT_FALSE(save.call());
        EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
        EXPECT_FALSE(TempDrive::HostExists(drive.C() + "/new.ini"));
        EXPECT_EQ(EntriesIn(drive.C()), entries);
    }
    // An existing file this time, so the failed profile write must keep the old contents rather
    // than leave a partial file.
    TempDrive::WriteHostFile(drive.C() + "/old.ini", "[A]\r\nb=old\r\n");
    InjectFileFault(FileOperation::Write, 1, ENOSPC);
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "c", "C:\\old.ini"));
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/old.ini"), "[A]\r\nb=old\r\n");
}

// Runs `save` in a child process whose files may grow to `limit` bytes, so that the real write
// comes up short. Answers 0 when the call succeeded, 1 when it failed saying the file is too
// large, 2 when it failed without a last error, 4 with another one.
int UnderFileSizeLimit(rlim_t limit, const std::function<BOOL()>& save)
{
    // The limit is set in a forked child, so the parent and its test files stay free of it.
    const pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit returns short or fails instead of killing
        // the child, so the save sees the failure and can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size { limit, limit };
        // Exit code 3 means the limit could not be set.
        if (setrlimit(RLIMIT_FSIZE, &size) != 0)
            _exit(3);
        // Starting from ERROR_SUCCESS lets code 2 tell a failure that set no last error.
        SetLastError(ERROR_SUCCESS);
        const BOOL saved = save();
        const DWORD error = GetLastError();
        // _exit ends the child without running exit handlers or the test framework's teardown,
        // which belong to the parent.
        _exit(saved ? 0 : error == ERROR_FILE_TOO_LARGE ? 1
                : error == ERROR_SUCCESS                ? 2
                                                        : 4);
    }
    int status = 0;
    // -1 when the fork or the wait fails, or when the child ended by a signal and not by exit.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A real short write (the file-size limit) while a save replaces a file: the failure is reported
// as such, and the old file stays whole with its mode and nothing beside it.
TEST_F(Saves, AShortWriteLeavesTheOldFileWhole)
{
    // 64 KiB of data, far above the 4096-byte limit used below, so every save must come up short.
    const std::string large(64 * 1024, 'x');
    // Written in the parent before any limit is set; the copy source is 7 + 65536 + 2 = 65545
    // bytes.
    TempDrive::WriteHostFile(drive.C() + "/large.ini", "[A]\r\nb=" + large + "\r\n");
    struct Save {
        const char* what;
        std::function<BOOL()> call;
    };
    // The lambdas capture large by reference, so they must run while it is alive; they do, within
    // this test.
    const Save saves[] = {
        { "whole-file save", [&] { return ReplaceFileContents("C:\\target.ini", large.data(), large.size()); } },
        { "profile write", [&] { return WritePrivateProfileString("A", "b", large.c_str(), "C:\\target.ini"); } },
        { "copy replacing", [] { return CopyFile("C:\\large.ini", "C:\\target.ini", FALSE); } },
    };
    const std::string target = drive.C() + "/target.ini";
    for (const Save& save : saves) {
        SCOPED_TRACE(save.what);
        // Each save starts from kOld at mode 0640, since a successful run under the larger limit
        // replaces the target.
        TempDrive::WriteHostFile(target, kOld);
        ASSERT_EQ(chmod(target.c_str(), kOldMode), 0);
        const std::size_t entries = EntriesIn(drive.C());
        // Expected result 1: the save failed and reported ERROR_FILE_TOO_LARGE, not a generic
        // error.
        EXPECT_EQ(UnderFileSizeLimit(4096, save.call), 1);
        EXPECT_EQ(TempDrive::ReadHostFile(target), kOld);
        EXPECT_EQ(ModeOf(target) & 07777, kOldMode);
        EXPECT_EQ(EntriesIn(drive.C()), entries) << "no temporary file is left";
        // Within the limit the same call succeeds: the limit alone made it fail.
        EXPECT_EQ(UnderFileSizeLimit(1 << 20, save.call), 0);
    }
}

}
