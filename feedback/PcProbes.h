#pragma once
// The description of the user's PC that the feedback documents carry: each probe fills one text
// and never shows a message; failures become text ("Not Installed", "(Not found)", "Not
// Available") or leave the text as it was. Paths are relative to the current folder, the feedback
// program's own beside the suite's other programs.

#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/win32/System.h"

namespace feedback {

// DirectX version codes and platform codes.
inline constexpr DWORD kDirectXNone = 0;
inline constexpr DWORD kDirectX1 = 0x100;
inline constexpr DWORD kDirectX2 = 0x200;
inline constexpr DWORD kDirectX3 = 0x300;
inline constexpr DWORD kDirectX5 = 0x500;
inline constexpr DWORD kDirectX6 = 0x600;
inline constexpr DWORD kDirectXPlatformUnknown = 0;
inline constexpr DWORD kDirectXPlatformWindows = 1; // 95/98
inline constexpr DWORD kDirectXPlatformNT = 2;

// All bits set: free space that could not be read.
inline constexpr ULONGLONG kFreeSpaceUnknown = ~ULONGLONG { 0 };

struct DirectXLevel {
    DWORD version { kDirectXNone };
    DWORD platform { kDirectXPlatformUnknown };
};

// The DirectX level the platform offers, found by loading "DDRAW.DLL" and "DINPUT.DLL" by name and
// asking for ever later interfaces.
DirectXLevel GetDirectXVersion();
// "Not Installed", "DirectX 1" ... "DirectX 5", "At least DirectX 6".
CString DirectXVersionText(DWORD version);
// Appends the DirectDraw drivers: "description(name)" for the primary one, "\ndescription(name) "
// for every other. The text stays as it was when "DDRAW.DLL" or its enumeration is missing.
void GetVideoDrivers(CString& text);
// The suite's install folder from the registry: the 3D browser's when recorded, else the
// explorer's, else empty; one trailing "/" removed.
void ReadInstallPath(CString& folder);
// The processor ("Intel Pentium MMX(TM) 233MHz", a processor of another maker as "Intel Clone
// Pentium ..."), from the processor library asked once per run; the text stays as it was when the
// library is missing. The suite's processor text with Feedback's naming.
void GetCpuType(CString& text);
// "Windows 98  4.10 " as the platform reports itself.
void GetWindowsVersion(CString& text);
// The text of a version record: the system's name, "%d.%d" and the service-pack text.
CString WindowsVersionText(const OSVERSIONINFO& info);
// Physical memory, "%.2f MB" (the suite's memory text).
void GetRamSize(CString& text);
// The sizes of the shared databases, the clipboard tree and the explorer's score file, in KB.
void GetDatabaseSizes(CString& text);
// The drive roots separated by blanks: "A:\ C:\ D:\".
void GetDriveList(CString& text);
// Bytes free on a drive ("C:" or "C:\"), or kFreeSpaceUnknown.
ULONGLONG GetFreeDiskSpace(const CString& drive);
// Free space in whole megabytes ("1234 MB"), or "Not Available" when it could not be read.
CString FreeDiskSpaceText(ULONGLONG bytes);
// The last-write times of the explorer's and the 3D browser's program files.
void GetExeDates(CString& text);
// The explorer's help rank and usage: "Expert. 45/50 (90.0%) Timer: 3/04/25", or "Not Available".
void GetExplorerScore(CString& text);

} // namespace feedback
