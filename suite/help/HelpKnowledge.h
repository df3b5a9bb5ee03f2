#pragma once

// Omvar Help's knowledge base, the topics file "Korrel.zyhlp" beside the explorer (read by the
// explorer, written by the artwork generator): which topic
// belongs to each control or region, each topic's name and explanation, the phrases, and each
// topic's context rules. Five blocks, one after the other, in the class library's archive
// encoding (32-bit little-endian integers, archived texts):
//
// | block | layout                                                    |
// | 1     | count n; n × (control id, topic id)                       |
// | 2     | count n; n × (topic id, name text)                        |
// | 3     | count n; n × (topic id, explanation text)                 |
// | 4     | count n; n × (phrase id, phrase text)                     |
// | 5     | count n; n × (topic id, rule count m, m × rule)           |
//
// A rule is 56 bytes: 13 phrase ids (32-bit; the first -1 ends the list) and 4 condition bytes
// (the first 0xFF ends the list). A count of 0 or less is an empty block.

#include "platform/core/CArchive.h"
#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <array>
#include <cstddef>
#include <map>
#include <vector>

namespace suite {

inline constexpr std::size_t kHelpRulePhrases = 13;
inline constexpr std::size_t kHelpRuleConditions = 4;
inline constexpr LONG kHelpRulePhraseEnd = -1;
inline constexpr BYTE kHelpRuleConditionEnd = 0xFF;
inline constexpr std::size_t kHelpRuleBytes = kHelpRulePhrases * 4 + kHelpRuleConditions;

// A sentence of phrases, said while each of its conditions holds.
struct HelpRule {
    std::array<LONG, kHelpRulePhrases> phrases;
    std::array<BYTE, kHelpRuleConditions> conditions;

    HelpRule()
    {
        phrases.fill(kHelpRulePhraseEnd);
        conditions.fill(kHelpRuleConditionEnd);
    }
    bool operator==(const HelpRule&) const = default;
};

struct HelpKnowledge {
    std::map<LONG, LONG> controls; // control or region id → topic id
    std::map<LONG, CString> names; // its keys are every topic there is
    std::map<LONG, CString> texts;
    std::map<LONG, CString> phrases;
    std::map<LONG, std::vector<HelpRule>> rules;

    // Reads the five blocks. A file that ends early or holds a count its bytes cannot hold fails
    // the archive and leaves the knowledge as it was.
    bool Load(CArchive& ar);
    // Writes the five blocks in id order; a rule's slots after its first end mark are written as
    // end marks.
    void Store(CArchive& ar) const;

    bool operator==(const HelpKnowledge&) const = default;
};

// The knowledge base of the file at path (a Windows path); empty when the file does not open or
// cannot be one.
HelpKnowledge ReadHelpKnowledge(LPCSTR path);

} // namespace suite
