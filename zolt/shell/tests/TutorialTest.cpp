/*
 * Tests the tutorial dialog and its page table. The fixture opens dialogs over an owner that can
 * claim another tutorial is on screen, and gives each dialog a scripted random source. Tests then
 * drive it with ticks, clicks and the fake clock. They check that the table's next and previous
 * links chain both ways, and which buttons each page gets. They also cover waiting for its turn,
 * the eight slide-in starts, Done's follow-up pages, pages without their picture or background,
 * and where it is drawn.
 */
#include "HelpFixture.h"

#include "zolt/shell/TutorialDialog.h"
#include "zolt/shell/TutorialPages.h"

#include "zolt/world/Config.h"
#include "zolt/world/SpriteButton.h"

#include <deque>
#include <set>

namespace zolt::test {
namespace {

// The main object's answer to "is a tutorial on screen?".
class TutorialOwner : public RecordingTarget {
public:
    // Only the on-screen question is answered, with the test's flag. Every other question returns
    // false, so the base class's states map is never consulted.
    bool GetState(int what, bool* answer) override
    {
        if (what != zoltTutorialDialog::kAskTutorialOnScreen)
            return false;
        *answer = anotherOnScreen;
        return true;
    }
    bool anotherOnScreen = false;
};

class TutorialTest : public HelpTest {
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        // Reset in both SetUp and TearDown, so skill mode, scroll type and shown pages never carry
        // from one test into the next.
        zoltConfig.Reset();
        zoltConfig.SetSkillMode(1);
    }
    void TearDown() override
    {
        zoltConfig.Reset();
        HelpTest::TearDown();
    }

    // A tutorial whose slide the given draws of the random source choose.
    std::unique_ptr<zoltTutorialDialog> Open(int page, int mode, std::deque<int> draws = { 0, 1 })
    {
        auto tutorial = std::make_unique<zoltTutorialDialog>();
        // The lambda owns its copy of the draws. Each call returns the front, dropping it only
        // while more than one remains, so the last draw repeats: { 3, 11, 3, 6 } yields 3, 11, 3,
        // 6, 6, 6, …
        tutorial->SetRandomSource([draws]() mutable {
            const int draw = draws.front();
            if (draws.size() > 1)
                draws.pop_front();
            return draw;
        });
        // EXPECT rather than ASSERT because a function returning a value cannot use ASSERT. The
        // dialog is handed back even when Create fails.
        EXPECT_EQ(tutorial->Create(&m_owner, page, mode), 1);
        return tutorial;
    }
    // Ticks until the tutorial is on screen and at rest.
    static void Arrive(zoltTutorialDialog& tutorial)
    {
        // The 100-tick cap keeps a tutorial that never settles from hanging the test; the checks
        // after it then fail instead.
        for (int i = 0; i < 100 && !(tutorial.OnScreen() && tutorial.X() == tutorial.TargetX() && tutorial.Y() == tutorial.TargetY());
             ++i)
            tutorial.Tick();
    }
    static std::set<int> ButtonData(const zoltTutorialDialog& tutorial)
    {
        std::set<int> data;
        // Each element of the list is cast to zoltSpriteButton to read its data.
        POSITION pos = tutorial.Buttons().GetHeadPosition();
        while (pos != nullptr)
            data.insert(static_cast<zoltSpriteButton*>(tutorial.Buttons().GetNext(pos))->data);
        return data;
    }
    // Presses a delayed button and lets its quarter second pass.
    void Press(zoltTutorialDialog& tutorial, int data)
    {
        const zoltSpriteButton* button = tutorial.Button(data);
        ASSERT_NE(button, nullptr) << data;
        // Clicks 5 pixels inside the button in screen terms: dialog position plus button offset.
        // The clock then passes the button's delay and one tick lets the press act.
        ASSERT_TRUE(tutorial.OnLButtonDown(0, tutorial.X() + button->x + 5, tutorial.Y() + button->y + 5, 0, 0));
        m_clock.Advance(zoltSpriteButton::kDelay);
        tutorial.Tick();
    }

