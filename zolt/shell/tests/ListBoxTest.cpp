/*
 * Tests for the list box control, run against a fake clock, an owner that records the messages it
 * is sent, and a 400x300 screen whose pixels are read back after each draw. Fill builds a
 * twelve-or-fewer-row list whose item data is 1000 plus the row, so a message's data names the row
 * that sent it. Pass advances the clock, blanks the screen and draws the list once, so a frame's
 * pixels show only that draw. Lit reads a row's first text pixel. Together they check paging and
 * its scroll animation, hit-testing, hover and click messages, the click sound, blinking and what
 * part of the list is drawn.
 */
#include "ShellFixture.h"

#include "zolt/shell/ListBox.h"

#include <string>
#include <vector>

namespace zolt::test {
namespace {

// One call to the sound service, kept so a test can check its name, owner, data and loop flag.
struct PlayedSound {
    std::string name;
    zoltMessageTarget* owner;
    int data;
    bool loop;
};

class ListBoxTest : public ShellTest {
protected:
    ListBoxTest()
    {
        // The sound service is replaced for the fixture's lifetime, so playing a sound only
        // appends to m_played and nothing is heard.
        Services().playSound = [this](std::string_view name, zoltMessageTarget* owner, int data, bool loop) {
            m_played.push_back({ std::string(name), owner, data, loop });
        };
        // Large enough that a box placed at (100, 100) and its title fit on the screen.
        m_screen = MakeSurface(400, 300);
    }
    // A list at (100, 100): text area x 112-266, y 122-174.
    void Fill(int count)
    {
        // Each call creates the list afresh at (100, 100), so Fill belongs once per test.
        m_list.Create(&m_owner, 3, 100, 100, "Carpets");
        for (int i = 0; i < count; ++i)
            m_list.AddItem(1000 + i, ("Row " + std::to_string(i)).c_str(), false, false);
    }
    void Pass(int ms = 10)
    {
        m_clock.Advance(DWORD(ms));
        // Blanking to 0 first means a black pixel after Draw was not painted by this frame.
        m_screen->Fill(0, nullptr);
        m_list.Draw(m_screen.get(), 0, 0);
    }
    // The top-left pixel of a row: white while the row is highlighted.
    bool Lit(int row) { return ColourAt(*m_screen, 112, 122 + 10 * row) == 0xFFFFFFu; }

