/*
 * Drives a zoltMain built by the MainTest fixture through its passes, messages, input handlers and
 * picking, and checks what reaches the fake places, the fake host, the configuration, the database
 * manager and the log. Most tests call Main(), act through MessagePump, an On… handler or Pass(),
 * then read the place journal, the controls list or the deferred state machine. Controls flagged
 * pendingDelete stay in the list until a later pass removes them, so CountDialogs skips them.
 * PickingTest and ElementPickingTest first build a view, so that a click at one screen point hits
 * a box or a modelled square.
 */
#include "MainFixture.h"

#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/FloorKeys.h"
#include "zolt/shell/MainGlobals.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/EventSlot.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/User.h"

#include "suite/thumbs/ThumbDatabase.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "rtzy/ZyModelDescription.h"
#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyModel.h"
#include "rtzy/rtzyPropSet.h"

#include "platform/d3drm/Light.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/VirtualKeys.h"
#include "platform/win32/Files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>
#include <fstream>

namespace zolt::test {
namespace {

// Counts the live dialogs among the main object's controls; a kind below 0, the default, counts
// every dialog whatever its kind.
int CountDialogs(zoltMain& main, int kind = -1)
{
    int count = 0;
    for (POSITION position = main.controls.GetHeadPosition(); position;) {
        // The list yields CObject pointers, so the cast goes through CObject first; controls that
        // are not zoltDialog, such as CountingControl, come out null and are not counted.
        auto* dialog = dynamic_cast<zoltDialog*>(static_cast<CObject*>(main.controls.GetNext(position)));
        // A dialog already flagged pendingDelete counts as closed even though it is still in the
        // list.
        if (dialog && !dialog->pendingDelete && (kind < 0 || dialog->Kind() == kind))
            ++count;
    }
    return count;
}

// The journal gives the order the four places were made in: the foyer is created and shown, and
// the other three are set up and hidden. The lift lobby is also put on the ground floor, drive 1's
// key.
TEST_F(MainTest, BuildsTheFourPlacesAtTheirPositionsWithOnlyTheFoyerShown)
{
    zoltMain& main = Main();
    // -1 means the database manager has no drive at that index, and every later comparison would
    // then be meaningless.
    const LONG groundFloor = TheDatabaseManager().GetDriveKey(1);
    ASSERT_NE(groundFloor, -1);
    const std::vector<std::string> expected {
        "foyer.Create 22.4375 0 2.5",
        "foyer.Show",
        "lobby.Init",
        "lobby.Hide",
        "lift.Create 17.4625 0 1.8875",
        "lift.Hide",
        "liftlobby.Init 16.2125 0 5",
        "liftlobby.SetFloor " + std::to_string(groundFloor),
        "liftlobby.Hide",
    };
    EXPECT_EQ(m_places.journal.lines, expected);
    EXPECT_EQ(main.scenes.GetCount(), 4);
    EXPECT_EQ(TheFloorKeys().current, groundFloor);
    EXPECT_EQ(TheFloorKeys().lift, groundFloor);
    EXPECT_EQ(TheDatabaseManager().GetGroundFloorKey(), groundFloor);
    EXPECT_EQ(m_places.Lobby()->owner, &main);
    EXPECT_EQ(m_places.Lift()->lobby, m_places.lobby);
    EXPECT_EQ(m_places.LiftLobby()->lift, m_places.lift);
    // Starts as true so that a false afterwards proves GetState(0) wrote the value rather than
    // leaving it untouched.
    bool lobbyVisible = true;
    EXPECT_TRUE(main.GetState(0, &lobbyVisible));
    EXPECT_FALSE(lobbyVisible);
}

TEST_F(MainTest, AWorldWhoseFoyerOrLiftLobbyFailsIsNotBuilt)
{
    // Each round fails exactly one of the two steps: with foyerFails true the foyer's Create fails
    // and the lift lobby's Init would succeed; with false the foyer is made and the lift lobby's
    // Init fails. BuildWorld must report failure in both rounds.
    for (bool foyerFails : { true, false }) {
        FakePlaceFactory places;
        places.foyerCreateResult = !foyerFails;
        places.liftLobbyInitResult = foyerFails;
        // A fresh factory and main object each round, so the failure set up in one round cannot
        // leak into the other.
        zoltMain main(places, m_host);
        EXPECT_FALSE(main.BuildWorld(false)) << foyerFails;
        EXPECT_EQ(places.foyer, foyerFails ? nullptr : places.foyer);
    }
}

// Pace check: Pass(10) leaves 15 ms to the next tick, so passes are 25 ms apart. The first tick
// only starts the rate countdown, so the rate still reads the floor of 2.0. The pass after 25 more
// ms measures 1000 / 25 = 40.0.
TEST_F(MainTest, PassesComeAtMostEvery25MillisecondsAndMeasureTheirRateOnOneInEleven)
{
    zoltMain& main = Main();
    // The main object takes the control through AddControl; the test never deletes it.
    auto* control = new CountingControl;
    main.AddControl(control);

    Pass(10);
    EXPECT_EQ(control->ticks, 0);
    EXPECT_EQ(main.TimeToNextTick(), 15u);
    Pass(15);
    EXPECT_EQ(control->ticks, 1);
    EXPECT_EQ(main.TimeToNextTick(), 25u);
    // 2.0 here means nothing has been measured yet; it is also the value a real measurement of 1.0
    // is shown as.
    EXPECT_EQ(main.frames.frameRate, 2.0); // the first pass only counts down: never below the lowest rate

    // Trace: one tick per 25 ms gives 1000 / 25 = 40 passes per second, and this is the pass that
    // measures it.
    Pass(25);
    EXPECT_DOUBLE_EQ(main.frames.frameRate, 40.0);
    // The countdown starts again at 10 and measures when it has gone below 0.
    for (int pass = 0; pass < 11; ++pass)
        Pass(1000);
    // Eleven passes of 1000 ms each leave the last measured 40.0 in place; only the twelfth
    // measures again.
    EXPECT_DOUBLE_EQ(main.frames.frameRate, 40.0);
    Pass(1000);
    // The twelfth 1000 ms pass measures 1000 / 1000 = 1.0, which shows as 2.0. Tick count so far:
    // 1 + 1 + 11 + 1 = 14.
    EXPECT_DOUBLE_EQ(main.frames.frameRate, 2.0); // 1.0 is shown as 2.0
    EXPECT_EQ(control->ticks, 14);

    // The millisecond counter wraps: the pace holds across it.
    m_clock.Set(0xFFFFFFF0u);
    main.frames.lastTick = 0xFFFFFFF0u;
    Pass(20);
    EXPECT_EQ(control->ticks, 14);
    Pass(5);
    EXPECT_EQ(control->ticks, 15);
}

// One pass removes a control already flagged finished before any control ticks, so only the other
// one ticks. The same pass consumes a frame-rate event waiting in the event slot.
TEST_F(MainTest, FinishedControlsGoBeforeTheTicksAndTheEventSlotIsTaken)
{
    zoltMain& main = Main();
    auto* finished = new CountingControl;
    auto* other = new CountingControl;
    main.AddControl(finished);
    main.AddControl(other);
    finished->pendingDelete = true;
    // After the pass the slot is back at kEventNone, and the frame-rate display is still 0.
    TheEventSlot().Post(kEventFrameRate, 0, 0);
    Pass();
    EXPECT_EQ(main.controls.GetCount(), 1);
    EXPECT_EQ(other->ticks, 1);
    EXPECT_EQ(main.frames.frameRateDisplay, 0);
    EXPECT_EQ(TheEventSlot().type, kEventNone);
}

// A deferred notice carries a count and acts one pass after the count runs out. With the database
// update, count 2, it acts on pass 3; with the plain close, count 4, it acts on pass 5. Every
// earlier pass leaves the notice running and ticking.
TEST_F(MainTest, DeferredNoticesCloseOnTheThirdAndFifthPass)
{
    struct Case {
        int state;
        int count;
        int actingPass;
    };
    for (const Case& c : { Case { zoltMain::kStateUpdateDatabase, 2, 3 }, Case { zoltMain::kStateCloseNotice, 4, 5 } }) {
        zoltMain& main = Main();
        auto* notice = new CountingControl;
        main.AddControl(notice);
        // The notice's address travels as the deferred state's first argument, cast to an integer.
        main.deferred.Post(c.state, reinterpret_cast<std::intptr_t>(notice), c.count);
        // Cleared so that the later check for foyer.Refresh sees only what this round's passes
        // did.
        m_places.journal.Clear();
        for (int pass = 1; pass < c.actingPass; ++pass) {
            Pass();
            EXPECT_FALSE(notice->pendingDelete) << c.state << " pass " << pass;
        }
        // Marked finished by the state machine, it goes in the same pass, before the ticks.
        const int ticks = notice->ticks;
        // From here on any tick fails the test. The acting pass must remove the notice before the
        // controls tick.
        notice->onTick = [](CountingControl&) { ADD_FAILURE() << "a finished notice ticked"; };
        // One tick per pass before the acting one: 2 for the update case, 4 for the close case.
        EXPECT_EQ(ticks, c.actingPass - 1);
        Pass();
        EXPECT_EQ(main.controls.Find(notice), nullptr) << c.state;
        // Once it has acted, the state machine goes back to kStateNone.
        EXPECT_EQ(main.deferred.State(), zoltMain::kStateNone);
        // The update rescans and refreshes every place; the plain notice only closes.
        EXPECT_EQ(m_places.journal.Has("foyer.Refresh"), c.state == zoltMain::kStateUpdateDatabase);
    }
}

// Whatever happens while a database-update notice waits, at most one such notice is open, and
// eight passes later none is open and the deferred state is idle. The three cases trigger a second
// open or a teleport on top of the first notice.
TEST_F(MainTest, AWaitingNoticeClosesWhateverComesBeforeItsTime)
{
    AddDialogArt();
    // The way back from a launched document activates the program twice; a map click may
    // teleport the user while a notice waits.
    struct Case {
        const char* what;
        std::function<void(zoltMain&)> first;
        std::function<void(zoltMain&)> then;
    };
    // Each case runs in turn on the same main object; every case leaves no notice and an idle
    // state, which is the starting point the next case relies on.
    const Case cases[] {
        { "two activations in the foyer", [](zoltMain& main) { main.OnActivateApp(); },
            [](zoltMain& main) {
                main.OnDeactivateApp();
                main.OnActivateApp();
            } },
        { "two checks of an open corridor", [](zoltMain& main) { main.MessagePump(CMDMSG_SHOW_DBUPDATE, 0, nullptr); },
            [](zoltMain& main) { main.MessagePump(CMDMSG_SHOW_DBUPDATE, 0, nullptr); } },
        { "a teleport", [](zoltMain& main) { main.MessagePump(CMDMSG_SHOW_DBUPDATE, 0, nullptr); },
            [this](zoltMain& main) { main.Teleport(CMDDATA_TELEPORT_DRIVE, KeyOf("D:\\")); } },
    };
    zoltMain& main = Main();
    for (const Case& c : cases) {
        c.first(main);
        // Both dialog kinds are summed, because the checks only require one update notice of
        // either kind.
        ASSERT_EQ(CountDialogs(main, DIALOG_DBUPDATE) + CountDialogs(main, DIALOG_DBUPDATE1), 1) << c.what;
        c.then(main);
        // The second action may replace or keep the first notice, but must never add a second one.
        EXPECT_LE(CountDialogs(main, DIALOG_DBUPDATE) + CountDialogs(main, DIALOG_DBUPDATE1), 1) << c.what;
        // Eight passes outlast the longest wait seen in the deferred tests, which act on pass 5.
        for (int pass = 0; pass < 8; ++pass)
            Pass();
        EXPECT_EQ(CountDialogs(main, DIALOG_DBUPDATE) + CountDialogs(main, DIALOG_DBUPDATE1), 0) << c.what;
        EXPECT_EQ(main.deferred.State(), zoltMain::kStateNone) << c.what;
    }
}

// Answering Yes to the exit dialog closes that dialog at once and arms kStateExit. The window
// closes on the first pass after the panel's picker is back in, never while it is still out.
TEST_F(MainTest, ExitClosesTheWindowOnTheFirstPassAfterThePickerIsIn)
{
    ASSERT_TRUE(MakePanel());
    zoltMain& main = Main();
    main.controls.AddTail(&m_panel);
    main.controlPanel = &m_panel;
    zoltControlPanelPicker* picker = m_panel.Picker();
    ASSERT_NE(picker, nullptr);
    // The picker is still sliding out when the user says Yes: its first retraction is ignored.
    picker->Extend();
    picker->Tick();
    ASSERT_TRUE(picker->IsMoving());

    auto* exitDialog = new CountingControl;
    main.AddControl(exitDialog);
    main.MessagePump(CMDMSG_DLG_EXIT, CMDDATA_YES, exitDialog);
    EXPECT_TRUE(exitDialog->pendingDelete);
    EXPECT_EQ(main.deferred.State(), zoltMain::kStateExit);

    int passes = 0;
    // The 400-pass cap stops the loop if no close ever comes; the count check after the loop then
    // fails.
    while (m_host.closes == 0 && passes < 400) {
        // Taken before the pass, so the check below can tell whether this pass started with the
        // picker out or moving.
        const bool outBefore = picker->IsOut() || picker->IsMoving();
        Pass();
        ++passes;
        if (m_host.closes == 0)
            continue;
        // Closed on the pass that found the picker in, never while it was out.
        EXPECT_FALSE(outBefore && picker->IsOut());
    }
    EXPECT_EQ(m_host.closes, 1);
    EXPECT_FALSE(picker->IsOut());
    EXPECT_EQ(main.deferred.State(), zoltMain::kStateNone);
    // One more pass must not close the window a second time, since the state has gone back to
    // kStateNone.
    Pass();
    EXPECT_EQ(m_host.closes, 1);
    // The panel is a fixture member, not heap-owned by main, so it is taken back out of the list
    // before the fixture ends.
    main.controls.Remove(&m_panel);
    main.controlPanel = nullptr;
}

// Held arrows and the A and Z keys set bits in walking.keysUsed; the pass ORs new bits into what
// is already there, so up and left, then right, A, Z and down together give kAllKeys. With
// movement off, the same held keys set no bit.
TEST_F(MainTest, MovementKeysReachTheUserAndOnlyWalkingKeysMoveThePointer)
{
    zoltMain& main = Main();
    m_host.keys = { int(VK_UP), int(VK_LEFT) };
    Pass();
    EXPECT_EQ(main.walking.keysUsed, zoltMain::kKeyUp | zoltMain::kKeyLeft);
    m_host.keys = { int(VK_RIGHT), 'A', 'Z', int(VK_DOWN) };
    Pass();
    EXPECT_EQ(main.walking.keysUsed, zoltMain::kAllKeys);
    main.walking.movement = false;
    // The test clears the bits itself, because the pass only adds to them.
    main.walking.keysUsed = 0;
    Pass();
    EXPECT_EQ(main.walking.keysUsed, 0);
}

// A key that went down and up between two passes counts as pressed for exactly one pass. A tap
// made while movement is off is dropped and is not replayed once movement comes back.
TEST_F(MainTest, AKeyTappedBetweenTwoPassesMovesTheUserOncePressesWhileMovementIsOffAreDropped)
{
    zoltMain& main = Main();
    m_host.taps = { int(VK_UP) };
    Pass();
    EXPECT_EQ(main.walking.keysUsed, zoltMain::kKeyUp);
    // The cleared bits stay clear on the next pass: nothing remembers the tap.
    main.walking.keysUsed = 0;
    Pass();
    EXPECT_EQ(main.walking.keysUsed, 0) << "a tap moves for one pass only";

    // Typing an 'a' into a name while movement is off does not tilt the view afterwards.
    main.walking.movement = false;
    m_host.taps = { 'A' };
    Pass();
    main.walking.movement = true;
    // The pass after movement comes back must not pick up the 'A' tapped while it was off.
    Pass();
    EXPECT_EQ(main.walking.keysUsed, 0);
}

// A left-button tap between passes is offered to a click-taking control on one pass only, counted
// in held. A button held down is offered on every pass: 1 after the tap, 1 + 2 = 3 after two held
// passes, and still 3 once it is released.
TEST_F(MainTest, ALeftClickBetweenTwoPassesIsOfferedToTheControlsForOnePassAHeldButtonOnEveryPass)
{
    zoltMain& main = Main();
    // The pointer is placed at 100,100 so that the control sees the presses there.
    PlacePointer(100, 100);
    auto* control = new CountingControl;
    control->takesClicks = true;
    main.AddControl(control);

    m_host.taps = { int(VK_LBUTTON) };
    Pass();
    EXPECT_EQ(control->held, 1) << "a tap between two passes is a press";
    Pass();
    EXPECT_EQ(control->held, 1) << "one tap is one press";

    m_host.keys = { int(VK_LBUTTON) };
    Pass();
    Pass();
    EXPECT_EQ(control->held, 3) << "a held button repeats on every pass";
    m_host.keys.clear();
    Pass();
    EXPECT_EQ(control->held, 3);
}

// Presses made between two passes reach the control on the next pass at the points where they were
// made, in order. On the pass after that, a button still held is reported where the pointer now
// is, kAway, and a released one is not reported at all.
TEST_F(MainTest, APressReachesTheHeldButtonsWhereItWasMadeWhereverThePointerIsByThePass)
{
    constexpr POINT kArrow { 100, 100 };
    constexpr POINT kAway { 300, 40 };
    constexpr POINT kOther { 120, 60 };
    enum class Act { Down,
        DoubleDown,
        Up,
        MoveTo };
    struct Step {
        Act what;
        POINT at;
    };
    // Each case lists its steps, whether the button is still down at the pass, and the points the
    // first pass must report.
    const struct {
        const char* what;
        std::vector<Step> steps;
        bool stillHeld;
        std::vector<POINT> firstPass;
    } cases[] = {
        { "a click, the pointer moved on before the pass",
            { { Act::Down, kArrow }, { Act::Up, kArrow }, { Act::MoveTo, kAway } }, false, { kArrow } },
        { "a press dragged away before the pass", { { Act::Down, kArrow }, { Act::MoveTo, kAway } }, true, { kArrow } },
        { "two clicks in one pass, each where it was made",
            { { Act::Down, kArrow }, { Act::Up, kArrow }, { Act::MoveTo, kOther }, { Act::DoubleDown, kOther },
                { Act::Up, kOther }, { Act::MoveTo, kAway } },
            false, { kArrow, kOther } },
    };
    zoltMain& main = Main();
    // Starts at 0,0 so that the first step's pointAt really moves the pointer.
    PlacePointer(0, 0);
    // The pointer put with its click point there, as the mouse puts it.
    const auto pointAt = [&](POINT at) {
        const POINT offset = main.pointer->GetHotSpotOffset();
        PlacePointer(at.x - offset.x, at.y - offset.y);
        ASSERT_EQ(main.pointer->GetHotSpot().x, at.x);
        ASSERT_EQ(main.pointer->GetHotSpot().y, at.y);
    };
    auto* control = new CountingControl;
    main.AddControl(control);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        control->heldAt.clear();
        for (const Step& step : c.steps) {
            // Each step moves the pointer first, so the mouse handlers get the position the
            // pointer shows. MoveTo steps do nothing else.
            pointAt(step.at);
            if (step.what == Act::Down)
                main.OnLButtonDown(display::MK_LBUTTON, step.at.x, step.at.y);
            else if (step.what == Act::DoubleDown)
                main.OnLButtonDblClk(display::MK_LBUTTON, step.at.x, step.at.y);
            else if (step.what == Act::Up)
                main.OnLButtonUp(0, step.at.x, step.at.y);
        }
        // The tap tells the pass that the button went down since the last pass; keys also hold it
        // down for the still-held case.
        m_host.taps = { int(VK_LBUTTON) };
        if (c.stillHeld)
            m_host.keys = { int(VK_LBUTTON) };
        Pass();
        ASSERT_EQ(control->heldAt.size(), c.firstPass.size());
        for (std::size_t i = 0; i < c.firstPass.size(); ++i) {
            EXPECT_EQ(control->heldAt[i].x, c.firstPass[i].x) << i;
            EXPECT_EQ(control->heldAt[i].y, c.firstPass[i].y) << i;
        }
        // The next pass: a held button goes on where the pointer is now; a let-go one is done.
        control->heldAt.clear();
        Pass();
        if (c.stillHeld) {
            ASSERT_EQ(control->heldAt.size(), 1u);
            EXPECT_EQ(control->heldAt[0].x, kAway.x);
            EXPECT_EQ(control->heldAt[0].y, kAway.y);
        } else {
            EXPECT_TRUE(control->heldAt.empty());
        }
        // Releasing the button and running one more pass leaves nothing held for the next case.
        m_host.keys.clear();
        Pass();
    }
}

// The real zoltMainHost, fed through the headless display backend, reports a key or button that
// went down and up before it was asked as pressed exactly once.
TEST_F(MainTest, TheProgramsHostSeesATapThatEndedBeforeItAsked)
{
    auto& script = static_cast<display::HeadlessBackend&>(display::Get().backend());
    const struct {
        const char* what;
        int key;
        std::function<void()> tap;
    } cases[] = {
        { "a key", int(VK_UP), [&] { script.Key(VK_UP); } },
        { "the left button", int(VK_LBUTTON), [&] { script.Click(display::Button::Left, 20, 20); } },
    };
    zoltMainHost host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Presses and releases in one go, before any pass has looked.
        c.tap(); // down and up before the pass looks
        // Drains every queued display event, so the host sees the whole down-up pair before
        // KeyPressed is asked.
        while (display::Get().NextEvent()) { }
        EXPECT_TRUE(host.KeyPressed(c.key));
        EXPECT_FALSE(host.KeyPressed(c.key)) << "one tap is one press";
    }
}

