/*
 * Drives zoltUser through whole ticks against a headless display. The fixture builds a rendering
 * library, a world and a TestScene, and MakeUser creates the user with the settings program's
 * values and callbacks that record each sound name played and each listener placement. Walk
 * presses keys and calls Tick, checking after every tick that the user's box overlaps no wall.
 * Collisions are found by the scenes in m_scenes, which the user asks in turn, and log lines land
 * in zolt.log inside a temporary folder so tests can search them.
 */
#include "zolt/world/User.h"

#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Scene.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A place that offers its own props and elements to the user.
class TestScene : public zoltScene {
public:
    // Counts the question, lets the user test itself against this scene's props and hands back the
    // list searched, reporting a hit only when a prop was returned.
    bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) override
    {
        ++propAsks;
        prop = user->CollideWithProps(props);
        list = &props;
        return prop != nullptr;
    }
    bool CollideElements(zoltUser* user, zoltPropElement*& element, CObList*& list) override
    {
        ++elementAsks;
        element = user->CollideWithElements(elements);
        list = &elements;
        return element != nullptr;
    }
    void OnCollide(zoltPropElement* element) override { touched.push_back(element); }

    CObList props;
    CObList elements;
    std::vector<zoltPropElement*> touched;
    int propAsks = 0;
    int elementAsks = 0;
};

rtzyBox UserBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return { { x0, y0, z0 }, { x1, y1, z1 } };
}

// The settings program's values.
zoltUserSettings WrittenSettings()
{
    zoltUserSettings s;
    s.userAltitude = 0.3f;
    s.cameraAltitude = 1.2f;
    // One top speed and one acceleration per speed mode, modes 1 to 5 in order; moveTo is the
    // speed the autopilot walks at in the tests below.
    s.speed = { 3.129272, 4.470389, 5.364467, 6.258544, 8.940778 };
    s.accel = { 18.775632, 26.822334, 32.186802, 37.551264, 53.644668 };
    s.moveTo = 5.0;
    s.friction = 1.0;
    return s;
}

class UserTest : public testing::Test {
protected:
    UserTest()
    {
        // The headless backend is installed before Initialise so the library opens without a real
        // display; both logs are pointed at the temporary folder that LogText reads.
        display::Install(std::make_unique<display::HeadlessBackend>());
        rtzyLog::Library().SetFolder(m_temp.Path().string());
        zolt::DebugLogFile::Process().SetFolder(m_temp.Path().string());
        m_library.Initialise();
        m_world = m_library.CreateScene();
        m_sceneHolder = std::make_unique<TestScene>();
        m_scene = m_sceneHolder.get();
    }
    ~UserTest() override
    {
        // The user is released before the props, elements and resource elements it collided with
        // are deleted, and before the scene and world; the fixture owns every object in the three
        // lists.
        m_user.reset();
        for (auto& list : { &m_scene->props, &m_scene->elements, &m_resources }) {
            for (POSITION pos = list->GetHeadPosition(); pos;)
                delete list->GetNext(pos);
        }
        m_sceneHolder.reset();
        m_world.reset();
        zolt::DebugLogFile::Process().SetFolder({});
    }

    zoltUser& MakeUser(const zoltUserSettings& settings = WrittenSettings())
    {
        m_user = std::make_unique<zoltUser>();
        EXPECT_TRUE(m_user->Create(*m_world, 0.6f, 0.6f, 0.6f, settings,
            { [this](const char* name) { m_played.push_back(name); },
                [this](const D3DVECTOR& at, const D3DVECTOR& facing, const D3DVECTOR&) {
                    m_heard = at;
                    m_heardFacing = facing;
                } }));
        // Each new user starts in speed mode 1 at the origin, which puts its frame at the user
        // altitude of 0.3, with m_resources as its own element list and m_scene as the only scene
        // asked.
        m_user->SetSpeedMode(1);
        m_user->SetElements(&m_resources);
        m_user->SetPosition(0, 0, 0);
        m_scenes.RemoveAll();
        m_scenes.AddTail(m_scene);
        return *m_user;
    }

    zoltProp* AddWall(const rtzyBox& box, const char* name = "wall")
    {
        auto* prop = new zoltProp;
        prop->attached = 1;
        prop->SetCollisionBox(box);
        prop->SetName(name);
        m_scene->props.AddTail(prop);
        return prop;
    }