    RecordingTarget m_owner;
    zoltControlListBox m_list;
    std::vector<PlayedSound> m_played;
    std::unique_ptr<rtzyDirectDrawSurface4> m_screen;
};

TEST_F(ListBoxTest, PagesFourRowsAtATimeScrollingFortyPixelsOverTwentyFrames)
{
    // A box shows five rows, so lists of none, three or five rows have nothing beyond the first
    // page.
    for (int count : { 0, 3, 5 }) {
        zoltControlListBox small;
        small.Create(&m_owner, 0, 0, 0, "t");
        for (int i = 0; i < count; ++i)
            small.AddItem(i, "x", false, false);
        EXPECT_FALSE(small.PageDown()) << count << " rows never page";
        EXPECT_FALSE(small.PageUp());
    }

    Fill(12);
    // The list starts at its top, so there is nothing above to page to.
    EXPECT_FALSE(m_list.PageUp());
    std::vector<int> firsts;
    for (int page = 0; page < 3; ++page) {
        const bool moved = m_list.PageDown();
        if (moved) {
            EXPECT_TRUE(m_list.IsScrolling());
            // A second page request is refused until the running scroll ends.
            EXPECT_FALSE(m_list.PageDown()) << "not while scrolling";
            // Twenty frames finish one page's scroll.
            for (int frame = 0; frame < 20; ++frame)
                Pass();
            EXPECT_FALSE(m_list.IsScrolling());
        }
        firsts.push_back(m_list.FirstVisibleRow());
    }
    // Twelve rows: the first page moves to row 4, the second to row 8 (rows 8-11 are the last),
    // the third finds nothing further and stays.
    EXPECT_EQ(firsts, (std::vector<int> { 4, 8, 8 }));
    // Eight rows of 10 pixels each.
    EXPECT_EQ(m_list.ScrollOffset(), 80);
    firsts.clear();
    for (int page = 0; page < 3; ++page) {
        if (m_list.PageUp())
            for (int frame = 0; frame < 20; ++frame)
                Pass();
        firsts.push_back(m_list.FirstVisibleRow());
    }
    // Paging back mirrors the way down: 8 to 4 to 0, then nothing above.
    EXPECT_EQ(firsts, (std::vector<int> { 4, 0, 0 }));
    EXPECT_EQ(m_list.ScrollOffset(), 0);
}

TEST_F(ListBoxTest, ClicksAndHoveringPickTheRowUnderThePointer)
{
    Fill(7);
    struct Case {
        int x, y;
        bool taken;
        int data; // 0: no message
    };
    // With text starting at y 122 and rows 10 pixels high, y 125 is row 0 and y 163 is
    // (163-122)/10 = row 4; the box itself reaches x 278 and y 188.
    const Case cases[] = {
        { 150, 125, true, 1000 }, // row 0
        { 150, 163, true, 1004 }, // row 4
        { 266, 174, false, 0 }, // row 5: below the rows, not a row
        { 105, 105, true, 0 }, // on the box, outside the text
        { 278, 188, true, 0 }, // the box's far corner is on it
        { 279, 150, false, 0 }, // beside the box
    };
    for (const auto& c : cases) {
        m_owner.received.clear();
        const bool taken = m_list.OnLButtonDown(0, c.x, c.y, 0, 0);
        EXPECT_EQ(taken, c.taken) << c.x << "," << c.y;
        if (c.data != 0)
            EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_LIST_SELECT, c.data, &m_list } }));
        else
            EXPECT_TRUE(m_owner.received.empty()) << c.x << "," << c.y;
    }

    // A row without an item deselects and is taken, with no message.
    zoltControlListBox two;
    two.Create(&m_owner, 0, 100, 100, "t");
    two.AddItem(1, "a", true, false);
    two.AddItem(2, "b", false, false);
    m_owner.received.clear();
    // y 155 falls in row 3, which has no item in a two-row list.
    EXPECT_TRUE(two.OnLButtonDown(0, 150, 155, 0, 0));
    // The click on the empty row clears the highlight of the item made selected by AddItem.
    EXPECT_FALSE(two.Item(0)->IsSelected());
    EXPECT_TRUE(m_owner.received.empty());
}

TEST_F(ListBoxTest, AClickSelectsSendsThirtyEightAndClicksAHoverSendsThirtyNine)
{
    Fill(3);
    // y 135 is row 1: hovering highlights it without starting a blink.
    EXPECT_TRUE(m_list.OnMouseMove(150, 135));
    EXPECT_TRUE(m_list.Item(1)->IsSelected());
    EXPECT_FALSE(m_list.Item(1)->IsBlinking());
    EXPECT_TRUE(m_played.empty()) << "hovering is silent";
    // y 145 is row 2: the click moves the highlight there, starts its blink and plays the click
    // sound.
    EXPECT_TRUE(m_list.OnLButtonDown(0, 150, 145, 0, 0));
    EXPECT_FALSE(m_list.Item(1)->IsSelected());
    EXPECT_TRUE(m_list.Item(2)->IsBlinking());
    EXPECT_EQ(m_owner.received,
        (std::vector<Received> { { CMDMSG_LIST_HOVER, 1001, &m_list }, { CMDMSG_LIST_SELECT, 1002, &m_list } }));
    ASSERT_EQ(m_played.size(), 1u);
    EXPECT_EQ(m_played[0].name, "29_lcd_11-16");
    EXPECT_EQ(m_played[0].owner, nullptr);
    EXPECT_EQ(m_played[0].data, CMDDATA_EFFECT_SOUND);
    EXPECT_FALSE(m_played[0].loop);

    // Outside the rows the highlight is cleared, the owner hears nothing.
    m_owner.received.clear();
    // Over the box but outside the text area the move is still taken.
    EXPECT_TRUE(m_list.OnMouseMove(105, 105));
    EXPECT_FALSE(m_list.Item(2)->IsSelected());
    // Outside the box the move is not taken at all.
    EXPECT_FALSE(m_list.OnMouseMove(10, 10));
    EXPECT_TRUE(m_owner.received.empty());
}

