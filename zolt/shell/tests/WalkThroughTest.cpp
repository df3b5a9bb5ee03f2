/*
 * Tests the walk-through panel. Started, it slides down from above the screen 8 pixels a tick,
 * takes further tips, and scrolls its text 116 pixels a press. On close it slides away and
 * releases its text picture. The fixture creates the panel over a recording owner and finds its
 * "walk_lcd.bmp" sprite, whose frame size predicts positions. Helpers tick until the panel stops,
 * click buttons in their middle and search for a tip long enough to scroll twice.
 */
#include "HelpFixture.h"

#include "zolt/shell/HelpTexts.h"
#include "zolt/shell/WalkThrough.h"

#include "zolt/world/SpriteButton.h"

namespace zolt::test {
namespace {

bool LightGrey(std::uint32_t c)
{
    // All three 0xRRGGBB channels must lie within 0xB8–0xC8. For example, 0xC0C0C0 counts and
    // 0xFFFFFF does not.
    const std::uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r >= 0xB8 && r <= 0xC8 && g >= 0xB8 && g <= 0xC8 && b >= 0xB8 && b <= 0xC8;
}

class WalkThroughTest : public HelpTest {
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(m_walk.Create(&m_owner), 1);
        m_panel = m_sprites.Find("walk_lcd.bmp");
    }

    // Ticks until the panel stops moving; the number of ticks that moved it.
    int Slide()
    {
        int ticks = 0;
        // Counts only ticks that changed Y. The first tick leaving Y unchanged ends the loop
        // uncounted; 100 is a cap.
        while (ticks < 100) {
            const int y = m_walk.Y();
            m_walk.Tick();
            if (m_walk.Y() == y)
                break;
            ++ticks;
        }
        return ticks;
    }
    // Clicks a button in its middle.
    void Click(int data)
    {
        const zoltSpriteButton* button = m_walk.Button(data);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(m_walk.OnLButtonDown(0, m_walk.X() + button->x + 10, m_walk.Y() + button->y + 10, 0, 0));
    }
    bool Lit(int data) { return m_walk.Button(data)->lit; }
    // A tip whose steps run past the first scroll.
    int LongTip()
    {
        for (int tip = 0; tip < kHelpTipCount; ++tip) {
            m_walk.SetTip(tip);
            // Needs the last line at or below 232, two windows of 116, so Down is taken at least
            // twice. The panel keeps the tip the search ended on, and -1 means none is long
            // enough.
            if (m_walk.LastLineY() >= 116 + 116)
                return tip;
        }
        return -1;
    }

