// Every dialog of the explorer's own drawn once on the headless screen; TARVIK_UI_SHOTS=<folder>
// keeps the pictures for a person to look at. The drawn ones are checked where their look is
// their own: the guardian's white page under its banner, the notices' tiled picture.
#include "DialogFixture.h"

#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/dialogs/ConfirmFileDialog.h"
#include "korrel/dialogs/DrivePropertiesDialog.h"
#include "korrel/dialogs/FilePropertiesDialog.h"
#include "korrel/dialogs/GuardianDialog.h"
#include "korrel/dialogs/NoticeDialogs.h"
#include "korrel/dialogs/OutOfDateDialog.h"
#include "korrel/dialogs/ProgressDlg.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/dialogs/StringInputDialog.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/toolbar/ScorePanel.h"

#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"
#include "platform/ui/afx/AfxWin.h"
#include "platform/win32/Time.h"
#include "testkit/FakeClock.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace {

using korrel::test::ScriptedSteps;

// Keeps one picture per name, with the offset of its client area, so checks can read client pixels
// after the dialogs have closed.
class DialogPicturesTest : public korrel::test::DialogFixture {
protected:
    // Keeps the picture of the window and answers `button`.
    ScriptedSteps::Step Shoot(const std::string& name, int button,
        std::function<void(HWND)> before = {})
    {
        // `before` runs ahead of the capture, so whatever it changes (a ticked box, a typed name)
        // shows in the picture.
        return [this, name, button, before](const ui::ModalRequest& request) -> std::optional<int> {
            if (before)
                before(request.window);
            Keep(request.window, name);
            return button;
        };
    }
    void Keep(HWND window, const std::string& name)
    {
        // A later Keep under the same name replaces both the picture and its offset.
        m_pictures[name] = ui::CaptureWindow(window);
        RECT client {}, frame {};
        GetClientRect(window, &client);
        GetWindowRect(window, &frame);
        POINT origin { 0, 0 };
        ClientToScreen(window, &origin);
        // The client area's corner measured from the window's corner. For example, a frame at left
        // 100 whose client starts at screen x 103 gives x 3, which ClientPixel adds to every
        // client x.
        m_clientOrigin[name] = { origin.x - frame.left, origin.y - frame.top };
        // A file is written only when the variable is set, named korrel-<name>.png inside that
        // folder.
        if (const char* folder = std::getenv("TARVIK_UI_SHOTS"))
            ui::SaveWindowPng(window, std::string(folder) + "/korrel-" + name + ".png");
    }
    // The colours in the client area, counted.
    std::set<std::uint32_t> Colours(const std::string& name) const
    {
        std::set<std::uint32_t> colours;
        for (std::uint32_t pixel : m_pictures.at(name).pixels)
            colours.insert(pixel & 0xFFFFFF);
        return colours;
    }
    std::uint32_t ClientPixel(const std::string& name, int x, int y) const
    {
        // at throws if no picture was kept under the name, so a step that never ran fails the test
        // rather than reading a blank.
        const POINT origin = m_clientOrigin.at(name);
        return m_pictures.at(name).At(origin.x + x, origin.y + y) & 0xFFFFFF;
    }

    std::map<std::string, ui::WindowPicture> m_pictures;
    std::map<std::string, POINT> m_clientOrigin;
};

