#pragma once

// Text for a debugger and the window system's own formatting: OutputDebugString (nothing listens
// unless a sink is installed or TARVIK_DEBUG_OUTPUT is set, which sends it to stderr) and
// wvsprintf / wsprintf, which format at most 1,024 bytes with the conversions the original knew
// (%c %d %i %u %x %X %s and %%, flags, width and precision; 'l' means 32 bits as it did, I64
// 64 bits; no floating point: an unknown conversion writes its letter).

#include "platform/win32/Types.h"

#include <cstdarg>
#include <functional>
#include <string_view>

void OutputDebugStringA(LPCSTR text);
inline void OutputDebugString(LPCSTR text)
{
    OutputDebugStringA(text);
}

// The characters written, without the terminator; `buffer` must hold 1,025 bytes.
int wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments);
int wsprintfA(LPSTR buffer, LPCSTR format, ...);
inline int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments)
{
    return wvsprintfA(buffer, format, arguments);
}

namespace win32 {

inline constexpr int kWsprintfLimit = 1024;

// Where OutputDebugString goes (tests listen here); null restores the default.
void SetDebugOutputSink(std::function<void(std::string_view)> sink);

} // namespace win32
