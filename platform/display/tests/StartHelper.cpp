// The window back end started as a program starts it on the real screen (DISPLAY), then ended.
// It ends with 0 when the display started and the session bus's address is as the program found
// it, 2 when the display did not start, 3 when the address was changed.
//   tarvik_display_start_helper

#include "platform/display/Display.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> BusAddress()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address != nullptr ? std::optional<std::string>(address) : std::nullopt;
}

} // namespace

int main()
{
    const std::optional<std::string> before = BusAddress();
    if (!display::InstallWindow())
        return 2;
    return BusAddress() == before ? 0 : 3;
}
