#pragma once

// The demonstration's own log "Mirrin.log" in the current folder, written as the benchmark's log
// of that name is: emptied by the first line a process writes, each text bringing its own "\r\n".

#include "rtzy/Forward.h"

namespace mirrin {

rtzyLog& TheDemoLog();

void DemoLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace mirrin
