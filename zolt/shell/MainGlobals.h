#pragma once

// What the main object publishes for the places: the user, and the building-wide floor keys it
// sets when it builds the world and when it teleports (the lift moves them too). The ground
// floor's key is the database manager's (SetGroundFloorKey). Main thread only.

#include "platform/core/Types.h"

class zoltUser;

// The user walking through the building; null before the main object's start-up and after it.
zoltUser*& TheUser();
// The drive of the floor the user is on.
LONG& CurrentFloorKey();
// The drive of the floor the lift car is at.
LONG& LiftFloorKey();
