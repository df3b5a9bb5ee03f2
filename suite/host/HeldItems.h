#pragma once

// What the running suite holds, seen from the program's own folder (every program runs in it):
// that folder, the folders of the suite's other programs running now, the databases and stores in
// "..\Common Files\", and while the explorer runs the settings it writes back when it ends. The
// file-system library refuses to delete, move or rename them, and to write, replace or add to them.

#include "fslib/host/HostServices.h"

#include <vector>

namespace suite {

std::vector<fslib::HeldItem> SuiteHeldItems();

} // namespace suite
