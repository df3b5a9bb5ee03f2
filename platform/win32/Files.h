#pragma once

// Files and folders on the mapped drives: listing, attributes, create, remove,
// move, copy and delete, with Windows results and last-error codes.
//
// Host rules behind the Windows view:
// - attributes: DIRECTORY for folders; READONLY when the owner cannot write;
//   HIDDEN for names starting with "." and for the "Scrapyard" folder in a drive
//   root, which is also SYSTEM; ARCHIVE for plain files; symbolic links carry
//   REPARSE_POINT on top of their target's attributes (or none when dangling), so
//   walks can leave them alone; FIFOs, sockets and devices are SYSTEM | DEVICE and
//   are never opened.
// - times: creation is the birth time when the file system keeps one, else the
//   older of the modify and change times; exact to 100 ns.
// - MoveFile never replaces an existing target; across devices it fails with
//   ERROR_NOT_SAME_DEVICE (17).
// - CopyFile keeps the mode and the times; the target appears whole or not at all.
// - Deleting a link deletes the link. A read-only file is never deleted,
//   replaced or written, whoever the caller is (ERROR_ACCESS_DENIED).

#include "platform/win32/Types.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x00000040;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;
inline constexpr DWORD FILE_ATTRIBUTE_COMPRESSED = 0x00000800;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD IO_REPARSE_TAG_SYMLINK = 0xA000000C;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0; // IO_REPARSE_TAG_SYMLINK for a symbolic link
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using WIN32_FIND_DATAA = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };

// The pattern's final name may hold "*" and "?" ("C:\docs\*.*" lists everything,
// "." and ".." included, as Windows does). A name whose Windows form is longer
// than MAX_PATH - 1 bytes is listed under its alias (see Paths.h).
HANDLE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data);
// As FindFirstFile, but an entry is read in full only when `wanted` takes it. `wanted` sees its
// name with the attributes the folder listing tells by itself (DIRECTORY, DEVICE, HIDDEN, SYSTEM,
// ARCHIVE; no READONLY, times or size), or the full record where the listing gives no type (a
// link). Entries it declines are skipped, and FindNextFile goes on choosing the same way. Fails with
// ERROR_FILE_NOT_FOUND when the folder holds nothing it takes. Large folders are listed much
// faster when most entries are declined.
using FindWanted = std::function<bool(const WIN32_FIND_DATA& entry)>;
HANDLE FindFirstFileWanted(LPCSTR pattern, WIN32_FIND_DATA* data, FindWanted wanted);

// A folder as a listing of it found it: which folder it was and when its entries last changed.
// The host moves a folder's write and change times whenever an entry is added, removed or
// renamed in it, and a folder put in another's place is another folder; `timesKept` is false on
// file systems that are not known to keep those times (network and user-space ones).
struct FolderStamp {
    std::uint64_t device = 0;
    std::uint64_t folder = 0;
    // FILETIME values (100 ns ticks since 1601).
    ULONGLONG write = 0;
    ULONGLONG change = 0;
    bool timesKept = false;

    bool operator==(const FolderStamp&) const = default;
};
// As FindFirstFileWanted, and fills `stamp` as the folder is opened, before any entry is read:
// also when the call fails because the folder holds nothing wanted (ERROR_FILE_NOT_FOUND). The
// stamp is left alone when the folder cannot be opened.
HANDLE FindFirstFileStamped(LPCSTR pattern, WIN32_FIND_DATA* data, FindWanted wanted, FolderStamp& stamp);
// The stamp of a folder now; false (last error set) when it is no folder that can be read.
BOOL ReadFolderStamp(LPCSTR folder, FolderStamp& stamp);
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);

DWORD GetFileAttributes(LPCSTR path);
BOOL GetFileAttributesEx(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info);
// READONLY changes the owner's write bit; HIDDEN, SYSTEM and ARCHIVE are derived
// from the name and cannot be set (accepted and ignored); the rest is ignored.
BOOL SetFileAttributes(LPCSTR path, DWORD attributes);

BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES security);
// The new folder takes the template folder's mode.
BOOL CreateDirectoryEx(LPCSTR templatePath, LPCSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCSTR path);
BOOL MoveFile(LPCSTR existing, LPCSTR target);
// MOVEFILE_COPY_ALLOWED copies then deletes across devices (files, and links as
// links; when the source cannot be deleted the copy goes again and the move fails);
// MOVEFILE_REPLACE_EXISTING replaces a file target (never a folder or a
// read-only file).
BOOL MoveFileEx(LPCSTR existing, LPCSTR target, DWORD flags);
BOOL CopyFile(LPCSTR existing, LPCSTR target, BOOL failIfExists);
// CopyFile with flags. COPY_FILE_COPY_SYMLINK copies a link as a link to the same
// place (as it is written) instead of copying what it names. The progress routine
// (none: no reports) is told when the copy starts (CALLBACK_STREAM_SWITCH) and after
// each chunk of at most kCopyChunkBytes (CALLBACK_CHUNK_FINISHED), with `data`; it
// answers PROGRESS_CONTINUE, PROGRESS_QUIET (no more reports), or PROGRESS_CANCEL or
// PROGRESS_STOP, which end the copy as a set `*cancel` does: it fails with
// ERROR_REQUEST_ABORTED and the target is as it was. No file handles are given.
inline constexpr DWORD COPY_FILE_FAIL_IF_EXISTS = 0x00000001;
inline constexpr DWORD COPY_FILE_COPY_SYMLINK = 0x00000800;
inline constexpr DWORD PROGRESS_CONTINUE = 0;
inline constexpr DWORD PROGRESS_CANCEL = 1;
inline constexpr DWORD PROGRESS_STOP = 2;
inline constexpr DWORD PROGRESS_QUIET = 3;
inline constexpr DWORD CALLBACK_CHUNK_FINISHED = 0;
inline constexpr DWORD CALLBACK_STREAM_SWITCH = 1;
inline constexpr ULONGLONG kCopyChunkBytes = 1 << 20;
using LPPROGRESS_ROUTINE = DWORD (*)(LARGE_INTEGER totalSize, LARGE_INTEGER totalCopied, LARGE_INTEGER streamSize,
    LARGE_INTEGER streamCopied, DWORD stream, DWORD reason, HANDLE source, HANDLE target, LPVOID data);
