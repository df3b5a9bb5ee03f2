#include "fslib/PlatformTypes.h"
// Filling a children container from disk: the first scan of a folder and later rescans, with the
// rules that decide which directory entries the tree shows.

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/scan/FolderListing.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/scan/ScanRules.h"
#include "fslib/scan/WhereItLeads.h"
#include "fslib/util/TextCase.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Environment.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Time.h"

#include <atomic>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace fslib {

EntryRules EntryRules::For(const FileElementList& list)
{
    EntryRules rules;
    rules.filter = list.GetFilter();
    if (FileSystemRoot* root = list.GetRoot())
        rules.userLevel = root->GetUserLevel();
    rules.favorites = FileSystemRoot::GetFavoritesFolder();
    rules.recent = FileSystemRoot::GetRecentFolder();
    rules.startMenu = ToUpperAscii((GetWindowsFolder() + "\\Start Menu\\").view());
    rules.programs = ToUpperAscii((GetWindowsFolder() + "\\Start Menu\\Programs").view());
    if (const std::string cache = win32::CacheFolder(); !cache.empty())
        rules.cache = CString(win32::WindowsPathOfHost(cache).value_or(std::string()));
    rules.suiteFolders = SuiteOwnFolders();
    return rules;
}

const std::vector<SuiteHostFolder>& EntryRules::SuiteHostFoldersNow() const
{
    if (!m_suiteHostFolders)
        m_suiteHostFolders = SuiteHostFolders();
    return *m_suiteHostFolders;
}

