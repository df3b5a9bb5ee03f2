// The lift lobby over five drives (C: floor 0, D: the ground floor 1, up to G: at floor 4), with
// the real lift and lobby: floor pairs and rebuilds, the foyer passage, the call button, and the
// entrance doors' messages.
#include "fslib/PlatformTypes.h"

#include "PlacesFixture.h"

#include "zolt/building/Door.h"
#include "zolt/building/Elevator.h"
#include "zolt/building/ElevatorAnteroom.h"
#include "zolt/building/FloorKeys.h"
#include "zolt/building/Lobby.h"

#include "zolt/world/Config.h"
#include "zolt/world/Model.h"
#include "zolt/world/PropElement.h"

#include "rtzy/rtzyTexture.h"

namespace {

using zolt::test::PlacesFixture;

// Builds a lobby, a lift car and the lift lobby on top of them, the way the main object builds the
// world, and records the owner's messages so each test can check what the lift lobby asks for.
class LiftLobby : public PlacesFixture {
protected:
    // Tests are skipped when the artwork generator is unavailable, since the lift lobby's models
    // come from that artwork.
    void SetUp() override
    {
        PlacesFixture::SetUp();
        if (!m_haveArtwork)
            GTEST_SKIP() << "built without the artwork generator";
    }
    void TearDown() override
    {
        // Both scenes are taken out of the world before their owning pointers are reset, so the
        // world never keeps a freed child; the null check covers tests that were skipped before
        // Build ran.
        for (zoltScene* scene : { static_cast<zoltScene*>(m_liftLobby.get()), static_cast<zoltScene*>(m_lift.get()) })
            if (scene)
                m_world->DeleteChild(scene);
        m_liftLobby.reset();
        m_lift.reset();
        m_lobby.reset();
        PlacesFixture::TearDown();
    }
    // As the main object builds the world.
    void Build(int floorsPerLobby)
    {
        // The drives-per-floor setting must be in place before the lobby and the lift lobby are
        // built, because it decides the floor pairs: with 2, floors 1 and 2 share one lift lobby
        // and floors 3 and 4 share another, while floor 0 belongs to no pair.
        zoltConfig.SetDrivesPerFloor(floorsPerLobby);
        m_lobby = std::make_unique<zoltLobby>();
        m_lobby->Init(&m_owner, &m_owner);
        m_lift = std::make_unique<zoltElevator>();
        // The car's position matches the point that the rendering test looks at when it faces the
        // lift.
        m_lift->Create(&m_owner, m_lobby.get(), 17.4625, 0, 1.8875);
        m_world->AddChild(m_lift.get());
        m_liftLobby = std::make_unique<zoltElevatorAnteroom>();
        ASSERT_TRUE(m_liftLobby->Init(&m_owner, m_lift.get(), 16.2125f, 0, 5));
        m_world->AddChild(m_liftLobby.get());
        // Every test starts on ground floor 1 with the lift lobby hidden, so Show or ShowDoors has
        // to be called before anything is drawn.
        m_liftLobby->SetFloor(FloorKey(1));
        m_liftLobby->Hide();
    }
    // A level of 0 searches the ground floor's models, and any other level searches the upper
    // floor's models.
    zoltModel* Model(const char* name, int level = 0)
    {
        return FindModel(level == 0 ? m_liftLobby->groundModels : m_liftLobby->upperModels, name);
    }
    // Returns an empty name when the element or its texture is missing, so a texture comparison
    // fails instead of dereferencing null.
    static std::string TextureOf(const rtzyPropElement* element)
    {
        return element && element->GetTexture() ? element->GetTexture()->GetName() : std::string();
    }