    zoltPropElement* AddElement(CObList& list, const rtzyBox& box, const char* name = "floor")
    {
        auto* element = new zoltPropElement;
        element->attached = true;
        element->SetCollisionBox(box);
        element->SetName(name);
        element->owner = m_scene;
        list.AddTail(element);
        return element;
    }

    D3DVECTOR Position()
    {
        D3DVECTOR at {};
        m_user->GetPosition(&at);
        return at;
    }

    // Ticks holding the keys; true when any tick collided.
    bool Walk(int ticks, std::initializer_list<int> keys = { 1 }, float rate = 25)
    {
        bool hit = false;
        for (int i = 0; i < ticks; ++i) {
            for (int key : keys)
                m_user->SetMoveKey(key);
            m_user->Tick(m_scenes, rate);
            hit |= m_user->Collided();
            // Checked on every tick, not just at the end, so a user that passes through a wall and
            // out the other side is still caught.
            EXPECT_FALSE(Overlaps()) << "tick " << i;
        }
        return hit;
    }

    // Whether the user's box at its frame's position overlaps any wall.
    bool Overlaps()
    {
        const D3DVECTOR at = Position();
        // A cube of half side 0.25 around the frame's position, so a user stopped at the face of a
        // wall starting at z 2 stands below z 1.75.
        const rtzyBox user = UserBox(at.x - 0.25f, at.y - 0.25f, at.z - 0.25f, at.x + 0.25f, at.y + 0.25f, at.z + 0.25f);
        return PropListOverlaps(m_scene->props, user) != 0;
    }

