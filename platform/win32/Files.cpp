// Attributes, folders, move, copy and delete on the mapped drives.

#include "platform/win32/Files.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/FileInfo.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/Paths.h"
#include "platform/win32/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {

namespace {

// The folder part of a host path: "a/b" gives "a", "/x" gives "/", and a bare "x" gives "." so the
// check looks in the current folder.
std::string ParentOf(const std::string& hostPath)
{
    auto slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// The last component: "/d/f.txt" gives "f.txt", and a path with no slash comes back whole.
std::string NameOf(const std::string& hostPath)
{
    auto slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// ENOENT means "file not found" when the folder exists, else "path not found".
DWORD MissingError(const std::string& hostPath)
{
    struct stat info { };
    // Only a parent that exists and is a folder gives FILE_NOT_FOUND; a parent that is a file or
    // is missing gives PATH_NOT_FOUND.
    if (stat(ParentOf(hostPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

BOOL Fail(int hostErrno, const std::string& hostPath)
{
    // ENOENT is refined by MissingError into file or path not found; every other errno goes
    // through ErrorFromErrno.
    SetLastError(hostErrno == ENOENT ? MissingError(hostPath) : ErrorFromErrno(hostErrno));
    return FALSE;
}

BOOL FailWith(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

bool InjectedFault(FileOperation operation, int& hostErrno)
{
    // Each call counts as one call of the operation toward any armed fault, so a method that
    // checks twice consumes two counts.
    return TakeFileFault(operation, hostErrno);
}

// The start of every call that changes one entry: the path resolved for the change, unless the
// path is missing or refused, or the tests injected a fault for this operation (the last error
// then says why).
std::optional<ResolvedPath> ResolveForChange(LPCSTR path, PathAccess access, FileOperation operation)
{
    // A null path is refused before anything is resolved or counted.
    if (path == nullptr) {
        FailWith(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    auto resolved = ResolvePath(path, access);
    if (!resolved)
        return std::nullopt;
    int hostErrno = 0;
    // The fault check comes after resolution, so a path that cannot be resolved does not use up a
    // fault's count.
    if (InjectedFault(operation, hostErrno)) {
        Fail(hostErrno, resolved->hostPath);
        return std::nullopt;
    }
    return resolved;
}

bool IsDriveRootEntry(const ResolvedPath& path)
{
    // An entry directly in a drive root has no backslash from index 3 on: "C:\Scrapyard"
    // qualifies, "C:\a\b" does not, and the root itself is excluded by isRoot.
    return !path.isRoot && path.windowsPath.find('\\', 3) == std::string::npos;
}

std::optional<FileInfo> InfoOf(const ResolvedPath& path, int& hostErrno)
{
    FileInfo info;
    std::string name = NameOf(path.hostPath);
    // The drive root is given an empty name, so NameAttributes never marks it hidden.
    hostErrno = ReadFileInfo(AT_FDCWD, path.hostPath.c_str(), path.isRoot ? std::string_view() : name,
        IsDriveRootEntry(path), info);
    if (hostErrno != 0)
        return std::nullopt;
    return info;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    // Short writes are resumed from where they stopped and EINTR is retried; any other failure
    // returns false with errno left for the caller to read.
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Tells a copy's progress routine how far the copy is, and asks whether it goes on.
class CopyProgress {
public:
    CopyProgress(LPPROGRESS_ROUTINE routine, LPVOID data, BOOL* cancel)
        : m_routine(routine)
        , m_data(data)
        , m_cancel(cancel)
    {
    }

    // False when the copy is to end.
    bool Report(ULONGLONG total, ULONGLONG copied, DWORD reason)
    {
        // The cancel flag is checked before the routine, so a set flag ends the copy even when
        // there is no routine.
        if (m_cancel != nullptr && *m_cancel)
            return false;
        if (m_routine == nullptr)
            return true;
        LARGE_INTEGER size {};
        LARGE_INTEGER done {};
        size.QuadPart = static_cast<LONGLONG>(total);
        done.QuadPart = static_cast<LONGLONG>(copied);
        // The same totals go in as the file's and the stream's, with stream number 1, since one
        // stream is copied.
        const DWORD answer = m_routine(size, done, size, done, 1, reason, nullptr, nullptr, m_data);
        // PROGRESS_QUIET only stops further callbacks; the copy goes on.
        if (answer == PROGRESS_QUIET)
            m_routine = nullptr;
        // CANCEL and STOP both end the copy; every other answer lets it continue.
        return answer != PROGRESS_CANCEL && answer != PROGRESS_STOP;
    }

private:
    LPPROGRESS_ROUTINE m_routine;
    LPVOID m_data;
    BOOL* m_cancel;
};

// Copies the bytes, in the kernel where it can, a chunk at a time so the progress routine can
// follow and end the copy (ECANCELED).
int CopyContents(int from, int to, off_t size, CopyProgress& progress)
{
    const ULONGLONG total = static_cast<ULONGLONG>(size);
    // The first report comes before any byte moves; for an empty file the loop is skipped and the
    // read loop meets end of file at once.
    if (!progress.Report(total, 0, CALLBACK_STREAM_SWITCH))
        return ECANCELED;
    bool kernelCopy = true;
    off_t copied = 0;
    while (kernelCopy && copied < size) {
        // Each chunk is capped at kCopyChunkBytes so a report follows every chunk; a remainder
        // smaller than that is copied whole.
        const auto chunk = static_cast<size_t>(std::min<off_t>(size - copied, static_cast<off_t>(kCopyChunkBytes)));
        // Null offsets make copy_file_range advance both files' offsets, so the read loop below
        // resumes exactly where the kernel stopped.
        ssize_t moved = copy_file_range(from, nullptr, to, nullptr, chunk, 0);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            // These errors mean the kernel will not copy between these two files, so the copy
            // falls back to reading and writing rather than failing.
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
                kernelCopy = false;
                break;
            }
            return errno;
        }
        // Zero means the source ended before the size taken at the start; the read loop then finds
        // end of file at once.
        if (moved == 0)
            break;
        copied += moved;
        if (!progress.Report(total, static_cast<ULONGLONG>(copied), CALLBACK_CHUNK_FINISHED))
            return ECANCELED;
    }
    // Whatever is left (the kernel copy was refused, or the file grew) is copied by hand.
    char buffer[65536];
    ULONGLONG sinceReport = 0;
    for (;;) {
        // After a full kernel copy this read only checks whether the file grew; 0 from read ends
        // the copy successfully.
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        if (!WriteAll(to, buffer, static_cast<size_t>(got)))
            return errno;
        copied += got;
        sinceReport += static_cast<ULONGLONG>(got);
        // Reports come after each kCopyChunkBytes copied by hand, and the total is raised to what
        // was copied when the file grew, so copied never exceeds total.
        if (sinceReport >= kCopyChunkBytes) {
            sinceReport = 0;
            if (!progress.Report(std::max(total, static_cast<ULONGLONG>(copied)), static_cast<ULONGLONG>(copied),
                    CALLBACK_CHUNK_FINISHED))
                return ECANCELED;
        }
    }
}

int RenameNoReplace(const char* from, const char* to)
{
    // RENAME_NOREPLACE makes the existence check and the rename a single step.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS mean the flag is unsupported here; every other error is a real failure and
    // is returned.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without the flag: a link for files, a checked rename for folders.
    struct stat info { };
    if (lstat(from, &info) != 0)
        return errno;
    // Anything at the target, even a dangling link, refuses the move with EEXIST.
    if (lstat(to, &info) == 0)
        return EEXIST;
    if (!S_ISDIR(info.st_mode) && link(from, to) == 0) {
        // The file now has both names; removing the old one completes the move.
        unlink(from);
        return 0;
    }
    // Folders, and files whose link failed, fall back to a plain rename.
    return rename(from, to) == 0 ? 0 : errno;
}

}

}

using namespace win32;

DWORD GetFileAttributes(LPCSTR path)
{
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    auto resolved = ResolvePath(path);
    if (!resolved)
        return INVALID_FILE_ATTRIBUTES;
    int hostErrno = 0;
    // InfoOf follows a link to its target, so a link to a folder reports DIRECTORY together with
    // REPARSE_POINT.
    auto info = InfoOf(*resolved, hostErrno);
    if (!info) {
        Fail(hostErrno, resolved->hostPath);
        return INVALID_FILE_ATTRIBUTES;
    }
    return info->attributes;
}

BOOL GetFileAttributesEx(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID out)
{
    // Only GetFileExInfoStandard is supported, and the caller's buffer is then treated as
    // WIN32_FILE_ATTRIBUTE_DATA.
    if (path == nullptr || out == nullptr || level != GetFileExInfoStandard)
        return FailWith(ERROR_INVALID_PARAMETER);
    auto resolved = ResolvePath(path);
    if (!resolved)
        return FALSE;
    int hostErrno = 0;
    auto info = InfoOf(*resolved, hostErrno);
    if (!info)
        return Fail(hostErrno, resolved->hostPath);
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(out);
    data->dwFileAttributes = info->attributes;
    data->ftCreationTime = info->creation;
    data->ftLastAccessTime = info->lastAccess;
    data->ftLastWriteTime = info->lastWrite;
    data->nFileSizeHigh = HighPart(info->size);
    data->nFileSizeLow = LowPart(info->size);
    return TRUE;
}

BOOL SetFileAttributes(LPCSTR path, DWORD attributes)
{
    // WriteThrough lets the change reach the file a link names.
    auto resolved = ResolveForChange(path, PathAccess::WriteThrough, FileOperation::SetAttributes);
    if (!resolved)
        return FALSE;
    struct stat info { };
    if (stat(resolved->hostPath.c_str(), &info) != 0)
        return Fail(errno, resolved->hostPath);
    // Only permission bits are handled: 0644 with READONLY becomes 0444, and without READONLY the
    // owner write bit is set again. Every other attribute bit is ignored.
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    // chmod runs only when the bits change, so a call that changes nothing succeeds even where
    // chmod would be refused.
    if (mode != (info.st_mode & 07777) && chmod(resolved->hostPath.c_str(), mode) != 0)
        return Fail(errno, resolved->hostPath);
    return TRUE;
}

BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    auto resolved = ResolveForChange(path, PathAccess::Write, FileOperation::CreateFolder);
    if (!resolved)
        return FALSE;
    // 0777 is narrowed by the process umask. ENOENT here means the parent is missing, which is
    // reported as PATH_NOT_FOUND at once.
    if (mkdir(resolved->hostPath.c_str(), 0777) != 0) {
        if (errno == ENOENT)
            return FailWith(ERROR_PATH_NOT_FOUND);
        return Fail(errno, resolved->hostPath);
    }
    return TRUE;
}

BOOL CreateDirectoryEx(LPCSTR templatePath, LPCSTR path, LPSECURITY_ATTRIBUTES security)
{
    if (templatePath == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    // The template is only resolved for reading; just its permission bits are used.
    auto from = ResolvePath(templatePath);
    if (!from)
        return FALSE;
    struct stat info { };
    if (stat(from->hostPath.c_str(), &info) != 0)
        return Fail(errno, from->hostPath);
    // CreateDirectory does its own resolution and fault check for the new path.
    if (!CreateDirectory(path, security))
        return FALSE;
    // The chmod result is ignored: the folder already exists, so the call succeeds even when the
    // template's bits cannot be applied.
    if (auto created = HostPathOf(path, PathAccess::WriteThrough))
        chmod(created->c_str(), info.st_mode & 07777);
    return TRUE;
}

BOOL RemoveDirectory(LPCSTR path)
{
    auto resolved = ResolveForChange(path, PathAccess::Write, FileOperation::RemoveFolder);
    if (!resolved)
        return FALSE;
    struct stat info { };
    // lstat is used so that a link is seen as a link and not as its target.
    if (lstat(resolved->hostPath.c_str(), &info) != 0)
        return Fail(errno, resolved->hostPath);
    if (S_ISLNK(info.st_mode)) {
        // A link to a folder is removed as the link itself.
        struct stat target { };
        // A link is removed only when it leads to a folder; a dangling link or a link to a file
        // gives ERROR_DIRECTORY.
        if (stat(resolved->hostPath.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
            return FailWith(ERROR_DIRECTORY);
        return unlink(resolved->hostPath.c_str()) == 0 ? TRUE : Fail(errno, resolved->hostPath);
    }
    if (!S_ISDIR(info.st_mode))
        return FailWith(ERROR_DIRECTORY);
    if (rmdir(resolved->hostPath.c_str()) != 0)
        return Fail(errno == EEXIST ? ENOTEMPTY : errno, resolved->hostPath);
    return TRUE;
}

BOOL DeleteFile(LPCSTR path)
{
    auto resolved = ResolveForChange(path, PathAccess::Write, FileOperation::Delete);
    if (!resolved)
        return FALSE;
    struct stat info { };
    if (lstat(resolved->hostPath.c_str(), &info) != 0)
        return Fail(errno, resolved->hostPath);
    // A folder is never deleted by this call and is refused with ACCESS_DENIED.
    if (S_ISDIR(info.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    // As on Windows, a read-only file must be made writable before it is deleted.
    if (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))
        return FailWith(ERROR_ACCESS_DENIED);
    // unlink on a link removes only the link.
    if (unlink(resolved->hostPath.c_str()) != 0)
        return Fail(errno, resolved->hostPath);
    return TRUE;
}

BOOL MoveFile(LPCSTR existing, LPCSTR target)
{
    // With no flags, an existing target refuses the move.
    return MoveFileEx(existing, target, 0);
}

BOOL MoveFileEx(LPCSTR existing, LPCSTR target, DWORD flags)
{
    return MoveFileWithProgress(existing, target, nullptr, nullptr, flags);
}

BOOL MoveFileWithProgress(LPCSTR existing, LPCSTR target, LPPROGRESS_ROUTINE progress, LPVOID data, DWORD flags)
{
    if (existing == nullptr || target == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    // Both paths are resolved for a change of the folder entry; the final name is not followed.
    auto from = ResolvePath(existing, PathAccess::Write);
    if (!from)
        return FALSE;
    auto to = ResolvePath(target, PathAccess::Write);
    if (!to)
        return FALSE;
    int hostErrno = 0;
    // An injected fault leaves its errno in hostErrno and skips the rename. It then takes the same
    // path as a real failure, including the cross-device copy.
    if (InjectedFault(FileOperation::Move, hostErrno)) {
    } else if (flags & MOVEFILE_REPLACE_EXISTING) {
        // Neither a folder nor a read-only file is replaced, as CopyFile refuses them.
        struct stat info { };
        if (lstat(to->hostPath.c_str(), &info) == 0
            && (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))))
            return FailWith(ERROR_ACCESS_DENIED);
        // rename replaces the target in one step when it exists.
        hostErrno = rename(from->hostPath.c_str(), to->hostPath.c_str()) == 0 ? 0 : errno;
    } else {
        hostErrno = RenameNoReplace(from->hostPath.c_str(), to->hostPath.c_str());
    }
    if (hostErrno == 0)
        return TRUE;
    // A move across file systems becomes a copy followed by a delete, and only for files and
    // links.
    if (hostErrno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
        struct stat info { };
        if (lstat(from->hostPath.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            return FailWith(ERROR_NOT_SAME_DEVICE);
        // The link is copied as a link, and an existing target refuses the copy unless replacing
        // was asked for.
        DWORD copyFlags = COPY_FILE_COPY_SYMLINK | ((flags & MOVEFILE_REPLACE_EXISTING) ? 0 : COPY_FILE_FAIL_IF_EXISTS);
        if (!CopyFileEx(existing, target, progress, data, nullptr, copyFlags))
            return FALSE;
        if (DeleteFile(existing))
            return TRUE;
        // The source cannot go: the copy goes again, so the move either happened or did not.
        DWORD error = GetLastError();
        // The copy may carry the source's read-only bit; clearing attributes first lets the second
        // DeleteFile remove it.
        if (!DeleteFile(target)) {
            SetFileAttributes(target, 0);
            DeleteFile(target);
        }
        return FailWith(error);
    }
    // With ENOENT, a missing source is reported by its folder; a present source means the target's
    // folder is missing, which gives PATH_NOT_FOUND.
    if (hostErrno == ENOENT) {
        struct stat info { };
        return FailWith(lstat(from->hostPath.c_str(), &info) != 0 ? MissingError(from->hostPath)
                                                                  : ERROR_PATH_NOT_FOUND);
    }
    // Every other failure is reported against the target path.
    return Fail(hostErrno, to->hostPath);
}

namespace {

BOOL CopyPlainFile(const ResolvedPath& from, const ResolvedPath& to, BOOL failIfExists, CopyProgress& progress,
    const ResolvedPath* backup);
BOOL CopyLink(const ResolvedPath& from, const ResolvedPath& to, BOOL failIfExists, const ResolvedPath* backup);

// What the target holds gets the backup's name too: a second link to the same file, or a whole
// copy where there can be none (another file system, or one without links).
BOOL KeepAside(const ResolvedPath& target, const ResolvedPath& backup)
{
    int failure = 0;
    // KeepAside counts as its own operation, so tests can fail it apart from the copy or move
    // around it.
    if (InjectedFault(FileOperation::KeepAside, failure))
        return Fail(failure, backup.hostPath);
    // A hard link gives the backup the same file with no data copied.
    if (linkat(AT_FDCWD, target.hostPath.c_str(), AT_FDCWD, backup.hostPath.c_str(), 0) == 0)
        return TRUE;
    // Only these errors mean no link can be made here and the data is copied instead; EEXIST means
    // the backup's name is taken.
    if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP)
        return errno == EEXIST ? FailWith(ERROR_FILE_EXISTS) : Fail(errno, backup.hostPath);
    struct stat info { };
    if (lstat(target.hostPath.c_str(), &info) != 0)
        return Fail(errno, target.hostPath);
    CopyProgress none(nullptr, nullptr, nullptr);
    if (S_ISLNK(info.st_mode))
        return CopyLink(target, backup, TRUE, nullptr);
    // The copy runs with failIfExists TRUE, so an existing backup is never overwritten.
    if (S_ISREG(info.st_mode))
        return CopyPlainFile(target, backup, TRUE, none, nullptr);
    // Anything but a link or a regular file cannot be kept aside.
    return FailWith(ERROR_ACCESS_DENIED);
}

// The whole new file (or link) under its temporary name takes the target's name. With a backup,
// what the target held is kept under it first and then replaced in one step, so the target names
// the old file or the new one at every moment; when the step fails the backup goes again.
BOOL PutInPlace(const std::string& temporary, const ResolvedPath& to, BOOL failIfExists, const ResolvedPath* backup)
{
    int failure = 0;
    // With failIfExists the rename refuses any existing target.
    if (failIfExists) {
        failure = RenameNoReplace(temporary.c_str(), to.hostPath.c_str());
    } else if (backup == nullptr) {
        failure = rename(temporary.c_str(), to.hostPath.c_str()) == 0 ? 0 : errno;
    } else {
        // The old file is kept under the backup name before the replacing rename.
        if (!KeepAside(to, *backup))
            return FALSE;
        // The Replace fault is checked first; when it fires the rename is skipped and failure
        // holds the injected errno.
        if (!InjectedFault(FileOperation::Replace, failure) && rename(temporary.c_str(), to.hostPath.c_str()) != 0)
            failure = errno;
        // After a failed replace the target still names the old file, so the extra backup name is
        // removed.
        if (failure != 0)
            unlink(backup->hostPath.c_str());
    }
    if (failure == 0)
        return TRUE;
    // EEXIST comes from the no-replace rename and is reported as FILE_EXISTS.
    return failure == EEXIST ? FailWith(ERROR_FILE_EXISTS) : Fail(failure, to.hostPath);
}

// A link copied as a link: made under a hidden name beside the target and renamed into place; with
// a backup, the file the target names is kept under it first.
BOOL CopyLink(const ResolvedPath& from, const ResolvedPath& to, BOOL failIfExists, const ResolvedPath* backup)
{
    // readlink fills at most PATH_MAX bytes and adds no terminator.
    std::string text(PATH_MAX, '\0');
    ssize_t length = readlink(from.hostPath.c_str(), text.data(), text.size());
    if (length < 0)
        return Fail(errno, from.hostPath);
    // A result that fills the whole buffer may be cut short, so it is refused as too long.
    if (static_cast<size_t>(length) >= text.size())
        return FailWith(ERROR_FILENAME_EXCED_RANGE);
    text.resize(static_cast<size_t>(length));
    struct stat targetInfo { };
    const bool targetThere = lstat(to.hostPath.c_str(), &targetInfo) == 0;
    if (targetThere) {
        if (failIfExists)
            return FailWith(ERROR_FILE_EXISTS);
        // A read-only target is replaced only when it is kept under a backup; a folder never is.
        if (S_ISDIR(targetInfo.st_mode) || (!backup && S_ISREG(targetInfo.st_mode) && !(targetInfo.st_mode & S_IWUSR)))
            return FailWith(ERROR_ACCESS_DENIED);
    } else if (backup) {
        // A backup needs an existing target to keep, so a missing one is reported as not found.
        return FailWith(MissingError(to.hostPath));
    }
    std::string temporary = TemporaryNameBeside(to.hostPath);
    // ENOENT means the target's folder is missing.
    if (symlink(text.c_str(), temporary.c_str()) != 0)
        return errno == ENOENT ? FailWith(ERROR_PATH_NOT_FOUND) : Fail(errno, to.hostPath);
    int failure = 0;
    // The fault is checked after the temporary link exists, so the cleanup below is exercised too.
    if (InjectedFault(FileOperation::Copy, failure)) {
    } else {
        struct stat linkInfo { };
        if (lstat(from.hostPath.c_str(), &linkInfo) == 0) {
            // The times are set on the new link itself; failure to set them is ignored.
            const timespec times[2] = { linkInfo.st_atim, linkInfo.st_mtim };
            utimensat(AT_FDCWD, temporary.c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
        if (PutInPlace(temporary, to, failIfExists, backup))
            return TRUE;
        const DWORD error = GetLastError();
        // The last error from PutInPlace is saved first so the cleanup cannot overwrite it.
        unlink(temporary.c_str());
        return FailWith(error);
    }
    unlink(temporary.c_str());
    return failure == EEXIST ? FailWith(ERROR_FILE_EXISTS) : Fail(failure, to.hostPath);
}

}

namespace {

// A copy onto `target`; with a backup, the file there is kept under it (see CopyFileKeeping).
BOOL CopyWithFlags(LPCSTR existing, LPCSTR target, LPCSTR backup, CopyProgress& progress, DWORD flags)
{
    if (existing == nullptr || target == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    // The source is resolved for reading only.
    auto from = ResolvePath(existing);
    if (!from)
        return FALSE;
    auto to = ResolvePath(target, PathAccess::Write);
    if (!to)
        return FALSE;
    std::optional<ResolvedPath> kept;
    if (backup != nullptr) {
        kept = ResolvePath(backup, PathAccess::Write);
        if (!kept)
            return FALSE;
    }
    const BOOL failIfExists = (flags & COPY_FILE_FAIL_IF_EXISTS) ? TRUE : FALSE;
    struct stat info { };
    // Only with COPY_FILE_COPY_SYMLINK is a link copied as a link; otherwise the open in
    // CopyPlainFile copies the file it names.
    if ((flags & COPY_FILE_COPY_SYMLINK) && lstat(from->hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return CopyLink(*from, *to, failIfExists, kept ? &*kept : nullptr);
    return CopyPlainFile(*from, *to, failIfExists, progress, kept ? &*kept : nullptr);
}

}

BOOL CopyFileEx(LPCSTR existing, LPCSTR target, LPPROGRESS_ROUTINE progressRoutine, LPVOID data, BOOL* cancel, DWORD flags)
{
    CopyProgress progress(progressRoutine, data, cancel);
    return CopyWithFlags(existing, target, nullptr, progress, flags);
}

BOOL CopyFile(LPCSTR existing, LPCSTR target, BOOL failIfExists)
{
    // No routine and no cancel flag, so Report always returns true.
    CopyProgress none(nullptr, nullptr, nullptr);
    return CopyWithFlags(existing, target, nullptr, none, failIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0);
}

BOOL win32::CopyFileKeeping(LPCSTR existing, LPCSTR target, LPCSTR backup, LPPROGRESS_ROUTINE progressRoutine, LPVOID data, DWORD flags)
{
    if (backup == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    CopyProgress progress(progressRoutine, data, nullptr);
    // FAIL_IF_EXISTS is cleared because a backup needs an existing target to keep.
    return CopyWithFlags(existing, target, backup, progress, flags & ~COPY_FILE_FAIL_IF_EXISTS);
}

BOOL win32::MoveFileKeeping(LPCSTR existing, LPCSTR target, LPCSTR backup, LPPROGRESS_ROUTINE progress, LPVOID data, DWORD flags)
{
    if (existing == nullptr || target == nullptr || backup == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    auto from = ResolvePath(existing, PathAccess::Write);
    if (!from)
        return FALSE;
    auto to = ResolvePath(target, PathAccess::Write);
    if (!to)
        return FALSE;
    auto kept = ResolvePath(backup, PathAccess::Write);
    if (!kept)
        return FALSE;
    int hostErrno = 0;
    if (!InjectedFault(FileOperation::Move, hostErrno)) {
        struct stat fromInfo { };
        struct stat toInfo { };
        // A missing source is reported by its folder, as in MoveFileWithProgress.
        if (lstat(from->hostPath.c_str(), &fromInfo) != 0)
            return errno == ENOENT ? FailWith(MissingError(from->hostPath)) : Fail(errno, from->hostPath);
        // The target must exist, since its old file is kept under the backup name.
        if (lstat(to->hostPath.c_str(), &toInfo) != 0)
            return Fail(errno, to->hostPath);
        if (S_ISDIR(toInfo.st_mode))
            return FailWith(ERROR_ACCESS_DENIED);
        // Moving a file onto itself is refused.
        if (fromInfo.st_dev == toInfo.st_dev && fromInfo.st_ino == toInfo.st_ino)
            return FailWith(ERROR_SHARING_VIOLATION);
        if (!KeepAside(*to, *kept))
            return FALSE;
        // The Replace fault is checked before the rename; either way a failure leaves hostErrno
        // set.
        if (!InjectedFault(FileOperation::Replace, hostErrno) && rename(from->hostPath.c_str(), to->hostPath.c_str()) != 0)
            hostErrno = errno;
        if (hostErrno == 0)
            return TRUE;
        // The failed replace leaves the target as it was, so the backup name goes again; the copy
        // path below can then create it anew.
        unlink(kept->hostPath.c_str());
    }
    if (hostErrno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
        struct stat info { };
        if (lstat(from->hostPath.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            return FailWith(ERROR_NOT_SAME_DEVICE);
        CopyProgress copyProgress(progress, data, nullptr);
        // CopyWithFlags keeps the target aside under the backup itself before putting the copy in
        // place.
        if (!CopyWithFlags(existing, target, backup, copyProgress, COPY_FILE_COPY_SYMLINK))
            return FALSE;
        if (DeleteFile(existing))
            return TRUE;
        // The source cannot go: the old file takes its place again, so the move either happened
        // or did not.
        const DWORD error = GetLastError();
        // Renaming the backup over the target gives the old file back its name.
        rename(kept->hostPath.c_str(), to->hostPath.c_str());
        return FailWith(error);
    }
    return Fail(hostErrno, to->hostPath);
}

namespace {

BOOL CopyPlainFile(const ResolvedPath& from, const ResolvedPath& to, BOOL failIfExists, CopyProgress& progress,
    const ResolvedPath* backup)
{
    // O_NONBLOCK keeps the open of a FIFO from hanging before the type check below.
    int source = open(from.hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0)
        return Fail(errno, from.hostPath);
    struct stat sourceInfo { };
    if (fstat(source, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        close(source);
        return FailWith(ERROR_ACCESS_DENIED);
    }
    // Clears O_NONBLOCK so reads during the copy block normally.
    fcntl(source, F_SETFL, 0);
    struct stat targetInfo { };
    DWORD refusal = ERROR_SUCCESS;
    if (lstat(to.hostPath.c_str(), &targetInfo) == 0) {
        // A read-only file is replaced only when it is kept.
        if (failIfExists)
            refusal = ERROR_FILE_EXISTS;
        else if (S_ISDIR(targetInfo.st_mode) || (!backup && S_ISREG(targetInfo.st_mode) && !(targetInfo.st_mode & S_IWUSR)))
            refusal = ERROR_ACCESS_DENIED;
        else if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
            refusal = ERROR_SHARING_VIOLATION;
    } else if (backup) {
        // A backup needs an existing target, so its absence is reported as not found.
        refusal = MissingError(to.hostPath);
    }
    if (refusal != ERROR_SUCCESS) {
        close(source);
        return FailWith(refusal);
    }
    // The copy is built under a hidden name and renamed into place, so the target
    // is either the old file or the whole new one.
    std::string temporary = TemporaryNameBeside(to.hostPath);
    // O_EXCL makes sure a fresh file is created; the source's permission bits are applied only
    // after the data is written.
    int copy = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (copy < 0) {
        int error = errno;
        close(source);
        return error == ENOENT ? FailWith(ERROR_PATH_NOT_FOUND) : Fail(error, to.hostPath);
    }
    int failure = CopyContents(source, copy, sourceInfo.st_size, progress);
    int injected = 0;
    // The Copy fault is checked after the contents, so the temporary's cleanup runs too.
    if (failure == 0 && InjectedFault(FileOperation::Copy, injected))
        failure = injected;
    if (failure == 0 && fchmod(copy, sourceInfo.st_mode & 07777) != 0)
        failure = errno;
    if (failure == 0) {
        // The times are set after the last write, so writing cannot move the copy's modification
        // time.
        const timespec times[2] = { sourceInfo.st_atim, sourceInfo.st_mtim };
        if (futimens(copy, times) != 0)
            failure = errno;
    }
    // A failing close still fails the copy, since buffered write errors may only show up there.
    if (close(copy) != 0 && failure == 0)
        failure = errno;
    close(source);
    if (failure == 0) {
        if (PutInPlace(temporary, to, failIfExists, backup))
            return TRUE;
        const DWORD error = GetLastError();
        unlink(temporary.c_str());
        return FailWith(error);
    }
    unlink(temporary.c_str());
    return failure == EEXIST ? FailWith(ERROR_FILE_EXISTS) : Fail(failure, to.hostPath);
}

}

BOOL GetFileSizeOf(LPCSTR path, ULONGLONG* size)
{
    if (path == nullptr || size == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    auto resolved = ResolvePath(path);
    if (!resolved)
        return FALSE;
    struct stat info { };
    // stat follows links, so a link reports the size of its target; only regular files report a
    // size.
    if (stat(resolved->hostPath.c_str(), &info) != 0)
        return Fail(errno, resolved->hostPath);
    *size = S_ISREG(info.st_mode) ? static_cast<ULONGLONG>(info.st_size) : 0;
    return TRUE;
}

std::FILE* OpenFile(LPCSTR path, const char* mode)
{
    if (path == nullptr || mode == nullptr || mode[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int flags = 0;
    switch (mode[0]) {
    case 'r':
        flags = 0;
        break;
    case 'w':
        flags = O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = O_CREAT | O_APPEND;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool update = std::strchr(mode, '+') != nullptr;
    bool writes = mode[0] != 'r' || update;
    // "r" gives O_RDONLY, "r+" O_RDWR, "w" O_WRONLY|O_CREAT|O_TRUNC, and "a+"
    // O_RDWR|O_CREAT|O_APPEND.
    flags |= update ? O_RDWR : (writes ? O_WRONLY : O_RDONLY);
    // An 'x' anywhere in the mode makes creation fail on an existing file.
    if (std::strchr(mode, 'x') != nullptr)
        flags |= O_EXCL;
    // Writers resolve through links to the file they name; readers resolve for reading only.
    auto resolved = ResolvePath(path, writes ? PathAccess::WriteThrough : PathAccess::Read);
    if (!resolved)
        return nullptr;
    if (writes) {
        int hostErrno = 0;
        // Only opens that write count toward Write faults.
        if (InjectedFault(FileOperation::Write, hostErrno)) {
            Fail(hostErrno, resolved->hostPath);
            return nullptr;
        }
    }
    // Open without blocking, and refuse anything that is not a plain file before
    // touching it: a FIFO would block a reader for ever.
    int fd = open(resolved->hostPath.c_str(), (flags & ~O_TRUNC) | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        Fail(errno, resolved->hostPath);
        return nullptr;
    }
    // Read-only holds for every caller, also one the host would let write.
    struct stat info { };
    // Writing to a file whose owner write bit is clear is refused, as is opening anything but a
    // regular file.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (writes && !(info.st_mode & S_IWUSR))) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Only O_APPEND is kept, which also clears O_NONBLOCK for later reads and writes.
    fcntl(fd, F_SETFL, flags & O_APPEND);
    // Truncation waits until the checks pass, so a refused file is never emptied.
    if ((flags & O_TRUNC) && ftruncate(fd, 0) != 0) {
        Fail(errno, resolved->hostPath);
        close(fd);
        return nullptr;
    }
    // The fdopen mode is rebuilt from the parsed flags, dropping 'x' and any other letters.
    std::string fdMode = mode[0] == 'r' ? (update ? "r+" : "r") : (mode[0] == 'w' ? (update ? "w+" : "w") : (update ? "a+" : "a"));
    // "w" through fdopen does not truncate again; the file was truncated above.
    std::FILE* file = fdopen(fd, fdMode.c_str());
    if (file == nullptr) {
        // The last error is taken from errno before close can change it.
        Fail(errno, resolved->hostPath);
        close(fd);
    }
    return file;
}

BOOL ReplaceFileContents(LPCSTR path, const void* data, std::size_t size)
{
    // A null buffer is allowed only with size 0, which leaves the file empty.
    if (path == nullptr || (data == nullptr && size > 0))
        return FailWith(ERROR_INVALID_PARAMETER);
    // The contents change: through a link, the file it names (inside the drive).
    auto resolved = ResolvePath(path, PathAccess::WriteThrough);
    if (!resolved)
        return FALSE;
    return ReplaceHostFile(resolved->hostPath, data, size) ? TRUE : FALSE;
}

win32::FileReplacement::FileReplacement(LPCSTR path)
{
    // On a null or unresolved path m_host stays empty, so IsOpen is false and Write and Commit
    // fail with ERROR_INVALID_HANDLE.
    if (path == nullptr) {
        FailWith(ERROR_INVALID_PARAMETER);
        return;
    }
    // The contents change: through a link, the file it names (inside the drive).
    if (auto resolved = ResolvePath(path, PathAccess::WriteThrough))
        m_host = std::make_unique<HostFileReplacement>(resolved->hostPath);
}

win32::FileReplacement::~FileReplacement() = default;

bool win32::FileReplacement::IsOpen() const
{
    return m_host && m_host->IsOpen();
}

bool win32::FileReplacement::Write(const void* data, std::size_t size)
{
    // FailWith returns FALSE, so the comparison makes the result false.
    return IsOpen() ? m_host->Write(data, size) : FailWith(ERROR_INVALID_HANDLE) != FALSE;
}

bool win32::FileReplacement::Commit()
{
    return IsOpen() ? m_host->Commit() : FailWith(ERROR_INVALID_HANDLE) != FALSE;
}

BOOL win32::ReplaceFileAtName(LPCSTR path, const void* data, std::size_t size)
{
    if (path == nullptr || (data == nullptr && size > 0))
        return FailWith(ERROR_INVALID_PARAMETER);
    // The folder entry changes: the final name is not followed.
    auto resolved = ResolvePath(path, PathAccess::Write);
    if (!resolved)
        return FALSE;
    // LinkAtName::Replace lets a link at the final name be replaced itself instead of the file it
    // names.
    return ReplaceHostFile(resolved->hostPath, data, size, LinkAtName::Replace) ? TRUE : FALSE;
}