BOOL CopyFileEx(LPCSTR existing, LPCSTR target, LPPROGRESS_ROUTINE progress, LPVOID data, BOOL* cancel, DWORD flags);
// MoveFileEx whose copy across devices reports to a progress routine as CopyFileEx does;
// a copy ended by it leaves the source where it was and fails with ERROR_REQUEST_ABORTED.
BOOL MoveFileWithProgress(LPCSTR existing, LPCSTR target, LPPROGRESS_ROUTINE progress, LPVOID data, DWORD flags);
BOOL DeleteFile(LPCSTR path);

// The 64-bit size of a file, or false.
BOOL GetFileSizeOf(LPCSTR path, ULONGLONG* size);

// CreateFile's access rights, and what it does when the file is there or is not.
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

// Opens or makes a regular file on a Windows path; CloseHandle closes it. CREATE_NEW never
// opens a file that is there (ERROR_FILE_EXISTS, whoever made it). Sharing, the attributes and the
// template are not kept: a file here has none of them. Anything else than a regular file (a
// folder, FIFO or device) is refused with ERROR_ACCESS_DENIED, as is writing a read-only file.
// INVALID_HANDLE_VALUE on failure, with the last error set.
HANDLE CreateFile(LPCSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD disposition,
    DWORD flagsAndAttributes, HANDLE templateFile);

// fopen on a Windows path ("Exclusion.txt", "..\Common Files\Share.txt"). Modes
// that write check that the file stays inside its drive. Never opens a FIFO or
// device. nullptr on failure, with the last error set.
std::FILE* OpenFile(LPCSTR path, const char* mode);

// Writes a whole file atomically: a temporary file in the same folder, flushed
// and renamed over the old one. A failure leaves the old file as it was (and
// makes none). A link is written through to the file it names when that lies
// inside the drive; a target that is not a regular file, or is read-only, is
// refused with ERROR_ACCESS_DENIED.
BOOL ReplaceFileContents(LPCSTR path, const void* data, std::size_t size);

namespace win32 {

class HostFileReplacement;

// ReplaceFileContents piece by piece, for a file too large to hold whole in
// memory: the pieces go into the temporary file as they come and Commit puts it
// in place. Destroyed without a successful Commit, the old file stays as it was.
// Each step fails with the last error set.
class FileReplacement {
public:
    explicit FileReplacement(LPCSTR path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool IsOpen() const;
    bool Write(const void* data, std::size_t size);
    bool Commit();

private:
    std::unique_ptr<HostFileReplacement> m_host;
};

} // namespace win32

namespace win32 {

// ReplaceFileContents for a file that is the caller's own by its name: the name
// itself is replaced, so a link there gives way to the new regular file and
// whatever it named, inside the drive or out of it, stays as it was.
BOOL ReplaceFileAtName(LPCSTR path, const void* data, std::size_t size);

// CopyFileEx and MoveFileWithProgress onto an existing file that is kept under `backup` (a name
// that must be free, on the target's drive): the new file is made whole first (beside the target,
// unless a move renames it there in one step), the old one gets the backup's name too (a second
// link to it; a copy where the file system has no links or lies elsewhere) and the new file then
// replaces it in one step. So the target names the old file or the whole new one at every moment,
// also when the process is killed. A read-only file is replaced too (its backup keeps it); a
// folder never is. On failure nothing has changed and the backup's name is free again; a copy
// ended through the progress routine fails with ERROR_REQUEST_ABORTED.
BOOL CopyFileKeeping(LPCSTR existing, LPCSTR target, LPCSTR backup, LPPROGRESS_ROUTINE progress, LPVOID data, DWORD flags);
// MOVEFILE_COPY_ALLOWED: across devices the file is copied as above, and the source deleted once
// the new file is in place; when it cannot be, the old file takes the target's name again.
BOOL MoveFileKeeping(LPCSTR existing, LPCSTR target, LPCSTR backup, LPPROGRESS_ROUTINE progress, LPVOID data, DWORD flags);

// Fault injection for tests: the n-th call (counting from 1, from now) of an
// operation fails with the given host errno, as if the host had reported it.
enum class FileOperation { Any,
    Move,
    Copy,
    Delete,
    CreateFolder,
    RemoveFolder,
    SetAttributes,
    Write,
    KeepAside, // the backup of a file about to be replaced
    Replace }; // the new file taking the place of the kept one
void InjectFileFault(FileOperation operation, unsigned nthCall, int hostErrno);
// A fault of this errno ends the process at that call instead, as kill -9 would.
inline constexpr int kFaultKillsProcess = -9;
// Every listing of the folder (a host path) fails with the given host errno until the faults are
// cleared, as those of a folder its user may not read do: the root user, who runs the tests,
// reads every folder. The folder's own attributes still read.
void InjectListingFault(const std::string& hostFolder, int hostErrno);
void ClearFileFaults();
// Injected faults of the operation (Any: those injected for any operation) not yet
// due; a fault that fired is gone.
std::size_t PendingFileFaults(FileOperation operation = FileOperation::Any);

}
