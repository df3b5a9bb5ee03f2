#include "korrel/app/MainFrame.h"

#include "korrel/app/CommandIds.h"
#include "korrel/app/CommandState.h"
#include "korrel/app/ExplorerApp.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerLayout.h"
#include "korrel/display/PaneFont.h"
#include "korrel/help/OVHelp.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/panes/PaneCommands.h"
#include "korrel/library/ScrapyardEmptying.h"
#include "korrel/panes/PaneProfile.h"
#include "korrel/panes/clipboard/PinboardView.h"
#include "korrel/panes/drive/DriveView.h"
#include "korrel/panes/file/RoomView.h"
#include "korrel/panes/folder/CorridorView.h"
#include "korrel/panes/preview/DetailView.h"

#include "suite/instance/SingleInstanceGuard.h"

#include "fslib/preview/PreviewBindings.h"

#include "platform/display/Input.h"
#include "platform/display/VirtualKeys.h"
#include "platform/ui/Windows.h"

namespace korrel {

namespace {

constexpr const char* kMainSection = "Main";
constexpr UINT kKnownKeyPeriod = 100;
constexpr UINT kInterfacePeriod = 1000;
constexpr int kPaneFontSize = 100;
constexpr int kShowDefault = SW_SHOW;
constexpr int kLargestShowCommand = SW_FORCEMINIMIZE;
// The least width or height a pane keeps when the panes are fitted into a small window.
constexpr int kLeastPaneLength = 64;

CRect DesktopClientRect()
{
    CRect desktop;
    ::GetClientRect(::GetDesktopWindow(), &desktop);
    return desktop;
}

// The frame's restored place from [Main]: the default for a missing key or one that is no number,
// and the whole default when what is stored is no window (empty) or not wholly on this desktop (a
// place kept from a larger screen would leave the caption and its close box out of reach).
struct FramePlace {
    CRect rect;
    // [Main] held a window's place that is not on this desktop.
    bool storedSetAside { false };
};

FramePlace ReadFramePlace(const CRect& desktop)
{
    const CRect fallback = DefaultFrameRect(desktop);
    const CRect stored(ReadExplorerNumber(kMainSection, "left", fallback.left), ReadExplorerNumber(kMainSection, "top", fallback.top),
        ReadExplorerNumber(kMainSection, "right", fallback.right), ReadExplorerNumber(kMainSection, "bottom", fallback.bottom));
    if (stored.right <= stored.left || stored.bottom <= stored.top)
        return { fallback };
    const bool onDesktop = stored.left >= desktop.left && stored.top >= desktop.top && stored.right <= desktop.right
        && stored.bottom <= desktop.bottom;
    if (!onDesktop)
        return { fallback, true };
    return { stored };
}

// The show command of the first showing. Hidden, unknown and minimised commands show the frame
// normally: a frame that starts as an icon (the program closed while minimised) looks to the user
// as if the program never came up, most of all on a desktop without a task bar.
int ReadShowCommand()
{
    const int state = ReadExplorerNumber(kMainSection, "state", kShowDefault);
    const bool minimised = state == SW_SHOWMINIMIZED || state == SW_MINIMIZE || state == SW_SHOWMINNOACTIVE
        || state == SW_FORCEMINIMIZE;
    return state > SW_HIDE && state <= kLargestShowCommand && !minimised ? state : kShowDefault;
}

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_ENTERMENULOOP()
ON_WM_EXITMENULOOP()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_UPDATE_COMMAND_UI(kStatusIndicator, OnUpdateIndicator)
ON_COMMAND(kEmptyScrapyardCommand, OnEmptyScrapyard)
ON_WM_MENUSELECT()
ON_COMMAND(kCommandNewVirtualDrive, OnNewVirtualDrive)
ON_UPDATE_COMMAND_UI(kCommandNewVirtualDrive, OnUpdateEnabled)
ON_COMMAND(kCommandInclusionList, OnInclusionList)
ON_UPDATE_COMMAND_UI(kCommandInclusionList, OnUpdateEnabled)
ON_COMMAND(kCmdCategorizeToo, OnCategorize)
ON_UPDATE_COMMAND_UI(kCmdCategorizeToo, OnUpdateEnabled)
ON_COMMAND(kCommandUpdateDatabase, OnUpdateDatabase)
ON_UPDATE_COMMAND_UI(kCommandUpdateDatabase, OnUpdateUpdateDatabase)
ON_COMMAND(kCommandViewStyle, OnViewStyle)
ON_UPDATE_COMMAND_UI(kCommandViewStyle, OnUpdateViewStyle)
ON_COMMAND(kCommandFloorGaps, OnFloorGaps)
ON_UPDATE_COMMAND_UI(kCommandFloorGaps, OnUpdateEnabled)
ON_COMMAND(kCommandToolbarUndo, OnUndo)
ON_UPDATE_COMMAND_UI(kCommandToolbarUndo, OnUpdateToolbarUndo)
ON_COMMAND(kCommandMenuUndo, OnUndo)
ON_UPDATE_COMMAND_UI(kCommandMenuUndo, OnUpdateMenuUndo)
ON_COMMAND(kCommandMenuRemoveCategorization, OnRemoveCategorization)
ON_UPDATE_COMMAND_UI(kCommandMenuRemoveCategorization, OnUpdateMenuRemoveCategorization)
ON_COMMAND(kCommandToolbarRemoveCategorization, OnRemoveCategorization)
ON_UPDATE_COMMAND_UI(kCommandToolbarRemoveCategorization, OnUpdateToolbarRemoveCategorization)
ON_COMMAND(kCommandSkill, OnSkill)
ON_UPDATE_COMMAND_UI(kCommandSkill, OnUpdateSkill)
ON_COMMAND(kCommandToggleHelp, OnToggleHelp)
ON_UPDATE_COMMAND_UI(kCommandToggleHelp, OnUpdateToggleHelp)
ON_COMMAND(kCommandHelpKey, OnHelpKey)
ON_COMMAND(ID_HELP, OnHelpKey)
ON_COMMAND_RANGE(kCommandFontLarger, kCommandFontChoose, OnPreviewFont)
ON_UPDATE_COMMAND_UI_RANGE(kCommandFontLarger, kCommandFontChoose, OnUpdatePreviewFont)
ON_COMMAND(kCommandResetScore, OnResetScore)
ON_COMMAND(kCommandFeedback, OnFeedback)
ON_UPDATE_COMMAND_UI(kCommandFeedback, OnUpdateEnabled)
ON_COMMAND(kCommandFeedbackButton, OnFeedbackButton)
ON_UPDATE_COMMAND_UI(kCommandFeedbackButton, OnUpdateFlash)
ON_COMMAND(kCommandOverview, OnOverview)
ON_MESSAGE(kOverviewOpenerEnded, OnOverviewOpenerEnded)
ON_UPDATE_COMMAND_UI(kCommandOverview, OnUpdateFlash)
ON_COMMAND(kCommandLaunchBrowser, OnLaunchBrowser)
ON_UPDATE_COMMAND_UI(kCommandLaunchBrowser, OnUpdateFlash)
ON_UPDATE_COMMAND_UI(kCmdNewFolder, OnUpdateDisabled)
END_MESSAGE_MAP()

CMainFrame::~CMainFrame()
{
    if (m_helpKeys != nullptr)
        DestroyAcceleratorTable(m_helpKeys);
    if (TheToolBar() == &m_toolBar)
        PublishToolBar(nullptr);
    TheHelp().SetScoreDisplay(nullptr);
    // The picked element's tree goes with the document.
    TheHelp().SetPickedElement(nullptr);
    PaneFont().DeleteObject();
}

int CMainFrame::OnCreate(LPCREATESTRUCT create)
{
    if (const auto* context = static_cast<const CCreateContext*>(create->lpCreateParams))
        m_document = context->m_pCurrentDoc;
    if (CFrameWnd::OnCreate(create) == -1)
        return -1;
    ExplorerApp* app = TheExplorerApp();
    if (app != nullptr)
        if (SingleInstanceGuard* guard = app->Guard())
            guard->StoreWindowClass(m_hWnd);

    PublishToolBar(&m_toolBar);
    if (!m_toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, kToolBarId))
        return -1;
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId))
        return -1;
    const UINT indicators[] = { kStatusIndicator };
    if (!m_statusBar.SetIndicators(indicators, 1))
        return -1;
    if (auto* document = dynamic_cast<CExplorerDoc*>(m_document)) {
        document->m_toolBar = &m_toolBar;
        document->m_statusBar = &m_statusBar;
    }

    TheHelp().Init(this, &m_statusBar);
    TheHelp().SetScoreDisplay(&m_toolBar.Panel());
    m_toolBar.Fill();
    m_helpWindow = std::make_unique<OmvarHelpWindow>(TheHelp());
    if (!m_helpWindow->CreateHidden(this))
        m_helpWindow.reset();
    // The running explorer's answers to the library: its help, the operations' progress window
    // (hidden until a pane shows it), and the scrapyard monitor.
    if (ExplorerLibraryHost* host = InstalledExplorerLibraryHost()) {
        host->SetHelp(&TheHelp());
        host->CreateProgressWindow(this);
        m_scrapyardMonitor = std::make_unique<ScrapyardMonitor>();
        m_scrapyardMonitor->Start();
    }
    m_toolBar.SetBarStyle(m_toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    PaneFont().DeleteObject();
    PaneFont().CreatePointFont(kPaneFontSize, "Arial");

    const FramePlace place = ReadFramePlace(DesktopClientRect());
    m_placedAt = place.rect;
    m_storedPlaceSetAside = place.storedSetAside;
    MoveWindow(m_placedAt.left, m_placedAt.top, m_placedAt.Width(), m_placedAt.Height(), TRUE);
    RecalcLayout();

    m_helpKeys = ::LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(kHelpKeyAccelerators)));
    SetTimer(kTimerKnownKey, kKnownKeyPeriod, nullptr);
    SetTimer(kTimerInterface, kInterfacePeriod, nullptr);
    // The document template shows the main window again with the program's show command.
    const int show = ReadShowCommand();
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == nullptr)
        app->m_nCmdShow = show;
    ShowWindow(show);
    // At its size now, maximised too: sizes stored in a larger window may not all fit.
    m_panesFitted = FitPanesToWindow() || m_panesFitted;
    // Shown once the frame is, so that it stands above it also where windows keep the order in
    // which they were first shown.
    if (m_helpWindow) {
        m_helpWindow->ShowWindow(SW_SHOW);
        m_helpWindow->SetForegroundWindow();
    }
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    const CRect desktop = DesktopClientRect();
    const CSize drive = DefaultDrivePaneSize(desktop);
    const CSize grid = DefaultGridPaneSize(desktop);

    if (!m_outer.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    const CSize driveSize = ReadPaneSize(kDriveSection, drive);
    if (!m_outer.CreateView(0, 0, RUNTIME_CLASS(CDriveView), driveSize, context))
        return FALSE;
    if (!m_inner.CreateStatic(&m_outer, 2, 2, WS_CHILD | WS_VISIBLE | WS_BORDER, static_cast<UINT>(m_outer.IdFromRowCol(0, 1))))
        return FALSE;
    struct GridPane {
        int row;
        int column;
        const CRuntimeClass* viewClass;
        const char* section;
    };
    const GridPane panes[] = {
        { 0, 0, RUNTIME_CLASS(CCorridorView), kFolderSection },
        { 0, 1, RUNTIME_CLASS(CRoomView), kFileSection },
        { 1, 0, RUNTIME_CLASS(CDetailView), kPreviewSection },
        { 1, 1, RUNTIME_CLASS(CPinboardView), kClipboardSection },
    };
    // A splitter takes each row's and column's ideal size from the last pane made in it.
    std::vector<int> gridColumns(2, 0);
    std::vector<int> gridRows(2, 0);
    for (const GridPane& pane : panes) {
        const CSize size = ReadPaneSize(pane.section, grid);
        gridColumns[static_cast<std::size_t>(pane.column)] = size.cx;
        gridRows[static_cast<std::size_t>(pane.row)] = size.cy;
        if (!m_inner.CreateView(pane.row, pane.column, pane.viewClass, size, context))
            return FALSE;
    }
    // The grid's own width is only the least its column keeps: it takes what the drive pane leaves.
    m_outer.SetWanted({ driveSize.cx, 0 }, { driveSize.cy });
    m_inner.SetWanted(std::move(gridColumns), std::move(gridRows));
    m_outer.RecalcLayout();
    if (ExplorerApp* app = TheExplorerApp())
        app->CloseSplash();
    return TRUE;
}

