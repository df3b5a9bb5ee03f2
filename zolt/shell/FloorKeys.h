#pragma once

// The building's floors as the main object and the places share them: the drive of the foyer's
// floor, the drive the user is on, the drive the lift car is at and the two drives the lobby
// shows (ground and upper level). Floors are drives counted from 1 in the database manager's
// order; -1 is no drive. The main object sets them when it builds the world and on teleports;
// the places move them as the user rides and walks.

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
