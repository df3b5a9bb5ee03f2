/*
 * Keeps a one-to-one map between lower-cased paths and record ids. m_index holds path to id and
 * m_pathOf holds id to path, and Add and Drop keep the two in step. Loading first reads the whole
 * index file into a separate ZyNameIndex and skips any id listed under more than one path, then
 * replays the append-only journal over the result. Save writes the index whole and then deletes
 * the journal. zoltThumbIndexJournal appends to that journal one write per entry, with bytes built
 * by JournalEntry, and m_changed tracks whether the index differs from its last whole save.
 */
#include "suite/thumbs/ThumbIndex.h"

#include "platform/win32/WholeFile.h"
#include "rtzy/store/ZyHostPath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kJournalSuffix = ".idx.journal";
// No path of the suite comes near this; a longer length is a damaged entry.
constexpr std::uint32_t kJournalMaxPath = 4096;

// Appends the word low byte first; for example, 0x01020304 becomes 04 03 02 01.
void PutJournalWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// Inverse of PutJournalWord; the caller must ensure four bytes remain at `at`.
std::uint32_t JournalWord(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

} // namespace

// Only ASCII A to Z are folded, and every other byte, including each byte of a UTF-8 sequence, is
// kept, so the length never changes and matching ignores case only for ASCII letters.
std::string zoltThumbIndex::Lower(std::string_view path)
{
    std::string lower(path);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

int zoltThumbIndex::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    // Reading into a separate index first means a damaged or empty file takes nothing and leaves
    // this index untouched.
    ZyNameIndex read;
    if (!read.LoadFromBytes(bytes) || read.GetCount() == 0)
        return 1;
    // Counts how many paths list each id, so the second pass can skip every id listed more than
    // once.
    std::unordered_map<std::uint32_t, int> listings;
    for (const auto& [path, id] : read.Entries())
        ++listings[id];
    // If entries were already present, the result is a merge that no longer matches the file, so
    // it must be saved.
    bool const merged = GetCount() > 0;
    bool dropped = false;
    for (const auto& [path, id] : read.Entries()) {
        // For example, with a to 5, b to 5 and c to 7 in the file, only c is taken, and any path
        // this index already held under 5 is dropped as well.
        if (listings[id] == 1) {
            Add(path, id);
            continue;
        }
        // Whose picture the record is cannot be told: no path shows it.
        if (auto const holder = m_pathOf.find(id); holder != m_pathOf.end())
            Drop(std::string(holder->second));
        dropped = true;
    }
    // Overrides the true that each Add set, so loading into an empty index a file without
    // duplicate ids counts as unchanged.
    m_changed = merged || dropped;
    return 0;
}

int zoltThumbIndex::Load(std::string_view basePath)
{
    auto bytes = win32::ReadWholeHostFile(ZyHostPath(basePath, ".idx"));
    // A missing index file still yields 0, and the journal is replayed onto whatever the index
    // holds.
    int const result = bytes ? LoadFromBytes(*bytes) : 0;
    // Entries of a journal are new to the file: the next save folds them in.
    if (auto journal = win32::ReadWholeHostFile(ZyHostPath(basePath, kJournalSuffix)); journal && !journal->empty()) {
        ReplayJournal(*journal);
        m_changed = true;
    }
    return result;
}

int zoltThumbIndex::ReplayJournal(std::span<const std::uint8_t> journal)
{
    int entries = 0;
    std::size_t at = 0;
    // Each entry takes at least 8 bytes, its length word and its id, even for an empty path; fewer
    // bytes left form a torn tail.
    while (journal.size() - at >= 8) {
        std::uint32_t const length = JournalWord(journal.data() + at);
        // Written as subtractions so that `at` plus a length cannot overflow. For example, with 20
        // bytes left and length 10, 16 is at least 14, so the entry is taken, `at` advances by 18
        // and the 2 bytes left end the loop. An oversized length stops the replay and discards
        // everything after it.
        if (length > kJournalMaxPath || journal.size() - at - 4 < std::size_t(length) + 4)
            break;
        std::string_view const path(reinterpret_cast<const char*>(journal.data() + at + 4), length);
        // Add applies the one-to-one rule, so a later entry overrides an earlier one for the same
        // path or id.
        Add(path, JournalWord(journal.data() + at + 4 + length));
        at += 8 + length;
        ++entries;
    }
    return entries;
}

std::vector<std::uint8_t> zoltThumbIndex::JournalEntry(std::string_view path, std::uint32_t id)
{
    std::string const lower = Lower(path);
    std::vector<std::uint8_t> entry;
    entry.reserve(lower.size() + 8);
    // The length word counts the lower-cased bytes, which are as many as the input's because Lower
    // keeps the length.
    PutJournalWord(entry, std::uint32_t(lower.size()));
    entry.insert(entry.end(), lower.begin(), lower.end());
    PutJournalWord(entry, id);
    return entry;
}

