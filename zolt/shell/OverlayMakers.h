#pragma once

// The main object's makers of the overlays the shell draws itself (the name label at the pointer
// and the sponsor picture of the video wall), for the program's set-up to hand to zoltMain.

#include "zolt/shell/Main.h"

namespace zolt {

// A label is made whatever its Create says (one without its pictures asks to go at its first
// tick); a sponsor picture that cannot be shown is not made (null).
void AddShellOverlayMakers(zoltMainOverlays& overlays);

}
