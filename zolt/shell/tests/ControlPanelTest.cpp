/*
 * Checks the shell's control panel through PanelFixture. MakePanel builds a panel with its sheets,
 * owner and a sound recorder. Press and MessagePump feed commands and notices in; Tick and
 * RunToIdle step the panel's state machine, and the fixture records each state number it reports.
 * A run is over when -1 comes back and nothing is queued. m_sounds keeps a log of every play and
 * stop, and FinishOldest ends the oldest playing sound, so a chain of sounds can move on. Two
 * tests need no panel: one checks the label frames in the static tables and one checks the LCD
 * word layout.
 */
#include "PanelFixture.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/LcdText.h"

#include "zolt/world/ResourceNames.h"

#include <string_view>

#include <algorithm>
#include <map>

namespace zolt::test {
namespace {

using namespace zolt::panel;

using States = std::vector<int>;

TEST_F(PanelTest, PagesAndButtonsFollowTheLayout)
{
    ASSERT_TRUE(MakePanel());
    // id: next, other, face, auto flip, lcd page
    struct Row {
        int id, next, other, face;
        bool autoFlip, lcd;
    };
    // In each row, -1 means there is no such page. Pages paired on one face point at each other
    // through other: 0 and 1 share face 0, and 16 and 17 share face 9. The pages whose next is -1
    // are reached only through that link.
    const Row rows[] { { 0, 2, 1, 0, true, false }, { 2, 3, -1, 1, false, false }, { 16, 0, 17, 9, false, false },
        { 1, -1, 0, 0, false, false }, { 8, -1, 7, 4, false, true }, { 10, -1, 9, 5, false, true },
        { 17, -1, 16, 9, false, false } };
    EXPECT_EQ(m_panel.pages.GetCount(), 17);
    // The ids have a gap at 15 even though 16 and 17 exist, so the 17 pages are not numbered 0 to
    // 16.
    EXPECT_EQ(m_panel.FindPage(15), nullptr);
    for (const Row& row : rows) {
        auto* page = m_panel.FindPage(row.id);
        // The check is an ASSERT so that a missing page stops the test before the lines below
        // dereference it.
        ASSERT_NE(page, nullptr) << row.id;
        EXPECT_EQ(page->nextId, row.next) << row.id;
        EXPECT_EQ(page->otherId, row.other) << row.id;
        EXPECT_EQ(page->face, row.face) << row.id;
        EXPECT_EQ(page->autoFlip, row.autoFlip) << row.id;
        EXPECT_EQ(page->lcdPage, row.lcd) << row.id;
    }

    // Page 1 row by row: label items, then its own buttons and column 3, the spin button last.
    std::vector<int> commands;
    std::vector<POINT> corners;
    auto* categorise = m_panel.FindPage(1);
    for (POSITION pos = categorise->buttons.GetHeadPosition(); pos != nullptr;) {
        auto* button = static_cast<zoltControlPanelButton*>(categorise->buttons.GetNext(pos));
        // Label items have no sprite and are logged as -1. That is why the expected list starts
        // with two -1 entries.
        commands.push_back(button->hasSprite ? button->Command() : -1);
        corners.push_back({ button->x, button->y });
    }
    EXPECT_EQ(commands, (std::vector<int> { -1, -1, 20, 46, 47, 53, 38, 48, 49, 60, 50, 51, 52, 21 }));
    EXPECT_EQ(corners.front().x, 17);
    EXPECT_EQ(corners.front().y, 7);
    // The 14 entries end on a grid of 36 by 19 pixel steps. The last corner is three steps on in
    // each direction: (17 + 108, 7 + 57) = (125, 64).
    EXPECT_EQ(corners.back().x, 17 + 3 * 36);
    EXPECT_EQ(corners.back().y, 7 + 3 * 19);

    // A front page without a flip page has no flip-up button; both help buttons of a face agree.
    EXPECT_EQ(m_panel.FindPage(2)->FindButton(kCmdFlipUp), nullptr);
    EXPECT_NE(m_panel.FindPage(3)->FindButton(kCmdFlipUp), nullptr);
    EXPECT_NE(m_panel.FindPage(4)->FindButton(40), nullptr);
    EXPECT_NE(m_panel.FindPage(3)->FindButton(40), nullptr);
    // Command 22 on page 9 is marked delayed.
    EXPECT_TRUE(m_panel.FindPage(9)->FindButton(22)->delayed);
    EXPECT_EQ(m_panel.FindPage(9)->FindButton(kCmdSpin)->tip, kTipSpin);

    // It starts interactive on face 5 with the frame-rate button lit, the picker on face 5.
    EXPECT_EQ(m_panel.CurrentPageId(), 9);
    EXPECT_TRUE(m_panel.interactive);
    EXPECT_TRUE(m_panel.GetCurrentPage()->IsButtonLit(kCmdFrameRate));
    EXPECT_FALSE(m_panel.GetCurrentPage()->IsButtonLit(23));
    EXPECT_EQ(m_panel.Picker()->highlighted, 5);
    // The panel sits 10 pixels in from the left. Its y is 480 - 88 - 10 = 382, which leaves the
    // same 10-pixel margin above the bottom of a 480-high screen past 88 pixels.
    EXPECT_EQ(m_panel.x, 10);
    EXPECT_EQ(m_panel.y, 480 - 88 - 10);
}

// A label frame beyond the label sheet draws nothing: every button's label is one of its frames.
TEST(PanelTables, EveryButtonLabelIsAFrameOfTheLabelSheet)
{
    // The frame count comes from the artwork table entry for the label sheet, not from a loaded
    // sprite.
    int frames = 0;
    for (const zolt::SpriteSheetName& sheet : zolt::ArtworkSprites())
        if (std::string_view(sheet.name) == "labels_button.bmp")
            frames = sheet.frames;
    // If the sheet were missing from the table, every check below would fail. The ASSERT stops the
    // test once instead.
    ASSERT_GT(frames, 0);
    for (const zolt::panel::PageSpec& page : zolt::panel::Pages())
        for (const zolt::panel::ButtonSpec& button : zolt::panel::ButtonsOf(page.id))
            EXPECT_LT(button.labelFrame, frames) << "page " << page.id << ", command " << button.command;
}

TEST_F(PanelTest, AMissingSheetOrChildFailsCreation)
{
    // Each of these five sheets is left out in turn, and creation must return 0 each time.
    for (const char* name : { "Panels.bmp", "Carousel.bmp", "labels_button.bmp", "panpick.bmp",
             "labels_menu_inv.bmp" }) {
        // DeleteAll clears the previous pass, so exactly the ten other names of the eleven are
        // present.
        m_sprites.DeleteAll();
        zoltControlPanel panel;
        for (const char* other : { "lcd_slide.bmp", "panel_interior_cover.bmp", "flip-up.bmp",
                 "panel_exterior_cover.bmp", "Panels.bmp", "Carousel.bmp", "labels_menu.bmp", "labels_menu_inv.bmp",
                 "Buttons.bmp", "labels_button.bmp", "panpick.bmp" }) {
            if (std::string(other) != name)
                AddSprite(other, 40, 20, 8);
        }
        EXPECT_EQ(panel.Create(&m_owner, nullptr, {}, m_sounds), 0) << name;
    }
    // MakePanel brings back the full sheet set, so the creations below fail or succeed only
    // because of their children.
    m_sprites.DeleteAll();
    ASSERT_TRUE(MakePanel());
    zoltControlPanel panel;
    zoltControlPanelChildren children;
    int made = 0;
    // The clip camera factory is called once. Creation still fails, because the film control
    // factory returns null.
    children.clipCamera = [&](zoltMessageTarget&) -> zoltControl* {
        ++made;
        return new zoltControl;
    };
    children.filmControl = [&](zoltMessageTarget&) -> zoltControl* { return nullptr; };
    int steps = 0;
    EXPECT_EQ(panel.Create(&m_owner, nullptr, children, m_sounds, [&] { ++steps; }), 0);
    EXPECT_EQ(made, 1);
    zoltControlPanel whole;
    steps = 0;
    // With the default children, creation returns 1 and calls the progress callback 11 times.
    EXPECT_EQ(whole.Create(&m_owner, nullptr, {}, m_sounds, [&] { ++steps; }), 1);
    EXPECT_EQ(steps, 11);
}

TEST_F(PanelTest, SpinTurnsToTheNextFaceWithItsSoundChain)
{
    ASSERT_TRUE(MakePanel());
    Press(kCmdSpin);
    EXPECT_FALSE(m_panel.interactive);
    std::vector<bool> interactive;
    // The list is seeded with the state the press queued (2), because the first Tick already
    // reports the next one.
    States states { static_cast<int>(m_panel.machine.PendingState()) };
    while (m_ticks < 500) {
        const int state = Tick();
        interactive.push_back(m_panel.interactive);
        if (state != states.back())
            states.push_back(state);
        if (state == -1)
            break;
        // Every tenth tick ends the oldest sound, the way a real sound would end, so the spin's
        // sound chain can advance.
        if (m_ticks % 10 == 0)
            m_sounds.FinishOldest();
    }
    EXPECT_EQ(states, (States { 2, 3, 4, 5, 6, 7, -1 }));
    // The spin turns the panel from page 9 to page 11, and the picker moves from item 5 to 6.
    EXPECT_EQ(m_panel.CurrentPageId(), 11);
    EXPECT_EQ(m_panel.Picker()->highlighted, 6);
    EXPECT_TRUE(m_panel.interactive);
    // Every sample except the last is false: the panel is interactive again only on the tick that
    // returns -1.
    EXPECT_TRUE(std::all_of(interactive.begin(), interactive.end() - 1, [](bool on) { return !on; }));
    EXPECT_EQ(m_panel.art.body->m_currentFrame, 0);
    EXPECT_TRUE(m_panel.display.buttonsShown);
    ASSERT_FALSE(m_sounds.log.empty());
    EXPECT_EQ(m_sounds.log.front(), "play 19_spin_start_22-16");
    EXPECT_NE(std::find(m_sounds.log.begin(), m_sounds.log.end(), "play 19_spin_loop_22-16 loop"),
        m_sounds.log.end());
    EXPECT_EQ(m_sounds.log.back(), "stop 19_spin_loop_22-16");
    // The loop's last notice after the spin ended plays the end once.
    m_panel.MessagePump(CMDMSG_SOUND_STOPPED, zoltControlPanel::kSpinLoop, nullptr);
    EXPECT_EQ(m_sounds.log.back(), "play 19_spin_end_22-16");
    // A stop notice for the end sound plays nothing more, so the last log entry is still the
    // single end play.
    m_panel.MessagePump(CMDMSG_SOUND_STOPPED, zoltControlPanel::kSpinEnd, nullptr);
    EXPECT_EQ(m_sounds.log.back(), "play 19_spin_end_22-16");
    // Both notices released their sound.
    EXPECT_GE(m_sounds.released, 2);
}

TEST_F(PanelTest, SoundChainsByStopNotice)
{
    ASSERT_TRUE(MakePanel());
    struct Case {
        int stopped;
        bool ending;
        const char* played; // nullptr: nothing
    };
    // The table shows the pattern. 179 and 180 go on to the spin loop, but 180 plays the spin end
    // once ending is set, and 181 plays nothing. 182 to 184 behave the same way for the flip
    // sounds. 178 plays nothing.
    const Case cases[] {
        { 179, false, "play 19_spin_loop_22-16 loop" },
        { 180, false, "play 19_spin_loop_22-16 loop" },
        { 180, true, "play 19_spin_end_22-16" },
        { 181, true, nullptr },
        { 182, false, "play 18_flip_loop_44-8 loop" },
        { 183, false, "play 18_flip_loop_44-8 loop" },
        { 183, true, "play 18_flip_end_44-8" },
        { 184, true, nullptr },
        { 178, false, nullptr },
    };
    for (const Case& c : cases) {
        m_sounds.log.clear();
        // Both ending flags are set together, so one table covers the spin chain and the flip
        // chain.
        m_panel.display.spinEnding = m_panel.display.flipEnding = c.ending;
        const int released = m_sounds.released;
        m_panel.MessagePump(CMDMSG_SOUND_STOPPED, c.stopped, nullptr);
        // Every notice releases exactly one sound, including the ones that play nothing.
        EXPECT_EQ(m_sounds.released, released + 1);
        if (c.played == nullptr)
            EXPECT_TRUE(m_sounds.log.empty()) << c.stopped;
        else
            EXPECT_EQ(m_sounds.log, std::vector<std::string> { c.played }) << c.stopped;
    }
}

TEST_F(PanelTest, FaceRequestsBySingleAndDoubleClick)
{
    ASSERT_TRUE(MakePanel());
    // Three faces on (item 8, page 14) by a single click: three spins, each with its sounds.
    m_panel.MessagePump(CMDMSG_PICKER_SELECT, CMDDATA_PICKER_STEP, MsgObject::Key(8));
    EXPECT_EQ(m_panel.machine.requestedFace, 14);
    const States states = RunToIdle(10);
    EXPECT_EQ(m_panel.CurrentPageId(), 14);
    EXPECT_EQ(std::count(states.begin(), states.end(), 3), 3); // a request starts state 2 in its own step
    EXPECT_EQ(std::count(m_sounds.log.begin(), m_sounds.log.end(), "play 19_spin_start_22-16"), 3);
    EXPECT_EQ(std::count(m_sounds.log.begin(), m_sounds.log.end(), "stop 19_spin_loop_22-16"), 3);
    // The request is cleared once its page is reached.
    EXPECT_EQ(m_panel.machine.requestedFace, -1);

    // A double click turns straight there in one spin.
    m_sounds.log.clear();
    // A jump to item 3 turns from page 14 straight to page 5, with only one spin start (state 3)
    // in the run.
    m_panel.MessagePump(CMDMSG_PICKER_SELECT, CMDDATA_PICKER_JUMP, MsgObject::Key(3));
    const States jump = RunToIdle(10);
    EXPECT_EQ(m_panel.CurrentPageId(), 5);
    EXPECT_EQ(std::count(jump.begin(), jump.end(), 3), 1);

    // The current face asked for again: the request is dropped and nothing turns.
    m_panel.MessagePump(CMDMSG_PICKER_SELECT, CMDDATA_PICKER_STEP, MsgObject::Key(3));
    Tick();
    EXPECT_EQ(m_panel.machine.requestedFace, -1);
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::Idle);
    EXPECT_TRUE(m_panel.interactive);

