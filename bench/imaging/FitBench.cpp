// Previews of large pictures: an 8192 x 8192 PNG and a 6000 x 4000 JPEG loaded fitted to
// 256 x 256. Each run reports the time of one load and the memory the load added at its peak
// (the process's resident high-water mark, reset before the load). The pictures are written
// once per run, row by row, into a temporary folder removed at exit.

#include "platform/imaging/Kit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Integer mixing that gives each pixel position a repeatable noise value.
std::uint32_t Hash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    return x ^ (x >> 16);
}

// One row of a landscape: sky, sun, hills, a little grain.
void PhotoRow(std::vector<std::uint8_t>& row, int width, int height, int y)
{
    // For 8192 × 8192, the sun is centred at (5461, 1638) with radius 682.
    const int sunX = width * 2 / 3, sunY = height / 5, sun = height / 12;
    for (int x = 0; x < width; ++x) {
        int r = 90 + 120 * y / height, g = 150 + 60 * y / height, b = 250 - 40 * y / height;
        const long dx = x - sunX, dy = y - sunY;
        if (dx * dx + dy * dy < static_cast<long>(sun) * sun)
            r = 255, g = 225, b = 120;
        // `x * 7` modulo 1400 makes a triangle wave repeating every 200 pixels. For a height of
        // 4000, the hill line runs between rows 2400 and 2575.
        const int wave = (x * 7) % 1400;
        const int hill = height * 6 / 10 + (wave < 700 ? wave : 1400 - wave) * height / 16000;
        if (y > hill)
            r = 50 + (x ^ y) % 40, g = 120 + (y - hill) % 60, b = 30 + (x / 8) % 30;
        // The low three bits minus 4 give grain from −4 to 3, added to every channel and clamped
        // to 0 to 255.
        const int grain = static_cast<int>(Hash(static_cast<std::uint32_t>(y) * 65537u + static_cast<std::uint32_t>(x)) & 7) - 4;
        row[3 * x] = static_cast<std::uint8_t>(std::clamp(r + grain, 0, 255));
        row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(g + grain, 0, 255));
        row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(b + grain, 0, 255));
    }
}

void WritePng(const std::string& path, int width, int height)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On an error, libpng jumps back to this `setjmp`, which then returns nonzero and aborts. The
    // first, zero return falls through.
    if (!file || !png || !info || setjmp(png_jmpbuf(png)))
        std::abort();
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        PhotoRow(row, width, height, y);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void WriteJpeg(const std::string& path, int width, int height)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 88, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        PhotoRow(row, width, height, y);
        JSAMPROW pointer = row.data();
        // Rows are generated and compressed one at a time, so a full image is never held in
        // memory.
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

struct Pictures {
    std::filesystem::path folder;
    std::string png, jpeg;

    Pictures()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-fit-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        png = (folder / "large.png").string();
        jpeg = (folder / "photo.jpg").string();
        // Both files are written while the `Pictures` object is constructed, outside any timed
        // span.
        WritePng(png, 8192, 8192);
        WriteJpeg(jpeg, 6000, 4000);
    }
    // The object is a function-local static, so the folder is removed at program exit.
    ~Pictures() { std::filesystem::remove_all(folder); }
};

Pictures& ThePictures()
{
    // Built on the first call, by whichever benchmark runs first.
    static Pictures pictures;
    return pictures;
}

// Kilobytes of a line of /proc/self/status ("VmHWM:", "VmRSS:").
long StatusKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::string(key).size());
    // A key that is not found reads as 0.
    return 0;
}

void Fit(benchmark::State& state, const std::string& file, int expectedHeight)
{
    long peakAdded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Writing 5 to clear_refs resets the peak resident size to the current size.
        std::ofstream("/proc/self/clear_refs") << "5"; // the high-water mark starts again from here
        const long before = StatusKilobytes("VmRSS:");
        state.ResumeTiming();
        BITMAPHANDLE bitmap {};
        // A 6000 × 4000 picture fitted into 256 × 256 keeps its aspect ratio: 4000 × 256 / 6000 =
        // 170.67, which the test expects as 171. Any other size aborts.
        if (L_LoadBitmapFit(file.c_str(), &bitmap, 256, 256, 24, ORDER_BGR) != IMG_SUCCESS || bitmap.width != 256
            || bitmap.height != expectedHeight)
            std::abort();
        L_FreeBitmap(&bitmap);
        state.PauseTiming();
        // The peak minus the size before the load gives the kilobytes the load added; the largest
        // value over all iterations is kept.
        peakAdded = std::max(peakAdded, StatusKilobytes("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = static_cast<double>(peakAdded) / 1024.0;
}

void BM_FitPng8192(benchmark::State& state)
{
    Fit(state, ThePictures().png, 256);
}

void BM_FitJpeg6000x4000(benchmark::State& state)
{
    Fit(state, ThePictures().jpeg, 171);
}

// Fixed iteration counts bound the run time of the large decodes, and `UseRealTime` reports
// wall-clock time.
BENCHMARK(BM_FitPng8192)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FitJpeg6000x4000)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
