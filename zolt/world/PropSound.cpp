/*
 * Passes props' sound requests to the shared sound manager: one-shot effect playing, and handing a
 * held sound back.
 */
#include "zolt/world/PropSound.h"

#include "zolt/world/SoundManager.h"

void PlayPropSound(const char* name)
{
    TheSoundManager().Play(name, nullptr, CMDDATA_EFFECT_SOUND, false);
}

void ReturnPropSound(zoltSound* sound)
{
    TheSoundManager().ReturnSound(sound);
}
