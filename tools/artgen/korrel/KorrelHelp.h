#pragma once

// Omvar Help's knowledge base for the explorer, compiled into its file "Korrel.zyhlp" by the
// file's one writer in the suite library.

#include "tools/artgen/ArtOutput.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace artgen::flat {

// A sentence made of phrases, said when every condition holds (tested in order).
struct HelpRule {
    std::vector<int> phrases;
    std::vector<int> conditions;
};

struct HelpTopic {
    int id;
    std::vector<int> controls; // the control and region ids that lead to it
    std::string name;
    std::string text; // "\n" typed as backslash and n breaks a line
    std::vector<HelpRule> rules;
};

struct HelpPhrase {
    int id;
    std::string text;
};

std::vector<HelpTopic> KorrelHelpTopics();
std::vector<HelpPhrase> KorrelHelpPhrases();
std::vector<std::uint8_t> CompileHelp(std::vector<HelpTopic> const& topics, std::vector<HelpPhrase> const& phrases);
// Writes "Korrel.zyhlp" beside the program.
void MakeKorrelHelp(ArtOutput& out);

} // namespace artgen::flat
