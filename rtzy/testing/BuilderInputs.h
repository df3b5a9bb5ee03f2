#pragma once

// What the artwork-store and model builders are fed in tests, shared by the library's tests and
// the tools' command-line tests: an artwork folder with one file of each kind, PNG and WAVE files,
// and a model description of two meshes.

#include "rtzy/ZyDataStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rtzy::test {

// A door leaf with a texture, a translation and a trailing value, and a name board with a matrix.
extern const char* const kDoorDescription;

// An RGB PNG of the size, pixels top row first.
std::vector<std::uint8_t> PngFile(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb);
// A PNG whose header claims another size than its pixels hold (the chunk's check value made good).
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height);
// A 16-bit mono WAVE of noise, which does not compress.
std::vector<std::uint8_t> NoiseWaveFile(std::size_t dataBytes);

// The payloads a store built from WriteArtworkFolder's files must hold.
struct Artwork {
    std::vector<std::uint8_t> smallDib, flatDib, pngDib, wave;
};
// "Wall1.BMP" (8 bits, spare bytes before the pixels), "stack.bmp" (flat, compresses),
// "Poster.Big.png", "click_22-16.wav" and a "readme.txt" that is no artwork.
Artwork WriteArtworkFolder(const std::string& folder);

// A record's bytes, empty when the store has none of the name.
std::vector<std::uint8_t> StoreRecord(ZyDataStore& store, const char* name);

} // namespace rtzy::test
