// Sprite buttons on the fake clock (toggling, the delayed send, the held flash, hits and
// drawing), the sprite player's frame table, the frame scripts word by word, end notices and
// the tarpaulin.
#include "GraphicsFixture.h"

#include "zolt/world/SpriteButton.h"
#include "zolt/world/SpritePlayer.h"

#include <string>

namespace zolt::test {
namespace {

// Each test gets a button at (10, 5) on a four-frame sheet of 40 by 20 frames, showing frame 1
// when normal and frame 2 when lit. It sends CMDMSG_PANEL_COMMAND with data 9 to a recording
// owner, and the last Create argument, false, makes the send immediate rather than delayed.
class SpriteButtons : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        m_sheet = MakeSheet("Buttons.bmp", 4, 40, 20);
        ASSERT_TRUE(m_button.Create(&m_owner, CMDMSG_PANEL_COMMAND, 9, m_sheet.get(), 10, 5, 1, 2, false));
    }

    // Take empties the owner's record, so each call counts only the messages sent since the
    // previous Take.
    int Sent() { return int(m_owner.Take().size()); }

    RecordingTarget m_owner;
    std::unique_ptr<rtzySprite> m_sheet;
    zoltSpriteButton m_button;
};

// SetState answers the state it replaces: false on first lighting the fresh button, true when
// switching back.
TEST_F(SpriteButtons, CreateShowsTheNormalFrameAndSetStateAnswersThePreviousState)
{
    EXPECT_EQ(m_button.controlType, kControlSpriteButton);
    EXPECT_TRUE(m_button.enabled);
    EXPECT_FALSE(m_button.lit);
    EXPECT_FALSE(m_button.transparent);
    EXPECT_EQ(m_button.currentFrame, 1);
    EXPECT_FALSE(m_button.SetState(true));
    EXPECT_EQ(m_button.currentFrame, 2);
    EXPECT_TRUE(m_button.SetState(false));
    EXPECT_EQ(m_button.currentFrame, 1);
}

// With frames 40 wide and 20 high, the right and bottom edges 110 + 40 = 150 and 205 + 20 = 225
// still hit, so the tested rectangle is 41 by 21 pixels.
TEST_F(SpriteButtons, HitsTheFrameRectangleWithBothEdgesIncluded)
{
    struct Case {
        int x, y;
        bool hit;
    };
    // Button at (10, 5) under origin (100, 200): x 110..150, y 205..225.
    for (const Case c : { Case { 110, 205, true }, Case { 150, 225, true }, Case { 130, 215, true },
             Case { 109, 215, false }, Case { 151, 215, false }, Case { 130, 204, false }, Case { 130, 226, false } })
        EXPECT_EQ(m_button.HitTest(c.x, c.y, 100, 200), c.hit) << c.x << "," << c.y;
    // A disabled button refuses the hit test, the click and the held-press poll alike, and sends
    // nothing.
    m_button.enabled = false;
    EXPECT_FALSE(m_button.HitTest(130, 215, 100, 200));
    EXPECT_FALSE(m_button.OnLButtonDown(0, 130, 215, 100, 200));
    EXPECT_FALSE(m_button.LButtonDown(130, 215, 100, 200));
    EXPECT_EQ(Sent(), 0);
}

TEST_F(SpriteButtons, AClickTogglesLitAndNormalAndSendsAtOnce)
{
    // (0, 0) lies left of and above the button at (10, 5), so the click misses and nothing
    // toggles.
    EXPECT_FALSE(m_button.OnLButtonDown(0, 0, 0, 0, 0));
    EXPECT_TRUE(m_button.OnLButtonDown(0, 12, 6, 0, 0));
    EXPECT_TRUE(m_button.lit);
    EXPECT_EQ(m_button.currentFrame, 2);
    const auto first = m_owner.Take();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].message, CMDMSG_PANEL_COMMAND);
    EXPECT_EQ(first[0].data, 9);
    // The message carries the button itself as sender, so an owner can tell which control sent it.
    EXPECT_EQ(first[0].sender.As<zoltSpriteButton>(), &m_button);

    // A second click toggles back to the normal frame and sends again: one message per click
    // either way.
    EXPECT_TRUE(m_button.OnLButtonDown(0, 12, 6, 0, 0));
    EXPECT_FALSE(m_button.lit);
    EXPECT_EQ(m_button.currentFrame, 1);
    EXPECT_EQ(Sent(), 1);
}

