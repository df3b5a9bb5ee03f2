#include "platform/ddraw/tools/TestCard.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Png.h"
#include "platform/gdi/FontFace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Renders the card on a full-screen 640 x 480 display and writes it as a PNG into the test's
// temporary folder; TARVIK_SNAPSHOT_DIR names a folder to keep a copy in for a person to look at.
TEST(TestCard, RendersAndSavesAScreenshot)
{
    if (gdi::FontFileFor("Arial", false, false).empty())
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    display::Install(std::make_unique<display::HeadlessBackend>());
    com::Ptr<IDirectDraw4> dd;
    ASSERT_EQ(DirectDrawCreate(nullptr, dd.out(), nullptr), DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(reinterpret_cast<HWND>(std::intptr_t { 1 }), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    com::Ptr<IDirectDrawSurface4> primary, back;
    ASSERT_EQ(dd->CreateSurface(&desc, primary.out(), nullptr), DD_OK);
    DDSCAPS2 caps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    ASSERT_EQ(primary->GetAttachedSurface(&caps, back.out()), DD_OK);
    ASSERT_TRUE(testcard::Draw(dd.get(), back.get()));
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);

    const auto& frame = display::Get().LastFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);
    auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * 640 + x]; };
    EXPECT_EQ(at(5, 5), 0xFFFFFFu); // first bar white
    EXPECT_EQ(at(80 * 5 + 5, 5), 0xFF0000u); // sixth bar red (565 keeps full red)
    EXPECT_EQ(at(639, 5), 0x000000u);
    // The sprite: the key colour never shows, the disc does.
    bool blue = false, disc = false;
    for (int y = testcard::kSpriteY; y < testcard::kSpriteY + testcard::kFrameSize; ++y)
        for (int x = testcard::kSpriteX; x < testcard::kSpriteX + testcard::kFrameSize; ++x) {
            blue = blue || at(x, y) == 0x0000FFu;
            disc = disc || at(x, y) == 0xFFCB00u; // RGB(255, 200, 0) through 5:6:5
        }
    EXPECT_FALSE(blue);
    EXPECT_TRUE(disc);
    // The unkeyed copy shows the key colour in its corner.
    EXPECT_EQ(at(testcard::kSpriteX + 80, testcard::kSpriteY + 56), 0x0000FFu);

    const auto path = std::filesystem::path(testing::TempDir()) / "testcard.png";
    ASSERT_TRUE(display::Get().Screenshot(path.string()));
    display::PngImage image;
    ASSERT_TRUE(display::ReadPng(path.string(), image));
    EXPECT_EQ(image.pixels, frame);
    if (const char* keep = std::getenv("TARVIK_SNAPSHOT_DIR"))
        std::filesystem::copy_file(path, std::filesystem::path(keep) / "testcard.png",
            std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);
}

} // namespace