    // Other data words do nothing.
    m_panel.MessagePump(CMDMSG_PICKER_SELECT, 205, MsgObject::Key(1));
    EXPECT_EQ(m_panel.machine.requestedFace, -1);
}

TEST_F(PanelTest, FlipUpShowsTheFlipPageAndSlidesTheLcd)
{
    ASSERT_TRUE(MakePanel());
    Press(kCmdFlipUp);
    const States states = RunToIdle(10);
    // Flip up runs states 8 to 14 and lands on page 10, the other page of page 9. The picker stays
    // on 5 because both pages are on face 5.
    EXPECT_EQ(states, (States { 8, 9, 10, 11, 12, 13, 14, -1 }));
    EXPECT_EQ(m_panel.CurrentPageId(), 10);
    EXPECT_TRUE(m_panel.display.flipPageShown);
    EXPECT_TRUE(m_panel.interactive);
    // Page 10 is an LCD page, so the LCD sprite has slid to its last frame.
    EXPECT_EQ(m_panel.art.lcd->m_currentFrame, m_panel.art.lcd->GetFrameCount() - 1);
    EXPECT_EQ(m_panel.Picker()->highlighted, 5);
    EXPECT_EQ(m_sounds.log.front(), "play 18_flip_start_44-8");
    EXPECT_EQ(m_sounds.log.back(), "stop 18_flip_loop_44-8");

    Press(kCmdFlipDown);
    const States down = RunToIdle(10);
    // Flip down runs states 16 to 22, goes back to page 9 and hides the LCD (frame -1).
    EXPECT_EQ(down, (States { 16, 17, 18, 19, 20, 21, 22, -1 }));
    EXPECT_EQ(m_panel.CurrentPageId(), 9);
    EXPECT_FALSE(m_panel.display.flipPageShown);
    EXPECT_EQ(m_panel.art.lcd->m_currentFrame, -1);
}

TEST_F(PanelTest, SpinOnAFlipPageFlipsDownThenSpins)
{
    ASSERT_TRUE(MakePanel());
    Press(kCmdFlipUp);
    RunToIdle(10);
    ASSERT_EQ(m_panel.CurrentPageId(), 10);
    Press(kCmdFlipSpin);
    std::vector<bool> interactive;
    States states { static_cast<int>(m_panel.machine.PendingState()) };
    // The spin is queued behind the flip down. The run is therefore over only when the machine is
    // idle and nothing is queued.
    for (int i = 0; i < 1000; ++i) {
        const int state = Tick();
        if (state != states.back())
            states.push_back(state);
        if (m_ticks % 10 == 0)
            m_sounds.FinishOldest();
        if (state == -1 && !m_panel.machine.Queued())
            break;
        // The sample is taken after the break, so the final interactive tick is not in the list.
        interactive.push_back(m_panel.interactive);
    }
    // State 15 takes the place of 16 to begin the flip down. The queued spin then starts at 3,
    // without the 2 a pressed spin reports.
    EXPECT_EQ(states, (States { 15, 17, 18, 19, 20, 21, 22, -1, 3, 4, 5, 6, 7, -1 }));
    EXPECT_EQ(m_panel.CurrentPageId(), 11);
    // The buttons stay off from the press until the spin has ended.
    EXPECT_TRUE(std::none_of(interactive.begin(), interactive.end(), [](bool on) { return on; }));
    EXPECT_TRUE(m_panel.interactive);
}

TEST_F(PanelTest, ReachingFaceZeroFlipsToTheCategorisePage)
{
    ASSERT_TRUE(MakePanel());
    // Setting firstKey to 7 beforehand shows that reaching the page resets the categorise settings
    // to 2, 1 and 1.
    m_panel.categorise.firstKey = 7;
    m_panel.MessagePump(CMDMSG_PICKER_SELECT, CMDDATA_PICKER_JUMP, MsgObject::Key(0));
    const States states = RunToIdle(10);
    EXPECT_EQ(m_panel.CurrentPageId(), 1);
    EXPECT_TRUE(m_panel.display.flipPageShown);
    // The jump to face 0 goes through the flip-up start (state 8) to page 1.
    EXPECT_NE(std::find(states.begin(), states.end(), 8), states.end());
    EXPECT_EQ(m_panel.categorise.firstKey, 2);
    EXPECT_EQ(m_panel.categorise.secondKey, 1);
    EXPECT_EQ(m_panel.categorise.driveFixed, 1);
    auto* page = m_panel.GetCurrentPage();
    EXPECT_TRUE(page->IsButtonLit(46));
    EXPECT_TRUE(page->IsButtonLit(51));
    EXPECT_FALSE(page->IsButtonLit(47));
    EXPECT_EQ(m_panel.Picker()->highlighted, 0);
    // Flipping down does not flip it up again.
    Press(kCmdFlipDown);
    RunToIdle(10);
    EXPECT_EQ(m_panel.CurrentPageId(), 0);
    // Page 0 is marked auto flip, but after a manual flip down, 30 idle ticks do not flip it up
    // again.
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_EQ(m_panel.CurrentPageId(), 0);
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::Idle);
}