TEST_F(SpriteButtons, ADelayedButtonSendsAQuarterSecondLaterAndIgnoresClicksMeanwhile)
{
    // Also across the wrap of the millisecond clock.
    for (const DWORD start : { DWORD(5000), DWORD(0xFFFFFF00) }) {
        SCOPED_TRACE(start);
        SetNow(start);
        zoltSpriteButton button;
        // Frames 0 and 1 at (0, 0), with the last argument true so the message waits 250 ms after
        // the click.
        button.Create(&m_owner, 7, 3, m_sheet.get(), 0, 0, 0, 1, true);
        EXPECT_TRUE(button.OnLButtonDown(0, 5, 5, 0, 0));
        EXPECT_TRUE(button.lit);
        EXPECT_TRUE(button.sendPending);
        EXPECT_EQ(Sent(), 0);
        Advance(100);
        // Clicks while the send is pending are refused and leave the button lit.
        EXPECT_FALSE(button.OnLButtonDown(0, 5, 5, 0, 0));
        EXPECT_TRUE(button.lit);
        // 100 + 149 = 249 ms after the click, one short of the delay, so Tick sends nothing yet;
        // the next millisecond sends.
        Advance(149);
        button.Tick();
        EXPECT_EQ(Sent(), 0);
        Advance(1);
        button.Tick();
        EXPECT_EQ(Sent(), 1);
        EXPECT_FALSE(button.sendPending);
        // The send cleared the pending flag, so later ticks do not send again, and the next click
        // toggles normally.
        button.Tick();
        EXPECT_EQ(Sent(), 0);
        EXPECT_TRUE(button.OnLButtonDown(0, 5, 5, 0, 0));
        EXPECT_FALSE(button.lit);
    }
}

TEST_F(SpriteButtons, AHeldButtonRepeatsOnEveryPollAndItsFlashEndsAQuarterSecondAfterTheLast)
{
    // LButtonDown is the poll for a held press; a poll off the button, at (0, 0), returns false.
    EXPECT_FALSE(m_button.LButtonDown(0, 0, 0, 0));
    // Three polls 100 ms apart each send one message and keep the button lit.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_TRUE(m_button.LButtonDown(12, 6, 0, 0));
        Advance(100);
        m_button.Tick();
        EXPECT_TRUE(m_button.lit);
    }
    EXPECT_EQ(Sent(), 3);
    EXPECT_TRUE(m_button.flashing);
    // The last poll was 100 ms before this, so 100 + 149 = 249 ms have passed; at 250 the flash
    // ends and the normal frame 1 returns.
    Advance(149);
    m_button.Tick();
    EXPECT_TRUE(m_button.lit);
    Advance(1);
    m_button.Tick();
    EXPECT_FALSE(m_button.lit);
    EXPECT_FALSE(m_button.flashing);
    EXPECT_EQ(m_button.currentFrame, 1);
    // Releasing sends nothing: the held button sent on its polls only.
    m_button.OnLButtonUp(0, 12, 6, 0, 0);
    EXPECT_EQ(Sent(), 0);
}

