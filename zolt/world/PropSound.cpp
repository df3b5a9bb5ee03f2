#include "zolt/world/PropSound.h"

#include "zolt/common/DebugLog.h"

// Until the sound manager joins the kit, a prop's sound is not played; the line says so.
void PlayPropSound(const char* name)
{
    DebugLog("\r\nzoltPropScript: sound '%s' not played (no sound manager).", name);
}

void ReturnPropSound(zoltSound*) { }