TEST_F(PanelTest, WaitTicksDelayQueuedStatesAndRequests)
{
    ASSERT_TRUE(MakePanel());
    // Wait(3) holds the machine for three ticks. The queued state and the request both stay
    // pending, and Tick returns -1 during those ticks.
    m_panel.machine.Wait(3);
    m_panel.machine.Queue(PanelState::WaitThenUnlight);
    m_panel.machine.requestedFace = 11;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Tick(), -1);
        EXPECT_TRUE(m_panel.machine.Queued());
    }
    EXPECT_EQ(m_panel.machine.WaitTicks(), 0);
    EXPECT_EQ(Tick(), 0); // the queued wait ran, its 15 ticks follow
    EXPECT_EQ(m_panel.machine.WaitTicks(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Tick(), 0);
    // One idle tick passes after the 15-tick wait. Then the request to page 11 begins its spin.
    EXPECT_EQ(Tick(), -1);
    EXPECT_EQ(Tick(), 3); // then the request starts its spin
}

TEST_F(PanelTest, ShortStates)
{
    ASSERT_TRUE(MakePanel());
    // Button 23 is lit and set as the initiating button, so the test can watch it being unlit
    // later.
    auto* button = m_panel.GetCurrentPage()->FindButton(23);
    button->SetState(true);
    m_panel.machine.initiatingButton = button;
    m_panel.machine.SetPendingState(PanelState::GoStartNextTick);
    // GoStartNextTick reports 24, then 0 on the tick that sends CMDMSG_GO_START once. The button
    // is still lit then, and it is unlit on the tick that returns -1.
    EXPECT_EQ(Tick(), 24);
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(m_owner.Count(CMDMSG_GO_START), 1);
    EXPECT_TRUE(button->lit);
    EXPECT_EQ(Tick(), -1);
    EXPECT_FALSE(button->lit);

    int asked = 0;
    m_panel.hooks.onDialogCommand = [&](int command, zoltControlPanelButton*) { asked = command; };
    m_panel.poster.posterPickMode = true;
    m_panel.poster.posterLandscape = true;
    // While poster pick mode is on, this state keeps polling without calling the dialog hook. Once
    // the mode ends, the hook gets command 30 with landscape set.
    m_panel.machine.SetPendingState(PanelState::WaitForPosterPick);
    Tick();
    Tick();
    EXPECT_EQ(asked, 0);
    m_panel.poster.posterPickMode = false;
    EXPECT_EQ(Tick(), -1);
    EXPECT_EQ(asked, 30);

    m_panel.interactive = false;
    // WaitForFilm reports 26 while the panel is not interactive. It ends on the first tick after
    // the panel becomes interactive again.
    m_panel.machine.SetPendingState(PanelState::WaitForFilm);
    EXPECT_EQ(Tick(), 26);
    m_panel.interactive = true;
    EXPECT_EQ(Tick(), -1);
}