TEST_F(SpriteButtons, DrawsItsFrameAtTheOriginKeyedWhenTransparentAndNothingWhenDisabled)
{
    // Drawing at origin (50, 20) puts the frame at (60, 25); its corner pixel there is the key
    // colour, copied as is while transparent is false.
    auto screen = MakeSurface(200, 100, 0x000033);
    m_button.Draw(screen.get(), 50, 20);
    EXPECT_EQ(ColourAt(*screen, 60, 25), kKey);
    EXPECT_EQ(ColourAt(*screen, 62, 27), FrameColour(1));
    EXPECT_EQ(ColourAt(*screen, 99, 44), FrameColour(1));
    // The frame covers x 60..99 and y 25..44, 40 by 20, so x 100 keeps the background although the
    // hit test includes that edge.
    EXPECT_EQ(ColourAt(*screen, 100, 44), 0x000033u);

    // Now keyed: key pixels leave the surface as it was, which here is the key drawn by the
    // previous opaque pass.
    m_button.transparent = true;
    m_button.SetState(true);
    m_button.Draw(screen.get(), 50, 20);
    EXPECT_EQ(ColourAt(*screen, 60, 25), kKey); // the key shows what was there
    EXPECT_EQ(ColourAt(*screen, 62, 27), FrameColour(2));

    auto clean = MakeSurface(200, 100, 0x000033);
    m_button.transparent = true;
    m_button.Draw(clean.get(), 0, 0);
    // On a fresh surface the keyed corner at (10, 5) keeps the background.
    EXPECT_EQ(ColourAt(*clean, 10, 5), 0x000033u);
    // A disabled button draws nothing at all.
    m_button.enabled = false;
    auto untouched = MakeSurface(200, 100, 0x000033);
    m_button.Draw(untouched.get(), 0, 0);
    EXPECT_EQ(ColourAt(*untouched, 20, 10), 0x000033u);
}

// The 28 mascot sheets with the frame counts the resources load them with.
constexpr int kSheetFrames[28] = { 4, 8, 2, 2, 4, 14, 4, 14, 8, 16, 7, 6, 31, 17, 14, 3, 6, 6, 54, 18, 6, 2, 1, 1, 1,
    31, 1, 1 };

// Each test gets the 28 sheets in kSheetNames order with the frame counts above, and a player
// whose frame table is loaded from them.
class SpritePlayer : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        for (int i = 0; i < 28; ++i) {
            // Sheet i is 10 + i wide, so a drawn frame tells which sheet it came from.
            m_sprites.AddTail(MakeSheet(zoltSpritePlayer::kSheetNames[std::size_t(i)], kSheetFrames[i], 10 + i, 8)
                                  .release());
        }
        ASSERT_TRUE(m_player.LoadFrames(m_sprites));
    }
    void TearDown() override
    {
        // The list owns the sheets released into it, so they are deleted here before the fixture's
        // own teardown.
        m_sprites.DeleteAll();
        GraphicsFixture::TearDown();
    }

    // Ticks the animation until it stops running (at most `limit` steps); the frame after each.
    std::vector<int> Run(zoltAnimatedSprite& animation, int limit = 100)
    {
        std::vector<int> frames;
        // The loop stops early once running drops, so the vector's length shows on which step the
        // animation ended; the frame is read after each Tick.
        for (int step = 0; step < limit && animation.running; ++step) {
            animation.Tick(m_player.screenWidth);
            frames.push_back(animation.frame);
        }
        return frames;
    }

    rtzySpriteList m_sprites;
    zoltSpritePlayer m_player;
};

