// The lift over five drives (C: floor 0, D: the ground floor 1, up to G: at floor 4): rides in a
// one-level and a two-level lobby with the messages the main object gets, the call glide, and
// the selector's picks.
#include "fslib/PlatformTypes.h"

#include "PlacesFixture.h"

#include "zolt/building/DriveMap3D.h"
#include "zolt/building/Elevator.h"
#include "zolt/building/FloorKeys.h"

#include "zolt/building/Lobby.h"

#include "zolt/world/Config.h"

#include "fslib/tree/FileElement.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"

#include <cmath>

namespace {

using zolt::test::PlacesFixture;

constexpr float kBaseY = 0;

class Elevator : public PlacesFixture {
protected:
    void SetUp() override
    {
        PlacesFixture::SetUp();
        if (!m_haveArtwork)
            GTEST_SKIP() << "built without the artwork generator";
    }
    void TearDown() override
    {
        if (m_lift)
            m_world->DeleteChild(m_lift.get());
        m_lift.reset();
        m_lobby.reset();
        PlacesFixture::TearDown();
    }
    void Build(int floorsPerLobby)
    {
        zoltConfig.SetDrivesPerFloor(floorsPerLobby);
        m_lobby = std::make_unique<zoltLobby>();
        m_lobby->Init(&m_owner, &m_owner);
        m_lift = std::make_unique<zoltElevator>();
        m_lift->Create(&m_owner, m_lobby.get(), 17.4625f, kBaseY, 1.8875f);
        m_world->AddChild(m_lift.get());
        m_lift->Show();
    }
    // Ticks until the ride is over (the start delay passed on the clock); the ticks it took.
    int RideOut(int limit = 2000)
    {
        int ticks = 0;
        do {
            Advance(25);
            m_lift->Tick();
            ++ticks;
        } while ((m_lift->state != 0 || m_lift->requestedState != 0 || m_lift->moving) && ticks < limit);
        return ticks;
    }
    // The messages other than the user's rides, and the sum of the rides.
    std::vector<zolt::test::RecordingOwner::Message> Significant(float& ridden)
    {
        std::vector<zolt::test::RecordingOwner::Message> out;
        ridden = 0;
        for (const auto& m : m_owner.messages) {
            if (m.message == CMDMSG_USER_MOVE_UP)
                ridden += m.moveUp;
            else
                out.push_back(m);
        }
        return out;
    }
    zoltPropElement* SelectorRow(int row)
    {
        char name[8];
        std::snprintf(name, sizeof name, "edr_%02d", row);
        return FindModelElement(m_lift->models, name);
    }

