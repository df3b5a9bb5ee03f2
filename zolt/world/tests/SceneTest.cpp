// The scene base: attaching models, re-texturing by kind, the texture preload, and a place
// rendered headless from cloned models and props.

#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/world/Model.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"

#include "rtzy/rtzyTexture.h"

#include "testkit/Png.h"
#include "testkit/TempFolder.h"

#include <cstdlib>

namespace zolt::test {

// Two meshes: a floor of 4 by 8 and a back wall 2.5 high, in centimetres.
constexpr const char* kHall = R"(model hall
mesh floor
texture carpet.bmp
v -200 0 0
vt 0 4
v -200 0 800
vt 0 0
v 200 0 800
vt 2 0
v 200 0 0
vt 2 4
quad 0 1 2 3
mesh wall
texture paper.bmp
translate 0 0 800
v -200 0 0
vt 0 2
v -200 250 0
vt 0 0
v 200 250 0
vt 3 0
v 200 0 0
vt 3 2
quad 0 1 2 3
mesh leftwall
texture paper.bmp
v -200 0 0
vt 0 2
v -200 250 0
vt 0 0
v -200 250 800
vt 6 0
v -200 0 800
vt 6 2
quad 0 1 2 3
)";

// A sign board of 1 by 0.5, hanging 1.5 up.
constexpr const char* kSign = R"(model board
mesh board
texture sign.bmp
translate 0 150 0
v -50 -25 0
vt 0 1
v -50 25 0
vt 0 0
v 50 25 0
vt 1 0
v 50 -25 0
vt 1 1
quad 0 1 2 3
)";

// SetUp writes four textures and two model files, then loads the hall as a model and the board as
// a prop group into the resourcer's lists, where AddModel("hall") and AddGroup("board") find them
// by name.
class Scenes : public SceneKitFixture {
protected:
    void SetUp() override
    {
        SceneKitFixture::SetUp();
        // No model uses tiles.bmp. The tests use it as the replacement texture and as a
        // preload-only texture.
        WriteArtwork({ { "carpet.bmp", { 0xA02828, 0x701818 } }, { "paper.bmp", { 0xE8DCA8, 0xC8B888 } },
            { "sign.bmp", { 0x203880, 0xF0F0F0 } }, { "tiles.bmp", { 0xF0F0F0, 0x404040 } } });
        WriteModel("hall.model", kHall);
        WriteModel("board.model", kSign);
        // The unique_ptr deletes the model if an ASSERT fails. Once added, ownership passes to the
        // list through release.
        auto hall = std::make_unique<zoltModel>();
        ASSERT_TRUE(hall->CreateMesh());
        ASSERT_TRUE(hall->Load("hall.model"));
        TheResourcer().models.AddTail(hall.release());
        auto board = std::make_unique<zoltPropGroup>();
        ASSERT_TRUE(board->Load("board.model"));
        TheResourcer().groups.AddTail(board.release());
    }

    // Returns -1 when GetChildren fails (a negative result) or yields no array. The array is
    // released after counting so that no reference is kept.
    static int ChildCount(IDirect3DRMFrame3* frame)
    {
        IDirect3DRMFrameArray* children = nullptr;
        if (frame->GetChildren(&children) < 0 || children == nullptr)
            return -1;
        const int count = int(children->GetSize());
        children->Release();
        return count;
    }

    // Deletes what a place would delete itself.
    static void DeletePlaced(zoltScene& scene, zoltObList& models, zoltObList& props)
    {
        // Models are detached before the lists delete them, so that the scene's frame keeps no
        // child of a deleted object.
        for (POSITION position = models.GetHeadPosition(); position;)
            scene.DetachModel(static_cast<zoltModel*>(models.GetNext(position)));
        for (POSITION position = props.GetHeadPosition(); position;) {
            auto* prop = static_cast<zoltProp*>(props.GetNext(position));
            // Only attached props are taken out of the scene. Unattached ones hold no place in its
            // frame.
            if (prop->attached)
                scene.DeleteChild(prop);
        }
        models.DeleteAll();
        props.DeleteAll();
    }
};

