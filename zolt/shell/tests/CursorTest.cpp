// The mascot pointer: its start, its script interpreter, its state machine, the pointer modes,
// the target, delete and film states, walk following and the inert pointer.
#include "CursorFixture.h"

#include "platform/display/Input.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace zolt::test {
namespace {

using namespace zolt::cursor;

// Where Init puts the pointer: bottom centre for a 40 by 46 frame.
constexpr int kStartX = kScreenWidth / 2 - kFrameWidth / 2;
constexpr int kStartY = kScreenHeight - kFrameHeight;

TEST_F(CursorTest, InitFindsTheSheetsLogsTheFrameCountAndRestsAtTheBottomCentre)
{
    ASSERT_TRUE(InitCursor());
    EXPECT_TRUE(m_cursor.IsActive());
    EXPECT_NE(LogText().find("\r\nTotal number of quib animation frames is: 260"), std::string::npos);
    EXPECT_EQ(m_cursor.GetFrame(), 0);
    EXPECT_EQ(m_cursor.GetPosition().x, kStartX);
    EXPECT_EQ(m_cursor.GetPosition().y, kStartY);
    // The system pointer is on the click point.
    EXPECT_EQ(SystemPointer().x, kStartX + 4);
    EXPECT_EQ(SystemPointer().y, kStartY + 23);
    EXPECT_EQ(m_cursor.GetHotSpot().x, kStartX + 4);
    EXPECT_EQ(m_cursor.GetHotSpot().y, kStartY + 23);
    EXPECT_EQ(m_cursor.GetState(), 0);
    EXPECT_EQ(m_cursor.GetMode(), kPointerPlain);
    EXPECT_TRUE(m_cursor.IsOnTop());
    EXPECT_FALSE(m_cursor.IsLocked());
    EXPECT_FALSE(m_cursor.IsBusy());
    EXPECT_FALSE(m_cursor.IsScriptRunning());
}

TEST_F(CursorTest, TheFrameTableCountsTheSheetsInOrder)
{
    ASSERT_TRUE(InitCursor());
    // A script showing each global frame tells which sheet's frame it is by the sheet's size:
    // only "Target.bmp" (248) is 53 by 53.
    const std::int32_t words[] { 247, 248, 249, kEnd };
    m_cursor.Play(words);
    RECT probe { kStartX + 45, kStartY, kStartX + 46, kStartY + 1 };
    Tick();
    EXPECT_EQ(m_cursor.GetFrame(), 247);
    EXPECT_FALSE(m_cursor.IntersectsRect(probe));
    Tick();
    EXPECT_EQ(m_cursor.GetFrame(), 248);
    EXPECT_TRUE(m_cursor.IntersectsRect(probe));
    Tick();
    EXPECT_FALSE(m_cursor.IntersectsRect(probe));
    int total = 0;
    for (const SheetSpec& sheet : kSheets)
        total += sheet.frames;
    EXPECT_EQ(total, 260);
}

TEST_F(CursorTest, AMissingSheetLeavesThePointerInert)
{
    for (const char* missing : { "Hov_0.bmp", "Snap_paste.bmp", "Pilot1.bmp" }) {
        SCOPED_TRACE(missing);
        m_sprites.DeleteAll();
        MakeSheets(missing);
        zoltCursor cursor;
        ASSERT_FALSE(cursor.Init(&m_owner, m_sprites, kScreenWidth, kScreenHeight));
        EXPECT_FALSE(cursor.IsActive());
        cursor.SetActive(true); // the panel's "pointer on" cannot wake a pointer without sheets
        EXPECT_FALSE(cursor.IsActive());

        SetCursorPos(7, 8);
        cursor.OnMouseMove(100, 100);
        cursor.OnLButtonDown(100, 100);
        cursor.CycleMode();
        cursor.FollowWalk(true);
        cursor.FollowWalk(false);
        cursor.CentreOnScreen();
        cursor.SetState(kCursorTarget);
        cursor.Tick();
        EXPECT_EQ(cursor.GetPosition().x, 0);
        EXPECT_EQ(cursor.GetMode(), kPointerPlain);
        EXPECT_FALSE(cursor.IsScriptRunning());
        EXPECT_FALSE(cursor.IsBusy());
        EXPECT_EQ(SystemPointer().x, 7);
        EXPECT_EQ(SystemPointer().y, 8);
        EXPECT_FALSE(cursor.IntersectsRect(RECT { -1000, -1000, 1000, 1000 }));
    }
}

// ---- the interpreter ----

TEST_F(CursorTest, CountedLoopsRunTheirBodyCountPlusOneTimes)
{
    ASSERT_TRUE(InitCursor());
    for (int count : { 0, 1, 15 }) {
        SCOPED_TRACE(count);
        m_cursor.SetPosition(100, 100);
        // Locked, as the flights that move the picture are.
        const std::int32_t words[] { kLock, kLoopCount, count, kMove, 1, 0, 7, kLoopEnd, kEnd };
        m_cursor.Play(words);
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(m_cursor.GetPosition().x, 100 + count + 1);
        m_cursor.SetLocked(false);
    }
}

TEST_F(CursorTest, EdgeLoopsLeaveOnlyPastTheirEdge)
{
    ASSERT_TRUE(InitCursor());
    // Off the left edge: x must fall below minus the frame width (-40).
    m_cursor.SetPosition(100, 100);
    const std::int32_t left[] { kLock, kLoopPastLeft, kMove, -10, 0, 5, kLoopEnd, kEnd };
    m_cursor.Play(left);
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m_cursor.GetPosition().x, -50);

