/*
 * Implements the Windows debug-output and wsprintf calls on the host. OutputDebugStringA hands
 * text to the sink set through SetDebugOutputSink; the sink is read and written only under one
 * mutex. With no sink, the text goes to stderr only when an environment variable is set.
 * wvsprintfA copies plain characters and passes each conversion, parsed by ReadConversion, to
 * snprintf with a rebuilt spec, capping the result at kWsprintfLimit; wsprintfA just wraps it with
 * a va_list.
 */
#include "platform/win32/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

std::mutex g_debugSinkMutex;
// An empty function means no sink; it is read and replaced only under g_debugSinkMutex.
std::function<void(std::string_view)> g_debugSink;

// One conversion's flags, width and precision as printf takes them, then its letter.
struct Conversion {
    std::string spec { "%" };
    bool wide64 { false };
    bool half { false };
    char type { 0 };
};

// Reads from just after '%'. Flags, width and precision are appended to c.spec, and the size
// prefix is consumed without being appended. For "%-08.3I64x" this gives spec "%-08.3", wide64 set
// and type 'x'.
const char* ReadConversion(const char* p, Conversion& c)
{
    while (*p == '-' || *p == '#' || *p == '0' || *p == '+' || *p == ' ')
        c.spec += *p++;
    while (*p >= '0' && *p <= '9')
        c.spec += *p++;
    if (*p == '.') {
        c.spec += *p++;
        while (*p >= '0' && *p <= '9')
            c.spec += *p++;
    }
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
        c.wide64 = true;
        p += 3;
    } else if (*p == 'l' || *p == 'L') {
        ++p; // long is 32 bits as on Windows
    } else if (*p == 'h') {
        c.half = true;
        ++p;
    }
    c.type = *p;
    // At the end of the format it stays on the terminator with type 0, so the caller's loop ends
    // instead of reading past it.
    return *p != 0 ? p + 1 : p;
}

} // namespace

void OutputDebugStringA(LPCSTR text)
{
    if (text == nullptr)
        return;
    // The sink is copied under the lock and called after the lock is released, so a sink may
    // itself call SetDebugOutputSink without deadlocking.
    std::function<void(std::string_view)> sink;
    {
        std::lock_guard lock(g_debugSinkMutex);
        sink = g_debugSink;
    }
    if (sink) {
        sink(text);
        return;
    }
    if (std::getenv("TARVIK_DEBUG_OUTPUT") != nullptr)
        std::fputs(text, stderr);
}

int wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments)
{
    if (buffer == nullptr)
        return 0;
    std::string out;
    // The loop stops once the output reaches the limit, but a single piece can still carry it
    // past, so the result is trimmed again below.
    for (const char* p = format != nullptr ? format : ""; *p != 0 && out.size() < win32::kWsprintfLimit;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        Conversion c;
        p = ReadConversion(p + 1, c);
        // One byte beyond the limit lets snprintf cut any single conversion to at most
        // kWsprintfLimit characters.
        char piece[win32::kWsprintfLimit + 1];
        piece[0] = 0;
        switch (c.type) {
        case 'c':
        case 'C':
            std::snprintf(piece, sizeof piece, (c.spec + 'c').c_str(), va_arg(arguments, int));
            break;
        case 'd':
        case 'i':
            if (c.wide64)
                std::snprintf(piece, sizeof piece, (c.spec + "lld").c_str(), va_arg(arguments, long long));
            else
                std::snprintf(piece, sizeof piece, (c.spec + 'd').c_str(),
                    c.half ? static_cast<short>(va_arg(arguments, int)) : va_arg(arguments, int));
            break;
        case 'u':
        case 'x':
        case 'X':
            if (c.wide64)
                std::snprintf(piece, sizeof piece, (c.spec + "ll" + c.type).c_str(), va_arg(arguments, unsigned long long));
            else
                std::snprintf(piece, sizeof piece, (c.spec + c.type).c_str(),
                    c.half ? static_cast<unsigned short>(va_arg(arguments, unsigned)) : va_arg(arguments, unsigned));
            break;
        case 's':
        case 'S': {
            const char* s = va_arg(arguments, const char*);
            std::snprintf(piece, sizeof piece, (c.spec + 's').c_str(), s != nullptr ? s : "(null)");
            break;
        }
        // The format ended right after '%', so nothing is added.
        case 0:
            break;
        default:
            // %% and anything the original did not know: the letter itself.
            piece[0] = c.type;
            piece[1] = 0;
            break;
        }
        out += piece;
    }
    if (out.size() > win32::kWsprintfLimit)
        out.resize(win32::kWsprintfLimit);
    // Copies the text and then the terminator, so the buffer needs kWsprintfLimit + 1 bytes; the
    // returned count excludes the terminator.
    out.copy(buffer, out.size());
    buffer[out.size()] = 0;
    return static_cast<int>(out.size());
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int n = wvsprintfA(buffer, format, arguments);
    va_end(arguments);
    return n;
}

namespace win32 {

void SetDebugOutputSink(std::function<void(std::string_view)> sink)
{
    std::lock_guard lock(g_debugSinkMutex);
    g_debugSink = std::move(sink);
}

} // namespace win32
