/*
 * Tests for zoltDoor run a real door inside a DoorOwnerScene, which records each message the door
 * sends and passes the user's collision checks on to that door. The fixture builds a scene, adds
 * the owner as a child and creates a user whose tick scene list holds only the owner. MakeDoor
 * creates, places and attaches a door and registers it with the owner. StandAt and WalkTo tick the
 * user and then the door, so a walk produces the same sequence of zone checks, swings and messages
 * as the main loop. The tests cover message order by side, leaf turning, each style, refused
 * requests, clicks, the blocker, detaching, the owner's prop list, the static open count and a
 * door whose mesh group is missing.
 */
#include "BuildingSceneFixture.h"

#include "zolt/building/Door.h"

#include "zolt/world/PropElement.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"
#include "zolt/world/User.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace zolt::test {

// An owner that writes down what its door tells it and lets the door collide with the user.
class DoorOwnerScene : public zoltScene {
public:
    // Keeps the event and the door id in two parallel vectors, and fails the test if the message
    // comes from any door other than the one registered with the owner.
    void DoorMessage(int doorId, int event, zoltDoor* door) override
    {
        messages.push_back(event);
        ids.push_back(doorId);
        EXPECT_EQ(door, this->door);
    }
    bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) override
    {
        // With no door registered, nothing collides. The hits total covers the whole test, so a
        // later check can show that walking through an open door adds none.
        const int hit = door ? door->Collide(user, prop, list) : 0;
        hits += hit;
        return hit != 0;
    }

    zoltDoor* door = nullptr;
    std::vector<int> messages;
    std::vector<int> ids;
    int hits = 0;
};

namespace {

zoltUserSettings DoorWalkerSettings()
{
    zoltUserSettings settings;
    // The same value goes in all five slots, so the user moves the same way whatever speed mode is
    // set.
    settings.speed = { 3.0, 3.0, 3.0, 3.0, 3.0 };
    settings.accel = { 1000, 1000, 1000, 1000, 1000 };
    settings.moveTo = 3.0;
    settings.friction = 1.0;
    return settings;
}

rtzyBox BoxOf(const rtzyProp& prop)
{
    rtzyBox box {};
    prop.GetCollisionBox(box);
    return box;
}

// The angle in degrees the leaf's frame has turned about the vertical axis.
double TurnOf(zoltProp& leaf)
{
    D3DVECTOR facing {}, up {};
    leaf.GetOrientation(&facing, &up);
    // atan2(x, z) gives 0 for a leaf facing +z. A leaf facing (1, 0, 0) gives atan2(1, 0) = pi/2,
    // which is 90 degrees.
    return std::atan2(facing.x, facing.z) * 180.0 / std::numbers::pi;
}

} // namespace

class DoorTest : public BuildingSceneFixture {
protected:
    void SetUp() override
    {
        BuildingSceneFixture::SetUp();
        // When the base fixture has skipped or failed, nothing is built, and TearDown copes with
        // the null members.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_world = m_library->CreateScene();
        m_owner = std::make_unique<DoorOwnerScene>();
        m_world->AddChild(m_owner.get());
        m_user = std::make_unique<zoltUser>();
        ASSERT_TRUE(m_user->Create(*m_world, 0.5f, 0.5f, 0.5f, DoorWalkerSettings(), {}));
        m_user->SetSpeedMode(1);
        m_user->SetElements(nullptr);
        // The user's Tick checks collisions against this list, which is how a user tick reaches
        // the owner's CollideProps and from there the door.
        m_scenes.AddTail(m_owner.get());
        // The count is static and shared by every door, so a value left by an earlier test would
        // spoil the count checks.
        zoltDoor::openDoorCount = 0;
    }
    void TearDown() override
    {
        // Door and user are released first. Only then is the owner removed from the world and
        // freed, the reverse of the order SetUp built them in.
        m_door.reset();
        m_user.reset();
        m_scenes.RemoveAll();
        if (m_world && m_owner)
            m_world->DeleteChild(m_owner.get());
        m_owner.reset();
        m_world.reset();
        BuildingSceneFixture::TearDown();
    }

    // A door of the style in the scene, as a corridor's batch door stands: at (0.25, 0, 2.5).
    zoltDoor& MakeDoor(int style, int id = kDoorIdBatch, zoltObList* props = nullptr)
    {
        // Replacing m_door destroys any earlier door, so each walk in a loop starts with a fresh,
        // closed door.
        m_door = std::make_unique<zoltDoor>();
        // A return of 1 means the style's mesh group was found and the leaves were built.
        EXPECT_EQ(m_door->Create(m_owner.get(), style, id, kPropKindDoorLeaf, props), 1);
        m_door->SetPosition(0.25f, 0, 2.5f);
        m_door->Attach();
        m_owner->door = m_door.get();
        return *m_door;
    }

