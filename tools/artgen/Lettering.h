#pragma once

// Text baked into pictures, drawn with the drawing layer's TrueType faces ("Arial" and "Times New
// Roman" metrics), so the lettering matches what the programs draw themselves.

#include "tools/artgen/Image.h"

#include <string_view>

namespace artgen {

struct TextStyle {
    int height { 24 }; // pixels
    bool bold { false };
    bool serif { false };
    Rgb colour { 0xFFFFFF };
};

// Width in pixels of the text in the style.
int TextWidth(std::string_view text, const TextStyle& style);
// Draws the text with its top left at (x, y).
void DrawText(Image& image, int x, int y, std::string_view text, const TextStyle& style);
// Draws the text centred on (cx, cy), shrinking the style until it fits maxWidth.
void DrawTextCentred(Image& image, int cx, int cy, std::string_view text, TextStyle style, int maxWidth);

}
