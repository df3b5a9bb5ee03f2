// Feedback, the program that tells the makers what the user thinks of the suite or reports a bug.
//   Feedback [--windowed]        TARVIK_DISPLAY=headless runs without a screen (tests).

#include "feedback/app/DebugLog.h"
#include "feedback/app/FeedbackApp.h"

#include "platform/ddraw/DDraw.h"
#include "platform/display/DirectInputLibrary.h"

#include "suite/layout/ProgramStart.h"
#include "suite/resources/ResourceScript.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kFeedbackFolder = "C:\\Program Files\\Tarvik\\Feedback";

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments = suite::TakeWindowedOption(argc, argv);
    if (!suite::OpenProgramDisplay("Feedback"))
        return 1;
    // Its documents and its probes' relative paths start from its own folder.
    const std::optional<std::string> entered = suite::EnterProgramFolder("Feedback", kFeedbackFolder);
    if (!entered)
        return 1;
    feedback::KeepDebugOutputIn(*entered);
    std::string error;
    if (!suite::AddProgramResources(*entered + "/res", &error))
        std::fprintf(stderr, "Feedback: the program's resources cannot be read (%s)\n", error.c_str());
    // The DirectX probe loads these libraries by name.
    ddraw::OfferLibrary();
    display::OfferDirectInputLibrary();
    CFeedbackApp app;
    AfxWinMain(static_cast<int>(arguments.size()), arguments.data());
    return 0;
}
