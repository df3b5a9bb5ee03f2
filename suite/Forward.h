#pragma once

// The suite library's types by name, for headers that only pass them around.

class SingleInstanceGuard;
class zoltThumbIndex;
class zoltThumbIndexJournal;

namespace suite {
struct HelpKnowledge;
struct HelpRule;
struct HelpScore;
struct HelpScoreEntry;
struct StoreName;
}
