#include "ostrel/MonitorDialog.h"

#include "suite/drawing/DrawTextInFont.h"
#include "suite/layout/CommonFiles.h"

#include "fslib/drawing/ResourceBitmap.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"
#include "platform/shell/Execute.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Process.h"
#include "platform/win32/Time.h"

// clang-format off
BEGIN_MESSAGE_MAP(CMonitorDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_QUERYDRAGICON()
    ON_WM_DESTROY()
    ON_BN_CLICKED(CMonitorDlg::kRestartButton, OnRestart)
    ON_BN_CLICKED(CMonitorDlg::kBugReportButton, OnBugReport)
    ON_BN_CLICKED(CMonitorDlg::kWaitButton, OnWait)
END_MESSAGE_MAP()
// clang-format on

namespace {

// Where the question's title is written over the background.
constexpr RECT kQuestionTitleRect { 200, 70, 500, 110 };
constexpr int kQuestionTitleSize = 10;

} // namespace

CMonitorDlg::CMonitorDlg(Watchdog& watchdog, CWnd* parent)
    : CDialog(kTemplateId, parent)
    , m_watchdog(watchdog)
{
    m_watchdog.Attach();
    m_icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kIconId));
}

CMonitorDlg::~CMonitorDlg()
{
    ForgetReport();
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

BOOL CMonitorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_watchdog.IsAttached()) {
        // Another watchdog runs (or the block cannot be had): nothing for this one to watch.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    ShowWindow(SW_SHOWMINIMIZED);
    SetTimer(kTimerId, kTimerPeriod);
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    m_watchdog.CountDialog();
    return TRUE;
}

void CMonitorDlg::OnTimer(UINT_PTR id)
{
    WatchdogShared& shared = m_watchdog.Shared();
    if (shared.stopping) {
        KillTimer(kTimerId);
        // A watch ended the program: the last watch is over, or its program restarts.
        EndDialog(IDOK);
        return;
    }
    m_watchdog.StartNewWatches();
    if (m_watchdog.NothingToWatch(timeGetTime())) {
        // Nothing registered (started by hand, or the program it was started for is gone): it
        // would wait unseen for ever.
        KillTimer(kTimerId);
        m_watchdog.Block().SetAttachedCount(0);
        EndDialog(IDOK);
        return;
    }
    if (!shared.questionPending || !ReportRunning())
        ForgetReport();
    bool const reporting = m_report != nullptr;
    if (shared.questionPending && !reporting) {
        ShowWindow(SW_SHOWNORMAL);
        SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Invalidate();
    } else if (!m_showingNotice) {
        // While the bug report the user opened runs, the question (topmost) would cover it: it
        // comes back, still waiting for its answer, once the report is closed.
        ShowWindow(SW_HIDE);
    }
    if (shared.watchingPreviewGenerator && !reporting)
        SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (shared.noticePending && !m_showingNotice)
        ShowWatchNotice();
}

void CMonitorDlg::ShowWatchNotice()
{
    // The box's own loop runs this dialog's timer meanwhile; the flag keeps it to one box.
    m_showingNotice = true;
    auto const [text, caption] = m_watchdog.Shared().Notice();
    MessageBox(text.c_str(), caption.c_str(), MB_ICONEXCLAMATION | MB_OK);
    m_showingNotice = false;
    m_watchdog.Shared().noticePending = false;
}

void CMonitorDlg::OnSysCommand(UINT, LPARAM)
{
    // Neither the caption nor the keyboard closes, moves or minimises the watchdog.
}

void CMonitorDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        RECT client {};
        GetClientRect(&client);
        int const x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        int const y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_icon);
        return;
    }
    CPaintDC dc(this);
    std::string const title = m_watchdog.Shared().QuestionTitle();
    RECT rect = kQuestionTitleRect;
    SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
    DrawTextInFont(GetSafeHwnd(), dc.GetSafeHdc(), kQuestionTitleSize, 1, 0, title.c_str(), &rect, DT_WORDBREAK);
}

BOOL CMonitorDlg::OnEraseBkgnd(CDC* dc)
{
    RECT client {};
    GetClientRect(&client);
    DrawTiledBitmap(dc->GetSafeHdc(), client, kBackgroundId);
    return TRUE;
}

HCURSOR CMonitorDlg::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(m_icon);
}

void CMonitorDlg::OnRestart()
{
    m_watchdog.Shared().restartAnswer = true;
}

void CMonitorDlg::OnWait()
{
    m_watchdog.Shared().waitAnswer = true;
}

void CMonitorDlg::OnBugReport()
{
    // The suite's Feedback program by its own path, not whatever the current folder holds.
    SHELLEXECUTEINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = GetSafeHwnd();
    info.lpVerb = "open";
    info.lpFile = suite::kFeedbackProgram;
    info.nShow = SW_SHOW;
    if (!ShellExecuteEx(&info) || info.hProcess == nullptr)
        return;
    ForgetReport();
    m_report = info.hProcess;
    ShowWindow(SW_HIDE);
}

bool CMonitorDlg::ReportRunning() const
{
    DWORD code = 0;
    return m_report != nullptr && GetExitCodeProcess(m_report, &code) && code == STILL_ACTIVE;
}

void CMonitorDlg::ForgetReport()
{
    if (m_report != nullptr)
        CloseHandle(m_report);
    m_report = nullptr;
}

void CMonitorDlg::OnDestroy()
{
    m_watchdog.Shared().RequestStop();
    CDialog::OnDestroy();
}

void OstrelAddResources(const std::string& programHostFolder)
{
    ui::DialogTemplate monitor;
    monitor.id = CMonitorDlg::kTemplateId;
    monitor.cx = 340;
    monitor.cy = 201;
    monitor.style = WS_POPUP | WS_CAPTION | DS_CENTER | DS_MODALFRAME;
    monitor.exStyle = WS_EX_APPWINDOW;
    monitor.caption = "QUIB OVMonitor";
    monitor.items.push_back(ui::PushButton("Restart the Program", CMonitorDlg::kRestartButton, 12, 178, 96, 15));
    monitor.items.push_back(ui::PushButton("File a Bug Report", CMonitorDlg::kBugReportButton, 122, 178, 96, 15));
    monitor.items.push_back(ui::PushButton("&Wait", CMonitorDlg::kWaitButton, 232, 178, 96, 15));
    ui::AddDialog(std::move(monitor));
    std::string const folder = programHostFolder + "/res/";
    ui::AddBitmapFile(CMonitorDlg::kBackgroundId, folder + "bitmap_129.bmp");
    ui::AddIconFile(CMonitorDlg::kIconId, folder + "icon_128.ico");
}
