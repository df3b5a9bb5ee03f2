#pragma once

// The word layout of the help box and the walk-through panel. A text is read piece by piece: "/"
// and the character after it break the line; "<NNN:Title>" (where links are read) is a link whose
// title is one piece; anything else is a word running to the next blank. A piece that would pass
// the right edge starts the next line. A piece without its end character (">" for a link, a blank
// for a word) ends the text and is not placed, so texts end with a blank or with ">".

#include <functional>
#include <string_view>
#include <vector>

namespace zolt {

struct HelpLayoutRules {
    int width = 168; // a piece may reach this x and no further
    int lineHeight = 12;
    int blankWidth = 4; // added after a word, never after a link
    bool links = true; // false: "<" is an ordinary character
};

struct HelpPiece {
    std::string_view text;
    int x = 0;
    int y = 0;
    int width = 0;
    // The id of a link's target (-1 when it is not three digits); words have none.
    bool link = false;
    int target = -1;
    friend bool operator==(const HelpPiece&, const HelpPiece&) = default;
};

struct HelpLayout {
    std::vector<HelpPiece> pieces;
    // The top of the last line the cursor reached.
    int lastLineY = 0;
};

inline constexpr HelpLayoutRules kToolTipLayout { 168, 12, 4, true };
inline constexpr HelpLayoutRules kWalkThroughLayout { 145, 10, 4, false };

// `measure` gives a piece's width in pixels.
HelpLayout LayoutHelpText(std::string_view text, const HelpLayoutRules& rules,
    const std::function<int(std::string_view)>& measure);

}
