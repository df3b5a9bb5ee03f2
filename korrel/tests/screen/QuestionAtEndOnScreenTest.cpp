// The explorer told to end while it asks whether to delete a file, as a logout (SIGTERM) or a task
// bar's Close (WM_DELETE_WINDOW) tells it: the question is answered No, the file stays where it was
// with nothing of it in the scrapyard, and the explorer goes through its own shutdown (its loop
// ends with 0, the crash marker goes). A process of its own: the signal's handler is the
// process's, and it is taken by the first signal.
#include "ScreenExplorer.h"

#include "korrel/panes/folder/FolderListBox.h"
#include "korrel/panes/folder/CorridorView.h"

#include "suite/layout/Markers.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;
namespace fs = std::filesystem;

enum class EndAsked {
    Terminated, // SIGTERM
    DesktopClose, // WM_DELETE_WINDOW to the main window
};

class QuestionAtEndOnScreen : public ScreenExplorer {
protected:
    std::string ReadE(const std::string& relative)
    {
        std::ifstream file(HostE(relative));
        return file ? std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()) : "<none>";
    }

    // Runs the loop as the program's own does until it ends (WM_QUIT), at most `limit`: its exit code.
    std::optional<int> RunUntilQuit(std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    return static_cast<int>(msg.wParam);
                if (!AfxGetApp()->PreTranslateMessage(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            }
            AfxGetApp()->OnIdle(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }
};

TEST_P(QuestionAtEndOnScreen, TheDeleteQuestionIsAnsweredNoAndTheExplorerEndsCleanly)
{
    // The signal last: from it on, any question gets only the grace of a program on its way out.
    for (const EndAsked end : { EndAsked::DesktopClose, EndAsked::Terminated }) {
        SCOPED_TRACE(end == EndAsked::Terminated ? "SIGTERM" : "the desktop's close");
        fs::remove_all(HostE("Gamma"));
        fs::remove_all(HostE("Scrapyard"));
        fs::create_directories(HostE("Gamma"));
        win32::test::TempDrive::WriteHostFile(HostE("Gamma/note.txt"), "keep me");
        Start();
        ASSERT_TRUE(suite::CrashMarkerFound()) << "a running explorer keeps its marker";
        char title[200] = {};
        ::GetWindowTextA(m_frame->m_hWnd, title, sizeof title);
        // The frame object goes with its window: only the handle is looked at afterwards.
        const HWND frameWindow = m_frame->m_hWnd;

        ClickAt(DriveAt("E:\\"));
        ASSERT_TRUE(PumpUntil([&] { return Folders().ListBox()->GetCount() > 1; }));
        ClickAt(FolderRowAt("Gamma"));
        ASSERT_TRUE(PumpUntil([&] { return FilesShow("note.txt"); })) << "the file pane never listed Gamma";
        ClickAt(FileAt("note.txt"));
        ASSERT_TRUE(PumpUntil([&] { return PickedFile() == "note.txt"; })) << "the click never picked the file";

        // Once the question is on the screen (its loop waits for the user), the end is asked.
        bool asked = false;
        bool questionUp = false;
        ui::SetIdleHook([&] {
            HWND question = FindWindowA(nullptr, "Confirm File Delete");
            if (asked || question == nullptr || !IsWindowVisible(question))
                return;
            questionUp = true;
            asked = true;
            if (end == EndAsked::Terminated)
                std::raise(SIGTERM);
            else
                EXPECT_TRUE(m_input->AskToClose(title));
        });
        ASSERT_TRUE(m_input->Keys("Delete"));
        const std::optional<int> code = RunUntilQuit(std::chrono::seconds(20));
        ui::SetIdleHook(nullptr);
        EXPECT_TRUE(questionUp) << "the delete was never asked";
        EXPECT_EQ(code, 0) << "the explorer's loop did not end through its shutdown";
        EXPECT_FALSE(::IsWindow(frameWindow));

        EXPECT_EQ(ReadE("Gamma/note.txt"), "keep me");
        EXPECT_FALSE(fs::exists(HostE("Scrapyard"))) << "nothing was sent to the scrapyard";
        EXPECT_EQ(m_app->ExitInstance(), 0);
        EXPECT_FALSE(suite::CrashMarkerFound()) << "the next start would ask about a crash";
        m_app.reset();
        m_frame = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, QuestionAtEndOnScreen, ::testing::Values(ScreenSize { 1024, 768, true }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
