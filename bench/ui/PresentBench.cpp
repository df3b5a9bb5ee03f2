// A 640 x 480 16-bit picture presented to a real window (the display's own window back end).

#include "platform/display/Display.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void BM_Present640x480x16(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    setenv("TARVIK_DISPLAY", "window", 1);
    display::Display& d = display::Get();
    if (!d.SetMode({ 640, 480, 16 }, false)) {
        state.SkipWithError("the window would not open");
        return;
    }
    std::vector<std::uint16_t> pixels(640 * 480);
    gdi::PixelView view;
    view.bits = reinterpret_cast<std::uint8_t*>(pixels.data());
    view.width = 640;
    view.height = 480;
    view.pitch = 640 * 2;
    view.format = gdi::PixelFormat::Rgb565();
    std::uint16_t shade = 0;
    for (auto _ : state) {
        // A picture that changes every time, so nothing can be skipped.
        ++shade;
        for (int y = 0; y < 480; ++y)
            pixels[static_cast<std::size_t>(y) * 640 + (shade % 640)] = shade;
        d.Present(view);
        while (d.NextEvent()) {
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Present640x480x16)->Unit(benchmark::kMillisecond);

} // namespace
