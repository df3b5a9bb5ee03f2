/*
 * Translates host metadata into what Windows callers expect: attributes, FILETIMEs and a 64-bit
 * size. ReadFileInfo reads an entry with statx without following it, then replaces that metadata
 * with a link target's when the target resolves. It derives attributes from the file kind, the
 * owner's write bit and the name, and picks a creation time. AttributesFromType gives the same
 * kind and name bits from a readdir type without reading the entry. FillFindData copies a finished
 * FileInfo into a find record.
 */
#include "platform/win32/FileInfo.h"

#include "platform/win32/Time.h"
#include "platform/win32/TextUtil.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace win32 {

namespace {

FILETIME FromStatx(const struct statx_timestamp& time)
{
    // Zero-initialised so any timespec fields not set here are zero.
    std::timespec spec {};
    spec.tv_sec = static_cast<std::time_t>(time.tv_sec);
    spec.tv_nsec = static_cast<long>(time.tv_nsec);
    return FileTimeFromUnix(spec);
}

bool Older(const struct statx_timestamp& a, const struct statx_timestamp& b)
{
    // Seconds decide first and nanoseconds only on a tie: {5 s, 900 ns} is older than {6 s, 0 ns}.
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// HIDDEN and SYSTEM come from the name and the place alone.
DWORD NameAttributes(std::string_view hostName, bool inDriveRoot, bool directory)
{
    DWORD attributes = 0;
    // A leading dot hides the entry, as ".git" is hidden, but "." and ".." are never hidden.
    if (!hostName.empty() && hostName.front() == '.' && hostName != "." && hostName != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (inDriveRoot && directory && EqualsIgnoringCase(hostName, "Scrapyard"))
        attributes |= FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    return attributes;
}

}

int ReadFileInfo(int folderFd, const char* name, std::string_view hostName, bool inDriveRoot, FileInfo& info)
{
    constexpr unsigned kMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME
        | STATX_BTIME;
    struct statx entry { };
    // AT_SYMLINK_NOFOLLOW reads the link itself, so even a dangling link can be described;
    // AT_NO_AUTOMOUNT keeps the read from triggering an automount.
    if (statx(folderFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kMask, &entry) != 0)
        return errno;
    // Reset so nothing from an earlier use of the caller's record survives.
    info = FileInfo {};
    if (S_ISLNK(entry.stx_mode)) {
        info.isLink = true;
        struct statx target { };
        // The second statx follows the link; only on success does the target's metadata replace
        // the link's.
        if (statx(folderFd, name, AT_NO_AUTOMOUNT, kMask, &target) == 0)
            entry = target;
        // A dangling link keeps its own metadata.
    }
    const mode_t mode = entry.stx_mode;
    DWORD attributes = 0;
    if (S_ISDIR(mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
        info.isDirectory = true;
    } else if (S_ISREG(mode)) {
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
        // Only regular files report a size; folders and devices keep 0.
        info.size = entry.stx_size;
    } else if (!S_ISLNK(mode)) {
        attributes |= FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
    }
    // Read-only means the owner's write bit is clear; a dangling link is never marked read-only.
    if (!(mode & S_IWUSR) && !S_ISLNK(mode))
        attributes |= FILE_ATTRIBUTE_READONLY;
    attributes |= NameAttributes(hostName, inDriveRoot, info.isDirectory);
    // A link resolved to its target gets the target's attributes plus REPARSE_POINT, so a link to
    // a folder is DIRECTORY | REPARSE_POINT.
    if (info.isLink)
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    info.attributes = attributes;

    info.lastAccess = FromStatx(entry.stx_atime);
    info.lastWrite = FromStatx(entry.stx_mtime);
    // The birth time is used when the file system reports it and it is non-zero; otherwise the
    // earlier of mtime and ctime, so mtime 100 and ctime 120 give a creation time of 100.
    if ((entry.stx_mask & STATX_BTIME) && (entry.stx_btime.tv_sec != 0 || entry.stx_btime.tv_nsec != 0))
        info.creation = FromStatx(entry.stx_btime);
    else
        info.creation = FromStatx(Older(entry.stx_mtime, entry.stx_ctime) ? entry.stx_mtime : entry.stx_ctime);
    return 0;
}

bool AttributesFromType(unsigned char type, std::string_view hostName, bool inDriveRoot, DWORD& attributes)
{
    switch (type) {
    case DT_DIR:
        attributes = FILE_ATTRIBUTE_DIRECTORY | NameAttributes(hostName, inDriveRoot, true);
        return true;
    case DT_REG:
        attributes = FILE_ATTRIBUTE_ARCHIVE | NameAttributes(hostName, inDriveRoot, false);
        return true;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
        attributes = FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE | NameAttributes(hostName, inDriveRoot, false);
        return true;
    default:
        // A link takes its target's kind, and some file systems give no type at all.
        return false;
    }
}

void FillFindData(const FileInfo& info, WIN32_FIND_DATA& data)
{
    data.dwFileAttributes = info.attributes;
    data.ftCreationTime = info.creation;
    data.ftLastAccessTime = info.lastAccess;
    data.ftLastWriteTime = info.lastWrite;
    data.nFileSizeHigh = HighPart(info.size);
    data.nFileSizeLow = LowPart(info.size);
    // Links carry the symlink reparse tag in dwReserved0; every other entry carries 0.
    data.dwReserved0 = info.isLink ? IO_REPARSE_TAG_SYMLINK : 0;
    data.dwReserved1 = 0;
    // No short name is ever given.
    data.cAlternateFileName[0] = '\0';
}

}
