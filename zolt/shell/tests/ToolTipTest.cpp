#include "HelpFixture.h"

#include "zolt/shell/HelpTexts.h"
#include "zolt/shell/ToolTip.h"

#include "rtzy/ZyDataStore.h"

namespace zolt::test {
namespace {

class ToolTipTest : public HelpTest {
protected:
    void SetUp() override
    {
        HelpTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_tip.Create(&m_owner));
    }

    // A click at a point of the text window, relative to its corner.
    bool ClickText(int x, int y) { return m_tip.OnLButtonDown(0, 269 + x, 250 + y, 0, 0); }
    // A tab button's middle.
    bool ClickTab(int data)
    {
        const int y = 124 + (data - 12) * 17 + 8;
        return m_tip.OnLButtonDown(0, 380, y, 0, 0);
    }
    // Holds the button on an arrow (box-relative y) for some passes.
    void HoldArrow(int boxY, int passes)
    {
        for (int i = 0; i < passes; ++i)
            ASSERT_TRUE(m_tip.LButtonDown(240 + 205, 100 + boxY, 0, 0));
    }

    RecordingTarget m_owner;
    zoltToolTip m_tip;
};

TEST_F(ToolTipTest, ShowTipChoosesThePageByTheKindOfId)
{
    EXPECT_FALSE(m_tip.Visible());
    EXPECT_FALSE(m_tip.HitTest(300, 200, 0, 0)) << "hidden until a tip is shown";

    EXPECT_EQ(m_tip.ShowTip(26), 1);
    EXPECT_TRUE(m_tip.Visible());
    EXPECT_EQ(m_tip.LitTab(), zoltToolTip::kTabPage1);
    EXPECT_EQ(m_tip.Text(), HelpTipPage(26, 1));
    EXPECT_TRUE(m_tip.Links().empty());

    EXPECT_EQ(m_tip.ShowTip(27), 1);
    EXPECT_EQ(m_tip.LitTab(), zoltToolTip::kTabPage4);
    EXPECT_EQ(m_tip.Text(), HelpTipPage(27, 4));
    std::vector<int> targets;
    for (const auto& link : m_tip.Links())
        targets.push_back(link.target);
    EXPECT_EQ(targets, (std::vector<int> { 25, 26, 28, 29, 30, 31, 32, 0 }));
    // One line each, from the top of the text window.
    EXPECT_EQ(m_tip.Links()[0].rect.left, 29);
    EXPECT_EQ(m_tip.Links()[0].rect.top, 150);
    EXPECT_EQ(m_tip.Links()[1].rect.top, 162);

    // -1 changes nothing; unknown ids are ignored.
    EXPECT_EQ(m_tip.ShowTip(-1), 0);
    EXPECT_EQ(m_tip.ShowTip(86), 1);
    EXPECT_EQ(m_tip.ShowTip(499), 1);
    EXPECT_EQ(m_tip.CurrentTip(), 27);
    EXPECT_EQ(m_tip.Text(), HelpTipPage(27, 4));

    // A glossary entry replaces the text and keeps tip, tab and visibility.
    EXPECT_EQ(m_tip.ShowTip(520), 1);
    EXPECT_EQ(m_tip.Text(), GlossaryText(520));
    EXPECT_EQ(m_tip.CurrentTip(), 27);
    EXPECT_EQ(m_tip.LitTab(), zoltToolTip::kTabPage4);
}

TEST_F(ToolTipTest, TabsShowThePagesAndTheWalkThroughTabHandsTheTipOver)
{
    m_tip.ShowTip(5);
    for (int page = 1; page <= 4; ++page) {
        ASSERT_TRUE(ClickTab(12 + page));
        EXPECT_EQ(m_tip.LitTab(), 12 + page);
        EXPECT_EQ(m_tip.Text(), HelpTipPage(5, page));
    }
    ASSERT_TRUE(ClickTab(zoltToolTip::kTabGlossary));
    EXPECT_EQ(m_tip.Text(), GlossaryIndex());
    EXPECT_TRUE(m_owner.received.empty());

    ASSERT_TRUE(ClickTab(zoltToolTip::kTabWalkThrough));
    EXPECT_FALSE(m_tip.Visible());
    EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_WALKTHROUGH, 5, nullptr } }));
    EXPECT_EQ(m_tip.Text(), GlossaryIndex()) << "the text stays";
    EXPECT_FALSE(m_tip.OnLButtonDown(0, 380, 200, 0, 0)) << "a hidden box takes no click";

    m_tip.ShowTip(5);
    EXPECT_TRUE(m_tip.OnLButtonDown(0, 240 + 224, 100 + 12, 0, 0)) << "the close box";
    EXPECT_FALSE(m_tip.Visible());
}

