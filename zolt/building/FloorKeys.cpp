#include "zolt/building/FloorKeys.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"

bool FloorPairOf(int floorIndex, zoltFloorPair& pair)
{
    // The index comes from a key lookup, which answers -1 for a key that is no drive; and the
    // database manager maps any index below 1 onto the first drive, so such an index would give
    // a pair of drives that does not hold the key at all.
    if (floorIndex < 1)
        return false;
    const int level = (floorIndex - 1) % 2;
    zoltDatabaseManager& database = TheDatabaseManager();
    pair.key1 = database.GetDriveKey(floorIndex - level);
    pair.key2 = database.GetDriveKey(floorIndex + 1 - level);
    pair.level = level;
    return true;
}

// A floor word of 0 or below (a damaged record) counts as one level, the default.
bool TwoLevelLobbies()
{
    return zoltConfig.DrivesPerFloor() > 1;
}