    std::unique_ptr<zoltLobby> m_lobby;
    std::unique_ptr<zoltElevator> m_lift;
    std::unique_ptr<zoltElevatorAnteroom> m_liftLobby;
};

// With pairs (1,2) and (3,4), moving from floor 2 to floor 1 stays in the same pair and keeps the
// build, while floor 4 switches to pair (3,4) and rebuilds; the second floor of a pair is the
// upper level.
TEST_F(LiftLobby, FloorPairsRebuildOnlyForAnotherPair)
{
    Build(2);
    EXPECT_EQ(m_liftLobby->floorKey1, FloorKey(1));
    EXPECT_EQ(m_liftLobby->floorKey2, FloorKey(2));
    m_liftLobby->ShowDoors();
    ASSERT_TRUE(m_liftLobby->built);
    zoltDoor* groundEntrance = m_liftLobby->entranceDoors[0];
    zoltDoor* upperEntrance = m_liftLobby->entranceDoors[1];
    ASSERT_NE(upperEntrance, nullptr);
    struct Case {
        int floor;
        int key1Floor;
        int key2Floor;
        bool ground;
        bool rebuilt;
    };
    for (const Case& c : { Case { 2, 1, 2, false, false }, Case { 1, 1, 2, true, false }, Case { 4, 3, 4, false, true },
             Case { 3, 3, 4, true, false } }) {
        // A rebuild clears built, so the doors are shown again on each pass before the next floor
        // change is checked.
        m_liftLobby->ShowDoors(); // built again after a rebuild
        m_liftLobby->SetFloor(FloorKey(c.floor));
        EXPECT_EQ(m_liftLobby->floorKey1, FloorKey(c.key1Floor)) << c.floor;
        EXPECT_EQ(m_liftLobby->floorKey2, FloorKey(c.key2Floor)) << c.floor;
        EXPECT_EQ(m_liftLobby->atGroundLevel, c.ground) << c.floor;
        EXPECT_EQ(m_liftLobby->currentProps, c.ground ? &m_liftLobby->groundProps : &m_liftLobby->upperProps);
        // A rebuild destroys all but the entrance doors, which are kept.
        EXPECT_EQ(!m_liftLobby->built, c.rebuilt) << c.floor;
        EXPECT_EQ(m_liftLobby->entranceDoors[0], groundEntrance);
        EXPECT_EQ(m_liftLobby->entranceDoors[1], upperEntrance);
    }
    // Floor 0 and a key that is no drive: refused, nothing changes.
    for (LONG key : { FloorKey(0), LONG(987654) }) {
        int level = -7;
        EXPECT_FALSE(m_liftLobby->ChangeToFloor(key, level));
        EXPECT_EQ(level, -7);
        // The last case moved to floor 3, so the pair still starts at floor 3 after the refused
        // keys.
        EXPECT_EQ(m_liftLobby->floorKey1, FloorKey(3));
    }
}

// With a single floor per lobby there is no upper level, so its doors and models are absent, floor
// 0 is accepted, and the second key stays -1.
TEST_F(LiftLobby, OneLevelHasNoUpperLevelAndTakesAnyDrive)
{
    Build(1);
    m_liftLobby->ShowDoors();
    EXPECT_EQ(m_liftLobby->entranceDoors[1], nullptr);
    EXPECT_EQ(m_liftLobby->liftDoors[1], nullptr);
    EXPECT_TRUE(m_liftLobby->upperModels.IsEmpty());
    m_liftLobby->SetFloor(FloorKey(0));
    EXPECT_EQ(m_liftLobby->floorKey1, FloorKey(0));
    EXPECT_EQ(m_liftLobby->floorKey2, -1);
    int level = 0;
    EXPECT_FALSE(m_liftLobby->ChangeToFloor(987654, level));
}

TEST_F(LiftLobby, TheFoyerPassageIsOpenAndSignedOnlyOnTheGroundFloor)
{
    Build(1);
    m_liftLobby->Show();
    // The plug is detached on the ground floor, which leaves the foyer passage open; the sign is
    // attached there, and showing the lift lobby sends exactly one scene notification that asks
    // for the foyer doors.
    EXPECT_FALSE(Model("eplug_foy")->attached);
    EXPECT_TRUE(Model("ij1_foysign")->attached);
    ASSERT_EQ(m_owner.Count(CMDMSG_SCENE_NOTIFY), 1);
    EXPECT_EQ(m_owner.messages.front().data, CMDDATA_SHOW_FOYER_DOORS);
    // The car stands on this floor: it shows with its lobby.
    EXPECT_FALSE(m_lift->hidden);
    m_liftLobby->Hide();
    EXPECT_EQ(m_owner.messages.back().data, CMDDATA_HIDE_FOYER_DOORS);
    EXPECT_TRUE(m_lift->hidden);

    m_owner.messages.clear();
    // The current floor is moved to 2 while the car is still at floor 1; here the plug closes the
    // passage, the sign disappears, no notification is sent, and the car stays hidden.
    TheFloorKeys().current = FloorKey(2);
    m_liftLobby->SetFloor(FloorKey(2));
    m_liftLobby->Show();
    EXPECT_TRUE(Model("eplug_foy")->attached);
    EXPECT_FALSE(Model("ij1_foysign")->attached);
    EXPECT_EQ(m_owner.Count(CMDMSG_SCENE_NOTIFY), 0);
    EXPECT_TRUE(m_lift->hidden); // the car is on floor 1
}

TEST_F(LiftLobby, CallButtonOpensAtOnceOrCallsTheCar)
{
    Build(1);
    m_liftLobby->Show();
    zoltPropElement* button = FindModelElement(m_liftLobby->groundModels, "el_call");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->kind, zoltElevatorAnteroom::kPickCallButton);
    EXPECT_EQ(TextureOf(button), "el_ar_off.bmp");
    zoltDoor* liftDoor = m_liftLobby->liftDoors[0];
    EXPECT_TRUE(liftDoor->locked);
    // The car is here: the lift door opens at once.
    EXPECT_TRUE(m_liftLobby->OnPick(static_cast<rtzyPropElement*>(button), 0));
    EXPECT_FALSE(liftDoor->locked);
    EXPECT_EQ(liftDoor->open, 1);
    for (int i = 0; i < 60; ++i)
        m_liftLobby->Tick();