    // One main-loop tick with the user standing at (x, 0, z): the user's collisions, then the door.
    void StandAt(float x, float z)
    {
        m_user->SetPosition(x, 0, z);
        // The user ticks first, so the door's tick sees the user's position for this tick.
        m_user->Tick(m_scenes, 25);
        m_door->Tick();
    }
    // Walks along z in steps of 0.1, then waits there until the door is still.
    void WalkTo(float x, float& z, float target)
    {
        // The loop stops once within 0.05 of the target. For example, going from -1 to 6 takes 70
        // steps of 0.1. The 40 further ticks cover a full swing of 17 ticks plus the closing that
        // follows leaving the zone.
        const float step = target > z ? 0.1f : -0.1f;
        while (std::fabs(target - z) > 0.05f) {
            z += step;
            StandAt(x, z);
        }
        for (int i = 0; i < 40; ++i)
            StandAt(x, z);
    }
    int TicksUntilStill()
    {
        int ticks = 0;
        // The cap of 200 stops the loop if a door never comes to rest. The count includes the tick
        // on which the end is reported.
        while (m_door->moving && ticks < 200) {
            m_door->Tick();
            ++ticks;
        }
        return ticks;
    }

    std::unique_ptr<rtzyScene> m_world;
    std::unique_ptr<DoorOwnerScene> m_owner;
    std::unique_ptr<zoltUser> m_user;
    zoltObList m_scenes;
    std::unique_ptr<zoltDoor> m_door;
};

TEST_F(DoorTest, WalksGiveTheOwnerTheMessagesOfTheirSides)
{
    struct Walk {
        const char* name;
        float from;
        std::vector<float> legs;
        bool locked;
        std::vector<int> expected;
    };
    // The door plane is at z = 2.5, side A is low z and side B is high z. Pairs 1,2 and 5,6 are
    // openings from A and B; pairs 3,4 and 7,8 are closings with the user on A and on B. So the
    // closing pair follows the side the user ends on, not the side they came from.
    const Walk walks[] = {
        { "through from side A", -1, { 6 }, false, { 1, 2, 7, 8 } },
        { "turn back on side A", -1, { 2.0f, -1 }, false, { 1, 2, 3, 4 } },
        { "through from side B", 6, { -1 }, false, { 5, 6, 3, 4 } },
        { "turn back on side B", 6, { 3.0f, 6 }, false, { 5, 6, 7, 8 } },
        { "there and back", -1, { 6, -1 }, false, { 1, 2, 7, 8, 5, 6, 3, 4 } },
        { "locked", -1, { 6, -1 }, true, {} },
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        m_owner->messages.clear();
        zoltDoor& door = MakeDoor(0);
        // Locking is set after creation, and a locked door sends nothing for the whole walk.
        door.locked = walk.locked;
        float z = walk.from;
        StandAt(1.25f, z);
        for (float target : walk.legs)
            WalkTo(1.25f, z, target);
        EXPECT_EQ(m_owner->messages, walk.expected);
        // Every walk ends outside the zone, so the door must be shut and at rest.
        EXPECT_EQ(door.open, 0);
        EXPECT_EQ(door.moving, 0);
        for (int id : m_owner->ids)
            EXPECT_EQ(id, kDoorIdBatch);
        m_owner->ids.clear();
    }
}