    // Off the right edge: x must pass the screen width plus the frame width (680).
    m_cursor.SetPosition(600, 100);
    const std::int32_t right[] { kLock, kLoopPastRight, kMove, 10, 0, 5, kLoopEnd, kEnd };
    m_cursor.Play(right);
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m_cursor.GetPosition().x, 690);

    // The endless kinds never leave.
    for (std::int32_t start : { kLoopForever3, kLoopForever4 }) {
        m_cursor.SetPosition(100, 100);
        const std::int32_t endless[] { kLock, start, kMove, 0, 1, 5, kLoopEnd, kEnd };
        m_cursor.Play(endless);
        EXPECT_FALSE(RunScript(300));
        EXPECT_EQ(m_cursor.GetPosition().y, 100 + 150 - 1);
    }
    m_cursor.SetLocked(false);
}

TEST_F(CursorTest, OpcodeTable)
{
    ASSERT_TRUE(InitCursor());
    struct Case {
        const char* what;
        std::vector<std::int32_t> words;
        int steps; // steps to run
        int frame;
        POINT position; // GetPosition, with the draw offset
        POINT hotSpot; // GetHotSpot
        POINT system; // where SetCursorPos last put the system pointer
        bool locked;
        bool running;
    };
    // The pointer starts each case at (100, 200), resting hot spot, system pointer at (1, 2).
    const Case cases[] {
        { "a positive word shows that frame", { 12, kEnd }, 1, 12, { 100, 200 }, { 104, 223 }, { 1, 2 }, false, true },
        { "-15 sets the draw offset and shows", { kShowAt, 3, -4, 7, kEnd }, 1, 7, { 103, 196 }, { 107, 219 },
            { 1, 2 }, false, true },
        { "-14 sets the hot spot, same frame; the picture moves so the click point stays", { kHotSpot, 26, 26, kEnd },
            1, 0, { 78, 197 }, { 104, 223 }, { 1, 2 }, false, true },
        { "-13 to -11 do nothing but use a step", { kNop13, kNop12, kNop11, 9, kEnd }, 3, 0, { 100, 200 },
            { 104, 223 }, { 1, 2 }, false, true },
        { "-2 unlocked shows its frame in place, the click point under the mouse", { kMove, 5, -6, 9, kEnd }, 1, 9,
            { 100, 200 }, { 104, 223 }, { 1, 2 }, false, true },
        { "-2 locked moves without moving the system pointer", { kLock, kMove, 5, -6, 9, kEnd }, 2, 9, { 105, 194 },
            { 109, 217 }, { 1, 2 }, true, true },
        { "-6 locks", { kLock, kEnd }, 1, 0, { 100, 200 }, { 104, 223 }, { 1, 2 }, true, true },
        { "-7 unlocks and moves the system pointer to the click point", { kLock, kMove, 5, 5, 9, kSyncCursor, kEnd },
            3, 9, { 105, 205 }, { 109, 228 }, { 109, 228 }, false, true },
        { "-1 ends", { kEnd, 9 }, 1, 0, { 100, 200 }, { 104, 223 }, { 1, 2 }, false, false },
        { "0 ends", { 0, 9 }, 1, 0, { 100, 200 }, { 104, 223 }, { 1, 2 }, false, false },
        { "-16 ends", { -16, 9 }, 1, 0, { 100, 200 }, { 104, 223 }, { 1, 2 }, false, false },
        { "the lowest word ends", { INT32_MIN, 9 }, 1, 0, { 100, 200 }, { 104, 223 }, { 1, 2 }, false, false },
        { "running out of words ends", { 9 }, 2, 9, { 100, 200 }, { 104, 223 }, { 1, 2 }, false, false },
        { "missing operands end", { kMove, 5, 5 }, 1, 0, { 100, 200 }, { 104, 223 }, { 1, 2 }, false, false },
        { "frames past the table keep the picture", { 9, 260, 100000, kMove, 1, 0, -3, kEnd }, 4, 9,
            { 100, 200 }, { 104, 223 }, { 1, 2 }, false, true },
        { "a loop end without a start leaves at once", { kLoopEnd, 9, kEnd }, 2, 9, { 100, 200 }, { 104, 223 },
            { 1, 2 }, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_cursor.SetState(kCursorNormal);
        Tick(); // resting picture, hot spot and state
        const std::int32_t resetOffset[] { kShowAt, 0, 0, 0, kEnd };
        m_cursor.Play(resetOffset);
        ASSERT_TRUE(RunScript());
        m_cursor.SetPosition(100, 200);
        SetCursorPos(1, 2);
        m_cursor.Play(c.words);
        Tick(c.steps);
        EXPECT_EQ(m_cursor.GetFrame(), c.frame);
        EXPECT_EQ(m_cursor.GetPosition().x, c.position.x);
        EXPECT_EQ(m_cursor.GetPosition().y, c.position.y);
        EXPECT_EQ(m_cursor.GetHotSpot().x, c.hotSpot.x);
        EXPECT_EQ(m_cursor.GetHotSpot().y, c.hotSpot.y);
        EXPECT_EQ(SystemPointer().x, c.system.x);
        EXPECT_EQ(SystemPointer().y, c.system.y);
        EXPECT_EQ(m_cursor.IsLocked(), c.locked);
        EXPECT_EQ(m_cursor.IsScriptRunning(), c.running);
        m_cursor.SetLocked(false);
    }
}

TEST_F(CursorTest, ScriptsStepAtTheStepIntervalAndTheEndWordResetsIt)
{
    ASSERT_TRUE(InitCursor());
    // The film states set a 50 ms step interval; it stays for the next script until an end word.
    m_cursor.SetState(kCursorFilmOut);
    m_clock.Advance(10);
    m_cursor.Tick();
    EXPECT_EQ(m_cursor.GetStepInterval(), 50u);
    const std::int32_t words[] { 12, 13, 12, kEnd };
    m_cursor.Play(words); // a new script steps at once, then every 50 ms
    m_cursor.Tick();
    EXPECT_EQ(m_cursor.GetFrame(), 12);
    m_clock.Advance(49);
    m_cursor.Tick();
    EXPECT_EQ(m_cursor.GetFrame(), 12);
    m_clock.Advance(1);
    m_cursor.Tick();
    EXPECT_EQ(m_cursor.GetFrame(), 13);
    m_clock.Advance(50);
    m_cursor.Tick();
    m_clock.Advance(50);
    m_cursor.Tick();
    EXPECT_FALSE(m_cursor.IsScriptRunning());
    EXPECT_EQ(m_cursor.GetStepInterval(), 0u);
}

TEST_F(CursorTest, StepTimesSurviveTheClockWrapping)
{
    m_clock.Set(0xFFFF'FFF0u);
    ASSERT_TRUE(InitCursor());
    m_cursor.SetState(kCursorFilmIn);
    m_cursor.Tick(); // plays film in: locks at once
    EXPECT_TRUE(m_cursor.IsLocked());
    int steps = 0;
    for (; steps < 100 && m_cursor.IsScriptRunning(); ++steps) {
        m_clock.Advance(50);
        m_cursor.Tick();
    }
    // -6, -3 15, then 16 passes of -2 and -4, -7 and -1.
    EXPECT_EQ(steps, 1 + 32 + 2);
}

// ---- the state machine ----

struct Seen {
    int state;
    int frame;
};

std::vector<int> Frames(const std::vector<Seen>& seen)
{
    std::vector<int> frames;
    for (const Seen& s : seen) {
        if (frames.empty() || frames.back() != s.frame)
            frames.push_back(s.frame);
    }
    return frames;
}

TEST_F(CursorTest, MovingLeftLeansDriftsWhileMovingThenStopsAtRestUnderTheMouse)
{
    ASSERT_TRUE(InitCursor());
    int x = kStartX + 4; // the click point's column
    m_cursor.OnMouseMove(x, 200);
    Tick();
    std::vector<Seen> seen;
    for (int pass = 0; pass < 20; ++pass) {
        x -= 3;
        m_cursor.OnMouseMove(x, 200);
        EXPECT_EQ(m_cursor.GetDirection(), 1);
        Tick();
        seen.push_back({ m_cursor.GetState(), m_cursor.GetFrame() });
    }
    for (int pass = 0; pass < 30; ++pass) {
        Tick();
        seen.push_back({ m_cursor.GetState(), m_cursor.GetFrame() });
    }
    const std::vector<int> frames = Frames(seen);
    const std::vector<int> lean { 34, 35, 36, 37, 12, 13 };
    ASSERT_GE(frames.size(), lean.size());
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 6), lean);
    // Drift repeats while the mouse moves, then the stop plays out and rests.
    const std::vector<int> stop { 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 5 };
    ASSERT_GE(frames.size(), stop.size());
    EXPECT_EQ(std::vector<int>(frames.end() - 15, frames.end()), stop);
    EXPECT_EQ(frames[frames.size() - 16], 13);
    EXPECT_EQ(m_cursor.GetState(), 0);
    // The stop's step to the right is the picture's own: the click point stays with the mouse.
    EXPECT_EQ(m_cursor.GetHotSpot().x, x);
    EXPECT_EQ(m_cursor.GetHotSpot().y, 200);
    EXPECT_FALSE(m_cursor.IsScriptRunning());
}

