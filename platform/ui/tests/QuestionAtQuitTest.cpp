// A program the host tells to end never waits on a question nobody can answer: with its X server
// gone the question is answered at once as an unanswered one is, and with the server still there
// after a request to end (a logout, `kill`) the user may answer it for a short grace, after which it
// is answered so. Either way the program goes on to its own shutdown.

#include "platform/display/HostQuit.h"
#include "platform/ui/testing/HelperWindow.h"
#include "platform/ui/tests/VirtualServerTests.h"
#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace ui::test {
namespace {

namespace fs = std::filesystem;

std::string ReadQuestionFile(const fs::path& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

enum class HostEnd {
    ServerGone, // the X server killed under the program
    Terminated, // SIGTERM, the server still there
    TerminatedUserAnswers, // SIGTERM, and the user then presses the button that is not the default
};

struct QuestionCase {
    const char* mode; // the helper's
    HostEnd end;
    int answer; // what the question is answered
    bool saved; // what the main window keeps on its way out
};

TEST(QuestionAtQuit, AProgramToldToEndWithAQuestionUpGoesOnToItsShutdown)
{
    static testkit::TempFolder runtime("ui-question-runtime");
    if (const std::string why = VirtualServerUnavailable(runtime); !why.empty())
        GTEST_SKIP() << why;
    const QuestionCase cases[] = {
        // The close path's "save?" and a start-up question (default No) standing for the program
        // before its main window exists: the program behind it is then asked to end again.
        { "on-close", HostEnd::ServerGone, IDYES, true },
        { "at-start", HostEnd::ServerGone, IDNO, true },
        { "on-close", HostEnd::Terminated, IDYES, true },
        { "at-start", HostEnd::Terminated, IDNO, true },
        { "at-start", HostEnd::TerminatedUserAnswers, IDYES, true },
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ", ended by " + std::to_string(static_cast<int>(c.end)));
        testkit::TempFolder folder("ui-question");
        testkit::VirtualServer server(folder / "screen", 640, 480);
        ASSERT_FALSE(server.Display().empty());
        testkit::ChildProcess program;
        program.Start([&] {
            setenv("DISPLAY", server.Display().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(UI_QUESTION_HELPER, "tarvik_ui_question_helper", c.mode, folder.Path().c_str(),
                static_cast<char*>(nullptr));
        });
        const bool asksAtStart = std::string(c.mode) == "at-start";
        ASSERT_TRUE(WaitForReadyFile((folder / (asksAtStart ? "ready" : "running")).string()));

        const auto asked = std::chrono::steady_clock::now();
        if (c.end == HostEnd::ServerGone) {
            server.Stop();
        } else {
            ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
        }
        if (c.end == HostEnd::TerminatedUserAnswers) {
            testkit::XInput input(server.Display());
            ASSERT_TRUE(input.Connected());
            int x = 0;
            int y = 0;
            std::istringstream(ReadQuestionFile(folder / "ready")) >> x >> y;
            // Pressed again until the answer comes: a press before the box is on the screen is lost.
            for (int press = 0; press < 20 && !fs::exists(folder / "answer"); ++press) {
                input.MovePointer(x, y);
                input.Click();
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
                while (!fs::exists(folder / "answer") && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ASSERT_TRUE(WaitForReadyFile((folder / "answer").string())) << "the question was never answered";
        const auto answeredAfter = std::chrono::steady_clock::now() - asked;
        // The user had the grace to answer in; the question ends well before a host that waits no
        // longer (as the display's own end 10 s after its server went) ends the program itself. The
        // program's shutdown after it is no part of that bound: on a loaded machine it alone has
        // taken seconds.
        if (c.end == HostEnd::Terminated) {
            EXPECT_GE(answeredAfter, display::kAnswerGraceAfterQuit);
        }
        EXPECT_LT(answeredAfter, 2 * display::kAnswerGraceAfterQuit)
            << std::chrono::duration_cast<std::chrono::milliseconds>(answeredAfter).count() << " ms";
        EXPECT_EQ(program.Wait(std::chrono::seconds(30)), 0) << "it did not end through its own shutdown";
        EXPECT_EQ(ReadQuestionFile(folder / "answer"), std::to_string(c.answer));
        EXPECT_EQ(fs::exists(folder / "saved"), c.saved);
        EXPECT_TRUE(fs::exists(folder / "shutdown"));
    }
}

} // namespace
} // namespace ui::test
