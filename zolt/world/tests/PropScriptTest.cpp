// The prop-script interpreter, tick by tick, on box props.

#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/PropScript.h"
#include "zolt/world/Resourcer.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace zolt::test {
namespace {

class PropScripts : public SceneKitFixture {
protected:
    // A box of 0.4 by 0.2 by 0.2 at the origin, with a runner.
    std::unique_ptr<zoltProp> MakeProp()
    {
        auto prop = std::make_unique<zoltProp>();
        EXPECT_TRUE(prop->CreateBox(0.4f, 0.2f, 0.2f, 0xFF808080));
        prop->SetPosition(0, 0, 0);
        // Without this runner RunScript does nothing. See RunScriptWithoutARunnerDoesNothing.
        prop->CreateScript();
        return prop;
    }

    static D3DVECTOR PositionOf(zoltProp& prop)
    {
        D3DVECTOR at {};
        prop.GetPosition(&at);
        return at;
    }
};

// xAfterTick and runningAfterTick have one entry per Tick, in step.
struct ScriptCase {
    const char* what;
    std::vector<zoltScriptWord> script;
    std::vector<float> xAfterTick; // the prop's x after each tick
    std::vector<bool> runningAfterTick;
};

TEST_F(PropScripts, RunTickByTick)
{
    // Op 5 adds its first operand in thousandths to x, so 10 gives 0.01. In the first case, loop 1
    // with count 3 runs its body 4 times, one per tick, and the fifth tick reaches stop 3. In { 7,
    // 0, 8, 8, 3 }, tick 1 shifts by -0.2 and then op 0 ends the run. Tick 2 shifts by +0.2 twice,
    // giving 0.2, and stops. Op 6 with -15 then 2500 gives -0.015 + 2.5 = 2.485.
    const std::vector<ScriptCase> cases = {
        { "a loop of count 3 runs its body four times and stops on the fifth tick", { 1, 3, 5, 10, 0, 0, 2, 3 },
            { 0.01f, 0.02f, 0.03f, 0.04f, 0.04f, 0.04f }, { true, true, true, true, false, false } },
        { "a loop of count 0 runs its body once", { 1, 0, 5, 10, 0, 0, 2, 3 }, { 0.01f, 0.01f }, { true, false } },
        { "a wait of 2 skips two ticks: the move comes on the third tick after it", { 4, 2, 5, 10, 0, 0, 3 },
            { 0, 0, 0, 0.01f, 0.01f }, { true, true, true, false, false } },
        { "a wait of 0 only ends the tick's run", { 4, 0, 5, 10, 0, 0, 3 }, { 0, 0.01f }, { true, false } },
        { "operation 0 ends the tick's run and goes on at the next", { 5, 10, 0, 0, 0, 5, 10, 0, 0, 3 },
            { 0.01f, 0.02f }, { true, false } },
        { "operations 13 and 14 go on in the same tick", { 13, 7, 14, 5, 10, 0, 0, 3 }, { 0.01f }, { false } },
        { "an operation above 15 stops", { 16, 5, 10, 0, 0, 3 }, { 0, 0 }, { false, false } },
        { "a negative operation stops", { -1, 5, 10, 0, 0, 3 }, { 0 }, { false } },
        { "a script that runs out of words stops", { 5, 10, 0, 0 }, { 0.01f, 0.01f }, { false, false } },
        { "a script whose last operation lacks operands stops", { 5, 10, 0 }, { 0 }, { false } },
        { "operation 6 moves the position in thousandths", { 6, -15, 0, 0, 6, 2500, 0, 0, 3 }, { 2.485f },
            { false } },
        { "operations 7 and 8 shift by half the width", { 7, 0, 8, 8, 3 }, { -0.2f, 0.2f }, { true, false } },
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto prop = MakeProp();
        prop->RunScript(c.script);
        // RunScript starts the runner but does not run any operation; only Tick does.
        ASSERT_TRUE(prop->GetScript()->running);
        for (std::size_t tick = 0; tick < c.xAfterTick.size(); ++tick) {
            SCOPED_TRACE(testing::Message() << "tick " << tick + 1);
            prop->GetScript()->Tick();
            EXPECT_NEAR(PositionOf(*prop).x, c.xAfterTick[tick], 1e-5f);
            EXPECT_EQ(prop->GetScript()->running, c.runningAfterTick[tick]);
        }
    }
}

TEST_F(PropScripts, TheLiftDoorsSlideOnEachOf101TicksThenStop)
{
    // Loop count 100 runs the body 101 times, one tick each: 101 times -0.015 gives -1.515. The
    // stop comes only on tick 102.
    const std::vector<zoltScriptWord> open { 1, 100, 6, -15, 0, 0, 2, 3 };
    auto prop = MakeProp();
    prop->RunScript(open);
    for (int tick = 1; tick <= 101; ++tick)
        prop->GetScript()->Tick();
    EXPECT_NEAR(PositionOf(*prop).x, -1.515f, 1e-4f);
    EXPECT_TRUE(prop->GetScript()->running);
    prop->GetScript()->Tick();
    EXPECT_FALSE(prop->GetScript()->running);
    EXPECT_NEAR(PositionOf(*prop).x, -1.515f, 1e-4f);
}

TEST_F(PropScripts, MovesInOwnOrParentCoordinatesAndTheBoxFollows)
{
    auto prop = MakeProp();
    // Turned a quarter about y: its own x axis points along the parent's -z.
    const std::vector<zoltScriptWord> turn { 11, 0, 1000, 0, 2, 3 };
    prop->RunScript(turn);
    prop->GetScript()->Tick();
    // Op 5 moves along the prop's own x, which after the turn lies along the parent's z, so the
    // move of 1 lands on z = ±1.
    const std::vector<zoltScriptWord> own { 5, 1000, 0, 0, 3 };
    prop->RunScript(own);
    prop->GetScript()->Tick();
    D3DVECTOR at = PositionOf(*prop);
    EXPECT_NEAR(at.x, 0, 1e-5f);
    EXPECT_NEAR(std::fabs(at.z), 1, 1e-5f);
    const float z = at.z;

    // Op 6 moves in the parent's coordinates: x becomes 1 and z stays where op 5 left it.
    const std::vector<zoltScriptWord> parent { 6, 1000, 0, 0, 3 };
    prop->RunScript(parent);
    prop->GetScript()->Tick();
    at = PositionOf(*prop);
    EXPECT_NEAR(at.x, 1, 1e-5f);
    EXPECT_NEAR(at.z, z, 1e-5f);

    // The box was made again after the turn: 0.2 across x, 0.4 along z, around the position.
    rtzyBox box {};
    prop->GetCollisionBox(box);
    EXPECT_NEAR(box.max.x - box.min.x, 0.2f, 1e-5f);
    EXPECT_NEAR(box.max.z - box.min.z, 0.4f, 1e-5f);
    EXPECT_NEAR((box.min.x + box.max.x) / 2, 1, 1e-5f);
    EXPECT_NEAR((box.min.z + box.max.z) / 2, z, 1e-5f);
}

TEST_F(PropScripts, HalfDepthShiftsAndARotationByZeroStops)
{
    auto prop = MakeProp();
    // Op 9 shifts z by minus half the depth of 0.2, then op 0 ends the tick. The next tick's two
    // op 10s each add 0.1, giving 0.1.
    const std::vector<zoltScriptWord> depth { 9, 0, 10, 10, 3 };
    prop->RunScript(depth);
    prop->GetScript()->Tick();
    EXPECT_NEAR(PositionOf(*prop).z, -0.1f, 1e-5f);
    prop->GetScript()->Tick();
    EXPECT_NEAR(PositionOf(*prop).z, 0.1f, 1e-5f);

    // Rotation by 0 stops the script there, so the move after it never runs.
    const std::vector<zoltScriptWord> zero { 11, 0, 1000, 0, 0, 5, 10, 0, 0, 3 };
    prop->RunScript(zero);
    prop->GetScript()->Tick();
    EXPECT_FALSE(prop->GetScript()->running);
    EXPECT_NEAR(PositionOf(*prop).x, 0, 1e-6f);
}

TEST_F(PropScripts, TextureOperationEndsTheRunAndChangesNothingWhenTheTextureIsMissing)
{
    WriteArtwork({ { "wood.bmp", { 0x804020, 0x603010 } } });
    auto prop = MakeProp();
    prop->SetColor(0xFFFF0000);
    static const char kMissing[] = "nothere.bmp";
    static const char kWood[] = "wood.bmp";
    // The names have static storage, so they last the whole test whatever the script words made
    // from them refer to.
    const std::vector<zoltScriptWord> missing { 12, ScriptText(kMissing), 5, 10, 0, 0, 3 };
    prop->RunScript(missing);
    prop->GetScript()->Tick();
    EXPECT_EQ(prop->GetTexture(), nullptr);
    EXPECT_EQ(prop->GetFrame()->GetColor(), 0xFFFF0000u);
    // A missing texture leaves the texture and tint alone. Op 12 still ends the tick's run, so the
    // move waits for tick 2.
    EXPECT_NEAR(PositionOf(*prop).x, 0, 1e-6f); // the run ended at the texture operation
    prop->GetScript()->Tick();
    EXPECT_NEAR(PositionOf(*prop).x, 0.01f, 1e-6f);

    const std::vector<zoltScriptWord> found { 12, ScriptText(kWood), 3 };
    prop->RunScript(found);
    prop->GetScript()->Tick();
    rtzyTexture* wood = TheResourcer().textures.Find("wood.bmp", false);
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(prop->GetTexture(), wood);
    // A found texture replaces the red tint with opaque white.
    EXPECT_EQ(prop->GetFrame()->GetColor(), 0xFFFFFFFFu); // untinted
    EXPECT_TRUE(prop->GetScript()->running); // 12 ended the run before the stop
    prop->GetScript()->Tick();
    EXPECT_FALSE(prop->GetScript()->running);
}

TEST_F(PropScripts, ValueWordAndSoundOperationsGoOn)
{
    auto prop = MakeProp();
    static const char kSound[] = "17_collide_22-16.wav";
    // Without a sound device the sound is not played; the script goes on regardless.
    const std::vector<zoltScriptWord> script { 13, 42, 15, ScriptText(kSound), 5, 10, 0, 0, 3 };
    prop->RunScript(script);
    prop->GetScript()->Tick();
    EXPECT_EQ(prop->picture, 42);
    EXPECT_NEAR(PositionOf(*prop).x, 0.01f, 1e-6f);
    EXPECT_FALSE(prop->GetScript()->running);
}

TEST_F(PropScripts, RunScriptWithoutARunnerDoesNothing)
{
    zoltProp prop;
    ASSERT_TRUE(prop.CreateBox(0.4f, 0.2f, 0.2f, 0xFF808080));
    const std::vector<zoltScriptWord> script { 5, 10, 0, 0, 3 };
    prop.RunScript(script);
    // RunScript without a runner neither creates one nor fails. A runner made later starts
    // stopped, and Tick on it moves nothing.
    EXPECT_EQ(prop.GetScript(), nullptr);
    prop.CreateScript();
    ASSERT_NE(prop.GetScript(), nullptr);
    EXPECT_FALSE(prop.GetScript()->running);
    prop.GetScript()->Tick(); // not started: nothing
    D3DVECTOR at {};
    prop.GetPosition(&at);
    EXPECT_EQ(at.x, 0);
}

} // namespace
} // namespace zolt::test

