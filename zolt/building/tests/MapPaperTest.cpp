#include "fslib/PlatformTypes.h"

#include "MapViewFixture.h"

#include "zolt/building/View.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

namespace zolt::test {
namespace {

// The paper tiled straight onto the surface, tile by tile.
void TilePaper(const DrawSurface& surface)
{
    HBITMAP paper = LoadBitmap(nullptr, MAKEINTRESOURCEA(zoltView::kPaperBitmap));
    ASSERT_NE(paper, nullptr);
    BITMAP info {};
    GetObject(paper, sizeof info, &info);
    HDC tiles = CreateCompatibleDC(surface.dc());
    HGDIOBJ old = SelectObject(tiles, paper);
    for (int y = 0; y < surface.height(); y += info.bmHeight)
        for (int x = 0; x < surface.width(); x += info.bmWidth)
            BitBlt(surface.dc(), x, y, info.bmWidth, info.bmHeight, tiles, 0, 0, SRCCOPY);
    SelectObject(tiles, old);
    DeleteDC(tiles);
    DeleteObject(paper);
}

using MapPaperTest = MapViewFixture;

TEST_F(MapPaperTest, OneViewDrawsThePaperTiledIntoEverySurfaceItIsHanded)
{
    if (!m_haveArt)
        GTEST_SKIP() << "no generated artwork";
    // One view handed surfaces of other depths and sizes in turn, as the 2D map's surface and
    // the 3D maps' textures are: each shows the paper as if tiled onto it directly.
    struct Case {
        int width;
        int height;
        int bits;
    };
    const Case cases[] { { 256, 256, 32 }, { 256, 256, 16 }, { 256, 256, 32 }, { 128, 256, 16 }, { 300, 70, 24 } };
    zoltView view;
    for (const Case& c : cases) {
        DrawSurface drawn(c.width, c.height, c.bits);
        DrawSurface tiled(c.width, c.height, c.bits);
        view.DrawBackground(drawn.dc(), RECT { 0, 0, c.width, c.height });
        view.DrawBackground(drawn.dc(), RECT { 0, 0, c.width, c.height });
        TilePaper(tiled);
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                differing += drawn.At(x, y) != tiled.At(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << c.width << "x" << c.height << " at " << c.bits << " bits";
    }
}

} // namespace
} // namespace zolt::test