TEST_F(DoorTest, AnOpeningTurnsTheLeavesARightAngleAwayFromTheUserAndClosingBringsThemBack)
{
    zoltDoor& door = MakeDoor(0);
    ASSERT_EQ(door.leaves.GetCount(), 2);
    auto* leaf1 = static_cast<zoltDoorLeaf*>(door.leaves.GetHead());
    auto* leaf2 = static_cast<zoltDoorLeaf*>(door.leaves.GetTail());
    const rtzyBox closed1 = BoxOf(*leaf1);
    const rtzyBox closed2 = BoxOf(*leaf2);

    for (bool sideA : { true, false }) {
        SCOPED_TRACE(sideA ? "side A" : "side B");
        m_owner->messages.clear();
        ASSERT_EQ(door.RequestOpen(sideA), 1);
        // The loop of count 15 runs 16 steps of pi / 32; the end is told on the tick after the last.
        EXPECT_EQ(TicksUntilStill(), 17);
        // The sign of the turn depends on the side, so only its size is compared.
        EXPECT_NEAR(std::fabs(TurnOf(*leaf1)), 90.0, 1e-3);
        EXPECT_NEAR(std::fabs(TurnOf(*leaf2)), 90.0, 1e-3);
        // Both leaves now stand along the corridor, on the far side from the user.
        for (const rtzyBox& box : { BoxOf(*leaf1), BoxOf(*leaf2) }) {
            // A turned leaf spans 1.0 along z and lies past the plane at 2.5, away from the side
            // it was opened from.
            EXPECT_NEAR(box.max.z - box.min.z, 1.0f, 0.01f);
            if (sideA) {
                EXPECT_GT(box.min.z, 2.45f);
            } else {
                EXPECT_LT(box.max.z, 2.55f);
            }
        }
        ASSERT_EQ(door.RequestClose(sideA), 1);
        EXPECT_EQ(TicksUntilStill(), 17);
        for (auto [leaf, closed] : { std::pair { leaf1, closed1 }, std::pair { leaf2, closed2 } }) {
            const rtzyBox box = BoxOf(*leaf);
            EXPECT_NEAR(box.min.x, closed.min.x, 1e-3f);
            EXPECT_NEAR(box.max.x, closed.max.x, 1e-3f);
            EXPECT_NEAR(box.min.z, closed.min.z, 1e-3f);
            EXPECT_NEAR(box.max.z, closed.max.z, 1e-3f);
            EXPECT_NEAR(TurnOf(*leaf), 0.0, 1e-3);
        }
        // Opening and closing from the same side give that side's two pairs in order.
        const std::vector<int> expected = sideA ? std::vector<int> { 1, 2, 3, 4 } : std::vector<int> { 5, 6, 7, 8 };
        EXPECT_EQ(m_owner->messages, expected);
    }
}

TEST_F(DoorTest, EveryStyleOpensFromBothSidesAndClosesWhereItStarted)
{
    struct Style {
        int style;
        int leaves;
        int axis;
        int ticks;
    };
    // Swinging leaves take 16 steps, the sliding leaf 51; the end is told one tick later.
    for (const Style& expected : { Style { 0, 2, 0, 17 }, { 1, 2, 0, 17 }, { 2, 2, 2, 17 }, { 3, 1, 2, 17 },
             { 4, 1, 0, 52 } }) {
        SCOPED_TRACE(expected.style);
        zoltDoor& door = MakeDoor(expected.style);
        EXPECT_EQ(door.leaves.GetCount(), expected.leaves);
        // There is one collision element for each leaf.
        EXPECT_EQ(door.collisionElements.GetCount(), expected.leaves);
        EXPECT_EQ(door.axis, expected.axis);
        // Only the sliding style is unhinged; the other four swing.
        EXPECT_EQ(door.hinged, expected.style == zoltDoor::kStyleSliding ? 0 : 1);
        // The zone is the leaves' box widened by 1.5 across the door only.
        const float across = expected.axis == 0 ? door.triggerZone.max.z - door.leavesBox.max.z
                                                : door.triggerZone.max.x - door.leavesBox.max.x;
        EXPECT_FLOAT_EQ(across, 1.5f);
        EXPECT_FLOAT_EQ(door.triggerZone.max.y, door.leavesBox.max.y);
        auto* leaf = static_cast<zoltDoorLeaf*>(door.leaves.GetHead());
        const rtzyBox closed = BoxOf(*leaf);
        for (bool sideA : { true, false }) {
            m_owner->messages.clear();
            ASSERT_EQ(door.RequestOpen(sideA), 1);
            EXPECT_EQ(TicksUntilStill(), expected.ticks);
            const rtzyBox opened = BoxOf(*leaf);
            // A swinging leaf stands across its old plane, a sliding one beside its old place.
            const float moved = std::fabs(opened.min.x - closed.min.x) + std::fabs(opened.max.x - closed.max.x)
                + std::fabs(opened.min.z - closed.min.z) + std::fabs(opened.max.z - closed.max.z);
            // The summed shift of the four box edges must exceed 1.5, so a leaf that barely moved
            // fails.
            EXPECT_GT(moved, 1.5f);
            // The collision element follows its leaf.
            rtzyBox element {};
            static_cast<zoltPropElement*>(door.collisionElements.GetHead())->GetCollisionBox(element);
            EXPECT_FLOAT_EQ(element.min.x, opened.min.x);
            EXPECT_FLOAT_EQ(element.max.z, opened.max.z);
            ASSERT_EQ(door.RequestClose(sideA), 1);
            EXPECT_EQ(TicksUntilStill(), expected.ticks);
            const rtzyBox back = BoxOf(*leaf);
            EXPECT_NEAR(back.min.x, closed.min.x, 1e-3f);
            EXPECT_NEAR(back.max.z, closed.max.z, 1e-3f);
            const std::vector<int> messages = sideA ? std::vector<int> { 1, 2, 3, 4 } : std::vector<int> { 5, 6, 7, 8 };
            EXPECT_EQ(m_owner->messages, messages);
        }
    }
}