// Holding Shift+Escape over two passes opens one exit dialog. After a No, still-held keys open
// nothing; releasing Escape and pressing it again opens one. F1 in software Z-buffer mode launches
// the demonstration once per press, so two separate presses give two launches.
TEST_F(MainTest, ShiftEscapeOpensOneExitDialogPerPressAndF1StartsTheDemonstrationOncePerPress)
{
    zoltMain& main = Main();
    AddDialogArt();
    m_host.keys = { int(VK_SHIFT), int(VK_ESCAPE) };
    Pass();
    Pass();
    EXPECT_EQ(CountDialogs(main, DIALOG_EXIT), 1);
    // Answered No while the keys are still held: it stays closed until they are pressed again.
    main.MessagePump(CMDMSG_DLG_EXIT, CMDDATA_NO, static_cast<zoltDialog*>(main.controls.GetTail()));
    Pass();
    Pass();
    EXPECT_EQ(CountDialogs(main, DIALOG_EXIT), 0);
    // Shift stays down and only Escape is released, which is enough for the next Escape to count
    // as a new press.
    m_host.keys = { int(VK_SHIFT) };
    Pass();
    m_host.keys = { int(VK_SHIFT), int(VK_ESCAPE) };
    Pass();
    EXPECT_EQ(CountDialogs(main, DIALOG_EXIT), 1);
    m_host.keys.clear();
    Pass();

    // F1 only launches the demonstration in this mode; the next test sets the same flag for the
    // same reason.
    main.devices.softwareZBuffer = true;
    m_host.keys = { int(VK_F1) };
    Pass();
    Pass();
    m_host.keys.clear();
    Pass();
    m_host.keys = { int(VK_F1) };
    Pass();
    // The first press lasted two passes and the second one, after a release, is a separate press:
    // 2 launches in all.
    ASSERT_EQ(m_host.launches.size(), 2u);
    EXPECT_EQ(m_host.launches[0].file, "Mirrin");
}