    RecordingTarget m_owner;
    zoltWalkThrough m_walk;
    rtzySprite* m_panel = nullptr;
};

TEST_F(WalkThroughTest, SlidesDownTakesTipsAndSlidesAwayOnClose)
{
    const int height = m_panel->GetFrameHeight();
    // It waits 10 pixels in from the right of a 640-wide screen, its full height above the top.
    EXPECT_EQ(m_walk.X(), 640 - m_panel->GetFrameWidth() - 10);
    EXPECT_EQ(m_walk.Y(), -height);
    EXPECT_FALSE(m_walk.Shown());
    EXPECT_FALSE(m_walk.HitTest(m_walk.X() + 5, 5, 0, 0));

    m_walk.Start(6);
    EXPECT_TRUE(m_walk.Shown());
    EXPECT_TRUE(m_walk.TakingTips());
    EXPECT_EQ(m_walk.Tip(), 6);
    m_walk.Tick();
    EXPECT_EQ(m_walk.Y(), -height + 8);
    // It travels from -height to 10, height + 10 pixels, in steps of 8 rounded up. The first tick
    // is counted apart from Slide's. For height 182: (182 + 10 + 7) / 8 = 24 ticks.
    EXPECT_EQ(Slide() + 1, (height + 10 + 7) / 8);
    EXPECT_EQ(m_walk.Y(), 10);
    EXPECT_TRUE(m_walk.HitTest(m_walk.X(), 10, 0, 0));
    EXPECT_TRUE(m_walk.HitTest(m_walk.X() + m_panel->GetFrameWidth(), 10 + height, 0, 0));
    EXPECT_FALSE(m_walk.HitTest(m_walk.X() - 1, 20, 0, 0));

    // Further tips show here.
    m_walk.SetTip(13);
    EXPECT_EQ(m_walk.Tip(), 13);
    // An unknown tip (86) and -1 both leave tip 13 in place.
    m_walk.SetTip(86);
    m_walk.SetTip(-1);
    EXPECT_EQ(m_walk.Tip(), 13);

    // The close button answers a quarter second after the click.
    Click(CMDDATA_WALKTHROUGH_CLOSE);
    // The button lights at once. A tick before the delay has passed sends nothing and leaves tips
    // coming here.
    EXPECT_TRUE(Lit(CMDDATA_WALKTHROUGH_CLOSE));
    m_walk.Tick();
    EXPECT_TRUE(m_owner.received.empty());
    EXPECT_TRUE(m_walk.TakingTips());
    m_clock.Advance(zoltSpriteButton::kDelay);
    m_walk.Tick();
    // The answer sends the current tip, 13, with no sender.
    EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_TOOLTIP, 13, nullptr } }));
    EXPECT_FALSE(m_walk.TakingTips()) << "tips go to the help box while the panel slides away";
    EXPECT_TRUE(m_walk.Shown());
    Slide();
    EXPECT_FALSE(m_walk.Shown());
    EXPECT_EQ(m_walk.Y(), -height);
    EXPECT_EQ(m_walk.TextPicture(), nullptr) << "released once out of view";

    // Start again: the close button is unlit.
    m_walk.Start(13);
    EXPECT_FALSE(Lit(CMDDATA_WALKTHROUGH_CLOSE));
    EXPECT_NE(m_walk.TextPicture(), nullptr);
}

TEST_F(WalkThroughTest, ScrollsBy116PixelsAndBackToTheTop)
{
    const int tip = LongTip();
    ASSERT_GE(tip, 0) << "no walk-through text is long enough to scroll twice";
    m_walk.Start(tip);
    Slide();
    auto screen = MakeScreen();
    const auto draws = [&](int count) {
        for (int i = 0; i < count; ++i)
            m_walk.Draw(screen.get(), 0, 0);
    };

    // Up at the top is refused and the button goes dark again.
    Click(CMDDATA_WALKTHROUGH_UP);
    // At the top Up starts no scroll and its light goes out at once.
    EXPECT_FALSE(m_walk.Scrolling());
    EXPECT_FALSE(Lit(CMDDATA_WALKTHROUGH_UP));

    Click(CMDDATA_WALKTHROUGH_DOWN);
    EXPECT_TRUE(m_walk.Scrolling());
    EXPECT_TRUE(Lit(CMDDATA_WALKTHROUGH_DOWN));
    draws(10);
    // Each draw moves the text 4 pixels: 10 draws give 40, and 29 draws give the whole 116.
    EXPECT_EQ(m_walk.ScrollPosition(), 40);
    // During a scroll a press only shows which way it runs.
    Click(CMDDATA_WALKTHROUGH_UP);
    EXPECT_FALSE(Lit(CMDDATA_WALKTHROUGH_UP));
    Click(CMDDATA_WALKTHROUGH_DOWN);
    EXPECT_TRUE(Lit(CMDDATA_WALKTHROUGH_DOWN));
    EXPECT_EQ(m_walk.ScrollPosition(), 40);
    draws(19);
    EXPECT_EQ(m_walk.ScrollPosition(), 116);
    EXPECT_FALSE(m_walk.Scrolling());
    EXPECT_FALSE(Lit(CMDDATA_WALKTHROUGH_DOWN)) << "dark again when the scroll ends";

    // Down again while the window has text to go to, then refused.
    int scrolls = 1;
    // Down is taken while position + 116 is at most the last line's y. Each taken scroll needs 29
    // draws to finish.
    while (m_walk.ScrollPosition() + 116 <= m_walk.LastLineY()) {
        Click(CMDDATA_WALKTHROUGH_DOWN);
        draws(29);
        ++scrolls;
    }
    Click(CMDDATA_WALKTHROUGH_DOWN);
    EXPECT_FALSE(m_walk.Scrolling());
    EXPECT_FALSE(Lit(CMDDATA_WALKTHROUGH_DOWN));
    EXPECT_EQ(m_walk.ScrollPosition(), 116 * scrolls);

    for (int i = 0; i < scrolls; ++i) {
        Click(CMDDATA_WALKTHROUGH_UP);
        EXPECT_TRUE(Lit(CMDDATA_WALKTHROUGH_UP));
        draws(29);
    }
    EXPECT_EQ(m_walk.ScrollPosition(), 0);
    EXPECT_FALSE(Lit(CMDDATA_WALKTHROUGH_UP));

    // A new tip starts at the top.
    Click(CMDDATA_WALKTHROUGH_DOWN);
    draws(5);
    // Setting a tip during a scroll stops it and returns to the top.
    m_walk.SetTip(tip);
    EXPECT_EQ(m_walk.ScrollPosition(), 0);
    EXPECT_FALSE(m_walk.Scrolling());
}

