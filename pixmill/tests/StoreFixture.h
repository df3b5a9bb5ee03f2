#pragma once

// The pictures and places the store writer's tests and their writer helper share.

#include "fslib/PlatformTypes.h"

#include "platform/imaging/Kit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pixmill_test {

// A 16-bit kit picture whose pixels follow from the seed; `noisy` gives pixels no deflate can
// shrink, otherwise a few flat bands.
BITMAPHANDLE SeededPicture(std::uint32_t seed, int width, int height, bool noisy);
// The packed DIB the kit makes of that picture.
std::vector<std::uint8_t> PictureDib(BITMAPHANDLE& picture);
// A record's file time, from its key.
FILETIME KeyTime(std::uint32_t key);
// The path the helper lists a key's preview under.
std::string KeyPath(std::uint32_t key);

} // namespace pixmill_test
