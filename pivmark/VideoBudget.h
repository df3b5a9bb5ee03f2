#pragma once

// The video-memory arithmetic of candidate modes: what a mode needs (depth buffer, front and back
// buffers) against what a device may give it.

#include "pivmark/DeviceFacts.h"

#include <cstdint>

// Bits of the first of the 32-, 24-, 16- and 8-bit depth flags present; the flags themselves
// when none is.
int ZDepthOf(DWORD depthFlags);

// A primary hardware device keeps the textures' share of a card estimated from the desktop and
// its texture memory: 1 MB below 4 MB, 2 MB below 8 MB, else 4 MB. Any other device: the total.
std::int64_t TextureBudget(bool primaryHardware, const ScreenFacts& screen, DWORD textureMemory);

// The depth buffer and two colour buffers of a mode.
std::int64_t NeededVideoMemory(int zDepth, const DisplayModeFacts& mode);
