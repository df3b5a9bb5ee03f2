#include "pixmill/dialog/ScanDialog.h"

#include "pixmill/dialog/CrashMarker.h"
#include "pixmill/scan/GenerateThumbs.h"

#include "suite/dialogs/FitToScreen.h"
#include "suite/dialogs/ScrollingMessageDialog.h"
#include "suite/drawing/DrawTextInFont.h"
#include "suite/instance/SingleInstanceGuard.h"
#include "suite/layout/CommonFiles.h"
#include "suite/resources/ResourceScript.h"
#include "suite/thumbs/ThumbStoreRenewal.h"
#include "suite/watchdog/WatchdogBlock.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/drawing/ResourceBitmap.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/tree/CommandCodes.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"
#include "platform/ui/afx/AfxControls.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Registry.h"
#include "platform/win32/StaleTemporaries.h"
#include "platform/win32/Time.h"

#include <cstring>
#include <filesystem>
#include <thread>

// clang-format off
BEGIN_MESSAGE_MAP(PixmillViewerPane, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFesk2Dlg, CDialog)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_QUERYDRAGICON()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SYSCOMMAND()
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(CFesk2Dlg::kScanButton, OnScan)
    ON_BN_CLICKED(CFesk2Dlg::kAbortButton, OnAbort)
    ON_BN_CLICKED(CFesk2Dlg::kFontButton, OnFont)
    ON_BN_CLICKED(CFesk2Dlg::kZoomInButton, OnZoomIn)
    ON_BN_CLICKED(CFesk2Dlg::kZoomOutButton, OnZoomOut)
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr UINT_PTR kHeartbeatTimer = 8;
constexpr UINT kHeartbeatPeriod = 500;
constexpr UINT_PTR kAutoScanTimer = 1;
constexpr UINT kAutoScanDelay = 1000;
constexpr DWORD kCompactionPoll = 250;
// The counter lines are drawn at most a few times a second (unless a redraw is forced): each draw
// presents the window, which costs far more than a file that needs no preview, and a person reads
// no faster. The counters themselves follow every call.
constexpr DWORD kCounterRedrawInterval = 250;
constexpr DWORD kQuitButtonDelay = 5000;
// How often the folder search looks whether a folder has answered, the window answering between.
constexpr DWORD kFolderWaitSlice = 50;

constexpr UINT kTileBitmap = 138;
constexpr UINT kBackdropBitmap = 165;
// The button faces, in the order of the buttons they go on.
constexpr std::array<std::pair<int, UINT>, 6> kButtonFaces { {
    { CFesk2Dlg::kAbortButton, 158 },
    { CFesk2Dlg::kQuitButton, 151 },
    { CFesk2Dlg::kScanButton, 152 },
    { CFesk2Dlg::kZoomOutButton, 149 },
    { CFesk2Dlg::kZoomInButton, 156 },
    { CFesk2Dlg::kFontButton, 150 },
} };

// The displays are drawn at fixed places in pixels, laid out for the dialog font's base units of
// 6 x 13 pixels; with a font of other units the dialog and its controls are brought to these.
constexpr int kDesignBaseX = 6;
constexpr int kDesignBaseY = 13;

// The viewer's window, in pixels, and the viewer inside it.
constexpr int kViewerX = 204;
constexpr int kViewerY = 50;
constexpr int kShownPreviewSize = 283;
// The viewer draws no frame of its own to be hidden: its page is shown from the window's corner.
constexpr int kViewerLeft = 0;
constexpr int kViewerTop = 0;
// The viewer is as much wider than the page is high as its frame takes.
constexpr int kViewerWidth = kShownPreviewSize + 7;
constexpr char kDefaultPreview[] = "zy_tn.txt";

// The status and counter lines and the progress bar.
constexpr int kBackdropX = 210;
constexpr int kStatusBackdropY = 413;
constexpr RECT kStatusRect { 212, 414, 485, 428 };
constexpr int kUpperBackdropY = 401;
constexpr RECT kUpperRect { 212, 402, 485, 440 };
constexpr int kLowerBackdropY = 427;
constexpr RECT kLowerRect { 212, 427, 485, 440 };
// The last scan's result, beside the Quit button that comes back over the lines.
constexpr RECT kLastScanFrame { 21, 300, 190, 362 };
constexpr RECT kLastScanText { 28, 305, 184, 358 };
constexpr RECT kProgressOuter { 205, 375, 490, 443 };
constexpr RECT kProgressInner { 210, 380, 485, 400 };
// Below the progress frame, as much as beside it.
constexpr int kProgressFrameMargin = 5;
constexpr int kBarLeft = 211;
constexpr int kBarTop = 381;
constexpr int kBarBottom = 399;
constexpr int kBarRight = 484;
constexpr int kBarSpan = 273;
constexpr COLORREF kTextColour = RGB(255, 255, 128);
constexpr COLORREF kBarColour = RGB(255, 255, 64);
constexpr COLORREF kFrameLight = RGB(255, 255, 64);
constexpr COLORREF kFrameDark = RGB(255, 255, 0);
constexpr int kLineTextSize = 8;

