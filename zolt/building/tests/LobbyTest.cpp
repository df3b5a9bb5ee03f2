// The lobby and its anterooms over five drives (C: floor 0, D: the ground floor 1, up to G: at
// floor 4): floor pairs, the doors and anterooms it builds, the requests it turns into the main
// object's messages, the video wall, the passages' locks and the transport to the far anteroom.
#include "fslib/PlatformTypes.h"

#include "PlacesFixture.h"

#include "zolt/building/Anteroom.h"
#include "zolt/building/Door.h"
#include "zolt/building/FloorKeys.h"
#include "zolt/building/Lobby.h"
#include "zolt/building/VideoWall.h"

#include "zolt/shell/MainGlobals.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/User.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Registry.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using zolt::test::PlacesFixture;

class Lobby : public PlacesFixture {
protected:
    void SetUp() override
    {
        PlacesFixture::SetUp();
        if (!m_haveArtwork)
            GTEST_SKIP() << "built without the artwork generator";
    }
    void TearDown() override
    {
        TheUser() = nullptr;
        if (m_user)
            m_world->DeleteChild(m_user.get());
        m_user.reset();
        if (m_lobby)
            m_world->DeleteChild(m_lobby.get());
        m_lobby.reset();
        PlacesFixture::TearDown();
    }
    void Build(int floorsPerLobby)
    {
        zoltConfig.SetDrivesPerFloor(floorsPerLobby);
        m_lobby = std::make_unique<zoltLobby>();
        m_lobby->Init(&m_owner, &m_owner);
        m_world->AddChild(m_lobby.get());
        ASSERT_TRUE(m_lobby->Create());
    }
    zoltAnteroom* Room(int kind) { return m_lobby->anterooms.Find(kind); }
    zoltDoor* LobbyDoor(int id)
    {
        for (POSITION p = m_lobby->doors.GetHeadPosition(); p;) {
            auto* door = static_cast<zoltDoor*>(m_lobby->doors.GetNext(p));
            if (door->id == id)
                return door;
        }
        return nullptr;
    }

    std::unique_ptr<zoltLobby> m_lobby;
    std::unique_ptr<zoltUser> m_user;
};

TEST_F(Lobby, ChangeToFloorTakesPairsOrAnyDriveWithOneFloor)
{
    Build(2);
    struct Case {
        int floor;
        int key1Floor;
        int key2Floor;
        int level;
    };
    for (const Case& c : { Case { 3, 3, 4, 0 }, Case { 4, 3, 4, 1 }, Case { 2, 1, 2, 1 }, Case { 1, 1, 2, 0 } }) {
        int level = -1;
        ASSERT_TRUE(m_lobby->ChangeToFloor(FloorKey(c.floor), level)) << c.floor;
        EXPECT_EQ(TheFloorKeys().lobby1, FloorKey(c.key1Floor)) << c.floor;
        EXPECT_EQ(TheFloorKeys().lobby2, FloorKey(c.key2Floor)) << c.floor;
        EXPECT_EQ(level, c.level) << c.floor;
        EXPECT_EQ(m_lobby->atGroundLevel, c.level == 0);
    }
    // No pair holds floor 0, and an unknown key is no floor: both refused, nothing changed.
    for (LONG key : { FloorKey(0), LONG(987654), LONG(-1) }) {
        int level = -1;
        EXPECT_FALSE(m_lobby->ChangeToFloor(key, level));
        EXPECT_EQ(TheFloorKeys().lobby1, FloorKey(1));
    }
    // One floor to a lobby: any drive is the only floor, floor 0 too; unknown keys are not.
    zoltConfig.SetDrivesPerFloor(1);
    int level = -1;
    ASSERT_TRUE(m_lobby->ChangeToFloor(FloorKey(0), level));
    EXPECT_EQ(TheFloorKeys().lobby1, FloorKey(0));
    EXPECT_EQ(level, 0);
    EXPECT_FALSE(m_lobby->ChangeToFloor(987654, level));
}

