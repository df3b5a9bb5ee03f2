#pragma once

// A read-only registry. Keys and values live in "Registry.ini" in the Windows
// folder, one section per key ("[HKEY_LOCAL_MACHINE\Software\Tarvik\Zolt]") and
// one line per text value ("InstallPath=C:\Program Files\Tarvik\"; "@" names the
// key's default value). The file is made on first use with the suite's install
// paths, the shell folders (Favorites, Recent and Start Menu on C:) and the file
// types found in the host's MIME database. Key names ignore case.

#include "platform/win32/Types.h"

#include <cstdint>
#include <string>

struct RegistryKeyTag;
using HKEY = RegistryKeyTag*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u));

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Results are Windows error numbers (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND,
// ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, ERROR_ACCESS_DENIED for write access).
LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
// Values are REG_SZ text; `size` is in bytes with the terminator.
LSTATUS RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, BYTE* data, LPDWORD size);
// The default value of a subkey (LONG* size as Windows has it).
LSTATUS RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, LONG* size);
LSTATUS RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR className,
    LPDWORD classSize, FILETIME* lastWriteTime);
LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved, LPDWORD type,
    BYTE* data, LPDWORD dataSize);

namespace win32 {

// Drops the loaded store so the next call reads "Registry.ini" again (tests).
void ReloadRegistry();
// Changes whenever the store may read differently: what was read from it under the same
// generation still stands.
std::uint64_t RegistryGeneration();
// The text of a fresh store for a C: drive (what is written on first use).
std::string DefaultRegistryText();

}