TEST_F(CursorTest, AShortMoveRightLeansAndComesBackToRest)
{
    ASSERT_TRUE(InitCursor());
    m_cursor.OnMouseMove(kStartX + 4 + 2, kStartY + 23);
    EXPECT_EQ(m_cursor.GetDirection(), 2);
    std::vector<Seen> seen;
    for (int pass = 0; pass < 8; ++pass) {
        Tick();
        seen.push_back({ m_cursor.GetState(), m_cursor.GetFrame() });
    }
    EXPECT_EQ(Frames(seen), (std::vector<int> { 16, 17, 18, 19, 5 }));
    EXPECT_EQ(m_cursor.GetState(), 0);
    EXPECT_EQ(m_cursor.GetDirection(), 0); // cleared by every tick
}

TEST_F(CursorTest, ThePointerPointsOverAControlAndUnpointsOffIt)
{
    ASSERT_TRUE(InitCursor());
    m_owner.controls.push_back(RECT { 0, 0, 200, 200 });
    m_cursor.OnMouseMove(100, 100);
    Tick();
    EXPECT_EQ(m_cursor.GetState(), 7);
    ASSERT_TRUE(RunScript());
    // Point ends on the hand with its hot spot, drawn with that hot spot under the mouse.
    EXPECT_EQ(m_cursor.GetFrame(), 255);
    EXPECT_EQ(m_cursor.GetPosition().x, 93);
    EXPECT_EQ(m_cursor.GetPosition().y, 90);
    EXPECT_EQ(m_cursor.GetHotSpot().x, 100);
    EXPECT_EQ(m_cursor.GetHotSpot().y, 100);
    EXPECT_EQ(m_cursor.GetHotSpotOffset().x, 7);
    EXPECT_EQ(m_cursor.GetHotSpotOffset().y, 10);
    Tick(5);
    EXPECT_EQ(m_cursor.GetState(), 7); // stays while over the control

    // Off the control when neither the corner nor the resting hot spot is on it.
    m_cursor.OnMouseMove(190, 100);
    Tick();
    EXPECT_EQ(m_cursor.GetState(), 7); // (190, 100) is still on it
    m_cursor.OnMouseMove(300, 300);
    Tick();
    EXPECT_EQ(m_cursor.GetState(), 2);
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m_cursor.GetFrame(), kRestFrame);
    EXPECT_EQ(m_cursor.GetHotSpotOffset().x, 4);
    EXPECT_EQ(m_cursor.GetHotSpotOffset().y, 23);
    Tick();
    EXPECT_EQ(m_cursor.GetState(), 0);
}

