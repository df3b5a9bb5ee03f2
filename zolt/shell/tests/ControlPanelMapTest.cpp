/*
 * Checks how the control panel drives the building's map control, through a fake map that records
 * what the panel hands it and what it asks of it. SetUp builds the panel with a child factory that
 * creates the fake map. It also gives the panel a cursor and finds the map button on the current
 * page. Each test presses the button through ClickMap, or sends panel messages directly. It then
 * reads the owner's received message ids: movement and rendering suspended or resumed, and
 * teleports forwarded. The map fake's state and call journal are checked too.
 */
#include "PanelFixture.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/PanelMap.h"

#include <string>
#include <vector>

namespace zolt::test {
namespace {

using zolt::panel::kCmdMap;

// The building's map control as the panel sees it: journals what the panel asks of it.
class FakeMap final : public zoltControl, public zoltPanelMap {
public:
    // Stored only so tests can see which button and owner the panel wires to the map; Close uses
    // the kept button to turn it off.
    void SetButton(zoltControlPanelButton* kept) override { button = kept; }
    void SetMain(zoltMessageTarget* kept) override { main = kept; }
    void SetShown(bool now) override { shown = now; }
    bool IsShown() const override { return shown; }
    void Refresh() override { calls.push_back("Refresh"); }
    // Journals the key, with " force" appended when forced, so a refresh test can compare one list
    // of strings; it always reports 1.
    int SetElement(LONG key, bool force) override
    {
        calls.push_back("SetElement " + std::to_string(key) + (force ? " force" : ""));
        return 1;
    }

    // The map's close box: the button goes off and the panel hears command 60 from the map.
    void Close(zoltMessageTarget& panel)
    {
        // Guards a Close made before the panel has handed the map its button.
        if (button != nullptr)
            button->SetState(false);
        panel.MessagePump(CMDMSG_PANEL_COMMAND, kCmdMap, this);
    }

    zoltControlPanelButton* button = nullptr;
    zoltMessageTarget* main = nullptr;
    bool shown = false;
    std::vector<std::string> calls;
};

class PanelMapTest : public PanelTest {
protected:
    void SetUp() override
    {
        zoltControlPanelChildren children;
        // Runs when the panel creates its children inside MakePanel, so m_map is set only after
        // that call succeeds.
        children.mapControl = [this](zoltMessageTarget&) {
            m_map = new FakeMap;
            return m_map;
        };
        ASSERT_TRUE(MakePanel({}, std::move(children)));
        m_panel.cursor = &m_pointer;
        m_button = m_panel.GetCurrentPage()->FindButton(kCmdMap);
        ASSERT_NE(m_button, nullptr);
    }
    // A click on the map button: it toggles, then sends its command.
    void ClickMap()
    {
        // Toggles from the current lit state, so a second click turns the button off again; the
        // closing test relies on this.
        m_button->SetState(!m_button->lit);
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, kCmdMap, m_button);
    }
    // Keeps only message ids, so tests can compare the order of what reached the owner without its
    // data or sender.
    std::vector<int> OwnerMessages() const
    {
        std::vector<int> messages;
        for (const auto& r : m_owner.received)
            messages.push_back(r.message);
        return messages;
    }

    zoltCursor m_pointer;
    FakeMap* m_map = nullptr;
    zoltControlPanelButton* m_button = nullptr;
};

TEST_F(PanelMapTest, TheMapButtonOpensTheMapOnceThePointerHasGlidedAway)
{
    // Straight after the click the map is wired and the picker is opening, but the map stays
    // hidden and only movement is suspended.
    ClickMap();
    EXPECT_EQ(m_map->button, m_button);
    EXPECT_EQ(m_map->main, &m_owner);
    EXPECT_EQ(m_panel.machine.initiatingButton, m_button);
    EXPECT_TRUE(m_panel.Picker()->mapOpening);
    EXPECT_EQ(OwnerMessages(), std::vector<int>({ CMDMSG_SUSPEND_MOVEMENT }));
    EXPECT_FALSE(m_map->shown);

    // The picker slides in after its delay, the pointer glides away, and then the map shows.
    for (int tick = 0; tick < 400 && m_panel.Picker()->mapOpening; ++tick) {
        m_clock.Advance(25);
        m_panel.Tick();
    }
    EXPECT_TRUE(m_map->shown);
    EXPECT_EQ(OwnerMessages(), std::vector<int>({ CMDMSG_SUSPEND_MOVEMENT, CMDMSG_SUSPEND_RENDERING }));
}

TEST_F(PanelMapTest, ClosingTheMapOrItsButtonHidesItAndLetsTheUserWalk)
{
    // Both ways of closing start from the same state; each pass clicks first, which lights the
    // button the previous pass left off.
    for (bool byMap : { true, false }) {
        SCOPED_TRACE(byMap ? "closed on the map" : "button pressed again");
        ClickMap();
        // Marks the map shown directly, skipping the ticks that would open it.
        m_map->shown = true;
        m_owner.received.clear();
        if (byMap)
            m_map->Close(m_panel);
        else
            ClickMap();
        EXPECT_FALSE(m_map->shown);
        EXPECT_FALSE(m_button->lit);
        EXPECT_EQ(OwnerMessages(), std::vector<int>({ CMDMSG_RESUME_MOVEMENT }));
        // Clears the flag the click set, since no tick ran to finish the opening, so the next pass
        // starts from a panel that is not opening the map.
        m_panel.Picker()->mapOpening = false;
    }
}

TEST_F(PanelMapTest, ATeleportOnTheMapBringsTheWorldBackFirst)
{
    ClickMap();
    m_map->shown = true;
    m_owner.received.clear();
    // A teleport carrying key 42 as its sender, as the map would send it.
    m_panel.MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, MsgObject::Key(42));

    // The world is brought back in order, rendering then movement, before the teleport is passed
    // on unchanged as the last message.
    EXPECT_EQ(OwnerMessages(), std::vector<int>({ CMDMSG_RESUME_RENDERING, CMDMSG_RESUME_MOVEMENT, CMDMSG_TELEPORT }));
    const auto& teleport = m_owner.received.back();
    EXPECT_EQ(teleport.data, CMDDATA_TELEPORT_FOLDER);
    EXPECT_EQ(teleport.sender.AsKey(), 42);
    EXPECT_FALSE(m_map->shown);
    EXPECT_FALSE(m_button->lit);
}

TEST_F(PanelMapTest, RenderingAndMovementMessagesPassOnBare)
{
    for (int message : { CMDMSG_RESUME_RENDERING, CMDMSG_SUSPEND_MOVEMENT, CMDMSG_RESUME_MOVEMENT }) {
        m_owner.received.clear();
        // Data 7 and the map as sender go in; the owner must get data 0 and an empty sender,
        // whichever of the three messages it is.
        m_panel.MessagePump(message, 7, m_map);
        ASSERT_EQ(m_owner.received.size(), 1u);
        EXPECT_EQ(m_owner.received[0].message, message);
        EXPECT_EQ(m_owner.received[0].data, 0);
        EXPECT_FALSE(m_owner.received[0].sender);
    }
}

TEST_F(PanelMapTest, RefreshShowsTheCurrentElementOrForcesTheGivenOne)
{
    // Key -1 asks only for a refresh of the current element, while 17 must reach SetElement with
    // force set.
    m_panel.RefreshMap(-1);
    m_panel.RefreshMap(17);
    EXPECT_EQ(m_map->calls, std::vector<std::string>({ "Refresh", "SetElement 17 force" }));
}

}
}
