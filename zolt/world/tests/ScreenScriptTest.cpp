// Screen scripts on the fake clock: loops of n + 1 runs, waits, values and textures, stops.

#include "fslib/PlatformTypes.h"

#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"
#include "zolt/world/ScreenScript.h"

#include "rtzy/rtzyTexture.h"

#include "platform/win32/Time.h"

namespace {

using zolt::test::SceneKitFixture;

class ScreenScripts : public SceneKitFixture {
protected:
    void SetUp() override
    {
        SceneKitFixture::SetUp();
        WriteArtwork({ { "plain.bmp", { 0xffffff, 0xffffff } }, { "pic_l9.bmp", { 0x404040, 0x808080 } } });
        WriteModel("screen.model", SquareModel("screen", "vidwall", "plain.bmp"));
    }
    void TearDown() override
    {
        ::SetTimeSource(nullptr);
        SceneKitFixture::TearDown();
    }
};

TEST_F(ScreenScripts, StepsLoopsAndWaits)
{
    DWORD now = 1000;
    ::SetTimeSource([&] { return now; });
    auto master = std::make_unique<zoltModel>();
    ASSERT_TRUE(master->CreateMesh());
    ASSERT_TRUE(master->Load("screen.model"));
    TheResourcer().models.AddTail(master.release());
    zoltScene scene;
    zoltObList models;
    zoltModel* model = scene.AddModel(models, "screen", 26, -1, 0, 0, 0, false, false);
    ASSERT_NE(model, nullptr);
    auto* element = dynamic_cast<zoltPropElement*>(model->GetElements().GetHead());
    ASSERT_NE(element, nullptr);

    // A loop of count 2 runs its body three times: 1 + 3 * 2 + 2 steps in all.
    const zoltScriptWord loop[] = { 2, 2, 5, ScriptText("pic_l9.bmp"), 1, 4, 8, 0 };
    zoltScreenScript runner;
    runner.Attach(element, nullptr);
    runner.Start(loop);
    int steps = 0;
    while (runner.running && steps < 50) {
        runner.Step();
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(element->link, 8);
    ASSERT_NE(element->GetTexture(), nullptr);
    EXPECT_EQ(element->GetTexture()->GetName(), "pic_l9.bmp");

    // On the clock: one step per tick once the time has passed (strictly), none during a wait.
    const zoltScriptWord timed[] = { 4, 1, 3, 100, 4, 2, 0 };
    runner.Start(timed);
    runner.Tick(); // the start time is now: not yet passed
    EXPECT_EQ(element->link, 8);
    now += 1;
    runner.Tick();
    EXPECT_EQ(element->link, 1);
    now += 1;
    runner.Tick(); // the wait: until 1102
    for (now = 1002; now <= 1102; ++now)
        runner.Tick();
    EXPECT_EQ(element->link, 1);
    now = 1103;
    runner.Tick();
    EXPECT_EQ(element->link, 2);
    EXPECT_TRUE(runner.running);
    now += 1;
    runner.Tick();
    EXPECT_FALSE(runner.running);

    // The clock wraps: a step time just before the wrap still passes just after it.
    now = 0xFFFFFFF0u;
    runner.Start(timed);
    now = 5;
    runner.Tick();
    EXPECT_EQ(element->link, 1);

    // A script whose first word is 0 stops at its first step; so does one that runs off its end.
    const zoltScriptWord stop[] = { 0, 4, 9 };
    runner.Start(stop);
    now += 1;
    runner.Tick();
    EXPECT_FALSE(runner.running);
    EXPECT_EQ(element->link, 1);
    const zoltScriptWord open[] = { 4, 5 };
    runner.Start(open);
    for (int i = 0; i < 3; ++i) {
        now += 1;
        runner.Tick();
    }
    EXPECT_FALSE(runner.running);
    EXPECT_EQ(element->link, 5);
    models.DeleteAll();
}

} // namespace
