#pragma once

// The help overlays over the generated artwork: the program's folder (where "Artwork" opens) is the
// current folder while a test runs, the sheets and the background the resources would preload are
// in their lists, and the screen is the program's 640 by 480 16-bit surface.

#include "ShellFixture.h"

#include <filesystem>

namespace zolt::test {

class HelpTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A 640 by 480 surface in the display's 16-bit format.
    std::unique_ptr<rtzyDirectDrawSurface4> MakeScreen();
    // A wall over a carpet, as behind the overlays in the program.
    static void Backdrop(rtzyDirectDrawSurface4& screen);
    // Keeps the picture where a person can look at it.
    void Keep(rtzyDirectDrawSurface4& screen, const std::string& name);

    std::filesystem::path m_previousFolder;
};

}
