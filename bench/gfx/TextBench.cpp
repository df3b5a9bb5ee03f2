// DrawText of a 200-character paragraph with word breaking, on a 16-bit surface, once the glyph
// cache is warm.

#include "platform/ddraw/DDraw.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

const char kParagraph[] = "Each folder is a corridor and each file a room behind a door, with signs and posters on the walls. "
                          "The mascot guides the user through the lobby, the lift and the floors of the hotel, one per drive.";
// The length is kept between 195 and 205 characters so the paragraph stays about 200 long.
static_assert(sizeof(kParagraph) - 1 >= 195 && sizeof(kParagraph) - 1 <= 205);

void BM_DrawTextParagraph(benchmark::State& state)
{
    display::Install(std::make_unique<display::HeadlessBackend>());
    com::Ptr<IDirectDraw4> dd;
    DirectDrawCreate(nullptr, dd.out(), nullptr);
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = 640;
    desc.dwHeight = 480;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwRBitMask = 0xF800;
    desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
    desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    com::Ptr<IDirectDrawSurface4> surface;
    dd->CreateSurface(&desc, surface.out(), nullptr);
    HDC dc = nullptr;
    surface->GetDC(&dc);
    // The negative height asks for a character height of 14 rather than a cell height.
    HFONT font = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    // The box is 240 pixels wide, so `DT_WORDBREAK` has to wrap the paragraph over several lines.
    RECT box { 10, 10, 250, 200 };
    DrawText(dc, kParagraph, -1, &box, DT_WORDBREAK); // warms the glyph cache
    for (auto _ : state) {
        // Each call gets a fresh copy, so every draw starts from the same rectangle.
        RECT r = box;
        benchmark::DoNotOptimize(DrawText(dc, kParagraph, -1, &r, DT_WORDBREAK));
    }
    state.SetItemsProcessed(state.iterations());
    // The old font is selected back before the new one is deleted and the DC is released.
    SelectObject(dc, old);
    DeleteObject(font);
    surface->ReleaseDC(dc);
}
BENCHMARK(BM_DrawTextParagraph)->Unit(benchmark::kMicrosecond);

} // namespace