bool EntryRules::Takes(const WIN32_FIND_DATA& find, const CString& folderPath) const
{
    std::string_view name = find.cFileName;
    if (name == "." || name == "..")
        return false;
    // FIFOs, sockets and devices are never part of the tree.
    if (find.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
        return false;
    bool directory = (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!directory && filter && !filter->AcceptsName(find.cFileName))
        return false;
    bool hidden = (find.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    bool system = (find.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    bool link = (find.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // Plain files, the bulk of a large folder, need no path.
    if (!directory && !hidden && !system && !link)
        return true;
    CString path = folderPath + find.cFileName;
    // A link into the suite's own folders is hidden from beginners as those folders are.
    if (link && userLevel != 0 && !folderPath.IsEmpty()
        && SuiteFolderEntered(SuiteHostFoldersNow(), AsciiUpper(folderPath.GetAt(0)), HostPlaceOf(path)))
        return false;
    bool recentFolder = hidden && !system && !recent.IsEmpty() && EqualsNoCase(path.view(), recent.view());
    if ((hidden || system) && !recentFolder) {
        bool favoritesFolder = !favorites.IsEmpty() && EqualsNoCase(path.view(), favorites.view());
        if (!favoritesFolder && userLevel != 0)
            return false;
    }
    if (directory && !cache.IsEmpty() && path == cache)
        return false;
    if (directory && userLevel != 0) {
        for (const CString& folder : suiteFolders) {
            if (EqualsNoCase(path.view(), folder.view()))
                return false;
        }
    }
    if (directory) {
        std::string upper = ToUpperAscii(path.view());
        if (upper.starts_with(startMenu) && !upper.starts_with(programs))
            return false;
    }
    return true;
}

namespace {

// FNV-1a, each field closed by a byte no text holds, so fields cannot run into each other.
class RulesHash {
public:
    void Add(std::string_view text)
    {
        for (char c : text)
            Byte(static_cast<unsigned char>(c));
        Byte(0);
    }
    void Add(int value) { Add(std::string_view(reinterpret_cast<const char*>(&value), sizeof value)); }
    std::uint64_t Value() const { return m_value; }

private:
    void Byte(unsigned char byte)
    {
        m_value ^= byte;
        m_value *= 0x100000001b3ull;
    }
    std::uint64_t m_value = 0xcbf29ce484222325ull;
};

} // namespace

std::uint64_t EntryRules::Signature(const CString& folderPath) const
{
    RulesHash hash;
    hash.Add(folderPath.view());
    hash.Add(userLevel);
    hash.Add(favorites.view());
    hash.Add(recent.view());
    hash.Add(startMenu);
    hash.Add(programs);
    hash.Add(cache.view());
    for (const CString& folder : suiteFolders)
        hash.Add(folder.view());
    // The folders links lead into are left out: a listing that met a link is never kept.
    hash.Add(filter != nullptr ? 1 : 0);
    if (filter != nullptr) {
        hash.Add(filter->GetAcceptAll());
        for (POSITION pos = filter->GetStartPosition(); pos; pos = filter->GetNextPosition(pos))
            hash.Add(filter->GetElementAt(pos)->GetExtensionRef().view());
    }
    return hash.Value();
}

} // namespace fslib

namespace {

std::atomic<std::uint64_t> g_folderListingsRead { 0 };

// The wall clock as a FILETIME value.
ULONGLONG ScanClockNow()
{
    FILETIME now {};
    ::GetSystemTimeAsFileTime(&now);
    return FileTimeValue(now);
}

// Links take their kind from their targets, which change without their folder: a listing that
// met one is read again at every check.
bool IsLinkEntry(const WIN32_FIND_DATA& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace

bool fslib::ListingHoldsWhileStampHolds(const FolderStamp& stamp, ULONGLONG readStart)
{
    // Well past a clock tick, and past the two seconds some file systems keep times in.
    constexpr ULONGLONG kSettled = 2 * kFileTimeTicksPerSecond;
    if (!stamp.timesKept || readStart < kSettled)
        return false;
    const ULONGLONG settledBefore = readStart - kSettled;
    return stamp.write < settledBefore && stamp.change < settledBefore;
}

std::uint64_t fslib::FolderListingsRead()
{
    return g_folderListingsRead.load(std::memory_order_relaxed);
}

void FileElementList::KeepListing(const FolderStamp& stamp, ULONGLONG readStart, std::uint64_t rules, bool sawLinks)
{
    if (sawLinks || !fslib::ListingHoldsWhileStampHolds(stamp, readStart))
        m_listing.reset();
    else
        m_listing = fslib::FolderListing { stamp, rules };
}

int FileElementList::ScanFolder(const CString& folderPath)
{
    // The rules look at names and kinds only, so the entries they refuse are never read in full.
    fslib::EntryRules rules = fslib::EntryRules::For(*this);
    const ULONGLONG readStart = ScanClockNow();
    g_folderListingsRead.fetch_add(1, std::memory_order_relaxed);
    FolderStamp stamp;
    bool sawLinks = false;
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFileStamped(
        folderPath + "*.*", &find,
        [&](const WIN32_FIND_DATA& entry) {
            sawLinks = sawLinks || IsLinkEntry(entry);
            return rules.Takes(entry, folderPath);
        },
        stamp);
    if (search == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            KeepListing(stamp, readStart, rules.Signature(folderPath), sawLinks);
        return 0;
    }
    CFileElement* owner = GetOwner();
    do {
        Append(new CFileElement(find, owner, m_root));
    } while (::FindNextFile(search, &find));
    ::FindClose(search);
    Sort(kSortByName);
    KeepListing(stamp, readStart, rules.Signature(folderPath), sawLinks);
    return 0;
}

bool FileElementList::RescanFolder(const CString& folderPath)
{
    fslib::EntryRules rules = fslib::EntryRules::For(*this);
    const std::uint64_t signature = rules.Signature(folderPath);
    const ULONGLONG readStart = ScanClockNow();
    // A folder that is still the one read, with its times as they were, has the same entries.
    if (m_listing && m_listing->rules == signature) {
        FolderStamp now;
        if (::ReadFolderStamp(folderPath, now) && now == m_listing->stamp) {
            Sort(m_sortMode);
            return false;
        }
    }
    m_listing.reset();
    g_folderListingsRead.fetch_add(1, std::memory_order_relaxed);
    // Each child by its exact name: the host's names differ by case alone ("a.txt", "A.txt")
    // and each is a file of its own. An index keeps a rescan of a large folder linear.
    // The keys are views of the children's own names, which live as long as the children.
    std::unordered_map<std::string_view, CFileElement*> byName;
    std::unordered_set<CFileElement*> candidates;
    byName.reserve(std::size_t(GetCount()));
    candidates.reserve(std::size_t(GetCount()));
    for (POSITION pos = GetHeadPosition(); pos;) {
        CFileElement* child = GetNext(pos);
        byName.try_emplace(child->GetNameRef().view(), child);
        candidates.insert(child);
    }
    // A child already known stays as it is: only new entries are read in full.
    bool sawLinks = false;
    auto isNew = [&](const WIN32_FIND_DATA& entry) {
        sawLinks = sawLinks || IsLinkEntry(entry);
        if (!rules.Takes(entry, folderPath))
            return false;
        auto found = byName.find(std::string_view(entry.cFileName));
        if (found == byName.end())
            return true;
        candidates.erase(found->second);
        return false;
    };
    FolderStamp stamp;
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFileStamped(folderPath + "*.*", &find, isNew, stamp);
    if (search == INVALID_HANDLE_VALUE) {
        // Nothing new in a folder that is there; a folder that is gone has no children.
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
            const bool hadChildren = GetCount() > 0;
            DeleteAllChildren();
            return hadChildren;
        }
    }
    bool changed = !candidates.empty();
    if (search != INVALID_HANDLE_VALUE) {
        changed = true;
        CFileElement* owner = GetOwner();
        do {
            auto* element = new CFileElement(find, owner, m_root);
            Append(element);
            byName.try_emplace(element->GetNameRef().view(), element);
        } while (::FindNextFile(search, &find));
        ::FindClose(search);
    }
    for (CFileElement* gone : candidates)
        delete gone; // leaves the list and the key map
    Sort(m_sortMode);
    KeepListing(stamp, readStart, signature, sawLinks);
    return changed;
}