// The registry value's room.
constexpr std::size_t kCacheFolderLength = 500;
// How much of a crash marker too long to be a path is shown.
constexpr std::size_t kMarkerShownLength = 200;
constexpr char kCrashMarker[] = "Progress";
constexpr char kExclusionFile[] = "Exclusion.txt";
constexpr char kCacheKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Cache\\Paths";
constexpr std::array<const char*, 3> kRunExclusions { "recycled", "scrapyard", "~oleapp.doc" };
constexpr int kLargeFontsDpi = 96;
constexpr char kProgramTitle[] = "Pixmill";

constexpr char kLargeFontsText[]
    = "Your screen uses large fonts.\r\n\r\nPixmill's displays are laid out for small fonts: with large fonts their "
      "texts crowd the window and parts of them may not be seen.\r\n\r\nTo switch to small fonts, open the "
      "display settings of your desktop, choose the font size \"Small Fonts\" (96 dots per inch) and restart "
      "the computer when asked.";

} // namespace

void PixmillViewerPane::OnPaint()
{
    CPaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    const viewer::FileViewer& viewer = ViewerHost().Viewer();
    if (viewer.HasDocument() && !blank)
        viewer.Paint(dc.GetSafeHdc());
    else
        dc.FillSolidRect(&client, viewer::kPageColour);
}

BOOL PixmillViewerPane::OnEraseBkgnd(CDC* dc)
{
    RECT client {};
    GetClientRect(&client);
    dc->FillSolidRect(&client, viewer::kDeskColour);
    return TRUE;
}

CFesk2Dlg::CFesk2Dlg(ScanDialogSetup setup)
    : CDialog(kTemplateId, nullptr)
    , m_guard(setup.guard)
    , m_ports(setup.ports ? *setup.ports : m_systemPorts)
    , m_link(std::move(setup.startWatchdog), setup.watchdogBlock)
{
    m_link.Register(0, "Pixmill Application", "Pixmill.exe", 30000, 5000);
    // Not on the dialog's thread, which the scan's work can hang: a watchdog that went during a
    // hung pass would never be replaced, and the hang never asked about.
    m_link.KeepWatchedAlongside();
    m_store.colours = 65536;
    m_store.freeSpace = [this] { return m_ports.StoreDiskFreeBytes(); };
    m_currentFile = kDefaultPreview;
    m_icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kIconId));
}

CFesk2Dlg::~CFesk2Dlg()
{
    m_store.Close();
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

BOOL CFesk2Dlg::OnInitDialog()
{
    if (!StartUp()) {
        // Ended at once by the user's answer or a close request: nothing was done to be saved.
        if (m_root)
            m_root->EndWithoutSaving();
        CDialog::OnInitDialog();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CDialog::OnInitDialog();
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    LayOutAtDesignUnits();
    // On a screen too low for the whole dialog its empty margin below the progress frame goes.
    RECT client {};
    GetClientRect(&client);
    suite::FitWindowToScreen(m_hWnd, SIZE { client.right, kProgressOuter.bottom + kProgressFrameMargin });
    ShowDefaultPreview();
    if (m_autoScan != 0)
        SetTimer(kAutoScanTimer, kAutoScanDelay);
    SetButtonFaces();
    // Abort lies over Scan and shows only during a scan.
    if (CWnd* abort = GetDlgItem(kAbortButton))
        abort->ShowWindow(SW_HIDE);
    m_backdrop.Attach(::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kBackdropBitmap)));
    UpdateData(FALSE);
    return TRUE;
}