TEST_F(CursorTest, HoverAndLeanBelongToThePlainModeOnly)
{
    ASSERT_TRUE(InitCursor());
    m_cursor.CycleMode(); // select
    ASSERT_TRUE(RunScript());
    m_owner.controls.push_back(RECT { 0, 0, 200, 200 });
    m_cursor.OnMouseMove(100, 100);
    Tick();
    m_cursor.OnMouseMove(90, 100);
    Tick();
    EXPECT_EQ(m_cursor.GetState(), 0);
    EXPECT_EQ(m_cursor.GetFrame(), 255);
    EXPECT_FALSE(m_cursor.IsScriptRunning());
}

TEST_F(CursorTest, TheRightButtonCyclesTheModesOnlyInStateZeroAndUnlocked)
{
    ASSERT_TRUE(InitCursor());
    struct Expect {
        int mode;
        int frame;
        int hotX;
        int hotY;
    };
    const Expect order[] { { kPointerSelect, 255, 7, 10 }, { kPointerTips, 247, 7, 10 },
        { kPointerAutopilot, 259, 2, 18 }, { kPointerPlain, kRestFrame, 4, 23 } };
    for (const Expect& e : order) {
        m_cursor.CycleMode();
        EXPECT_EQ(m_cursor.GetMode(), e.mode);
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(m_cursor.GetFrame(), e.frame);
        EXPECT_EQ(m_cursor.GetHotSpotOffset().x, e.hotX);
        EXPECT_EQ(m_cursor.GetHotSpotOffset().y, e.hotY);
        EXPECT_EQ(m_cursor.GetState(), 0);
    }

    m_cursor.SetLocked(true);
    m_cursor.CycleMode();
    EXPECT_EQ(m_cursor.GetMode(), kPointerPlain);
    m_cursor.SetLocked(false);

    m_cursor.SetState(kCursorTarget);
    Tick();
    m_cursor.CycleMode();
    EXPECT_EQ(m_cursor.GetMode(), kPointerPlain);
    EXPECT_EQ(m_cursor.GetState(), 9);
}

