// A file dragged from the file pane onto the folder pane on a real X screen: what the help says
// while the button is still down, and what stands on the screen when the drop fails.
#include "ScreenExplorer.h"

#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/dialogs/OperationProgress.h"
#include "korrel/help/OmvarHelpWindow.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/folder/FolderListBox.h"

#include "platform/ui/CommCtrl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Files.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;
namespace fs = std::filesystem;

class DropsOnScreen : public ScreenExplorer {
protected:
    void SetUp() override
    {
        ScreenExplorer::SetUp();
        // The help's topics, as the program is installed with them.
        fs::copy_file(fs::path(KORREL_ART_FOLDER) / "Korrel.zyhlp",
            fs::path(m_drive.C()) / "Program Files" / "Tarvik" / "Korrel" / "Korrel.zyhlp", fs::copy_options::overwrite_existing);
        fs::create_directories(HostE("Documents"));
        fs::create_directories(HostE("Pictures"));
        win32::test::TempDrive::WriteHostFile(HostE("Documents/note.txt"), "note");
    }

    // Documents on E: in the file pane; the drag's own press picks the file.
    void ShowDocuments()
    {
        ClickAt(DriveAt("E:\\"));
        ASSERT_TRUE(PumpUntil([&] { return Folders().ListBox()->GetCount() > 1; }));
        ClickAt(FolderRowAt("Documents"));
        ASSERT_TRUE(PumpUntil([&] { return FilesShow("note.txt"); })) << "the file pane never listed Documents";
    }

    // The folder pane's row of an element of this kind (the drive's own row, or a folder's).
    POINT RowOfKind(int kind)
    {
        korrel::FolderListBox& box = *Folders().ListBox();
        for (int row = 0; row < box.GetCount(); ++row) {
            CFileElement* element = box.GetItemElement(row);
            if (element != nullptr && element->GetKind() == kind)
                return FolderRowAt(element->GetNameRef().c_str());
        }
        ADD_FAILURE() << "no row of kind " << kind;
        return POINT { -1, -1 };
    }
};

// Over a folder of a real drive, and over the drive's own row, the help names a folder and says
// that letting go moves the file there (the drag has no Ctrl held), as the drop then does.
TEST_P(DropsOnScreen, TheHelpNamesWhatADraggedFileIsOverAndWhatLettingGoThereDoes)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(ShowDocuments());
    korrel::OmvarHelpWindow& help = *m_frame->HelpWindow();
    ASSERT_TRUE(help.IsWindowVisible());
    struct Target {
        const char* what;
        std::function<POINT()> row;
    };
    const Target targets[] = {
        { "a folder of E:", [&] { return FolderRowAt("Pictures"); } },
        { "E:'s own row", [&] { return RowOfKind(kKindDrive); } },
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.what);
        std::string header;
        std::string context;
        std::vector<std::string> asked;
        ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
            char text[600] = {};
            GetDlgItemTextA(request.window, korrel::kConfirmDragText, text, sizeof text);
            asked.push_back(text);
            return korrel::kConfirmDragNo;
        });
        const auto told = [&] {
            header = help.HeaderText().str();
            context = help.ContextText().str();
            return header == "A file over a folder" && context == "Let go here to move it here. ";
        };
        ASSERT_NO_FATAL_FAILURE(DragWithLeftButton(
            FileAt("note.txt"), target.row(), [&] { return PickedFile() == "note.txt"; }, told));
        ui::SetModalResponder(nullptr);
        EXPECT_EQ(header, "A file over a folder");
        EXPECT_EQ(context, "Let go here to move it here. ");
        ASSERT_EQ(asked.size(), 1u) << "the drag question";
        EXPECT_TRUE(asked[0].starts_with("Are you sure you want to move E:\\Documents\\note.txt to "))
            << "the release moves, as the help said: " << asked[0];
    }
}

// The move of a file into a folder the disk refuses (EACCES): the failure is told with no
// operations' window behind it, and that window never showed the move as done.
TEST_P(DropsOnScreen, AFailedMoveIsToldWithNoFullProgressWindowBehindIt)
{
    Start();
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);
    ASSERT_NO_FATAL_FAILURE(ShowDocuments());
    korrel::ExplorerLibraryHost* host = korrel::InstalledExplorerLibraryHost();
    ASSERT_NE(host, nullptr);
    HWND progress = host->Progress().Dialog().GetSafeHwnd();
    ASSERT_NE(progress, nullptr);
    HWND bar = GetDlgItem(progress, korrel::kOperationProgressBar);
    struct Told {
        std::string text;
        bool progressShown;
        int position;
        int range;
    };
    std::vector<Told> told;
    std::vector<int> otherDialogs;
    ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
        if (request.kind == ui::ModalRequest::Kind::Dialog) {
            if (request.templateId != int(korrel::kConfirmDragTemplate)) {
                otherDialogs.push_back(request.templateId);
                return IDCANCEL;
            }
            // The disk refuses from the drop on: the rename and the copy it falls back to.
            win32::InjectFileFault(win32::FileOperation::Move, 1, EACCES);
            win32::InjectFileFault(win32::FileOperation::Copy, 1, EACCES);
            return korrel::kConfirmDragYes;
        }
        win32::ClearFileFaults();
        told.push_back({ request.text, IsWindowVisible(progress) != FALSE, int(SendMessageA(bar, PBM_GETPOS, 0, 0)),
            int(SendMessageA(bar, PBM_GETRANGE, FALSE, 0)) });
        return IDCANCEL;
    });
    ASSERT_NO_FATAL_FAILURE(DragWithLeftButton(FileAt("note.txt"), FolderRowAt("Pictures"), [&] { return PickedFile() == "note.txt"; }));
    PumpUntil([&] { return !told.empty(); });
    ui::SetModalResponder(nullptr);
    win32::ClearFileFaults();

    EXPECT_EQ(otherDialogs, std::vector<int> {});
    ASSERT_EQ(told.size(), 1u) << "the failure, told once";
    EXPECT_TRUE(told[0].text.starts_with("Access is denied.")) << told[0].text;
    EXPECT_NE(told[0].text.find("Moving file"), std::string::npos) << told[0].text;
    EXPECT_FALSE(told[0].progressShown) << "the operations' window stands behind the failure";
    EXPECT_LT(told[0].position, told[0].range) << "the bar shows the move done";
    EXPECT_TRUE(fs::exists(HostE("Documents/note.txt")));
    EXPECT_FALSE(fs::exists(HostE("Pictures/note.txt")));
    EXPECT_FALSE(IsWindowVisible(progress)) << "the window outlives the drop";
}

INSTANTIATE_TEST_SUITE_P(Screens, DropsOnScreen,
    ::testing::Values(ScreenSize { 1024, 768, false }, ScreenSize { 1024, 768, true }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