bool CMainFrame::FitPanesToWindow()
{
    if (m_outer.GetSafeHwnd() == nullptr || m_inner.GetSafeHwnd() == nullptr)
        return false;
    // The grid's splitter stands in the outer one's second column, inside the pane border and
    // its own frame.
    CRect gridFrame(0, 0, 0, 0);
    ::AdjustWindowRectEx(&gridFrame, m_inner.GetStyle(), FALSE, m_inner.GetExStyle());
    const int gridEdges = gridFrame.Width() + 2 * CSplitterWnd::kPaneBorder;
    const std::vector<int>& outer = m_outer.WantedColumns();
    const std::vector<int>& columns = m_inner.WantedColumns();
    const std::vector<int>& rows = m_inner.WantedRows();
    if (outer.size() != 2 || columns.size() != 2 || rows.size() != 2)
        return false;
    const PaneLength outerColumns[] = {
        { outer[0], kLeastPaneLength },
        { columns[0] + CSplitterWnd::kBarWidth + columns[1] + gridEdges, 2 * kLeastPaneLength + CSplitterWnd::kBarWidth + gridEdges },
    };
    const PaneLength gridColumns[] = { { columns[0], kLeastPaneLength }, { columns[1], kLeastPaneLength } };
    const PaneLength gridRows[] = { { rows[0], kLeastPaneLength }, { rows[1], kLeastPaneLength } };
    // The outer columns first: they give the grid its room.
    const bool outerFitted = m_outer.FitColumns(outerColumns);
    const bool columnsFitted = m_inner.FitColumns(gridColumns);
    const bool rowsFitted = m_inner.FitRows(gridRows);
    return outerFitted || columnsFitted || rowsFitted;
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    m_toolBar.Relayout(cx);
    // A window made smaller (restored from maximised, or sized by the user) keeps every pane in
    // view; grown back, the panes get their lengths again.
    if (type != SIZE_MINIMIZED)
        m_panesFitted = FitPanesToWindow() || m_panesFitted;
}