TEST_F(CursorTest, APlainClickPointsAndOtherClicksPlayNothing)
{
    ASSERT_TRUE(InitCursor());
    m_owner.controls.push_back(RECT { 0, 0, 50, 50 });
    m_cursor.SetPosition(300, 300);

    m_cursor.OnLButtonDown(20, 30); // the picture's corner over a control
    EXPECT_FALSE(m_cursor.IsScriptRunning());

    m_cursor.OnLButtonDown(300, 300);
    EXPECT_TRUE(m_cursor.IsScriptRunning());
    EXPECT_EQ(m_cursor.GetState(), 0);
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m_cursor.GetFrame(), 255);

    for (int mode = 1; mode < 4; ++mode) {
        m_cursor.CycleMode();
        ASSERT_TRUE(RunScript());
        m_cursor.OnLButtonDown(300, 300);
        EXPECT_FALSE(m_cursor.IsScriptRunning()) << "mode " << m_cursor.GetMode();
    }
    m_cursor.CycleMode(); // back to plain
    ASSERT_TRUE(RunScript());

    m_cursor.SetLocked(true);
    m_cursor.OnLButtonDown(300, 300);
    EXPECT_FALSE(m_cursor.IsScriptRunning());
    m_cursor.SetLocked(false);

    m_cursor.SetState(kCursorDelete);
    Tick();
    ASSERT_TRUE(RunScript());
    ASSERT_TRUE(m_cursor.IsBusy());
    m_cursor.OnLButtonDown(300, 300);
    EXPECT_FALSE(m_cursor.IsScriptRunning());
}

