// The commands the main frame handles itself and their interface updates, which also switch the
// toolbar buttons' pictures: the view styles and floor gaps, undo, categorising and the inclusion
// list, the skill level, the help window, the preview's fonts, the score, and starting the
// feedback program, the overview and the 3D browser. Menu selections tell the help what the
// pointer is on.

#include "korrel/app/CommandIds.h"
#include "korrel/app/CommandState.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/MainFrame.h"
#include "korrel/dialogs/CategorizeDialog.h"
#include "korrel/dialogs/NameRules.h"
#include "korrel/dialogs/NoticeDialogs.h"
#include "korrel/dialogs/OmvarFilterDialog.h"
#include "korrel/dialogs/StringInputDialog.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/panes/preview/DetailView.h"

#include "suite/launch/Launcher.h"
#include "suite/layout/CommonFiles.h"
#include "suite/layout/Markers.h"

#include "fslib/categorised/FileCategoriser.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/MessageBox.h"
#include "platform/win32/Paths.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"

namespace korrel {

namespace {

// The toolbar buttons the frame's handlers show pictures on, by their index on the bar.
constexpr int kButtonCategorize = kCategorizeIndex;
constexpr int kButtonNewVirtualDrive = kNewVirtualDriveIndex;
constexpr int kButtonInclusionList = kInclusionListIndex;
// These three indexes are fixed places on the bar, unlike the first three, which come from the
// bar's own constants.
constexpr int kButtonViewStyle = 10;
constexpr int kButtonFloorGaps = 11;
constexpr int kButtonFeedback = 15;
constexpr int kButtonOverview = 16;
constexpr int kButtonLaunch = 17;

constexpr const char* kNewVirtualDriveCaption = "New Virtual Drive";
constexpr const char* kNewVirtualDrivePrompt = "Please enter the name for the new virtual drive";
constexpr const char* kVirtualDriveNameRefused = "A Virtual Drive cannot be created if the name of the\n"
                                                 "drive contains any of the following characters: ':\\/*?;'";
constexpr const char* kProgramCaption = "Korrel";
constexpr const char* kUndoTextPrefix = "&Undo ";
constexpr const char* kOverviewDocument = "docs\\kr_index.htm";
constexpr const char* kOverviewCaption = "Korrel Overview Documents";
constexpr const char* kOverviewNoViewerText = "No program on this computer opens web pages (.htm), so the overview cannot be "
                                              "shown.\nYou can read it with a web browser; it is the file ";
constexpr const char* kBrowserFolder = "..\\Zolt";
// The browser waits at its start for the explorer to hand over; one that ended within this time
// did not start.
constexpr DWORD kBrowserStartCheckMs = 1500;
constexpr const char* kBrowserCaption = "QUIB Zolt";
constexpr const char* kFeedbackFolder = "..\\Feedback";
// A drive whose GetKind is 4 counts as categorised for the Remove Categorization updates.
constexpr int kCategorisedDriveKind = 4;
// OnMenuSelect takes these flags with a null menu as the menu closing.
constexpr UINT kMenuClosedFlags = 0xFFFF;
constexpr UINT kNoMenuItem = 0xFFFF;

ZyToolBar* Bar()
{
    return TheToolBar();
}

// With no toolbar, the picture change does nothing.
void ShowButtonImage(int index, bool second)
{
    if (ZyToolBar* bar = Bar())
        bar->ShowImage(index, second);
}

// Walks the drives from the list's head, and the first drive of kind 4 ends the walk.
bool CategorisedDriveExists(CExplorerDoc& document)
{
    FileSystemRoot& drives = document.Drives();
    for (POSITION p = drives.GetHeadPosition(); p != nullptr;)
        if (CFileElement* drive = drives.GetNext(p); drive != nullptr && drive->GetKind() == kCategorisedDriveKind)
            return true;
    return false;
}

// Sends the refresh hint to the file pane alone, not to every view.
void RefreshFilePane(CExplorerDoc& document)
{
    if (auto* files = dynamic_cast<CView*>(document.m_filePane))
        files->OnUpdate(nullptr, kHintRefreshAfterOperation, nullptr);
}

void SendHints(CExplorerDoc& document, std::initializer_list<LPARAM> hints)
{
    for (LPARAM hint : hints)
        document.UpdateAllViews(nullptr, hint, nullptr);
}

} // namespace

// Null when there is no active document or it is not the explorer's; every handler below that uses
// it checks for null.
CExplorerDoc* CMainFrame::ExplorerDoc()
{
    return dynamic_cast<CExplorerDoc*>(GetActiveDocument());
}

// Resolves the file in the folder to a launch target and starts it with the frame as owner. The
// process handle goes to the caller through started for a program, to m_openers for a document
// when openerEnded is non-zero, or is closed at once.
suite::LaunchOutcome CMainFrame::StartProgram(const char* file, const char* folder, UINT openerEnded, HANDLE* started)
{
    auto target = suite::ResolveLaunchTarget(file, folder, "");
    // A target that cannot be resolved returns LinkNotFound before anything is started.
    if (!target)
        return suite::LaunchOutcome::LinkNotFound;
    SHELLEXECUTEINFOA info {};
    const suite::LaunchOutcome outcome = suite::StartTarget(*target, m_hWnd, info, m_execute);
    // The explorer does not wait for what it starts; a document's opener says only as it ends
    // whether it found a program, which the frame hears of later.
    if (started != nullptr && outcome == suite::LaunchOutcome::Started && !target->document && info.hProcess != nullptr)
        *started = info.hProcess;
    else if (openerEnded != 0 && outcome == suite::LaunchOutcome::Started && target->document && info.hProcess != nullptr)
        m_openers.Watch(info.hProcess, *target, m_hWnd, openerEnded);
    else if (info.hProcess != nullptr)
        CloseHandle(info.hProcess);
    return outcome;
}

void CMainFrame::OnNewVirtualDrive()
{
    CExplorerDoc* document = ExplorerDoc();
    if (document == nullptr)
        return;
    // The button keeps its second picture while the name is asked, and gets the first back
    // afterwards whatever the answer.
    ShowButtonImage(kButtonNewVirtualDrive, true);
    StringInputDialog input(this);
    CString name;
    // Only an answer of 1 goes on; any other answer leaves the drives untouched.
    if (input.Ask(kNewVirtualDriveCaption, kNewVirtualDrivePrompt, name) == 1) {
        // A refused name only brings the notice; the question is not asked again.
        if (HasCallerRefusedCharacter(name.str())) {
            MessageBoxA(m_hWnd, kVirtualDriveNameRefused, kProgramCaption, MB_OK);
        } else {
            // A name in use adds nothing and says nothing.
            document->Drives().AddVirtualDrive(name);
            SendHints(*document, { kHintDriveList });
        }
    }
    ShowButtonImage(kButtonNewVirtualDrive, false);
}

void CMainFrame::OnInclusionList()
{
    CExplorerDoc* document = ExplorerDoc();
    // With no document or no filter the command does nothing, and the button picture stays as it
    // was.
    CFileFilter* filter = document != nullptr ? document->Drives().GetFilter() : nullptr;
    if (filter == nullptr)
        return;
    ShowButtonImage(kButtonInclusionList, true);
    // The toolbar's hover stays suspended while the list is edited and is restored afterwards,
    // whatever the answer, along with the help's hover.
    m_toolBar.m_hoverSuspended = true;
    if (EditInclusionList(*filter, this)) {
        // The file pane refreshes before the drives are rebuilt; the full-refresh and drive-list
        // hints follow the rebuild.
        RefreshFilePane(*document);
        // The categorised drives are made again over the new filter.
        FileSystemRoot& drives = document->Drives();
        drives.Attach(drives.GetAttachment());
        SendHints(*document, { kHintFullRefresh, kHintDriveList });
    }
    m_toolBar.m_hoverSuspended = false;
    TheHelp().SuspendHover(false);
    ShowButtonImage(kButtonInclusionList, false);
}

void CMainFrame::OnCategorize()
{
    CExplorerDoc* document = ExplorerDoc();
    if (document == nullptr)
        return;
    ShowButtonImage(kButtonCategorize, true);
    // The categoriser is released into Attach only on a yes; after a cancel the unique_ptr drops
    // it.
    std::unique_ptr<FileCategoriser> categoriser;
    if (AskForCategoriser(this, categoriser)) {
        TheHelp().SetPicked(false);
        // Room drawing is off while the four hints run, so the room is not drawn between them.
        CRoomView::EnableDrawing(false);
        document->Drives().Attach(categoriser.release());
        SendHints(*document, { kHintDriveSelected, kHintDriveList, kHintFolderSelected, kHintFullRefresh });
        CRoomView::EnableDrawing(true);
    }
    TheHelp().SuspendHover(false);
    ShowButtonImage(kButtonCategorize, false);
}

void CMainFrame::OnUpdateDatabase()
{
    CExplorerDoc* document = ExplorerDoc();
    if (document == nullptr)
        return;
    // After the update command the panes are redrawn, and the permission is cleared, so the
    // command stays disabled until the frame loses the focus again.
    document->Drives().Command(fslib::Cmd::Update, 0, 0);
    SendHints(*document, { kHintFullRefresh, kHintDriveList });
    TheCommandState().databaseUpdateAllowed = false;
}

void CMainFrame::OnUpdateUpdateDatabase(CCmdUI* cmdUi)
{
    // Enabled only while the flag that is set when the frame loses the focus stands.
    cmdUi->Enable(TheCommandState().databaseUpdateAllowed);
}

// A press only records the request and holds the button down; the next interface update,
// OnUpdateViewStyle, applies the style.
void CMainFrame::OnViewStyle()
{
    TheCommandState().viewStyleRequested = true;
    ShowButtonImage(kButtonViewStyle, true);
    if (CButton* button = m_toolBar.Button(kButtonViewStyle))
        button->SetState(TRUE);
}

void CMainFrame::OnUpdateViewStyle(CCmdUI* cmdUi)
{
    cmdUi->Enable(TRUE);
    CommandState& state = TheCommandState();
    // The help learns the style before the request check, so it hears of it on every update, not
    // only after presses.
    TheHelp().SetViewStyle(state.viewStyle);
    CExplorerDoc* document = ExplorerDoc();
    if (!state.viewStyleRequested || document == nullptr)
        return;
    // The style applied is the one stored before the press, and it then advances, wrapping 2 to 0.
    // Example: style 1 sets standard view, refreshes the file pane and keeps the graphic style,
    // and the next press applies 2.
    const ViewStyleSwitches switches = SwitchesOfViewStyle(state.viewStyle);
    document->m_standardView = switches.standardView;
    if (switches.refreshFiles)
        RefreshFilePane(*document);
    if (switches.graphicStyle)
        document->SetGraphicStyle(*switches.graphicStyle);
    state.viewStyleRequested = false;
    state.viewStyle = (state.viewStyle + 1) % kViewStyleCount;
    if (CButton* button = m_toolBar.Button(kButtonViewStyle))
        button->SetState(FALSE);
    ShowButtonImage(kButtonViewStyle, false);
}

void CMainFrame::OnFloorGaps()
{
    CExplorerDoc* document = ExplorerDoc();
    // The gaps toggle only in the graphic style; in the plain style a press does nothing.
    if (document == nullptr || !document->GraphicStyle())
        return;
    CommandState& state = TheCommandState();
    if (state.gapsShown) {
        ShowButtonImage(kButtonFloorGaps, false);
        state.gapsShown = false;
        // The help gets 1 when the gaps stop showing and 0 when they start.
        TheHelp().SetGaps(1);
    } else {
        ShowButtonImage(kButtonFloorGaps, true);
        TheHelp().SetGaps(0);
        state.gapsShown = true;
    }
    // The value always changes here, so SetFloorGaps sends the drive-list hint with the
    // keep-selection marker.
    document->SetFloorGaps(!document->FloorGaps());
}

void CMainFrame::OnUndo()
{
    CExplorerDoc* document = ExplorerDoc();
    if (document == nullptr || !CanUndoFileOperation())
        return;
    TheHelp().SetPicked(false);
    CString touched;
    UndoFileOperation(&touched);
    const CString drivePart = DrivePartOfPath(touched);
    CFileElement* drive = nullptr;
    // The drive part of the touched path chooses the hint: for "C:\a\b", a "C:\" found in the tree
    // selects that drive; no backslash, no match or a non-zero FindPath result sends a refresh
    // instead.
    if (!drivePart.IsEmpty() && document->Drives().FindPath(drivePart, drive) == 0 && drive != nullptr) {
        // The hint carries the drive's tree and key, and each pane looks the drive up again.
        ExplorerHint hint(*drive);
        document->UpdateAllViews(nullptr, kHintDriveSelected, &hint);
    } else {
        document->UpdateAllViews(nullptr, kHintRefreshAfterOperation, nullptr);
    }
}

void CMainFrame::OnUpdateToolbarUndo(CCmdUI* cmdUi)
{
    cmdUi->Enable(TRUE);
    if (CExplorerDoc* document = ExplorerDoc()) {
        // The document learns the frame's bars here, on each update of the undo button.
        document->m_toolBar = &m_toolBar;
        document->m_statusBar = &m_statusBar;
    }
    const bool undoable = CanUndoFileOperation() != FALSE;
    // The caption is read even when nothing can be undone; the help then gets an empty text.
    m_toolBar.SetImageState(kImageUndo, undoable);
    const CString caption(GetUndoFileOperationCaption());
    cmdUi->SetText(CString(kUndoTextPrefix) + caption);
    TheHelp().SetUndoText(undoable ? caption : CString());
}

void CMainFrame::OnUpdateMenuUndo(CCmdUI* cmdUi)
{
    // Unlike the toolbar button, which is always enabled, the menu item is disabled when nothing
    // can be undone.
    cmdUi->Enable(CanUndoFileOperation());
    cmdUi->SetText(CString(kUndoTextPrefix) + CString(GetUndoFileOperationCaption()));
}

void CMainFrame::OnRemoveCategorization()
{
    CExplorerDoc* document = ExplorerDoc();
    // The command is guarded by the picture state that OnUpdateToolbarRemoveCategorization set,
    // not by a fresh walk of the drives.
    if (document == nullptr || !m_toolBar.ImageState(kImageCategorisedDriveExists))
        return;
    TheHelp().SetPicked(false);
    // Attaching null removes the categoriser; the same four hints as Categorize redraw the panes.
    document->Drives().Attach(nullptr);
    SendHints(*document, { kHintDriveSelected, kHintDriveList, kHintFolderSelected, kHintFullRefresh });
}

void CMainFrame::OnUpdateToolbarRemoveCategorization(CCmdUI* cmdUi)
{
    cmdUi->Enable(TRUE);
    CExplorerDoc* document = ExplorerDoc();
    m_toolBar.SetImageState(kImageCategorisedDriveExists, document != nullptr && CategorisedDriveExists(*document));
}

void CMainFrame::OnUpdateMenuRemoveCategorization(CCmdUI* cmdUi)
{
    CExplorerDoc* document = ExplorerDoc();
    // The menu item walks the drives on each update; the toolbar button only records a picture
    // state and stays enabled.
    cmdUi->Enable(document != nullptr && CategorisedDriveExists(*document));
}

void CMainFrame::OnSkill()
{
    if (CExplorerDoc* document = ExplorerDoc()) {
        FileSystemRoot& drives = document->Drives();
        // The level toggles between 0 and 1; any non-zero level counts as beginner and goes to 0.
        drives.SetUserLevel(drives.GetUserLevel() != 0 ? 0 : 1);
    }
}

void CMainFrame::OnUpdateSkill(CCmdUI* cmdUi)
{
    cmdUi->Enable(TRUE);
    CExplorerDoc* document = ExplorerDoc();
    // With no document the button shows beginner.
    const bool beginner = document == nullptr || document->Drives().GetUserLevel() != 0;
    TheHelp().SetSkillLevel(beginner);
    m_toolBar.SetImageState(kImageBeginner, beginner);
}

void CMainFrame::OnToggleHelp()
{
    if (m_helpWindow == nullptr)
        return;
    // The help refreshes after each show or hide.
    m_helpWindow->ShowWindow(m_helpWindow->IsVisible() ? SW_HIDE : SW_SHOW);
    TheHelp().Update();
}

void CMainFrame::OnUpdateToggleHelp(CCmdUI* cmdUi)
{
    cmdUi->Enable(TRUE);
    m_toolBar.SetImageState(kImageHelp, m_helpWindow != nullptr && m_helpWindow->IsVisible());
}

void CMainFrame::OnHelpKey()
{
    if (m_helpWindow != nullptr)
        m_helpWindow->OnHelpKey();
}

void CMainFrame::OnPreviewFont(UINT id)
{
    CExplorerDoc* document = ExplorerDoc();
    // The font command reaches the preview pane only once its window exists, and SendMessage runs
    // the pane's handler before this returns.
    if (document != nullptr && document->m_previewPane != nullptr && document->m_previewPane->GetSafeHwnd() != nullptr)
        document->m_previewPane->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void CMainFrame::OnUpdatePreviewFont(CCmdUI* cmdUi)
{
    cmdUi->Enable(TRUE);
    CExplorerDoc* document = ExplorerDoc();
    auto* preview = document != nullptr ? dynamic_cast<CDetailView*>(document->m_previewPane) : nullptr;
    // Not once the file shown has left the tree (a categorised entry after Remove
    // Categorization), though the element there may still count as selected.
    const bool shown = preview != nullptr && preview->FontButtonsActive();
    // One handler serves the three font ids; an id that is neither Larger nor Smaller counts as
    // Choose.
    const ToolImageState state = cmdUi->m_nID == kCommandFontLarger ? kImageFontLarger
        : cmdUi->m_nID == kCommandFontSmaller                       ? kImageFontSmaller
                                                                    : kImageFontChoose;
    m_toolBar.SetImageState(state, shown);
    // The help's preview flag is set only from the Smaller update, so it is set once per pass
    // rather than three times.
    if (cmdUi->m_nID == kCommandFontSmaller)
        TheHelp().SetPreviewActive(shown ? 1 : 0);
}

void CMainFrame::OnResetScore()
{
    COVHelp& help = TheHelp();
    help.ResetScore();
    // The toolbar copies the help's new run start and saved usage into its own fields and into its
    // panel.
    m_toolBar.m_runStart = help.RunStart();
    m_toolBar.m_savedUsage = help.SavedUsage();
    m_toolBar.Panel().SetUsage(help.RunStart(), help.SavedUsage());
}

void CMainFrame::OnFeedbackButton()
{
    // The countdown starts at 1, and OnUpdateFlash steps it from there through StepFlash.
    TheCommandState().feedbackFlash = kFlashStart;
    ShowButtonImage(kButtonFeedback, true);
    OnFeedback();
}

void CMainFrame::OnFeedback()
{
    // Nothing is said when the feedback program is not there.
    StartProgram(suite::kFeedbackProgram, kFeedbackFolder);
}

void CMainFrame::OnOverview()
{
    TheCommandState().overviewFlash = kFlashStart;
    ShowButtonImage(kButtonOverview, true);
    // By its whole path: the launch changes into the document's folder, where the path relative
    // to the program's folder would lead nowhere.
    char folder[MAX_PATH + 1] {};
    GetCurrentDirectory(MAX_PATH, folder);
    const CString document = CString(folder) + "\\" + kOverviewDocument;
    m_overviewDocument = document;
    // When the opener ends, it posts kOverviewOpenerEnded to the frame; the path is kept in
    // m_overviewDocument for that later notice.
    const suite::LaunchOutcome outcome = StartProgram(document.c_str(), "", kOverviewOpenerEnded);
    // NoViewer is reported at once; any other failure shows the overview notice dialog.
    if (outcome == suite::LaunchOutcome::NoViewer) {
        TellNoOverviewViewer(document);
    } else if (outcome != suite::LaunchOutcome::Started) {
        OverviewNoticeDialog notice(this);
        notice.DoModal();
    }
}

LRESULT CMainFrame::OnOverviewOpenerEnded(WPARAM failed, LPARAM)
{
    // A non-zero wParam means the opener ended without finding a program for the document.
    if (failed != 0)
        TellNoOverviewViewer(m_overviewDocument);
    return 0;
}

void CMainFrame::TellNoOverviewViewer(const CString& document)
{
    // The documents are there: what is missing is a program that shows them. The desktop's own
    // file manager knows the file by its place on this computer.
    CString text = CString(kOverviewNoViewerText) + document + ".";
    // The line with the path on this computer is added only when one is found.
    if (const auto host = win32::HostPathOf(document.view()))
        text.AppendFormat("\nOn this computer it is the file %s.", host->c_str());
    MessageBoxA(m_hWnd, text, kOverviewCaption, MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnLaunchBrowser()
{
    TheCommandState().launchFlash = kFlashStart;
    ShowButtonImage(kButtonLaunch, true);
    // The browser waits at its start until the explorer has written its databases and gone.
    suite::CreateHandOverMarker();
    HANDLE browser = nullptr;
    // The browser is a program, not a document, so its handle comes back through the started
    // argument.
    if (StartProgram(suite::kBrowserProgram, kBrowserFolder, 0, &browser) == suite::LaunchOutcome::Started) {
        DWORD code = STILL_ACTIVE;
        // Waits up to 1500 ms. A browser still running then counts as started and the explorer
        // closes so it can hand over. One that ended, or whose exit code cannot be read (code
        // becomes 0), counts as not started.
        if (browser != nullptr && WaitForSingleObject(browser, kBrowserStartCheckMs) == WAIT_OBJECT_0
            && !GetExitCodeProcess(browser, &code))
            code = 0;
        if (code == STILL_ACTIVE) {
            if (browser != nullptr)
                CloseHandle(browser);
            // Posting, not sending, lets this handler return before the frame closes.
            PostMessage(WM_CLOSE);
            return;
        }
        // The explorer stays: leaving would leave the user an empty screen.
        TellBrowserNotStarted(browser);
        // The handle is non-null here, since a null handle leaves code at STILL_ACTIVE and returns
        // above.
        CloseHandle(browser);
        return;
    }
    // The marker stays until the explorer ends.
    NotFoundDialog notice(this);
    notice.DoModal();
    // With no process, the reason comes from the program's path alone.
    TellBrowserNotStarted(nullptr);
}

void CMainFrame::TellBrowserNotStarted(HANDLE ended)
{
    char folder[MAX_PATH + 1] {};
    GetCurrentDirectory(MAX_PATH, folder);
    const CString program = CString(folder) + "\\" + suite::kBrowserProgram;
    // The reason text comes from the program's full path in the current folder and from the ended
    // process, if any.
    MessageBoxA(m_hWnd, CString("QUIB Zolt could not be started: ") + suite::WhyProgramDidNotStart(program.view(), ended),
        kBrowserCaption, MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnUpdateFlash(CCmdUI* cmdUi)
{
    cmdUi->Enable(TRUE);
    CommandState& state = TheCommandState();
    // One handler serves the three flashing buttons; an id other than Feedback or Overview is
    // taken as Launch.
    int* countdown = cmdUi->m_nID == kCommandFeedbackButton ? &state.feedbackFlash
        : cmdUi->m_nID == kCommandOverview                  ? &state.overviewFlash
                                                            : &state.launchFlash;
    const int button = cmdUi->m_nID == kCommandFeedbackButton ? kButtonFeedback
        : cmdUi->m_nID == kCommandOverview                    ? kButtonOverview
                                                              : kButtonLaunch;
    // Example: right after a click the countdown is 1, so this update shows the second picture and
    // stores 2; later updates count up to 50, then give -1, then 0, when the first picture is
    // shown again.
    const FlashStep step = StepFlash(*countdown);
    *countdown = step.next;
    if (step.showSecond)
        ShowButtonImage(button, *step.showSecond);
}

void CMainFrame::OnUpdateEnabled(CCmdUI* cmdUi)
{
    cmdUi->Enable(TRUE);
}

void CMainFrame::OnUpdateDisabled(CCmdUI* cmdUi)
{
    cmdUi->Enable(FALSE);
}

void CMainFrame::OnMenuSelect(UINT item, UINT flags, HMENU menu)
{
    CFrameWnd::OnMenuSelect(item, flags, menu);
    CommandState& state = TheCommandState();
    // A null menu with flags 0xFFFF is the menu closing: the pane's pop-up mark is cleared, so the
    // next main-menu help is not offset.
    if (menu == nullptr && flags == kMenuClosedFlags) {
        state.currentPopup = 0;
        return;
    }
    COVHelp& help = TheHelp();
    // Over the main menu, the help is told not to describe the picked element.
    if (state.currentPopup == 0)
        help.DescribePicked(false);
    // A pop-up's own line comes as 0xFFFF; command ids run above 32767.
    const LONG id = item == kNoMenuItem ? -1 : static_cast<LONG>(item);
    // Example: item 5 in the file pane's menu 104 gives help id 400005; a pop-up's line in the
    // main menu (-1) gives 1000.
    help.SetControl(MenuHelpId(state.currentPopup, id));
    help.Update();
}

} // namespace korrel
