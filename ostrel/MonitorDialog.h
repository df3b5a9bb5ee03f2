#pragma once

// The watchdog's dialog, "QUIB OVMonitor": the program's main window, hidden while it watches and
// shown only to ask whether a program that stopped answering should be restarted. Its 500 ms timer
// starts a watch for each new registration, shows or hides the question and shows the box a
// watch asks for ("ReStarting...", or that its program could not be ended). The caption and system menu cannot close it; Enter and
// Escape end it, and with it the program.

#include "ostrel/Watchdog.h"

#include "platform/ui/afx/AfxDialog.h"

class CMonitorDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr UINT kIconId = 128;
    static constexpr UINT kBackgroundId = 129;
    static constexpr int kRestartButton = 1001;
    static constexpr int kBugReportButton = 1002;
    static constexpr int kWaitButton = 1003;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerPeriod = 500;

    // Attaches the watchdog to its block (made zero-filled when nobody held it).
    explicit CMonitorDlg(Watchdog& watchdog, CWnd* parent = nullptr);
    ~CMonitorDlg() override;

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR id);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HCURSOR OnQueryDragIcon();
    void OnRestart();
    void OnBugReport();
    void OnWait();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void ShowWatchNotice();
    bool ReportRunning() const;
    void ForgetReport();

    Watchdog& m_watchdog;
    HICON m_icon { nullptr };
    bool m_showingNotice { false };
    HANDLE m_report { nullptr }; // the bug report opened from the question, while it runs
};

// The dialog's template, its background picture ("<folder>/res/bitmap_129.bmp") and the program's
// icon ("<folder>/res/icon_128.ico"), entered into the program's resource tables.
void OstrelAddResources(const std::string& programHostFolder);