TEST_F(ListBoxTest, ClicksAndHoveringAreIgnoredWhileAPageScrolls)
{
    Fill(12);
    ASSERT_TRUE(m_list.PageDown());
    Pass();
    // One pass into a page scroll, the same click that picks row 0 elsewhere is refused.
    EXPECT_FALSE(m_list.OnLButtonDown(0, 150, 125, 0, 0));
    EXPECT_FALSE(m_list.OnMouseMove(150, 125));
    EXPECT_TRUE(m_owner.received.empty());
    EXPECT_TRUE(m_played.empty());
}

TEST_F(ListBoxTest, AClickedRowBlinksTenTimesAtMostEveryFortyMillisecondsAndStaysLit)
{
    Fill(5);
    m_list.OnMouseMove(150, 135);
    Pass();
    ASSERT_TRUE(Lit(1)) << "hovered";
    // Clicking the already hovered row makes it blink.
    m_list.OnLButtonDown(0, 150, 135, 0, 0);

    // The loop draws faster than the blink.
    std::vector<DWORD> changes;
    bool lit = Lit(1);
    // A hundred frames of 10 ms give 1000 ms, far more than ten changes at 40 ms apart need.
    for (int frame = 0; frame < 100; ++frame) {
        Pass(10);
        if (Lit(1) != lit) {
            lit = !lit;
            changes.push_back(m_clock.Now());
        }
    }
    EXPECT_EQ(changes.size(), 10u);
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_GE(changes[i] - changes[i - 1], 40u);
    EXPECT_TRUE(lit) << "highlighted after the blink";
    EXPECT_FALSE(m_list.Item(1)->IsBlinking());
    EXPECT_TRUE(m_list.IsBuilt()) << "no rebuilds once the blink is over";

    // A slow loop still sees it through.
    m_list.OnLButtonDown(0, 150, 125, 0, 0);
    // Twelve frames of 100 ms: fewer frames than blink changes, yet the blink still ends with the
    // row lit.
    for (int frame = 0; frame < 12; ++frame)
        Pass(100);
    EXPECT_FALSE(m_list.Item(0)->IsBlinking());
    EXPECT_TRUE(Lit(0));
}

TEST_F(ListBoxTest, ShowsAtMostFiveRowsOfThePictureAndTheTitle)
{
    Fill(12);
    m_list.Item(0)->Select(true, false);
    m_list.Item(5)->Select(true, false);
    Pass();
    EXPECT_TRUE(Lit(0));
    // y 174 is the top of row 5, which lies past the five rows shown.
    EXPECT_EQ(ColourAt(*m_screen, 112, 122 + 52), 0u) << "row 5 is not shown";
    int title = 0;
    // The title band lies above the text area, which starts at y 122.
    for (int y = 107; y < 121; ++y)
        for (int x = 120; x < 170; ++x)
            title += ColourAt(*m_screen, x, y) == 0x5F6F1Fu;
    EXPECT_GT(title, 10) << "the title in its olive green";
    SavePng(*m_screen, PictureFolder() + "/listbox.png");

    // Scrolled to the end: the picture's last rows, fewer than 52 pixels, from the top.
    for (int page = 0; page < 2; ++page) {
        m_list.PageDown();
        for (int frame = 0; frame < 20; ++frame)
            Pass();
    }
    m_list.Item(11)->Select(true, false);
    // The blink is started by a message to the list rather than by a click.
    m_list.MessagePump(CMDMSG_LIST_BLINK, CMDDATA_LIST_BLINK, nullptr);
    for (int frame = 0; frame < 40; ++frame)
        Pass();
    ASSERT_EQ(m_list.ScrollOffset(), 80);
    // After two pages the first shown row is 8, so row 11 is the fourth shown, at index 3.
    EXPECT_TRUE(Lit(3)) << "row 11 is the fourth shown";
    // y 162 is the top of a fifth row, and only rows 8-11 remain to draw.
    EXPECT_EQ(ColourAt(*m_screen, 112, 122 + 40), 0u) << "nothing below the last row";
}

}
}
