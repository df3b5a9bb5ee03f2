// FindFirstFile / FindNextFile over a host folder read lazily with readdir.

#include "platform/win32/EntryDetails.h"
#include "platform/win32/Errors.h"
#include "platform/win32/FileFaults.h"
#include "platform/win32/FileInfo.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"
#include "platform/win32/StaleTemporaries.h"
#include "platform/win32/TextUtil.h"
#include "platform/win32/Time.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace win32 {

namespace {

// Windows wildcard match without regard to case: "*" any run, "?" one byte;
// "name.*" also matches "name".
bool MatchesPattern(std::string_view pattern, std::string_view name)
{
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    if (p == pattern.size())
        return true;
    return pattern.substr(p) == ".*";
}

// Entries read from the listing before their details are read: a large folder is read in runs,
// so its first entries come without waiting for the whole folder.
constexpr std::size_t kEntriesListedAtOnce = 256;
// Room made at once for a run: most folders hold fewer entries.
constexpr std::size_t kEntriesListedFirst = 32;

bool MatchesAll(std::string_view pattern)
{
    return pattern == "*" || pattern == "*.*";
}

// Local disk file systems, which move a folder's times with every change of its entries.
// Network file systems may show times cached from a while ago, and user-space ones whatever
// their programs say.
bool KeepsFolderTimes(const struct statfs& facts)
{
    switch (static_cast<unsigned long>(facts.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// A mount's id that is never given to another mount (newer than some system headers).
constexpr unsigned kStatxUniqueMountId = 0x4000U;

// Whether the folder's file system keeps folder times: asked of it once for each mount where the
// host tells mounts apart for good, else every time. `path` is the folder's path, or null for
// the folder open as `folderFd`.
bool FolderKeepsTimes(const struct statx& folder, int folderFd, const char* path)
{
    static std::mutex knownMutex;
    static std::unordered_map<std::uint64_t, bool> known;
    const bool unique = (folder.stx_mask & kStatxUniqueMountId) != 0;
    if (unique) {
        std::lock_guard lock(knownMutex);
        if (auto found = known.find(folder.stx_mnt_id); found != known.end())
            return found->second;
    }
    struct statfs facts { };
    if ((path != nullptr ? statfs(path, &facts) : fstatfs(folderFd, &facts)) != 0)
        return false;
    const bool keeps = KeepsFolderTimes(facts);
    if (unique) {
        std::lock_guard lock(knownMutex);
        known.emplace(folder.stx_mnt_id, keeps);
    }
    return keeps;
}

// The stamp of the folder open as `folderFd`, or at `path` when that is not null; an errno
// value, 0 on success.
int StampOfFolder(int folderFd, const char* path, FolderStamp& stamp)
{
    struct statx facts { };
    constexpr unsigned kMask = STATX_TYPE | STATX_INO | STATX_MTIME | STATX_CTIME | kStatxUniqueMountId;
    const int read = path != nullptr ? statx(AT_FDCWD, path, AT_NO_AUTOMOUNT, kMask, &facts)
                                     : statx(folderFd, "", AT_EMPTY_PATH, kMask, &facts);
    if (read != 0)
        return errno;
    if (!S_ISDIR(facts.stx_mode))
        return ENOTDIR;
    auto ticks = [](const struct statx_timestamp& time) {
        return FileTimeValue(FileTimeFromUnix(std::timespec { static_cast<std::time_t>(time.tv_sec), time.tv_nsec }));
    };
    stamp.device = makedev(facts.stx_dev_major, facts.stx_dev_minor);
    stamp.folder = facts.stx_ino;
    stamp.write = ticks(facts.stx_mtime);
    stamp.change = ticks(facts.stx_ctime);
    stamp.timesKept = FolderKeepsTimes(facts, folderFd, path);
    return 0;
}

// A folder's entries read straight from the kernel in large runs: the C library's directory
// streams would ask the folder's type and open mode again, two more calls for every folder a
// walk reads.
class FolderEntries {
public:
    explicit FolderEntries(int fd)
        : m_fd(fd)
    {
    }

    // The next entry, or null at the end (errno 0) or on an error.
    const struct dirent64* Next()
    {
        if (m_at >= m_size) {
            if (!m_buffer)
                m_buffer = std::make_unique_for_overwrite<char[]>(kFolderEntriesBytes);
            const ssize_t read = ::getdents64(m_fd, m_buffer.get(), kFolderEntriesBytes);
            if (read <= 0) {
                errno = read < 0 ? errno : 0;
                return nullptr;
            }
            m_size = static_cast<std::size_t>(read);
            m_at = 0;
        }
        const auto* entry = reinterpret_cast<const struct dirent64*>(m_buffer.get() + m_at);
        m_at += entry->d_reclen;
        return entry;
    }

private:
    static constexpr std::size_t kFolderEntriesBytes = 32 * 1024;
    int m_fd;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size = 0;
    std::size_t m_at = 0;
};

class FindSearch final : public KernelObject {
public:
    ~FindSearch() override { m_details.Finish(); }

    // Entries `wanted` declines are skipped (see FindFirstFileWanted).
    void Choose(FindWanted wanted) { m_wanted = std::move(wanted); }

    bool Open(const std::string& hostFolder, std::string pattern, bool driveRoot, FolderStamp* stamp)
    {
        if (int injected = 0; ListingFault(hostFolder, injected)) {
            errno = injected;
            return false;
        }
        int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        if (stamp != nullptr) {
            FolderStamp read;
            if (StampOfFolder(fd, nullptr, read) == 0)
                *stamp = read;
        }
        m_entries.emplace(fd);
        // Closed once neither this search nor the helper reads in it.
        m_folderFd = SharedFolderFd(new int(fd), [](const int* held) {
            close(*held);
            delete held;
        });
        m_pattern = std::move(pattern);
        m_matchAll = MatchesAll(m_pattern);
        m_driveRoot = driveRoot;
        return true;
    }

    // A pattern without wildcards names one entry: no need to read the folder.
    bool OpenSingle(const std::string& hostFolder, const std::string& hostName, const std::string& windowsName,
        bool driveRoot)
    {
        std::string hostPath = hostFolder == "/" ? "/" + hostName : hostFolder + "/" + hostName;
        FileInfo info;
        int error = ReadFileInfo(AT_FDCWD, hostPath.c_str(), hostName, driveRoot, info);
        if (error != 0 || windowsName.size() >= MAX_PATH) {
            errno = error == ENOENT ? 0 : error;
            struct stat folder { };
            if (error == ENOENT && stat(hostFolder.c_str(), &folder) != 0)
                errno = ENOENT;
            return false;
        }
        m_single = true;
        FillFindData(info, m_singleData);
        std::memcpy(m_singleData.cFileName, windowsName.c_str(), windowsName.size() + 1);
        return true;
    }

    // The next matching entry; false at the end (errno 0) or on an error.
    bool Next(WIN32_FIND_DATA& data)
    {
        if (m_single) {
            errno = 0;
            if (m_singleUsed)
                return false;
            m_singleUsed = true;
            if (m_wanted && !m_wanted(m_singleData))
                return false;
            data = m_singleData;
            return true;
        }
        for (;;) {
            if (m_taken < m_details.Size()) {
                const std::size_t index = m_taken++;
                const ListedEntry& entry = m_details.Entry(index);
                FileInfo info;
                if (m_details.Take(index, info) != 0)
                    continue; // vanished meanwhile
                FillFindData(info, data);
                std::memcpy(data.cFileName, entry.windowsName.c_str(), entry.windowsName.size() + 1);
                if (m_wanted && !entry.typed && !m_wanted(data))
                    continue;
                errno = 0;
                return true;
            }
            if (m_listingEnded) {
                errno = m_listingError;
                return false;
            }
            ListNextEntries();
        }
    }

private:
    // The next entries of the listing that may be wanted, their details read as they are taken.
    void ListNextEntries()
    {
        m_details.Finish();
        std::vector<ListedEntry> entries;
        entries.reserve(kEntriesListedFirst);
        while (entries.size() < kEntriesListedAtOnce) {
            errno = 0;
            const struct dirent64* entry = m_entries->Next();
            if (entry == nullptr) {
                m_listingEnded = true;
                m_listingError = errno;
                break;
            }
            const char* hostName = entry->d_name;
            // A copy or save whose process was killed left its temporary file here: it goes.
            if (hostName[0] == '.' && hostName[1] == '~' && RemoveIfStaleTemporary(*m_folderFd, hostName))
                continue;
            bool dots = std::strcmp(hostName, ".") == 0 || std::strcmp(hostName, "..") == 0;
            // A drive root has no "." and ".." entries, as on Windows.
            if (dots && m_driveRoot)
                continue;
            // Always fits: a long name comes as its alias.
            std::string windowsName = HostNameToWindows(hostName);
            if (!m_matchAll && !MatchesPattern(m_pattern, windowsName))
                continue;
            // The choice is made on what the listing tells where it can, so a declined entry
            // costs no read of its metadata.
            DWORD listed = 0;
            const bool typed = m_wanted && AttributesFromType(entry->d_type, hostName, m_driveRoot, listed);
            if (typed) {
                WIN32_FIND_DATA sketch {};
                sketch.dwFileAttributes = listed;
                std::memcpy(sketch.cFileName, windowsName.c_str(), windowsName.size() + 1);
                if (!m_wanted(sketch))
                    continue;
            }
            std::string differentHostName = windowsName == hostName ? std::string() : std::string(hostName);
            entries.push_back(ListedEntry { std::move(windowsName), std::move(differentHostName), listed, typed });
        }
        m_taken = 0;
        m_details.Start(m_folderFd, m_driveRoot, std::move(entries));
    }

    std::optional<FolderEntries> m_entries;
    SharedFolderFd m_folderFd;
    std::string m_pattern;
    bool m_matchAll { false };
    bool m_driveRoot { false };
    bool m_single { false };
    bool m_singleUsed { false };
    WIN32_FIND_DATA m_singleData {};
    FindWanted m_wanted;
    EntryDetails m_details;
    std::size_t m_taken { 0 };
    bool m_listingEnded { false };
    int m_listingError { 0 };
};

}

}

HANDLE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data)
{
    return FindFirstFileWanted(pattern, data, nullptr);
}

namespace win32 {
namespace {

HANDLE FindFirst(LPCSTR pattern, WIN32_FIND_DATA* data, FindWanted wanted, FolderStamp* stamp)
{
    if (pattern == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto resolved = win32::ResolvePattern(pattern);
    if (!resolved)
        return INVALID_HANDLE_VALUE;
    if (resolved->isRoot) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto slash = resolved->windowsPath.find_last_of('\\');
    std::string windowsFolder = resolved->windowsPath.substr(0, slash);
    std::string windowsPattern = resolved->windowsPath.substr(slash + 1);
    bool driveRoot = windowsFolder.size() == 2;
    auto hostSlash = resolved->hostPath.find_last_of('/');
    std::string hostFolder(resolved->hostPath, 0, hostSlash == 0 ? 1 : hostSlash);

    auto search = std::make_shared<win32::FindSearch>();
    search->Choose(std::move(wanted));
    bool opened = windowsPattern.find_first_of("*?") == std::string::npos
        ? search->OpenSingle(hostFolder, resolved->hostPath.substr(hostSlash + 1), windowsPattern, driveRoot)
        : search->Open(hostFolder, windowsPattern, driveRoot, stamp);
    if (!opened) {
        SetLastError(errno == 0 ? ERROR_FILE_NOT_FOUND
                                : (errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno)));
        return INVALID_HANDLE_VALUE;
    }
    if (!search->Next(*data)) {
        SetLastError(errno == 0 ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    return win32::NewHandle(std::move(search));
}

}
}

HANDLE FindFirstFileWanted(LPCSTR pattern, WIN32_FIND_DATA* data, FindWanted wanted)
{
    return win32::FindFirst(pattern, data, std::move(wanted), nullptr);
}

HANDLE FindFirstFileStamped(LPCSTR pattern, WIN32_FIND_DATA* data, FindWanted wanted, FolderStamp& stamp)
{
    return win32::FindFirst(pattern, data, std::move(wanted), &stamp);
}

BOOL ReadFolderStamp(LPCSTR folder, FolderStamp& stamp)
{
    auto host = win32::HostPathOf(folder != nullptr ? folder : "");
    if (!host)
        return FALSE;
    if (const int error = win32::StampOfFolder(-1, host->c_str(), stamp); error != 0) {
        SetLastError(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(error));
        return FALSE;
    }
    return TRUE;
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data)
{
    auto search = win32::LookupHandleAs<win32::FindSearch>(find);
    if (!search || data == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!search->Next(*data)) {
        SetLastError(errno == 0 ? ERROR_NO_MORE_FILES : ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    if (!win32::LookupHandleAs<win32::FindSearch>(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(find);
}
