#pragma once

#include "fslib/PlatformTypes.h"

// What the running suite holds (its programs' folders, its databases, the settings files its
// programs write back when they end), the delete, move or rename that would take it, and the copy
// or move that would write, replace or add to it. On the system the suite was made for such files
// are in use and the operation fails; here nothing else stops it, and the suite could not start
// again, or would write over what was put in its place.

#include "platform/core/CString.h"

#include "fslib/host/HostServices.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fslib {

struct HeldItemTaken {
    HeldItem item;
    bool itself = false; // the path is the held item (else a folder holding it)
};

// The first item the host names as held (LibraryHost::HeldBySuite) that the path leads to, or
// that lies inside where it leads; links are followed, so any spelling of it counts.
std::optional<HeldItemTaken> HeldItemTakenBy(const CString& path);

// The refusal's words: what is held and why the path cannot be deleted, moved or renamed.
CString HeldItemRefusal(const CString& path, const HeldItemTaken& taken);

// The refusal's words for a copy or move of `source` into the folder `destination` that would
// change the held item.
CString HeldTargetRefusal(bool move, const CString& source, const CString& destination, const HeldItem& item);

// A file's identity on the host (device and inode): the same entry by every name that reaches it,
// through links, other folders mounted on it, and the other letter case of a file system that
// ignores case.
struct HostFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const HostFileIdentity&) const = default;
};

// The identity of the entry at the host path itself (a link is not followed); none when nothing
// is there.
std::optional<HostFileIdentity> HostEntryIdentity(const std::string& hostPath);

// The held items as the host names them now, by identity, for the many questions of one check.
// What is not there (yet) holds nothing.
class HeldPlaces {
public:
    HeldPlaces();

    bool Empty() const { return m_items.empty(); }
    // The held item that is this entry.
    const HeldItem* Itself(HostFileIdentity entry) const;
    // The held item that lies inside this entry, or is it.
    const HeldItem* Within(HostFileIdentity entry) const;
    // The held item that the host place is, or lies inside: the place and every folder above it
    // compared by identity. A final name that is not there is taken as new in its folder.
    const HeldItem* AtOrInside(const std::string& place) const;

private:
    std::vector<HeldItem> m_items;
    std::map<HostFileIdentity, std::size_t> m_itself;
    std::map<HostFileIdentity, std::size_t> m_holding; // each held item and every folder above it
};

} // namespace fslib
