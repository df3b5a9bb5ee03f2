#include "zolt/shell/FloorKeys.h"

#include "zolt/world/DatabaseManager.h"

void zoltFloorKeys::Reset()
{
    zoltDatabaseManager& database = TheDatabaseManager();
    ground = current = lift = database.GetDriveKey(1);
    lobby1 = ground;
    lobby2 = database.GetDriveKey(2);
}

zoltFloorKeys& TheFloorKeys()
{
    static auto* keys = new zoltFloorKeys;
    return *keys;
}