namespace zolt::test {
namespace {

// Counts its own deletions.
struct DeletionProbe : CObject {
    // Holds a reference to the caller's counter, so the counter must outlive the probe.
    explicit DeletionProbe(int& deleted)
        : m_deleted(deleted)
    {
    }
    ~DeletionProbe() override { ++m_deleted; }
    int& m_deleted;
};

TEST_F(PropScripts, WallPicturesGoWithTheirPropOrElementAndValueWordsNever)
{
    int deleted = 0;
    {
        zoltProp prop;
        // The kind is set to wall picture before the picture is handed over. The picture field set
        // by op 13 is separate from the owned wall picture, which stays in place.
        prop.kind = kPropKindWallPicture;
        prop.SetWallPicture(std::make_unique<DeletionProbe>(deleted));
        prop.CreateScript();
        // A value word set by a script is never taken for the picture.
        const std::vector<zoltScriptWord> script { 13, 1234, 3 };
        prop.RunScript(script);
        prop.GetScript()->Tick();
        EXPECT_EQ(prop.picture, 1234);
        EXPECT_NE(prop.GetWallPicture(), nullptr);
    }
    // Leaving the scope deleted the prop, and the wall picture went with it exactly once.
    EXPECT_EQ(deleted, 1);
    {
        zoltPropElement element;
        element.kind = kPropKindWallPicture;
        element.SetWallPicture(std::make_unique<DeletionProbe>(deleted));
        // Setting link does not keep the element's picture from being deleted with it, as the
        // count of 2 shows.
        element.link = 99;
    }
    EXPECT_EQ(deleted, 2);
}

} // namespace
} // namespace zolt::test