TEST_F(SpritePlayer, TheFrameTableStartsEachSheetAtItsFirstFrameAndHolds282)
{
    // 282 is the sum of the 28 counts. Each sheet's first index is the sum of the counts before
    // it, e.g. sheet 2 starts at 4 + 8 = 12.
    ASSERT_EQ(m_player.frames.size(), 282u);
    const int firsts[28] = { 0, 4, 12, 14, 16, 20, 34, 38, 52, 60, 76, 83, 89, 120, 137, 151, 154, 160, 166, 220, 238,
        244, 246, 247, 248, 249, 280, 281 };
    for (int i = 0; i < 28; ++i) {
        const auto* ref = m_player.Frame(firsts[i]);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->sheet, i);
        EXPECT_EQ(ref->frame, 0);
    }
    EXPECT_EQ(m_player.Frame(243)->frame, 5); // the last of Wrk_sh
    // Indexes past the end or below zero find nothing rather than a frame.
    EXPECT_EQ(m_player.Frame(282), nullptr);
    EXPECT_EQ(m_player.Frame(-1), nullptr);

    // Without the Tarp2.bmp sheet, a fresh player's LoadFrames fails and leaves its table empty
    // instead of partly filled.
    zoltSpritePlayer other;
    auto* missing = static_cast<rtzySprite*>(m_sprites.Find("Tarp2.bmp"));
    m_sprites.Remove(missing);
    EXPECT_FALSE(other.LoadFrames(m_sprites));
    EXPECT_TRUE(other.frames.empty());
    // Once removed from the list, the sheet is no longer freed by TearDown, so it is deleted here.
    delete missing;
}

// One word-by-word script: its frames are checked step by step, then the end notice it should or
// should not have sent.
struct ScriptCase {
    const char* name;
    std::vector<std::int32_t> script;
    std::vector<int> frames; // the frame after each step
    int notice; // the end notice, -1 for none within the steps
};

// Lets gtest name each parameter by its case name in failure output.
void PrintTo(const ScriptCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpriteScripts : public SpritePlayer, public testing::WithParamInterface<ScriptCase> { };

// The player takes the animation and sends its end notice to owner; the animation is ticked
// directly for exactly as many steps as there are expected frames.
TEST_P(SpriteScripts, RunWordByWord)
{
    const ScriptCase& c = GetParam();
    RecordingTarget owner;
    auto* animation = new zoltAnimatedSprite(c.script, 0, 0, 0);
    m_player.Add(animation, &owner);
    EXPECT_EQ(Run(*animation, int(c.frames.size())), c.frames);
    const auto messages = owner.Take();
    // A notice of -1 means the script must still be running after those steps, with nothing sent.
    if (c.notice < 0) {
        EXPECT_TRUE(animation->running);
        EXPECT_TRUE(messages.empty());
        return;
    }
    EXPECT_FALSE(animation->running);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, CMDMSG_ANIMATION_END);
    EXPECT_EQ(messages[0].data, c.notice);
    EXPECT_EQ(messages[0].sender.As<zoltAnimatedSprite>(), animation);
    // finished is set for a normal end only, not for an abort.
    EXPECT_EQ(animation->finished, c.notice == CMDDATA_ANIM_END);
}

// From the cases: a non-negative word shows that frame for one step, and each control word also
// takes a step, keeping the frame it found. -1 ends, and -2 aborts so later words never show. -13
// hides (frame -1), and -4 n repeats up to -3 n + 1 times. -8 repeats without end, its jump
// landing past the start word. -9 needs three operands, so {2, -9, 1, 1} ends for want of one.
INSTANTIATE_TEST_SUITE_P(Words, SpriteScripts,
    testing::Values(ScriptCase { "frames then end", { 3, 4, -1 }, { 3, 4, 4 }, CMDDATA_ANIM_END },
        // -4 2 runs its body three times: frame 5 shows on three steps.
        ScriptCase { "counted loop runs n plus one times", { -4, 2, 5, -13, -3, -1 },
            { -1, 5, -1, -1, 5, -1, -1, 5, -1, -1, -1 }, CMDDATA_ANIM_END },
        ScriptCase { "counted loop of zero runs once", { -4, 0, 7, -3, -1 }, { -1, 7, 7, 7 }, CMDDATA_ANIM_END },
        ScriptCase { "abort keeps the last frame", { 6, -2, 9 }, { 6, 6 }, CMDDATA_ANIM_ABORT },
        ScriptCase { "hide", { 6, -13, -1 }, { 6, -1, -1 }, CMDDATA_ANIM_END },
        ScriptCase { "below minus fourteen ends", { 2, -15, 3 }, { 2, 2 }, CMDDATA_ANIM_END },
        ScriptCase { "running past the last word ends", { 2 }, { 2, 2 }, CMDDATA_ANIM_END },
        ScriptCase { "missing operands end", { 2, -9, 1, 1 }, { 2, 2 }, CMDDATA_ANIM_END },
        ScriptCase { "loop type 4 goes on for ever", { -8, 1, 2, -3 }, { -1, 1, 2, 2, 1, 2, 2, 1, 2, 2 }, -1 }));