void CMainFrame::OnSetFocus(CWnd* previous)
{
    auto* document = dynamic_cast<CExplorerDoc*>(GetActiveDocument());
    if (previous == nullptr && document != nullptr) {
        // Back from another program: what the disk holds may have changed meanwhile.
        if (document->m_folderPane != nullptr && document->m_folderPane->GetSafeHwnd() != nullptr)
            document->m_folderPane->Invalidate(TRUE);
        if (auto* files = dynamic_cast<CView*>(document->m_filePane))
            files->OnUpdate(nullptr, kHintRefreshAfterOperation, nullptr);
    }
    CFrameWnd::OnSetFocus(previous);
}

void CMainFrame::OnKillFocus(CWnd* next)
{
    CFrameWnd::OnKillFocus(next);
    TheCommandState().databaseUpdateAllowed = true;
    // The viewer lets go of the previewed file while another program may want it.
    ViewerHost().ShowBlank();
}

void CMainFrame::OnEnterMenuLoop(BOOL)
{
    m_toolBar.m_hoverSuspended = true;
    TheHelp().SuspendHover(true);
}

void CMainFrame::OnExitMenuLoop(BOOL trackPopup)
{
    CFrameWnd::OnExitMenuLoop(trackPopup);
    m_toolBar.m_hoverSuspended = false;
    TheHelp().SuspendHover(false);
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    // The low bit: pressed since the last query, so holding the key down counts once.
    if (id == kTimerKnownKey && (GetAsyncKeyState(VK_F2) & 1) != 0 && m_helpWindow != nullptr && m_helpWindow->IsVisible()) {
        m_helpWindow->MarkKnown();
        m_knownKeyActed = true;
    }
    // A score full from the start earns its congratulation once the panes are ready, without
    // waiting for the pointer to move over a pane.
    if (id == kTimerInterface)
        TheHelp().ShowScore();
    CFrameWnd::OnTimer(id);
}

