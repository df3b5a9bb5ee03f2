#pragma once

// The explorer's names for the topics file's reader and writer, which live in the suite library
// so that the artwork generator writes the file with the same code.

#include "suite/help/HelpKnowledge.h"

namespace korrel {

using suite::HelpKnowledge;
using suite::HelpRule;
using suite::kHelpRuleBytes;
using suite::kHelpRuleConditionEnd;
using suite::kHelpRuleConditions;
using suite::kHelpRulePhraseEnd;
using suite::kHelpRulePhrases;
using suite::ReadHelpKnowledge;

} // namespace korrel