// -9 3 -4 12 moves from (100, 50) to (103, 46) and shows frame 12; -10 turns the colour key off;
// -12 2 3 sets scaling by 2 and 3; -1 ends.
TEST_F(SpritePlayer, MoveKeyAndScaleWordsSetTheirFields)
{
    const std::int32_t script[] = { -9, 3, -4, 12, -10, -12, 2, 3, -1 };
    zoltAnimatedSprite animation(script, 100, 50, 0);
    Run(animation);
    EXPECT_EQ(animation.x, 103);
    EXPECT_EQ(animation.y, 46);
    EXPECT_EQ(animation.frame, 12);
    EXPECT_FALSE(animation.colourKeyed);
    EXPECT_TRUE(animation.scaled);
    EXPECT_EQ(animation.scaleX, 2);
    EXPECT_EQ(animation.scaleY, 3);

    // SetScript restarts from word 0 and restores running, the colour key and the hidden frame -1.
    animation.SetScript(script);
    EXPECT_TRUE(animation.running);
    EXPECT_TRUE(animation.colourKeyed);
    EXPECT_EQ(animation.frame, -1);
    EXPECT_EQ(animation.position, 0u);
}

TEST_F(SpritePlayer, ConditionalLoopsEndByPositionAgainstTheSheetWidth)
{
    struct Case {
        std::int32_t start; // loop start word
        std::int32_t dx;
        int x; // start
        int width;
        int lastX; // where the animation stops
    };
    // Screen 640 wide. Type 1: while x >= -width; type 2: while x <= 640 + width; type 3: while
    // x < 320 - width / 2 (rounded toward zero).
    for (const Case c : { Case { -5, -7, 10, 20, -25 }, Case { -6, 9, 600, 30, 672 }, Case { -7, 5, 300, 11, 315 } }) {
        SCOPED_TRACE(c.start);
        // Each pass moves by dx and shows frame 0, then -3 tests the loop's condition; the first x
        // that fails it is where the animation stops.
        const std::int32_t script[] = { c.start, -9, c.dx, 0, 0, -3, -1 };
        zoltAnimatedSprite animation(script, c.x, 0, 0);
        // Set by hand since no player draws this animation. Traces: 10 falls by 7 to -25, the
        // first below -20; 600 rises by 9 to 672, the first above 670; 300 rises by 5 to 315, not
        // below 320 - 11 / 2 = 315.
        animation.width = c.width;
        Run(animation, 1000);
        EXPECT_FALSE(animation.running);
        EXPECT_EQ(animation.x, c.lastX);
    }
}

