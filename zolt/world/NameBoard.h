#pragma once

// The picture of a name board: the board bitmap of the program's resources with a name lettered
// on it, centred at (128, 32) when it fits 240 pixels, else its first 16 characters and "..."
// from x 8.

#include "fslib/PlatformTypes.h"

#include "platform/gdi/Gdi.h"

#include <string>
#include <string_view>

namespace zolt {

inline constexpr UINT kNameBoardBitmap = 147;
inline constexpr UINT kNameBoardBitmapStyle1 = 186;
inline constexpr int kNameBoardCentreX = 128;
inline constexpr int kNameBoardCentreY = 32;
inline constexpr int kNameBoardTextWidth = 240;
inline constexpr int kNameBoardCutLength = 16;
inline constexpr int kNameBoardCutX = 8;

struct NameBoardText {
    std::string text;
    int x = 0;
    int y = 0;
};

// Where and what to letter for the name, measured with the font selected into the context.
NameBoardText LayOutNameBoard(HDC dc, std::string_view name);

// The board of the style (1: the second board) as a DIB section with the name lettered in the
// colour and font over a transparent background; null when the board or a drawing step fails.
// The memory context is made compatible with `like` (null: the screen).
HBITMAP DrawNameBoard(HDC like, int style, std::string_view name, COLORREF colour, HFONT font);

} // namespace zolt
