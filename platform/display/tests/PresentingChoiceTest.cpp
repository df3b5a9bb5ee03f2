// The renderer that shows the frames, by what the machine offers: no OpenGL rasteriser of its own
// loaded into a program where there is no card to draw on.

#include "platform/display/PresentingChoice.h"

#include <gtest/gtest.h>

namespace display {
namespace {

TEST(PresentingChoice, SoftwareWithoutACardTheCardsForScaledPicturesTheUsersChoiceAlways)
{
    const std::optional<std::string> sdlsOwn = std::string();
    const std::optional<std::string> software = std::string("software");
    const std::optional<std::string> untouched;
    struct Case {
        const char* what;
        PresentingHost host;
        bool scaled;
        std::optional<std::string> asked;
    } cases[] = {
        { "no card, own size", { "", false }, false, software },
        { "no card, scaled", { "", false }, true, software },
        { "card, own size", { "", true }, false, software },
        { "card, scaled", { "", true }, true, sdlsOwn },
        { "user's opengl, no card", { "opengl", false }, false, untouched },
        { "user's software, card, scaled", { "software", true }, true, untouched },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRenderDriver(c.host, c.scaled), c.asked) << c.what;
}

} // namespace
} // namespace display