TEST_F(CursorTest, AfterAClickThePointersLeanTakesTheRestingHotSpotBack)
{
    ASSERT_TRUE(InitCursor());
    m_cursor.SetPosition(300, 300);
    m_cursor.OnLButtonDown(300, 300);
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m_cursor.GetHotSpotOffset().y, 10); // the pointing hand's own
    // The hand took the click point where the resting hand had it.
    EXPECT_EQ(m_cursor.GetHotSpot().x, 304);
    EXPECT_EQ(m_cursor.GetHotSpot().y, 323);
    // Straight down the picture stays the pointing hand, and its click point is the mouse's.
    m_cursor.OnMouseMove(304, 343);
    EXPECT_EQ(m_cursor.GetHotSpot().x, 304);
    EXPECT_EQ(m_cursor.GetHotSpot().y, 343);
    Tick();
    EXPECT_EQ(m_cursor.GetFrame(), 255);
    // Sideways it leans back into the resting pictures: a click that comes before the next pass
    // lands under the mouse, where the resting hand is then drawn.
    m_cursor.OnMouseMove(250, 300);
    EXPECT_EQ(m_cursor.GetHotSpotOffset().y, 23);
    EXPECT_EQ(m_cursor.GetHotSpot().x, 250);
    EXPECT_EQ(m_cursor.GetHotSpot().y, 300);
    Tick();
    EXPECT_EQ(m_cursor.GetFrame(), 34);
    EXPECT_EQ(m_cursor.GetHotSpot().x, 250);
    EXPECT_EQ(m_cursor.GetHotSpot().y, 300);
}

TEST_F(CursorTest, TargetAndDeletePicturesHoldUntilStateTwelve)
{
    ASSERT_TRUE(InitCursor());
    struct Case {
        int state;
        int waiting;
        int frame;
        int hotX;
        int hotY;
    };
    for (const Case& c : { Case { kCursorTarget, 9, 248, 26, 26 }, Case { kCursorDelete, 11, 249, 12, 11 } }) {
        SCOPED_TRACE(c.state);
        m_cursor.CycleMode(); // the mode returns to plain with state 12
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(m_cursor.SetState(c.state), 1);
        Tick();
        EXPECT_EQ(m_cursor.GetState(), c.waiting);
        Tick(3);
        EXPECT_EQ(m_cursor.GetFrame(), c.frame);
        EXPECT_EQ(m_cursor.GetHotSpotOffset().x, c.hotX);
        EXPECT_EQ(m_cursor.GetHotSpotOffset().y, c.hotY);
        EXPECT_TRUE(m_cursor.IsBusy());
        m_cursor.OnMouseMove(100, 100); // follows the mouse, no lean
        Tick(3);
        EXPECT_EQ(m_cursor.GetFrame(), c.frame);
        EXPECT_EQ(m_cursor.GetHotSpot().x, 100);
        EXPECT_EQ(m_cursor.GetPosition().x, 100 - c.hotX);

        m_cursor.SetState(kCursorNormal);
        Tick();
        EXPECT_EQ(m_cursor.GetState(), 0);
        EXPECT_FALSE(m_cursor.IsBusy());
        EXPECT_EQ(m_cursor.GetMode(), kPointerPlain);
        EXPECT_EQ(m_cursor.GetFrame(), kRestFrame);
        EXPECT_EQ(m_cursor.GetHotSpotOffset().x, 4);
        EXPECT_EQ(m_cursor.GetHotSpotOffset().y, 23);
    }
}