TEST_F(WalkThroughTest, ATipWithoutStepsShowsTheEmptyPanel)
{
    // Tip 50 has no steps, so its last line sits at 0.
    m_walk.Start(50);
    Slide();
    EXPECT_EQ(m_walk.LastLineY(), 0);
    auto screen = MakeScreen();
    Backdrop(*screen);
    m_walk.Draw(screen.get(), 0, 0);
    // The text window stays dark: black is the text picture's key.
    const std::uint32_t window = ColourAt(*screen, m_walk.X() + 20, m_walk.Y() + 20);
    // Samples every 7 pixels over a 140 by 150 area of the window; each must match the colour
    // taken inside it.
    for (int y = m_walk.Y() + 10; y < m_walk.Y() + 160; y += 7)
        for (int x = m_walk.X() + 10; x < m_walk.X() + 150; x += 7)
            ASSERT_EQ(ColourAt(*screen, x, y), window) << x << "," << y;
}

TEST_F(WalkThroughTest, ASlideThatLandsOnItsTargetStillEnds)
{
    // A panel 182 pixels high moves exactly 192 pixels in 24 steps of 8.
    m_sprites.Remove(m_panel);
    // The fixture's panel sprite is removed and deleted and replaced, under the same name, by one
    // 182 high with key 0. The panel created next picks up the new sprite. Its 192-pixel trip is
    // exactly 24 steps of 8, so the last step lands on the target. The check is that it still
    // stops at 10 and, hidden, at -182 with the text picture released.
    delete m_panel;
    AddSprite("walk_lcd.bmp", 192, 182, 1, 0x404040, {}, 0);
    zoltWalkThrough walk;
    ASSERT_EQ(walk.Create(&m_owner), 1);
    walk.Start(6);
    for (int i = 0; i < 24; ++i)
        walk.Tick();
    EXPECT_EQ(walk.Y(), 10);
    walk.Hide();
    for (int i = 0; i < 24; ++i)
        walk.Tick();
    EXPECT_EQ(walk.Y(), -182);
    EXPECT_FALSE(walk.Shown());
    EXPECT_EQ(walk.TextPicture(), nullptr);
}

TEST_F(WalkThroughTest, DrawnBesideTheHelpBox)
{
    auto screen = MakeScreen();
    Backdrop(*screen);
    m_walk.Start(6);
    Slide();
    const std::uint32_t wall = ColourAt(*screen, 5, 5);
    m_walk.Draw(screen.get(), 0, 0);
    // One pixel left of the panel is still backdrop.
    EXPECT_EQ(ColourAt(*screen, m_walk.X() - 1, 20), wall);
    int grey = 0;
    // Scans the top of the text window for the light grey of the steps' letters.
    for (int y = m_walk.Y() + 8; y < m_walk.Y() + 40; ++y)
        for (int x = m_walk.X() + 9; x < m_walk.X() + 154; ++x)
            grey += LightGrey(ColourAt(*screen, x, y));
    EXPECT_GT(grey, 20) << "the steps in light grey";
    Keep(*screen, "walk-through.png");
}

}
}
