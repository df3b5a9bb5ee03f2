#include "platform/display/HostSessionBus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace display {

namespace {

constexpr const char* kBusAddress = "DBUS_SESSION_BUS_ADDRESS";

// A session's bus: its address told, or the per-user bus in the runtime folder that the bus
// library finds by itself.
bool SessionHasBus()
{
    const char* address = std::getenv(kBusAddress);
    if (address != nullptr && *address != '\0')
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0')
        return false;
    struct stat bus { };
    return stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

} // namespace

NoSessionBusLaunch::NoSessionBusLaunch()
{
    if (SessionHasBus())
        return;
    // An address of a kind the bus library does not know: its connection fails without a launch.
    m_set = setenv(kBusAddress, "disabled:", 1) == 0;
}

NoSessionBusLaunch::~NoSessionBusLaunch()
{
    if (m_set)
        unsetenv(kBusAddress);
}

} // namespace display
