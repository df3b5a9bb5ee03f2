#include "suite/thumbs/ThumbIndex.h"

#include "platform/win32/WholeFile.h"
#include "rtzy/store/ZyHostPath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kJournalSuffix = ".idx.journal";
// No path of the suite comes near this; a longer length is a damaged entry.
constexpr std::uint32_t kJournalMaxPath = 4096;

void PutJournalWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

std::uint32_t JournalWord(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

} // namespace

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
    ZyNameIndex read;
    if (!read.LoadFromBytes(bytes) || read.GetCount() == 0)
        return 1;
    return m_index.LoadFromBytes(bytes) ? 0 : 1;
}

int zoltThumbIndex::Load(std::string_view basePath)
{
    auto bytes = win32::ReadWholeHostFile(ZyHostPath(basePath, ".idx"));
    int const result = bytes ? LoadFromBytes(*bytes) : 0;
    if (auto journal = win32::ReadWholeHostFile(ZyHostPath(basePath, kJournalSuffix)))
        ReplayJournal(*journal);
    return result;
}

int zoltThumbIndex::ReplayJournal(std::span<const std::uint8_t> journal)
{
    int entries = 0;
    std::size_t at = 0;
    while (journal.size() - at >= 8) {
        std::uint32_t const length = JournalWord(journal.data() + at);
        if (length > kJournalMaxPath || journal.size() - at - 4 < std::size_t(length) + 4)
            break;
        std::string_view const path(reinterpret_cast<const char*>(journal.data() + at + 4), length);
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
    PutJournalWord(entry, std::uint32_t(lower.size()));
    entry.insert(entry.end(), lower.begin(), lower.end());
    PutJournalWord(entry, id);
    return entry;
}

bool zoltThumbIndexJournal::Open(std::string_view basePath)
{
    Close();
    std::string const host = ZyHostPath(basePath, kJournalSuffix, win32::PathAccess::Write);
    if (host.empty())
        return false;
    m_fd = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    return m_fd >= 0;
}

void zoltThumbIndexJournal::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int zoltThumbIndexJournal::Append(std::string_view path, std::uint32_t id)
{
    if (m_fd < 0 || path.size() > kJournalMaxPath)
        return 1;
    std::vector<std::uint8_t> const entry = zoltThumbIndex::JournalEntry(path, id);
    off_t const end = ::lseek(m_fd, 0, SEEK_END);
    ssize_t const written = ::write(m_fd, entry.data(), entry.size());
    if (written == ssize_t(entry.size()))
        return 0;
    if (written >= 0) {
        // Cut short by a full disk or a file-size limit: the torn part goes again, or the next
        // entry appended would be read as its rest.
        if (end >= 0)
            static_cast<void>(::ftruncate(m_fd, end));
        errno = ENOSPC;
    }
    return 1;
}

int zoltThumbIndex::Save(std::string_view basePath) const
{
    if (m_index.Save(basePath) != 0)
        return 1;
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
    m_index.SetAt(Lower(path), id);
    return 0;
}

int zoltThumbIndex::Remove(std::string_view path)
{
    return m_index.RemoveKey(Lower(path)) ? 0 : 1;
}
