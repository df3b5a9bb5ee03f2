/*
 * The user's SDL_RENDER_DRIVER wins; otherwise scaled frames with a card use SDL's default, else
 * software.
 */
#include "platform/display/PresentingChoice.h"

namespace display {

std::optional<std::string> ChooseRenderDriver(const PresentingHost& host, bool scaled)
{
    if (!host.userDriver.empty())
        return std::nullopt;
    if (scaled && host.graphicsCard)
        return std::string();
    return std::string("software");
}

} // namespace display
