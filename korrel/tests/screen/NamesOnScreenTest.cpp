// Odd names as a user meets them on a real X screen: a name that is no valid text and a name
// holding a character a Windows name cannot hold read the same in the panes, the questions and
// the properties.
#include "ScreenExplorer.h"

#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/dialogs/DrivePropertiesDialog.h"
#include "korrel/dialogs/FilePropertiesDialog.h"
#include "korrel/dialogs/OperationProgress.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/panes/folder/FolderListBox.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Windows.h"

#include <filesystem>
#include <vector>

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;
namespace fs = std::filesystem;

// Host names, and the Windows names the drive table gives them.
constexpr const char* kBadHostName = "bad\xFF\xFE.txt";
constexpr const char* kQuoteHostName = "say \"hi\".txt";
constexpr const char* kQuoteWindowsName = "say \xEF\x80\xA2hi\xEF\x80\xA2.txt";

// A fixture for these tests. SetUp puts two odd-named files in E:\Odd, and OpenOdd lists that
// folder. Before each action that opens a dialog, a test calls RecordText, which records one
// control's text from each dialog of the given template and answers it. Each call replaces the
// earlier responder.
class NamesOnScreen : public ScreenExplorer {
protected:
    void SetUp() override
    {
        ScreenExplorer::SetUp();
        fs::create_directories(HostE("Odd"));
        // Documents is only a drop target; the drag is answered No, so nothing should land in it.
        fs::create_directories(HostE("Documents"));
        win32::test::TempDrive::WriteHostFile(HostE(std::string("Odd/") + kBadHostName), "bad");
        win32::test::TempDrive::WriteHostFile(HostE(std::string("Odd/") + kQuoteHostName), "quote");
    }

    void OpenOdd()
    {
        ClickAt(DriveAt("E:\\"));
        // FolderRowAt needs the folder pane to have listed E:'s rows, so this waits until it shows
        // more than one row before clicking Odd.
        ASSERT_TRUE(PumpUntil([&] { return Folders().ListBox()->GetCount() > 1; }));
        ClickAt(FolderRowAt("Odd"));
    }

    // The text of every dialog of this template that opens, by its control; the dialog answered.
    std::vector<std::string> m_texts;
    // One entry, written as "caption|line", for each question that had the progress window visible
    // behind it; empty means no question had one.
    std::vector<std::string> m_progressBehind;
    void RecordText(int templateId, int control, int answer)
    {
        ui::SetModalResponder([this, templateId, control, answer](const ui::ModalRequest& request) -> std::optional<int> {
            // Any other template gets std::nullopt and leaves no text, so only the dialog under
            // test fills m_texts.
            if (request.templateId != templateId)
                return std::nullopt;
            // GetDlgItemTextA cuts longer texts to fit these 600 bytes, so a long question is
            // checked only by what fits.
            char text[600] = {};
            GetDlgItemTextA(request.window, control, text, sizeof text);
            m_texts.push_back(text);
            // The file operations' window standing behind the question.
            if (korrel::ExplorerLibraryHost* host = korrel::InstalledExplorerLibraryHost()) {
                CWnd& progress = host->Progress().Dialog();
                if (progress.m_hWnd != nullptr && progress.IsWindowVisible()) {
                    char caption[100] = {}, line[200] = {};
                    GetWindowTextA(progress.m_hWnd, caption, sizeof caption);
                    GetDlgItemTextA(progress.m_hWnd, korrel::kOperationProgressLine, line, sizeof line);
                    m_progressBehind.push_back(std::string(caption) + "|" + line);
                }
            }
            return answer;
        });
    }
};

TEST_P(NamesOnScreen, ANameThatIsNoTextReadsAlikeInThePaneTheDragQuestionAndTheProperties)
{
    Start();
    OpenOdd();
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);

    // The drag question is answered No, so the file stays in Odd; the exists check below depends
    // on that.
    RecordText(korrel::kConfirmDragTemplate, korrel::kConfirmDragText, korrel::kConfirmDragNo);
    DragWithLeftButton(FileAt(kBadHostName), FolderRowAt("Documents"));
    ASSERT_EQ(m_texts.size(), 1u) << "the drag question";
    // In C++ this literal holds real backslashes. The question must spell each bad byte as the
    // four characters \xFF, while the next check makes sure no raw 0xFF byte gets through.
    EXPECT_NE(m_texts[0].find("bad\\xFF\\xFE.txt"), std::string::npos) << m_texts[0];
    EXPECT_EQ(m_texts[0].find("\xFF"), std::string::npos) << "no byte that is no text reaches the screen";
    EXPECT_FALSE(fs::exists(HostE(std::string("Documents/") + kBadHostName)));
    EXPECT_EQ(m_progressBehind, std::vector<std::string> {}) << "no operations' window stands behind the question: "
                                                                "the work has not begun";

    // The old drag text is cleared so that m_texts[0] is the properties name. The click picks the
    // file so that Properties acts on it.
    m_texts.clear();
    ClickAt(FileAt(kBadHostName));
    RecordText(korrel::kFilePropertiesTemplate, korrel::kPropertiesName, IDOK);
    m_frame->SendMessage(WM_COMMAND, korrel::kCmdProperties);
    // The 200 ms pump gives the properties dialog time to open and be answered with IDOK before
    // the count is checked.
    PumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(m_texts.size(), 1u) << "the properties";
    EXPECT_EQ(m_texts[0], "bad\\xFF\\xFE.txt");
}

TEST_P(NamesOnScreen, AQuoteInANameShowsAsAQuoteInTheDragQuestionAndTheProperties)
{
    Start();
    OpenOdd();
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);

    RecordText(korrel::kConfirmDragTemplate, korrel::kConfirmDragText, korrel::kConfirmDragNo);
    // The pane is searched by the drive table's Windows name, while the question and the
    // properties are expected to show the host name with plain quotes.
    DragWithLeftButton(FileAt(kQuoteWindowsName), FolderRowAt("Documents"));
    ASSERT_EQ(m_texts.size(), 1u);
    EXPECT_NE(m_texts[0].find("say \"hi\".txt"), std::string::npos) << m_texts[0];

    m_texts.clear();
    ClickAt(FileAt(kQuoteWindowsName));
    RecordText(korrel::kFilePropertiesTemplate, korrel::kPropertiesName, IDOK);
    m_frame->SendMessage(WM_COMMAND, korrel::kCmdProperties);
    PumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(m_texts.size(), 1u);
    EXPECT_EQ(m_texts[0], "say \"hi\".txt");
}

// There is one setting, 1024x768 with no window manager. The name lambda turns it into "1024x768"
// plus "Bare", giving "1024x768Bare".
INSTANTIATE_TEST_SUITE_P(Screens, NamesOnScreen, ::testing::Values(ScreenSize { 1024, 768, false }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
