#pragma once

#include "fslib/PlatformTypes.h"

// The target side of a copy or move, read before anything is asked or written: every item the
// request would write, replace or add to, walked as the engine walks it (a link is taken as the
// link, a folder of the same name is merged into, through a link too), and what of it the running
// suite holds.

#include "fslib/host/HostServices.h"
#include "fslib/scan/ProtectedFolders.h"

#include "platform/core/CString.h"

#include <optional>
#include <vector>

namespace fslib {

struct TransferTargets {
    // The first held item the request would write into, replace or add to.
    std::optional<HeldItem> held;
    // What the request reaches below `destination`, in the order met: every folder already there
    // that it would merge into or move aside for a file, and the first item of what it makes anew.
    std::vector<ReachedFolder> reached;
};

// `source` is the item copied or moved, `destination` the folder that receives it.
TransferTargets ReadTransferTargets(const CString& source, const CString& destination);

} // namespace fslib
