// The mascot pointer drawn from the generated artwork over a 640 by 480 16-bit picture: each
// pointer picture where the state machine puts it, keyed, at its corner plus the draw offset.
// The picture is saved for a person to look at (TARVIK_KEEP_PICTURES=<folder> keeps it).
#include "CursorFixture.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/testing/OffscreenSurface.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/gdi/PixelFormat.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace zolt::test {
namespace {

#ifdef ARTGEN_OUTPUT
const std::filesystem::path kArt = ARTGEN_OUTPUT;
#else
const std::filesystem::path kArt;
#endif

constexpr std::uint32_t kWall = 0xC8B48C;
constexpr std::uint32_t kCarpet = 0x6E2832;
constexpr std::uint32_t kPanel = 0x30343C;

class CursorPicture : public CursorTest {
protected:
    void SetUp() override
    {
        CursorTest::SetUp();
        std::filesystem::create_directories(m_temp / "rtzy");
        rtzyLog::Library().SetFolder((m_temp / "rtzy").string());
        m_library = std::make_unique<rtzyDirectX>();
        ASSERT_TRUE(m_library->Initialise());
        m_directDraw = m_library->CreateDirectDraw(0);
        ASSERT_TRUE(m_directDraw);
    }

    void TearDown() override
    {
        m_sprites.DeleteAll();
        m_back.reset();
        m_primary.reset();
        if (m_directDraw)
            m_directDraw->RestoreDisplayMode();
        m_directDraw.reset();
        m_library.reset();
        rtzyLog::Library().SetLogOn(false);
        rtzyLog::Library().SetFolder((m_temp / "rtzy").string()); // closes the file before the folder goes
        CursorTest::TearDown();
    }

    // The 29 sheets as the resources load them: from their store, their frame count and key.
    bool LoadSheets()
    {
        std::map<std::string, ZyDataStore> stores;
        for (const char* name : { "Artwork", "Artwork1" }) {
            if (stores[name].Open((kArt / "Zolt" / name).string(), true) != 1)
                return false;
        }
        for (const cursor::SheetSpec& spec : cursor::kSheets) {
            const std::string name(spec.name);
            const bool second = name.starts_with("Baz_") || name.starts_with("Fly_") || name.starts_with("Wrk_")
                ? name != "Wrk_sh.bmp"
                : name == "Pnt_2.bmp" || name == "Tip1.bmp" || name == "Pilot1.bmp";
            const bool grey = name == "Prs_1.bmp" || name == "Prs_2.bmp" || name == "Wrk_sh.bmp";
            auto sprite = std::make_unique<rtzySprite>();
            if (!sprite->CreateFromBMP(*m_directDraw, stores[second ? "Artwork1" : "Artwork"], name, spec.frames,
                    grey ? 0xB7BBB7 : 0xFF0000, false))
                return false;
            m_sprites.AddTail(sprite.release());
        }
        for (auto& [name, store] : stores)
            store.Close();
        return true;
    }

    // The program's screen: full screen at 640 by 480 in 16 bits, a primary surface with one back
    // buffer; sprites made afterwards take its format.
    bool MakeScreen()
    {
        rtzy::test::FlipScreen screen;
        if (!rtzy::test::MakeFlipScreen(*m_directDraw, kScreenWidth, kScreenHeight, screen))
            return false;
        m_primary = std::move(screen.primary);
        m_back = std::move(screen.back);
        return true;
    }

