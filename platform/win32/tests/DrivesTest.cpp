/*
 * Tests the drive layer: the two-drive table TempDrive installs and the Win32 drive queries
 * answered from it, loading a drives INI file from the data root, the choice of D:'s host folder,
 * and that no write lands anywhere once the fixture is gone. Each test makes its own TempDrive, so
 * the table and environment are rebuilt for it.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <unistd.h>

using namespace win32;
using win32::test::TempDrive;

namespace {

TEST(Drives, TheTableAnswersTheDriveCalls)
{
    TempDrive drive;
    char strings[64];
    DWORD length = GetLogicalDriveStrings(sizeof strings, strings);
    // Each root is followed by a NUL and the list by one more: "C:\" NUL "E:\" NUL NUL is 9 bytes.
    // The returned length leaves out the final NUL, hence the +1.
    EXPECT_EQ(std::string(strings, length + 1), std::string("C:\\\0E:\\\0\0", 9));
    // A 4-byte buffer is too small, so the call returns the 9 bytes it needs.
    EXPECT_EQ(GetLogicalDriveStrings(4, strings), 9u);
    // Bit n stands for the nth letter from A: C is bit 2 and E is bit 4, giving 0x14.
    EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 4));

    EXPECT_EQ(GetDriveType("C:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveType("e:"), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType("Q:\\"), DRIVE_NO_ROOT_DIR);
    // A null root means the current drive, which the fixture set to C:.
    EXPECT_EQ(GetDriveType(nullptr), DRIVE_FIXED);

    char label[32], fileSystem[16];
    DWORD serial = 0, maxName = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformation("C:\\", label, sizeof label, &serial, &maxName, &flags, fileSystem,
        sizeof fileSystem));
    EXPECT_STREQ(label, "System");
    EXPECT_EQ(serial, 0x1234ABCDu);
    EXPECT_EQ(maxName, 255u);
    ASSERT_TRUE(GetVolumeInformation("E:\\", label, sizeof label, &serial, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "");
    // E: was entered with serial 0, yet the query returns a nonzero serial.
    EXPECT_NE(serial, 0u);
    EXPECT_FALSE(GetVolumeInformation("Q:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));

    ULARGE_INTEGER available {}, total {}, free {};
    ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\Windows", &available, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(available.QuadPart, total.QuadPart);

    char windows[MAX_PATH];
    // The return is the length without the terminator (10); with a 5-byte buffer it is the size
    // needed including the terminator (11).
    EXPECT_EQ(GetWindowsDirectory(windows, sizeof windows), 10u);
    EXPECT_STREQ(windows, "C:\\Windows");
    EXPECT_EQ(GetWindowsDirectory(windows, 5), 11u);
}

TEST(Drives, DrivesIniAddsAndReplacesDrives)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.Base() + "/data/tarvik-drives.ini",
        "[C]\nPath=mine/c\nLabel=Own\n"
        "[F:]\nPath="
            + drive.E() + "\nType=cdrom\nSerial=00C0FFEE\n"
                          "[Bad]\nPath=/x\n"
                          "[G]\nType=fixed\n"
                          "[z:]\nPath=/z\n"
                          "[@]\nPath=/x\n"
                          "[[]\nPath=/x\n");
    // C replaces the fixture's C:; F: gets a drive type by name and a hex serial; lowercase z:
    // becomes Z. Bad, G without a Path, and sections named by characters outside A to Z make no
    // drive. A relative Path is resolved under a folder in the data root.
    ASSERT_TRUE(LoadDriveTable(drive.Base() + "/data/tarvik-drives.ini"));
    auto table = DriveTable();
    ASSERT_EQ(table.size(), 4u); // C (replaced), D (home), F, Z; no drive for the characters beside A and Z
    EXPECT_EQ(table[0].letter, 'C');
    EXPECT_EQ(table[0].hostRoot, drive.Base() + "/data/tarvik/mine/c");
    EXPECT_EQ(table[0].label, "Own");
    EXPECT_EQ(table[1].letter, 'D');
    EXPECT_EQ(table[2].letter, 'F');
    EXPECT_EQ(table[2].type, DRIVE_CDROM);
    EXPECT_EQ(table[2].serial, 0x00C0FFEEu);
    EXPECT_EQ(table[3].letter, 'Z');
    EXPECT_EQ(table[3].hostRoot, "/z");
    // C: gets the suite's layout.
    EXPECT_TRUE(TempDrive::HostExists(table[0].hostRoot + "/Windows/Start Menu/Programs"));
    EXPECT_TRUE(TempDrive::HostExists(table[0].hostRoot + "/Program Files/Tarvik/Common Files"));
    EXPECT_TRUE(TempDrive::HostExists(table[0].hostRoot + "/QUIB Users"));

    // A missing file is not an error; the table shrinks back to two drives.
    EXPECT_TRUE(LoadDriveTable(drive.Base() + "/data/absent.ini"));
    EXPECT_EQ(DriveTable().size(), 2u);
}

// D: is the home folder, also for a program started without HOME: then the
// account's home, never the host's root.
TEST(Drives, TheHomeDriveComesFromTheAccountWhenHomeIsUnset)
{
    TempDrive drive;
    const char* saved = std::getenv("HOME");
    const std::string home = saved ? saved : "";
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const std::string accountHome = account->pw_dir;
    const std::string e = drive.E();
    // An absolute HOME is used as D:; an unset or relative HOME falls back to the account's home
    // from the password database.
    const std::pair<const char*, std::string> cases[] = {
        { e.c_str(), e },
        { nullptr, accountHome },
        { "relative/home", accountHome },
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value ? value : "unset");
        if (value)
            setenv("HOME", value, 1);
        else
            unsetenv("HOME");
        // The table is reloaded for each case, so D: is worked out again under that case's HOME.
        ASSERT_TRUE(LoadDriveTable(drive.Base() + "/data/absent.ini"));
        auto d = FindDrive('D');
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->hostRoot, expected);
    }
    if (saved)
        setenv("HOME", home.c_str(), 1);
}

// A write after the fixture is gone (a benchmark's statics saving at exit) fails: it leaves no
// temporary folder behind and does not reach the data root the process had before.
TEST(Drives, NoWriteOutlivesTheTemporaryDrive)
{
    // The outer fixture's data root is the one the late write must not reach.
    TempDrive own; // stands for the user's own data root
    std::string base;
    {
        TempDrive drive;
        base = drive.Base();
    }
    // The inner fixture's destructor pointed the data root at a device, so this write cannot
    // rebuild the table under any folder.
    EXPECT_FALSE(ReplaceFileContents("C:\\Windows\\late.txt", "x", 1));
    EXPECT_FALSE(TempDrive::HostExists(base));
    EXPECT_FALSE(TempDrive::HostExists(own.Base() + "/data/tarvik"));
}

}