    std::string LogText() const
    {
        std::ifstream in(m_temp.Path() / "zolt.log", std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    testkit::TempFolder m_temp { "zoltuser" };
    rtzyDirectX m_library;
    std::unique_ptr<rtzyScene> m_world;
    std::unique_ptr<zoltUser> m_user;
    std::unique_ptr<TestScene> m_sceneHolder;
    TestScene* m_scene = nullptr;
    CObList m_scenes;
    CObList m_resources;
    std::vector<std::string> m_played;
    D3DVECTOR m_heard {};
    D3DVECTOR m_heardFacing {};
};

TEST_F(UserTest, CreateHangsTheCameraAboveTheUserAndSetPositionAddsTheAltitude)
{
    zoltUser& user = MakeUser();
    ASSERT_NE(user.GetCamera(), nullptr);
    D3DVECTOR camera {};
    user.GetCamera()->GetPosition(&camera);
    EXPECT_FLOAT_EQ(camera.y, 1.2f);
    EXPECT_EQ(user.GetParent(), m_world.get());
    EXPECT_EQ(user.collisionsEnabled, 1);

    user.SetPosition(3.0f, 3.3f, 13.5f);
    const D3DVECTOR at = Position();
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    // SetPosition adds the user altitude to y: 3.3 + 0.3 = 3.6.
    EXPECT_FLOAT_EQ(at.y, 3.6f);
    EXPECT_FLOAT_EQ(at.z, 13.5f);
}

TEST(UserWithoutLibrary, CreateFailsWithoutACamera)
{
    testkit::TempFolder logs { "zoltuserlog" };
    zolt::DebugLogFile::Process().SetFolder(logs.Path().string());
    {
        zoltUser user; // no library: no frame, so no camera can hang under it
        rtzyScene world;
        EXPECT_FALSE(user.Create(world, 0.6f, 0.6f, 0.6f, WrittenSettings()));
        EXPECT_EQ(user.GetCamera(), nullptr);
        EXPECT_EQ(user.collisionsEnabled, 0);
    }
    zolt::DebugLogFile::Process().SetFolder({});
    std::ifstream in(logs.Path() / "zolt.log", std::ios::binary);
    const std::string text { std::istreambuf_iterator<char>(in), {} };
    EXPECT_NE(text.find("\r\nzoltUser::Create couldn't create the camera frame."), std::string::npos);
}

TEST_F(UserTest, SpeedModesTakeTheirRates)
{
    zoltUser& user = MakeUser();
    const struct {
        int mode;
        float top;
        double accel;
    } cases[] = {
        { 1, 3.129272f, 18.775632 },
        { 2, 4.470389f, 26.822334 },
        { 5, 8.940778f, 53.644668 },
        { 0, 3.129272f, 18.775632 },
        { 6, 3.129272f, 18.775632 },
    };
    for (const auto& c : cases) {
        user.SetSpeedMode(c.mode);
        // Modes 0 and 6 lie outside 1 to 5: SpeedMode still reports them, but the rates stay those
        // of mode 1.
        EXPECT_EQ(user.SpeedMode(), c.mode);
        EXPECT_EQ(user.Steering().topSpeed, c.top);
        EXPECT_EQ(user.Steering().acceleration, c.accel);
    }
}

TEST_F(UserTest, WalksAlongItsFacingTurnsRightAndTheFrameRateFloorHolds)
{
    MakeUser();
    Walk(1, { 1 }, 2); // treated as 5 frames per second: 18.78 / 5 capped at the top speed
    // 18.775632 / 5 = 3.755 exceeds the top speed, so the step is 3.129272 / 5 = 0.626.
    EXPECT_NEAR(Position().z, 3.129272 / 5, 1e-5);
    EXPECT_FLOAT_EQ(Position().y, 0.3f);
    EXPECT_EQ(m_user->Steering().frameRate, 5.0f);

    // Arrow right (key 4) raises the turn rate: the facing swings towards +x.
    Walk(3, { 4 });
    D3DVECTOR facing {}, up {};
    m_user->GetOrientation(&facing, &up);
    EXPECT_NEAR(facing.x, std::sin(0.06f), 1e-5f); // 0.01 + 0.02 + 0.03
    EXPECT_GT(Position().x, 0.0f);
    // The listener follows the user and looks where it looks.
    EXPECT_FLOAT_EQ(m_heard.z, Position().z);
    EXPECT_FLOAT_EQ(m_heardFacing.x, facing.x);
}

TEST_F(UserTest, TiltTurnsTheCameraOnlySoTheUserWalksLevel)
{
    MakeUser();
    for (int i = 0; i < 25; ++i)
        m_user->SetMoveKey(6);
    EXPECT_NEAR(m_user->Steering().tilt, 1.05f, 1e-5f);
    D3DVECTOR look {}, up {};
    m_user->GetCamera()->GetOrientation(&look, &up, m_user.get());
    EXPECT_NEAR(look.y, -std::sin(1.05f), 1e-4f); // looking down
    // A floor right under the user's box never stops a level walk.
    AddElement(m_scene->elements, UserBox(-10, -0.1f, -10, 10, 0, 10));
    // Tilt turns only the camera, so after ten ticks of key 1 the user is still 0.3 above the
    // floor and has moved forward without a hit.
    EXPECT_FALSE(Walk(10));
    EXPECT_FLOAT_EQ(Position().y, 0.3f);
    EXPECT_GT(Position().z, 0.9f);
}

TEST_F(UserTest, HeadOnWallStopsTheUserAtTheBackedOffProbe)
{
    MakeUser();
    AddWall(UserBox(-5, 0, 2, 5, 3, 2.2f));
    EXPECT_TRUE(Walk(40));
    const D3DVECTOR at = Position();
    EXPECT_FLOAT_EQ(at.x, 0.0f); // a straight hit gives no tangent: no slide
    EXPECT_FLOAT_EQ(at.y, 0.3f); // no altitude added by the collision placement
    EXPECT_LT(at.z, 1.75f);
    EXPECT_GT(at.z, 1.6f);
    EXPECT_EQ(m_user->Steering().speed, 0.0); // the last tick hit again
    ASSERT_FALSE(m_played.empty());
    EXPECT_EQ(m_played.front(), "17_collide_22-16");
    EXPECT_NE(LogText().find("\r\nCollided with prop (name:wall) (Type:26)"), std::string::npos);
}

TEST_F(UserTest, ObliqueWallIsSlidAlong)
{
    MakeUser();
    m_user->SetOrientation(1, 0, 1, 0, 1, 0);
    AddWall(UserBox(-5, 0, 2, 50, 3, 2.2f));
    // With friction 1 from the written settings the user slides along x after meeting the wall at
    // 45 degrees; compare friction 0 in the next test.
    EXPECT_TRUE(Walk(150));
    const D3DVECTOR at = Position();
    EXPECT_FLOAT_EQ(at.y, 0.3f);
    EXPECT_LT(at.z, 1.75f);
    // Along the wall the user gets much further than the 1.75 it could go before reaching it.
    EXPECT_GT(at.x, 5.0f);
}

TEST_F(UserTest, APassableOrDetachedPropDoesNotHoldASlide)
{
    // An open door's blocker across the way along the wall, and a prop of a hidden place there.
    const struct {
        int attached;
        int collidable;
    } cases[] = { { 1, 0 }, { 0, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "attached " << c.attached << " collidable " << c.collidable);
        MakeUser();
        m_user->SetOrientation(1, 0, 1, 0, 1, 0);
        AddWall(UserBox(-5, 0, 2, 50, 3, 2.2f));
        zoltProp* ghost = AddWall(UserBox(3, 0, 0, 3.1f, 3, 2.2f), "ghost");
        ghost->attached = c.attached;
        ghost->collidable = c.collidable;
        EXPECT_TRUE(Walk(150));
        EXPECT_GT(Position().x, 5.0f) << "held at the ghost";
        // MakeUser replaces the user but not the props, so each case deletes its walls before the
        // next one adds them again.
        for (POSITION pos = m_scene->props.GetHeadPosition(); pos;)
            delete m_scene->props.GetNext(pos);
        m_scene->props.RemoveAll();
    }
}

TEST_F(UserTest, WithoutFrictionTheUserSticksWhereItHits)
{
    zoltUserSettings sticky = WrittenSettings();
    sticky.friction = 0;
    MakeUser(sticky);
    m_user->SetOrientation(1, 0, 1, 0, 1, 0);
    AddWall(UserBox(-5, 0, 2, 50, 3, 2.2f));
    EXPECT_TRUE(Walk(80));
    const D3DVECTOR at = Position();
    // x equal to z means every tick moved along the 45 degree heading or not at all.
    EXPECT_NEAR(at.x, at.z, 1e-4f); // never left the diagonal
    EXPECT_LT(at.z, 1.75f);
}

TEST_F(UserTest, CornerHoldsTheUser)
{
    MakeUser();
    m_user->SetOrientation(1, 0, 1, 0, 1, 0);
    AddWall(UserBox(-5, 0, 2, 1, 3, 2.2f), "front");
    AddWall(UserBox(1, 0, -5, 1.2f, 3, 2.2f), "right");
    EXPECT_TRUE(Walk(100));
    const D3DVECTOR at = Position();
    // The front wall ends at x 1 and the right wall begins there, so the 0.25 half side keeps x
    // below 0.75 and z below 1.75.
    EXPECT_LT(at.x, 0.75f);
    EXPECT_LT(at.z, 1.75f);
    EXPECT_GT(at.x + at.z, 2.2f); // it did reach the corner
}

TEST_F(UserTest, StandingStillInsideABoxNeverHits)
{
    MakeUser();
    AddWall(UserBox(-1, -1, -1, 1, 1, 1));
    for (int i = 0; i < 3; ++i) {
        // Without a key the speed stays zero, so no tick reports a collision and no sound plays
        // even though the box starts inside a wall.
        m_user->Tick(m_scenes, 25);
        EXPECT_FALSE(m_user->Collided());
    }
    EXPECT_TRUE(m_played.empty());
}

TEST_F(UserTest, EachProbeMovesItsOwnCopyOfTheBox)
{
    // 6.3 metres per second at 5 frames per second: 1.26 a tick, probes at 0.5, 1.0 and 1.3.
    zoltUserSettings fast = WrittenSettings();
    fast.moveTo = 6.3;
    MakeUser(fast);
    AddWall(UserBox(-5, 0, 2, 5, 3, 4));
    m_user->SetAutoPilotTarget({ 0, 0.3f, 100 });
    // The farthest probe's box reaches 1.3 + 0.25 only (one box moved on by every probe would
    // have reached 2.8 + 0.25, inside the wall).
    EXPECT_FALSE(Walk(1, {}, 5));
    // After the first tick the user stands one full step of 6.3 / 5 = 1.26 along, with the
    // autopilot still on.
    EXPECT_FLOAT_EQ(Position().z, 1.26f);
    EXPECT_TRUE(m_user->AutoPilot());
    EXPECT_TRUE(Walk(1, {}, 5)); // the probe at 1.76 reaches 2.01: backed off to 1.66
    EXPECT_NEAR(Position().z, 1.66f, 1e-5f);
    EXPECT_FALSE(m_user->AutoPilot()); // a hit ends the autopilot
}

TEST_F(UserTest, AutopilotArrives)
{
    MakeUser();
    // The target is 0.9 ahead at the user altitude; Walk presses keys 1 and 4 to show they change
    // neither distance nor heading.
    m_user->SetAutoPilotTarget({ 0, 0.3f, 0.9f });
    int ticks = 0;
    while (m_user->AutoPilot() && ticks < 10) {
        Walk(1, { 1, 4 }); // keys are ignored while the autopilot walks
        ++ticks;
    }
    EXPECT_EQ(ticks, 5); // 0.2 a tick at 5 metres per second and 25 frames, the last 0.1
    EXPECT_NEAR(Position().z, 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(Position().x, 0.0f);
}

TEST_F(UserTest, ScenesAreAskedPropsThenElementsUntilOneHits)
{
    MakeUser();
    TestScene second;
    m_scenes.AddTail(&second);
    zoltPropElement* wall = AddElement(m_scene->elements, UserBox(-5, 0, 0.3f, 5, 3, 0.4f), "wallpaper");
    // One tick of key 1 at 25 frames per second reaches the element at z 0.3, and that element hit
    // in the first scene ends the scan before the second scene is asked about props.
    Walk(1);
    EXPECT_TRUE(m_user->Collided());
    EXPECT_EQ(m_scene->propAsks, 1);
    EXPECT_EQ(m_scene->elementAsks, 1);
    EXPECT_EQ(second.propAsks, 0); // the scan stopped at the first hit
    EXPECT_NE(LogText().find("\r\nCollided with element (name:wallpaper) (Type:26) position: 0, 0, 0"),
        std::string::npos);

    // An element that is detached or not collidable takes no part.
    wall->attached = false;
    Walk(1);
    EXPECT_FALSE(m_user->Collided());
    // With the element detached nothing hits, so the scan goes on to the second scene.
    EXPECT_EQ(second.propAsks, 1);
    wall->attached = true;
    wall->collidable = false;
    Walk(1);
    EXPECT_FALSE(m_user->Collided());
}

TEST_F(UserTest, ResourceElementWithValueSixTellsItsScene)
{
    MakeUser();
    zoltPropElement* plug = AddElement(m_resources, UserBox(-5, 0, 0.3f, 5, 3, 0.4f), "plug");
    // Value 6 makes a collision with this resource element call OnCollide on the element's owner,
    // here m_scene.
    plug->value = 6;
    plug->SetPosition(1, 2, -3);
    EXPECT_TRUE(Walk(1));
    ASSERT_EQ(m_scene->touched.size(), 1u);
    EXPECT_EQ(m_scene->touched.front(), plug);
    // In the log line below, z -3 is -3000 thousandths read as unsigned 32-bit: 2^32 - 3000 =
    // 4294964296.
    EXPECT_FLOAT_EQ(Position().z, 0.0f); // backed off to the start
    // Negative coordinates are logged as unsigned thousandths, as the log always showed them.
    EXPECT_NE(LogText().find("position: 1000, 2000, 4294964296"), std::string::npos);

    plug->value = 9;
    m_user->SetPosition(0, 0, -2);
    EXPECT_TRUE(Walk(30));
    // With value 9 the walk hits the plug again but the scene is not told.
    EXPECT_EQ(m_scene->touched.size(), 1u);
}

TEST_F(UserTest, ZeroSizePropIsStillHit)
{
    MakeUser();
    // A box with no extent at all, a point at (0, 0.3, 1), still stops the user before its box
    // reaches z 1.
    AddWall(UserBox(0, 0.3f, 1, 0, 0.3f, 1), "pin");
    EXPECT_TRUE(Walk(30));
    EXPECT_LT(Position().z, 0.75f);
}

TEST_F(UserTest, IntersectsBoxIsClosed)
{
    zoltUser& user = MakeUser();
    Walk(1, {});
    // After one idle tick the user is at (0, 0.3, 0), so its box spans x -0.25 to 0.25 and y 0.05
    // to 0.55; boxes that only touch those faces count as intersecting.
    EXPECT_EQ(user.IntersectsBox(UserBox(0.25f, 0, 0, 1, 1, 1)), 1); // touching
    EXPECT_EQ(user.IntersectsBox(UserBox(0.26f, 0, 0, 1, 1, 1)), 0);
    EXPECT_EQ(user.IntersectsBox(UserBox(-1, 0.55f, -1, 1, 2, 1)), 1);
}

} // namespace
