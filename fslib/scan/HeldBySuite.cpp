/*
 * Decides whether a path would take an item the running suite holds, and words the refusal.
 * HeldItemTakenBy compares canonical host path text and returns the first held item at or inside
 * the path's place. HeldItemRefusal and HeldTargetRefusal build their messages from the item's
 * last name and its kind's wording. HeldPlaces instead indexes by device and inode: each held item
 * that exists is stored once, then keyed by its own identity in m_itself and by its own and each
 * folder above it in m_holding, so Itself, Within and AtOrInside answer by map lookup.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/scan/HeldBySuite.h"

#include "fslib/scan/WhereItLeads.h"

#include "platform/win32/Paths.h"

#include <string>

#include <sys/stat.h>

namespace fslib {

namespace {

// Trailing backslashes are dropped first, so "C:\a\b\" yields "b"; a path with no backslash is
// returned whole.
CString LastNameOf(const CString& path)
{
    CString trimmed = path;
    trimmed.TrimRight('\\');
    const int slash = trimmed.ReverseFind('\\');
    return slash < 0 ? trimmed : trimmed.Mid(slash + 1);
}

// What the item is, and while what it stays so.
struct HeldWords {
    const char* what;
    const char* when;
};

// Database, and any kind not listed in the switch, falls through to the shared database wording
// after it.
HeldWords WordsFor(HeldItem::Kind kind)
{
    switch (kind) {
    case HeldItem::Kind::ProgramFolder:
        return { "the folder of a program of the suite that is running", "while the program runs." };
    case HeldItem::Kind::Settings:
        return { "a settings file a program of the suite writes back when it ends", "while the program runs." };
    case HeldItem::Kind::Database:
        break;
    }
    return { "a database the suite's programs are using", "while they run." };
}

// The folder above a host path ("/" above "/a"); empty above "/".
std::string HostFolderAbove(const std::string& path)
{
    // Empty and "/" have no folder above them, and neither has a path without a slash; the empty
    // result ends the walks in the constructor and AtOrInside.
    if (path.size() <= 1)
        return {};
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

std::optional<HeldItemTaken> HeldItemTakenBy(const CString& path)
{
    const std::string place = HostPlaceOf(path);
    if (place.empty())
        return std::nullopt;
    for (HeldItem& item : Host().HeldBySuite()) {
        // What is not there (yet) cannot be taken.
        const std::string held = win32::CanonicalHostPath(item.path.view(), true);
        // Held items whose canonical path is empty are skipped; the place must equal the held path
        // or hold it.
        if (held.empty() || !win32::HostPathIsInside(held, place))
            continue;
        // This picks the wording in HeldItemRefusal: the path is the item itself, or a folder
        // holding it.
        const bool itself = held == place;
        return HeldItemTaken { std::move(item), itself };
    }
    return std::nullopt;
}

CString HeldItemRefusal(const CString& path, const HeldItemTaken& taken)
{
    const std::string held = "'" + LastNameOf(taken.item.path).str() + "'";
    const HeldWords words = WordsFor(taken.item.kind);
    std::string text;
    if (taken.itself)
        text = held + " is " + words.what + ". It cannot be deleted, moved or renamed " + words.when;
    else
        text = "'" + LastNameOf(path).str() + "' holds " + held + ", " + words.what
            + ", and cannot be deleted, moved or renamed " + words.when;
    return CString(text);
}

CString HeldTargetRefusal(bool move, const CString& source, const CString& destination, const HeldItem& item)
{
    const HeldWords words = WordsFor(item.kind);
    const std::string text = "'" + LastNameOf(source).str() + "' cannot be " + (move ? "moved" : "copied") + " to '"
        + LastNameOf(destination).str() + "': it would change '" + LastNameOf(item.path).str() + "', " + words.what
        + ", which has to stay as it is " + words.when;
    return CString(text);
}

std::optional<HostFileIdentity> HostEntryIdentity(const std::string& hostPath)
{
    struct stat entry { };
    // lstat describes the entry itself, so a link yields its own identity, not its target's.
    if (hostPath.empty() || ::lstat(hostPath.c_str(), &entry) != 0)
        return std::nullopt;
    return HostFileIdentity { std::uint64_t(entry.st_dev), std::uint64_t(entry.st_ino) };
}

HeldPlaces::HeldPlaces()
{
    for (HeldItem& item : Host().HeldBySuite()) {
        const std::string held = win32::CanonicalHostPath(item.path.view(), true);
        const std::optional<HostFileIdentity> identity = HostEntryIdentity(held);
        if (!identity)
            continue;
        // The index is the item's slot in m_items, shared by both maps; emplace keeps the first
        // index when two items share an identity.
        const std::size_t index = m_items.size();
        m_items.push_back(std::move(item));
        m_itself.emplace(*identity, index);
        // For held "/a/b", the identities of "/a/b", "/a" and "/" are added to m_holding, so
        // Within answers for the item itself and for every folder above it.
        for (std::string folder = held; !folder.empty(); folder = HostFolderAbove(folder)) {
            if (const std::optional<HostFileIdentity> above = HostEntryIdentity(folder))
                m_holding.emplace(*above, index);
        }
    }
}

const HeldItem* HeldPlaces::Itself(HostFileIdentity entry) const
{
    const auto found = m_itself.find(entry);
    return found == m_itself.end() ? nullptr : &m_items[found->second];
}

const HeldItem* HeldPlaces::Within(HostFileIdentity entry) const
{
    const auto found = m_holding.find(entry);
    return found == m_holding.end() ? nullptr : &m_items[found->second];
}

const HeldItem* HeldPlaces::AtOrInside(const std::string& place) const
{
    if (m_items.empty())
        return nullptr;
    // This walks upward from the place. For "/a/b/new" with "/a/b" held, "/a/b/new" has no
    // identity and is passed over, then "/a/b" matches through Itself.
    for (std::string folder = place; !folder.empty(); folder = HostFolderAbove(folder)) {
        if (const std::optional<HostFileIdentity> identity = HostEntryIdentity(folder)) {
            if (const HeldItem* held = Itself(*identity))
                return held;
        }
    }
    return nullptr;
}

} // namespace fslib