TEST_F(Scenes, AttachAndDetachTwiceChangeTheSceneOnce)
{
    zoltScene scene;
    EXPECT_TRUE(scene.hidden);
    zoltObList models;
    // Added to the list but not attached: the scene's frame still has no child below.
    zoltModel* hall = scene.AddModel(models, "hall", 2, -1, 0, 0, 0, false, false);
    ASSERT_NE(hall, nullptr);
    auto* floor = dynamic_cast<zoltPropElement*>(hall->GetElements().Find("floor"));
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(ChildCount(scene.GetFrame()), 0);

    // Attach and detach are each called twice, and the child count changes only once. The second
    // round shows that a detached model can be attached again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        scene.AttachModel(hall);
        scene.AttachModel(hall);
        EXPECT_EQ(ChildCount(scene.GetFrame()), 1);
        EXPECT_TRUE(hall->attached);
        EXPECT_TRUE(floor->attached);
        scene.DetachModel(hall);
        scene.DetachModel(hall);
        EXPECT_EQ(ChildCount(scene.GetFrame()), 0);
        EXPECT_FALSE(hall->attached);
        EXPECT_FALSE(floor->attached);
    }
    models.DeleteAll();
}

TEST_F(Scenes, TexturesChangeByKindAndAnUnknownTextureChangesNothing)
{
    zoltScene scene;
    zoltObList models;
    zoltObList props;
    zoltModel* hall = scene.AddModel(models, "hall", 2, -1, 0, 0, 0, false, true);
    ASSERT_NE(hall, nullptr);
    auto* floor = dynamic_cast<zoltPropElement*>(FindModelElement(models, "floor"));
    auto* wall = dynamic_cast<zoltPropElement*>(FindModelElement(models, "wall"));
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(FindModelElement(models, "ceiling"), nullptr);
    // Only the floor is moved to kind 5, so re-texturing kind 5 reaches the floor and not the
    // wall.
    floor->kind = 5;
    rtzyTexture* carpet = floor->GetTexture();
    rtzyTexture* paper = wall->GetTexture();
    ASSERT_NE(carpet, nullptr);

    // An unknown texture name leaves the floor's texture as it was.
    SetModelTexture(hall, 5, "nothere.bmp");
    EXPECT_EQ(floor->GetTexture(), carpet);
    SetModelTexture(hall, 5, "tiles.bmp");
    rtzyTexture* tiles = TheResourcer().textures.Find("tiles.bmp", false);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(floor->GetTexture(), tiles);
    EXPECT_EQ(wall->GetTexture(), paper); // kind 2 untouched

    // Two boards, of kinds 10 and 11, so re-texturing kind 10 reaches the first board only.
    scene.AddGroup(props, "board", 10, -1, 0, 0, 0, true, true);
    scene.AddGroup(props, "board", 11, -1, 0, 0, 2, true, true);
    auto* first = static_cast<zoltProp*>(props.GetHead());
    auto* second = static_cast<zoltProp*>(props.GetTail());
    // Green marks whether a re-texture touched the colour. The unknown name keeps green, while
    // tiles resets it to white 0xFFFFFFFF.
    first->SetColor(0xFF00FF00);
    SetPropsTexture(props, 10, "nothere.bmp");
    EXPECT_EQ(first->GetFrame()->GetColor(), 0xFF00FF00u);
    SetPropsTexture(props, 10, "tiles.bmp");
    EXPECT_EQ(first->GetTexture(), tiles);
    EXPECT_EQ(first->GetFrame()->GetColor(), 0xFFFFFFFFu);
    EXPECT_NE(second->GetTexture(), tiles);

    DeletePlaced(scene, models, props);
}

