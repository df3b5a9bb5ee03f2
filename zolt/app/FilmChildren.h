#pragma once

// The control panel's film strip and clip camera: the building makes them, the panel keeps them
// among its controls and opens and closes them through its hooks.

#include "zolt/shell/ControlPanel.h"

#include <functional>

class zoltCursor;

// Fills the film and camera factories and their open and close hooks; `pointer` gives the
// mascot pointer when the panel makes them.
void AddFilmChildren(zoltControlPanelChildren& children, std::function<zoltCursor*()> pointer);
