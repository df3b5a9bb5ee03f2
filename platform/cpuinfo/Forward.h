#pragma once

// The processor-identification library's types by name, for headers that only pass them around.

namespace cpuinfo {
struct CpuidValues;
struct FREQ_INFO;
struct Library;
}