TEST_F(Lobby, BuildsFiveDoorsWithTheirAnterooms)
{
    Build(1);
    ASSERT_EQ(m_lobby->doors.GetCount(), 5u);
    ASSERT_EQ(m_lobby->anterooms.GetCount(), 5u);
    for (int id = 1; id <= 5; ++id) {
        zoltDoor* door = LobbyDoor(id);
        ASSERT_NE(door, nullptr) << id;
        auto* room = reinterpret_cast<zoltAnteroom*>(door->userDatum);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->kind, 2 * id - 1);
        EXPECT_EQ(room->lobbyDoor, door);
        // The passages' own doors wait until the user is inside.
        EXPECT_EQ(room->ownDoor->locked, room->sideFlag == 1) << id;
    }
    EXPECT_EQ(m_lobby->floorAnteroom, Room(ANTEROOM_FLOOR));
    EXPECT_FLOAT_EQ(Room(ANTEROOM_RECENT_PASSAGE)->z, -0.6125f - 5.0f);
    EXPECT_EQ(Room(ANTEROOM_FLOOR)->GetFloorKey(), FloorKey(1));
    EXPECT_EQ(Room(ANTEROOM_STARTMENU)->GetFloorKey(), -1);
    EXPECT_EQ(m_lobby->anterooms.Find(ANTEROOM_FLOOR_UPPER), nullptr);
    EXPECT_NE(LogText().find("couldn't find AnteroomID:2"), std::string::npos);

    // What the control panel reads of a picked leaf: the floor behind the floor's doors only.
    const auto leafOwner = [](zoltDoor* door) {
        auto* leaf = static_cast<zoltProp*>(door->leaves.GetHead());
        return dynamic_cast<const zoltDoorLeafOwner*>(leaf->owner);
    };
    const zoltDoorLeafOwner* lobbyDoor = leafOwner(LobbyDoor(1));
    ASSERT_NE(lobbyDoor, nullptr);
    EXPECT_EQ(lobbyDoor->GetDoorId(), 1);
    EXPECT_EQ(lobbyDoor->GetFloorKey(), FloorKey(1));
    EXPECT_EQ(lobbyDoor->GetFolderKey(), -1);
    const zoltDoorLeafOwner* ownDoor = leafOwner(Room(ANTEROOM_FLOOR)->ownDoor);
    ASSERT_NE(ownDoor, nullptr);
    EXPECT_EQ(ownDoor->GetDoorId(), kDoorIdAnteroom);
    EXPECT_EQ(ownDoor->GetFloorKey(), FloorKey(1));
    EXPECT_EQ(leafOwner(Room(ANTEROOM_STARTMENU)->ownDoor)->GetFloorKey(), -1);
}

TEST_F(Lobby, RequestsBecomeTheMainObjectsMessages)
{
    Build(1);
    struct Case {
        int request;
        int id;
        int message;
        int data;
    };
    for (const Case& c : { Case { SCENEMSG_LOBBY_FLOOR_CORRIDOR, 3, CMDMSG_OPEN_FLOOR_CORRIDOR, CMDDATA_LOWER_LEVEL },
             Case { SCENEMSG_LOBBY_FLOOR_CORRIDOR, 4, CMDMSG_OPEN_FLOOR_CORRIDOR, CMDDATA_UPPER_LEVEL },
             Case { SCENEMSG_LOBBY_STARTMENU_CORRIDOR, 3, CMDMSG_OPEN_STARTMENU_CORRIDOR, CMDDATA_LOWER_LEVEL },
             Case { SCENEMSG_LOBBY_RECENT_CORRIDOR, 3, CMDMSG_OPEN_RECENT_CORRIDOR, CMDDATA_LOWER_LEVEL },
             Case { SCENEMSG_LOBBY_FAVORITES_CORRIDOR, 3, CMDMSG_OPEN_FAVORITES_CORRIDOR, CMDDATA_LOWER_LEVEL },
             Case { SCENEMSG_LOBBY_CLOSE_BROWSER, 0, CMDMSG_CLOSE_BROWSER, 0 } }) {
        m_owner.messages.clear();
        m_lobby->MessagePump(c.request, c.id, MsgObject::Key(1234));
        ASSERT_EQ(m_owner.messages.size(), 1u) << c.request;
        EXPECT_EQ(m_owner.messages[0].message, c.message);
        EXPECT_EQ(m_owner.messages[0].data, c.data);
        EXPECT_EQ(m_owner.messages[0].object, c.message == CMDMSG_CLOSE_BROWSER ? MsgObject() : MsgObject::Key(1234));
    }
}

TEST_F(Lobby, TheFloorAnteroomsDoorOpensTheFloorsCorridorAndClosesIt)
{
    Build(1);
    zoltAnteroom* room = Room(ANTEROOM_FLOOR);
    room->DoorMessage(kDoorIdAnteroom, DOORMSG_OPEN_A, room->ownDoor);
    ASSERT_EQ(m_owner.messages.size(), 1u);
    EXPECT_EQ(m_owner.messages[0].message, CMDMSG_OPEN_FLOOR_CORRIDOR);
    EXPECT_EQ(m_owner.messages[0].data, CMDDATA_LOWER_LEVEL);
    EXPECT_EQ(m_owner.messages[0].object.AsKey(), FloorKey(1));
    // Closed behind the user in the corridor: the browser stays.
    room->DoorMessage(kDoorIdAnteroom, DOORMSG_CLOSED_B, room->ownDoor);
    EXPECT_EQ(m_owner.messages.size(), 1u);
    // Closed with the user back inside: the browser goes.
    room->DoorMessage(kDoorIdAnteroom, DOORMSG_CLOSED_A, room->ownDoor);
    ASSERT_EQ(m_owner.messages.size(), 2u);
    EXPECT_EQ(m_owner.messages[1].message, CMDMSG_CLOSE_BROWSER);
}

