#pragma once

// What props ask of the sound manager: an effect sound played once for a script, and a held
// sound handed back when the prop lets go of it.

#include "zolt/world/Forward.h"

// Plays the named sound once from its start, with no owner (data word 178).
void PlayPropSound(const char* name);
void ReturnPropSound(zoltSound* sound);