TEST_F(SpritePlayer, StepsWaitForTheStartDelayWaitsAndTheStepInterval)
{
    const std::int32_t script[] = { 1, -11, 50, 2, 3, -1 };
    // The last argument is a start delay of 100 ms on the fake clock: ticks at 0 and 99 ms keep
    // the frame hidden, and 100 ms shows frame 1.
    zoltAnimatedSprite animation(script, 0, 0, 100);
    animation.Tick(640);
    EXPECT_EQ(animation.frame, -1);
    Advance(99);
    animation.Tick(640);
    EXPECT_EQ(animation.frame, -1);
    Advance(1);
    animation.Tick(640);
    EXPECT_EQ(animation.frame, 1);
    animation.Tick(640); // the wait
    // -11 50 holds the next step for 50 ms: 49 ms is too early, and 50 shows frame 2.
    Advance(49);
    animation.Tick(640);
    EXPECT_EQ(animation.frame, 1);
    Advance(1);
    animation.Tick(640);
    EXPECT_EQ(animation.frame, 2);

    // With a step interval of 30 ms, the end word after frame 3 waits: still running at 29 ms,
    // ended at 30.
    animation.stepInterval = 30;
    animation.Tick(640);
    EXPECT_EQ(animation.frame, 3);
    Advance(29);
    animation.Tick(640);
    EXPECT_TRUE(animation.running);
    Advance(1);
    animation.Tick(640);
    EXPECT_FALSE(animation.running);
}

TEST_F(SpritePlayer, AddFindStopAndTheEndOfAnAnimation)
{
    // Add refuses a null animation with -1; otherwise it answers ids counted from 0 in the order
    // added.
    EXPECT_EQ(m_player.Add(nullptr, nullptr), -1);
    static const std::int32_t ending[] = { 1, -1 };
    static const std::int32_t aborting[] = { 2, -2 };
    auto* a = new zoltAnimatedSprite(ending, 0, 0, 0);
    auto* b = new zoltAnimatedSprite(aborting, 0, 0, 0);
    EXPECT_EQ(m_player.Add(a, nullptr), 0);
    EXPECT_EQ(m_player.Add(b, nullptr), 1);
    EXPECT_EQ(m_player.Find(1), b);
    EXPECT_EQ(m_player.Find(2), nullptr);
    // Unknown ids are not running, and Stop answers false for an unknown id or a null animation.
    EXPECT_TRUE(m_player.IsRunning(0));
    EXPECT_FALSE(m_player.IsRunning(7));
    EXPECT_FALSE(m_player.Stop(7));
    EXPECT_FALSE(m_player.Stop(nullptr));

    m_player.Tick(); // frames
    m_player.Tick(); // a ends, b aborts
    EXPECT_TRUE(a->finished);
    EXPECT_FALSE(m_player.IsRunning(1));
    // An ended animation stays findable until the next Tick removes it; an aborted one stays, on
    // its last frame, until Stop.
    EXPECT_EQ(m_player.Find(0), a);
    m_player.Tick(); // a goes; b stays on screen
    EXPECT_EQ(m_player.Find(0), nullptr);
    EXPECT_EQ(m_player.Find(1), b);
    EXPECT_EQ(b->frame, 2);
    EXPECT_TRUE(m_player.Stop(1));
    // After Stop, the next Tick removes it, leaving the list empty.
    m_player.Tick();
    EXPECT_EQ(m_player.Find(1), nullptr);
    EXPECT_EQ(m_player.animations.GetCount(), 0);
}

TEST_F(SpritePlayer, AnEndOwnerDestroyedBeforeTheEndIsNotTold)
{
    static const std::int32_t script[] = { 1, -1 };
    auto* owner = new RecordingTarget;
    auto* animation = new zoltAnimatedSprite(script, 0, 0, 0);
    m_player.Add(animation, owner);
    delete owner;
    // Deleting the owner cleared endOwner, so the ending ticks have no destroyed target to send
    // to.
    EXPECT_EQ(animation->endOwner, nullptr);
    m_player.Tick();
    m_player.Tick();
    EXPECT_TRUE(animation->finished);
}

