#pragma once

// Libraries loaded by name. There are no library files: a substitute that stands for a library
// offers it here under the library's name with the exports it has, and LoadLibrary finds it
// (names compared without regard to case, ".DLL" optional). KERNEL32 is always there and offers
// "GetDiskFreeSpaceExA". A library nobody offered fails to load with ERROR_MOD_NOT_FOUND.

#include "platform/win32/Types.h"

#include <string>
#include <utility>
#include <vector>

using FARPROC = void (*)();

// Each load counts; FreeLibrary takes one count back.
HMODULE LoadLibrary(LPCSTR name);
// The library when it is loaded (KERNEL32 always is), without counting; NULL otherwise.
HMODULE GetModuleHandle(LPCSTR name);
// NULL with ERROR_PROC_NOT_FOUND when the library has no such export.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

namespace win32 {

using ModuleExports = std::vector<std::pair<std::string, FARPROC>>;

// Makes a library loadable by name with these exports, replacing an earlier offer of that name
// (handles already given out keep the exports they had).
void OfferModule(const std::string& name, ModuleExports exports);
// Loads of the name fail from now on.
void WithdrawModule(const std::string& name);
// How many loads of the name have not been freed (tests check that probes unload).
int ModuleLoadCount(const std::string& name);

// An export by its own type.
template<typename Function>
FARPROC ExportOf(Function* function)
{
    return reinterpret_cast<FARPROC>(function);
}

}