TEST_F(CursorTest, FilmInRisesUnderTheControlsThenFilmOutFallsUntilStateTwelve)
{
    ASSERT_TRUE(InitCursor());
    m_cursor.SetPosition(300, 300);
    m_cursor.SetState(kCursorFilmIn);
    m_cursor.Tick();
    EXPECT_EQ(m_cursor.GetState(), 29);
    EXPECT_FALSE(m_cursor.IsOnTop());
    EXPECT_TRUE(m_cursor.IsLocked());
    m_cursor.OnMouseMove(10, 10); // ignored while locked
    for (int i = 0; i < 40 && m_cursor.IsScriptRunning(); ++i) {
        m_clock.Advance(50);
        m_cursor.Tick();
    }
    EXPECT_FALSE(m_cursor.IsScriptRunning());
    EXPECT_EQ(m_cursor.GetFrame(), 250);
    EXPECT_EQ(m_cursor.GetPosition().x, 300);
    EXPECT_EQ(m_cursor.GetPosition().y, 300 - 16 * 8);
    EXPECT_EQ(SystemPointer().y, 300 - 16 * 8 + 23); // -7 put the system pointer on the click point
    EXPECT_FALSE(m_cursor.IsLocked());
    EXPECT_EQ(m_cursor.GetStepInterval(), 0u);
    m_cursor.Tick();
    EXPECT_TRUE(m_cursor.IsOnTop());
    EXPECT_EQ(m_cursor.GetState(), 29);

    m_cursor.SetState(kCursorFilmOut);
    m_cursor.Tick();
    EXPECT_EQ(m_cursor.GetState(), 2);
    EXPECT_TRUE(m_cursor.IsLocked());
    std::vector<int> frames;
    for (int i = 0; i < 40; ++i) {
        m_clock.Advance(50);
        m_cursor.Tick();
        frames.push_back(m_cursor.GetFrame());
    }
    EXPECT_TRUE(m_cursor.IsScriptRunning()); // never ends by itself
    EXPECT_EQ(m_cursor.GetState(), 2);
    // -8, then passes of 50, -2 and -4: the two pictures in turn, 10 px lower each pass.
    EXPECT_EQ(frames[0], 250);
    EXPECT_EQ(frames[1], 50);
    EXPECT_EQ(frames[2], 250);
    EXPECT_EQ(frames[4], 50);
    EXPECT_EQ(m_cursor.GetPosition().y, 172 + 13 * 10);
    EXPECT_TRUE(m_cursor.IsLocked());

    m_cursor.SetState(kCursorNormal);
    m_cursor.Tick();
    EXPECT_FALSE(m_cursor.IsScriptRunning());
    EXPECT_FALSE(m_cursor.IsLocked());
    EXPECT_EQ(m_cursor.GetFrame(), kRestFrame);
    m_cursor.OnMouseMove(200, 200);
    EXPECT_EQ(m_cursor.GetHotSpot().y, 200);
}

// ---- walking ----

