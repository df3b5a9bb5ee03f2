#pragma once

// The suite's 2D look in one place: the palette (dark metal and glass for the panel, cream and
// deep blue for dialogs, the porter's colours), the faces, and the small drawing habits shared
// by panel, dialogs and pictures.

#include "tools/artgen/Canvas.h"

#include <string_view>

namespace artgen::flat {

namespace colour {
// Panel: dark metal, glass, amber lettering.
inline constexpr Rgb kMetalDark = 0x2A3038;
inline constexpr Rgb kMetal = 0x4A5460;
inline constexpr Rgb kMetalLight = 0x8A96A4;
inline constexpr Rgb kMetalEdge = 0xB8C4D0;
inline constexpr Rgb kGlass = 0x10241C;
inline constexpr Rgb kGlassLight = 0x1E4232;
inline constexpr Rgb kAmber = 0xFFB030;
inline constexpr Rgb kLcdGreen = 0x7CE07C;
// Dialogs: cream and deep blue.
inline constexpr Rgb kCream = 0xF4ECD2;
inline constexpr Rgb kCreamDark = 0xD8CCA8;
inline constexpr Rgb kNavy = 0x1C2C6C;
inline constexpr Rgb kNavyLight = 0x3A52A0;
inline constexpr Rgb kInk = 0x101018;
inline constexpr Rgb kBrass = 0xD0A040;
inline constexpr Rgb kBrassDark = 0x8A6420;
// The porter.
inline constexpr Rgb kJacket = 0x9C1C2C;
inline constexpr Rgb kJacketDark = 0x6A1020;
inline constexpr Rgb kSkin = 0xF2C49A;
inline constexpr Rgb kSkinDark = 0xC89068;
inline constexpr Rgb kGlove = 0xF8F8F0;
inline constexpr Rgb kTrousers = 0x23264A;
inline constexpr Rgb kOutline = 0x181018;
inline constexpr Rgb kWhite = 0xFFFFFF;
} // namespace colour

// The faces the gdi layer maps to installed fonts.
TextStyle Sans(int height, bool bold = false);
TextStyle Serif(int height, bool bold = false);

// A 3 by 5 pixel alphabet for the panel's tiny labels (capitals, digits, a few signs). Answers the
// width drawn; each character advances 4 pixels.
int PixelText(Canvas& canvas, int x, int y, std::string_view text, Rgb colour, int scale = 1);
int PixelTextWidth(std::string_view text, int scale = 1);

// A dialog's card: cream face, deep blue border with a brass line, a title band when titled.
void DialogCard(Canvas& canvas, int x, int y, int w, int h, std::string_view title = {});
// A metal plate with a bevelled edge.
void MetalPlate(Canvas& canvas, int x, int y, int w, int h);
// A sunken glass screen.
void GlassScreen(Canvas& canvas, int x, int y, int w, int h);
// The porter's face badge (a round head with the pillbox cap), about 2r across.
void PorterBadge(Canvas& canvas, int cx, int cy, int r);

} // namespace artgen::flat