TEST_F(DialogPicturesTest, TheLibrarysQuestionsAreDrawn)
{
    // A 4000-byte file on the temporary C:, so the replace question below has a real source to
    // describe.
    win32::test::TempDrive::WriteHostFile(HostC("In.bmp"), std::string(4000, 'x'));
    korrel::ExplorerLibraryHost host;
    // One step per question below, taken in the order the questions open. Every step cancels
    // except the last guardian page, and the expert page is shot with its don't-ask box ticked.
    ScriptedSteps steps({ Shoot("confirm-file-delete", IDCANCEL), Shoot("confirm-folder-delete", IDCANCEL),
        Shoot("confirm-file-replace", IDCANCEL), Shoot("confirm-folder-replace", IDCANCEL),
        Shoot("guardian-expert", IDCANCEL,
            [](HWND window) { SendDlgItemMessageA(window, korrel::kGuardianDontAsk, BM_SETCHECK, BST_CHECKED, 0); }),
        Shoot("guardian-beginner", IDOK) });
    // One set of answers is passed to all four questions.
    CConfirmAnswers answers;
    // The operation codes 2, 3, 5 and 6 open the questions shot as file delete, folder delete,
    // file replace and folder replace, in that order.
    host.ConfirmFileOperation(answers, 2, "C:\\My Documents\\Holiday letter.doc", nullptr, 0, 0);
    host.ConfirmFileOperation(answers, 3, "C:\\My Documents\\old reports", nullptr, 0, 0);
    host.ConfirmFileOperation(answers, 5, "C:\\In.bmp", "C:\\Pictures\\in.bmp", 0, 0);
    host.ConfirmFileOperation(answers, 6, "C:\\Src\\Letters", "C:\\Dest\\Letters", 0, 0);
    // The two protected-folder calls differ in their last two arguments and give the pages shot as
    // expert and beginner.
    host.ProtectedFolderDoModal("System", 0, 0);
    host.ProtectedFolderDoModal("Windows", 1, 1);
    // Six steps taken means each of the six calls opened exactly one modal loop.
    EXPECT_EQ(steps.Taken(), 6u);

    for (const char* name : { "guardian-expert", "guardian-beginner" }) {
        // Client point (5, 120) lies on the page below the banner.
        EXPECT_EQ(ClientPixel(name, 5, 120), 0xFFFFFFu) << name << ": the page is white";
        // More than eight distinct colours rules out a page left blank or drawn in one flat
        // colour.
        EXPECT_GT(Colours(name).size(), 8u) << name << ": the banner and the words are drawn";
    }
}

TEST_F(DialogPicturesTest, TheSmallBoxesAndTheNoticesAreDrawn)
{
    korrel::ExplorerLibraryHost host; // the shell's icons for the properties
    win32::test::TempDrive::WriteHostFile(HostC("Letter to the bank.txt"), "x");
    // Find builds the tree at its first call, after the file was written, so the tree sees it; a
    // null stops the test before the dereferences below.
    CFileElement* file = Find("C:\\Letter to the bank.txt");
    ASSERT_NE(file, nullptr);
    // Seven steps for the seven dialogs below, in the order they open. The string input gets a
    // typed name before its shot, and the drag question answers with its own No button.
    ScriptedSteps steps({ Shoot("rename", IDCANCEL),
        Shoot("string-input", IDCANCEL,
            [](HWND window) { SetDlgItemTextA(window, korrel::kNameEditControl, "Holiday"); }),
        Shoot("confirm-drag", korrel::kConfirmDragNo), Shoot("not-found", IDOK), Shoot("overview-notice", IDOK),
        Shoot("drive-properties", IDOK), Shoot("file-properties", IDOK) });
    // Each DoModal returns only once its step has answered, so the dialogs open strictly one after
    // another.
    korrel::RenameFileDialog(nullptr, *file).DoModal();
    CString name;
    korrel::StringInputDialog().Ask("New Folder", "Please enter the name for the new folder", name);
    korrel::ConfirmDragDialog drag;
    drag.SetTexts("Letter to the bank.txt", "My Documents", TRUE, FALSE, TRUE);
    drag.DoModal();
    korrel::NotFoundDialog().DoModal();
    korrel::OverviewNoticeDialog().DoModal();
    // The drive's own element, taken from the same tree as the file.
    korrel::DrivePropertiesDialog(nullptr, *Find("C:\\")).DoModal();
    korrel::FilePropertiesDialog(nullptr, *file, FALSE, 0).DoModal();
    EXPECT_EQ(steps.Taken(), 7u);

    // The notices' pictures cover them, tile by tile.
    for (const char* notice : { "not-found", "overview-notice" })
        EXPECT_NE(ClientPixel(notice, 2, 2), 0xC0C0C0u) << notice << ": not the plain grey face";
}