bool CFesk2Dlg::StartUp()
{
    if (m_guard)
        m_guard->StoreWindowClass(m_hWnd);
    // Saves and copies of runs that were killed (this program's too) left their temporary files
    // behind: they go before the database is read.
    win32::RemoveTemporariesOfEndedRuns();
    m_root = std::make_unique<FileSystemRoot>(kListDrives, CString(suite::kFileSystemDatabase.base));
    // A new tree gives its keys out from 0 again: the previews stored under the old ones go before
    // any is stored, or any index is rebuilt from this tree.
    if (m_root->GetLoadState() != FileSystemRoot::LoadState::Loaded)
        suite::RenewThumbStoreFor(*m_root, suite::kThumbStore.file, suite::kThumbStore.base);
    // Opened once the database in use is known: a mark another program left for a database that
    // has since been saved over lapses.
    m_store.databaseToken = suite::DatabaseRenewalToken(*m_root);
    m_root->SetProgressFlag(true);
    // The crash marker names only the document being previewed (the walker writes it): a file
    // the walk merely passed is never blamed, and never excluded for good.
    m_root->SetWalkNamesProgress(false);
    OpenStore();
    // Only the listed extensions: the database's accept-all mode is not taken over.
    m_filter.RemoveAll();
    if (const CFileFilter* filter = m_root->GetFilter()) {
        for (POSITION at = filter->GetStartPosition(); at; at = filter->GetNextPosition(at)) {
            const CFileFilterElement* entry = filter->GetElementAt(at);
            m_filter.AddExtension(entry->GetExtensionRef(), entry->GetDescription());
        }
    }
    m_filter.SetAcceptAll(0);

    if (!ViewerHost().IsReady()) {
        int const answer = MessageBox("Quickview not available, cannot generate any previews\nDo you want to continue",
            "Pixmill?", MB_TASKMODAL | MB_ICONWARNING | MB_YESNO);
        if (answer == IDNO || m_quitRequested)
            return false;
    }
    AskAboutCrash();
    if (m_quitRequested)
        return false;

    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kCacheKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        char folder[kCacheFolderLength] {};
        DWORD size = sizeof folder;
        DWORD type = 0;
        if (RegQueryValueEx(key, "Directory", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) == ERROR_SUCCESS)
            m_root->GetExclusions().push_back(
                std::make_unique<ExclusionEntry>(CString(folder), ExclusionEntry::Lasting::ThisRunOnly));
        RegCloseKey(key);
    }
    // For this run only: they are not written to the exclusion file here.
    for (const char* entry : kRunExclusions)
        m_root->GetExclusions().push_back(
            std::make_unique<ExclusionEntry>(CString(entry), ExclusionEntry::Lasting::ThisRunOnly));

    SetTimer(kHeartbeatTimer, kHeartbeatPeriod);
    HDC screen = ::GetDC(nullptr);
    int const dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : kLargeFontsDpi;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    if (dpi > kLargeFontsDpi) {
        suite::ScrollingMessageDialog notice(this);
        notice.SetMessage(CString(kLargeFontsText), CString("Large Fonts"));
        notice.DoModal();
    }
    m_idle = true;
    m_starting = false;
    m_lastRedrawTick = GetTickCount();
    return true;
}

void CFesk2Dlg::AskAboutCrash()
{
    m_autoScan = 0;
    CrashMarkerText const marker = ReadCrashMarker(kCrashMarker);
    std::string const& line = marker.path;
    if (line.empty())
        return;
    if (marker.tooLong) {
        // No file can be skipped by a path cut short: it would name another, or none.
        std::string const told = "Pixmill failed to process a file whose path is too long to be read back:\n"
            + line.substr(0, kMarkerShownLength) + "...\nThe file cannot be skipped.";
        MessageBox(told.c_str(), kProgramTitle, MB_TASKMODAL | MB_ICONWARNING | MB_OK);
        return;
    }
    std::string const question = "Pixmill failed to process " + line + "\nDo you want to skip this file?";
    switch (MessageBox(question.c_str(), kProgramTitle, MB_TASKMODAL | MB_ICONWARNING | MB_YESNOCANCEL)) {
    case IDYES: {
        m_autoScan = 1;
        // Skipped as the file is now, whatever the database knew of it: a file of a folder added
        // since it was saved is not in it, and one changed since has an older time there.
        CFileElement* element = nullptr;
        bool const known = m_root->FindPath(CString(line), element) == 0 && element;
        m_root->ExcludeUntilChanged(known ? element->GetPath() : CString(line));
        m_root->WriteExclusions(kExclusionFile);
        // A preview made before the file changed into what killed the run would stay on show for
        // as long as the file is skipped.
        if (std::uint32_t key = 0; m_store.Index().Lookup(line, key) == 0)
            m_store.Remove(key);
        break;
    }
    case IDNO:
        m_autoScan = 2;
        break;
    default:
        m_autoScan = 0;
        break;
    }
}

