#include "mirrin/DemoLog.h"

#include "rtzy/rtzyLog.h"

#include <cstdarg>

namespace mirrin {

rtzyLog& TheDemoLog()
{
    // Never destroyed: the window object's end still writes its line from the exit.
    static rtzyLog* const log = [] {
        auto* made = new rtzyLog("Mirrin.log");
        made->SetLogOn(true);
        return made;
    }();
    return *log;
}

void DemoLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    TheDemoLog().Write(format, arguments);
    va_end(arguments);
}

} // namespace mirrin