    // On another floor the car is called and the button lights until it has come.
    m_liftLobby->Hide();
    TheFloorKeys().current = FloorKey(3);
    m_liftLobby->SetFloor(FloorKey(3));
    m_liftLobby->Show();
    button = FindModelElement(m_liftLobby->groundModels, "el_call");
    liftDoor = m_liftLobby->liftDoors[0];
    EXPECT_TRUE(liftDoor->locked);
    // On floor 3 the call sends the lift to floor 3 and lights the button until the car arrives.
    m_liftLobby->CallButton();
    EXPECT_TRUE(m_liftLobby->callPending);
    EXPECT_EQ(TextureOf(button), "el_ar_on.bmp");
    EXPECT_EQ(TheFloorKeys().lift, FloorKey(3));
    int ticks = 0;
    // The loop is capped at 300 ticks so a car that never arrives fails the test instead of
    // hanging it.
    while (m_liftLobby->callPending && ticks < 300) {
        m_lift->Tick();
        m_liftLobby->Tick();
        ++ticks;
    }
    EXPECT_FALSE(m_liftLobby->callPending);
    EXPECT_EQ(TextureOf(button), "el_ar_off.bmp");
    EXPECT_FALSE(liftDoor->locked);
    // The arriving car ends at height 0, the same height the car was created at.
    EXPECT_NEAR(m_lift->currentY, 0.0f, 1e-4f);
}

TEST_F(LiftLobby, EntranceDoorMessagesShowAndHideTheLobbyAndTheLiftLobby)
{
    Build(1);
    m_liftLobby->ShowDoors();
    zoltDoor* entrance = m_liftLobby->entranceDoors[0];
    // Opening the entrance from side B shows the lift lobby; after that, opening and closing from
    // side A send show-lobby and hide-lobby in that order.
    m_liftLobby->DoorMessage(kDoorIdLiftLobbyGround, DOORMSG_OPEN_B, entrance);
    EXPECT_FALSE(m_liftLobby->hidden);
    m_owner.messages.clear();
    m_liftLobby->DoorMessage(kDoorIdLiftLobbyGround, DOORMSG_OPEN_A, entrance);
    m_liftLobby->DoorMessage(kDoorIdLiftLobbyGround, DOORMSG_CLOSED_A, entrance);
    ASSERT_EQ(m_owner.messages.size(), 2u);
    EXPECT_EQ(m_owner.messages[0].data, CMDDATA_SHOW_LOBBY);
    EXPECT_EQ(m_owner.messages[1].data, CMDDATA_HIDE_LOBBY);
    EXPECT_TRUE(entrance->attached);
    // Closing the entrance from side B hides the lift lobby and its foyer doors, but the entrance
    // door stays attached because it can still be seen from the lobby.
    m_liftLobby->DoorMessage(kDoorIdLiftLobbyGround, DOORMSG_CLOSED_B, entrance);
    EXPECT_TRUE(m_liftLobby->hidden);
    EXPECT_TRUE(entrance->attached); // still seen from the lobby
    EXPECT_EQ(m_owner.messages.back().data, CMDDATA_HIDE_FOYER_DOORS);
}

} // namespace

namespace {

// The lift is opened and both scenes run for 120 ticks, then three views are rendered into the
// pictures folder; only the lift view checks that its centre pixel is not black.
TEST_F(LiftLobby, WhatAPersonSeesInTheLiftLobbyOfTheGroundFloor)
{
    Build(1);
    m_liftLobby->Show();
    m_liftLobby->OpenLift();
    for (int i = 0; i < 120; ++i) {
        m_lift->Tick();
        m_liftLobby->Tick();
    }
    const std::filesystem::path out = ZOLT_PICTURES_DIR;
    // From the entrance, towards the lift; then back towards the foyer passage and its sign.
    ASSERT_TRUE(Render({ 15.9f, 1.5f, 6.25f }, { 17.4625f, 1.4f, 1.8875f }, out / "liftlobby_lift.png"));
    EXPECT_NE(ColorAt(kWidth / 2, kHeight / 2), 0u);
    ASSERT_TRUE(Render({ 17.0f, 1.5f, 4.0f }, { 19.0f, 1.5f, 6.0f }, out / "liftlobby_foyer.png"));
    // Inside the car, at its selector.
    ASSERT_TRUE(Render({ 16.9f, 1.5f, 1.3f }, { 18.56f, 1.45f, 0.79f }, out / "lift_inside.png"));
}

} // namespace
