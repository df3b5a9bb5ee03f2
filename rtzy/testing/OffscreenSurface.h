#pragma once

// An off-screen surface in system memory, as the tests and tools draw into.

#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"

#include "platform/gdi/PixelFormat.h"

#include <memory>
#include <optional>

namespace rtzy::test {

// At the display's format when none is given; null when the surface cannot be made.
std::unique_ptr<rtzyDirectDrawSurface4> MakeOffscreenSurface(rtzyDirectDraw4& directDraw, int width, int height,
    std::optional<gdi::PixelFormat> format = std::nullopt);

// The program's screen: full screen at the given size in 16 bits, a primary surface with one back
// buffer; surfaces made afterwards take its format. False (and nothing made) when the mode is refused.
struct FlipScreen {
    std::unique_ptr<rtzyDirectDrawSurface4> primary;
    std::unique_ptr<rtzyDirectDrawSurface4> back;
};
bool MakeFlipScreen(rtzyDirectDraw4& directDraw, int width, int height, FlipScreen& screen);

} // namespace rtzy::test
