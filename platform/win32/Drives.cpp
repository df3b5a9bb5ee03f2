/*
 * Keeps the process-wide drive table behind g_tableMutex and builds it on first use. DriveTable
 * and FindDrive load it lazily: C: under the data root and D: at the home folder are created
 * first, then drives.ini sections are overlaid, the drives are sorted by letter and missing
 * serials are derived. LoadDriveTable, SetDriveTable and ResetDriveTable replace or clear the
 * table, then call ResetCurrentFolder once the lock is released. The Windows calls at the end turn
 * a root path into a letter, look the drive up, and check its host folder with stat or statvfs.
 */
#include "platform/win32/Drives.h"

#include "platform/win32/Environment.h"
#include "platform/win32/Errors.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Profile.h"
#include "platform/win32/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace win32 {

namespace {

std::mutex g_tableMutex;
std::vector<DriveInfo> g_table;
// Separates "never loaded" from "loaded but empty", so a table set empty by SetDriveTable is not
// reloaded from the file.
bool g_loaded = false;

std::string StripTrailingSlashes(std::string path)
{
    // A lone "/" is kept so the host root stays a root; "/home/me//" becomes "/home/me".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::vector<DriveInfo> DefaultDrives()
{
    std::vector<DriveInfo> drives;
    drives.push_back(DriveInfo { 'C', DataRoot() + "/C", DRIVE_FIXED, "", 0 });
    // Without a known home there is no D:, rather than the whole host.
    if (std::string home = HomeFolder(); !home.empty())
        drives.push_back(DriveInfo { 'D', StripTrailingSlashes(home), DRIVE_FIXED, "", 0 });
    return drives;
}

// Names match in any case, so "CDROM" gives DRIVE_CDROM. Otherwise a value ProfileInteger reads as
// 2 to 6 is taken as the type itself. Anything else, such as "7", falls back to DRIVE_FIXED.
UINT ParseDriveType(std::string_view text)
{
    static constexpr std::pair<const char*, UINT> kNames[] = {
        { "fixed", DRIVE_FIXED },
        { "removable", DRIVE_REMOVABLE },
        { "cdrom", DRIVE_CDROM },
        { "remote", DRIVE_REMOTE },
        { "ramdisk", DRIVE_RAMDISK },
    };
    for (const auto& [name, type] : kNames) {
        if (EqualsIgnoringCase(text, name))
            return type;
    }
    INT number = ProfileInteger(text);
    return (number >= 2 && number <= 6) ? static_cast<UINT>(number) : DRIVE_FIXED;
}

// Keeps one entry per letter: a later section with the same letter replaces an earlier one,
// including C: and D: from the defaults.
void AddOrReplace(std::vector<DriveInfo>& drives, DriveInfo drive)
{
    auto found = std::find_if(drives.begin(), drives.end(), [&](const auto& d) { return d.letter == drive.letter; });
    if (found != drives.end())
        *found = std::move(drive);
    else
        drives.push_back(std::move(drive));
}

void SortAndFillSerials(std::vector<DriveInfo>& drives)
{
    // This sorting gives the letter order that DriveTable, GetLogicalDrives and
    // GetLogicalDriveStrings report.
    std::sort(drives.begin(), drives.end(), [](const auto& a, const auto& b) { return a.letter < b.letter; });
    for (auto& drive : drives) {
        if (drive.serial != 0)
            continue;
        // FNV-1a over the letter and the folder: stable across runs.
        DWORD hash = 2166136261u;
        auto mix = [&](char c) { hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u; };
        mix(drive.letter);
        for (char c : drive.hostRoot)
            mix(c);
        // A hash of 0 becomes 1, so a filled-in serial is never the "derive me" value; serials
        // given in the file are left as they are.
        drive.serial = hash == 0 ? 1 : hash;
    }
}

bool LoadLocked(const std::string& drivesIniHostPath)
{
    std::vector<DriveInfo> drives = DefaultDrives();
    std::string text;
    bool ok = ReadHostFile(drivesIniHostPath, text);
    if (ok) {
        ProfileText profile(text);
        for (const auto& section : profile.Sections()) {
            // Only sections named like "C" or "C:" describe drives; a name such as "Drive C" is
            // skipped.
            if (section.size() != 1 && !(section.size() == 2 && section[1] == ':'))
                continue;
            char letter = AsciiUpper(section[0]);
            if (letter < 'A' || letter > 'Z')
                continue;
            DriveInfo drive { letter, {}, DRIVE_FIXED, {}, 0 };
            std::string value;
            // A section without a non-empty Path neither adds nor replaces a drive.
            if (!profile.Find(section, "Path", value) || value.empty())
                continue;
            // A relative path is taken under the data root: "disks/E" becomes "<data
            // root>/disks/E".
            drive.hostRoot = value[0] == '/' ? value : DataRoot() + "/" + value;
            drive.hostRoot = StripTrailingSlashes(drive.hostRoot);
            if (profile.Find(section, "Type", value))
                drive.type = ParseDriveType(value);
            if (profile.Find(section, "Label", value))
                drive.label = value;
            if (profile.Find(section, "Serial", value))
                drive.serial = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 16));
            AddOrReplace(drives, std::move(drive));
        }
    }
    SortAndFillSerials(drives);
    // Only C: gets its folder layout created, on every load; the result of that call is not
    // checked here.
    for (const auto& drive : drives) {
        if (drive.letter == 'C')
            MakeSuiteDriveLayout(drive.hostRoot);
    }
    // Even when the file could not be read, the defaults are installed and marked loaded; only the
    // return value reports the failure.
    g_table = std::move(drives);
    g_loaded = true;
    return ok;
}

