/*
 * Gives the benchmark one shared log, made and switched on at first use and never destroyed, plus
 * a printf-style call that forwards to it.
 */
#include "pivmark/BenchmarkLog.h"

#include "rtzy/rtzyLog.h"

#include <cstdarg>

rtzyLog& TheBenchmarkLog()
{
    static rtzyLog* const log = [] {
        auto* made = new rtzyLog("Mirrin.log");
        made->SetLogOn(true);
        return made;
    }();
    return *log;
}

void BenchmarkLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TheBenchmarkLog().Write(format, arguments);
    va_end(arguments);
}