// F1 starts the demonstration in software mode once per press: a tap that went down and up
// between two passes (about 10 ms) counts, a key held over several passes counts once.
TEST_F(MainTest, AnF1PressStartsTheDemonstrationOnceHoweverShort)
{
    zoltMain& main = Main();
    // Software Z-buffer mode, under which F1 starts the demonstration.
    main.devices.softwareZBuffer = true;
    struct Case {
        const char* name;
        bool held;
        int passes;
    };
    const Case cases[] = { { "a quick tap", false, 1 }, { "held over three passes", true, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no launches, so the one-launch check covers only that case.
        m_host.launches.clear();
        for (int pass = 0; pass < c.passes; ++pass) {
            if (c.held)
                m_host.keys = { int(VK_F1) };
            else
                m_host.taps = { int(VK_F1) };
            Pass();
        }
        // A pass with everything released ends the press; only then is the launch count read.
        m_host.keys.clear();
        Pass();
        ASSERT_EQ(m_host.launches.size(), 1u);
        EXPECT_EQ(m_host.launches[0].file, "Mirrin");
    }
}

// With this free-byte count the panel is not asked about the disk until tutorial page 9 has been
// shown. After that it is asked once over two passes, and lowDiskWarned records that it has been
// told.
TEST_F(MainTest, LowDiskIsToldToThePanelOnceAndOnlyAfterTheFirstLessonPage)
{
    zoltMain& main = Main();
    m_host.freeBytes = 29999999;
    Pass();
    EXPECT_EQ(m_host.diskAsked, 0);
    // Marks tutorial page 9 as shown, which opens the way for the warning.
    zoltConfig.SetTutorialShown(9, true);
    Pass();
    Pass();
    EXPECT_EQ(m_host.diskAsked, 1);
    EXPECT_TRUE(main.overlayState.lowDiskWarned);
}

// For a beginner (skill mode 1), minute passes add to the minutes used and log the total. Tutorial
// pages are held back while a visible tutorial dialog is among the controls. Once it hides, pages
// 22, 46 and 34 are offered in that order. In skill mode 0 nothing is offered.
TEST_F(MainTest, MinutePagesGoToBeginnersInTheirOrderOnceNoLessonIsShowing)
{
    zoltMain& main = Main();
    std::vector<int> pages;
    bool visible = true;
    // Records each page offered instead of opening a tutorial; returning null means no control is
    // added.
    main.overlays.tutorial = [&](zoltMessageTarget&, int page, int) -> zoltControl* {
        pages.push_back(page);
        return nullptr;
    };
    main.overlays.tutorialVisible = [&](zoltControl&) { return visible; };
    auto* lesson = new CountingControl;
    // This control type makes the main object ask tutorialVisible whether a lesson is on screen.
    lesson->controlType = kControlTutorialDialog;
    main.AddControl(lesson);
    zoltConfig.SetSkillMode(1);
    zoltConfig.SetMinutesUsed(49);
    // Each kMinute pass adds one minute: 49 becomes 50 here while nothing is offered, and 51 after
    // the next pass.
    Pass(zoltMain::kMinute);
    EXPECT_TRUE(pages.empty());
    visible = false;
    Pass(zoltMain::kMinute);
    EXPECT_EQ(pages, (std::vector<int> { 22, 46, 34 }));
    EXPECT_EQ(zoltConfig.MinutesUsed(), 51);
    // The log line carries the new total after the second minute pass.
    EXPECT_NE(LogText().find("\r\n!!!Quib has been running for 51 minute(s)"), std::string::npos);

    // A power user with many minutes gets no pages, whatever the count.
    zoltConfig.SetSkillMode(0);
    zoltConfig.SetMinutesUsed(200);
    pages.clear();
    Pass(zoltMain::kMinute);
    EXPECT_TRUE(pages.empty());
}

// CMDMSG_DISPLAY with data 1 raises the ambient level by 25.5 and with data 2 lowers it by 25.5,
// clamped to 25.5 at the bottom and 255 at the top. Traces: 100 up gives 125.5, 100 down gives
// 74.5, 250 up gives 255, and 30 down would be 4.5 and lands on 25.5.
TEST_F(MainTest, BrightnessStepsStayWithinTheirBounds)
{
    zoltMain& main = Main();
    struct Case {
        float level;
        int data;
        float expected;
    };
    for (const Case& c : { Case { 30.0f, 2, 25.5f }, Case { 25.5f, 2, 25.5f }, Case { 100.0f, 2, 74.5f },
             Case { 250.0f, 1, 255.0f }, Case { 255.0f, 1, 255.0f }, Case { 100.0f, 1, 125.5f } }) {
        main.view.ambientLevel = c.level;
        main.MessagePump(CMDMSG_DISPLAY, c.data, nullptr);
        EXPECT_FLOAT_EQ(main.view.ambientLevel, c.expected) << c.level << " " << c.data;
    }
}

TEST_F(MainTest, ANegativeBrightnessIsKeptAndLightsAsBlack)
{
    zoltMain& main = Main();
    // Gives the main object a real ambient light to recolour; it starts at full white, so every
    // expected colour is a visible change.
    main.devices.ambientLight = m_library->CreateLight(D3DRMLIGHT_AMBIENT, 0xFFFFFFFF);
    ASSERT_NE(main.devices.ambientLight, nullptr);
    struct Case {
        float level;
        int data;
        float expected;
        D3DCOLOR colour;
    };
    // A level below 0 stays below 0 (a step up from it may still be); a step down lands on the
    // lowest step. The light is never brighter than black for it.
    for (const Case& c : { Case { -80.0f, 1, -54.5f, 0xFF000000 }, Case { -10.0f, 1, 15.5f, 0xFF0F0F0F },
             Case { -80.0f, 2, 25.5f, 0xFF191919 }, Case { 250.0f, 1, 255.0f, 0xFFFFFFFF } }) {
        main.view.ambientLevel = c.level;
        main.MessagePump(CMDMSG_DISPLAY, c.data, nullptr);
        EXPECT_FLOAT_EQ(main.view.ambientLevel, c.expected) << c.level << " " << c.data;
        EXPECT_EQ(main.devices.ambientLight->GetLight()->GetColor(), c.colour) << c.level << " " << c.data;
    }
}

// Answering the skill-mode question without a name opens a generic notice and keeps the question
// open. With a name, the question closes, the configuration and the root's user level take the
// mode, a personal drive appears and tutorial page 45 is offered. Answering again as a power user
// resets the mode to 0 without offering the page again.
TEST_F(MainTest, TheSkillModeNeedsANameAndMakesThePersonalDrive)
{
    zoltMain& main = Main();
    AddDialogArt();
    std::vector<int> pages;
    main.overlays.tutorial = [&](zoltMessageTarget&, int page, int) -> zoltControl* {
        pages.push_back(page);
        return nullptr;
    };
    main.MessagePump(CMDMSG_SHOW_SKILLMODE, 0, nullptr);
    // The question was the last control added, so it is the tail.
    auto* dialog = static_cast<zoltDialog*>(main.controls.GetTail());
    ASSERT_EQ(dialog->Kind(), DIALOG_SKILLMODE);

    main.MessagePump(CMDMSG_DLG_SKILLMODE, CMDDATA_BEGINNER, dialog);
    EXPECT_FALSE(dialog->pendingDelete);
    // The refused answer adds one generic notice and leaves the question itself open.
    EXPECT_EQ(CountDialogs(main, DIALOG_GENERIC), 1);

    dialog->SetText("Ann");
    main.MessagePump(CMDMSG_DLG_SKILLMODE, CMDDATA_BEGINNER, dialog);
    EXPECT_TRUE(dialog->pendingDelete);
    EXPECT_EQ(zoltConfig.SkillMode(), 1);
    EXPECT_EQ(zoltConfig.UserName(), "Ann");
    EXPECT_EQ(TheDatabaseManager().GetRoot()->GetUserLevel(), 1);
    EXPECT_NE(TheDatabaseManager().FindUserDrive(), -1);
    EXPECT_EQ(pages, std::vector<int> { 45 });

    // Again as a power user: the drive is there already, the page is not offered twice.
    main.MessagePump(CMDMSG_DLG_SKILLMODE, CMDDATA_POWER_USER, dialog);
    EXPECT_EQ(zoltConfig.SkillMode(), 0);
    EXPECT_EQ(pages, std::vector<int> { 45 });
}

// The name and its floor are on disk once the answer to the question has returned (the main window
// saves what a person changed then): a browser killed then asks no more at its next start.
TEST_F(MainTest, TheNameAndItsFloorAreOnDiskWhenTheQuestionCloses)
{
    // After a beginner answer with a name, saving the user's changes writes a database file whose
    // drive list holds a floor named Ann and whose configuration record gives Ann as the user
    // name.
    zoltMain& main = Main();
    AddDialogArt();
    main.overlays.tutorial = [](zoltMessageTarget&, int, int) -> zoltControl* { return nullptr; };
    main.MessagePump(CMDMSG_SHOW_SKILLMODE, 0, nullptr);
    auto* dialog = static_cast<zoltDialog*>(main.controls.GetTail());
    ASSERT_EQ(dialog->Kind(), DIALOG_SKILLMODE);
    dialog->SetText("Ann");
    main.MessagePump(CMDMSG_DLG_SKILLMODE, CMDDATA_BEGINNER, dialog);
    ASSERT_TRUE(dialog->pendingDelete);
    // The settings go with the tree they were read from, as in the program.
    zoltConfig.root = TheDatabaseManager().GetRoot();
    const bool saved = TheDatabaseManager().SaveUserChanges();
    zoltConfig.root = nullptr;
    ASSERT_TRUE(saved);

    std::vector<BYTE> bytes;
    // Reads the whole file in 4 KB blocks; if the file cannot be opened the bytes stay empty and
    // the load-state assertion below fails.
    if (std::FILE* file = ::OpenFile(TheDatabaseManager().GetRoot()->GetDatabasePath(), "rb")) {
        BYTE buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(file);
    }
    // Parses the bytes independently of the live tree, so the checks see only what reached the
    // disk.
    auto stored = FileSystemRoot::FromBytes(kListDrives, bytes);
    ASSERT_EQ(stored->GetLoadState(), FileSystemRoot::LoadState::Loaded);
    bool floor = false;
    // Scans every top-level entry, looking for one shown as Ann.
    for (POSITION pos = stored->GetHeadPosition(); pos != nullptr;)
        floor = floor || stored->GetNext(pos)->GetDisplayName() == "Ann";
    EXPECT_TRUE(floor);
    zoltConfigRecord record;
    ASSERT_TRUE(record.Init(stored.get()));
    EXPECT_EQ(record.UserName(), "Ann");
}

// A name the suite would have to change or cut, or one that another floor or folder has already,
// makes no floor: the question says why and stays, nothing of the name is kept, and the next start
// finds no personal floor (the other person's folder and files are as they were).
TEST_F(MainTest, TheSkillModeRefusesANameItCannotTakeAsTyped)
{
    // Bob's folder was there at the start (his floor is in the tree); Eve's came since (only on disk).
    const std::filesystem::path users = m_machine / "C" / "QUIB Users";
    std::filesystem::create_directories(users / "Bob");
    std::ofstream(users / "Bob" / "notes.txt") << "Bob's";
    // Closes the database, forgets the first root and reopens it, as a new program start would;
    // the asserts below then see only what was saved.
    auto restart = [] {
        TheDatabaseManager().Close();
        FileSystemRoot::ForgetFirstRoot();
        ASSERT_TRUE(TheDatabaseManager().Init());
    };
    restart();
    std::filesystem::create_directories(users / "Eve");
    // Trips is a virtual drive, so it exists only in the tree.
    ASSERT_NE(TheDatabaseManager().GetRoot()->AddVirtualDrive("Trips"), nullptr);
    zoltMain& main = Main();
    AddDialogArt();
    // Starts with no name, so the check that the name stays empty after each refusal is
    // meaningful.
    zoltConfig.SetUserName("");
    main.MessagePump(CMDMSG_SHOW_SKILLMODE, 0, nullptr);
    auto* dialog = static_cast<zoltDialog*>(main.controls.GetTail());
    ASSERT_EQ(dialog->Kind(), DIALOG_SKILLMODE);

    std::string longName = "\xC3\xA9"; // é and thirty €: 92 bytes, never cut inside a character
    for (int i = 0; i < 30; ++i)
        longName += "\xE2\x82\xAC";
    // Each name must be refused with the given text as the notice's second line.
    struct Case {
        std::string name;
        const char* why; // the notice's second line
    };
    const Case cases[] {
        { "..", "Sorry! Quib can't use that" },
        { ".", "Sorry! Quib can't use that" },
        { "a/b", "Sorry! Quib can't use that" },
        { "a\\b", "Sorry! Quib can't use that" },
        { "a;b", "Sorry! Quib can't use that" },
        { longName, "Sorry! That name is too long." },
        { std::string(64, 'n'), "Sorry! That name is too long." },
        { "Bob", "used in the Hotel. Please" },
        { "bob", "used in the Hotel. Please" },
        { "Eve", "used in the Hotel. Please" },
        { "TRIPS", "used in the Hotel. Please" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Typed as a person types it, every character reaching the field as it is; a name longer
        // than the field shows is given whole, as the configuration would otherwise have had it.
        dialog->SetText("");
        // Names under 20 bytes are typed one OnChar at a time, and the field must show them
        // exactly as typed. Longer names are set whole, since typing would not reach the check
        // intact.
        if (c.name.size() < 20) {
            for (const char character : c.name)
                main.OnChar(static_cast<unsigned char>(character), 1, 0);
            CString shown;
            dialog->GetText(shown);
            EXPECT_EQ(std::string(shown.c_str()), c.name) << "taken as typed";
        } else {
            dialog->SetText(c.name.c_str());
        }
        // The notice count before the answer, so that exactly one new notice per refusal can be
        // checked.
        const int notices = CountDialogs(main, DIALOG_GENERIC);
        main.MessagePump(CMDMSG_DLG_SKILLMODE, CMDDATA_BEGINNER, dialog);
        EXPECT_FALSE(dialog->pendingDelete);
        ASSERT_EQ(CountDialogs(main, DIALOG_GENERIC), notices + 1);
        auto* notice = static_cast<zoltDialog*>(main.controls.GetTail());
        EXPECT_EQ(notice->Line(1).value_or(""), c.why);
        EXPECT_EQ(zoltConfig.UserName(), "");
        EXPECT_EQ(TheDatabaseManager().FindUserDrive(), -1);
        // Closes this notice so that the next case's new notice is again the tail.
        notice->pendingDelete = true;
    }
    // After all eleven refusals the root still has its four entries, C:, D:, Bob and Trips; no
    // floor was added.
    EXPECT_EQ(TheDatabaseManager().GetRoot()->GetCount(), 4) << "C:, D:, Bob, Trips";

    // Saved and read again: no floor was taken, and Bob's file is as it was.
    restart();
    EXPECT_EQ(TheDatabaseManager().FindUserDrive(), -1);
    std::ifstream bobs(users / "Bob" / "notes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bobs), {}), "Bob's");

    // A name of its own is taken, and is the personal floor at the next start too.
    dialog->SetText("Ann");
    main.MessagePump(CMDMSG_DLG_SKILLMODE, CMDDATA_BEGINNER, dialog);
    EXPECT_TRUE(dialog->pendingDelete);
    const LONG ann = TheDatabaseManager().FindUserDrive();
    EXPECT_NE(ann, -1);
    restart();
    // The drive key found after another restart matches the one made now, so the floor was saved
    // and found again.
    EXPECT_EQ(TheDatabaseManager().FindUserDrive(), ann);
}

// A file copied into a virtual drive gets an entry key of its own. Opening that entry launches the
// real file in its real folder, D:\docs. A plain file launches with its folder, D:. An unknown key
// launches nothing.
TEST_F(MainTest, OpeningAFileOfAVirtualDriveOpensTheRealFileInItsFolder)
{
    zoltMain& main = Main();
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CVirtualFileElement* mine = root->AddVirtualDrive("Mine");
    ASSERT_NE(mine, nullptr);
    int answers = 0;
    // Answers passed by address is an out counter for CopyInto; the test only needs the entry it
    // returns.
    VirtualTransfer added = mine->CopyInto(&answers, "D:\\docs\\letter.txt", nullptr, nullptr);
    ASSERT_NE(added.entry, nullptr);
    const LONG entryKey = added.entry->GetKey();
    // Proves the virtual entry is a separate key, so that opening it has to go through the mapping
    // to the real file.
    ASSERT_NE(entryKey, KeyOf("D:\\docs\\letter.txt"));

    main.MessagePump(CMDMSG_OPEN_FILE, 0, MsgObject::Key(entryKey));
    main.MessagePump(CMDMSG_OPEN_FILE, 0, MsgObject::Key(KeyOf("D:\\readme.txt")));
    main.MessagePump(CMDMSG_OPEN_FILE, 0, MsgObject::Key(987654));
    // Two launches for three opens: key 987654 is not in the tree and starts nothing.
    const std::vector<FakeMainHost::Launch> expected { { "letter.txt", "D:\\docs" }, { "readme.txt", "D:" } };
    EXPECT_EQ(m_host.launches, expected);
}

// The launch outcome decides whether a generic notice appears. Started and NotStarted add none;
// LinkNotFound and NoViewer each add one, whose first line the test names.
TEST_F(MainTest, AnOpenThatShowsNothingSaysWhy)
{
    zoltMain& main = Main();
    AddDialogArt();
    struct Case {
        suite::LaunchOutcome outcome;
        const char* firstLine; // of the notice, or none
    };
    const Case cases[] {
        { suite::LaunchOutcome::Started, nullptr },
        { suite::LaunchOutcome::NotStarted, nullptr },
        { suite::LaunchOutcome::LinkNotFound, "The file this link refers to" },
        { suite::LaunchOutcome::NoViewer, "No program on this computer" },
    };
    for (const auto& c : cases) {
        const int before = CountDialogs(main, DIALOG_GENERIC);
        // The fake host returns this outcome for the next open.
        m_host.launchOutcome = c.outcome;
        main.MessagePump(CMDMSG_OPEN_FILE, 0, MsgObject::Key(KeyOf("D:\\readme.txt")));
        // Exactly one notice more only for the cases that give a first line.
        ASSERT_EQ(CountDialogs(main, DIALOG_GENERIC), before + (c.firstLine ? 1 : 0)) << int(c.outcome);
        if (c.firstLine) {
            auto* notice = static_cast<zoltDialog*>(main.controls.GetTail());
            ASSERT_TRUE(notice->Line(0).has_value());
            EXPECT_EQ(*notice->Line(0), c.firstLine);
        }
    }
}

// CMDMSG_CONFIRM_OPEN asks with a yes/no dialog. No launches nothing and leaves the dialog; Yes
// launches readme.txt and flags the dialog for deletion. An unknown key adds no dialog at all.
TEST_F(MainTest, OpeningAsksFirstAndOpensOnYes)
{
    zoltMain& main = Main();
    AddDialogArt();
    main.MessagePump(CMDMSG_CONFIRM_OPEN, 0, MsgObject::Key(KeyOf("D:\\readme.txt")));
    auto* question = static_cast<zoltDialog*>(main.controls.GetTail());
    ASSERT_EQ(question->Kind(), DIALOG_YESNO);
    // The No answer leaves the question in place, so the same dialog can then be answered Yes.
    main.MessagePump(CMDMSG_DLG_OPENFILE, CMDDATA_NO, question);
    EXPECT_TRUE(m_host.launches.empty());
    main.MessagePump(CMDMSG_DLG_OPENFILE, CMDDATA_YES, question);
    ASSERT_EQ(m_host.launches.size(), 1u);
    EXPECT_EQ(m_host.launches[0].file, "readme.txt");
    EXPECT_TRUE(question->pendingDelete);
    // An unknown key asks nothing.
    const auto before = main.controls.GetCount();
    main.MessagePump(CMDMSG_CONFIRM_OPEN, 0, MsgObject::Key(987654));
    EXPECT_EQ(main.controls.GetCount(), before);
}

// A second exit message while the exit dialog is open adds no second dialog. After a No the
// deferred state is idle, the dialog is gone, and the next exit message opens a new one.
TEST_F(MainTest, TheExitMessageTwiceOpensOneDialogUntilItIsAnswered)
{
    zoltMain& main = Main();
    AddDialogArt();
    main.MessagePump(CMDMSG_EXIT, 0, nullptr);
    main.MessagePump(CMDMSG_EXIT, 0, nullptr);
    EXPECT_EQ(CountDialogs(main, DIALOG_EXIT), 1);
    auto* exitDialog = static_cast<zoltDialog*>(main.controls.GetTail());
    main.MessagePump(CMDMSG_DLG_EXIT, CMDDATA_NO, exitDialog);
    EXPECT_EQ(main.deferred.State(), zoltMain::kStateNone);
    EXPECT_EQ(CountDialogs(main, DIALOG_EXIT), 0);
    main.MessagePump(CMDMSG_EXIT, 0, nullptr);
    EXPECT_EQ(CountDialogs(main, DIALOG_EXIT), 1);
}

// A control that asks to be closed from inside its own tick, then goes on using itself, is taken
// out of the list at once but deleted only on the next pass. The touch after the message stays
// valid memory.
TEST_F(MainTest, ASenderThatGoesOnAfterAskingToBeDeletedIsDeletedAtTheNextPass)
{
    zoltMain& main = Main();
    bool deleted = false;
    // Reports its own destruction through the flag.
    struct SelfClosing : CountingControl {
        bool* deleted = nullptr;
        ~SelfClosing() override { *deleted = true; }
    };
    auto* closing = new SelfClosing;
    closing->deleted = &deleted;
    // Each tick sends the close message for the control itself, then writes to its own field.
    closing->onTick = [&main](CountingControl& self) {
        main.MessagePump(CMDMSG_DLG_CLOSE, CMDDATA_OK, &self);
        // Still running: it touches itself after the message (AddressSanitizer watches this).
        self.draws += 100;
    };
    main.AddControl(closing);
    Pass();
    EXPECT_FALSE(deleted);
    // Out of the controls after the first pass, yet not destroyed.
    EXPECT_EQ(main.controls.Find(closing), nullptr);
    Pass();
    EXPECT_TRUE(deleted);
}

// Tool tips go to the help box while the walk-through is not running and to the walk-through once
// it is. A walk-through message starts the walk-through, so the order recorded is help 12, start
// 30, walk 13.
TEST_F(MainTest, TipsGoToTheWalkThroughWhileItTakesThemElseToTheHelpBox)
{
    zoltMain& main = Main();
    CountingControl toolTip;
    CountingControl walkThrough;
    // Stack controls stand in for the overlays; their pointers are cleared at the end so the main
    // object keeps none past their lifetime.
    main.overlayState.toolTip = &toolTip;
    main.overlayState.walkThrough = &walkThrough;
    bool walking = false;
    std::vector<std::string> shown;
    main.overlays.walkThroughRunning = [&](zoltControl&) { return walking; };
    main.overlays.showTip = [&](zoltControl&, int tip) { shown.push_back("help " + std::to_string(tip)); };
    main.overlays.setWalkThroughTip = [&](zoltControl&, int tip) { shown.push_back("walk " + std::to_string(tip)); };
    main.overlays.startWalkThrough = [&](zoltControl&, int tip) { shown.push_back("start " + std::to_string(tip)); };
    // walking is false, so this tip goes to showTip.
    main.MessagePump(CMDMSG_TOOLTIP, 12, nullptr);
    main.MessagePump(CMDMSG_WALKTHROUGH, 30, nullptr);
    walking = true;
    main.MessagePump(CMDMSG_TOOLTIP, 13, nullptr);
    EXPECT_EQ(shown, (std::vector<std::string> { "help 12", "start 30", "walk 13" }));
    main.overlayState.toolTip = nullptr;
    main.overlayState.walkThrough = nullptr;
}

// Activation turns rendering on, tells all four places, arms a database update and shows its
// notice; deactivation turns rendering off. While a corridor browser is open, activation tells the
// browser and starts no update.
TEST_F(MainTest, ActivationRescansUnlessACorridorIsOpen)
{
    zoltMain& main = Main();
    AddDialogArt();
    // Starts from 0 so that the 1 after activation is shown to be set by it.
    main.frames.rendering = 0;
    m_places.journal.Clear();
    main.OnActivateApp();
    EXPECT_EQ(main.frames.rendering, 1);
    EXPECT_EQ(main.deferred.State(), zoltMain::kStateUpdateDatabase);
    EXPECT_EQ(CountDialogs(main, DIALOG_DBUPDATE), 1);
    for (const char* place : { "foyer", "lobby", "lift", "liftlobby" })
        EXPECT_TRUE(m_places.journal.Has(std::string(place) + ".OnActivateApp")) << place;
    main.OnDeactivateApp();
    EXPECT_EQ(main.frames.rendering, 0);

    // The notice closes by itself on the third pass.
    for (int pass = 0; pass < 3; ++pass)
        Pass();
    // Four passes in all: the notice acts on the third, and the fourth confirms it is gone.
    Pass();
    EXPECT_EQ(CountDialogs(main, DIALOG_DBUPDATE), 0);

    // Opens the lower corridor on D:, which makes the browser place the later activation is sent
    // to.
    main.MessagePump(CMDMSG_OPEN_FLOOR_CORRIDOR, CMDDATA_LOWER_LEVEL, MsgObject::Key(KeyOf("D:\\")));
    main.OnActivateApp();
    EXPECT_EQ(main.deferred.State(), zoltMain::kStateNone);
    EXPECT_EQ(CountDialogs(main, DIALOG_DBUPDATE), 0);
    EXPECT_TRUE(m_places.journal.Has("browser.OnActivateApp"));
}

// The thumbnail index is saved whenever the store closes: as the program goes to the background
// and at its end. A save that fails keeps the index on disk whole and is logged.
TEST_F(MainTest, AThumbnailIndexThatCannotBeSavedAtCloseStaysWholeOnDiskAndIsLogged)
{
    // Each close of the thumbnail store saves the index. A single injected write failure must
    // leave the index file byte for byte as before and add exactly one log line per close: 1 after
    // deactivation and 2 after the program end.
    zoltMain& main = Main();
    AddDialogArt();
    const std::filesystem::path index = m_machine / "C" / "Program Files" / "Tarvik" / "Common Files" / "Thumbs.idx";
    // Writes an index with one entry first, so there is a known file on disk to compare against.
    zoltThumbIndex earlier;
    earlier.Add("C:\\Pics\\Earlier.bmp", 7);
    ASSERT_EQ(earlier.Save(zoltThumbDatabase::kIndexBase), 0);
    const auto indexBytes = [&] {
        std::ifstream in(index, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = indexBytes();
    // The log line expected for each failed save.
    const std::string logged = "\r\nCould not write ..\\Common Files\\Thumbs.idx";
    struct Case {
        const char* when;
        std::function<void(zoltMain&)> close;
    };
    const Case cases[] {
        { "deactivation", [](zoltMain& m) { m.OnDeactivateApp(); } },
        { "program end", [](zoltMain& m) { m.Close(); } }, // last: the main object is done with
    };
    std::size_t linesExpected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // Reopens the store, so that each case has an open store to close.
        main.OnActivateApp();
        ASSERT_TRUE(TheThumbDatabase().IsOpen());
        // An entry added now makes the store have something new to write when it closes.
        TheThumbDatabase().Index().Add("C:\\Pics\\Listed now.bmp", 8);
        // Makes the next write, and only that one, fail with ENOSPC.
        win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
        c.close(main);
        // No injected failure is left pending, so the close really tried to write.
        EXPECT_EQ(win32::PendingFileFaults(win32::FileOperation::Write), 0u); // the save met it
        win32::ClearFileFaults();
        EXPECT_FALSE(TheThumbDatabase().IsOpen());
        EXPECT_EQ(indexBytes(), before);
        const std::string log = LogText();
        std::size_t count = 0;
        // Counts every occurrence, so a second line in one case would show up as one too many.
        for (std::size_t at = log.find(logged); at != std::string::npos; at = log.find(logged, at + 1))
            ++count;
        EXPECT_EQ(count, ++linesExpected);
    }
}

// A reset closes any browser, builds the four places afresh, sets the minutes used back to 0 and
// asks for the name again. The old five places, browser included, are deleted on the next pass and
// not before.
TEST_F(MainTest, AResetBuildsTheWorldAnewAndAsksForTheNameAgain)
{
    zoltMain& main = Main();
    AddDialogArt();
    // Opens a corridor first, so the reset has a browser place to tear down.
    main.MessagePump(CMDMSG_OPEN_FLOOR_CORRIDOR, CMDDATA_LOWER_LEVEL, MsgObject::Key(KeyOf("D:\\")));
    zoltConfig.SetMinutesUsed(40);
    m_places.journal.Clear();
    main.MessagePump(CMDMSG_RESET, 0, nullptr);
    EXPECT_EQ(main.building.browser, nullptr);
    EXPECT_EQ(main.scenes.GetCount(), 4);
    // Exactly one new foyer.Create since the journal was cleared, so the world was built once.
    EXPECT_EQ(m_places.journal.With("foyer.Create").size(), 1u);
    EXPECT_EQ(zoltConfig.MinutesUsed(), 0);
    EXPECT_EQ(CountDialogs(main, DIALOG_SKILLMODE), 1);
    // The old places go at the next pass, all five of them.
    EXPECT_TRUE(m_places.journal.With("foyer.Deleted").empty());
    Pass();
    for (const char* place : { "foyer", "lobby", "lift", "liftlobby", "browser" })
        EXPECT_EQ(m_places.journal.With(std::string(place) + ".Deleted").size(), 1u) << place;
    EXPECT_NE(m_places.foyer, nullptr);
}

// A database that cannot be removed is not started anew on top of the old tree: the person is
// told why and stays where they were, their floor, settings and file as they were, and no name
// is asked for. Once the file can go, the same command starts anew.
TEST_F(MainTest, AResetThatCannotRemoveTheDatabaseChangesNothingAndSaysWhy)
{
    namespace fs = std::filesystem;
    // With the database file read-only, a reset must fail whole. The browser, the places, the
    // name, the minutes, Ann's floor and the file bytes stay as they were; a four-line notice says
    // why, and a fatal line is logged. With write permission back, the same reset starts anew.
    zoltMain& main = Main();
    AddDialogArt();
    const fs::path database = m_machine / "C" / "Program Files" / "Tarvik" / "Common Files" / "FileSystem.zydb";
    const auto bytes = [&] {
        std::ifstream in(database, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    zoltConfig.SetUserName("Ann");
    zoltConfig.SetMinutesUsed(40);
    ASSERT_NE(TheDatabaseManager().GetRoot()->AddVirtualDrive("Ann"), nullptr);
    // Saved first, so that the byte comparison later covers a file that already has Ann's floor in
    // it.
    ASSERT_TRUE(TheDatabaseManager().GetRoot()->SaveDatabase());
    const LONG annsFloor = TheDatabaseManager().FindUserDrive();
    ASSERT_NE(annsFloor, -1);
    main.MessagePump(CMDMSG_OPEN_FLOOR_CORRIDOR, CMDDATA_LOWER_LEVEL, MsgObject::Key(KeyOf("D:\\")));
    auto* browser = main.building.browser;
    ASSERT_NE(browser, nullptr);
    const std::string saved = bytes();
    // Read-only for the owner, which makes removing or rewriting the file fail during the reset.
    fs::permissions(database, fs::perms::owner_read);
    m_places.journal.Clear();

    main.MessagePump(CMDMSG_RESET, 0, nullptr);
    // Permission goes back at once, so the failed state is checked with the file readable and the
    // later reset can remove it.
    fs::permissions(database, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(main.building.browser, browser);
    // An empty journal: no place was created, hidden or deleted by the failed reset.
    EXPECT_EQ(m_places.journal.lines, std::vector<std::string> {}) << "the building was taken down";
    EXPECT_EQ(CountDialogs(main, DIALOG_SKILLMODE), 0);
    EXPECT_EQ(zoltConfig.UserName(), "Ann");
    EXPECT_EQ(zoltConfig.MinutesUsed(), 40);
    EXPECT_EQ(TheDatabaseManager().FindUserDrive(), annsFloor);
    EXPECT_EQ(bytes(), saved);
    ASSERT_EQ(CountDialogs(main, DIALOG_GENERIC), 1);
    auto* notice = static_cast<zoltDialog*>(main.controls.GetTail());
    std::vector<std::string> lines;
    for (int line = 0; line < 4; ++line)
        lines.push_back(notice->Line(line).value_or("(none)"));
    EXPECT_EQ(lines,
        (std::vector<std::string> { "Sorry! Quib couldn't start", "the building anew. Quib has no",
            "permission to change its database.", "Nothing was changed." }));
    EXPECT_NE(LogText().find("\r\nFATAL ERROR: failed to reset file database"), std::string::npos);

    // Closes the notice, so that the second reset is judged on its own.
    notice->pendingDelete = true;
    main.MessagePump(CMDMSG_RESET, 0, nullptr);
    EXPECT_EQ(main.building.browser, nullptr);
    EXPECT_EQ(CountDialogs(main, DIALOG_SKILLMODE), 1);
    EXPECT_EQ(zoltConfig.UserName(), "");
    // After a real reset only the two real drives remain, and the old database file is gone.
    EXPECT_EQ(TheDatabaseManager().GetDriveCount(), 2) << "C: and D:";
    EXPECT_FALSE(fs::exists(database));
}

// The floor a person's name makes after "start anew" shows on the boards at once: the views
// listen to the new tree, wherever it was made.
TEST_F(MainTest, AfterAResetTheNewPersonsFloorRefreshesTheViews)
{
    // After a reset, naming the new person refreshes the places at once, which shows the views
    // listen to the tree the reset built.
    zoltMain& main = Main();
    AddDialogArt();
    main.overlays.tutorial = [](zoltMessageTarget&, int, int) -> zoltControl* { return nullptr; };
    // The reset leaves the skill-mode question as the last control, which is then answered.
    main.MessagePump(CMDMSG_RESET, 0, nullptr);
    auto* dialog = static_cast<zoltDialog*>(main.controls.GetTail());
    ASSERT_EQ(dialog->Kind(), DIALOG_SKILLMODE);
    dialog->SetText("Ann");
    m_places.journal.Clear();
    main.MessagePump(CMDMSG_DLG_SKILLMODE, CMDDATA_BEGINNER, dialog);
    ASSERT_TRUE(dialog->pendingDelete);
    EXPECT_TRUE(m_places.journal.Has("foyer.Refresh")) << ::testing::PrintToString(m_places.journal.lines);
}

// Scene-notify data values, lift messages and the lift-sound-stopped message reach their places.
// The expected journal lists the call each one makes, in sending order.
TEST_F(MainTest, SceneNoticesAndLiftMessagesReachTheirPlaces)
{
    zoltMain& main = Main();
    m_places.journal.Clear();
    for (int data : { 189, 190, 191, 192, 193, 194, 195 })
        main.MessagePump(CMDMSG_SCENE_NOTIFY, data, nullptr);
    for (int message : { CMDMSG_LIFT_ARRIVED, CMDMSG_LIFT_DEPARTING, CMDMSG_LIFT_CLOSE })
        main.MessagePump(message, 0, nullptr);
    main.MessagePump(CMDMSG_SOUND_STOPPED, CMDDATA_LIFT_SOUND_ENDED, nullptr);
    const std::vector<std::string> expected {
        "liftlobby.Show",
        "liftlobby.Hide",
        "lobby.Show",
        "liftlobby.ShowDoors",
        "lobby.Hide",
        "liftlobby.HideDoors",
        "foyer.HideDoors",
        "foyer.ShowDoors",
        "liftlobby.OpenLift",
        "liftlobby.CloseLift",
        "liftlobby.CloseLiftOnLeave",
        "lift.OnSoundStopped 45 188",
    };
    EXPECT_EQ(m_places.journal.lines, expected);
}

// Carpet and wall changes go to the shown places while no browser is open, and the carpet is
// recorded against the current floor. Once a corridor browser is open they go to the browser
// alone.
TEST_F(MainTest, WallAndCarpetGoToTheBrowserWhileOneIsOpenElseToTheVisiblePlaces)
{
    zoltMain& main = Main();
    m_places.journal.Clear();
    main.MessagePump(CMDMSG_SET_CARPET, 3, nullptr);
    EXPECT_EQ(m_places.journal.lines, std::vector<std::string> { "foyer.SetCarpet 3" });
    EXPECT_EQ(TheDatabaseManager().GetCarpet(TheFloorKeys().current), 3);

    // Opens a browser, so the following wall change must reach only it.
    main.MessagePump(CMDMSG_OPEN_FLOOR_CORRIDOR, CMDDATA_LOWER_LEVEL, MsgObject::Key(KeyOf("D:\\")));
    m_places.journal.Clear();
    main.MessagePump(CMDMSG_SET_WALL, 2, nullptr);
    EXPECT_EQ(m_places.journal.lines, std::vector<std::string> { "browser.SetWall 2" });
}

// Each kind of corridor creates its browser at its own position and level, with the drive's key
// and two trailing flags. Opening one while another is open keeps the scene count at 5, so there
// is only one browser at a time. Closing drops the count to 4, and the browser is deleted on the
// next pass.
TEST_F(MainTest, CorridorBrowsersOpenAtTheirEntrancesAndOnlyOneAtATime)
{
    zoltMain& main = Main();
    const LONG drive = KeyOf("D:\\");
    struct Case {
        int message;
        int data;
        std::string create;
    };
    const std::string key = std::to_string(drive);
    for (const Case& c : {
             Case { CMDMSG_OPEN_FLOOR_CORRIDOR, CMDDATA_LOWER_LEVEL, "browser.Create 2.5 0 20.5625 " + key + " 1 0" },
             Case { CMDMSG_OPEN_FLOOR_CORRIDOR, CMDDATA_UPPER_LEVEL, "browser.Create 2.5 3.3 20.5625 " + key + " 1 0" },
             Case { CMDMSG_OPEN_STARTMENU_CORRIDOR, CMDDATA_LOWER_LEVEL, "browser.Create 10 0 20.5625 " + key + " 1 1" },
             Case { CMDMSG_OPEN_RECENT_CORRIDOR, CMDDATA_UPPER_LEVEL, "browser.Create 6 3.3 25 " + key + " 1 1" },
             Case { CMDMSG_OPEN_FAVORITES_CORRIDOR, CMDDATA_LOWER_LEVEL, "browser.Create 6 0 25 " + key + " 1 1" },
         }) {
        m_places.journal.Clear();
        main.MessagePump(c.message, c.data, MsgObject::Key(drive));
        // Exactly one browser.Create per open, with the position given in the case.
        EXPECT_EQ(m_places.journal.With("browser.Create"), std::vector<std::string> { c.create });
        EXPECT_EQ(main.scenes.GetCount(), 5);
        EXPECT_EQ(main.building.browser, m_places.browser);
    }
    bool open = false;
    // State 2 reports whether a browser is open.
    EXPECT_TRUE(main.GetState(2, &open));
    EXPECT_TRUE(open);
    main.MessagePump(CMDMSG_CLOSE_BROWSER, 0, nullptr);
    EXPECT_EQ(main.building.browser, nullptr);
    EXPECT_EQ(main.scenes.GetCount(), 4);
    Pass();
    // The fake factory clears its browser pointer when the browser is deleted, so null shows the
    // deletion happened on that pass.
    EXPECT_EQ(m_places.browser, nullptr); // deleted at the pass after
}

// A folder teleport while a browser is open only arms kStateTeleport. The next pass changes the
// floor, hides the places, creates a new browser on the upper level, teleports it into the folder
// and deletes the old browser, then leaves kStateFollowMap with the folder as its argument.
TEST_F(MainTest, ATeleportWhileABrowserIsOpenClosesItOnTheNextPassThenRuns)
{
    zoltMain& main = Main();
    const LONG drive = KeyOf("D:\\");
    const LONG folder = KeyOf("D:\\docs");
    const LONG file = KeyOf("D:\\docs\\letter.txt");
    // Marks D: as an upper-level drive, which is why the new browser is created at 3.3.
    m_places.upperKeys = { drive };
    main.MessagePump(CMDMSG_OPEN_FLOOR_CORRIDOR, CMDDATA_LOWER_LEVEL, MsgObject::Key(drive));
    m_places.Lobby()->upperKeys = { drive };
    zoltBrowserPlace* first = main.building.browser;

    m_places.journal.Clear();
    main.MessagePump(CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, MsgObject::Key(folder));
    EXPECT_EQ(main.building.browser, first);
    EXPECT_EQ(main.deferred.State(), zoltMain::kStateTeleport);
    // Nothing happens to the places until the pass.
    EXPECT_TRUE(m_places.journal.lines.empty());

    Pass();
    const std::vector<std::string> expected {
        "lobby.Create",
        "lobby.ChangeToFloor " + std::to_string(drive),
        "foyer.Hide",
        "lobby.Hide",
        "lift.Hide",
        "liftlobby.Hide",
        "lobby.ShowCorridorDoor 1",
        "browser.Create 2.5 3.3 20.5625 " + std::to_string(drive) + " 0 0",
        "browser.TeleportToFolder " + std::to_string(folder),
        "browser.Deleted",
    };
    EXPECT_EQ(m_places.journal.lines, expected);
    EXPECT_NE(main.building.browser, nullptr);
    EXPECT_NE(main.building.browser, first);
    EXPECT_EQ(TheFloorKeys().current, drive);
    EXPECT_EQ(main.deferred.State(), zoltMain::kStateFollowMap);
    EXPECT_EQ(main.deferred.FirstArgument(), folder);

    // A file: no map state; a refused floor: nothing.
    main.deferred.MoveTo(zoltMain::kStateNone);
    main.CloseBrowser();
    Pass();
    m_places.journal.Clear();
    main.Teleport(CMDDATA_TELEPORT_FILE, file);
    EXPECT_TRUE(m_places.journal.Has("browser.TeleportToFile " + std::to_string(file)));
    EXPECT_EQ(main.deferred.State(), zoltMain::kStateNone);
    main.CloseBrowser();
    // With the drive refused, a folder teleport creates no browser; a folder key not in the tree
    // does nothing either.
    m_places.Lobby()->refusedKeys = { drive };
    m_places.journal.Clear();
    main.Teleport(CMDDATA_TELEPORT_FOLDER, folder);
    EXPECT_TRUE(m_places.journal.With("browser.").empty());
    main.Teleport(CMDDATA_TELEPORT_FOLDER, 987654);
    EXPECT_EQ(main.building.browser, nullptr);
}

// A drive teleport with no browser open acts at once: it changes the lobby's floor, hides the four
// places, shows the lobby and the lift lobby's doors, sets the current floor and leaves
// kStateFollowMap.
TEST_F(MainTest, ADriveTeleportGoesToTheStartOfItsFloor)
{
    zoltMain& main = Main();
    const LONG drive = KeyOf("D:\\");
    m_places.Lobby()->upperKeys = { drive };
    m_places.journal.Clear();
    main.Teleport(CMDDATA_TELEPORT_DRIVE, drive);
    const std::vector<std::string> expected {
        "lobby.ChangeToFloor " + std::to_string(drive),
        "foyer.Hide",
        "lobby.Hide",
        "lift.Hide",
        "liftlobby.Hide",
        "lobby.Show",
        "liftlobby.ShowDoors",
    };
    EXPECT_EQ(m_places.journal.lines, expected);
    EXPECT_EQ(TheFloorKeys().current, drive);
    EXPECT_EQ(main.deferred.State(), zoltMain::kStateFollowMap);
}

// Builds a view before each test, so that clicks have something to hit.
class PickingTest : public MainTest {
protected:
    void SetUp() override { ASSERT_TRUE(BuildView()); }
    // The screen point where the boxes the tests add are hit.
    static constexpr int kCentreX = 320;
    static constexpr int kCentreY = 240;
};

// A 3D control that records each pick's mode and each double click, and takes every pick it gets.
class Recording3DControl : public zoltControl3D {
public:
    bool OnPick(zoltProp*, int mode) override
    {
        picks.push_back(mode);
        // Reports the pick as taken.
        return true;
    }
    bool OnPickDblClk(zoltProp*) override
    {
        ++doubleClicks;
        return true;
    }
    std::vector<int> picks;
    int doubleClicks = 0;
};

// A click goes first to a control that takes clicks, then to the panel, then to each place in
// order, and last to the prop's 3D owner. The first taker ends the chain. With the pointer's hot
// spot away from the box, no place is asked.
TEST_F(PickingTest, AClickGoesToTheControlsThenThePanelThenThePlacesThenTheOwner)
{
    zoltMain& main = Main();
    Recording3DControl control3D;
    // A box owned by control3D, whose pick code lets the owner get the pick.
    zoltProp* box = AddBox(kPropKindDefault, kPickCodeControl, &control3D);
    ASSERT_NE(box, nullptr);
    int panelPicks = 0;
    bool panelTakes = false;
    // Checks that the panel is offered the box itself, and returns whatever the test sets.
    main.overlays.panelPickProp = [&](zoltProp* prop, int) {
        EXPECT_EQ(prop, box);
        ++panelPicks;
        return panelTakes;
    };
    auto* overlay = new CountingControl;
    main.AddControl(overlay);
    PlacePointer(kCentreX, kCentreY);

    // A control takes it: nothing is picked.
    overlay->takesClicks = true;
    main.OnLButtonDown(0, kCentreX, kCentreY);
    EXPECT_EQ(overlay->clicks, 1);
    EXPECT_EQ(panelPicks, 0);

    // The panel takes it: no place is asked.
    overlay->takesClicks = false;
    panelTakes = true;
    m_places.journal.Clear();
    main.OnLButtonDown(0, kCentreX, kCentreY);
    EXPECT_EQ(panelPicks, 1);
    EXPECT_TRUE(m_places.journal.With("foyer.OnPick").empty());

    // The places are asked in order; the first that takes it ends the pick.
    panelTakes = false;
    m_places.Lobby()->takesPicks = true;
    m_places.journal.Clear();
    main.OnLButtonDown(0, kCentreX, kCentreY);
    // Foyer, then lobby, which takes it: the lift and the lift lobby are never asked, and the
    // owner gets nothing.
    EXPECT_EQ(m_places.journal.lines, (std::vector<std::string> { "foyer.OnPick prop 0", "lobby.OnPick prop 0" }));
    EXPECT_TRUE(control3D.picks.empty());

    // Nobody takes it: the prop's owner, a 3D control, gets it.
    m_places.Lobby()->takesPicks = false;
    main.OnLButtonDown(0, kCentreX, kCentreY);
    EXPECT_EQ(control3D.picks, std::vector<int> { 0 });

    // With the pointer's click point beside the box nothing is hit.
    m_places.journal.Clear();
    // The click's coordinates stay at the centre, but the pointer is moved, and the pick goes by
    // where the pointer's hot spot is.
    PlacePointer(5, 5);
    main.OnLButtonDown(0, kCentreX, kCentreY);
    EXPECT_TRUE(m_places.journal.lines.empty()) << ::testing::PrintToString(m_places.journal.lines);
}

// Suspending copies the current frame to a cache and stops rendering. A suspended pass renders no
// frame. Resuming drops the cache and rendering goes on. Without a DirectDraw object, no cache is
// made, an error is logged, and rendering goes on.
TEST_F(PickingTest, SuspendingKeepsTheLastFrameUntilRenderingResumes)
{
    zoltMain& main = Main();
    main.frames.rendering = 1;
    // Without a DirectDraw object of its own no cache can be made: rendering goes on.
    main.MessagePump(CMDMSG_SUSPEND_RENDERING, 0, nullptr);
    EXPECT_EQ(main.frames.rendering, 1);
    EXPECT_FALSE(main.devices.suspended);
    EXPECT_NE(LogText().find("\r\nSERIOUS ERROR: couldn't create suspend cache!"), std::string::npos);

    // Hands the fixture's DirectDraw object to the main object, so a cache can now be made.
    main.devices.directDraw = std::move(m_directDraw);
    main.frames.rendering = 1;
    // Fills the back buffer so there is a frame to keep.
    main.devices.backBuffer->Fill(0x00FF00, nullptr);
    main.MessagePump(CMDMSG_SUSPEND_RENDERING, 0, nullptr);
    ASSERT_NE(main.devices.suspendCache, nullptr);
    EXPECT_TRUE(main.devices.suspended);
    EXPECT_EQ(main.frames.rendering, 0);
    // A suspended pass shows the kept frame, not the scene.
    main.devices.backBuffer->Fill(0, nullptr);
    Pass();
    EXPECT_EQ(main.frames.framesRendered, 0);
    main.MessagePump(CMDMSG_RESUME_RENDERING, 0, nullptr);
    EXPECT_EQ(main.devices.suspendCache, nullptr);
    EXPECT_FALSE(main.devices.suspended);
    EXPECT_EQ(main.frames.rendering, 1);
    Pass();
    EXPECT_EQ(main.frames.framesRendered, 1);
}

TEST_F(PickingTest, AMissingBackClipStillShowsTheWorld)
{
    zoltMain& main = Main();
    AddBox(kPropKindDefault, kPickCodeControl, nullptr);
    // Back-clip settings of 0, -3 and 0.1 are all replaced by kDefaultBackClip, and the box can
    // still be picked with each one.
    for (float setting : { 0.0f, -3.0f, 0.1f }) {
        TheResourcer().backClip = setting;
        ASSERT_TRUE(main.SetViewport(0));
        EXPECT_FLOAT_EQ(main.view.backClip, zoltMain::kDefaultBackClip) << setting;
        m_places.journal.Clear();
        main.OnPick(kCentreX, kCentreY);
        EXPECT_TRUE(m_places.journal.Has("foyer.OnPick prop 0")) << setting;
    }
    // A usable setting of 7.5 is kept as it is; viewport 1 measures 480 by 360.
    TheResourcer().backClip = 7.5f;
    ASSERT_TRUE(main.SetViewport(1));
    EXPECT_FLOAT_EQ(main.view.backClip, 7.5f);
    EXPECT_EQ(main.view.viewportWidth, 480);
    EXPECT_EQ(main.view.viewportHeight, 360);
}

// A door leaf nobody takes is passed to the doors as a pick from the user's position, and the leaf
// is recorded among the picked doors.
TEST_F(PickingTest, ADoorLeafNobodyTookTogglesItsDoorFromWhereTheUserStands)
{
    zoltMain& main = Main();
    CountingControl door; // stands for the building's door
    // The pick code is none, so the stack control owning the leaf is not asked.
    zoltProp* leaf = AddBox(kPropKindDoorLeaf, kPickCodeNone, &door);
    main.OnPick(kCentreX, kCentreY);
    ASSERT_EQ(m_places.pickedDoors, std::vector<zoltProp*> { leaf });
    EXPECT_TRUE(m_places.journal.Has("doors.PickDoor 0 0 -5"));
}

// Both pick codes send a double click to the foyer, but only kPickCodeControlDouble also hands it
// to the box's 3D owner.
TEST_F(PickingTest, OnlyPickCodeFourTakesADoubleClickToItsOwner)
{
    zoltMain& main = Main();
    for (int code : { kPickCodeControl, kPickCodeControlDouble }) {
        Recording3DControl control3D;
        AddBox(kPropKindDefault, code, &control3D);
        PlacePointer(kCentreX, kCentreY);
        main.OnLButtonDblClk(0, kCentreX, kCentreY);
        EXPECT_EQ(control3D.doubleClicks, code == kPickCodeControlDouble ? 1 : 0) << code;
        EXPECT_TRUE(m_places.journal.Has("foyer.OnPickDblClk prop"));
        // Removes the box, so that the next round's box is the only one in the view.
        RemoveBoxes();
    }
}

// A model of one square facing the user, its element placed in the foyer as a place places the
// elements of its models: picked through the viewport as an element of a prop set.
class ElementPickingTest : public PickingTest {
protected:
    // The journal's lines that hold the text.
    std::vector<std::string> Calls(std::string_view text) const
    {
        std::vector<std::string> found;
        // Keeps the journal's order, so callers can compare against an ordered list.
        for (const std::string& line : m_places.journal.lines)
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    // A single quad with corners from 0 to 2, moved by -1 on x and y, so it spans -1 to 1 around
    // its origin and covers the central pick point.
    static constexpr const char* kSquare = R"(model square
mesh square
translate -1 -1 0
v 0 0 0
v 0 2 0
v 2 2 0
v 2 0 0
quad 0 1 2 3
)";

    // Writes the description, converts it to a model file, loads it, builds a master prop set from
    // its meshes, then clones each master element into the placed set with the foyer as owner. The
    // placed set is added to the scene frame and the panel is installed, so both the panel and the
    // places are in the pick chain.
    void SetUp() override
    {
        PickingTest::SetUp();
        ASSERT_TRUE(MakePanel());
        const std::filesystem::path description = m_temp.Path() / "square.txt";
        const std::filesystem::path file = m_temp.Path() / "square.model";
        std::ofstream(description) << kSquare;
        std::string error;
        ASSERT_TRUE(WriteModelFromDescription(description.string(), file.string(), error)) << error;
        rtzyModel model;
        ASSERT_EQ(model.Load(file.c_str()), 1);
        ASSERT_TRUE(m_master.CreateMesh());
        ASSERT_TRUE(m_master.CreateFromMeshList(model, nullptr, false));
        ASSERT_TRUE(m_placed.Clone(m_master));
        const rtzyPropElementList& masters = m_master.GetElements();
        // The square has one element, so m_element ends up as that element; with more it would be
        // the last one.
        for (POSITION position = masters.GetHeadPosition(); position;) {
            const auto* from = static_cast<const rtzyPropElement*>(masters.GetNext(position));
            auto element = std::make_unique<zoltPropElement>();
            ASSERT_TRUE(element->Clone(*from, &m_placed, nullptr));
            element->owner = m_places.Foyer();
            m_element = element.get();
            // The placed set takes ownership; m_element stays a plain pointer into it.
            m_placed.AddElement(std::move(element));
        }
        ASSERT_NE(m_element, nullptr);
        // The placed set is added to the scene frame, so the viewport can hit the element.
        ASSERT_TRUE(Main().view.sceneFrame->AddChild(&m_placed));
        Main().controlPanel = &m_panel;
        PlacePointer(kCentreX, kCentreY);
    }

    // Undoes the scene and panel links only when the main object exists, so a test that failed
    // before Main() was used still tears down.
    void TearDown() override
    {
        if (m_main) {
            m_main->view.sceneFrame->DeleteChild(&m_placed);
            m_main->controlPanel = nullptr;
        }
    }

    // The master set is loaded from the model file; the placed set is its clone and holds the
    // elements put in the scene.
    rtzyPropSet m_master;
    rtzyPropSet m_placed;
    // The element the tests change the kind of between clicks.
    zoltPropElement* m_element = nullptr;
};

// A control taking the click stops the pick before the panel or any place is asked, and nothing is
// logged. A wall picture while a poster is wanted goes to the panel, which ends poster mode. Other
// elements go to every place in order; with none taking them the doors are not told. The first
// place that takes it ends the chain.
TEST_F(ElementPickingTest, AClickOnAnElementGoesToTheControlsThenThePanelThenThePlaces)
{
    zoltMain& main = Main();
    auto* overlay = new CountingControl;
    main.AddControl(overlay);

    // A control under the pointer takes the click: nothing in the view is picked.
    overlay->takesClicks = true;
    // Poster mode stays on after the control took the click, which shows the panel was never
    // offered it.
    m_panel.poster.posterPickMode = true;
    m_element->kind = kPropKindWallPicture;
    main.OnLButtonDown(0, kCentreX, kCentreY);
    EXPECT_EQ(overlay->clicks, 1);
    EXPECT_TRUE(m_panel.poster.posterPickMode);
    EXPECT_TRUE(Calls(".OnPick ").empty());
    EXPECT_EQ(LogText().find("\r\nPicked element: "), std::string::npos);
    overlay->takesClicks = false;

    struct Case {
        const char* what;
        int kind;
        bool posterWanted;
        bool panelTakes;
    };
    const Case cases[] = {
        // The panel's: the wall picture it waits for as a poster's place.
        { "a wall picture while a poster is chosen", kPropKindWallPicture, true, true },
        // The places': a floor or wall, and a corridor's file door, which the building opens.
        { "a plain element", kPropKindDefault, false, false },
        { "a file door", 6, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_element->kind = c.kind;
        m_panel.poster.posterPickMode = c.posterWanted;
        // Cleared each round, so the panel starts every case with no poster chosen.
        m_panel.poster.posterTarget = nullptr;
        m_places.journal.Clear();
        main.OnLButtonDown(0, kCentreX, kCentreY);
        if (c.panelTakes) {
            EXPECT_FALSE(m_panel.poster.posterPickMode);
            EXPECT_TRUE(Calls(".OnPick ").empty());
        } else {
            // Every place in turn, none took it; an element has no owner to be told beyond them.
            EXPECT_EQ(Calls(".OnPick "),
                (std::vector<std::string> { "foyer.OnPick element 0", "lobby.OnPick element 0", "lift.OnPick element 0",
                    "liftlobby.OnPick element 0" }));
            EXPECT_TRUE(Calls("doors.").empty());
        }
    }
    // Earlier rounds reached the pick, so the log holds the element's name, square, and its
    // position.
    const std::string log = LogText();
    EXPECT_NE(log.find("\r\nPicked element: square"), std::string::npos);
    EXPECT_NE(log.find("\r\nPicked element position: "), std::string::npos);

    // The first place that takes it ends the pick.
    m_places.Lobby()->takesPicks = true;
    m_places.journal.Clear();
    main.OnLButtonDown(0, kCentreX, kCentreY);
    EXPECT_EQ(Calls(".OnPick "), (std::vector<std::string> { "foyer.OnPick element 0", "lobby.OnPick element 0" }));

    // Beside the square nothing is hit.
    m_places.journal.Clear();
    PlacePointer(5, 5);
    main.OnLButtonDown(0, 5, 5);
    EXPECT_TRUE(Calls(".OnPick ").empty());
}

// A double click on an element skips the panel, whose poster mode stays on, and goes to the places
// in order until one takes it: here the foyer, then the lobby, which takes it.
TEST_F(ElementPickingTest, ADoubleClickOnAnElementGoesToThePlacesOnly)
{
    zoltMain& main = Main();
    m_element->kind = kPropKindWallPicture;
    m_panel.poster.posterPickMode = true;
    m_places.Lobby()->takesPicks = true;
    main.OnLButtonDblClk(0, kCentreX, kCentreY);
    EXPECT_TRUE(m_panel.poster.posterPickMode);
    EXPECT_EQ(Calls(".OnPickDblClk"),
        (std::vector<std::string> { "foyer.OnPickDblClk element", "lobby.OnPickDblClk element" }));
}

} // namespace
} // namespace zolt::test
