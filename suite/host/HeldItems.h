#pragma once

// What the running suite holds, seen from the program's own folder (every program runs in it):
// that folder, the folders of the suite's other programs running now, and the databases and
// stores in "..\Common Files\". The file-system library refuses to delete, move or rename them.

#include "fslib/host/HostServices.h"

#include <vector>

namespace suite {

std::vector<fslib::HeldItem> SuiteHeldItems();

} // namespace suite