    std::unique_ptr<zoltLobby> m_lobby;
    std::unique_ptr<zoltElevator> m_lift;
};

std::vector<int> Numbers(const std::vector<zolt::test::RecordingOwner::Message>& messages)
{
    std::vector<int> numbers;
    for (const auto& m : messages)
        numbers.push_back(m.message);
    return numbers;
}

TEST_F(Elevator, ThreeFloorsUpInAOneLevelLobby)
{
    Build(1);
    m_lift->MessagePump(SCENEMSG_LIFT_FLOOR, SCENEDATA_LIFT_MOVE,
        MsgObject::Key(FloorKey(4)));
    EXPECT_EQ(TheFloorKeys().lift, FloorKey(4));
    // The start waits a second for the doors.
    Advance(975);
    m_lift->Tick();
    EXPECT_FALSE(m_lift->moving);
    const int ticks = RideOut();
    EXPECT_GT(ticks, 3 * 100);
    float ridden = 0;
    const auto messages = Significant(ridden);
    EXPECT_EQ(Numbers(messages), (std::vector<int> { CMDMSG_LIFT_DEPARTING, CMDMSG_SUSPEND_MOVEMENT, CMDMSG_CHANGE_FLOOR, CMDMSG_CHANGE_FLOOR, CMDMSG_CHANGE_FLOOR, CMDMSG_RESUME_MOVEMENT, CMDMSG_REFRESH, CMDMSG_LIFT_ARRIVED }));
    EXPECT_EQ(messages[2].object.AsKey(), FloorKey(2));
    EXPECT_EQ(messages[3].object.AsKey(), FloorKey(3));
    EXPECT_EQ(messages[4].object.AsKey(), FloorKey(4));
    // The user went up with the car and back with each jump: the same height in the building.
    EXPECT_NEAR(ridden, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_lift->currentY, kBaseY);
    EXPECT_EQ(TheFloorKeys().current, FloorKey(4));
    EXPECT_EQ(m_lift->selectorFloorKey, FloorKey(4));
    EXPECT_EQ(TheFloorKeys().lobby1, FloorKey(4));
}

TEST_F(Elevator, DownAndToTheFloorItIsAt)
{
    Build(1);
    TheFloorKeys().lift = TheFloorKeys().current = FloorKey(3);
    m_lift->MoveToFloor(FloorKey(3));
    EXPECT_TRUE(m_owner.messages.empty()); // already there
    m_lift->MoveToFloor(FloorKey(1));
    RideOut();
    float ridden = 0;
    const auto messages = Significant(ridden);
    EXPECT_EQ(Numbers(messages), (std::vector<int> { CMDMSG_SUSPEND_MOVEMENT, CMDMSG_CHANGE_FLOOR, CMDMSG_CHANGE_FLOOR, CMDMSG_RESUME_MOVEMENT, CMDMSG_REFRESH, CMDMSG_LIFT_ARRIVED }));
    EXPECT_EQ(messages[1].object.AsKey(), FloorKey(2));
    EXPECT_EQ(messages[2].object.AsKey(), FloorKey(1));
    EXPECT_NEAR(ridden, 0.0f, 1e-3f);
}

TEST_F(Elevator, TwoLevelLobbyRidesBetweenThePairsLevels)
{
    Build(2);
    // Ground level of floors 1 and 2 up to floor 2: 3.3 up, one floor change, the lift door stays
    // shut (no arrival message).
    m_lift->MoveToFloor(FloorKey(2));
    RideOut();
    float ridden = 0;
    auto messages = Significant(ridden);
    EXPECT_EQ(Numbers(messages), (std::vector<int> { CMDMSG_SUSPEND_MOVEMENT, CMDMSG_RESUME_MOVEMENT, CMDMSG_REFRESH, CMDMSG_CHANGE_FLOOR }));
    EXPECT_EQ(messages[3].object.AsKey(), FloorKey(2));
    EXPECT_NEAR(ridden, zoltElevator::kLevel, 1e-3f);
    EXPECT_NEAR(m_lift->currentY, kBaseY + zoltElevator::kLevel, 1e-4f);
    EXPECT_FALSE(m_lift->atGroundLevel);
    // From the upper level on to floor 3, the ground level of the next pair.
    m_owner.messages.clear();
    m_lift->MoveToFloor(FloorKey(3));
    RideOut();
    messages = Significant(ridden);
    EXPECT_EQ(Numbers(messages), (std::vector<int> { CMDMSG_SUSPEND_MOVEMENT, CMDMSG_RESUME_MOVEMENT, CMDMSG_REFRESH, CMDMSG_CHANGE_FLOOR }));
    EXPECT_EQ(messages[3].object.AsKey(), FloorKey(3));
    EXPECT_NEAR(ridden, -zoltElevator::kLevel, 1e-3f);
    EXPECT_NEAR(m_lift->currentY, kBaseY, 1e-4f);
    EXPECT_TRUE(m_lift->atGroundLevel);
    EXPECT_EQ(TheFloorKeys().lobby1, FloorKey(3));
    EXPECT_EQ(TheFloorKeys().lobby2, FloorKey(4));
}

TEST_F(Elevator, FloorZeroAndUnknownKeysGiveNoRide)
{
    Build(2);
    m_lift->MoveToFloor(FloorKey(0));
    m_lift->MoveToFloor(987654);
    EXPECT_TRUE(m_owner.messages.empty());
    EXPECT_EQ(TheFloorKeys().lift, FloorKey(1));
    EXPECT_EQ(m_lift->requestedState, 0);
}

TEST_F(Elevator, CalledFromAnotherFloorItGlidesInWithItsDoorsShut)
{
    Build(1);
    TheFloorKeys().current = FloorKey(3); // the user is on floor 3, the car on floor 1
    m_lift->Call(true);
    EXPECT_NEAR(m_lift->currentY, kBaseY - zoltElevator::kLevel, 1e-4f); // comes up from below
    EXPECT_TRUE(m_lift->IsMoving());
    EXPECT_FALSE(m_lift->carDoorsOpen);
    EXPECT_EQ(TheFloorKeys().lift, FloorKey(3));
    EXPECT_EQ(m_lift->selectorFloorKey, FloorKey(3));
    int ticks = 0;
    while (m_lift->IsMoving() && ticks < 500) {
        m_lift->Tick();
        ++ticks;
    }
    EXPECT_NEAR(ticks, 100, 1); // 3.3 in steps of 0.033
    EXPECT_FLOAT_EQ(m_lift->currentY, kBaseY);
    EXPECT_EQ(m_lift->state, 0);
    // The user was not carried, and no ride was announced.
    EXPECT_TRUE(m_owner.messages.empty());
    // From above when the car is higher up.
    TheFloorKeys().current = FloorKey(2);
    m_lift->Call(true);
    EXPECT_NEAR(m_lift->currentY, kBaseY + zoltElevator::kLevel, 1e-4f);
}

TEST_F(Elevator, SelectorPicksRideButAreIgnoredWhileTheCarMoves)
{
    Build(1);
    // The selector's drive map draws floor 2 on one of its rows.
    int rowOfFloor2 = -1;
    for (int row = 0; row < 9 && rowOfFloor2 < 0; ++row)
        if (const CFileElement* drive = m_lift->selector.GetMap()->View().GetVisibleItem(row))
            if (drive->GetKey() == FloorKey(2))
                rowOfFloor2 = row;
    ASSERT_GE(rowOfFloor2, 0);
    zoltPropElement* row2 = SelectorRow(rowOfFloor2);
    ASSERT_NE(row2, nullptr);
    EXPECT_TRUE(m_lift->OnPick(static_cast<rtzyPropElement*>(row2), 0));
    EXPECT_EQ(TheFloorKeys().lift, FloorKey(2));
    EXPECT_EQ(m_owner.Count(CMDMSG_LIFT_DEPARTING), 1);
    Advance(1000);
    m_lift->Tick();
    m_lift->Tick();
    ASSERT_TRUE(m_lift->IsMoving());
    EXPECT_FALSE(m_lift->OnPick(static_cast<rtzyPropElement*>(SelectorRow(3)), 0));
    EXPECT_FALSE(m_lift->OnPickDblClk(static_cast<rtzyPropElement*>(SelectorRow(3))));
    EXPECT_EQ(m_owner.Count(CMDMSG_LIFT_DEPARTING), 1);
    RideOut();
    // A wall of the car is not the selector's.
    zoltPropElement* wall = FindModelElement(m_lift->models, "WALL_l");
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(m_lift->OnPick(static_cast<rtzyPropElement*>(wall), 0));
    EXPECT_EQ(wall->kind, zoltElevator::kPickWall);
}

TEST_F(Elevator, CarDoorsSlideOpenAndShutWithTheLiftTipOnce)
{
    Build(1);
    zoltConfig.SetSkillMode(1);
    m_lift->Open();
    EXPECT_TRUE(m_lift->carDoorsOpen);
    m_lift->Close(true); // refused while the doors move
    EXPECT_TRUE(m_lift->carDoorsOpen);
    int ticks = 0;
    do {
        m_lift->Tick();
        ++ticks;
    } while (m_lift->CarDoorsMoving() && ticks < 500);
    EXPECT_GE(ticks, 101);
    EXPECT_LE(ticks, 102);
    m_lift->Close(true);
    EXPECT_EQ(m_owner.Count(CMDMSG_SHOW_TUTORIAL), 1);
    EXPECT_EQ(m_owner.messages.back().data, 42);
    RideOut();
    m_lift->Open();
    RideOut();
    m_lift->Close(true);
    EXPECT_EQ(m_owner.Count(CMDMSG_SHOW_TUTORIAL), 1);
}

} // namespace
