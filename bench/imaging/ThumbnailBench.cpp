// Thumbnails of photos: the kit loads each 12-megapixel JPEG shrunk to fit 256 x 256 (scaled DCT
// decode, then an area-average shrink), one photo after another and on every core; vipsthumbnail
// makes the same thumbnails of the same files. The photos are made once per run in a temporary
// folder (TARVIK_BENCH_PHOTOS sets how many; 200 by default) and removed at exit.

#include "platform/imaging/Kit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <jpeglib.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Each photo is 4000 x 3000 = 12,000,000 pixels, so 12 megapixels; an RGB row of it takes 4000 * 3
// = 12,000 bytes.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Mixes the bits of x with shift-xor and multiply steps in unsigned 32-bit arithmetic, which wraps
// on overflow. Close inputs such as seed and seed + 1 give unrelated outputs. The same input
// always gives the same output, so a seed always draws the same photo.
std::uint32_t Hash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    return x ^ (x >> 16);
}

// A landscape that differs with the seed: sky, sun, hills, grain.
void WritePhoto(const std::string& path, std::uint32_t seed)
{
    // Without its photos the benchmark has nothing to measure, so a file that cannot be opened
    // ends the run.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // libjpeg's standard error manager ends the process on a fatal error, so the compress calls
    // below do not return errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set first. Quality is
    // set afterwards because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    // TRUE forces baseline-compatible quantization tables, which keeps every table entry within 8
    // bits.
    jpeg_set_quality(&info, 88, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One interleaved R, G, B row buffer, refilled and handed to libjpeg for each of the 3000
    // scanlines.
    std::vector<std::uint8_t> row(kWidth * 3);
    // The sun's centre falls in x 800..3199 and y 300..899. With its radius of 250, the disc stays
    // inside the frame: 550..3449 across and 50..1149 down.
    const int sunX = 800 + static_cast<int>(Hash(seed) % 2400), sunY = 300 + static_cast<int>(Hash(seed + 1) % 600);
    const int phase = static_cast<int>(Hash(seed + 2) % 1000);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Sky gradient from the top row to the bottom row. At y = 0 it is (90, 150, 250). At y
            // = 2999 the integer division gives (90 + 119, 150 + 59, 250 - 39) = (209, 209, 211).
            int r = 90 + 120 * y / kHeight, g = 150 + 60 * y / kHeight, b = 250 - 40 * y / kHeight;
            const int dx = x - sunX, dy = y - sunY;
            const int d2 = dx * dx + dy * dy;
            // d2 < 62,500 is a disc of radius 250 pixels around the sun's centre, compared without
            // a square root.
            if (d2 < 250 * 250)
                r = 255, g = 225, b = 120;
            // Triangle wave with a period of 1400 in x * 7 + phase, which is 200 pixels in x. It
            // rises 0..699, falls 700..1, and is divided by 4, giving 0..175 above a base of 1800.
            // With phase 0, x = 0 gives hill 1800 and x = 100 gives 1975.
            const int hill = kHeight * 6 / 10 + ((x * 7 + phase) % 1400 < 700 ? (x * 7 + phase) % 700 : 700 - (x * 7 + phase) % 700) / 4;
            // Image y grows downward, so pixels below the hill line become ground and replace sky.
            // The sun never reaches this far down: its lowest row is 1149, and the line is at 1800
            // or lower.
            if (y > hill)
                r = 50 + (x ^ y) % 40, g = 120 + (y - hill) % 60, b = 30 + (x / 8) % 30;
            // The low four bits of a hash of the pixel index mixed with the seed give 0..15;
            // subtracting 8 gives grain in -8..7. The index is at most 11,999,999, which fits an
            // int.
            const int grain = static_cast<int>(Hash(static_cast<std::uint32_t>(y * kWidth + x) ^ seed) & 15) - 8;
            // Clamping keeps each channel a byte: the sun's red 255 plus grain 7 would be 262 and
            // is stored as 255.
            row[3 * x] = static_cast<std::uint8_t>(std::clamp(r + grain, 0, 255));
            row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(g + grain, 0, 255));
            row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(b + grain, 0, 255));
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    // Finishing flushes the last compressed data to the file. Only after destroying the compressor
    // is the file closed, because libjpeg writes through it until then.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// Owns the temporary folder and the path of every photo in it. The destructor deletes the whole
// folder, including anything written there later.
struct Photos {
    std::filesystem::path folder;
    std::vector<std::string> files;

