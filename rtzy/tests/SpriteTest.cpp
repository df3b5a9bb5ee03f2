// Sprites: sheets of frames from store records, clipped drawing, colour keys, parts and scaling,
// the list lookup and the animation steps.
#include "ArtworkStoreFixture.h"
#include "GraphicsFixture.h"

#include "rtzy/rtzySprite.h"

#include "platform/display/Display.h"

namespace {

constexpr int kSheetWidth = 64;
constexpr int kFrameHeight = 32;
// Eleven 32-pixel frames stacked vertically, so the sheet is 64 by 352.
constexpr int kFrames = 11;
constexpr std::uint32_t kBackground = 0x101010;
constexpr std::uint32_t kKey = 0x0000FF;

// Frame k = y / 32 has red 0x10 * (k + 1), green 4 * x, blue 8 * (row in frame); the top-left 4
// by 4 pixels of every frame are the key colour.
std::uint32_t Sheet(int x, int y)
{
    // Example: Sheet(10, 74) is frame 2, row 10, which gives red 0x30, green 0x28 and blue 0x50,
    // that is 0x302850.
    const int frame = y / kFrameHeight;
    const int row = y % kFrameHeight;
    if (x < 4 && row < 4)
        return kKey;
    return std::uint32_t(0x10 * (frame + 1)) << 16 | std::uint32_t(4 * x) << 8 | std::uint32_t(8 * row);
}

// Each test starts with the sheet loaded as an 11-frame sprite keyed on kKey, and a 200 by 100
// destination filled with kBackground.
class Sprites : public GraphicsTest {
protected:
    Sprites()
        : m_art({ { "Stack.bmp", testkit::Bmp24File(kSheetWidth, kFrameHeight * kFrames, Sheet) } })
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_art.Built()) << m_art.Error();
        // The store record is "Stack.bmp" but the sprite asks for "stack.bmp"; the frame-size and
        // pixel checks below show the record is still found.
        ASSERT_TRUE(m_sprite.CreateFromBMP(DirectDraw(), m_art.Store(), "stack.bmp", kFrames, kKey, false));
        m_destination = MakeSurface(200, 100);
        ASSERT_TRUE(m_destination);
        ASSERT_TRUE(m_destination->Fill(kBackground, nullptr));
    }

    // Reads one destination pixel as 0xRRGGBB, the same layout Sheet() returns.
    std::uint32_t At(int x, int y) { return SurfaceColorAt(*m_destination, x, y); }

    ArtworkStore m_art;
    rtzySprite m_sprite;
    std::unique_ptr<rtzyDirectDrawSurface4> m_destination;
};

TEST_F(Sprites, ASheetOfElevenFramesHasFramesOf64By32)
{
    EXPECT_EQ(m_sprite.GetFrameCount(), 11);
    EXPECT_EQ(m_sprite.GetFrameWidth(), 64);
    EXPECT_EQ(m_sprite.GetFrameHeight(), 32);
    EXPECT_EQ(m_sprite.GetName(), "stack.bmp");
    EXPECT_EQ(m_sprite.m_currentFrame, 0);
    EXPECT_EQ(m_sprite.GetPosition().x, 0);

    // The sheet lies in system memory with the key of pure blue.
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    ASSERT_TRUE(m_sprite.GetSurface()->GetSurfaceDesc(&desc));
    // With the known DirectDraw cap values, this masked value requires both the offscreen-plain
    // and the system-memory bits to be set.
    EXPECT_EQ(desc.ddsCaps.dwCaps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY), 0x840u);
    EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceLowValue, kKey);
    EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceHighValue, kKey);

    m_sprite.m_currentFrame = 3;
    m_sprite.SetPosition(20, 10);
    ASSERT_TRUE(m_sprite.Draw(*m_destination, false));
    // Frame 3 starts at sheet row 96, so the sprite's top-left shows Sheet(0, 96) and its
    // bottom-right Sheet(63, 127). The draw is unkeyed, so the key-coloured corner is copied as
    // well.
    EXPECT_EQ(At(20, 10), Sheet(0, 96));
    EXPECT_EQ(At(20 + 63, 10 + 31), Sheet(63, 127));
    EXPECT_EQ(At(20 + 64, 10), kBackground);
    EXPECT_EQ(At(20, 10 + 32), kBackground);
    if (!PictureFolder().empty())
        SaveSurfacePng(*m_destination, PictureFolder() + "/sprite-frame3.png");
}

