#pragma once

#include "fslib/PlatformTypes.h"

// What the running suite holds (its programs' folders, its databases), and the delete, move or
// rename that would take it. On the system the suite was made for such files are in use and the
// operation fails; here nothing else stops it, and the suite could not start again.

#include "platform/core/CString.h"

#include "fslib/host/HostServices.h"

#include <optional>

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

} // namespace fslib
