// Shows the graphics test card in a real window (or headless) and can save a screenshot.
//   tarvik-testcard [--windowed] [--seconds N] [--screenshot file.png] [--depth 16|32]

#include "platform/ddraw/tools/TestCard.h"
#include "platform/display/Display.h"
#include "platform/display/VirtualKeys.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

// Sets 640 x 480 at the chosen depth, draws the card once, may save a screenshot, then keeps it up
// until time runs out, the window closes or Escape is pressed. Exits 2 on bad options, 1 on a
// failure, 0 otherwise.
int main(int argc, char** argv)
{
    bool windowed = false;
    double seconds = 5;
    int depth = 16;
    std::string screenshot;
    // An unknown option, or a valued option with nothing after it, prints usage; atof and atoi
    // give 0 for text that is not a number.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0)
            windowed = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc)
            depth = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--windowed] [--seconds N] [--depth 16|32] [--screenshot file.png]\n", argv[0]);
            return 2;
        }
    }
    // No window of its own owns the screen: the mode's window is named here.
    display::Get().SetModeTitle("Test card");
    IDirectDraw4* dd = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &dd, nullptr)))
        return 1;
    // A non-null handle made from the integer 1; only full screen passes it, windowed passes null.
    const HWND window = reinterpret_cast<HWND>(std::intptr_t { 1 });
    const DWORD level = windowed ? DDSCL_NORMAL : (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    HRESULT hr = dd->SetCooperativeLevel(windowed ? nullptr : window, level);
    if (SUCCEEDED(hr))
        hr = dd->SetDisplayMode(640, 480, static_cast<DWORD>(depth), 0, 0);
    if (FAILED(hr)) {
        std::fprintf(stderr, "display mode 640 x 480 x %d refused: 0x%08X\n", depth, static_cast<unsigned>(hr));
        return 1;
    }
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof(desc);
    // Windowed asks for a lone primary without a flip chain; full screen for a primary with one
    // back buffer.
    desc.dwFlags = DDSD_CAPS | (windowed ? 0 : DDSD_BACKBUFFERCOUNT);
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | (windowed ? 0 : (DDSCAPS_FLIP | DDSCAPS_COMPLEX));
    desc.dwBackBufferCount = 1;
    IDirectDrawSurface4* primary = nullptr;
    if (FAILED(dd->CreateSurface(&desc, &primary, nullptr)))
        return 1;
    // Draw targets the back buffer when there is one, else the primary itself, which then needs no
    // Flip.
    IDirectDrawSurface4* back = primary;
    if (!windowed) {
        DDSCAPS2 caps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
        if (FAILED(primary->GetAttachedSurface(&caps, &back)))
            return 1;
    }
    if (!testcard::Draw(dd, back)) {
        std::fprintf(stderr, "the test card could not be drawn\n");
        return 1;
    }
    if (!windowed)
        primary->Flip(nullptr, DDFLIP_WAIT);
    // Taken after the Flip, so the file holds the presented card.
    if (!screenshot.empty() && !display::Get().Screenshot(screenshot)) {
        std::fprintf(stderr, "could not write %s\n", screenshot.c_str());
        return 1;
    }
    // Seconds of 0 or less put the end in the past, so the loop never runs.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool running = true;
    while (running && std::chrono::steady_clock::now() < end) {
        // Drains all pending events, then sleeps 20 ms before checking the clock again.
        while (auto event = display::Get().NextEvent()) {
            if (event->type == display::EventType::Close || event->type == display::EventType::Quit
                || (event->type == display::EventType::KeyDown && event->virtualKey == VK_ESCAPE))
                running = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The back buffer came with its own reference only when it differs from the primary.
    if (back != primary)
        back->Release();
    primary->Release();
    dd->Release();
    return 0;
}