    std::unique_ptr<rtzyDirectX> m_library;
    std::unique_ptr<rtzyDirectDraw4> m_directDraw;
    std::unique_ptr<rtzyDirectDrawSurface4> m_primary;
    std::unique_ptr<rtzyDirectDrawSurface4> m_back;
};

std::uint32_t ColorAt(rtzyDirectDrawSurface4& surface, int x, int y)
{
    const gdi::PixelView view = surface.GetInterface()->View();
    const COLORREF c = gdi::ColorFromPixel(view.format, view.palette, gdi::ReadPixel(view, x, y));
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

TEST_F(CursorPicture, EveryPointerPictureOverAFrame)
{
    if (kArt.empty() || !std::filesystem::exists(kArt / "Zolt" / "Artwork.zybf"))
        GTEST_SKIP() << "the generated artwork is not built";
    ASSERT_TRUE(MakeScreen());
    ASSERT_TRUE(LoadSheets());
    ASSERT_TRUE(InitCursor());
    rtzyDirectDrawSurface4* back = m_back.get();

    // A wall over a carpet, and a dark control strip at the top left for the pointing hand.
    ASSERT_TRUE(back->FillRect(kWall, 0, 0, kScreenWidth, 300));
    ASSERT_TRUE(back->FillRect(kCarpet, 0, 300, kScreenWidth, kScreenHeight));
    ASSERT_TRUE(back->FillRect(kPanel, 0, 0, 240, 90));
    const std::uint32_t wall = ColorAt(*back, 600, 200);
    const std::uint32_t carpet = ColorAt(*back, 600, 400);

    // Where the pointer starts: keyed pixels keep the carpet, drawn ones cover it.
    m_cursor.Draw(*back);
    const POINT start = m_cursor.GetPosition();
    int covered = 0;
    int kept = 0;
    for (int y = start.y; y < start.y + 46; ++y) {
        for (int x = start.x; x < start.x + 40; ++x) {
            const std::uint32_t c = ColorAt(*back, x, y);
            EXPECT_NE(c & 0xF8FCF8, 0xF80000u) << "the key colour shows at " << x << "," << y;
            (c == carpet ? kept : covered)++;
        }
    }
    EXPECT_GT(covered, 200);
    EXPECT_GT(kept, 200);

    // Each picture at its own place, reached through the state machine.
    auto showAt = [&](int x, int y) {
        m_cursor.OnMouseMove(x, y);
        m_cursor.Draw(*back);
    };
    m_cursor.SetState(kCursorNormal);
    Tick();
    showAt(40, 160); // rest

    m_cursor.OnMouseMove(130, 160);
    m_cursor.OnMouseMove(120, 160); // leaning left
    Tick(3);
    m_cursor.Draw(*back);
    Tick(20);

    m_owner.controls.push_back(RECT { 0, 0, 240, 90 });
    m_cursor.OnMouseMove(120, 30); // over the strip: the pointing hand
    Tick();
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m_cursor.GetFrame(), 255);
    m_cursor.Draw(*back);
    const POINT hand = m_cursor.GetHotSpot();
    m_owner.controls.clear();
    m_cursor.OnMouseMove(400, 400);
    Tick(10);

    struct Pose {
        int state;
        int x;
        int y;
    };
    for (const Pose& pose : { Pose { kCursorTarget, 200, 160 }, Pose { kCursorDelete, 300, 160 } }) {
        m_cursor.SetState(pose.state);
        Tick();
        ASSERT_TRUE(RunScript());
        showAt(pose.x, pose.y);
        m_cursor.SetState(kCursorNormal);
        Tick();
    }
    m_cursor.OnMouseMove(400, 160);
    for (int mode = 1; mode < 4; ++mode) { // select, tips, autopilot
        m_cursor.CycleMode();
        ASSERT_TRUE(RunScript());
        showAt(380 + 70 * mode, 160);
    }
    m_cursor.CycleMode();
    ASSERT_TRUE(RunScript());

    m_cursor.SetPosition(560, 420);
    m_cursor.SetState(kCursorFilmIn); // the film's paste picture rising
    Tick();
    for (int i = 0; i < 8; ++i) {
        m_clock.Advance(50);
        m_cursor.Tick();
    }
    m_cursor.Draw(*back);

    // The hand's finger tip is its hot spot: the pixel there belongs to the pointer.
    EXPECT_NE(ColorAt(*back, hand.x, hand.y), ColorAt(*back, 230, 5));
    EXPECT_EQ(ColorAt(*back, 600, 200), wall); // nothing drawn where no pointer went

    // Shown the way the program shows a frame, and saved for a person to look at.
    ASSERT_TRUE(m_primary->Flip(nullptr, DDFLIP_WAIT));
    const char* keep = std::getenv("TARVIK_KEEP_PICTURES");
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : m_temp.Path();
    EXPECT_TRUE(display::Get().Screenshot((folder / "mascot-pointers.png").string()));
}

} // namespace
} // namespace zolt::test
