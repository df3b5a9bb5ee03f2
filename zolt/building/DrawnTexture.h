#pragma once
// A texture drawn with GDI: a 16-bit DIB section of the given size is selected into a memory DC,
// drawn into, and made a texture (the 3D maps' views, the foyer's info screen pages).

#include "fslib/PlatformTypes.h"

#include <functional>
#include <memory>

class rtzyTexture;

// Null when the DC, the section or the texture cannot be made.
std::unique_ptr<rtzyTexture> zoltDrawTexture(int width, int height, const std::function<void(HDC)>& draw);