TEST(LcdText, Layout)
{
    // Every character 6 pixels wide.
    const auto measure = [](std::string_view word) { return int(word.size()) * 6; };
    struct Case {
        const char* text;
        std::vector<LcdWord> words;
    };
    // A word is 6 pixels per character, with a 4-pixel gap after it: "world" starts at 30 + 4 =
    // 34. Lines are 12 pixels apart and 150 wide. With 23 a's (138 pixels), "b" starts at 142 and
    // ends at 148, so it fits, while "bb" would end at 154 and wraps. A word with no blank after
    // it is not laid out. In "/x/yend" the two slash codes each move down a line, so "end" lands
    // at y 24.
    const Case cases[] {
        { "Hello world ", { { "Hello", 0, 0 }, { "world", 34, 0 } } },
        { "Hello world", { { "Hello", 0, 0 } } }, // no blank after the last word
        { "one /ntwo ", { { "one", 0, 0 }, { "two", 0, 12 } } },
        { "a/b ", { { "a/b", 0, 0 } } }, // a slash inside a word is drawn
        { "/x/yend ", { { "end", 0, 24 } } },
        // 25 characters fill 150 exactly; the next word wraps.
        { "aaaaaaaaaaaaaaaaaaaaaaaaa b ", { { "aaaaaaaaaaaaaaaaaaaaaaaaa", 0, 0 }, { "b", 0, 12 } } },
        { "aaaaaaaaaaaaaaaaaaaaaaa b ", { { "aaaaaaaaaaaaaaaaaaaaaaa", 0, 0 }, { "b", 142, 0 } } },
        { "aaaaaaaaaaaaaaaaaaaaaaa bb ", { { "aaaaaaaaaaaaaaaaaaaaaaa", 0, 0 }, { "bb", 0, 12 } } },
        { "", {} },
        { "/", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutLcdText(c.text, measure), c.words) << c.text;
}

TEST_F(PanelTest, ClicksOnThePanel)
{
    ASSERT_TRUE(MakePanel());
    // The body outside every button takes the click and nothing is pressed.
    const int bodyX = m_panel.x + 200;
    const int bodyY = m_panel.y + 40;
    EXPECT_TRUE(m_panel.HitTest(bodyX, bodyY, 0, 0));
    EXPECT_TRUE(m_panel.OnLButtonDown(0, bodyX, bodyY, 0, 0));
    EXPECT_TRUE(m_owner.received.empty());
    EXPECT_TRUE(m_sounds.log.empty());
    // Outside the panel nothing is taken.
    EXPECT_FALSE(m_panel.OnLButtonDown(0, 600, 100, 0, 0));
    EXPECT_FALSE(m_panel.HitTest(600, 100, 0, 0));

    // Help mode: the tip instead of the press; the button stays as it was.
    const POINT spin = ButtonCentre(kCmdSpin);
    // Help mode plays the click sound and sends the spin tip to the owner. The state machine stays
    // idle.
    EXPECT_TRUE(m_panel.OnLButtonDown(2, spin.x, spin.y, 0, 0));
    EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_TOOLTIP, kTipSpin, nullptr } }));
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::Idle);
    EXPECT_EQ(m_sounds.log, std::vector<std::string> { "play 06_click_22-16" });
    // A button without a tip shows nothing in help mode but still takes the click.
    m_panel.GetCurrentPage()->FindButton(kCmdSpin)->tip = -1;
    EXPECT_TRUE(m_panel.OnLButtonDown(2, spin.x, spin.y, 0, 0));
    // With tip -1 nothing more is sent, but the click is still taken.
    EXPECT_EQ(m_owner.received.size(), 1u);

    // A plain click presses the button: it lights and its command starts the spin.
    EXPECT_TRUE(m_panel.OnLButtonDown(0, spin.x, spin.y, 0, 0));
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::SpinStart);
    EXPECT_TRUE(m_panel.GetCurrentPage()->IsButtonLit(kCmdSpin));
    EXPECT_EQ(m_panel.machine.initiatingButton, m_panel.GetCurrentPage()->FindButton(kCmdSpin));

    // While not interactive the buttons ignore clicks but the children still get them.
    m_sounds.log.clear();
    const POINT map = ButtonCentre(kCmdMap);
    EXPECT_TRUE(m_panel.OnLButtonDown(0, map.x, map.y, 0, 0));
    EXPECT_FALSE(m_panel.GetCurrentPage()->IsButtonLit(kCmdMap));
    EXPECT_TRUE(m_sounds.log.empty());
    struct Child : zoltControl {
        bool OnLButtonDown(int, int, int, int, int) override
        {
            ++clicks;
            return true;
        }
        int clicks = 0;
    };
    auto* child = new Child;
    // A child in the panel's controls gets the click even at a point outside the panel.
    // OnLButtonDown then returns true.
    m_panel.controls.AddTail(child);
    EXPECT_TRUE(m_panel.OnLButtonDown(0, 600, 100, 0, 0));
    EXPECT_EQ(child->clicks, 1);
}

