#pragma once

// Two short texts that describe the PC: the processor (from the processor-identification library,
// asked once per run) and the physical memory. The browser and Feedback describe a processor of
// another maker apart; one parameter chooses.

#include "platform/core/CString.h"
#include "platform/cpuinfo/CpuInfo.h"

#include <optional>

namespace suite {

// How a processor with the clone bit is named.
enum class CloneNaming {
    WithoutFamily, // "Intel Clone " and no family name (the browser)
    WithFamily, // "Intel Clone Pentium": the family without the clone bit (Feedback)
};

// The processor text from the library's answers ("Intel Pentium MMX(TM) 233MHz").
CString DescribeProcessor(WORD type, WORD support, DWORD features, DWORD megahertz,
    CloneNaming naming = CloneNaming::WithoutFamily);
// Forgets the kept answers and loads through `load` from now on (tests count the loads).
void ResetCPUDescription(std::optional<cpuinfo::Library> (*load)());

} // namespace suite

// The processor text; left as it came in when the library is not available. The library is
// asked once per run: later calls describe its kept answers.
void GetCPUDescription(CString& text, suite::CloneNaming naming = suite::CloneNaming::WithoutFamily);
// "<total physical memory in MB> MB", two decimals.
void GetMemoryDescription(CString& text);
