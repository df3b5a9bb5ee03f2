#pragma once

// Kernel text helpers. Text is UTF-8 throughout, so the "ANSI" code page is
// UTF-8 here; case folding is ASCII only and never touches multibyte
// characters.

#include "platform/win32/Errors.h" // ERROR_NO_UNICODE_TRANSLATION
#include "platform/win32/Types.h"

using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_PRECOMPOSED = 0x00000001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

// Compares without regard to ASCII case; <0, 0 or >0.
int lstrcmpi(LPCSTR a, LPCSTR b);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrlen(LPCSTR text);
// Copies at most maxLength - 1 bytes and a terminator.
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int maxLength);

// UTF-8 to UTF-16 code units. A length of -1 includes the terminator. With
// wideSize 0 the size needed is returned; a buffer too small gives 0 with
// ERROR_INSUFFICIENT_BUFFER. Bad UTF-8 becomes U+FFFD, or fails with
// MB_ERR_INVALID_CHARS.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int wideSize);
// UTF-16 to UTF-8, the same way round; unpaired surrogates become U+FFFD.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int length, LPSTR text, int textSize,
    LPCSTR defaultChar, BOOL* usedDefaultChar);