TEST_F(ToolTipTest, LinksAreFollowedWhereTheyAreDrawnAfterScrolling)
{
    m_tip.ShowTip(0);
    ASSERT_TRUE(ClickTab(zoltToolTip::kTabGlossary));
    ASSERT_EQ(m_tip.Links().size(), std::size_t(kGlossaryCount));
    // Term 520 is on line 20, below the window until the text has scrolled 11 lines.
    EXPECT_EQ(m_tip.Links()[20].rect.top, 150 + 240);
    EXPECT_TRUE(ClickText(3, 158));
    EXPECT_EQ(m_tip.Text(), GlossaryIndex()) << "term 513 runs on below the window, where it is not shown";
    EXPECT_TRUE(ClickText(3, 240 - 157 + 5)) << "a click on the box is taken";
    EXPECT_EQ(m_tip.Text(), GlossaryText(507)) << "the link drawn there";

    ASSERT_TRUE(ClickTab(zoltToolTip::kTabGlossary));
    HoldArrow(300, 11); // one line down
    EXPECT_EQ(m_tip.Scroll(), 132);
    // The top line of the window now shows term 511, and term 520 is in view.
    EXPECT_TRUE(ClickText(3, 5));
    EXPECT_EQ(m_tip.Text(), GlossaryText(511));
    EXPECT_EQ(m_tip.LitTab(), zoltToolTip::kTabGlossary);
    EXPECT_EQ(m_tip.Scroll(), 0) << "a new text starts at the top";
    ASSERT_TRUE(ClickTab(zoltToolTip::kTabGlossary));
    HoldArrow(300, 11);
    EXPECT_TRUE(ClickText(3, 240 - 132 + 5));
    EXPECT_EQ(m_tip.Text(), GlossaryText(520));

    // Past a link's end nothing is followed.
    ASSERT_TRUE(ClickTab(zoltToolTip::kTabGlossary));
    EXPECT_TRUE(ClickText(160, 2));
    EXPECT_EQ(m_tip.Text(), GlossaryIndex());
    EXPECT_TRUE(ClickText(1, 2));
    EXPECT_EQ(m_tip.Text(), GlossaryText(500));
}

TEST_F(ToolTipTest, ScrollArrowsStopAtTheTopAndAtTheLastWindow)
{
    m_tip.ShowTip(0);
    HoldArrow(150, 3); // one line up
    HoldArrow(160, 3); // two pixels up
    EXPECT_EQ(m_tip.Scroll(), 0);
    HoldArrow(290, 3); // two pixels down
    EXPECT_EQ(m_tip.Scroll(), 6);
    HoldArrow(150, 1);
    EXPECT_EQ(m_tip.Scroll(), 0);
    HoldArrow(300, 90);
    EXPECT_EQ(m_tip.Scroll(), 1043);
    HoldArrow(290, 1);
    EXPECT_EQ(m_tip.Scroll(), 1043);
    HoldArrow(160, 1);
    EXPECT_EQ(m_tip.Scroll(), 1041);
    EXPECT_FALSE(m_tip.LButtonDown(240 + 205, 100 + 200, 0, 0)) << "between the arrows";
    EXPECT_FALSE(m_tip.LButtonDown(240 + 100, 100 + 150, 0, 0));
}

TEST_F(ToolTipTest, CreateFailsWithoutItsPictures)
{
    ZyDataStore other;
    ASSERT_EQ(other.Open("Artwork1", true), 1);
    zoltToolTip tip;
    EXPECT_FALSE(tip.Create(&m_owner, other));
    other.Close();
    std::filesystem::current_path(m_temp.Path());
    zoltToolTip storeless;
    EXPECT_FALSE(storeless.Create(&m_owner));
}

TEST_F(ToolTipTest, DrawnOverTheView)
{
    auto screen = MakeScreen();
    ASSERT_TRUE(screen);
    Backdrop(*screen);
    const std::uint32_t wall = ColourAt(*screen, 300, 200);
    m_tip.Draw(screen.get(), 0, 0);
    EXPECT_EQ(ColourAt(*screen, 300, 200), wall) << "hidden: nothing drawn";
    const auto isRed = [](std::uint32_t c) { return (c >> 16) > 0xE0 && ((c >> 8) & 0xFF) < 0x20 && (c & 0xFF) < 0x20; };
    const auto isWhite = [](std::uint32_t c) { return (c >> 16) > 0xE0 && ((c >> 8) & 0xFF) > 0xE0 && (c & 0xFF) > 0xE0; };

    m_tip.ShowTip(27);
    m_tip.Draw(screen.get(), 0, 0);
    // The first link's red letters in the text window, the rest of the window black.
    int red = 0;
    for (int y = 250; y < 262; ++y)
        for (int x = 269; x < 269 + 60; ++x)
            red += isRed(ColourAt(*screen, x, y));
    EXPECT_GT(red, 10);
    EXPECT_EQ(ColourAt(*screen, 269 + 160, 250 + 150), 0u);
    // The six tabs stand in one straight column: each row's first drawn pixel at the same x.
    std::vector<int> tabLefts;
    for (int tab = 0; tab < 6; ++tab) {
        const int y = 124 + tab * 17 + 8;
        const std::uint32_t card = ColourAt(*screen, 336, y);
        int x = 336;
        while (x < 360 && ColourAt(*screen, x, y) == card)
            ++x;
        tabLefts.push_back(x);
    }
    EXPECT_EQ(tabLefts, std::vector<int>(6, tabLefts[0]));
    Keep(*screen, "help-box.png");

    Backdrop(*screen);
    m_tip.ShowTip(510);
    m_tip.Draw(screen.get(), 0, 0);
    int white = 0;
    for (int y = 250; y < 262; ++y)
        for (int x = 269; x < 269 + 160; ++x)
            white += isWhite(ColourAt(*screen, x, y));
    EXPECT_GT(white, 10);
    Keep(*screen, "help-glossary.png");
}

}
}