TEST_F(DialogPicturesTest, TheProgressWindowsAndTheNoticeAreDrawn)
{
    // The dialogs read time from this clock, which starts at 1000 and moves only when the test
    // advances it; it is taken out again at the end.
    testkit::FakeClock clock(1000);
    ::SetTimeSource(clock);
    // One plain window owns both progress windows.
    CWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr);
    {
        // Its own scope ends the long job's dialog after its picture is kept and before the
        // library's progress window is made.
        korrel::CProgressDlg progress(0);
        ASSERT_TRUE(progress.Create(&owner));
        progress.SetWindowText("Categorising");
        clock.Advance(200);
        progress.SetStatus("C:\\My Documents\\Letters", "Completed 3 of 12 folders");
        progress.SetRange(0, 12);
        progress.SetPos(3);
        Keep(progress, "long-job-progress");
    }
    korrel::ExplorerLibraryHost host;
    // The library host makes its own progress window under the same owner.
    ASSERT_TRUE(host.CreateProgressWindow(&owner));
    host.Progress().SetProgress(4, 0);
    host.Progress().ShowWindow(SW_SHOW);
    host.ConfirmProgress().Increment("Deleting", "C:\\My Documents\\Holiday letter.doc");
    Keep(host.Progress().Dialog(), "operation-progress");
    auto notice = host.NewOutOfDateNotice();
    // The notice comes back through a general pointer and is reached as an OutOfDateNotice to get
    // its dialog window.
    Keep(static_cast<korrel::OutOfDateNotice&>(*notice).Dialog(), "out-of-date");
    owner.DestroyWindow();
    ::SetTimeSource(nullptr);
    // Each kept window must show more than three distinct colours, so none of them is a blank
    // face.
    for (const char* name : { "long-job-progress", "operation-progress", "out-of-date" })
        EXPECT_GT(Colours(name).size(), 3u) << name;
}

// The library shows the folders of virtual and categorised drives (the drive pane's list style,
// its questions) with the program's own icons, which the explorer's resources must hold.
TEST_F(DialogPicturesTest, TheLibraryGetsTheExplorersOwnIconsForVirtualAndCategorisedFolders)
{
    korrel::ExplorerLibraryHost host;
    for (int id : { fslib::kVirtualFolderIcon, fslib::kCategorisedFolderIcon }) {
        // The icon as loaded straight from the resources installed in SetUp; a missing one stops
        // the test here.
        HICON own = ::LoadIcon(nullptr, MAKEINTRESOURCE(id));
        ASSERT_NE(own, nullptr) << "no icon resource " << id;
        // The host must hand back that same handle rather than an icon of its own making.
        const std::uintptr_t icon = host.LoadHostIcon(id);
        EXPECT_EQ(icon, reinterpret_cast<std::uintptr_t>(own)) << id;
        // Each icon the host gave out is handed back to it.
        host.DestroyHostIcon(icon);
    }
}

// The score panel's rank ends before its timer at every rank, the longest one ("Grand Master.
// 155/155 (100.0%)") included: the columns just before "Timer:" show the same under it as under
// the shortest rank.
TEST_F(DialogPicturesTest, TheScorePanelsRankEndsBeforeItsTimer)
{
    // Host x where the timer's text begins; the panel sits at the host's left edge, so panel x and
    // host x agree.
    constexpr int kTimerX = 150;
    // Four columns are compared, x 146 to 149, the ones a rank running long would reach first.
    constexpr int kGapColumns = 4;
    // A popup of the standard dialog class, 300 by 40, to hold the panel.
    const HWND host = ::CreateWindowExA(0, "#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 40, nullptr, nullptr, nullptr,
        nullptr);
    ASSERT_NE(host, nullptr);
    korrel::ScorePanel panel;
    ASSERT_TRUE(panel.Create(CWnd::FromHandle(host)));
    // 288 by 30 at the host's corner, so rows 0 to 29 of the capture are the panel's.
    panel.MoveWindow(0, 0, 288, 30);
    panel.ShowWindow(SW_SHOW);
    // The columns before the timer's text, row by row, under a rank.
    const auto gapUnder = [&](int known) {
        // Out of 155, 0 known gives the shortest rank and 155 the longest.
        panel.SetScore(known, 155, true);
        ::RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const ui::WindowPicture picture = ui::CaptureWindow(host);
        std::vector<std::uint32_t> columns;
        // Row by row, four pixels each: 30 rows give 120 values, compared whole including their
        // top byte.
        for (int y = 0; y < 30; ++y)
            for (int x = kTimerX - kGapColumns; x < kTimerX; ++x)
                columns.push_back(picture.At(x, y));
        return columns;
    };
    const std::vector<std::uint32_t> shortest = gapUnder(0);
    EXPECT_EQ(gapUnder(155), shortest) << "the Grand Master's text runs into the timer's";
    ::DestroyWindow(host);
}

} // namespace