void CFesk2Dlg::LayOutAtDesignUnits()
{
    RECT units { 0, 0, 4, 8 };
    ::MapDialogRect(m_hWnd, &units);
    int const baseX = units.right;
    int const baseY = units.bottom;
    if (baseX <= 0 || baseY <= 0 || (baseX == kDesignBaseX && baseY == kDesignBaseY))
        return;
    auto scaleX = [&](int x) { return MulDiv(x, kDesignBaseX, baseX); };
    auto scaleY = [&](int y) { return MulDiv(y, kDesignBaseY, baseY); };
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT at {};
        ::GetWindowRect(child, &at);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&at), 2);
        ::MoveWindow(child, scaleX(at.left), scaleY(at.top), scaleX(at.right) - scaleX(at.left),
            scaleY(at.bottom) - scaleY(at.top), FALSE);
    }
    RECT window {};
    RECT client {};
    GetWindowRect(&window);
    GetClientRect(&client);
    int const frameWidth = (window.right - window.left) - client.right;
    int const frameHeight = (window.bottom - window.top) - client.bottom;
    SetWindowPos(nullptr, 0, 0, scaleX(client.right) + frameWidth, scaleY(client.bottom) + frameHeight,
        SWP_NOMOVE | SWP_NOZORDER);
}

void CFesk2Dlg::ShowDefaultPreview()
{
    m_previewSize = kShownPreviewSize;
    // Subclassed before anything looks the control up, so that no temporary object stands for it.
    if (m_viewerPane.m_hWnd == nullptr)
        m_viewerPane.SubclassDlgItem(kViewerControl, this);
    if (m_viewerPane.m_hWnd != nullptr)
        m_viewerPane.MoveWindow(kViewerX, kViewerY, kShownPreviewSize, kShownPreviewSize);
    m_currentFile = kDefaultPreview;
    ShowViewerFile();
    m_store.size = ZyThumbnail::kSizeSetting;
}

void CFesk2Dlg::ShowViewerFile()
{
    ViewerHost().View(m_currentFile.c_str(), m_viewerPane.m_hWnd, kViewerLeft, kViewerTop, kViewerLeft + kViewerWidth,
        kViewerTop + kShownPreviewSize);
    RedrawViewer();
}

void CFesk2Dlg::SetCurrentFile(const CString& path)
{
    m_currentFile = path;
    m_viewerPane.blank = true;
    if (m_viewerPane.m_hWnd != nullptr)
        m_viewerPane.Invalidate(TRUE);
}

void CFesk2Dlg::ShowNow()
{
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CFesk2Dlg::RedrawViewer()
{
    m_viewerPane.blank = false;
    if (m_viewerPane.m_hWnd == nullptr)
        return;
    m_viewerPane.Invalidate(TRUE);
    m_viewerPane.UpdateWindow();
}

void CFesk2Dlg::SetButtonFaces()
{
    for (std::size_t i = 0; i < kButtonFaces.size(); ++i) {
        auto const [id, bitmap] = kButtonFaces[i];
        if (!m_faces[i].Attach(::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCEA(bitmap))))
            continue;
        if (HWND button = ::GetDlgItem(m_hWnd, id))
            ::SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_faces[i].GetSafeHandle()));
    }
}

void CFesk2Dlg::OnTimer(UINT_PTR id)
{
    if (id == kHeartbeatTimer) {
        m_link.SetHeartbeat(1);
        m_link.SetWindow(m_hWnd);
    } else if (id == kAutoScanTimer) {
        KillTimer(kAutoScanTimer);
        OnScan();
    }
}

void CFesk2Dlg::OnCancel()
{
    if (!m_idle)
        return;
    // Deleting the root saves the file-system database.
    m_root.reset();
    EndDialog(IDCANCEL);
}

void CFesk2Dlg::OnClose()
{
    // A close request from another program: the store must be let go of.
    m_quitRequested = true;
    if (m_starting) {
        // A start-up question is open: it is answered as cancelled, and the program ends.
        HWND question = ::GetLastActivePopup(m_hWnd);
        if (question == nullptr || question == m_hWnd)
            question = ::GetActiveWindow();
        if (question != nullptr && question != m_hWnd)
            ::PostMessage(question, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (!m_idle) {
        m_abort = true; // the scan ends and then the program
        return;
    }
    OnCancel();
}

void CFesk2Dlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // The close box does nothing during a scan.
    if ((id & 0xFFF0) == SC_CLOSE && !m_idle)
        return;
    Default();
}

void CFesk2Dlg::OnContextMenu(CWnd*, CPoint)
{
}

HCURSOR CFesk2Dlg::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(m_icon);
}

void CFesk2Dlg::OnDestroy()
{
    KillTimer(kHeartbeatTimer);
    ViewerHost().ForgetWindow(m_viewerPane.m_hWnd);
    m_link.Unregister();
    ::ReplaceFileContents(kCrashMarker, "", 0);
}

void CFesk2Dlg::OnAbort()
{
    m_abort = true;
}

void CFesk2Dlg::OnFont()
{
    if (!m_idle)
        return;
    ViewerHost().ChangeFont();
    ShowAgainAfterFontChange();
}