struct ClipCase {
    const char* name;
    int x, y, frame;
    bool drawn; // the blit's answer
    int afterX, afterY; // the sprite's position after the draw
    // Probes: destination pixel and the sheet pixel it must show (sheetX < 0: untouched).
    struct Probe {
        int dx, dy, sheetX, sheetY;
    };
    std::vector<Probe> probes;
};

void PrintTo(const ClipCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpriteClipping : public Sprites, public testing::WithParamInterface<ClipCase> { };

TEST_P(SpriteClipping, DrawsOnlyWhatLiesOnTheDestination)
{
    const ClipCase& c = GetParam();
    m_sprite.m_currentFrame = c.frame;
    m_sprite.SetPosition(c.x, c.y);
    EXPECT_EQ(m_sprite.Draw(*m_destination, false), c.drawn);
    int x = 0;
    int y = 0;
    // The position after Draw shows that clipping can move the sprite: negative coordinates come
    // back as 0, while positions past the right or bottom edge are kept.
    m_sprite.GetPosition(x, y);
    EXPECT_EQ(x, c.afterX);
    EXPECT_EQ(y, c.afterY);
    for (const auto& p : c.probes) {
        const std::uint32_t expected = p.sheetX < 0 ? kBackground : Sheet(p.sheetX, p.sheetY);
        EXPECT_EQ(At(p.dx, p.dy), expected) << "destination " << p.dx << "," << p.dy;
    }
}

// LeftEdge traced: at x = -10, destination column 0 shows sheet column 10 of frame 3 (row 96),
// column 53 shows column 63, and column 54 is untouched. FarOffTheLeft at -64 leaves nothing of
// the 64-wide frame on the surface, so the draw returns false; frame -1 returns true with the
// probe pixel untouched, and frame 11 returns false.
INSTANTIATE_TEST_SUITE_P(Rtzy, SpriteClipping,
    testing::Values(
        ClipCase { "LeftEdge", -10, 0, 3, true, 0, 0, { { 0, 0, 10, 96 }, { 53, 31, 63, 127 }, { 54, 0, -1, 0 } } },
        ClipCase { "RightEdge", 195, 0, 0, true, 195, 0, { { 195, 5, 0, 5 }, { 199, 5, 4, 5 }, { 194, 5, -1, 0 } } },
        ClipCase { "TopEdge", 0, -5, 1, true, 0, 0, { { 0, 0, 0, 37 }, { 0, 26, 0, 63 }, { 0, 27, -1, 0 } } },
        ClipCase { "BottomEdge", 0, 90, 2, true, 0, 90, { { 5, 90, 5, 64 }, { 5, 99, 5, 73 }, { 5, 89, -1, 0 } } },
        ClipCase { "TopLeftCorner", -60, -30, 0, true, 0, 0, { { 0, 0, 60, 30 }, { 3, 1, 63, 31 }, { 4, 0, -1, 0 } } },
        ClipCase { "PastTheRightEdge", 200, 0, 0, false, 200, 0, { { 199, 0, -1, 0 } } },
        ClipCase { "FarOffTheLeft", -64, 0, 0, false, 0, 0, { { 0, 0, -1, 0 } } },
        ClipCase { "FrameMinusOne", 0, 0, -1, true, 0, 0, { { 10, 10, -1, 0 } } },
        ClipCase { "FramePastTheSheet", 0, 0, 11, false, 0, 0, { { 10, 10, -1, 0 } } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sprites, TheColourKeyLeavesKeyedPixelsOfTheDestination)
{
    m_sprite.SetPosition(0, 0);
    // With the key on, the 4 by 4 key corner leaves the background in place; the unkeyed redraw
    // then copies the key colour itself.
    ASSERT_TRUE(m_sprite.Draw(*m_destination, true));
    EXPECT_EQ(At(0, 0), kBackground);
    EXPECT_EQ(At(3, 3), kBackground);
    EXPECT_EQ(At(4, 0), Sheet(4, 0));
    ASSERT_TRUE(m_sprite.Draw(*m_destination, false));
    EXPECT_EQ(At(0, 0), kKey);
}

TEST_F(Sprites, DrawPartAndDrawScaledStretchTheCurrentFrame)
{
    m_sprite.m_currentFrame = 2;
    RECT dest { 100, 50, 120, 70 };
    RECT part { 10, 10, 20, 20 };
    // The part {10,10,20,20} of frame 2 is read from sheet rows 74 to 83 and stretched 2 times
    // onto 20 by 20. Destination (119, 69) maps back to source offset 19 * 10 / 20 = 9, which is
    // Sheet(19, 83).
    ASSERT_TRUE(m_sprite.DrawPart(*m_destination, &dest, &part, false));
    EXPECT_EQ(At(100, 50), Sheet(10, 74));
    EXPECT_EQ(At(119, 69), Sheet(19, 83));
    EXPECT_EQ(At(120, 50), kBackground);

    // The destination rectangle is not clipped: one that leaves the surface is refused.
    RECT outside { 190, 90, 210, 110 };
    EXPECT_FALSE(m_sprite.DrawPart(*m_destination, &outside, &part, false));
    EXPECT_EQ(m_destination->GetLastResult(), DDERR_INVALIDRECT);

    m_sprite.m_currentFrame = 1;
    m_sprite.SetPosition(2, 2);
    // Frame 1 at (2, 2), scaled 2 across and 3 down: (22, 17) is 10 source columns and 5 rows in,
    // giving Sheet(10, 37), and the last pixel is (129, 97).
    ASSERT_TRUE(m_sprite.DrawScaled(*m_destination, 2, 3, true));
    EXPECT_EQ(At(2, 2), kBackground); // keyed
    EXPECT_EQ(At(2 + 2 * 10, 2 + 3 * 5), Sheet(10, 37));
    EXPECT_EQ(At(2 + 2 * 64 - 1, 2 + 3 * 32 - 1), Sheet(63, 63));
    EXPECT_EQ(At(2 + 2 * 64, 2), kBackground);

    // With frame -1, both calls report success, including the rectangle that was refused above for
    // a real frame.
    m_sprite.m_currentFrame = -1;
    EXPECT_TRUE(m_sprite.DrawScaled(*m_destination, 2, 2, false));
    EXPECT_TRUE(m_sprite.DrawPart(*m_destination, &outside, &part, false));
}

TEST_F(Sprites, MissingRecordsAndAZeroFrameCountStillMakeASprite)
{
    rtzySprite missing;
    // A missing record still creates a sprite, with frame width 1 and height 0.
    ASSERT_TRUE(missing.CreateFromBMP(DirectDraw(), m_art.Store(), "nothing.bmp", 11, kKey, true));
    EXPECT_EQ(missing.GetFrameWidth(), 1);
    EXPECT_EQ(missing.GetFrameHeight(), 0);
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    ASSERT_TRUE(missing.GetSurface()->GetSurfaceDesc(&desc));
    // Unlike SetUp, this load passes true as its last argument, and the masked caps here include
    // the video-memory bit instead of the system-memory bit.
    EXPECT_EQ(desc.ddsCaps.dwCaps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY), 0x4040u);

    rtzySprite single;
    // A frame count of 0 is taken as a single frame spanning the whole 352-row sheet.
    ASSERT_TRUE(single.CreateFromBMP(DirectDraw(), m_art.Store(), "stack.bmp", 0, 0, false));
    EXPECT_EQ(single.GetFrameCount(), 1);
    EXPECT_EQ(single.GetFrameHeight(), kFrameHeight * kFrames);
}

TEST_F(Sprites, TheListFindsExactNamesAndLogsAMiss)
{
    rtzySpriteList list;
    auto* sprite = new rtzySprite;
    ASSERT_TRUE(sprite->CreateFromBMP(DirectDraw(), m_art.Store(), "Stack.bmp", 11, kKey, false));
    list.AddTail(sprite);
    EXPECT_EQ(list.Find("Stack.bmp"), sprite);
    // Find compares names with case, and a miss appends its error line to the log.
    EXPECT_EQ(list.Find("stack.bmp"), nullptr);
    EXPECT_TRUE(m_log.Text().ends_with("\r\nrtzySpriteList::Find error -- couldn't find sprite 'stack.bmp'"));
    EXPECT_TRUE(list.Remove(sprite));
    EXPECT_FALSE(list.Remove(sprite));
    // Remove leaves the sprite alive, so it can be added back for the list to own.
    list.AddTail(sprite); // the list deletes it
}

struct AnimationCase {
    const char* name;
    bool backwards;
    int from, to;
    bool loop;
    std::vector<int> shown; // the sprite's frame after each Update
    bool playingAfter;
};

void PrintTo(const AnimationCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpriteAnimation : public testing::TestWithParam<AnimationCase> { };

TEST_P(SpriteAnimation, StepsThroughTheFrames)
{
    const AnimationCase& c = GetParam();
    rtzySprite sprite;
    // Only the frame count is set; Update moves m_currentFrame without needing a surface.
    sprite.m_frameCount = 11;
    sprite.m_currentFrame = -1;
    rtzySpriteAnimation animation;
    // An Update before SetSprite must do nothing harmful.
    animation.Update(); // nothing to show yet
    EXPECT_TRUE(animation.SetSprite(&sprite));
    EXPECT_TRUE(c.backwards ? animation.PlayBackwards(c.from, c.to, c.loop) : animation.Play(c.from, c.to, c.loop));
    std::vector<int> shown;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
        animation.Update();
        shown.push_back(sprite.m_currentFrame);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(animation.IsPlaying(), c.playingAfter);
}

// -1 stands for the last frame (10) at either end. The first Update shows the start frame. A
// one-shot run holds its final frame and stops playing, while a loop restarts at its first frame,
// for example BackwardLooping from 4 to 2 shows 4, 3, 2, 4, 3.
INSTANTIATE_TEST_SUITE_P(Rtzy, SpriteAnimation,
    testing::Values(
        AnimationCase { "ForwardLooping", false, 0, -1, true, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1 }, true },
        AnimationCase { "ForwardOnce", false, 0, -1, false, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10 }, false },
        AnimationCase { "ForwardPart", false, 3, 5, false, { 3, 4, 5, 5 }, false },
        AnimationCase { "BackwardOnce", true, -1, 0, false, { 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0 }, false },
        AnimationCase { "BackwardLooping", true, 4, 2, true, { 4, 3, 2, 4, 3 }, true }),
    [](const auto& info) { return std::string(info.param.name); });

}

