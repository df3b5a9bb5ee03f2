#pragma once

// The shell's main object behind the window's interface, with what the program does for it: the
// launcher and the back dialog of the application, and the building's places.

#include "zolt/app/MainObject.h"

#include <memory>

class zoltPlaceFactory;

// A main object over the building's places (kept by the caller for the program's run).
std::unique_ptr<zoltMainObject> MakeShellMain(zoltPlaceFactory& places);