void CFesk2Dlg::OnZoomIn()
{
    if (!m_idle)
        return;
    ViewerHost().GrowFont();
    ShowAgainAfterFontChange();
}

void CFesk2Dlg::OnZoomOut()
{
    if (!m_idle)
        return;
    ViewerHost().ShrinkFont();
    ShowAgainAfterFontChange();
}

void CFesk2Dlg::ShowAgainAfterFontChange()
{
    ShowViewerFile();
    Invalidate();
}

bool CFesk2Dlg::ScansDriveType(UINT type) const
{
    switch (type) {
    case DRIVE_REMOVABLE:
        return m_scanRemovable;
    case DRIVE_REMOTE:
        return m_scanNetwork;
    case DRIVE_CDROM:
        return m_scanCdRom;
    default:
        return m_scanFixed || type != DRIVE_FIXED;
    }
}

std::optional<std::uint64_t> CFesk2Dlg::StoreDriveFreeBytes()
{
    return m_ports.StoreDiskFreeBytes();
}

bool CFesk2Dlg::ContinueOnLowDisk()
{
    return MessageBox("There is less than 30mb on the drive\nbeing used to store the thumbnails.\n\nContinue ?",
               kProgramTitle, MB_ICONWARNING | MB_OKCANCEL)
        == IDOK;
}

void CFesk2Dlg::OpenStore()
{
    m_store.Open(suite::kThumbStore.file);
    if (m_store.WasSetAside()) {
        std::error_code ignored;
        std::string const kept = std::filesystem::absolute(m_store.HostPath() + ".bad", ignored).lexically_normal().string();
        TellDatabaseProblem(CString("The file that held Pixmill's previews could not be read. It was kept as \"" + kept
            + "\", and the previews are made again."));
    }
    RebuildLostIndex();
}

void CFesk2Dlg::RebuildLostIndex()
{
    // Without its index the records could not be found by path: every file would be rendered
    // again, and the browser would show none of them.
    if (m_root && m_store.IndexNeedsRebuild())
        m_store.RebuildIndex(*m_root);
}

void CFesk2Dlg::SetRange(int high)
{
    m_progressLow = 0;
    m_progressHigh = high;
    m_cleaningStep = 0;
}

void CFesk2Dlg::Step()
{
    UpdateProgress(++m_cleaningStep);
}

void CFesk2Dlg::ClearLowerCounter()
{
    ForceCounterRedraw();
    ShowCounter(CString(), CString(), 0);
}

namespace {

// The status line of a scan that the store's trouble ended (told in full by TellStoreTrouble).
const char* StoreStopStatus(StoreTrouble trouble)
{
    switch (trouble) {
    case StoreTrouble::OutOfSpace:
        return "Stopped: the disk is full.";
    case StoreTrouble::Held:
        return "Stopped: the previews file is in use.";
    case StoreTrouble::Unopened:
        return "Stopped: the previews file cannot be opened.";
    default:
        return "Stopped: the previews cannot be written.";
    }
}

} // namespace

void CFesk2Dlg::TellStoreTrouble()
{
    // Where the user can find it: the store's host path is relative to the program's folder.
    std::error_code ignored;
    std::filesystem::path const path = std::filesystem::absolute(m_store.HostPath(), ignored).lexically_normal();
    std::string const file = path.string();
    std::string const folder = path.parent_path().string();
    int const error = m_store.TroubleError();
    std::string const reason = error != 0 ? " (" + std::string(std::strerror(error)) + ")" : std::string();
    std::string text;
    switch (m_store.Trouble()) {
    case StoreTrouble::OutOfSpace:
        text = "Pixmill stopped making previews: the disk that holds them has no room left.\n\n" + folder
            + "\n\nThe previews made so far are kept. Free some space on that disk and scan again.";
        break;
    case StoreTrouble::Held:
        text = "Pixmill cannot keep any previews now: another program is writing to the file that holds them.\n\n"
            + file
            + "\n\nNo previews were made, and the ones made before are kept. Scan again once that program has "
              "let go of the file.";
        break;
    case StoreTrouble::Unopened:
        text = "Pixmill cannot keep any previews: the file that holds them cannot be opened" + reason + ".\n\n" + file
            + "\n\nNo previews are made until it can be opened.";
        break;
    default:
        text = "Pixmill cannot keep any previews: the folder that holds them cannot be written" + reason + ".\n\n"
            + folder + "\n\nNo previews are made, and the list of your files is not saved, until it can be written.";
        break;
    }
    m_link.SetHeartbeat(-1);
    MessageBox(text.c_str(), kProgramTitle, MB_ICONWARNING | MB_OK);
    m_link.SetHeartbeat(1);
}