TEST_F(Lobby, StartMenuCorridorOpensOnlyForAFolderInTheTree)
{
    Build(1);
    zoltAnteroom* startMenu = Room(ANTEROOM_STARTMENU);
    CFileElement* folder = nullptr;
    ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath("C:\\Windows\\Start Menu", folder), 0);
    startMenu->DoorMessage(kDoorIdAnteroom, DOORMSG_OPEN_A, startMenu->ownDoor);
    ASSERT_EQ(m_owner.messages.size(), 1u);
    EXPECT_EQ(m_owner.messages[0].message, CMDMSG_OPEN_STARTMENU_CORRIDOR);
    EXPECT_EQ(m_owner.messages[0].data, CMDDATA_LOWER_LEVEL);
    EXPECT_EQ(m_owner.messages[0].object.AsKey(), folder->GetKey());
    // A Start Menu the registry names but the tree does not hold: the door opens onto nothing.
    std::ofstream(Host("C:\\Windows\\Registry.ini"))
        << "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\n"
           "Start Menu=C:\\Windows\\Gone\n";
    win32::ReloadRegistry();
    m_owner.messages.clear();
    startMenu->DoorMessage(kDoorIdAnteroom, DOORMSG_OPEN_A, startMenu->ownDoor);
    EXPECT_TRUE(m_owner.messages.empty());
    // The far anteroom entered without a passage opens nothing and asks for no closing.
    zoltAnteroom* far = Room(ANTEROOM_FAR);
    far->DoorMessage(kDoorIdAnteroom, DOORMSG_OPEN_A, far->ownDoor);
    far->DoorMessage(kDoorIdAnteroom, DOORMSG_CLOSED_A, far->ownDoor);
    EXPECT_TRUE(m_owner.messages.empty());
}

TEST_F(Lobby, AMissingStartMenuKeepsItsAnteroomShut)
{
    // A PC without a Start Menu: the registry names none.
    std::ofstream(Host("C:\\Windows\\Registry.ini"))
        << "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\n"
           "Favorites=C:\\Windows\\Favorites\nRecent=C:\\Windows\\Recent\n";
    win32::ReloadRegistry();
    Build(1);
    EXPECT_TRUE(m_lobby->startMenuMissing);
    EXPECT_TRUE(Room(ANTEROOM_STARTMENU)->ownDoor->locked);
    EXPECT_FALSE(Room(ANTEROOM_FLOOR)->ownDoor->locked);
}

TEST_F(Lobby, PassageDoorsLockAndUnlockWithTheLobbyDoor)
{
    Build(1);
    zoltDoor* door = LobbyDoor(3);
    zoltAnteroom* passage = Room(ANTEROOM_RECENT_PASSAGE);
    // The user walks in from the lobby and the lobby door closes behind: the passage opens.
    m_lobby->DoorMessage(3, DOORMSG_OPEN_B, door);
    EXPECT_FALSE(passage->hidden);
    m_lobby->DoorMessage(3, DOORMSG_CLOSED_B, door);
    EXPECT_TRUE(passage->hidden);
    m_lobby->DoorMessage(3, DOORMSG_OPEN_A, door);
    EXPECT_TRUE(passage->ownDoor->locked);
    EXPECT_EQ(m_owner.messages.back().data, CMDDATA_SHOW_LOBBY);
    m_lobby->DoorMessage(3, DOORMSG_CLOSED_A, door);
    EXPECT_FALSE(passage->ownDoor->locked);
    EXPECT_FALSE(passage->hidden);
    EXPECT_EQ(m_owner.messages.back().data, CMDDATA_HIDE_LOBBY);
    // Doors 1 and 2 show their anterooms while open from the lobby.
    zoltAnteroom* floor = Room(ANTEROOM_FLOOR);
    m_lobby->DoorMessage(1, DOORMSG_OPEN_A, LobbyDoor(1));
    EXPECT_FALSE(floor->hidden);
    m_lobby->DoorMessage(1, DOORMSG_CLOSED_A, LobbyDoor(1));
    EXPECT_TRUE(floor->hidden);
}

