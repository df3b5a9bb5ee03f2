#pragma once
// PNG pictures for tests: load, write, and compare with a tolerance, writing a diff picture
// when they differ (differing pixels red over a faded copy of the expected picture).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace testkit {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, rows top to bottom
};

std::optional<RgbaImage> LoadPng(const std::filesystem::path& path);
bool WritePng(const std::filesystem::path& path, std::span<const std::uint8_t> rgba, int width, int height);

struct ImageCompareResult {
    bool same = false;
    int differingPixels = 0;
    int maxDelta = 0; // largest difference of one channel
    std::string message; // what differs and where the diff picture went; empty when same
    explicit operator bool() const { return same; }
};

// Pixels match when no channel differs by more than tolerance; the pictures match when at most
// allowedPixels pixels do not. With a diffPath, a mismatch writes the diff picture there.
ImageCompareResult CompareImages(const RgbaImage& actual, const RgbaImage& expected, int tolerance,
    const std::filesystem::path& diffPath = {}, int allowedPixels = 0);
ImageCompareResult ComparePng(const std::filesystem::path& actual, const std::filesystem::path& expected,
    int tolerance, const std::filesystem::path& diffPath = {}, int allowedPixels = 0);
ImageCompareResult CompareRgbaToPng(std::span<const std::uint8_t> rgba, int width, int height,
    const std::filesystem::path& expected, int tolerance,
    const std::filesystem::path& diffPath = {}, int allowedPixels = 0);

} // namespace testkit
