#pragma once

// The benchmark's debug log "Mirrin.log" in the current folder, emptied by the first line a
// process writes. The texts carry their own "\r\n".

#include "rtzy/Forward.h"

rtzyLog& TheBenchmarkLog();

void BenchmarkLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
