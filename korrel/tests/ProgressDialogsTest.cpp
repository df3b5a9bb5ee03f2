// The progress windows: the long job's throttle, percentage, owner and Cancel (also stopping a
// real categorisation), the file operations' window, and the out-of-date notice.
#include "DialogFixture.h"

#include "korrel/dialogs/OperationProgress.h"
#include "korrel/dialogs/OutOfDateDialog.h"
#include "korrel/dialogs/ProgressDlg.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/library/ScrapyardUse.h"

#include "fslib/categorised/FileCategoriser.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/ui/afx/AfxWin.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Time.h"
#include "testkit/FakeClock.h"

#include <filesystem>
#include <string>

namespace {

using win32::test::TempDrive;

// Fixture adding teardown and text readers for the dialogs under test.
class ProgressDialogsTest : public korrel::test::DialogFixture {
protected:
    // Clears any clock a test installed with SetTimeSource before the base fixture tears down,
    // since that clock lives on the test's stack.
    void TearDown() override
    {
        ::SetTimeSource(nullptr);
        DialogFixture::TearDown();
    }
    // Reads at most 299 characters of a dialog item. The zeroed buffer makes a missing item or
    // failed read come back as an empty string.
    static std::string Text(HWND window, int id)
    {
        char text[300] = {};
        GetDlgItemTextA(window, id, text, sizeof text);
        return text;
    }
    static std::string Caption(HWND window)
    {
        char text[300] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
};

// A window to own the progress, as the main window does.
class OwnerWindow : public CWnd {
public:
    // Top-level window created without WS_VISIBLE. The tests only use it as a parent whose enabled
    // state can be checked. The destructor destroys it.
    OwnerWindow() { CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr); }
    ~OwnerWindow() override { DestroyWindow(); }
};

TEST(StatusThrottle, ALineWithinTheIntervalIsDroppedAndAWrappedClockLetsOneThrough)
{
    struct Step {
        DWORD now;
        bool shown;
    };
    struct Case {
        DWORD start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { 1000, { { 1050, false }, { 1150, true }, { 1200, false }, { 1249, false }, { 1250, true } } },
        { 1000, { { 1100, true }, { 1100, false } } },
        { 0xFFFFFFC0u, { { 0xFFFFFFD0u, true } } }, // the next time wrapped past zero
        { 0xFFFFFFF0u, { { 0xFFFFFFF8u, true }, { 5, true } } }, // the clock wrapped
    };
    for (const auto& c : cases) {
        korrel::StatusThrottle throttle(c.start);
        for (const auto& step : c.steps)
            EXPECT_EQ(throttle.Allow(step.now), step.shown) << c.start << " then " << step.now;
    }
}

TEST(ProgressPercent, IsWrittenFromTheBoundsAndNeverDividesByZero)
{
    struct Case {
        int position, lower, upper;
        const char* text;
    };
    // (position - lower) * 100 / (upper - lower), so 15 in 10..20 gives 50%. Equal bounds, even
    // with the position outside them, give 0% instead of dividing by zero. The last case would
    // overflow a 32-bit product (2e11), so it requires a wider computation to reach 100%.
    const Case cases[] = {
        { 50, 0, 200, "25%" },
        { 200, 0, 200, "100%" },
        { 250, 0, 200, "25%" }, // past the end: 125 modulo 100
        { 0, 0, 200, "0%" },
        { 15, 10, 20, "50%" },
        { 5, 5, 5, "0%" }, // equal bounds
        { 7, 3, 3, "0%" },
        { 0, 0, 0, "0%" },
        { 2'000'000'000, 0, 2'000'000'000, "100%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(korrel::ProgressPercentText(c.position, c.lower, c.upper), c.text)
            << c.position << " in " << c.lower << ".." << c.upper;
}

TEST_F(ProgressDialogsTest, TheLongJobWindowDisablesItsOwnerThrottlesItsStatusAndKeepsCancel)
{
    // The fake clock starts at 5000, and each Advance moves it by hand, so the throttle's
    // intervals in the steps below are exact.
    testkit::FakeClock clock(5000);
    ::SetTimeSource(clock);
    OwnerWindow owner;
    {
        korrel::CProgressDlg dialog(0);
        // Creating the dialog disables its owner, making the job modal to the main window.
        ASSERT_TRUE(dialog.Create(&owner));
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_EQ(Caption(dialog), "Processing");
        EXPECT_EQ(Text(dialog, korrel::kProgressSecondText), "") << "the empty second text replaces the template's";

        clock.Advance(50);
        dialog.SetStatus("C:\\Docs", "Number of Folders in List : 1");
        EXPECT_EQ(Text(dialog, korrel::kProgressStatus), "") << "50 ms after the start: dropped";
        EXPECT_EQ(Text(dialog, korrel::kProgressSecondText), "");
        clock.Advance(100);
        dialog.SetStatus("C:\\Docs", "Number of Folders in List : 2");
        EXPECT_EQ(Text(dialog, korrel::kProgressStatus), "C:\\Docs");
        EXPECT_EQ(Text(dialog, korrel::kProgressSecondText), "Number of Folders in List : 2");
        // Another 150 ticks have passed, so the line is shown. Because no second text is passed,
        // the previous one is left in place.
        clock.Advance(150);
        dialog.SetStatus("C:\\Pics");
        EXPECT_EQ(Text(dialog, korrel::kProgressSecondText), "Number of Folders in List : 2") << "kept";

        dialog.SetRange(0, 200);
        dialog.SetPos(50);
        EXPECT_EQ(Text(dialog, korrel::kProgressPercent), "25%");
        // SetPos returns the previous position, 50. The percentage for 250 in 0..200 is written as
        // 25%.
        EXPECT_EQ(dialog.SetPos(250), 50);
        EXPECT_EQ(Text(dialog, korrel::kProgressPercent), "25%");
        dialog.SetRange(7, 7);
        dialog.SetPos(7);
        EXPECT_EQ(Text(dialog, korrel::kProgressPercent), "0%");

        EXPECT_FALSE(dialog.IsCancelled());
        // Posted rather than sent, so the press waits in the queue. The first IsCancelled must
        // pump it before answering, and the answer then stays true.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(dialog.IsCancelled()) << "the pending press is handled first";
        EXPECT_TRUE(dialog.IsCancelled());
        EXPECT_TRUE(IsWindow(dialog)) << "the window stays until its owner ends the job";
    }
    // Destroying the dialog at the end of the block re-enables the owner it disabled.
    EXPECT_TRUE(owner.IsWindowEnabled());

    // An owner that was disabled already stays so.
    owner.EnableWindow(FALSE);
    {
        korrel::CProgressDlg dialog(0);
        ASSERT_TRUE(dialog.Create(&owner));
    }
    // The dialog restores the owner's earlier state rather than always enabling it.
    EXPECT_FALSE(owner.IsWindowEnabled());
}

TEST_F(ProgressDialogsTest, TheOperationsWindowNamesEachItemAndItsBarFillsWithTheItems)
{
    OwnerWindow frame;
    korrel::ExplorerLibraryHost host;
    korrel::OperationProgress& progress = host.Progress();
    // Goes through the host before any progress window exists. The call must be harmless and must
    // not create or show one.
    host.ConfirmProgress().Increment("Deleting", "before the window"); // nothing to show it in yet
    ASSERT_TRUE(host.CreateProgressWindow(&frame));
    HWND window = progress.Dialog();
    EXPECT_FALSE(IsWindowVisible(window)) << "made hidden";
    progress.SetProgress(10, 0);
    // A show request is only remembered. The window appears with the next begun item, which is why
    // it is still hidden here.
    progress.ShowWindow(SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(window)) << "shown from the first item on";
    for (int i = 0; i < 10; ++i) {
        host.ConfirmProgress().Increment("Deleting", "C:\\Docs\\a.txt");
        EXPECT_TRUE(IsWindowVisible(window));
        host.ConfirmProgress().ItemDone();
    }
    EXPECT_EQ(Caption(window), "Deleting");
    EXPECT_EQ(Text(window, korrel::kOperationProgressLine), "Deleting C:\\Docs\\a.txt");
    HWND bar = GetDlgItem(window, korrel::kOperationProgressBar);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 10);
    // With FALSE, PBM_GETRANGE returns the upper limit. Both the limit and the position equal the
    // ten finished items passed to SetProgress.
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 10);
    progress.ShowWindow(SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(window));
}

// The bar counts the items done: an item only begun, or begun and failed, never fills it, not
// even when the items before it filled the range the pane guessed.
TEST_F(ProgressDialogsTest, TheOperationsBarIsNeverFullWhileAnItemIsUnderWayOrFailed)
{
    OwnerWindow frame;
    korrel::ExplorerLibraryHost host;
    korrel::OperationProgress& progress = host.Progress();
    ASSERT_TRUE(host.CreateProgressWindow(&frame));
    HWND bar = GetDlgItem(progress.Dialog(), korrel::kOperationProgressBar);
    // Full means the position has reached the bar's upper limit.
    const auto full = [&] { return SendMessageA(bar, PBM_GETPOS, 0, 0) >= SendMessageA(bar, PBM_GETRANGE, FALSE, 0); };
    progress.SetProgress(1, 0);
    progress.ShowWindow(SW_SHOW);
    struct Step {
        const char* what;
        bool done; // the item's operation succeeded
    };
    // The first a.txt fails and is retried. Only the successful ItemDone calls move the bar,
    // ending at 2. The range the pane guessed is 1, so it must grow while items are begun for the
    // bar to stay below its limit.
    const Step steps[] = { { "a.txt", false }, { "a.txt", true }, { "b.txt", true }, { "c.txt", false } };
    for (const Step& step : steps) {
        host.ConfirmProgress().Increment("Moving", step.what);
        EXPECT_FALSE(full()) << step.what << " under way";
        if (step.done)
            host.ConfirmProgress().ItemDone();
    }
    EXPECT_FALSE(full()) << "c.txt failed";
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 2) << "a.txt at its retry and b.txt";
}

