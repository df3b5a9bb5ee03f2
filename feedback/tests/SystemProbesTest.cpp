/*
 * Tests the system probes against the suite's platform: the Windows version text built from
 * version records, the install folder read from registry keys that each case writes out as a file,
 * and the drive list and free space of the temporary drive. Registry cases rewrite
 * Windows/Registry.ini on the host and reload the registry before each read.
 */
#include "feedback/PcProbes.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Registry.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

OSVERSIONINFO VersionRecord(DWORD platform, DWORD major, DWORD minor, const char* servicePack = "")
{
    // The record starts zeroed and strncpy copies at most one byte less than the field, so the
    // service-pack string always ends in a terminator.
    OSVERSIONINFO info {};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = platform;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    std::strncpy(info.szCSDVersion, servicePack, sizeof info.szCSDVersion - 1);
    return info;
}

TEST(SystemProbes, WindowsVersionTextsKeepBothBlanks)
{
    struct Case {
        OSVERSIONINFO info;
        const char* text;
    };
    // The text is the platform name, two blanks, major.minor, one blank and the service-pack
    // string as stored. A pack that begins with a blank therefore gives two, and an empty pack
    // leaves a trailing blank.
    const Case cases[] = {
        { VersionRecord(VER_PLATFORM_WIN32_WINDOWS, 4, 0, " B"), "Windows 95  4.0  B" },
        { VersionRecord(VER_PLATFORM_WIN32_WINDOWS, 4, 10), "Windows 98  4.10 " },
        { VersionRecord(VER_PLATFORM_WIN32_WINDOWS, 4, 90), "Windows 98  4.90 " },
        { VersionRecord(VER_PLATFORM_WIN32_NT, 4, 0, "Service Pack 3"), "Windows NT  4.0 Service Pack 3" },
        { VersionRecord(VER_PLATFORM_WIN32s, 3, 10), "Windows  3.10 " },
    };
    for (const auto& c : cases)
        EXPECT_EQ(feedback::WindowsVersionText(c.info), c.text);

    CString text;
    // The running platform's own record gives the same text as the 4.10 case.
    feedback::GetWindowsVersion(text);
    EXPECT_EQ(text, "Windows 98  4.10 ");
}

TEST(SystemProbes, InstallPathPrefersTheBrowsersFolder)
{
    win32::test::TempDrive drive;
    struct Case {
        const char* name;
        const char* browser; // nullptr: not recorded
        const char* explorer;
        const char* folder;
    };
    // The browser's value wins unless it is absent or empty. As the cases show, one trailing slash
    // is dropped while a trailing backslash stays.
    const Case cases[] = {
        { "both recorded", "C:\\Browser\\", "C:\\Explorer\\", "C:\\Browser\\" },
        { "only the browser's", "C:\\Browser", nullptr, "C:\\Browser" },
        { "only the explorer's", nullptr, "C:\\Explorer/", "C:\\Explorer" },
        { "the browser's empty", "", "C:\\Explorer", "C:\\Explorer" },
        { "neither", nullptr, nullptr, "" },
        { "one slash goes, not two", "C:/Browser//", nullptr, "C:/Browser/" },
    };
    for (const auto& c : cases) {
        std::string registry = "; the install keys of this case\r\n";
        if (c.browser != nullptr)
            registry += std::string("[HKEY_LOCAL_MACHINE\\Software\\Tarvik\\Zolt]\r\nInstallPath=") + c.browser + "\r\n";
        if (c.explorer != nullptr)
            registry += std::string("[HKEY_LOCAL_MACHINE\\Software\\Tarvik\\Korrel]\r\nInstallPath=") + c.explorer + "\r\n";
        win32::test::TempDrive::WriteHostFile(drive.C() + "/Windows/Registry.ini", registry);
        win32::ReloadRegistry();
        // Starts as stale so the neither case proves the folder is cleared to empty.
        CString folder = "stale";
        feedback::ReadInstallPath(folder);
        EXPECT_EQ(folder, c.folder) << c.name;
    }
    win32::ReloadRegistry();
}

TEST(SystemProbes, DrivesAndFreeSpace)
{
    win32::test::TempDrive drive;
    CString drives;
    feedback::GetDriveList(drives);
    // Drive roots are listed in order, separated by one space.
    EXPECT_EQ(drives, "C:\\ E:\\");

    ULARGE_INTEGER available {};
    ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\", &available, nullptr, nullptr));
    const ULONGLONG free = feedback::GetFreeDiskSpace("C:");
    ASSERT_NE(free, feedback::kFreeSpaceUnknown);
    // The disk is shared with everything else running: allow it to move a little.
    EXPECT_NEAR(double(free), double(available.QuadPart), 512.0 * 1048576);

    // A drive that does not exist gives the unknown marker, which prints as Not Available.
    EXPECT_EQ(feedback::GetFreeDiskSpace("Q:"), feedback::kFreeSpaceUnknown);
    EXPECT_EQ(feedback::FreeDiskSpaceText(feedback::kFreeSpaceUnknown), "Not Available");
    // Only whole megabytes are shown: 5 MiB plus 1000 bytes prints as 5 MB.
    EXPECT_EQ(feedback::FreeDiskSpaceText(5 * 1048576ull + 1000), "5 MB");
    EXPECT_EQ(feedback::FreeDiskSpaceText(0), "0 MB");
}

} // namespace
