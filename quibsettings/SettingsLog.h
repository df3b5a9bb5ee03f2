#pragma once

// The settings program's log "Quib Settings.log" in the current folder, written as the
// benchmark's log is. The texts carry their own "\r\n".

#include "rtzy/Forward.h"

rtzyLog& TheSettingsLog();

void SettingsLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