    TutorialOwner m_owner;
};

TEST(TutorialPagesTest, TheTableChainsItsSequences)
{
    const auto pages = TutorialPages();
    // 46 entries with ids 0–16 and 18–46. The loop steps over 17 when it gets there, and page 47
    // does not exist.
    ASSERT_EQ(pages.size(), 46u);
    int expected = 0;
    for (const auto& page : pages) {
        if (expected == 17)
            ++expected;
        EXPECT_EQ(page.id, expected++);
        EXPECT_TRUE(std::string_view(page.picture).ends_with(".png")) << page.id;
        // -1 ends a chain. Any other link must name an existing page whose opposite link points
        // back.
        if (page.next != -1) {
            ASSERT_NE(FindTutorialPage(page.next), nullptr) << page.id;
            EXPECT_EQ(FindTutorialPage(page.next)->previous, page.id);
        }
        if (page.previous != -1) {
            ASSERT_NE(FindTutorialPage(page.previous), nullptr) << page.id;
            EXPECT_EQ(FindTutorialPage(page.previous)->next, page.id);
        }
    }
    EXPECT_EQ(FindTutorialPage(17), nullptr);
    EXPECT_EQ(FindTutorialPage(47), nullptr);
    EXPECT_STREQ(FindTutorialPage(45)->picture, "vdrive_p1.png");
}

TEST_F(TutorialTest, EachPageGetsTheButtonsOfItsLinks)
{
    struct Case {
        int page;
        std::set<int> buttons;
    };
    // Page 17 has no table entry and still gets Done. Page 0 gets Done alone and page 2 Next
    // alone.
    const Case cases[] {
        { 3, { CMDDATA_TUTORIAL_PREVIOUS, CMDDATA_TUTORIAL_NEXT } },
        { 6, { CMDDATA_TUTORIAL_PREVIOUS, CMDDATA_TUTORIAL_DONE } },
        { 0, { CMDDATA_TUTORIAL_DONE } },
        { 2, { CMDDATA_TUTORIAL_NEXT } },
        { 17, { CMDDATA_TUTORIAL_DONE } },
    };
    auto tutorial = Open(0, zoltTutorialDialog::kModeChosen);
    for (const auto& c : cases) {
        tutorial->ShowPage(c.page);
        EXPECT_EQ(ButtonData(*tutorial), c.buttons) << "page " << c.page;
    }
    tutorial->ShowPage(3);
    // Page 3 is used because it has both Previous and Next.
    EXPECT_EQ(tutorial->Button(CMDDATA_TUTORIAL_PREVIOUS)->x, 328);
    EXPECT_EQ(tutorial->Button(CMDDATA_TUTORIAL_NEXT)->x, 422);
    EXPECT_EQ(tutorial->Button(CMDDATA_TUTORIAL_NEXT)->y, 309);
}

TEST_F(TutorialTest, WaitsItsTurnSlidesInAndPages)
{
    // While the owner says another tutorial is showing, ticks keep this one off screen and a click
    // at its target is refused.
    m_owner.anotherOnScreen = true;
    auto tutorial = Open(2, zoltTutorialDialog::kModeChosen);
    const int y = tutorial->Y();
    for (int i = 0; i < 5; ++i)
        tutorial->Tick();
    EXPECT_FALSE(tutorial->OnScreen()) << "another tutorial is on screen";
    EXPECT_FALSE(tutorial->OnLButtonDown(0, tutorial->TargetX() + 10, tutorial->TargetY() + 10, 0, 0));

    m_owner.anotherOnScreen = false;
    tutorial->Tick();
    EXPECT_TRUE(tutorial->OnScreen());
    // The bringing-on tick leaves Y alone. The next tick moves it by the step of 20.
    EXPECT_EQ(tutorial->Y(), y) << "the tick that brings it on screen moves nothing";
    tutorial->Tick();
    EXPECT_EQ(tutorial->Y(), y + 20);
    Arrive(*tutorial);
    // At rest the page picture is centred on a 640 by 480 screen.
    EXPECT_EQ(tutorial->X(), 640 / 2 - tutorial->PagePicture()->GetWidth() / 2);
    EXPECT_EQ(tutorial->Y(), 480 / 2 - tutorial->PagePicture()->GetHeight() / 2);

    // Next and Back answer after their quarter second, and the page changes at the next drawing.
    auto screen = MakeScreen();
    Press(*tutorial, CMDDATA_TUTORIAL_NEXT);
    // The press only sets the pending page; Page changes at the next Draw, which clears the
    // pending page to -1.
    EXPECT_EQ(tutorial->PendingPage(), 3);
    EXPECT_EQ(tutorial->Page(), 2);
    tutorial->Draw(screen.get(), 0, 0);
    EXPECT_EQ(tutorial->Page(), 3);
    EXPECT_EQ(tutorial->PendingPage(), -1);
    Press(*tutorial, CMDDATA_TUTORIAL_PREVIOUS);
    tutorial->Draw(screen.get(), 0, 0);
    EXPECT_EQ(tutorial->Page(), 2);

    // The picture takes clicks, the world beside it does not.
    EXPECT_TRUE(tutorial->OnLButtonDown(0, tutorial->X() + 5, tutorial->Y() + 5, 0, 0));
    EXPECT_FALSE(tutorial->OnLButtonDown(0, tutorial->X() - 1, tutorial->Y() + 5, 0, 0));
    // OnLButtonDown takes any click on the picture, but HitTest is true only over buttons. Neither
    // sends the owner anything.
    EXPECT_FALSE(tutorial->HitTest(tutorial->X() + 5, tutorial->Y() + 5, 0, 0)) << "only the buttons hit";
    EXPECT_TRUE(m_owner.received.empty());
}

TEST_F(TutorialTest, TheSlideNeverRepeatsAndStartsByItsType)
{
    auto probe = Open(0, zoltTutorialDialog::kModeChosen);
    const int w = probe->PagePicture()->GetWidth();
    const int h = probe->PagePicture()->GetHeight();
    const int tx = probe->TargetX();
    const int ty = probe->TargetY();
    struct Case {
        int x;
        int y;
        int stepX;
        int stepY;
    };
    // Start position and per-tick step for each type, in the order the loop uses them. Type 0
    // starts at (-w, -h) and moves (+20, +20); type 3 starts at (w, ty) and moves only left by 20.
    const Case starts[8] { { -w, -h, 20, 20 }, { tx, -h, 0, 20 }, { w, -h, -20, 20 }, { w, ty, -20, 0 },
        { w, h, -20, -20 }, { tx, h, 0, -20 }, { -w, h, 20, -20 }, { -w, ty, 20, 0 } };
    for (int type = 0; type < 8; ++type) {
        // The stored type is set to differ from the one drawn, so the draw is taken: 7 before type
        // 0, 0 before the rest.
        zoltConfig.SetTutorialScrollType(type == 0 ? 7 : 0);
        // Draws are masked to 0-7.
        auto tutorial = Open(0, zoltTutorialDialog::kModeChosen, { 8 + type });
        const Case& c = starts[type];
        EXPECT_EQ(tutorial->ScrollType(), type);
        EXPECT_EQ(tutorial->X(), c.x) << "type " << type;
        EXPECT_EQ(tutorial->Y(), c.y) << "type " << type;
        EXPECT_EQ(tutorial->StepX(), c.stepX) << "type " << type;
        EXPECT_EQ(tutorial->StepY(), c.stepY) << "type " << type;
        Arrive(*tutorial);
        EXPECT_EQ(tutorial->X(), tx) << "type " << type;
        EXPECT_EQ(tutorial->Y(), ty) << "type " << type;
    }

    // The same type as last time is drawn again; the new one is remembered.
    zoltConfig.SetTutorialScrollType(3);
    // Stored 3: the draws 3, 11 (masked to 3) and 3 match it and are drawn again, until 6 is taken
    // and stored. Then 6 and 14 (masked to 6) are passed over and 2 is taken.
    auto again = Open(0, zoltTutorialDialog::kModeChosen, { 3, 11, 3, 6 });
    EXPECT_EQ(again->ScrollType(), 6);
    EXPECT_EQ(zoltConfig.TutorialScrollType(), 6);
    auto next = Open(0, zoltTutorialDialog::kModeChosen, { 6, 14, 2 });
    EXPECT_EQ(next->ScrollType(), 2);
}

TEST_F(TutorialTest, DoneLeadsOnceIntoTheFollowUpOfAnAutomaticTutorial)
{
    struct Case {
        int page;
        int mode;
        int skill;
        int followUp; // -1: closes
    };
    // Mode 1 is an automatic tutorial and mode 0 one chosen from the list. The config is not reset
    // between cases, so pages marked shown by one case stay shown. That is why page 6 leads to 7
    // only the first time.
    const Case cases[] {
        { 6, 1, 1, 7 },
        { 6, 1, 1, -1 }, // the second time
        { 7, 1, 0, 8 },
        { 8, 1, 0, 9 },
        { 45, 1, 0, 2 },
        { 0, 1, 1, 1 },
        { 0, 1, 0, -1 }, // power users skip the dialogs
        { 13, 1, 0, -1 },
        { 13, 1, 1, 14 },
        { 9, 1, 1, -1 },
        { 45, 0, 1, -1 }, // chosen from the list: Done always closes
    };
    for (const auto& c : cases) {
        zoltConfig.SetSkillMode(c.skill);
        // One owner serves every case, so its record is emptied before each.
        m_owner.received.clear();
        auto tutorial = Open(c.page, c.mode);
        Arrive(*tutorial);
        Press(*tutorial, CMDDATA_TUTORIAL_DONE);
        // Closing gives exactly one close message, sent by the dialog itself, with nothing
        // pending. A follow-up gives no message, makes the follow-up page pending and marks it
        // shown in the config.
        if (c.followUp == -1) {
            EXPECT_EQ(m_owner.received,
                (std::vector<Received> { { CMDMSG_CLOSE_TUTORIAL, CMDDATA_TUTORIAL_CLOSED, tutorial.get() } }))
                << "page " << c.page;
            EXPECT_EQ(tutorial->PendingPage(), -1) << "page " << c.page;
        } else {
            EXPECT_TRUE(m_owner.received.empty()) << "page " << c.page;
            EXPECT_EQ(tutorial->PendingPage(), c.followUp) << "page " << c.page;
            EXPECT_TRUE(zoltConfig.TutorialShown(c.followUp)) << "page " << c.page;
        }
    }
}

TEST_F(TutorialTest, APageWithoutItsPictureShowsTheBackgroundAlone)
{
    // Page 17 is not in the table. Its picture is compared, sampling every 5 pixels, with page
    // 0's, which lays a picture over the background.
    auto tutorial = Open(17, zoltTutorialDialog::kModeChosen);
    auto alone = Open(0, zoltTutorialDialog::kModeChosen);
    rtzyDirectDrawSurface4& picture = *tutorial->PagePicture();
    rtzyDirectDrawSurface4& page0 = *alone->PagePicture();
    int differing = 0;
    for (int y = 0; y < picture.GetHeight(); y += 5)
        for (int x = 0; x < picture.GetWidth(); x += 5)
            differing += ColourAt(picture, x, y) != ColourAt(page0, x, y);
    EXPECT_GT(differing, 100) << "page 0 lays its picture over the background";
    // Its picture is shorter than the background, which goes on showing below it.
    for (int y = 301; y < picture.GetHeight(); y += 3)
        for (int x = 0; x < picture.GetWidth(); x += 3)
            ASSERT_EQ(ColourAt(page0, x, y), ColourAt(picture, x, y)) << x << "," << y;

    // ShowPage redraws the second dialog's picture surface in place. The surface still referenced
    // as page0 must now equal the first dialog's background-only picture.
    alone->ShowPage(17);
    for (int y = 0; y < picture.GetHeight(); y += 5)
        for (int x = 0; x < picture.GetWidth(); x += 5)
            ASSERT_EQ(ColourAt(picture, x, y), ColourAt(page0, x, y)) << x << "," << y;
}

TEST_F(TutorialTest, WithoutItsBackgroundItClosesWhenItsTurnComes)
{
    // With the background gone from the shared list, Create returns 0. The dialog still comes on
    // screen at its first tick, takes no clicks, and two ticks later sends the close message with
    // itself as sender.
    zoltDIB* background = m_dibs.Find(zoltTutorialDialog::kBackground);
    ASSERT_NE(background, nullptr);
    m_dibs.Remove(background);
    delete background;
    zoltTutorialDialog tutorial;
    EXPECT_EQ(tutorial.Create(&m_owner, 3, zoltTutorialDialog::kModeChosen), 0);
    EXPECT_FALSE(tutorial.HitTest(320, 240, 0, 0));
    tutorial.Tick();
    EXPECT_TRUE(tutorial.OnScreen());
    EXPECT_FALSE(tutorial.OnLButtonDown(0, 320, 240, 0, 0));
    tutorial.Tick();
    tutorial.Tick();
    EXPECT_EQ(m_owner.received,
        (std::vector<Received> { { CMDMSG_CLOSE_TUTORIAL, CMDDATA_TUTORIAL_CLOSED, &tutorial } }));
}

TEST_F(TutorialTest, DrawnInTheMiddleOfTheScreen)
{
    auto screen = MakeScreen();
    Backdrop(*screen);
    const std::uint32_t wall = ColourAt(*screen, 5, 5);
    auto tutorial = Open(3, zoltTutorialDialog::kModeChosen);
    tutorial->Draw(screen.get(), 0, 0);
    // Before any tick it is not on screen, so Draw leaves the centre as backdrop.
    EXPECT_EQ(ColourAt(*screen, 320, 240), wall) << "not drawn before its turn";

    // Half way in, cut at the screen's edge.
    tutorial->Tick();
    // After the bringing-on tick, three moving ticks leave the picture part way in, so the drawing
    // is clipped at the screen edge.
    for (int i = 0; i < 3; ++i)
        tutorial->Tick();
    tutorial->Draw(screen.get(), 0, 0);
    Arrive(*tutorial);
    Backdrop(*screen);
    tutorial->Draw(screen.get(), 0, 0);
    EXPECT_NE(ColourAt(*screen, 320, 240), wall);
    // One pixel left of the rest position is still backdrop.
    EXPECT_EQ(ColourAt(*screen, tutorial->X() - 1, 240), wall);
    Keep(*screen, "tutorial.png");
}

}
}
