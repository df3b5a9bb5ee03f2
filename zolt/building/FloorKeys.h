#pragma once

// The building's floors as the places share them: the drive of the foyer's floor, the drive the
// user is on, the drive the lift car is at and the two drives the lobby shows (ground and upper
// level). Floors are drives counted from 1 in the database manager's order; -1 is no drive.

#include "fslib/PlatformTypes.h"

struct zoltFloorKeys {
    LONG ground = -1;
    LONG current = -1;
    LONG lift = -1;
    LONG lobby1 = -1;
    LONG lobby2 = -1;

    // The world build: every key the drive of floor 1, the lobby's the drives of floors 1 and 2.
    void Reset();
};

// The program's keys (never destroyed).
zoltFloorKeys& TheFloorKeys();

// The floor pair of a floor with two levels to a lift lobby: floors 1 and 2 share one, then 3
// and 4, and so on; odd floors are ground levels. False for a floor index below 1 (an unknown
// key, or a drive before the ground floor): no pair holds it.
struct zoltFloorPair {
    LONG key1 = -1;
    LONG key2 = -1;
    int level = 0;
};
bool FloorPairOf(int floorIndex, zoltFloorPair& pair);
