/*
 * Builds a throwaway drive world for one test: a fresh folder under TMPDIR or /tmp holds host
 * folders for C:, E:, an outside folder and the data and runtime roots. The constructor points the
 * environment, drive table, suite layout, registry and current folder at that folder. The
 * destructor points the data root at a device, returns to the old working folder, resets the drive
 * table, current folder and registry, and only then deletes the tree. Static helpers write, read,
 * test and poll host files for the tests.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace win32::test {

namespace {

constexpr const char* kNoDataRoot = "/dev/null";

int RemoveEntry(const char* path, const struct stat* info, int flag, FTW*)
{
    // With FTW_DEPTH a folder is visited after its contents; if removing it fails, it is made
    // writable and removed once more, and the walk goes on either way.
    if (flag == FTW_DP || flag == FTW_D)
        return rmdir(path) == 0 ? 0 : (chmod(path, 0700), rmdir(path), 0);
    (void)info;
    unlink(path);
    return 0;
}

int MakeWritable(const char* path, const struct stat* info, int flag, FTW*)
{
    if (flag == FTW_D && !S_ISLNK(info->st_mode))
        chmod(path, 0700);
    return 0;
}

}

void RemoveHostTree(const std::string& path)
{
    // The first pass makes each real folder writable, so the depth-first second pass can unlink
    // entries inside folders a test left read-only; FTW_PHYS keeps both passes from following
    // links out of the tree.
    nftw(path.c_str(), MakeWritable, 16, FTW_PHYS);
    nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

TempDrive::TempDrive()
{
    const char* tmp = std::getenv("TMPDIR");
    // Only an absolute TMPDIR is used; an unset or relative one falls back to /tmp. mkdtemp
    // replaces the six X characters in place.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/win32-test-XXXXXX";
    char* made = mkdtemp(pattern.data());
    if (made == nullptr)
        ADD_FAILURE() << "cannot make a temporary folder";
    // mkdtemp rewrote pattern in place, so it now holds the made folder's name.
    m_base = pattern;
    char cwd[4096];
    // If getcwd fails, the destructor returns to / instead.
    m_oldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
    mkdir((m_base + "/c").c_str(), 0700);
    mkdir((m_base + "/e").c_str(), 0700);
    mkdir((m_base + "/outside").c_str(), 0700);
    mkdir((m_base + "/data").c_str(), 0700);
    mkdir((m_base + "/run").c_str(), 0700);
    setenv("XDG_DATA_HOME", (m_base + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_base + "/run").c_str(), 1);
    SetDriveTable({ DriveInfo { 'C', C(), DRIVE_FIXED, "System", 0x1234ABCD },
        DriveInfo { 'E', E(), DRIVE_REMOVABLE, "", 0 } });
    // The suite layout is made under C:'s host folder, which is why listings of C: also show its
    // folders.
    MakeSuiteDriveLayout(C());
    ResetCurrentFolder();
    ReloadRegistry();
    SetCurrentDirectory("C:\\");
}

TempDrive::~TempDrive()
{
    // What runs after the fixture (a program's statics at exit) finds the drive table again from the
    // data root: pointed beneath a device, it can neither make this folder again nor reach the data
    // root the process started with.
    setenv("XDG_DATA_HOME", kNoDataRoot, 1);
    if (chdir(m_oldCwd.c_str()) != 0) {
    }
    ResetDriveTable();
    ResetCurrentFolder();
    ReloadRegistry();
    RemoveHostTree(m_base);
}

void TempDrive::WriteHostFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string TempDrive::ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempDrive::WaitForHostFile(const std::string& path, int milliseconds)
{
    // Polls every 5 ms, counting only the sleeps, then checks once more after the loop, so a file
    // made during the last sleep still counts.
    for (int waited = 0; waited < milliseconds; waited += 5) {
        if (HostExists(path))
            return true;
        usleep(5000);
    }
    return HostExists(path);
}

bool TempDrive::HostExists(const std::string& path)
{
    struct stat info { };
    // lstat does not follow links, so a dangling link counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

}