bool zoltThumbIndexJournal::Open(std::string_view basePath)
{
    // Closing first means reopening releases the old descriptor and removes that journal if it is
    // still empty.
    Close();
    std::string const host = ZyHostPath(basePath, kJournalSuffix, win32::PathAccess::Write);
    if (host.empty())
        return false;
    // O_APPEND makes each write land at the current end, and O_NOFOLLOW refuses a symbolic link as
    // the last path component. The host path is kept so Close can unlink it.
    m_fd = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd >= 0)
        m_host = host;
    return m_fd >= 0;
}

void zoltThumbIndexJournal::Close()
{
    if (m_fd < 0)
        return;
    // A journal nothing was appended to says nothing: the store is left as it was found.
    struct stat journal { };
    // The size is read through the descriptor before closing; if fstat fails, the file is left in
    // place.
    if (::fstat(m_fd, &journal) == 0 && journal.st_size == 0)
        ::unlink(m_host.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_host.clear();
}

int zoltThumbIndexJournal::Append(std::string_view path, std::uint32_t id)
{
    // The same limit ReplayJournal applies, so no entry is written that replay would stop at.
    if (m_fd < 0 || path.size() > kJournalMaxPath) {
        errno = m_fd < 0 ? EBADF : ENAMETOOLONG;
        return 1;
    }
    std::vector<std::uint8_t> const entry = zoltThumbIndex::JournalEntry(path, id);
    // The end offset is taken before writing, so that a short write can be truncated back to it.
    off_t const end = ::lseek(m_fd, 0, SEEK_END);
    ssize_t const written = ::write(m_fd, entry.data(), entry.size());
    if (written == ssize_t(entry.size()))
        return 0;
    // A negative result leaves the errno set by write.
    if (written >= 0) {
        // Cut short by a full disk or a file-size limit: the torn part goes again, or the next
        // entry appended would be read as its rest.
        if (end >= 0)
            static_cast<void>(::ftruncate(m_fd, end));
        errno = ENOSPC;
    }
    return 1;
}

int zoltThumbIndex::Save(std::string_view basePath)
{
    if (m_index.Save(basePath) != 0)
        return 1;
    // Cleared only once the index has been written.
    m_changed = false;
    std::string const journal = ZyHostPath(basePath, kJournalSuffix, win32::PathAccess::Write);
    if (!journal.empty())
        std::remove(journal.c_str());
    return 0;
}

int zoltThumbIndex::Lookup(std::string_view path, std::uint32_t& id) const
{
    return m_index.Lookup(Lower(path), id);
}

int zoltThumbIndex::Add(std::string_view path, std::uint32_t id)
{
    std::string lower = Lower(path);
    std::uint32_t listed = 0;
    // The same path under the same id changes nothing, and m_changed is left as it was.
    if (m_index.Lookup(lower, listed) == 0) {
        if (listed == id)
            return 0;
        // Dropping the path, rather than overwriting it, also erases the old id's reverse entry.
        Drop(lower);
    }
    // For example, with a to 5 and b to 7, Add(b, 5) drops b's entry under 7, then drops a, which
    // held 5, and finally lists b under 5.
    if (auto const holder = m_pathOf.find(id); holder != m_pathOf.end())
        Drop(std::string(holder->second));
    m_index.SetAt(lower, id);
    // The lower-cased string is moved only after SetAt has used it.
    m_pathOf.insert_or_assign(id, std::move(lower));
    m_changed = true;
    return 0;
}

int zoltThumbIndex::Remove(std::string_view path)
{
    std::string const lower = Lower(path);
    std::uint32_t listed = 0;
    if (m_index.Lookup(lower, listed) != 0)
        return 1;
    Drop(lower);
    return 0;
}

void zoltThumbIndex::Drop(const std::string& lower)
{
    std::uint32_t listed = 0;
    if (m_index.Lookup(lower, listed) != 0)
        return;
    m_index.RemoveKey(lower);
    // The reverse entry is erased only while it still names this path, so an id that another path
    // has since taken keeps its entry.
    if (auto const holder = m_pathOf.find(listed); holder != m_pathOf.end() && holder->second == lower)
        m_pathOf.erase(holder);
    m_changed = true;
}

void zoltThumbIndex::RemoveAll()
{
    m_index.RemoveAll();
    m_pathOf.clear();
    // Emptying alone does not count as a change to be saved.
    m_changed = false;
}
