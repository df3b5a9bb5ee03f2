/*
 * Gives the settings program one log, created and switched on at first use, and passes
 * printf-style calls to it with their argument list.
 */
#include "quibsettings/SettingsLog.h"

#include "rtzy/rtzyLog.h"

#include <cstdarg>

rtzyLog& TheSettingsLog()
{
    static rtzyLog* const log = [] {
        auto* made = new rtzyLog("Quib Settings.log");
        made->SetLogOn(true);
        return made;
    }();
    return *log;
}

void SettingsLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TheSettingsLog().Write(format, arguments);
    va_end(arguments);
}