TEST_F(SpritePlayer, AnEndOwnerMayAddAnimationsFromItsNotice)
{
    static const std::int32_t script[] = { -1 };
    RecordingTarget owner;
    int added = 0;
    // Each notice adds one more animation that ends at once, up to three, so four notices come in
    // all: the first animation's and those of the three it leads to.
    owner.onMessage = [&](int, int, MsgObject) {
        if (added++ < 3)
            m_player.Add(new zoltAnimatedSprite(script, 0, 0, 0), &owner);
    };
    m_player.Add(new zoltAnimatedSprite(script, 0, 0, 0), &owner);
    for (int tick = 0; tick < 10; ++tick)
        m_player.Tick();
    EXPECT_EQ(added, 4);
    // Animations added during a notice are ticked, end and are removed like any other; ten ticks
    // leave none.
    EXPECT_EQ(m_player.animations.GetCount(), 0);
}

TEST_F(SpritePlayer, TheTarpaulinComesDownPastTheScreenAndGoesBackUp)
{
    // Speed 6 per tick toward a target of 480 + 80 = 560.
    m_player.LowerTarp(6);
    EXPECT_TRUE(m_player.tarpActive);
    EXPECT_EQ(m_player.tarpTarget, 480 + 80);
    int ticks = 0;
    while (!m_player.IsTarpDown() && ticks < 1000) {
        m_player.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 94); // 560 / 6 rounded up
    // 94 × 6 = 564: the last step overshoots 560 rather than stopping on it, and further ticks
    // leave it there.
    EXPECT_EQ(m_player.tarpY, 564);
    m_player.Tick();
    EXPECT_EQ(m_player.tarpY, 564);

    // Raising first brings y back to the 560 target, then moves 100 per tick: five ticks reach 60,
    // not yet up, and six reach 560 - 600 = -40.
    m_player.RaiseTarp(100);
    EXPECT_EQ(m_player.tarpY, 560);
    EXPECT_FALSE(m_player.IsTarpUp());
    for (int i = 0; i < 6; ++i)
        m_player.Tick();
    EXPECT_TRUE(m_player.IsTarpUp());
    EXPECT_EQ(m_player.tarpY, -40);
}

TEST_F(SpritePlayer, DrawsAnimationsAndTheTarpaulinEdgeUnderItsFill)
{
    // A 200 by 100 screen; the script shows frame 5, which is frame 1 of sheet 1 (sheet 1 starts
    // at 4), 10 + 1 = 11 wide.
    m_player.SetScreenSize(200, 100);
    auto screen = MakeSurface(200, 100, 0x000033);
    static const std::int32_t script[] = { 5 }; // frame 5: Hov_1, 11 wide
    auto* animation = new zoltAnimatedSprite(script, 150, 90, 0);
    m_player.Add(animation, nullptr);
    m_player.Tick();
    // One tick at speed 50 brings the edge to 50: the 8-high edge frame fills rows 42..49, with
    // the fill above it and the background below.
    m_player.LowerTarp(50);
    m_player.Tick(); // the tarpaulin's edge at 50
    m_player.tarpOverAnimations = true;
    m_player.Draw(screen.get());
    EXPECT_EQ(animation->width, 11);
    EXPECT_EQ(ColourAt(*screen, 155, 92), FrameColour(1)); // frame 1 of Hov_1, clipped below
    EXPECT_EQ(ColourAt(*screen, 50, 45), FrameColour(1)); // edge row: Tarp1 frame 1, rows 42..49
    EXPECT_EQ(ColourAt(*screen, 50, 20), FrameColour(0)); // fill: Tarp1 frame 0
    EXPECT_EQ(ColourAt(*screen, 199, 0), FrameColour(0));
    EXPECT_EQ(ColourAt(*screen, 50, 60), 0x000033u);

    // Switching the fill to the second sheet leaves the edge row unchanged.
    m_player.tarpUseFirstSheet = false;
    auto second = MakeSurface(200, 100, 0x000033);
    m_player.Draw(second.get());
    EXPECT_EQ(ColourAt(*second, 50, 45), FrameColour(1));
    EXPECT_EQ(ColourAt(*second, 50, 20), FrameColour(0)); // Tarp2's only frame
}

} // namespace
} // namespace zolt::test