void CMainFrame::OnDestroy()
{
    m_scrapyardMonitor.reset();
    if (ExplorerLibraryHost* host = InstalledExplorerLibraryHost())
        host->Progress().DestroyWindow();
    CFrameWnd::OnDestroy();
    // A run in a window too small for what a larger one stored leaves the stored sizes for the
    // next run there, unless the user moved a bar here. The panes go after the frame.
    if (m_panesFitted && !m_outer.BarDragged() && !m_inner.BarDragged())
        m_storedPaneSizesKept.emplace();
    WINDOWPLACEMENT placement {};
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(m_hWnd, &placement))
        return;
    const CRect normal(placement.rcNormalPosition);
    // Likewise the place of a larger screen, unless the user moved or sized the frame here.
    if (!m_storedPlaceSetAside || normal != m_placedAt) {
        WriteExplorerNumber(kMainSection, "left", normal.left);
        WriteExplorerNumber(kMainSection, "top", normal.top);
        WriteExplorerNumber(kMainSection, "right", normal.right);
        WriteExplorerNumber(kMainSection, "bottom", normal.bottom);
    }
    WriteExplorerNumber(kMainSection, "state", static_cast<int>(placement.showCmd));
}

void CMainFrame::OnEmptyScrapyard()
{
    EmptyAllScrapyards(m_hWnd);
}

