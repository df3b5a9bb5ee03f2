// Mirrin, the demonstration of the second display device: the slide full screen until a key or
// mouse button is pressed.
//   Mirrin [--windowed]
// --windowed keeps the full-screen picture in a window of its size; TARVIK_DISPLAY=headless runs
// without a screen (tests).

#include "mirrin/MirrinApp.h"

#include "suite/layout/ProgramStart.h"
#include "suite/resources/ResourceScript.h"

#include "platform/ddraw/DDraw.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The demonstration sits beside the browser, with the slide; its resources are in res/Mirrin.
constexpr const char* kDemoFolder = "C:\\Program Files\\Tarvik\\Zolt";

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments = suite::TakeWindowedOption(argc, argv);
    if (!suite::OpenProgramDisplay("Mirrin"))
        return 1;
    const std::optional<std::string> entered = suite::EnterProgramFolder("Mirrin", kDemoFolder);
    if (!entered)
        return 1;
    std::string error;
    if (!suite::AddProgramResources(*entered + "/res/Mirrin", &error))
        std::fprintf(stderr, "Mirrin: the program's resources cannot be read (%s)\n", error.c_str());

    // This machine has one screen; the demonstration is made for a second card beside it, which
    // the screen stands in for.
    ddraw::OfferSecondDevice(true);
    mirrin::rtzyDirectX library;
    mirrin::MirrinApp app(library);
    return AfxWinMain(static_cast<int>(arguments.size()), arguments.data());
}
