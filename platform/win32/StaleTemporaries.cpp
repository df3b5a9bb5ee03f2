#include "platform/win32/StaleTemporaries.h"

#include "platform/win32/Environment.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <linux/magic.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace win32 {

namespace {

constexpr std::string_view kTemporaryPrefix = ".~tarvik-";

// File systems of this machine's own disks and memory; a network or user-space one may be shared
// with processes of other machines whose ids mean nothing here.
bool IsLocalFileSystem(const struct statfs& facts)
{
    switch (static_cast<unsigned long>(facts.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case 0x2011BAB0UL: // exFAT
    case 0x7366746EUL: // NTFS
    case 0x2FC12FC1UL: // ZFS
        return true;
    default:
        return false;
    }
}

bool ProcessRuns(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool ParseNumber(std::string_view text, long long& value)
{
    if (text.empty() || text.size() > 18)
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A number exactly as std::to_string writes a positive one: digits only, no sign, no leading zero.
bool ParseWrittenNumber(std::string_view text, long long& value)
{
    if (text.empty() || text.front() == '0' || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    return ParseNumber(text, value) && value > 0;
}

std::string JournalFolder()
{
    const std::string root = DataRoot();
    return root.empty() ? std::string() : root + "/temporaries";
}

// A folder named from the working folder, named from the root instead (".." kept: the kernel
// resolves it as this process did); empty when the working folder cannot be told.
std::string WholeHostFolder(const std::string& hostFolder)
{
    if (hostFolder.starts_with('/'))
        return hostFolder;
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    return error ? std::string() : (working / hostFolder).string();
}

// The records this process wrote, removed as it ends normally. It is never destroyed: a save made
// by another object's destructor at exit may still note a folder.
class TemporaryJournal {
public:
    void RemoveOwnRecords()
    {
        std::lock_guard lock(m_mutex);
        if (getpid() != m_owner)
            return;
        for (const std::string& journal : m_journals)
            unlink(journal.c_str());
        m_journals.clear();
        m_noted.clear();
    }

    void Stop() { m_stopped = true; }

    void Note(const std::string& named)
    {
        if (m_stopped)
            return;
        const std::string folder = JournalFolder();
        // The next start sweeps from another working folder, perhaps in another program.
        const std::string hostFolder = WholeHostFolder(named);
        if (folder.empty() || hostFolder.empty())
            return;
        const std::string journal = folder + "/" + std::to_string(getpid());
        std::lock_guard lock(m_mutex);
        if (m_owner != getpid()) {
            // A child of a fork keeps none of its parent's records.
            m_owner = getpid();
            m_journals.clear();
            m_noted.clear();
        }
        if (m_noted.contains(journal + '\n' + hostFolder))
            return;
        struct statfs facts { };
        if (statfs(hostFolder.c_str(), &facts) != 0 || !IsLocalFileSystem(facts))
            return;
        if (!MakeHostFolders(folder, 0700))
            return;
        const int fd = open(journal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return;
        const std::string line = hostFolder + '\n';
        const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        close(fd);
        if (!written)
            return;
        m_noted.insert(journal + '\n' + hostFolder);
        m_journals.insert(journal);
    }

private:
    std::atomic<bool> m_stopped { false };
    std::mutex m_mutex;
    pid_t m_owner { getpid() };
    std::set<std::string> m_journals;
    std::set<std::string> m_noted;
};

TemporaryJournal& Journal()
{
    static TemporaryJournal* const journal = [] {
        auto* made = new TemporaryJournal;
        std::atexit([] { Journal().RemoveOwnRecords(); });
        return made;
    }();
    return *journal;
}

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            close(fd);
            return got == 0;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

// One above the highest process id the system gives.
long long ProcessIdLimit()
{
    static const long long limit = [] {
        // The kernel's own ceiling, where the setting cannot be read.
        constexpr long long kMostProcessIds = 4194304;
        long long value = 0;
        std::string text;
        if (ReadWholeFile("/proc/sys/kernel/pid_max", text)) {
            while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
                text.pop_back();
            if (ParseWrittenNumber(text, value) && value <= kMostProcessIds)
                return value;
        }
        return kMostProcessIds;
    }();
    return limit;
}

} // namespace

std::optional<pid_t> TemporaryNameOwner(std::string_view hostName)
{
    if (!hostName.starts_with(kTemporaryPrefix))
        return std::nullopt;
    const std::string_view rest = hostName.substr(kTemporaryPrefix.size());
    const std::size_t dash = rest.find('-');
    long long pid = 0;
    long long counter = 0;
    // Only a name exactly as TemporaryNameBeside writes it: a name the suite never writes is the
    // user's own, whatever it looks like.
    if (dash == std::string_view::npos || !ParseWrittenNumber(rest.substr(0, dash), pid)
        || !ParseWrittenNumber(rest.substr(dash + 1), counter) || pid >= ProcessIdLimit()
        || counter > std::numeric_limits<unsigned>::max())
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool RemoveIfStaleTemporary(int folderFd, const char* hostName)
{
    const std::optional<pid_t> owner = TemporaryNameOwner(hostName);
    if (!owner || *owner == getpid() || ProcessRuns(*owner))
        return false;
    struct statfs facts { };
    if (fstatfs(folderFd, &facts) != 0 || !IsLocalFileSystem(facts))
        return false;
    // Only what a copy or save makes: a file, or a link copied as a link.
    struct stat entry { };
    if (fstatat(folderFd, hostName, &entry, AT_SYMLINK_NOFOLLOW) != 0
        || !(S_ISREG(entry.st_mode) || S_ISLNK(entry.st_mode)))
        return false;
    return unlinkat(folderFd, hostName, 0) == 0;
}

int RemoveStaleTemporaries(const std::string& hostFolder)
{
    const int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* folder = fdopendir(fd);
    if (folder == nullptr) {
        close(fd);
        return 0;
    }
    // The names first: the folder changes while they go.
    std::vector<std::string> candidates;
    while (const dirent* entry = readdir(folder)) {
        if (TemporaryNameOwner(entry->d_name))
            candidates.emplace_back(entry->d_name);
    }
    int removed = 0;
    for (const std::string& name : candidates)
        removed += RemoveIfStaleTemporary(dirfd(folder), name.c_str()) ? 1 : 0;
    closedir(folder);
    return removed;
}

void NoteTemporaryFolder(const std::string& hostFolder)
{
    Journal().Note(hostFolder);
}

void KeepNoTemporaryRecords()
{
    Journal().Stop();
}

int RemoveTemporariesOfEndedRuns()
{
    const std::string folder = JournalFolder();
    if (folder.empty())
        return 0;
    DIR* journals = opendir(folder.c_str());
    if (journals == nullptr)
        return 0;
    std::vector<pid_t> ended;
    while (const dirent* entry = readdir(journals)) {
        long long pid = 0;
        if (ParseNumber(entry->d_name, pid) && pid > 0 && pid <= 0x7FFFFFFF && pid != getpid()
            && !ProcessRuns(static_cast<pid_t>(pid)))
            ended.push_back(static_cast<pid_t>(pid));
    }
    closedir(journals);
    int removed = 0;
    for (pid_t pid : ended) {
        const std::string journal = folder + "/" + std::to_string(pid);
        std::string contents;
        if (ReadWholeFile(journal, contents)) {
            std::size_t start = 0;
            while (start < contents.size()) {
                std::size_t end = contents.find('\n', start);
                if (end == std::string::npos)
                    end = contents.size();
                const std::string line = contents.substr(start, end - start);
                if (line.starts_with('/'))
                    removed += RemoveStaleTemporaries(line);
                start = end + 1;
            }
        }
        unlink(journal.c_str());
    }
    return removed;
}

}