// The caller must hold g_tableMutex.
void EnsureLoadedLocked()
{
    if (!g_loaded)
        LoadLocked(DataRoot() + "/drives.ini");
}

// Drive letter of a root path ("C:\", "c:", "C:\x"); the current drive for NULL.
char DriveLetterOf(LPCSTR rootPath)
{
    if (rootPath == nullptr || rootPath[0] == '\0') {
        // Takes the first character of the current folder as the drive letter; 0 when that folder
        // cannot be read or does not fit the buffer.
        char current[MAX_PATH * 4];
        DWORD length = GetCurrentDirectory(sizeof current, current);
        return (length > 0 && length < sizeof current) ? AsciiUpper(current[0]) : 0;
    }
    // "C:", "C:\" and "C:\x" all give 'C'; anything without a colon second, such as "C", gives 0.
    if (rootPath[1] != ':')
        return 0;
    return AsciiUpper(rootPath[0]);
}

// All or nothing: the text and its terminator must fit. Because 0 also means success for an empty
// text, callers check the text's emptiness themselves.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size)
{
    if (buffer == nullptr || text.size() + 1 > size)
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

}

// A new table invalidates the current folder, which is found again from the
// host's folder on its next use.
bool LoadDriveTable(const std::string& drivesIniHostPath)
{
    bool ok;
    {
        std::lock_guard lock(g_tableMutex);
        ok = LoadLocked(drivesIniHostPath);
    }
    // ResetCurrentFolder is called only after g_tableMutex is released.
    ResetCurrentFolder();
    return ok;
}

void SetDriveTable(std::vector<DriveInfo> drives)
{
    // Normalizes the drives the way the loader does; unlike a load, this does not create C:'s
    // folder layout.
    for (auto& drive : drives) {
        drive.letter = AsciiUpper(drive.letter);
        drive.hostRoot = StripTrailingSlashes(drive.hostRoot);
    }
    SortAndFillSerials(drives);
    {
        std::lock_guard lock(g_tableMutex);
        g_table = std::move(drives);
        g_loaded = true;
    }
    ResetCurrentFolder();
}

void ResetDriveTable()
{
    {
        std::lock_guard lock(g_tableMutex);
        g_table.clear();
        g_loaded = false;
    }
    ResetCurrentFolder();
}

std::vector<DriveInfo> DriveTable()
{
    std::lock_guard lock(g_tableMutex);
    EnsureLoadedLocked();
    // Returns a copy, so callers can iterate it without holding the lock.
    return g_table;
}

std::optional<DriveInfo> FindDrive(char letter)
{
    letter = AsciiUpper(letter);
    std::lock_guard lock(g_tableMutex);
    EnsureLoadedLocked();
    for (const auto& drive : g_table) {
        if (drive.letter == letter)
            return drive;
    }
    return std::nullopt;
}

bool MakeSuiteDriveLayout(const std::string& hostRoot)
{
    // Each folder is tried even after an earlier one fails: the call comes before "&& ok", so it
    // is never short-circuited.
    bool ok = MakeHostFolders(hostRoot + "/Windows/Start Menu/Programs", 0700);
    ok = MakeHostFolders(hostRoot + "/Windows/Favorites", 0700) && ok;
    ok = MakeHostFolders(hostRoot + "/Windows/Recent", 0700) && ok;
    ok = MakeHostFolders(hostRoot + "/QUIB Users", 0700) && ok;
    for (const char* folder : kProgramFolders)
        ok = MakeHostFolders(hostRoot + "/Program Files/Tarvik/" + folder, 0700) && ok;
    return ok;
}

}

DWORD GetLogicalDrives()
{
    DWORD mask = 0;
    for (const auto& drive : win32::DriveTable())
        mask |= 1u << (drive.letter - 'A');
    return mask;
}

