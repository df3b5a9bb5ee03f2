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
    zoltFloorKeys& keys = TheFloorKeys();
    zoltDatabaseManager& database = TheDatabaseManager();
    keys.lobby1 = database.GetDriveKey(1);
    keys.lobby2 = database.GetDriveKey(2);
    initialised = true;
    return 1;
}

// One setting decides the levels for the lobby, the lift lobby and the lift alike: the floor
// word above 1. A word of 0 or below (a damaged record) is one level, as the default.
bool zoltLobby::HasTwoFloors() const
{
    return zoltConfig.DrivesPerFloor() > 1;
}

bool zoltLobby::ChangeToFloor(LONG driveKey, int& level)
{
    zoltFloorKeys& keys = TheFloorKeys();
    const bool twoFloors = HasTwoFloors();
    if (initialised && driveKey != -1 && driveKey == keys.lobby1) {
        level = 0;
    } else if (initialised && twoFloors && driveKey != -1 && driveKey == keys.lobby2) {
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
            keys.lobby1 = driveKey;
            level = 0;
            initialised = true;
            DebugLog("\r\nzoltLobby::ChangeToFloor 4");
        } else {
            zoltFloorPair pair;
            if (!FloorPairOf(index, pair))
                return false;
            DebugLog("\r\nzoltLobby::ChangeToFloor start");
            keys.lobby1 = pair.key1;
            keys.lobby2 = pair.key2;
            level = pair.level;
            DebugLog("\r\nzoltLobby::ChangeToFloor 2");
            initialised = true;
        }
    }
    atGroundLevel = level == 0;
    mapsNeedRefresh = true;
    return true;
}