TEST_F(Scenes, PreloadQuadsHangBeforeTheCameraForSixTicksAndGoOnTheSeventh)
{
    ASSERT_TRUE(BuildView());
    zoltScene scene;
    zoltObList models;
    zoltObList props;
    scene.AddModel(models, "hall", 2, -1, 0, 0, 0, false, true);
    scene.AddGroup(props, "board", 10, -1, 0, 0, 0, true, true);
    rtzyTextureList& textures = TheResourcer().textures;
    rtzyTexture* tiles = textures.Find("tiles.bmp", true); // loaded, shown by nothing yet

    // The marks start from none. Each Mark call returns how many textures it newly marked, so the
    // sign, already marked, gives 0 the second time.
    scene.ClearTextureMarks();
    EXPECT_EQ(scene.MarkModelTextures(models), 2); // carpet, paper (twice, counted once)
    EXPECT_EQ(scene.MarkPropTextures(props), 1); // sign
    EXPECT_EQ(scene.MarkPropTextures(props), 0);
    scene.AddPreloadTexture(tiles);
    // A null texture is not listed. The listed count of 2 is tiles and carpet, and carpet counts
    // even though it is already marked.
    scene.AddPreloadTexture(nullptr);
    // Carpet is listed for the preload and marked in the resources' list: a quad from each pass.
    scene.AddPreloadTexture(textures.Find("carpet.bmp", false));
    EXPECT_EQ(scene.preloadTextures.GetCount(), 2);

    IDirect3DRMFrame3* camera = m_camera->GetFrame();
    EXPECT_EQ(ChildCount(camera), 0);
    scene.PreloadTextures();
    EXPECT_TRUE(scene.preloadActive);
    EXPECT_EQ(scene.preloadCountdown, 5);
    // 2 listed + 4 marked in the list (carpet, paper, sign, tiles).
    EXPECT_EQ(scene.preloadQuads.GetCount(), 6);
    EXPECT_EQ(ChildCount(camera), 6);
    auto* quad = static_cast<rtzyProp*>(scene.preloadQuads.GetHead());
    EXPECT_EQ(quad->GetTexture(), tiles);
    D3DVECTOR at {};
    quad->GetPosition(&at);
    EXPECT_NEAR(at.z, 0.25f, 1e-6f);
    static_cast<rtzyProp*>(scene.preloadQuads.GetTail())->GetPosition(&at);
    EXPECT_NEAR(at.x, 5 * 0.0001f, 1e-7f);

    // Rendering with the quads up must not fail.
    ASSERT_TRUE(m_world->AddChild(&scene));
    EXPECT_TRUE(m_viewport->Clear(D3DRMCLEAR_ALL));
    EXPECT_TRUE(m_viewport->Render(m_world.get()));

    // The countdown starts at 5, yet the quads stay through six ticks and go only on the seventh.
    for (int tick = 1; tick <= 6; ++tick) {
        scene.TickTexturePreload();
        EXPECT_EQ(scene.preloadQuads.GetCount(), 6) << "tick " << tick;
    }
    scene.TickTexturePreload();
    EXPECT_TRUE(scene.preloadQuads.IsEmpty());
    EXPECT_FALSE(scene.preloadActive);
    EXPECT_EQ(ChildCount(camera), 0);
    scene.TickTexturePreload(); // nothing more to do

    // Marks cleared: the next preload has nothing but what is listed again.
    scene.ClearTextureMarks();
    EXPECT_TRUE(scene.preloadTextures.IsEmpty());
    scene.PreloadTextures();
    EXPECT_TRUE(scene.preloadQuads.IsEmpty());

    // The scene leaves the world before its models and props are deleted.
    m_world->DeleteChild(&scene);
    DeletePlaced(scene, models, props);
}

TEST_F(Scenes, ASceneGoingWhileItsPreloadRunsTakesItsQuadsAlong)
{
    ASSERT_TRUE(BuildView());
    rtzyTexture* tiles = TheResourcer().textures.Find("tiles.bmp", true);
    {
        zoltScene scene;
        scene.AddPreloadTexture(tiles);
        scene.PreloadTextures();
        EXPECT_EQ(ChildCount(m_camera->GetFrame()), 2); // listed, and marked in the resources' list
        scene.TickTexturePreload();
        // Started again while it runs: the earlier quads make way, the countdown starts over.
        scene.PreloadTextures();
        EXPECT_EQ(ChildCount(m_camera->GetFrame()), 2);
        EXPECT_EQ(scene.preloadCountdown, 5);
        scene.TickTexturePreload();
    }
    EXPECT_EQ(ChildCount(m_camera->GetFrame()), 0);

    // Without a viewport there is no camera: nothing is built, and that is logged.
    TheResourcer().viewport = nullptr;
    zoltScene scene;
    scene.AddPreloadTexture(tiles);
    scene.PreloadTextures();
    EXPECT_FALSE(scene.preloadActive);
    EXPECT_TRUE(scene.preloadQuads.IsEmpty());
    EXPECT_NE(LogText().find("\r\nzoltScene::PreloadTextures has no camera"), std::string::npos);
}

