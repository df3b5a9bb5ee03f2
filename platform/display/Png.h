#pragma once
// Writing and reading 24-bit PNG pictures of 0x00RRGGBB pixels (screenshots, test cards).

#include <cstdint>
#include <string>
#include <vector>

namespace display {

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height);

struct PngImage {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top-down
};
// Reads a PNG of any colour type; nothing when the file is missing or damaged.
bool ReadPng(const std::string& path, PngImage& out);

} // namespace display
