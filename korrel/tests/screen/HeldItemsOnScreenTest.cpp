// A folder dragged by a person onto a link to the suite's folder on a real X screen, where it
// would be merged into the running explorer's own folder: refused with the reason before any
// question, and nothing of the suite changes.
#include "ScreenExplorer.h"

#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/folder/FolderListBox.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/Dialogs.h"

#include "testkit/TreeSnapshot.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using korrel::test::ScreenExplorer;
using korrel::test::ScreenSize;
namespace fs = std::filesystem;

// The running explorer's program file; on E: a folder of the same shape and a link to C:'s
// "Program Files\Tarvik".
class HeldItemsOnScreen : public ScreenExplorer {
protected:
    void SetUp() override
    {
        ScreenExplorer::SetUp();
        for (const std::string& file : { m_drive.C() + "/Program Files/Tarvik/Korrel/Korrel", HostE("Korrel/Korrel") }) {
            fs::create_directories(fs::path(file).parent_path());
            win32::test::TempDrive::WriteHostFile(file, "a program of " + std::to_string(file.size()) + " bytes");
        }
        fs::create_directory_symlink(m_drive.C() + "/Program Files/Tarvik", HostE("toTarvik"));
    }
    testkit::TreeSnapshot Suite() const { return testkit::SnapshotTree(m_drive.C() + "/Program Files"); }
};

TEST_P(HeldItemsOnScreen, AFolderDraggedOntoALinkToTheSuiteThatWouldMergeIntoTheRunningExplorerIsRefusedFirst)
{
    Start();
    m_frame->HelpWindow()->SendMessage(WM_CLOSE);
    // An expert, who sees links into the suite's folders.
    Document().Drives().SetUserLevel(0);
    const testkit::TreeSnapshot before = Suite();
    ClickAt(DriveAt("E:\\"));
    ASSERT_TRUE(PumpUntil([&] { return Folders().ListBox()->GetCount() > 2; }));
    korrel::FolderListBox& rows = *Folders().ListBox();
    int row = 0;
    while (row < rows.GetCount() && rows.GetItemElement(row)->GetNameRef() != CString("Korrel"))
        ++row;
    ASSERT_LT(row, rows.GetCount());
    ASSERT_NE(rows.GetCurSel(), row);
    // Every box in the order shown: a message box by its text, a dialog by its caption. A message
    // box is answered OK, anything else closed. Whether the file operations' window stood behind.
    std::vector<std::string> boxes;
    bool progressBehind = false;
    ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
        const bool message = request.kind == ui::ModalRequest::Kind::MessageBox;
        boxes.push_back(message ? request.text : "dialog " + request.caption);
        if (korrel::ExplorerLibraryHost* host = korrel::InstalledExplorerLibraryHost())
            progressBehind |= host->Progress().Dialog().GetSafeHwnd() != nullptr && host->Progress().Dialog().IsWindowVisible();
        return message ? IDOK : IDCANCEL;
    });
    // The steps begin once the press has picked the row.
    ASSERT_NO_FATAL_FAILURE(
        DragWithLeftButton(FolderRowAt("Korrel"), FolderRowAt("toTarvik"), [&] { return rows.GetCurSel() == row; }));
    PumpUntil([&] { return !boxes.empty(); });
    ui::SetModalResponder(nullptr);
    EXPECT_EQ(testkit::TreeChanges(before, Suite()), std::vector<std::string> {});
    ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? std::string("nothing shown") : boxes.back());
    EXPECT_TRUE(boxes[0].starts_with("'Korrel' cannot be ")) << boxes[0];
    EXPECT_TRUE(boxes[0].ends_with(" to 'toTarvik': it would change 'Korrel', the folder of a program of the suite "
                                   "that is running, which has to stay as it is while the program runs."))
        << boxes[0];
    EXPECT_TRUE(fs::exists(HostE("Korrel/Korrel")));
    EXPECT_FALSE(progressBehind) << "an empty progress window stood behind the refusal";
}

INSTANTIATE_TEST_SUITE_P(Screens, HeldItemsOnScreen,
    ::testing::Values(ScreenSize { 1024, 768, false }, ScreenSize { 1024, 768, true }),
    [](const ::testing::TestParamInfo<ScreenSize>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowManager ? "WithWindowManager" : "Bare");
    });

} // namespace
