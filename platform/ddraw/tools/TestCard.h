#pragma once
// A test card for the graphics layer: colour bars, text in several fonts, DrawText layouts,
// colour-keyed and stretched blits of a sprite sheet, lines and shapes. Drawn on a back buffer.

#include "platform/ddraw/DDraw.h"

namespace testcard {

// Positions that tests probe.
inline constexpr int kBarsTop = 0;
inline constexpr int kBarsHeight = 24;
inline constexpr int kSpriteY = 300;
inline constexpr int kSpriteX = 20;
inline constexpr int kFrameSize = 32;
inline constexpr int kFrames = 4;

// Makes the sprite sheet: four 32 x 32 frames stacked top to bottom, each a coloured disc with a
// frame number of dots, on the key colour (pure blue).
IDirectDrawSurface4* MakeSpriteSheet(IDirectDraw4* dd);

// Draws the whole card on the surface (any size from 640 x 480 up). False when a step fails.
bool Draw(IDirectDraw4* dd, IDirectDrawSurface4* target);

} // namespace testcard
