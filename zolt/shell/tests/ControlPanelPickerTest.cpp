#include "PanelFixture.h"

namespace zolt::test {
namespace {

class PickerTest : public PanelTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakePanel());
        m_picker = m_panel.Picker();
        ASSERT_NE(m_picker, nullptr);
        m_picker->Extend();
        while (m_picker->speed != 0)
            m_picker->Tick();
        ASSERT_TRUE(m_picker->IsOut());
        m_sounds.log.clear();
    }
    // Screen y of row r of the drum window.
    int RowY(int row) const { return m_panel.y + zoltControlPanelPicker::kWindowTop + row * m_picker->pitch + 3; }
    int ArrowX() const { return m_panel.x + m_picker->x + 55; }

    zoltControlPanelPicker* m_picker = nullptr;
};

TEST_F(PickerTest, SlidesOutAtItsRateAndStopsAtTheTarget)
{
    m_picker->scrollRate = 7;
    m_picker->mapOpening = true;
    m_picker->Retract(); // at once while the map opens
    m_picker->Tick();
    EXPECT_EQ(m_picker->x, 236 - 7);
    while (m_picker->speed != 0)
        m_picker->Tick();
    EXPECT_EQ(m_picker->x, 236 - 80);
    EXPECT_FALSE(m_picker->IsOut());
    // Asked again once in (each move of the pointer asks), it stays at rest for the map.
    m_picker->Retract();
    EXPECT_TRUE(m_picker->IsRetracted());
    m_picker->mapOpening = false;
    m_picker->Extend();
    int ticks = 0;
    while (m_picker->speed != 0) {
        m_picker->Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 12); // 80 pixels at 7: the last step stops on the target
    EXPECT_EQ(m_picker->x, 236);

    // A retraction is due two seconds on; Extend cancels it.
    m_picker->Retract();
    m_clock.Advance(1500);
    m_picker->Extend();
    m_clock.Advance(1000);
    m_picker->Tick();
    EXPECT_EQ(m_picker->x, 236);
    EXPECT_FALSE(m_picker->retractPending);
    // A retraction asked for while the picker moves is ignored.
    m_picker->mapOpening = true;
    m_picker->Retract();
    m_picker->mapOpening = false;
    m_picker->Retract();
    EXPECT_FALSE(m_picker->retractPending);
}

TEST_F(PickerTest, TheDrumWrapsAndEachScrollMovesOnePitch)
{
    ASSERT_EQ(m_picker->pitch, 14);
    m_picker->topItem = 9;
    m_picker->ScrollForward();
    m_picker->ScrollForward(); // ignored while scrolling
    std::vector<int> offsets;
    while (m_picker->scrolling) {
        m_picker->Tick();
        offsets.push_back(m_picker->scrollOffset);
    }
    EXPECT_EQ(offsets, (std::vector<int> { 2, 4, 6, 8, 10, 12, 14, 0 }));
    EXPECT_EQ(m_picker->topItem, 0);

    m_picker->ScrollBack();
    EXPECT_EQ(m_picker->topItem, 9);
    EXPECT_EQ(m_picker->scrollOffset, 14);
    offsets.clear();
    while (m_picker->scrolling) {
        m_picker->Tick();
        offsets.push_back(m_picker->scrollOffset);
    }
    EXPECT_EQ(offsets, (std::vector<int> { 12, 10, 8, 6, 4, 2, 0, 0 }));

    // The arrows, held: back at y 11-19, forward at y 23-31 from the picker's corner.
    const int top = m_panel.y;
    EXPECT_TRUE(m_panel.LButtonDown(ArrowX(), top + 11, 0, 0));
    EXPECT_EQ(m_picker->topItem, 8);
    while (m_picker->scrolling)
        m_picker->Tick();
    EXPECT_TRUE(m_panel.LButtonDown(ArrowX(), top + 31, 0, 0));
    while (m_picker->scrolling)
        m_picker->Tick();
    EXPECT_EQ(m_picker->topItem, 9);
    EXPECT_FALSE(m_panel.LButtonDown(ArrowX(), top + 21, 0, 0));
    EXPECT_FALSE(m_panel.LButtonDown(ArrowX() + 10, top + 15, 0, 0));
}

