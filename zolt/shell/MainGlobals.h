#pragma once

// What the main object publishes for the places beside the floor keys (FloorKeys.h): the user.
// Main thread only.

class zoltUser;

// The user walking through the building; null before the main object's start-up and after it.
zoltUser*& TheUser();
