#pragma once
// The start-up checks of the screen: the program's pictures need more than 256 colours, and its
// pages are laid out for small fonts. Each check that fails gives a warning, the colours first.

#include <vector>

namespace feedback {

struct DisplayWarning {
    const char* caption;
    const char* text;
};

inline constexpr int kLeastBitsPerPixel = 16;
inline constexpr int kSmallFontsPixelsPerInch = 96;

std::vector<DisplayWarning> DisplayWarnings(int bitsPerPixel, int pixelsPerInchX);

} // namespace feedback
