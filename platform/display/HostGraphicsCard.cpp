// Kept out of the unity batches: the X headers define macros (None, Bool, Status) that clash
// with the display's own names.

#include "platform/display/HostGraphicsCard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <filesystem>
#include <string>
#include <system_error>

namespace display {

namespace {

// Drivers of render nodes that stand for no card: their OpenGL is software too.
bool IsCardDriver(const std::filesystem::path& node)
{
    std::error_code error;
    const std::string driver
        = std::filesystem::read_symlink("/sys/class/drm" / node.filename() / "device/driver", error).filename().string();
    return !error && driver != "vgem" && driver != "vkms";
}

bool HasCardRenderNode()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD") && IsCardDriver(entry.path()))
            return true;
    return false;
}

} // namespace

bool HostHasGraphicsCard(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    if (!HasCardRenderNode())
        return false;
    int opcode = 0, event = 0, error = 0;
    Display* x = info.info.x11.display;
    return XQueryExtension(x, "DRI3", &opcode, &event, &error) || XQueryExtension(x, "DRI2", &opcode, &event, &error);
#else
    (void)window;
    return false;
#endif
}

} // namespace display
