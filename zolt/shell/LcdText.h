#pragma once

// The word layout of the control panel's LCD strip: words end at a blank, a word that would pass
// the strip's width starts a new line, "/x" at a word's start breaks the line and drops the x, and
// a last word with no blank after it is not shown.

#include <functional>
#include <string_view>
#include <vector>

namespace zolt::panel {

struct LcdWord {
    std::string_view text;
    int x;
    int y;
    friend bool operator==(const LcdWord&, const LcdWord&) = default;
};

inline constexpr int kLcdWidth = 150;
inline constexpr int kLcdLineStep = 12;
inline constexpr int kLcdWordGap = 4;

// Positions relative to the strip's first line; `measure` gives a word's width in pixels.
std::vector<LcdWord> LayoutLcdText(std::string_view text, const std::function<int(std::string_view)>& measure);

}