TEST_F(PanelTest, PointerMovesExtendAndRetractThePicker)
{
    ASSERT_TRUE(MakePanel());
    auto* picker = m_panel.Picker();
    // A move over the body starts the picker moving out, with a positive speed, until it stops at
    // x 236.
    EXPECT_TRUE(m_panel.OnMouseMove(m_panel.x + 100, m_panel.y + 40));
    EXPECT_GT(picker->speed, 0);
    while (picker->speed != 0)
        Tick();
    EXPECT_TRUE(m_panel.IsPickerOut());
    EXPECT_EQ(picker->x, 236);
    // Over the picker it stays; away from both, the retraction waits two seconds.
    EXPECT_TRUE(m_panel.OnMouseMove(m_panel.x + 236 + 40, m_panel.y + 40));
    EXPECT_FALSE(m_panel.OnMouseMove(600, 50));
    EXPECT_TRUE(picker->retractPending);
    // At 1999 ms the picker has not moved. At 2000 ms it moves back 4 pixels, from 236 to 232.
    m_clock.Advance(1999);
    Tick();
    EXPECT_EQ(picker->x, 236);
    m_clock.Advance(1);
    Tick();
    EXPECT_EQ(picker->x, 232);
    while (picker->speed != 0)
        Tick();
    EXPECT_FALSE(m_panel.IsPickerOut());
    EXPECT_TRUE(picker->IsRetracted());
    // Fully retracted, the picker has gone 80 pixels back, to 156.
    EXPECT_EQ(picker->x, 236 - 80);
    // Not allowed: the body does not bring it out.
    m_panel.pickerAllowed = false;
    m_panel.OnMouseMove(m_panel.x + 100, m_panel.y + 40);
    EXPECT_TRUE(picker->IsRetracted());
}

}
}
