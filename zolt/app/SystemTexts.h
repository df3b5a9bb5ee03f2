#pragma once

// Two short texts that describe the PC: the processor (from the processor-identification library,
// worked out once per run) and the physical memory.

#include "platform/core/CString.h"
#include "platform/cpuinfo/CpuInfo.h"

#include <optional>

// The processor text ("Intel Pentium MMX(TM) 233MHz"); left as it came in when the library is
// not available. Later calls give the kept text without loading the library again.
void GetCPUDescription(CString& text);
// "<total physical memory in MB> MB", two decimals.
void GetMemoryDescription(CString& text);

namespace zolt {

// The processor text from the library's answers.
CString DescribeProcessor(WORD type, WORD support, DWORD features, DWORD megahertz);
// Forgets the kept text and loads through `load` from now on (tests count the loads).
void ResetCPUDescription(std::optional<cpuinfo::Library> (*load)());

} // namespace zolt
