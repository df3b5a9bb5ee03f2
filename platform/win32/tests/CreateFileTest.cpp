/*
 * Tests CreateFile against the fixture's C: drive. Each test builds host files, folders, FIFOs and
 * links, then checks which dispositions and access modes give a handle and which last error each
 * refusal sets. Outcome reduces one call to a single number and closes any handle it gets.
 * TearDown clears injected file faults, so one left unused cannot hit the next test.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObjects.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace win32;
using win32::test::TempDrive;

namespace {

class CreateFileTest : public ::testing::Test {
protected:
    void TearDown() override { ClearFileFaults(); }
    // The outcome of one call: 0 when a handle came back (and was closed), else the last error.
    static DWORD Outcome(const char* path, DWORD access, DWORD disposition)
    {
        SetLastError(0);
        HANDLE file = CreateFile(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return GetLastError() == 0 ? DWORD(-1) : GetLastError();
        EXPECT_TRUE(CloseHandle(file));
        return 0;
    }
    // The member is built anew for each test, so every test starts with an empty C: beside the
    // suite layout.
    TempDrive drive;
};

TEST_F(CreateFileTest, CreateNewMakesAnEmptyFileOnlyWhereNoneIs)
{
    const std::string c = drive.C();
    EXPECT_EQ(Outcome("C:\\new.txt", GENERIC_READ | GENERIC_WRITE, CREATE_NEW), 0u);
    ASSERT_TRUE(TempDrive::HostExists(c + "/new.txt"));
    EXPECT_EQ(TempDrive::ReadHostFile(c + "/new.txt"), "");

    // Whatever holds the name, a second CREATE_NEW leaves it alone.
    TempDrive::WriteHostFile(c + "/kept.txt", "contents");
    mkdir((c + "/folder").c_str(), 0700);
    // The link names a missing target; the last check shows that CREATE_NEW did not create that
    // target through the link.
    symlink("missing", (c + "/dangling").c_str());
    for (const char* name : { "C:\\new.txt", "C:\\kept.txt", "C:\\folder", "C:\\dangling" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Outcome(name, GENERIC_READ | GENERIC_WRITE, CREATE_NEW), DWORD(ERROR_FILE_EXISTS));
    }
    EXPECT_EQ(TempDrive::ReadHostFile(c + "/kept.txt"), "contents");
    EXPECT_FALSE(TempDrive::HostExists(c + "/missing"));
}

TEST_F(CreateFileTest, DispositionsAndRefusals)
{
    const std::string c = drive.C();
    TempDrive::WriteHostFile(c + "/a.txt", "abc");
    TempDrive::WriteHostFile(c + "/ro.txt", "ro");
    chmod((c + "/ro.txt").c_str(), 0444);
    mkdir((c + "/folder").c_str(), 0700);
    // A FIFO, like a folder, must be refused rather than opened, since opening one for reading
    // could block.
    mkfifo((c + "/pipe").c_str(), 0600);

    struct Case {
        const char* path;
        DWORD access;
        DWORD disposition;
        DWORD error;
    };
    // Each row gives path, access, disposition and expected error (0 for a handle); the rows share
    // state, so made.txt exists afterwards.
    const Case cases[] {
        { "C:\\a.txt", GENERIC_READ, OPEN_EXISTING, 0 },
        { "C:\\none.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND },
        { "C:\\nowhere\\x.txt", GENERIC_WRITE, CREATE_NEW, ERROR_PATH_NOT_FOUND },
        { "C:\\folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED },
        { "C:\\pipe", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED },
        { "C:\\ro.txt", GENERIC_READ, OPEN_EXISTING, 0 },
        { "C:\\ro.txt", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED },
        { "C:\\ro.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_ACCESS_DENIED },
        { "C:\\a.txt", GENERIC_READ, 99, ERROR_INVALID_PARAMETER },
        { "C:\\made.txt", GENERIC_WRITE, OPEN_ALWAYS, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.path) + " " + std::to_string(test.disposition));
        EXPECT_EQ(Outcome(test.path, test.access, test.disposition), test.error);
    }
    // The refused write and CREATE_ALWAYS on the read-only file left its contents as they were.
    EXPECT_EQ(TempDrive::ReadHostFile(c + "/ro.txt"), "ro");
    EXPECT_TRUE(TempDrive::HostExists(c + "/made.txt"));

    // CREATE_ALWAYS and TRUNCATE_EXISTING empty a file that is there.
    EXPECT_EQ(Outcome("C:\\a.txt", GENERIC_WRITE, TRUNCATE_EXISTING), 0u);
    EXPECT_EQ(TempDrive::ReadHostFile(c + "/a.txt"), "");
    TempDrive::WriteHostFile(c + "/a.txt", "abc");
    EXPECT_EQ(Outcome("C:\\a.txt", GENERIC_WRITE, CREATE_ALWAYS), 0u);
    EXPECT_EQ(TempDrive::ReadHostFile(c + "/a.txt"), "");
}

TEST_F(CreateFileTest, AHandleIsClosedOnceAndAFailedWriteMakesNothing)
{
    HANDLE file = CreateFile("C:\\h.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file));
    // A handle closes once; closing it again fails.
    EXPECT_FALSE(CloseHandle(file));

    // The next write fails with ENOSPC; the caller must see ERROR_DISK_FULL, and the file
    // CREATE_NEW made must be gone again.
    InjectFileFault(FileOperation::Write, 1, ENOSPC);
    EXPECT_EQ(Outcome("C:\\full.txt", GENERIC_WRITE, CREATE_NEW), DWORD(ERROR_DISK_FULL));
    EXPECT_FALSE(TempDrive::HostExists(drive.C() + "/full.txt"));
}

}
