/*
 * Loads and writes RGBA PNG files through libpng's simplified png_image API and compares images
 * pixel by pixel. For each pixel, CompareImages finds the largest channel difference and counts
 * the pixels beyond the tolerance. It draws a diff picture with those pixels red and the rest in a
 * pale grey taken from the expected image. ComparePng and CompareRgbaToPng load their inputs, pass
 * them to it, and turn read failures into messages.
 */
#include "testkit/Png.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace testkit {

std::optional<RgbaImage> LoadPng(const std::filesystem::path& path)
{
    png_image image;
    // png_image must be zeroed and given its version before any call that reads or writes it.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // Setting the format after the header is read makes libpng convert any PNG to 8-bit RGBA, 4
    // bytes per pixel, which also sizes the buffer.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lays the rows out packed at width * 4 bytes.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

bool WritePng(const std::filesystem::path& path, std::span<const std::uint8_t> rgba, int width, int height)
{
    // A buffer smaller than width * height * 4 bytes is refused before libpng reads it.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    std::error_code ec;
    // The error code is not read, so a folder that cannot be made shows only as a failed write.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

ImageCompareResult CompareImages(const RgbaImage& actual, const RgbaImage& expected, int tolerance,
    const std::filesystem::path& diffPath, int allowedPixels)
{
    ImageCompareResult r;
    // Sizes must match before any pixel is read, since both buffers are indexed by the actual
    // image's size.
    if (actual.width != expected.width || actual.height != expected.height) {
        r.message = "size differs: actual " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
        return r;
    }
    size_t pixels = static_cast<size_t>(actual.width) * static_cast<size_t>(actual.height);
    std::vector<std::uint8_t> diff(pixels * 4);
    int firstX = -1;
    int firstY = -1;
    for (size_t i = 0; i < pixels; ++i) {
        int delta = 0;
        for (int c = 0; c < 4; ++c) {
            delta = std::max(delta, std::abs(int(actual.rgba[i * 4 + c]) - int(expected.rgba[i * 4 + c])));
        }
        r.maxDelta = std::max(r.maxDelta, delta);
        std::uint8_t* d = &diff[i * 4];
        if (delta > tolerance) {
            // The first pixel over tolerance is turned from its index into x,y: index 13 in a
            // 5-wide image is 3,2.
            if (r.differingPixels++ == 0) {
                firstX = static_cast<int>(i % static_cast<size_t>(actual.width));
                firstY = static_cast<int>(i / static_cast<size_t>(actual.width));
            }
            d[0] = 255, d[1] = 0, d[2] = 0, d[3] = 255;
        } else {
            const std::uint8_t* e = &expected.rgba[i * 4];
            // The expected pixel's mean brightness 0..255 maps into grey 160..223, keeping the red
            // marks distinct.
            std::uint8_t grey = static_cast<std::uint8_t>((e[0] + e[1] + e[2]) / 3 / 4 + 160);
            d[0] = d[1] = d[2] = grey, d[3] = 255;
        }
    }
    // With tolerance 0 and allowedPixels 0, any difference at all fails.
    r.same = r.differingPixels <= allowedPixels;
    if (!r.same) {
        r.message = std::to_string(r.differingPixels) + " pixels differ by more than " + std::to_string(tolerance) + " (largest difference " + std::to_string(r.maxDelta) + ", first at " + std::to_string(firstX) + "," + std::to_string(firstY) + ")";
        if (!diffPath.empty()) {
            r.message += WritePng(diffPath, diff, actual.width, actual.height) ? "; diff picture: " + diffPath.string()
                                                                               : "; diff picture could not be written";
        }
    }
    return r;
}

ImageCompareResult ComparePng(const std::filesystem::path& actual, const std::filesystem::path& expected,
    int tolerance, const std::filesystem::path& diffPath, int allowedPixels)
{
    auto a = LoadPng(actual);
    auto e = LoadPng(expected);
    ImageCompareResult r;
    if (!a || !e) {
        r.message = "cannot read " + (!a ? actual : expected).string();
        return r;
    }
    return CompareImages(*a, *e, tolerance, diffPath, allowedPixels);
}

ImageCompareResult CompareRgbaToPng(std::span<const std::uint8_t> rgba, int width, int height,
    const std::filesystem::path& expected, int tolerance,
    const std::filesystem::path& diffPath, int allowedPixels)
{
    ImageCompareResult r;
    if (width < 0 || height < 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        r.message = "the RGBA buffer is smaller than its size says";
        return r;
    }
    auto e = LoadPng(expected);
    if (!e) {
        r.message = "cannot read " + expected.string();
        return r;
    }
    // Only the first width * height * 4 bytes are copied; any longer tail is ignored.
    RgbaImage a { width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + width * height * 4) };
    return CompareImages(a, *e, tolerance, diffPath, allowedPixels);
}

} // namespace testkit