// Wherever the arrows left the drum, each face the panel turns to shows lit in the drum's window.
TEST_F(PickerTest, TheCurrentFaceStaysInTheWindowAsThePanelTurns)
{
    const int rowsShown = zoltControlPanelPicker::kWindowHeight / m_picker->pitch; // whole rows
    auto rowOfCurrent = [&] {
        return (m_picker->highlighted - m_picker->topItem + m_picker->itemCount) % m_picker->itemCount;
    };
    m_picker->ScrollBack(); // the user turned the drum away, and a turn is still under way
    for (int face = 6; face <= 9; ++face) {
        m_panel.MessagePump(CMDMSG_PICKER_SELECT, CMDDATA_PICKER_STEP, MsgObject::Key(face));
        RunToIdle(10);
        ASSERT_EQ(m_picker->highlighted, face);
        EXPECT_LT(rowOfCurrent(), rowsShown) << "face " << face << ", top " << m_picker->topItem;
        EXPECT_FALSE(m_picker->scrolling);
        EXPECT_EQ(m_picker->scrollOffset, 0);
    }
}

TEST_F(PickerTest, ClicksSelectTheTitleUnderThePointer)
{
    m_picker->topItem = 8;
    const int x = m_panel.x + m_picker->x + 30;
    struct Case {
        int y;
        int item; // -1: taken, nothing selected
    };
    const Case cases[] {
        { RowY(0), 8 },
        { RowY(1), 9 },
        { RowY(2), 0 }, // wraps
        { m_panel.y + 36, -1 }, // on the window's edge
        { m_panel.y + 10, -1 }, // above the window
        { m_panel.y + 36 + 45, -1 },
    };
    for (const Case& c : cases) {
        m_owner.received.clear();
        RecordingTarget panel;
        m_picker->owner = &panel;
        EXPECT_TRUE(m_picker->OnLButtonDown(0, x, c.y, m_panel.x, m_panel.y)) << c.y;
        if (c.item < 0) {
            EXPECT_TRUE(panel.received.empty()) << c.y;
        } else {
            ASSERT_EQ(panel.received.size(), 1u) << c.y;
            EXPECT_EQ(panel.received[0], (Received { CMDMSG_PICKER_SELECT, CMDDATA_PICKER_STEP, MsgObject::Key(c.item) }));
        }
        m_picker->owner = &m_panel;
    }
    EXPECT_EQ(m_sounds.log.size(), std::size(cases));

    // A double click asks for a jump without a sound; through the panel it becomes a request.
    m_sounds.log.clear();
    EXPECT_TRUE(m_panel.OnLButtonDblClk(0, x, RowY(1), 0, 0));
    EXPECT_TRUE(m_sounds.log.empty());
    EXPECT_EQ(m_panel.machine.requestedFace, 16);
    EXPECT_TRUE(m_panel.machine.jump);

    // Tips and autopilot modes take the click and do nothing.
    m_panel.machine.requestedFace = -1;
    for (int mode : { 2, 3 }) {
        EXPECT_TRUE(m_panel.OnLButtonDown(mode, x, RowY(0), 0, 0));
        EXPECT_EQ(m_panel.machine.requestedFace, -1);
    }
    EXPECT_TRUE(m_sounds.log.empty());
    // A picker that is in takes nothing.
    m_picker->out = false;
    EXPECT_FALSE(m_picker->OnLButtonDown(0, x, RowY(0), m_panel.x, m_panel.y));
    EXPECT_FALSE(m_picker->HitTest(x, RowY(0), m_panel.x, m_panel.y));
}

}
}