void CFesk2Dlg::TellDatabaseProblem(const CString& text)
{
    m_link.SetHeartbeat(-1);
    MessageBox(text.c_str(), kProgramTitle, MB_ICONWARNING | MB_OK);
    m_link.SetHeartbeat(1);
}

DWORD CFesk2Dlg::WaitForFolder(FolderProbe& probe)
{
    PumpMessages();
    m_link.SetHeartbeat(1);
    // A folder that answers ends the wait at once: most answer in far less than a slice.
    return m_ports.WaitForFolder(probe, kFolderWaitSlice) ? 0 : kFolderWaitSlice;
}

void CFesk2Dlg::TellFolderPassedOver(const CString& folder)
{
    std::string const text = "Pixmill passes over a folder that has not answered for "
        + std::to_string(suite::kWatchdogSilenceLimit / 1000) + " seconds:\n\n" + folder.str()
        + "\n\nIts files get no previews in this scan.";
    m_link.SetHeartbeat(-1);
    MessageBox(text.c_str(), kProgramTitle, MB_ICONWARNING | MB_OK);
    m_link.SetHeartbeat(1);
}

void CFesk2Dlg::PumpMessages()
{
    MSG message {};
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (::IsDialogMessage(m_hWnd, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessage(&message);
    }
}

int CFesk2Dlg::Walk(CDoItAction& walker)
{
    return m_root->Command(fslib::Cmd::DoIt, reinterpret_cast<INT_PTR>(&walker), 0);
}

void CFesk2Dlg::OnScan()
{
    m_link.SetMonitoring(false);
    if (!m_idle)
        return;
    UpdateData(TRUE);
    m_acceptedFiles = 0;
    // The last scan's count is not this one's: a scan that adds nothing shows "Added: 0".
    m_addedPreviews = 0;
    m_skippedFiles = 0;
    m_storeKilobytes = 0;
    if (GetDlgItem(kViewerControl) == nullptr)
        return;

    m_idle = false;
    GetDlgItem(kAbortButton)->ShowWindow(SW_SHOW);
    GetDlgItem(kScanButton)->ShowWindow(SW_HIDE);
    GetDlgItem(kQuitButton)->ShowWindow(SW_HIDE);
    m_abort = false;
    m_store.compression = 1;
    // The last scan's lines and result are not this one's.
    m_status.Empty();
    m_lowerLine.Empty();
    m_shownLines = {};
    m_lastScan.Empty();
    // The buttons' place becomes the progress frame's at once: the scan keeps the queue busy.
    Invalidate();
    UpdateWindow();

    QuickViewHost& viewer = ViewerHost();
    CGenerateThumbs walker(*this, viewer, m_store, m_link, m_filter, m_previewSize);
    if (!m_folderProbe)
        m_folderProbe = std::make_unique<FolderProbe>(m_ports.FolderLister());
    walker.folderProbe = m_folderProbe.get();
    viewer.SetWindowOnce(m_viewerPane.m_hWnd);
    RedrawViewer();
    viewer.FindPageRect(walker.pageRect);

    // A store that took no more previews, or could not be opened, is looked at again: space may
    // have been freed since, or the program that held the store let go of it.
    if (m_store.Trouble() != StoreTrouble::None)
        OpenStore();
    if (m_store.Trouble() != StoreTrouble::None) {
        TellStoreTrouble();
        ShowStatus(StoreStopStatus(m_store.Trouble()));
        EndScan();
        return;
    }

    m_phase = Phase::Counting;
    ShowStatus("Searching for folders...");
    ForceCounterRedraw();
    UpdateData(FALSE);
    UpdateProgress(0);
    if (Walk(walker) == fslib::WalkStop) {
        ForceCounterRedraw();
        UpdateProgress(0);
        ShowStatus("Aborted during scan.");
        ShowCounter(CString(), CString(), 0);
        EndScan();
        return;
    }

    m_phase = Phase::Generating;
    ShowStatus("Generating Previews...");
    m_progressLow = 0;
    m_progressHigh = walker.passCounter;
    UpdateProgress(0);
    walker.StartRendering();
    ForceCounterRedraw();
    ShowCounter(CString(), CString(), 0);

    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // A watchdog is seen to before monitoring comes on, so that a hang at the very start of the
    // pass has one coming.
    m_link.KeepWatched(WatchdogLink::Look::PreviewPass);
    m_link.SetMonitoring(true);
    int const rendered = Walk(walker);
    m_link.SetMonitoring(false);
    m_skippedFiles = walker.skippedFiles;
    // The counts as they ended, which the last drawing before may not have shown.
    ForceCounterRedraw();
    ShowCounter(CString("Files"), CString(), m_acceptedFiles);
    if (rendered == fslib::WalkStop) {
        // A pass the store stopped was aborted by no one: the status says why it ended.
        ShowStatus(m_store.Trouble() != StoreTrouble::None ? StoreStopStatus(m_store.Trouble()) : "Operation Aborted.");
        ForceCounterRedraw();
        UpdateProgress(0);
        ShowCounter(CString(), CString(), 0);
        EndScan();
        return;
    }

    m_phase = Phase::Removing;
    ForceCounterRedraw();
    ShowStatus("Removing redundant entries...");
    UpdateProgress(0);
    ShowCounter(CString(), CString(), 0);
    m_link.SetHeartbeat(-1);
    // Each record visited moves the bar, which pumps the messages and beats again.
    m_store.RemoveRedundant(*m_root, this);

    m_phase = Phase::Compacting;
    Compact();
    EndScan();
}

void CFesk2Dlg::Compact()
{
    ShowStatus("Compacting database...");
    m_compacting = true;
    UpdateProgress(0);
    ShowCounter(CString(), CString(), 0);
    // A scan that stored and deleted nothing leaves a store as compact as before: rewriting it
    // would make the same file again, at the cost of most of a scan that found nothing new.
    if (m_store.HasUncompactedChanges()) {
        std::thread compaction([this] {
            m_store.Reorganise();
            m_compacting = false;
        });
        while (m_compacting) {
            if (auto const bytes = StoreFileBytes()) {
                ForceCounterRedraw();
                ShowCounter(CString("Danglers"), CString(), int(*bytes / 1024));
            }
            // Also while the file cannot be looked at (renamed over): asking again at once would
            // take a core from the compaction.
            m_ports.Sleep(kCompactionPoll);
        }
        compaction.join();
    }
    m_compacting = false;
    ShowCounter(CString(), CString(), 0);
    ShowStatus("Finished.");
    ForceCounterRedraw();
    UpdateProgress(0);
    ShowCounter(CString(), CString(), 0);
}

void CFesk2Dlg::EndScan()
{
    m_lastScan = m_status;
    if (auto const& counts = m_shownLines[static_cast<std::size_t>(Line::Upper)]; counts && !counts->IsEmpty()) {
        m_lastScan += '\n';
        m_lastScan += *counts;
    }
    UpdateData(FALSE);
    m_idle = true;
    m_phase = Phase::Idle;
    GetDlgItem(kAbortButton)->ShowWindow(SW_HIDE);
    GetDlgItem(kScanButton)->ShowWindow(SW_SHOW);
    m_acceptedFiles = 0;
    if (m_quitRequested) {
        OnCancel();
        return;
    }
    // The dialog does not answer during this pause: it is on the screen as it is first, with Scan
    // in Abort's place, so that no button is shown that would not answer.
    m_pausing = true;
    ShowNow();
    m_ports.Sleep(kQuitButtonDelay);
    m_pausing = false;
    GetDlgItem(kQuitButton)->ShowWindow(SW_SHOW);
    Invalidate();
    UpdateWindow();
    SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CFesk2Dlg::DrawLine(Line line, const CString& text)
{
    struct Place {
        int backdropY;
        RECT rect;
    };
    static constexpr std::array<Place, 3> kPlaces { Place { kUpperBackdropY, kUpperRect },
        Place { kStatusBackdropY, kStatusRect }, Place { kLowerBackdropY, kLowerRect } };
    auto const index = static_cast<std::size_t>(line);
    m_shownLines[index] = text;
    HDC dc = ::GetDC(m_hWnd);
    if (dc == nullptr)
        return;
    RECT rect = kPlaces[index].rect;
    m_backdrop.DrawHdc(dc, kBackdropX, kPlaces[index].backdropY);
    ::SetTextColor(dc, kTextColour);
    ::SetBkMode(dc, TRANSPARENT);
    DrawTextInFont(m_hWnd, dc, kLineTextSize, 0, 0, text.c_str(), &rect, DT_WORDBREAK);
    ::ReleaseDC(m_hWnd, dc);
}

void CFesk2Dlg::DrawShownLines()
{
    // Top to bottom, as a scan draws them: each backdrop covers only the foot of the one above.
    for (Line line : { Line::Upper, Line::Status, Line::Lower })
        if (auto const& shown = m_shownLines[static_cast<std::size_t>(line)])
            DrawLine(line, CString(*shown));
}

void CFesk2Dlg::ShowStatus(const CString& text)
{
    m_status = text;
    DrawLine(Line::Status, text);
}

bool CFesk2Dlg::CounterRedrawDue() const
{
    return m_throttleForced || GetTickCount() - m_lastRedrawTick >= kCounterRedrawInterval;
}

void CFesk2Dlg::ShowCounter(const CString& name, const CString& text, int value)
{
    if (value >= 0 && text.IsEmpty() && !name.IsEmpty()) {
        if (name.CompareNoCase("Files") == 0)
            m_acceptedFiles = value;
        else if (name.CompareNoCase("done") == 0)
            m_addedPreviews = value;
        else if (name.CompareNoCase("Danglers") == 0)
            m_storeKilobytes = value;
    }
    if (!CounterRedrawDue())
        return;
    m_throttleForced = false;
    m_lastRedrawTick = GetTickCount();
    ++m_counterRedraws;
    PumpMessages();
    m_link.SetHeartbeat(1);

    CString shown = text;
    bool upper = false;
    if (value >= 0 && text.IsEmpty() && !name.IsEmpty()) {
        if (name.CompareNoCase("Files") == 0 || name.CompareNoCase("done") == 0
            || name.CompareNoCase("Danglers") == 0) {
            upper = true;
        } else {
            shown.Format("%d Folders", value);
        }
    }
    if (!upper) {
        m_lowerLine = shown;
        DrawLine(Line::Lower, shown);
        return;
    }
    // The upper line stays empty until a file has been accepted.
    CString counts;
    if (m_acceptedFiles != 0)
        counts.Format("Files: %d        Added: %d", m_acceptedFiles, m_addedPreviews);
    DrawLine(Line::Upper, counts);
}

void CFesk2Dlg::UpdateProgress(int value)
{
    m_link.SetHeartbeat(1);
    PumpMessages();
    int const span = m_progressHigh - m_progressLow;
    int const before = m_percent;
    if (span <= 0 || value == m_progressLow || value == 0)
        m_percent = 0;
    else
        m_percent = std::min(100, (value - m_progressLow) * 100 / span);
    // Within a phase the bar is drawn again only when it changes: a walk asks for every folder.
    if (value != 0 && m_percent == before)
        return;
    if (HDC dc = ::GetDC(m_hWnd)) {
        DrawProgressBar(dc);
        ::ReleaseDC(m_hWnd, dc);
    }
}

void CFesk2Dlg::DrawProgressBar(HDC dc)
{
    CDC* cdc = CDC::FromHandle(dc);
    int const filled = kBarLeft + m_percent * kBarSpan / 100;
    cdc->FillSolidRect(kBarLeft, kBarTop, filled - kBarLeft, kBarBottom - kBarTop, kBarColour);
    cdc->FillSolidRect(filled, kBarTop, kBarRight - filled, kBarBottom - kBarTop, RGB(0, 0, 0));
}

void CFesk2Dlg::DrawProgressFrame(HDC dc)
{
    CDC* cdc = CDC::FromHandle(dc);
    cdc->Draw3dRect(&kProgressOuter, kFrameLight, kFrameDark);
    cdc->Draw3dRect(&kProgressInner, kFrameLight, kFrameDark);
    DrawProgressBar(dc);
}

void CFesk2Dlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        RECT client {};
        GetClientRect(&client);
        dc.DrawIcon((client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
            (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, m_icon);
        return;
    }
    Default();
    // During a scan, and in the pause after it, where its last status ("Finished.") is read.
    if (!m_idle || m_pausing) {
        if (HDC dc = ::GetDC(m_hWnd)) {
            DrawProgressFrame(dc);
            ::ReleaseDC(m_hWnd, dc);
        }
        DrawShownLines();
    }
    // Quit comes back over the lines: the scan's result stays readable beside the buttons until the
    // next scan.
    if (m_idle && !m_lastScan.IsEmpty())
        DrawLastScan();
}

void CFesk2Dlg::DrawLastScan()
{
    HDC dc = ::GetDC(m_hWnd);
    if (dc == nullptr)
        return;
    CDC* cdc = CDC::FromHandle(dc);
    cdc->FillSolidRect(&kLastScanFrame, RGB(0, 0, 0));
    cdc->Draw3dRect(&kLastScanFrame, kFrameLight, kFrameDark);
    ::SetTextColor(dc, kTextColour);
    ::SetBkMode(dc, TRANSPARENT);
    RECT rect = kLastScanText;
    DrawTextInFont(m_hWnd, dc, kLineTextSize, 0, 0, m_lastScan.c_str(), &rect, DT_WORDBREAK);
    ::ReleaseDC(m_hWnd, dc);
}

BOOL CFesk2Dlg::OnEraseBkgnd(CDC* dc)
{
    RECT client {};
    GetClientRect(&client);
    DrawTiledBitmap(dc->GetSafeHdc(), client, kTileBitmap);
    return TRUE;
}

bool PixmillAddResources(const std::string& programHostFolder)
{
    return suite::AddProgramResources(programHostFolder + "/res");
}
