#pragma once

// The drive table: drive letters mapped to host folders, with a type, a volume
// label and a serial number, and the calls that report drives and volumes.
//
// The table comes from `drives.ini` in the data root:
//
//   [C]
//   Path=/home/me/.local/share/tarvik/C     (relative paths are taken from the data root)
//   Type=fixed                              (fixed, removable, cdrom, remote, ramdisk or a number)
//   Label=System
//   Serial=1A2B3C4D
//
// C: defaults to the suite's own drive in the data root ("C" there, laid out with
// "Windows", "Program Files\Tarvik\..." and "QUIB Users"); D: defaults to the
// user's home folder ($HOME, else the account's), and is left out when none is known. Sections in the file add drives or replace these.

#include "platform/win32/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

inline constexpr DWORD FILE_CASE_SENSITIVE_SEARCH = 0x00000001;
inline constexpr DWORD FILE_CASE_PRESERVED_NAMES = 0x00000002;
inline constexpr DWORD FILE_UNICODE_ON_DISK = 0x00000004;

namespace win32 {

struct DriveInfo {
    char letter { 'C' }; // upper case
    std::string hostRoot; // absolute host folder, no trailing slash (except "/")
    UINT type { DRIVE_FIXED };
    std::string label;
    DWORD serial { 0 }; // 0: derived from the letter and the host folder
};

// Replaces the table with the defaults plus the drives of the given file (a
// missing file gives just the defaults). False when the file exists but cannot be
// read.
bool LoadDriveTable(const std::string& drivesIniHostPath);

// Replaces the table with exactly these drives (tests use temporary folders).
// Changing the table also forgets the current folder.
void SetDriveTable(std::vector<DriveInfo> drives);

// Forgets the table; the next use loads the defaults and <data root>/drives.ini.
void ResetDriveTable();

// The current table in letter order.
std::vector<DriveInfo> DriveTable();
std::optional<DriveInfo> FindDrive(char letter);

// Creates C:'s layout (Windows, Program Files\Tarvik\<programs>, Common Files,
// QUIB Users) under its host folder when missing.
bool MakeSuiteDriveLayout(const std::string& hostRoot);

// The program folders made under "Program Files\Tarvik\".
inline constexpr const char* kProgramFolders[] = { "Zolt", "Korrel", "Pixmill", "Feedback", "Common Files" };

}

// Bit n set for drive 'A' + n.
DWORD GetLogicalDrives();
// "C:\<nul>D:\<nul><nul>". Returns the length without the final terminator, or the
// size needed (with it) when the buffer is too small.
DWORD GetLogicalDriveStrings(DWORD size, LPSTR buffer);
// For a root such as "C:\" (or "C:"); NULL means the current drive.
UINT GetDriveType(LPCSTR rootPath);
BOOL GetVolumeInformation(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
    LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
    DWORD fileSystemNameSize);
// Any folder on the drive may be given; NULL means the current drive.
BOOL GetDiskFreeSpaceEx(LPCSTR directory, ULARGE_INTEGER* freeBytesAvailable, ULARGE_INTEGER* totalBytes,
    ULARGE_INTEGER* totalFreeBytes);
BOOL GetDiskFreeSpace(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
    LPDWORD totalClusters);
// "C:\Windows". Returns the length, or the size needed when the buffer is too small.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
