#pragma once

// The help box's read-only texts: 86 tips (ids 0-85) of four pages each, the 71 glossary entries
// (ids 500-570) and the glossary index. Texts use two tokens: "/0" at the start of a piece breaks
// the line, and "<NNN:Title>" links to tip or glossary entry NNN. Every text ends with a blank or
// with ">" because the layout drops a piece that has no end character.

#include <array>
#include <string_view>
#include <vector>

namespace zolt {

inline constexpr int kHelpTipCount = 86;
inline constexpr int kHelpPageCount = 4;
inline constexpr int kGlossaryFirst = 500;
inline constexpr int kGlossaryCount = 71;

// Page 1 what the control does, page 2 why one uses it, page 3 how it works, page 4 related topics.
struct zoltHelpTip {
    std::array<std::string_view, kHelpPageCount> pages;
};

struct zoltHelpLink {
    int id = 0;
    std::string_view title;
    friend bool operator==(const zoltHelpLink&, const zoltHelpLink&) = default;
};

// The tip of that id, or nullptr outside 0-85.
const zoltHelpTip* HelpTip(int id);
// Page 1 to 4 of a tip; empty for an unknown tip or page.
std::string_view HelpTipPage(int id, int page);
// The definition of glossary entry 500-570; empty otherwise.
std::string_view GlossaryText(int id);
// The term a glossary entry defines ("3D" for 500); empty outside 500-570.
std::string_view GlossaryTerm(int id);
// Every term as a link followed by a line break, in id order; the last link has no break.
std::string_view GlossaryIndex();
// The walk-through panel's numbered steps for a tip; empty for tips without steps and outside 0-85.
// Words and "/0" breaks only: the panel reads no links.
std::string_view WalkThroughText(int id);
// Whether a link may name this id: a tip or a glossary entry.
bool IsHelpId(int id);

// The links of a text in order, read as the layout reads them: "<", three digits, ":" and the title
// up to ">". A link without its ">" ends the text; one whose id is not three digits is kept with id -1.
std::vector<zoltHelpLink> HelpLinks(std::string_view text);

}
