#pragma once

// The suite library's types by name, for headers that only pass them around.

class SingleInstanceGuard;

namespace suite {
struct HelpKnowledge;
struct HelpRule;
struct HelpScore;
struct HelpScoreEntry;
struct StoreName;
}
