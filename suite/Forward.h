#pragma once

// The suite library's types by name, for headers that only pass them around.

class SingleInstanceGuard;

namespace suite {
struct HelpScore;
struct HelpScoreEntry;
struct StoreName;
}