void CMainFrame::OnClose()
{
    CDocument* document = GetActiveDocument();
    if (document != nullptr && !document->CanCloseFrame(this))
        return;
    // The drives database is written while the frame still stands, so that what its save has to
    // tell (another program saved the file meanwhile, or it could not be written) is shown: once
    // the frame is gone the program is ending, and a box would close unseen.
    if (auto* explorer = dynamic_cast<CExplorerDoc*>(document))
        explorer->Drives().SaveDatabase();
    // Closing the document may take this frame with it: only the handle is used afterwards.
    const HWND self = m_hWnd;
    m_document = nullptr;
    if (document != nullptr)
        document->OnCloseDocument();
    if (::IsWindow(self))
        ::DestroyWindow(self);
}

BOOL CMainFrame::PreTranslateMessage(MSG* message)
{
    if (CFrameWnd::PreTranslateMessage(message))
        return TRUE;
    return m_helpKeys != nullptr && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST
        && ::TranslateAcceleratorA(m_hWnd, m_helpKeys, message) != 0;
}

void CMainFrame::OnUpdateIndicator(CCmdUI* cmdUi)
{
    cmdUi->Enable(TRUE);
}

CDocument* CMainFrame::GetActiveDocument()
{
    CDocument* active = CFrameWnd::GetActiveDocument();
    return active != nullptr ? active : m_document;
}

} // namespace korrel
