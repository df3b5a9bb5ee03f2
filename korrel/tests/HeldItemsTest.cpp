// The running explorer's own folder, as a person reaches it in the panes: deleted, renamed, moved
// away or copied over, by its own path, through a link or by a merge from above, it is refused
// with the reason before any question, at both levels, and nothing of the suite changes.
#include "HeadlessExplorer.h"

#include "korrel/app/CommandIds.h"
#include "korrel/app/ExplorerApp.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/app/MainFrame.h"
#include "korrel/panes/DropFiles.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/panes/drive/DriveView.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/folder/FolderListBox.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileFilter.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Script.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include "testkit/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

namespace fs = std::filesystem;

// C: holds the running explorer's folder; E: a link "toPF" to C:'s "Program Files" and folders of
// the same shapes as the suite's.
class HeldItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(korrel::test::UseHeadlessScreenWithExplorerResources());
        ASSERT_TRUE(korrel::test::UseSuiteDrive(m_drive));
        for (const std::string& file : { m_drive.C() + "/Program Files/Tarvik/Korrel/Korrel",
                 m_drive.E() + "/pf2/Program Files/Tarvik/Korrel/Korrel", m_drive.E() + "/pkg/Korrel/Korrel" }) {
            fs::create_directories(fs::path(file).parent_path());
            TempDrive::WriteHostFile(file, "a program of " + std::to_string(file.size()) + " bytes");
        }
        fs::create_directory_symlink(m_drive.C() + "/Program Files", m_drive.E() + "/toPF");
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        m_app = std::make_unique<korrel::ExplorerApp>();
        ASSERT_TRUE(m_app->InitInstance());
        Pump();
        m_frame = dynamic_cast<korrel::CMainFrame*>(m_app->m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        m_frame->MoveWindow(0, 0, 1024, 768);
        m_folders = dynamic_cast<korrel::CCorridorView*>(m_frame->InnerSplitter().GetPane(0, 0));
        ASSERT_NE(m_folders, nullptr);
        m_document = m_folders->GetExplorerDoc();
        ASSERT_NE(m_document, nullptr);
        Pump();
        korrel::test::TakeTheFullScoresCongratulation();
        m_document->Drives().GetFilter()->SetAcceptAll(1);
    }
    void TearDown() override
    {
        ui::SetModalResponder(nullptr);
        if (m_app) {
            if (m_app->m_pMainWnd != nullptr)
                m_app->m_pMainWnd->SendMessage(WM_CLOSE);
            m_app->ExitInstance();
            m_app.reset();
        }
        ui::ClearResources();
        win32::ResetCurrentFolder();
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    CFileElement* Element(const char* path)
    {
        CFileElement* found = nullptr;
        return m_document->Drives().FindPath(path, found) == 0 ? found : nullptr;
    }
    // Shows the element's drive in the folder pane with the element's row picked.
    ::testing::AssertionResult PickRow(const char* path)
    {
        CFileElement* element = Element(path);
        if (element == nullptr)
            return ::testing::AssertionFailure() << path << " is not in the tree";
        CFileElement* drive = element;
        while (drive->GetParent() != nullptr)
            drive = drive->GetParent();
        korrel::ExplorerHint hint(*drive);
        m_document->UpdateAllViews(nullptr, korrel::kHintDriveSelected, &hint);
        korrel::FolderListBox* box = m_folders->ListBox();
        const int row = box->FindItem(element);
        if (row < 0)
            return ::testing::AssertionFailure() << path << " has no row";
        box->SetCurSel(row);
        return ::testing::AssertionSuccess();
    }
    // The boxes an action shows in order (a message box by its text, a dialog by its caption),
    // each closed: OK for a message, Cancel for anything else.
    std::vector<std::string> Shown(const std::function<void()>& action)
    {
        auto shown = std::make_shared<std::vector<std::string>>();
        ui::SetModalResponder([shown](const ui::ModalRequest& request) -> std::optional<int> {
            const bool message = request.kind == ui::ModalRequest::Kind::MessageBox;
            shown->push_back(message ? request.text : "dialog " + request.caption);
            return message ? IDOK : IDCANCEL;
        });
        action();
        ui::SetModalResponder(nullptr);
        return *shown;
    }
    korrel::DropOutcome Drop(const char* onto, const char* dropped, bool move)
    {
        CFileElement* target = Element(onto);
        EXPECT_NE(target, nullptr) << onto;
        if (target == nullptr)
            return {};
        korrel::DropContext context;
        context.clipboards = &m_document->Clipboards();
        context.askBeforeDrop = &m_document->m_askBeforeDrop;
        const CString paths[] = { dropped };
        return target->GetParent() == nullptr ? korrel::DropOnDrive(*target, paths, move, context)
                                              : korrel::DropOnFolder(*target, paths, move, context);
    }
    testkit::TreeSnapshot Suite() const { return testkit::SnapshotTree(m_drive.C() + "/Program Files"); }

    TempDrive m_drive;
    std::unique_ptr<korrel::ExplorerApp> m_app;
    korrel::CMainFrame* m_frame { nullptr };
    korrel::CCorridorView* m_folders { nullptr };
    korrel::CExplorerDoc* m_document { nullptr };
};