    Photos()
    {
        const char* count = std::getenv("TARVIK_BENCH_PHOTOS");
        // atoi gives 0 for text that is not a number, and negative counts stay negative; both are
        // raised to 1. An unset variable gives 200.
        const int n = count ? std::max(1, std::atoi(count)) : 200;
        // mkdtemp replaces the trailing XXXXXX in place, so the string's own writable buffer is
        // handed to it and then holds the created folder's name.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-thumbs-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        // The vector is sized before any thread starts, so it never reallocates while workers
        // write into it. Each worker writes only the slots whose index it claimed.
        files.resize(n);
        // Made on every core: the encoding is not what is measured.
        std::atomic<int> next { 0 };
        // The workers share the atomic counter next. Every photo index is taken by exactly one
        // worker, however the work is split.
        std::vector<std::thread> workers;
        // hardware_concurrency may return 0 when the core count is unknown; the max keeps at least
        // one worker.
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
            workers.emplace_back([&] {
                // next++ is an atomic fetch-and-add, so two threads never receive the same i. Each
                // worker stops once the value it draws reaches n.
                for (int i; (i = next++) < n;) {
                    files[i] = (folder / ("photo" + std::to_string(i) + ".jpg")).string();
                    // Each index gets its own seed, so photos differ from one another but are the
                    // same on every run.
                    WritePhoto(files[i], static_cast<std::uint32_t>(i) * 7919u);
                }
            });
        // Joining before the constructor returns guarantees that every photo exists before any
        // benchmark reads the list.
        for (auto& w : workers)
            w.join();
    }
    ~Photos() { std::filesystem::remove_all(folder); }
};

// The function-local static is built on first call, and C++ makes that initialization happen only
// once even with several threads. The photos are therefore made once per run, when a benchmark
// first asks, and removed when statics are destroyed at exit.
Photos& ThePhotos()
{
    static Photos photos;
    return photos;
}

void Thumbnail(const std::string& file)
{
    BITMAPHANDLE bitmap {};
    // The check is on width only. These photos are 4:3 landscapes, so the width is the side that
    // has to come out at 256.
    if (L_LoadBitmapFit(file.c_str(), &bitmap, 256, 256, 24, ORDER_BGR) != IMG_SUCCESS || bitmap.width != 256)
        std::abort();
    // Each bitmap is freed right after loading, so memory use does not grow with the number of
    // photos.
    L_FreeBitmap(&bitmap);
}

// "photos" is the raw count. The kIsRate counter divides the same count by the measured time,
// giving photos per second.
void Report(benchmark::State& state, std::size_t count)
{
    state.counters["photos"] = static_cast<double>(count);
    state.counters["photos_per_s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
}

void BM_KitThumbnailsOneCore(benchmark::State& state)
{
    // This first call to ThePhotos comes before the timed loop, so making the photos is never part
    // of the measured time.
    const auto& files = ThePhotos().files;
    for (auto _ : state)
        for (const auto& file : files)
            Thumbnail(file);
    // The total is photos times iterations; with the default 200 photos and Iterations(1), that is
    // 200.
    Report(state, files.size() * state.iterations());
}

void BM_KitThumbnailsAllCores(benchmark::State& state)
{
    const auto& files = ThePhotos().files;
    for (auto _ : state) {
        // A fresh counter each iteration makes every iteration cover all files. Starting and
        // joining the threads fall inside the timed region.
        std::atomic<std::size_t> next { 0 };
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
            workers.emplace_back([&] {
                for (std::size_t i; (i = next++) < files.size();)
                    Thumbnail(files[i]);
            });
        for (auto& w : workers)
            w.join();
    }
    Report(state, files.size() * state.iterations());
}

// Walks PATH segment by segment and returns the first folder/name that is executable, or an empty
// string if none is. Empty segments are skipped by end > start, so "/a::/b" tries only "/a" and
// "/b". The <= bound lets the segment after the last colon be tried: there find returns npos,
// which min turns into the string's size.
std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// One vipsthumbnail process for all the photos, as a user would run it; an argument vector, no shell.
void BM_Vipsthumbnail(benchmark::State& state)
{
    // posix_spawn does not search PATH, so the full path is found once here, outside the timed
    // loop.
    const std::string program = FindProgram("vipsthumbnail");
    if (program.empty()) {
        state.SkipWithError("vipsthumbnail is not installed (package libvips-tools): no comparison");
        for (auto _ : state) {
        }
        return;
    }
    const auto& photos = ThePhotos();
    // The output goes into a subfolder of the photo folder, so the Photos destructor removes it
    // too.
    const std::filesystem::path out = photos.folder / "vips";
    std::filesystem::create_directories(out);
    // vipsthumbnail puts each input's base name in place of %s, so every thumbnail lands in out
    // under its own name.
    std::vector<std::string> arguments { program, "--size", "256x256", "-o", (out / "%s.jpg").string() };
    arguments.insert(arguments.end(), photos.files.begin(), photos.files.end());
    // argv points into the strings held by arguments. arguments must stay alive and unchanged
    // until the last spawn, which is why both are built once before the loop.
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    // posix_spawn needs a null-terminated argument vector.
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        // The process start, every conversion and the process exit all fall inside the timed
        // iteration.
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("vipsthumbnail could not be started");
            break;
        }
        int status = 0;
        // waitpid blocks until the child exits, so the iteration ends only when all thumbnails are
        // written.
        waitpid(pid, &status, 0);
        // A child that was killed or that exits with a nonzero status marks the run as failed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("vipsthumbnail failed");
            break;
        }
    }
    Report(state, photos.files.size() * state.iterations());
}

// Real time is used because the work runs on other threads and in a child process, which the
// calling thread's CPU time would not show.
BENCHMARK(BM_KitThumbnailsOneCore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_KitThumbnailsAllCores)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Vipsthumbnail)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
