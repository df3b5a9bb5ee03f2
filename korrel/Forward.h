#pragma once

// The explorer library's types by name.

#include "platform/ui/Forward.h"
#include "suite/Forward.h"

namespace korrel {

class COVHelp;
class CExplorerDoc;
class HelpDisplay;
class ScoreDisplay;
using suite::HelpKnowledge;
using suite::HelpRule;

} // namespace korrel