TEST_F(Scenes, APlaceOfClonedModelsAndPropsRenders)
{
    ASSERT_TRUE(BuildView());
    zoltScene scene;
    zoltObList models;
    zoltObList props;
    // Two copies of the hall side by side, the second moved 4 to the right, and a sign.
    scene.AddModel(models, "hall", 2, -1, 0, 0, 0, false, true);
    // The second hall stands 4 along x, right beside the first, which is 4 wide.
    scene.AddModel(models, "hall", 2, -1, 4, 0, 0, true, true);
    // At 7.9 along z, the sign hangs 0.1 before the back wall, which stands at 800 cm, or 8.
    scene.AddGroup(props, "board", 10, -1, 0, 0, 7.9f, true, true);
    ASSERT_TRUE(m_world->AddChild(&scene));

    auto ambient = m_library->CreateLight(D3DRMLIGHT_AMBIENT, 0xFF909090);
    auto sun = m_library->CreateLight(D3DRMLIGHT_DIRECTIONAL, 0xFF707070);
    ASSERT_TRUE(ambient && sun);
    rtzyFrame sunFrame;
    ASSERT_TRUE(m_world->AddChild(&sunFrame));
    // The sun's frame is turned so its light falls down and forward into the room.
    ASSERT_TRUE(sunFrame.SetOrientation(0.3f, -0.6f, 1, 0, 1, 0));
    ASSERT_TRUE(m_world->AddLight(ambient.get()));
    ASSERT_TRUE(sunFrame.AddLight(sun.get()));
    m_world->GetFrame()->SetSceneBackground(0xFF101830);
    // The camera stands 1.4 up and 1 into the room, looking slightly down toward the back wall.
    ASSERT_TRUE(m_camera->SetPosition(0.5f, 1.4f, 1.0f));
    ASSERT_TRUE(m_camera->SetOrientation(0.0f, -0.1f, 1, 0, 1, 0));

    ASSERT_TRUE(m_viewport->Clear(D3DRMCLEAR_ALL));
    ASSERT_TRUE(m_viewport->Render(m_world.get()));
    ASSERT_TRUE(m_rmDevice->Update());

    testkit::TempFolder pictures("zoltscene");
    // Setting ZOLT_PICTURES keeps the picture in that folder; otherwise it goes to the temporary
    // folder.
    const char* keep = std::getenv("ZOLT_PICTURES");
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : pictures.Path();
    EXPECT_TRUE(SavePng(folder / "zolt_scene.png"));

    // The carpet (reddish) below the middle, the sign's blue at its place, the background
    // nowhere inside the room.
    const std::uint32_t carpet = ColorAt(320, 460);
    // The carpet's red channel must exceed its blue by more than 20. For example, 0xA02828 has red
    // 0xA0 and blue 0x28.
    EXPECT_GT((carpet >> 16) & 0xFF, (carpet & 0xFF) + 20) << std::hex << carpet;
    int blue = 0;
    // The count covers 240 by 200 pixels around the middle, taking those whose blue exceeds red by
    // more than 40. For the sign's 0x203880 that is 0x80 against 0x20.
    for (int y = 100; y < 300; ++y)
        for (int x = 200; x < 440; ++x) {
            const std::uint32_t c = ColorAt(x, y);
            blue += (c & 0xFF) > ((c >> 16) & 0xFF) + 40 ? 1 : 0;
        }
    EXPECT_GT(blue, 200);

    // The light's frame and the scene leave the world before DeletePlaced deletes what was placed.
    m_world->DeleteChild(&sunFrame);
    m_world->DeleteChild(&scene);
    DeletePlaced(scene, models, props);
}

} // namespace zolt::test
