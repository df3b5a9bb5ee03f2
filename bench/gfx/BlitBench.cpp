// Colour-keyed BltFast of a whole 640 x 480 16-bit surface, against memcpy of the same bytes.
// Reported as bytes per second; the "ratio" counter of the keyed blit is its speed over memcpy's.

#include "platform/ddraw/DDraw.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
// 640 × 480 pixels × 2 bytes = 614,400 bytes per frame.
constexpr std::size_t kBytes = std::size_t { kWidth } * kHeight * 2;

// Bytes per second of memcpy over the same number of bytes, measured once (best of five runs).
double MemcpyRate()
{
    // The static is computed once on first use and shared. Each run times 200 copies, and the
    // highest of five rates is kept.
    static const double rate = [] {
        std::vector<std::uint8_t> from(kBytes, 1), to(kBytes, 0);
        double best = 0;
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 200; ++i) {
                std::memcpy(to.data(), from.data(), kBytes);
                // These two calls keep the compiler from discarding or merging the copies.
                benchmark::DoNotOptimize(to.data());
                benchmark::ClobberMemory();
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            best = std::max(best, 200.0 * kBytes / seconds);
        }
        return best;
    }();
    return rate;
}

// Sets up a headless display and a DirectDraw object, then creates two identical 640 × 480 16-bit
// system-memory surfaces. The source is filled with the sprite sheet and given a source colour
// key.
struct Surfaces {
    Surfaces()
    {
        display::Install(std::make_unique<display::HeadlessBackend>());
        DirectDrawCreate(nullptr, dd.out(), nullptr);
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = kWidth;
        desc.dwHeight = kHeight;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = 16;
        // The masks describe a 5-6-5 layout: red in the top 5 bits, green in the middle 6, blue in
        // the low 5.
        desc.ddpfPixelFormat.dwRBitMask = 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        dd->CreateSurface(&desc, source.out(), nullptr);
        dd->CreateSurface(&desc, target.out(), nullptr);
        // A sheet of 32 x 32 sprites: discs on the key colour (about 40% of the pixels are key).
        const gdi::PixelView v = source->View();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The offsets are measured from pixel 15 of each 32-pixel cell. Pixels farther
                // than 14 from there are key, so the disc covers about 615 of the cell's 1024
                // pixels.
                const int dx = x % 32 - 15, dy = y % 32 - 15;
                const bool key = dx * dx + dy * dy > 14 * 14;
                // Disc pixels range from 0x8000 up to 0x8000 + 639 × 31 + 479 = 53,056. That fits
                // in 16 bits and never equals the key 0x001F.
                gdi::WritePixel(v, x, y, key ? 0x001F : static_cast<std::uint32_t>(0x8000 + x * 31 + y));
            }
        // Low and high are the same, so exactly one colour is transparent.
        DDCOLORKEY key { 0x001F, 0x001F };
        source->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    com::Ptr<IDirectDraw4> dd;
    com::Ptr<IDirectDrawSurface4> source, target;
};

void BM_Memcpy640x480x16(benchmark::State& state)
{
    std::vector<std::uint8_t> from(kBytes, 1), to(kBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Memcpy640x480x16);

void BM_KeyedBltFast640x480x16(benchmark::State& state)
{
    // The surfaces are built before the timed loop.
    Surfaces s;
    const double memcpyRate = MemcpyRate();
    // A separate clock measures the whole loop to compute the rate compared against memcpy.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.target->BltFast(0, 0, s.source.get(), nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
    // Target: at least 0.3 of memcpy's speed.
    state.counters["vs_memcpy"] = seconds > 0 ? (static_cast<double>(state.iterations()) * kBytes / seconds) / memcpyRate : 0;
}
BENCHMARK(BM_KeyedBltFast640x480x16);

void BM_PlainBltFast640x480x16(benchmark::State& state)
{
    Surfaces s;
    for (auto _ : state) {
        // Without `DDBLTFAST_SRCCOLORKEY` every pixel is copied, which gives a baseline for the
        // keyed blit.
        s.target->BltFast(0, 0, s.source.get(), nullptr, DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_PlainBltFast640x480x16);

} // namespace
