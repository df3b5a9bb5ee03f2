#pragma once

// The floor pairs of the lift lobby's two levels; the keys the places share are the shell's
// (zolt/shell/FloorKeys.h), since the main object sets them too.

#include "zolt/shell/FloorKeys.h"

// The floor pair of a floor with two levels to a lift lobby: floors 1 and 2 share one, then 3
// and 4, and so on; odd floors are ground levels. False for a floor index below 1 (an unknown
// key, or a drive before the ground floor): no pair holds it.
struct zoltFloorPair {
    LONG key1 = -1;
    LONG key2 = -1;
    int level = 0;
};
bool FloorPairOf(int floorIndex, zoltFloorPair& pair);

// Whether the lobbies of the building have two levels: the configuration's floor word above 1.
// The lobby, the lift lobby and the lift all ask this one setting.
bool TwoLevelLobbies();
