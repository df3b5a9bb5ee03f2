#pragma once

// The explorer library's types by name.

#include "platform/ui/Forward.h"

namespace korrel {

class COVHelp;
class CExplorerDoc;
class HelpDisplay;
class ScoreDisplay;
struct HelpKnowledge;
struct HelpRule;

} // namespace korrel
