#pragma once
// Which of SDL's renderers shows the program's frames. Every frame is drawn in memory by the
// program itself; showing it through OpenGL pays off only where a graphics card does the work.
// Where the only OpenGL is a software one, it loads a rasteriser of its own into every program
// and costs more than the plain copy it replaces.

#include <optional>
#include <string>

namespace display {

// What the machine offers for showing frames.
struct PresentingHost {
    std::string userDriver; // SDL_RENDER_DRIVER as the user set it, empty when not set
    bool graphicsCard { false }; // a card's render node that the X server lets clients draw on
};

// The renderer to ask SDL for: "software" (a copy into the window, scaled where it must be), empty
// for SDL's own choice (a card's), none to leave the user's own choice alone. A picture shown at its
// own size is always a plain copy; a scaled one goes to the card where there is one.
std::optional<std::string> ChooseRenderDriver(const PresentingHost& host, bool scaled);

} // namespace display