TEST_F(DoorTest, RequestsWhileMovingAreRefusedSoADoorNeverReverses)
{
    zoltDoor& door = MakeDoor(0);
    EXPECT_EQ(door.RequestClose(true), 1); // closed already: nothing to do, nothing sent
    ASSERT_EQ(door.RequestOpen(true), 1);
    door.Tick();
    // A close request during opening returns 0, so a moving door cannot reverse.
    EXPECT_EQ(door.RequestClose(true), 0);
    EXPECT_EQ(door.RequestOpen(false), 1); // opening counts as open
    TicksUntilStill();
    EXPECT_EQ(door.RequestOpen(true), 1);
    ASSERT_EQ(door.RequestClose(false), 1);
    door.Tick();
    // Likewise, an open request during closing is refused.
    EXPECT_EQ(door.RequestOpen(true), 0);
    TicksUntilStill();
    // Only the first opening and the closing from side B send messages. The requests that find the
    // door already opening or open return 1 but send nothing.
    EXPECT_EQ(m_owner->messages, (std::vector<int> { 1, 2, 7, 8 }));
}

TEST_F(DoorTest, AClickDoorIgnoresItsZoneAndTogglesOnPicks)
{
    zoltDoor& door = MakeDoor(1, kDoorIdBranch);
    door.opensByApproach = 0;
    door.opensByClick = 1;
    // At z = 2.0 the user stands inside the zone, yet the click door stays shut.
    for (int i = 0; i < 5; ++i)
        StandAt(1.25f, 2.0f);
    EXPECT_TRUE(m_owner->messages.empty());

    // A pick point at z = 6 lies on side B, which gives pair 5,6. The later pick at z = 1 closes
    // from side A, which gives pair 3,4.
    EXPECT_EQ(door.OnPick({ 1.25f, 0, 6.0f }), 1); // from side B
    door.Tick();
    EXPECT_EQ(door.OnPick({ 1.25f, 0, 6.0f }), 0); // refused while it moves
    TicksUntilStill();
    EXPECT_EQ(door.OnPick({ 1.25f, 0, 1.0f }), 1); // closes from side A
    TicksUntilStill();
    EXPECT_EQ(m_owner->messages, (std::vector<int> { 5, 6, 3, 4 }));
    EXPECT_EQ(m_owner->ids, (std::vector<int> { 8, 8, 8, 8 }));

    // An approach door takes no clicks.
    door.opensByApproach = 1;
    door.opensByClick = 0;
    // With opensByClick cleared, a pick returns 0 whatever the door's state.
    EXPECT_EQ(door.OnPick({ 1.25f, 0, 1.0f }), 0);
}

TEST_F(DoorTest, TheBlockerStopsTheUserOnlyWhileTheDoorCloses)
{
    zoltDoor& door = MakeDoor(0);
    m_user->SetPosition(1.25f, 0, 1.0f);
    // Facing +z, the move key walks the user toward the door plane.
    m_user->SetOrientation(0, 0, 1, 0, 1, 0);
    for (int i = 0; i < 30; ++i) {
        m_user->Tick(m_scenes, 25); // standing in the zone: the door opens
        door.Tick();
    }
    ASSERT_EQ(door.open, 1);
    ASSERT_EQ(door.moving, 0);
    // The blocker collides only while the door closes.
    EXPECT_EQ(door.blocker->collidable, 0);
    // Closed while the user stands before it (as when another place takes the door away).
    ASSERT_EQ(door.RequestClose(true), 1);
    // It turns on when the close request is accepted, before the first closing tick.
    EXPECT_EQ(door.blocker->collidable, 1);
    int hits = 0;
    while (door.moving) {
        m_user->SetMoveKey(1);
        m_user->Tick(m_scenes, 25);
        hits += m_user->Collided() ? 1 : 0;
        D3DVECTOR at {};
        m_user->GetPosition(&at);
        // The user's front, the position plus half the 0.5 size, must stay in front of the leaves
        // for the whole closing.
        EXPECT_LT(at.z + 0.25f, door.leavesBox.min.z + 1e-3f);
        door.Tick();
    }
    EXPECT_GT(hits, 0);
    EXPECT_EQ(door.blocker->collidable, 0);
    // When the close ends, both the blocker and the closing flag are cleared.
    EXPECT_FALSE(door.closing);
    // Closed, the user in the zone opens it again and walks through.
    const int hitsBefore = m_owner->hits;
    for (int i = 0; i < 60; ++i) {
        m_user->SetMoveKey(1);
        m_user->Tick(m_scenes, 25);
        door.Tick();
    }
    // The owner's hit total must not change, which shows the open leaves do not stop the walk.
    EXPECT_EQ(m_owner->hits, hitsBefore);
    D3DVECTOR at {};
    m_user->GetPosition(&at);
    EXPECT_GT(at.z, door.leavesBox.max.z);
    // The first pairs are the opening and the forced close. The second opening, from A, ends with
    // a close on B because the user walked through.
    EXPECT_EQ(m_owner->messages, (std::vector<int> { 1, 2, 3, 4, 1, 2, 7, 8 }));
}