// A failure the library tells hides the window behind its box; a Retry's item shows it again.
TEST_F(ProgressDialogsTest, TheOperationsWindowStepsAsideForAFailureAndComesBackForTheRetry)
{
    OwnerWindow frame;
    korrel::ExplorerLibraryHost host;
    korrel::OperationProgress& progress = host.Progress();
    ASSERT_TRUE(host.CreateProgressWindow(&frame));
    HWND window = progress.Dialog();
    progress.SetProgress(1, 0);
    progress.ShowWindow(SW_SHOW);
    host.ConfirmProgress().Increment("Moving", "C:\\Docs\\a.txt");
    ASSERT_TRUE(IsWindowVisible(window));
    bool shownBehind = true;
    // The responder answers each modal box and records whether the progress window was visible
    // while that box was up.
    ui::SetModalResponder([&](const ui::ModalRequest&) -> std::optional<int> {
        shownBehind = IsWindowVisible(window) != FALSE;
        return IDRETRY;
    });
    // The library's message box returns the responder's answer. The window is hidden while the box
    // is up, and the next Increment for the retried item shows it again.
    EXPECT_EQ(host.LibraryMessageBox("Access is denied.\nMoving file  C:\\Docs\\a.txt to C:\\Archive", MB_RETRYCANCEL, 0), IDRETRY);
    ui::SetModalResponder(nullptr);
    EXPECT_FALSE(shownBehind);
    host.ConfirmProgress().Increment("Moving", "C:\\Docs\\a.txt");
    EXPECT_TRUE(IsWindowVisible(window)) << "the retried item";
    progress.ShowWindow(SW_HIDE);
    // After SW_HIDE, a further Increment must not bring the window back.
    host.ConfirmProgress().Increment("Moving", "C:\\Docs\\b.txt");
    EXPECT_FALSE(IsWindowVisible(window)) << "the operation ended";
}