namespace {

// The way the 3D browser draws its overlays: a 16-bit full-screen chain, sprites drawn keyed and
// clipped on the back buffer, then a flip to the display.
TEST_F(GraphicsTest, SpritesOnASixteenBitBackBufferReachTheScreen)
{
    ArtworkStore art({ { "Stack.bmp", testkit::Bmp24File(kSheetWidth, kFrameHeight * kFrames, Sheet) } });
    ASSERT_TRUE(art.Built()) << art.Error();
    rtzyDirectDraw4& directDraw = DirectDraw();
    // Full-screen exclusive mode on a made-up window handle, then 640 by 480 at 16 bits.
    ASSERT_TRUE(directDraw.SetCooperativeLevel(reinterpret_cast<HWND>(std::uintptr_t(0x1000)),
        DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    ASSERT_TRUE(directDraw.SetDisplayMode(640, 480, 16, 0, 0));
    DDSURFACEDESC2 desc {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    // A flipping primary with one back buffer, which is then fetched through GetAttachedSurface.
    auto primary = directDraw.CreateSurface(desc);
    ASSERT_TRUE(primary);
    DDSCAPS2 caps { DDSCAPS_BACKBUFFER, 0, 0, 0 };
    auto back = primary->GetAttachedSurface(caps);
    ASSERT_TRUE(back);

    rtzySprite sprite;
    ASSERT_TRUE(sprite.CreateFromBMP(directDraw, art.Store(), "stack.bmp", kFrames, kKey, true));
    EXPECT_EQ(sprite.GetSurface()->MatchColor(kKey), 0x001Fu); // pure blue at 5:6:5

    ASSERT_TRUE(back->Fill(0x404040, nullptr));
    for (int frame = 0; frame < kFrames; ++frame) {
        sprite.m_currentFrame = frame;
        // Frames step 60 right and 20 down from (-20, 40), so frame 0 is clipped at the left edge
        // and each 64 by 32 frame overlaps the one before it by 4 columns and 12 rows.
        sprite.SetPosition(-20 + frame * 60, 40 + frame * 20);
        ASSERT_TRUE(sprite.Draw(*back, true)) << frame;
    }
    sprite.m_currentFrame = 10;
    sprite.SetPosition(600, 460); // clipped at the right and bottom edges
    ASSERT_TRUE(sprite.Draw(*back, true));
    sprite.SetPosition(200, 0);
    ASSERT_TRUE(sprite.DrawScaled(*back, 3, 3, true));
    ASSERT_TRUE(primary->Flip(nullptr, DDFLIP_WAIT));

    display::Display& screen = display::Get();
    ASSERT_EQ(screen.LastFrameWidth(), 640);
    // LastFrame is row-major with 640 pixels per row.
    auto at = [&](int x, int y) { return screen.LastFrame()[std::size_t(y * 640 + x)]; };
    auto as565 = [](std::uint32_t rgb) {
        // The colour after a trip through 5:6:5, widened again as the screen shows it.
        const std::uint32_t r = (rgb >> 19) & 0x1F, g = (rgb >> 10) & 0x3F, b = (rgb >> 3) & 0x1F;
        // Example: Sheet(20, 4) is 0x105010, which splits into 5:6:5 as 2, 20 and 2 and widens
        // back to 0x105110.
        return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    };
    EXPECT_EQ(at(0, 40 + 4), as565(Sheet(20, 4))); // frame 0 drawn from column 20 at the left edge
    EXPECT_EQ(at(0, 40), as565(Sheet(20, 0))); // its keyed corner lies past the edge
    EXPECT_EQ(at(40 + 1, 60 + 1), as565(Sheet(61, 21))); // frame 1's keyed corner shows frame 0 beneath
    EXPECT_EQ(at(40 + 4, 60), as565(Sheet(4, 32)));
    // Frame 10 at (600, 460) keeps 40 columns and 20 rows, so the screen's last row shows row 19
    // of that frame.
    EXPECT_EQ(at(600 + 39, 479), as565(Sheet(39, 10 * 32 + 19)));
    // Scaled by 3 at (200, 0), screen (230, 30) maps back to column 10 and row 10 of frame 10.
    EXPECT_EQ(at(200 + 3 * 10, 3 * 10), as565(Sheet(10, 10 * 32 + 10)));

    TempFolder folder;
    // The screenshot goes to a temporary folder only to check that saving succeeds; the copy for
    // viewing is saved only when a picture folder is set.
    EXPECT_TRUE(screen.Screenshot(folder / "screen.png"));
    if (!PictureFolder().empty())
        screen.Screenshot(PictureFolder() + "/sprites-on-screen.png");
    EXPECT_TRUE(directDraw.RestoreDisplayMode());
}

}