DWORD GetLogicalDriveStrings(DWORD size, LPSTR buffer)
{
    std::string strings;
    for (const auto& drive : win32::DriveTable()) {
        strings += drive.letter;
        strings += ":\\";
        strings += '\0';
    }
    DWORD length = static_cast<DWORD>(strings.size());
    // With C: and D: the strings take 8 bytes: the call returns 9 when the buffer is too small,
    // and 8 after copying.
    if (buffer == nullptr || length + 1 > size)
        return length + 1;
    std::memcpy(buffer, strings.data(), length);
    buffer[length] = '\0';
    return length;
}

UINT GetDriveType(LPCSTR rootPath)
{
    char letter = win32::DriveLetterOf(rootPath);
    auto drive = letter ? win32::FindDrive(letter) : std::nullopt;
    if (!drive)
        return DRIVE_NO_ROOT_DIR;
    struct stat info { };
    // A drive whose host folder is missing or is not a folder reports no root, just as an unknown
    // letter does.
    if (stat(drive->hostRoot.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return DRIVE_NO_ROOT_DIR;
    return drive->type;
}

BOOL GetVolumeInformation(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
    LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
    DWORD fileSystemNameSize)
{
    char letter = win32::DriveLetterOf(rootPath);
    auto drive = letter ? win32::FindDrive(letter) : std::nullopt;
    struct stat info { };
    if (!drive || stat(drive->hostRoot.c_str(), &info) != 0) {
        // An unknown letter gives ERROR_PATH_NOT_FOUND; a known drive whose folder cannot be
        // stat'ed gives ERROR_NOT_READY.
        SetLastError(drive ? ERROR_NOT_READY : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // CopyOut's 0 means failure only when there is a label to copy.
    if (volumeName != nullptr && win32::CopyOut(drive->label, volumeName, volumeNameSize) == 0
        && !drive->label.empty()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // An empty label still writes an empty string, but only when the buffer has room.
    if (volumeName != nullptr && drive->label.empty() && volumeNameSize > 0)
        volumeName[0] = '\0';
    if (serialNumber)
        *serialNumber = drive->serial;
    if (maxComponentLength)
        *maxComponentLength = 255;
    if (fileSystemFlags)
        *fileSystemFlags = FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    if (fileSystemName != nullptr && win32::CopyOut("NTFS", fileSystemName, fileSystemNameSize) == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    return TRUE;
}

BOOL GetDiskFreeSpaceEx(LPCSTR directory, ULARGE_INTEGER* freeBytesAvailable, ULARGE_INTEGER* totalBytes,
    ULARGE_INTEGER* totalFreeBytes)
{
    // NULL means ".", the current folder. When HostPathOf gives no host path, the call fails
    // without setting an error here.
    std::string path = directory ? directory : ".";
    auto host = win32::HostPathOf(path);
    if (!host)
        return FALSE;
    struct statvfs info { };
    if (statvfs(host->c_str(), &info) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    // f_frsize is the unit for the block counts; f_bsize is used only when f_frsize is 0.
    ULONGLONG unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    if (freeBytesAvailable)
        freeBytesAvailable->QuadPart = unit * info.f_bavail;
    if (totalBytes)
        totalBytes->QuadPart = unit * info.f_blocks;
    if (totalFreeBytes)
        totalFreeBytes->QuadPart = unit * info.f_bfree;
    return TRUE;
}

BOOL GetDiskFreeSpace(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
    LPDWORD totalClusters)
{
    ULARGE_INTEGER available, total, totalFree;
    if (!GetDiskFreeSpaceEx(rootPath, &available, &total, &totalFree))
        return FALSE;
    // 4 KB clusters of 512-byte sectors, counts capped at 32 bits as Windows does.
    constexpr ULONGLONG kCluster = 4096;
    if (sectorsPerCluster)
        *sectorsPerCluster = 8;
    if (bytesPerSector)
        *bytesPerSector = 512;
    if (freeClusters)
        *freeClusters = static_cast<DWORD>(std::min<ULONGLONG>(available.QuadPart / kCluster, 0xFFFFFFFFu));
    if (totalClusters)
        *totalClusters = static_cast<DWORD>(std::min<ULONGLONG>(total.QuadPart / kCluster, 0xFFFFFFFFu));
    return TRUE;
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size)
{
    static constexpr char kWindowsFolder[] = "C:\\Windows";
    // The length is 10; a buffer smaller than 11 bytes gets 11 back.
    constexpr UINT length = sizeof kWindowsFolder - 1;
    if (buffer == nullptr || size < length + 1)
        return length + 1;
    std::memcpy(buffer, kWindowsFolder, length + 1);
    return length;
}