TEST_F(Lobby, ThePassageTransportsTheUserToTheFarAnteroomAndBack)
{
    Build(1);
    m_user = std::make_unique<zoltUser>();
    ASSERT_TRUE(m_user->Create(*m_world, 0.6f, 0.6f, 0.6f, zoltUserSettings {}));
    TheUser() = m_user.get();
    m_user->SetPosition(11.0f, 0, -4.0f); // half a metre left of and a metre beyond the reference
    zoltAnteroom* passage = Room(ANTEROOM_RECENT_PASSAGE);
    passage->DoorMessage(kDoorIdAnteroom, DOORMSG_OPEN_B, passage->ownDoor);
    zoltAnteroom* far = Room(ANTEROOM_FAR);
    EXPECT_EQ(far->returnKind, ANTEROOM_RECENT_PASSAGE);
    EXPECT_EQ(far->returnId, ANTEROOM_RECENT_PASSAGE);
    EXPECT_FALSE(far->hidden);
    D3DVECTOR at {};
    m_user->GetPosition(&at);
    EXPECT_NEAR(at.x, 7.5f, 1e-4f);
    EXPECT_NEAR(at.z, 23.5f, 1e-4f);
    D3DVECTOR direction {};
    D3DVECTOR up {};
    m_user->GetOrientation(&direction, &up);
    EXPECT_NEAR(direction.z, -1.0f, 1e-4f); // turned half round
    // The Recent corridor opens from there (when the folder is in the tree)...
    m_owner.messages.clear();
    far->DoorMessage(kDoorIdAnteroom, DOORMSG_CLOSED_A, far->ownDoor);
    ASSERT_EQ(m_owner.messages.size(), 1u);
    EXPECT_EQ(m_owner.messages[0].message, CMDMSG_CLOSE_BROWSER);
    // ...and lobby door 5 opened from inside takes the user back.
    m_lobby->DoorMessage(5, DOORMSG_OPEN_B, LobbyDoor(5));
    EXPECT_TRUE(far->hidden);
    m_user->GetPosition(&at);
    EXPECT_NEAR(at.x, 11.0f, 1e-4f);
    EXPECT_NEAR(at.z, -4.0f, 1e-4f);
    EXPECT_NE(LogText().find("Going back Recent!"), std::string::npos);
}

TEST_F(Lobby, TheVideoWallCyclesItsSponsorsAndAPickShowsTheOneOnScreen)
{
    Build(1);
    ASSERT_EQ(m_lobby->screens.GetCount(), 1u);
    auto* wall = static_cast<zoltVideoWall*>(m_lobby->screens.GetHead());
    ASSERT_NE(wall->element, nullptr);
    EXPECT_EQ(wall->element->kind, zoltVideoWall::kPickVideoWall);
    // 47 seconds of 25 ms passes: each picture's value in turn, five seconds apart.
    std::vector<int> values;
    std::vector<DWORD> times;
    for (DWORD t = 0; t < 47000; t += 25) {
        m_lobby->Tick();
        if (values.empty() || values.back() != int(wall->element->link)) {
            values.push_back(int(wall->element->link));
            times.push_back(t);
        }
        Advance(25);
    }
    EXPECT_EQ(values, (std::vector<int> { 0, 2, 3, 4, 5, 6, 7, 8, 9, 0 }));
    for (std::size_t i = 1; i < times.size(); ++i) {
        // The wait, and a pass for each of the script's steps.
        EXPECT_GE(times[i] - times[i - 1], DWORD(zoltVideoWall::kPictureTime)) << i;
        EXPECT_LE(times[i] - times[i - 1], DWORD(zoltVideoWall::kPictureTime + 200)) << i;
    }
    EXPECT_TRUE(m_lobby->OnPick(static_cast<rtzyPropElement*>(wall->element), 0));
    ASSERT_FALSE(m_owner.messages.empty());
    EXPECT_EQ(m_owner.messages.back().message, CMDMSG_SHOW_SPONSOR);
    EXPECT_EQ(m_owner.messages.back().data, CMDDATA_SHOW_SPONSOR);
    EXPECT_EQ(m_owner.messages.back().object.As<zoltScreen>(), wall);
}

} // namespace

namespace {

TEST_F(Lobby, WhatAPersonSeesInTheLobby)
{
    Build(1);
    m_lobby->Show();
    m_lobby->DoorMessage(1, DOORMSG_OPEN_A, LobbyDoor(1));
    for (int i = 0; i < 20; ++i) {
        Advance(25);
        m_lobby->Tick();
    }
    const std::filesystem::path out = ZOLT_PICTURES_DIR;
    // From the go-to-start point, along +z towards the corridor anterooms.
    ASSERT_TRUE(Render({ 3.0f, 1.5f, 8.0f }, { 6.0f, 1.5f, 15.5f }, out / "lobby_start.png"));
    EXPECT_NE(ColorAt(kWidth / 2, kHeight / 2), 0u);
    // Back towards the passages, and into the floor's anteroom.
    ASSERT_TRUE(Render({ 6.0f, 1.5f, 12.0f }, { 6.0f, 1.5f, 0.0f }, out / "lobby_passages.png"));
    ASSERT_TRUE(Render({ 3.75f, 1.5f, 14.0f }, { 3.75f, 1.5f, 22.0f }, out / "lobby_anteroom.png"));
}

} // namespace
