#pragma once

#include "fslib/PlatformTypes.h"

// The rules that decide which directory entries the tree shows: no devices, files of the
// included types only, hidden and system entries for experts only (the Favorites and Recent
// folders aside), nothing of the Start Menu but its Programs, and never the host's cache folder
// (whatever programs keep there they make again; at the expert level it would fill every list
// of a home drive). Read once per folder listing.

#include "platform/core/CString.h"
#include "platform/win32/Files.h"

#include "fslib/scan/WhereItLeads.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fslib/Forward.h"

namespace fslib {

struct EntryRules {
    // The rules of the container's tree: its filter and its root's user level.
    static EntryRules For(const FileElementList& list);

    // Whether the tree shows the entry found in the folder (whose path ends with a backslash).
    bool Takes(const WIN32_FIND_DATA& find, const CString& folderPath) const;
    // A fingerprint of everything Takes decides by for the folder's entries but the entries
    // themselves: equal when the same entries would be taken again.
    std::uint64_t Signature(const CString& folderPath) const;

    CFileFilter* filter = nullptr;
    int userLevel = 1;
    CString favorites;
    CString recent;
    std::string startMenu;
    std::string programs;
    // The host's cache folder as a path of the drives, exact; empty when no drive holds it.
    CString cache;
    // The suite's own folders, shown to experts only; links into them too.
    std::vector<CString> suiteFolders;

private:
    // Those folders on the host, links followed: read at the first link met, since following
    // them costs system calls for every folder listed and few folders hold a link.
    const std::vector<SuiteHostFolder>& SuiteHostFoldersNow() const;
    mutable std::optional<std::vector<SuiteHostFolder>> m_suiteHostFolders;
};

} // namespace fslib
