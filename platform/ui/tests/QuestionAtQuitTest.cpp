// A program told to end never waits on a question nobody can answer, nor does what a question up
// at that moment asks: a question already up (or asked before the code that asked it has returned)
// is answered at once as Cancel or No, and the request is carried out once it is answered. A
// question the program asks on its way out (a "save?" of its close) may still be answered by the
// user for a short grace while the X server is there, and as an unanswered one after it, at once
// with the server gone. Either way the program goes on to its own shutdown.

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
    DesktopClose, // the main window's close asked by the desktop (a task bar's Close)
};

struct QuestionCase {
    const char* mode; // the helper's
    HostEnd end;
    int answer; // what the question is answered
    bool saved; // what the main window keeps on its way out
    bool atOnce; // answered without the grace
};

TEST(QuestionAtQuit, AProgramToldToEndWithAQuestionUpGoesOnToItsShutdown)
{
    static testkit::TempFolder runtime("ui-question-runtime");
    if (const std::string why = VirtualServerUnavailable(runtime); !why.empty())
        GTEST_SKIP() << why;
    const QuestionCase cases[] = {
        // The close path's "save?" (default Yes), asked once the request came; a start-up question
        // (default No) standing for the program before its main window exists, which is then
        // asked to end again; a question a command asks (default Yes: "delete?") while the main
        // window runs, whose Yes would delete.
        { "on-close", HostEnd::ServerGone, IDYES, true, true },
        { "at-start", HostEnd::ServerGone, IDNO, true, true },
        { "on-close", HostEnd::Terminated, IDYES, true, false },
        { "at-start", HostEnd::Terminated, IDNO, true, true },
        { "on-close", HostEnd::TerminatedUserAnswers, IDNO, false, false },
        { "asking", HostEnd::Terminated, IDNO, true, true },
        { "asking", HostEnd::DesktopClose, IDNO, true, true },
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
        const bool asksFirst = std::string(c.mode) != "on-close";
        ASSERT_TRUE(WaitForReadyFile((folder / (asksFirst ? "ready" : "running")).string()));

        const auto asked = std::chrono::steady_clock::now();
        if (c.end == HostEnd::ServerGone) {
            server.Stop();
        } else if (c.end == HostEnd::DesktopClose) {
            testkit::XInput desktop(server.Display());
            ASSERT_TRUE(desktop.AskToClose("Question helper"));
        } else {
            ASSERT_EQ(kill(program.Pid(), SIGTERM), 0);
        }
        if (c.end == HostEnd::TerminatedUserAnswers) {
            ASSERT_TRUE(WaitForReadyFile((folder / "ready").string()));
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
        if (c.atOnce) {
            EXPECT_LT(answeredAfter, display::kAnswerGraceAfterQuit);
        } else if (c.end == HostEnd::Terminated) {
            EXPECT_GE(answeredAfter, display::kAnswerGraceAfterQuit);
        }
        EXPECT_LT(answeredAfter, 2 * display::kAnswerGraceAfterQuit)
            << std::chrono::duration_cast<std::chrono::milliseconds>(answeredAfter).count() << " ms";
        EXPECT_EQ(program.Wait(std::chrono::seconds(30)), 0) << "it did not end through its own shutdown";
        EXPECT_EQ(ReadQuestionFile(folder / "answer"), std::to_string(c.answer));
        EXPECT_EQ(fs::exists(folder / "saved"), c.saved);
        EXPECT_FALSE(fs::exists(folder / "deleted")) << "a question nobody answered was taken as Yes";
        EXPECT_TRUE(fs::exists(folder / "shutdown"));
    }
}

} // namespace
} // namespace ui::test
