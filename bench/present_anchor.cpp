// The anchor of the benchmarks that measure a program showing frames: a bare program that puts up
// a full-screen picture of the size given (640 x 480 unless asked) at 16 bits, scaled to the
// screen, and shows a new frame of it at the rate given (40 a second unless asked) through the
// platform's display, as the 3D browser's loop does, until it is ended. No scene is drawn: what it
// costs is presenting alone (and reading the input, which it takes and drops).
//   tarvik-present-anchor [width height [frames a second]]
#include "platform/display/Display.h"
#include "platform/gdi/PixelFormat.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    int const width = argc > 2 ? std::atoi(argv[1]) : 640;
    int const height = argc > 2 ? std::atoi(argv[2]) : 480;
    int const rate = argc > 3 ? std::atoi(argv[3]) : 40;
    if (width <= 0 || height <= 0 || rate <= 0 || !display::InstallWindow()) {
        std::fprintf(stderr, "tarvik-present-anchor: no screen, or a bad size or rate\n");
        return 1;
    }
    display::Display& screen = display::Get();
    if (!screen.SetMode({ width, height, 16 }, true)) {
        std::fprintf(stderr, "tarvik-present-anchor: the mode could not be set\n");
        return 1;
    }
    std::vector<std::uint16_t> pixels(std::size_t(width) * std::size_t(height));
    gdi::PixelView const frame { reinterpret_cast<std::uint8_t*>(pixels.data()), width, height,
        std::ptrdiff_t(width) * 2, gdi::PixelFormat::Rgb565() };
    auto const interval = std::chrono::microseconds(1'000'000 / rate);
    auto next = std::chrono::steady_clock::now();
    for (std::uint16_t shade = 0;; ++shade) {
        // A picture that changes every frame, as a view of a scene does.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint16_t(x + y + shade);
        screen.Present(frame);
        while (screen.NextEvent()) {
        }
        next += interval;
        std::this_thread::sleep_until(next);
    }
}
