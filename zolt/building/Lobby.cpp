#include "fslib/PlatformTypes.h"

#include "zolt/building/Lobby.h"

#include "zolt/building/FloorKeys.h"


#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"

#include "zolt/common/DebugLog.h"

zoltLobby::zoltLobby() = default;

zoltLobby::~zoltLobby() = default;

int zoltLobby::Init(zoltMessageTarget* mainObject, zoltMessageTarget* alsoMainObject)
{
    owner = mainObject;
    owner2 = alsoMainObject;
    zoltDatabaseManager& database = TheDatabaseManager();
    TheFloorKeys().lobby1 = database.GetDriveKey(1);
    TheFloorKeys().lobby2 = database.GetDriveKey(2);
    initialised = true;
    return 1;
}

bool zoltLobby::HasTwoFloors() const
{
    return TwoLevelLobbies();
}

bool zoltLobby::ChangeToFloor(LONG driveKey, int& level)
{
    const bool twoFloors = HasTwoFloors();
    if (initialised && driveKey != -1 && driveKey == TheFloorKeys().lobby1) {
        level = 0;
    } else if (initialised && twoFloors && driveKey != -1 && driveKey == TheFloorKeys().lobby2) {
        level = 1;
    } else {
        DebugLog("\r\nzoltLobby::ChangeToFloor 2");
        const int index = TheDatabaseManager().FindDriveIndex(driveKey);
        // A key that is no drive is refused on one level as on two; floor 0 has no pair.
        if (index < 0) {
            DebugLog("\r\nzoltLobby::ChangeToFloor refused key:%u", unsigned(driveKey));
            return false;
        }
        if (!twoFloors) {
            DebugLog("\r\nzoltLobby::ChangeToFloor 3");
            TheFloorKeys().lobby1 = driveKey;
            level = 0;
            initialised = true;
            DebugLog("\r\nzoltLobby::ChangeToFloor 4");
        } else {
            zoltFloorPair pair;
            if (!FloorPairOf(index, pair))
                return false;
            DebugLog("\r\nzoltLobby::ChangeToFloor start");
            TheFloorKeys().lobby1 = pair.key1;
            TheFloorKeys().lobby2 = pair.key2;
            level = pair.level;
            DebugLog("\r\nzoltLobby::ChangeToFloor 2");
            initialised = true;
        }
    }
    atGroundLevel = level == 0;
    mapsNeedRefresh = true;
    return true;
}

bool zoltLobby::Create()
{
    built = true;
    return true;
}

void zoltLobby::ShowCorridorDoor(int) { }