// An operation refused or answered No before its first item (a drop onto a folder the suite
// holds, a question's No) has no window behind its boxes, nor leaves one asked for.
TEST_F(ProgressDialogsTest, TheOperationsWindowStaysHiddenUntilTheFirstItem)
{
    OwnerWindow frame;
    korrel::ExplorerLibraryHost host;
    korrel::OperationProgress& progress = host.Progress();
    ASSERT_TRUE(host.CreateProgressWindow(&frame));
    HWND window = progress.Dialog();
    bool shownBehind = true;
    // Answers the direct MessageBoxA below, recording the window's visibility at that moment.
    ui::SetModalResponder([&](const ui::ModalRequest&) -> std::optional<int> {
        shownBehind = IsWindowVisible(window) != FALSE;
        return IDOK;
    });
    progress.ShowWindow(SW_SHOW);
    progress.SetProgress(1, 0);
    // A box raised by the frame itself, before any item begins, finds the show request still
    // pending, so the window stays hidden.
    MessageBoxA(frame.GetSafeHwnd(), "Cannot do this because the source and destination are the same", "Korrel", MB_OK);
    ui::SetModalResponder(nullptr);
    EXPECT_FALSE(shownBehind) << "behind the refusal";
    progress.ShowWindow(SW_HIDE);
    // Hiding cancels the pending show, so an item begun afterwards leaves the window hidden.
    host.ConfirmProgress().Increment("Copying", "C:\\Docs\\a.txt");
    EXPECT_FALSE(IsWindowVisible(window)) << "the refused operation's window was taken back";
}