TEST_F(DoorTest, ADetachedDoorNeitherTicksNorCollides)
{
    zoltDoor& door = MakeDoor(0);
    // Detaching clears the flag on the door and on its collision elements, and while detached the
    // zone does nothing.
    door.Detach();
    EXPECT_FALSE(door.attached);
    EXPECT_FALSE(static_cast<zoltPropElement*>(door.collisionElements.GetHead())->attached);
    for (int i = 0; i < 5; ++i)
        StandAt(1.25f, 2.0f);
    EXPECT_TRUE(m_owner->messages.empty());
    door.Attach();
    door.Attach(); // once
    EXPECT_TRUE(static_cast<zoltPropElement*>(door.collisionElements.GetHead())->attached);
    for (int i = 0; i < 20; ++i)
        StandAt(1.25f, 2.0f);
    // Only the opening from A is sent, because the user stays in the zone and no close follows.
    EXPECT_EQ(m_owner->messages, (std::vector<int> { 1, 2 }));
}

TEST_F(DoorTest, TheOwnersPropListAndTheOpenDoorCountFollowTheDoor)
{
    zoltObList props;
    zoltDoor& door = MakeDoor(0, kDoorIdBatch, &props);
    EXPECT_EQ(props.GetCount(), 3); // two leaves and the blocker
    EXPECT_NE(props.Find(door.blocker), nullptr);
    ASSERT_EQ(door.RequestOpen(true), 1);
    // The count rises when an open request is accepted and falls when a close request is accepted,
    // not when the swing ends.
    EXPECT_EQ(zoltDoor::openDoorCount, 1);
    TicksUntilStill();
    ASSERT_EQ(door.RequestClose(true), 1);
    EXPECT_EQ(zoltDoor::openDoorCount, 0);
    TicksUntilStill();
    ASSERT_EQ(door.RequestOpen(false), 1);
    EXPECT_EQ(zoltDoor::openDoorCount, 1);
    // Cleared first, so the owner is left holding no pointer to the deleted door.
    m_owner->door = nullptr;
    m_door.reset(); // deleted while open
    EXPECT_EQ(zoltDoor::openDoorCount, 0);
    // Destroying the door removes its three props from the owner's list.
    EXPECT_TRUE(props.IsEmpty());
}

TEST_F(DoorTest, ADoorWithoutItsMeshGroupIsInert)
{
    // Styles outside 0 to 4 make Create return 0.
    for (int style : { -1, 5 }) {
        zoltDoor door;
        EXPECT_EQ(door.Create(m_owner.get(), style, kDoorIdBatch, 0, nullptr), 0);
    }
    zoltPropGroup* group = TheResourcer().groups.Find("270_x_x");
    ASSERT_NE(group, nullptr);
    // Removing the group from the resourcer makes Create fail to find it. The test deletes the
    // group itself at the end.
    TheResourcer().groups.Remove(group);
    {
        zoltObList props;
        zoltDoor door;
        EXPECT_EQ(door.Create(m_owner.get(), 0, kDoorIdBatch, 0, &props), 0);
        door.SetPosition(0.25f, 0, 2.5f);
        door.Attach();
        m_owner->door = &door;
        // A door whose Create failed refuses requests. Standing in its zone and ticking it sends
        // no messages.
        EXPECT_EQ(door.RequestOpen(true), 0);
        for (int i = 0; i < 5; ++i) {
            m_user->SetPosition(1.25f, 0, 2.5f);
            m_user->Tick(m_scenes, 25);
            door.Tick();
        }
        EXPECT_TRUE(m_owner->messages.empty());
        // Cleared before the local door goes out of scope.
        m_owner->door = nullptr;
    }
    delete group;
}

} // namespace zolt::test