TEST_F(HeldItemsTest, TheRunningExplorersFolderIsRefusedBeforeAnyQuestionByEveryWayToIt)
{
    const std::string folder = "the folder of a program of the suite that is running";
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* told; // how the one box shown begins
        bool expertOnly; // a beginner sees no link into the suite's folders
    };
    const Case cases[] = {
        { "deleting C:\\Program Files",
            [this] {
                ASSERT_TRUE(PickRow("C:\\Program Files"));
                m_folders->SendMessage(WM_COMMAND, korrel::kCmdDelete);
            },
            "'Program Files' holds 'Korrel', ", false },
        { "renaming C:\\Program Files",
            [this] {
                ASSERT_TRUE(PickRow("C:\\Program Files"));
                m_folders->SendMessage(WM_COMMAND, korrel::kCmdRename);
            },
            "'Program Files' holds 'Korrel', ", false },
        { "deleting the link to it",
            [this] {
                ASSERT_TRUE(PickRow("E:\\toPF"));
                m_folders->SendMessage(WM_COMMAND, korrel::kCmdDelete);
            },
            "'toPF' holds 'Korrel', ", true },
        { "moving the folder through the link",
            [this] { Drop("E:\\pkg", "E:\\toPF\\Tarvik\\Korrel", true); },
            "'Korrel' is the folder of a program", true },
        { "a merge onto C: from above",
            [this] { Drop("C:\\", "E:\\pf2\\Program Files", false); },
            "'Program Files' cannot be copied to 'C:': it would change 'Korrel', ", false },
        { "a merge through the link", [this] { Drop("E:\\toPF\\Tarvik", "E:\\pkg\\Korrel", false); },
            "'Korrel' cannot be copied to 'Tarvik': it would change 'Korrel', ", true },
    };
    // The explorer's own marker of its walks is in its folder from the first reading on.
    m_frame->SendMessage(WM_COMMAND, korrel::kCommandUpdateDatabase);
    Pump();
    const testkit::TreeSnapshot before = Suite();
    for (const int level : { 0, 1 }) {
        for (const Case& c : cases) {
            if (c.expertOnly && level != 0)
                continue;
            SCOPED_TRACE(std::string(c.what) + ", level " + std::to_string(level));
            // Read again as the person sees the drives at that level.
            m_document->Drives().SetUserLevel(0);
            m_frame->SendMessage(WM_COMMAND, korrel::kCommandUpdateDatabase);
            Pump();
            m_document->Drives().SetUserLevel(level);
            const std::vector<std::string> shown = Shown(c.action);
            ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? std::string("nothing shown") : shown.back());
            EXPECT_TRUE(shown[0].starts_with(c.told)) << shown[0];
            EXPECT_NE(shown[0].find(folder), std::string::npos) << shown[0];
        }
    }
    EXPECT_EQ(testkit::TreeChanges(before, Suite()), std::vector<std::string> {});
}

} // namespace