TEST_F(ProgressDialogsTest, TheOutOfDateNoticeStaysUntilOkAndGoesWithItsObject)
{
    korrel::ExplorerLibraryHost host;
    // The notice is visible as soon as it is created.
    auto notice = host.NewOutOfDateNotice();
    HWND window = static_cast<korrel::OutOfDateNotice&>(*notice).Dialog();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(Text(window, 1105).starts_with("Your categorized drive is out of date"));
    // OK only hides the window. Destruction waits for the object to be released on the next line.
    SendMessageA(window, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    notice.reset();
    EXPECT_FALSE(IsWindow(window));
}

// Presses the long job's Cancel at its n-th question whether it was cancelled.
class CancellingHost : public korrel::ExplorerLibraryHost {
public:
    explicit CancellingHost(int cancelAt)
        : m_cancelAt(cancelAt)
    {
    }
    std::unique_ptr<CDialogProgressInt::Impl> NewProgressDialog(UINT captionId) override
    {
        class Pressing : public CDialogProgressInt::Impl {
        public:
            Pressing(std::unique_ptr<CDialogProgressInt::Impl> real, CancellingHost& host)
                : m_real(std::move(real))
                , m_host(host)
            {
            }
            BOOL Create(void* parent) override { return m_real->Create(parent); }
            void SetStatus(const CString& status, const char* second) override { m_real->SetStatus(status, second); }
            void SetRange(int lower, int upper) override { m_real->SetRange(lower, upper); }
            // The caption is kept so FindWindowA can locate the real dialog's window by its title
            // when the cancel is pressed.
            void SetWindowText(const CString& caption) override
            {
                m_caption = caption;
                m_real->SetWindowText(caption);
            }
            int SetPos(int position) override { return m_real->SetPos(position); }
            BOOL IsCancelled() override
            {
                m_host.m_inUseWhileRunning = m_host.m_inUseWhileRunning || korrel::ScrapyardInUse::Active();
                if (++m_host.m_asked == m_host.m_cancelAt)
                    PostMessageA(FindWindowA(nullptr, m_caption.c_str()), WM_COMMAND, IDCANCEL, 0);
                return m_real->IsCancelled();
            }

        private:
            std::unique_ptr<CDialogProgressInt::Impl> m_real;
            CancellingHost& m_host;
            CString m_caption;
        };
        return std::make_unique<Pressing>(ExplorerLibraryHost::NewProgressDialog(captionId), *this);
    }

    int m_cancelAt;
    int m_asked { 0 };
    bool m_inUseWhileRunning { false };
};

TEST_F(ProgressDialogsTest, CancellingACategorisationLeavesNoCategoryFolderBehind)
{
    // Five files in two folders and a subfolder on the temporary C: drive, giving the categoriser
    // something to work through.
    for (const char* file : { "Docs/a.txt", "Docs/b.doc", "Docs/Sub/c.txt", "Pics/d.bmp", "Pics/e.bmp" }) {
        std::filesystem::create_directories(std::filesystem::path(HostC(file)).parent_path());
        TempDrive::WriteHostFile(HostC(file), "x");
    }
    OwnerWindow main;
    // Cancelling at the 2nd and the 8th question covers a stop early in the job and one further
    // into it.
    for (int cancelAt : { 2, 8 }) {
        CancellingHost host(cancelAt);
        // Installs the cancelling host for this iteration, so the library's progress dialogs come
        // through the override above.
        fslib::ScopedLibraryHost installed(host);
        auto* categoriser = new FileCategoriser(1);
        categoriser->AddDriveType(DRIVE_FIXED);
        // Attach is expected to return 2 in both runs, and the host must have been asked at least
        // up to the cancelling question.
        EXPECT_EQ(Tree().Attach(categoriser), 2) << "cancelled at question " << cancelAt;
        EXPECT_GE(host.m_asked, cancelAt);
        // The in-use state was active at some point while the job ran and is cleared once it has
        // been cancelled.
        EXPECT_TRUE(host.m_inUseWhileRunning);
        EXPECT_FALSE(korrel::ScrapyardInUse::Active());
        // No element in the tree may report itself categorised, while the user's own file is still
        // found below.
        for (POSITION pos = Tree().GetHeadPosition(); pos;)
            EXPECT_EQ(Tree().GetNext(pos)->Command(fslib::Cmd::IsCategorised, 0, 0), 0) << "cancelled at " << cancelAt;
        EXPECT_NE(Find("C:\\Docs\\Sub\\c.txt"), nullptr);
        EXPECT_EQ(FindWindowA(nullptr, "Categorising"), nullptr) << "the window went with the job";
    }
}

} // namespace