TEST_F(CursorTest, WalkingGlidesAFifthOfTheWayToTheBottomCentre)
{
    ASSERT_TRUE(InitCursor());
    struct Case {
        POINT from;
        POINT to;
    };
    // Target (300, 434); the fifth truncates toward zero either way.
    const Case cases[] { { { 0, 0 }, { 60, 86 } }, { { 639, 479 }, { 572, 470 } }, { { 303, 437 }, { 303, 437 } },
        { { 296, 430 }, { 296, 430 } }, { { 294, 428 }, { 295, 429 } }, { { 306, 440 }, { 305, 439 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y);
        m_cursor.FollowWalk(false);
        m_cursor.SetPosition(c.from.x, c.from.y);
        m_cursor.OnMouseMove(c.from.x + 4 - 1, c.from.y + 23);
        m_cursor.OnMouseMove(c.from.x + 4, c.from.y + 23);
        m_cursor.FollowWalk(true);
        EXPECT_EQ(m_cursor.GetPosition().x, c.to.x);
        EXPECT_EQ(m_cursor.GetPosition().y, c.to.y);
        // The system pointer goes along with the click point.
        EXPECT_EQ(SystemPointer().x, c.to.x + 4);
        EXPECT_EQ(SystemPointer().y, c.to.y + 23);
        EXPECT_EQ(m_cursor.GetDirection(), 0);
    }
}

TEST_F(CursorTest, ReleasingTheWalkKeyPutsTheSystemPointerBackOnThePointer)
{
    ASSERT_TRUE(InitCursor());
    m_cursor.SetPosition(100, 100);
    m_cursor.FollowWalk(true);
    const POINT glided = m_cursor.GetPosition();
    SetCursorPos(5, 5); // the system pointer elsewhere
    m_cursor.FollowWalk(false);
    EXPECT_EQ(SystemPointer().x, glided.x + 4);
    EXPECT_EQ(SystemPointer().y, glided.y + 23);
    SetCursorPos(5, 5);
    m_cursor.FollowWalk(false); // not walking before either: left alone
    EXPECT_EQ(SystemPointer().x, 5);

    // Locked: nothing, and the walk is remembered across it.
    m_cursor.FollowWalk(true);
    m_cursor.SetLocked(true);
    const POINT before = m_cursor.GetPosition();
    m_cursor.FollowWalk(true);
    m_cursor.FollowWalk(false);
    EXPECT_EQ(m_cursor.GetPosition().x, before.x);
    m_cursor.SetLocked(false);
    SetCursorPos(5, 5);
    m_cursor.FollowWalk(false);
    EXPECT_EQ(SystemPointer().x, before.x + 4);
}

// ---- geometry ----

TEST_F(CursorTest, CentreOnScreenAndIntersectsUseTheCurrentSheetsFrame)
{
    ASSERT_TRUE(InitCursor());
    m_cursor.CentreOnScreen();
    EXPECT_EQ(m_cursor.GetPosition().x, 300);
    EXPECT_EQ(m_cursor.GetPosition().y, 217);
    EXPECT_EQ(SystemPointer().x, 304);
    EXPECT_EQ(SystemPointer().y, 240);

    m_cursor.SetState(kCursorTarget); // a 53 by 53 picture
    Tick(2);
    m_cursor.CentreOnScreen();
    EXPECT_EQ(m_cursor.GetPosition().x, 320 - 26);
    EXPECT_EQ(m_cursor.GetPosition().y, 240 - 26);

    // The frame from the corner, without the draw offset; right and bottom are outside.
    const std::int32_t offset[] { kShowAt, 100, 100, 248, kEnd };
    m_cursor.Play(offset);
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m_cursor.GetPosition().x, 394);
    EXPECT_TRUE(m_cursor.IntersectsRect(RECT { 346, 266, 400, 300 }));
    EXPECT_FALSE(m_cursor.IntersectsRect(RECT { 347, 267, 400, 300 }));
    EXPECT_TRUE(m_cursor.IntersectsRect(RECT { 0, 0, 295, 215 }));
    EXPECT_FALSE(m_cursor.IntersectsRect(RECT { 0, 0, 294, 215 }));
}

} // namespace
} // namespace zolt::test
