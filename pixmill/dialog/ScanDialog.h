#pragma once

// The preview generator's one window: the scan dialog. It shows the viewer's page, runs a scan
// (count the folders, render the previews, remove the entries of files that are gone, compact the
// store) with its status and counter lines and progress bar, offers to skip the file a previous
// run died on, and keeps its heartbeat in the watchdog block. Quit, Esc and the close box do
// nothing while a scan runs; a close request from another program (the 3D browser, which waits
// for the store) aborts the scan, or answers the start-up question, and ends the program.

#include "pixmill/WatchdogLink.h"
#include "pixmill/ZyThumbnail.h"
#include "pixmill/dialog/PixmillLibraryHost.h"
#include "pixmill/dialog/ScanPorts.h"
#include "pixmill/scan/ScanHost.h"

#include "fslib/drawing/MaskedBitmap.h"
#include "fslib/tree/DoItAction.h"
#include "fslib/types/FileFilter.h"

#include "platform/ui/afx/AfxDialog.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>

#include "fslib/Forward.h"

class SingleInstanceGuard;

// The viewer's window (control 1014): paints the viewer's page.
class PixmillViewerPane : public CWnd {
public:
    // While set, the pane shows an empty page: the viewer's page is of another file than the one
    // in hand.
    bool blank = false;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};

// Where the dialog's outside world comes from (tests give their own).
struct ScanDialogSetup {
    SingleInstanceGuard* guard = nullptr;
    ScanPorts* ports = nullptr; // none: the system's
    WatchdogLink::Starter startWatchdog = WatchdogLink::StartWatchdogProgram;
    const char* watchdogBlock = kWatchdogBlockName;
};

class CFesk2Dlg : public CDialog, private ScanHost, private ThumbnailProgress {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr UINT kIconId = 128;
    static constexpr int kAbortButton = 5;
    static constexpr int kQuitButton = IDCANCEL;
    static constexpr int kScanButton = 1005;
    static constexpr int kFontButton = 1009;
    static constexpr int kZoomInButton = 1011;
    static constexpr int kZoomOutButton = 1012;
    static constexpr int kViewerControl = 1014;

    // The phase a scan is in (idle between scans).
    enum class Phase { Idle,
        Counting,
        Generating,
        Removing,
        Compacting };

    explicit CFesk2Dlg(ScanDialogSetup setup = {});
    ~CFesk2Dlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // Runs a whole scan; nothing when one runs already.
    void OnScan();

    Phase GetPhase() const { return m_phase; }
    bool IsIdle() const { return m_idle; }
    int GetAutoScanChoice() const { return m_autoScan; }
    const CString& GetStatus() const { return m_status; }
    const CString& GetLowerLine() const { return m_lowerLine; }
    // What the dialog keeps showing of the last scan until the next one.
    const CString& GetLastScan() const { return m_lastScan; }
    int GetProgress() const { return m_percent; }
    int GetAcceptedFiles() const { return m_acceptedFiles; }
    int GetAddedPreviews() const { return m_addedPreviews; }
    // How often the counter lines were drawn since the dialog was made.
    int CounterRedraws() const { return m_counterRedraws; }
    // Files and folders the last scan could not read (gone, closed to it, a name it cannot use).
    int SkippedFiles() const { return m_skippedFiles; }
    FileSystemRoot* GetRoot() const { return m_root.get(); }
    ZyThumbnail& Store() { return m_store; }

protected:
    // Each status of a scan, in order.
    virtual void ShowStatus(const CString& text);
    // Each counter the walk shows (ScanHost).
    void ShowCounter(const CString& name, const CString& text, int value) override;
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HCURSOR OnQueryDragIcon();
    void OnDestroy();
    void OnClose();
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnAbort();
    void OnFont();
    void OnZoomIn();
    void OnZoomOut();

    DECLARE_MESSAGE_MAP()

private:
    bool StartUp();
    void AskAboutCrash();
    void LayOutAtDesignUnits();
    void ShowDefaultPreview();
    void SetButtonFaces();
    void ShowAgainAfterFontChange();
    void ShowViewerFile();
    void PumpMessages();
    // Opens the store (telling the user when a damaged one was kept aside) and rebuilds a lost index.
    void OpenStore();
    void RebuildLostIndex();
    int Walk(CDoItAction& walker);
    void EndScan();
    void Compact();
    void DrawProgressBar(HDC dc);
    void DrawProgressFrame(HDC dc);
    // The three text lines, each drawn where it stands; a repaint draws again what they last
    // showed, until the next scan starts.
    enum class Line { Upper,
        Status,
        Lower };
    void DrawLine(Line line, const CString& text);
    void DrawShownLines();
    // The last scan's status and counts, kept beside the buttons once it ended.
    void DrawLastScan();

    // ScanHost
    bool AbortRequested() const override { return m_abort; }
    DWORD WaitForFolder(FolderProbe& probe) override;
    void TellFolderPassedOver(const CString& folder) override;
    bool ScansDriveType(UINT type) const override;
    void ForceCounterRedraw() override { m_throttleForced = true; }
    bool CounterRedrawDue() const override;
    void UpdateProgress(int value) override;
    void SetCurrentFile(const CString& path) override;
    void ShowNow() override;
    void RedrawViewer() override;
    std::optional<std::uint64_t> StoreDriveFreeBytes() override;
    bool ContinueOnLowDisk() override;
    void TellStoreTrouble() override;
    // A database or store that could not be read or saved (the library's host calls it too).
    void TellDatabaseProblem(const CString& text);

    // ThumbnailProgress: the cleaning's bar, which pumps the dialog's messages and beats.
    void SetRange(int high) override;
    void Step() override;
    void ClearLowerCounter() override;

    SingleInstanceGuard* m_guard;
    // Installed while the dialog lives, so that it outlives the database root it tells about.
    PixmillLibraryHost m_libraryHost { [this](const CString& text) { TellDatabaseProblem(text); } };
    fslib::ScopedLibraryHost m_libraryHostInstalled { m_libraryHost };
    ScanPorts m_systemPorts;
    ScanPorts& m_ports;
    WatchdogLink m_link;
    bool m_idle = false;
    bool m_starting = true; // until the start-up questions are answered
    bool m_quitRequested = false; // another program asked the dialog to close
    Phase m_phase = Phase::Idle;
    std::array<CBitmap, 6> m_faces;
    MaskedBitmap m_backdrop;
    int m_percent = 0;
    int m_autoScan = 0;
    int m_acceptedFiles = 0;
    int m_addedPreviews = 0;
    int m_skippedFiles = 0;
    int m_storeKilobytes = 0;
    CFileFilter m_filter;
    ZyThumbnail m_store;
    std::atomic<bool> m_abort { false };
    bool m_scanFixed = true;
    bool m_scanRemovable = false;
    bool m_scanNetwork = false;
    bool m_scanCdRom = false;
    int m_progressLow = 0;
    int m_progressHigh = 100;
    int m_cleaningStep = 0;
    CString m_currentFile;
    DWORD m_lastRedrawTick = 0;
    bool m_throttleForced = false;
    int m_counterRedraws = 0;
    int m_previewSize = ZyThumbnail::kSizeSetting;
    HICON m_icon = nullptr;
    std::unique_ptr<FileSystemRoot> m_root;
    // Made at the first scan, from the ports.
    std::unique_ptr<FolderProbe> m_folderProbe;
    PixmillViewerPane m_viewerPane;
    std::atomic<bool> m_compacting { false };
    CString m_status;
    CString m_lowerLine;
    // In the pause after a scan, when the dialog answers nothing.
    bool m_pausing = false;
    // What each line shows now, by Line; none for a line not drawn since the scan started.
    std::array<std::optional<CString>, 3> m_shownLines;
    // The last scan's status and counts; empty before the first scan and during one.
    CString m_lastScan;
};

// The dialog's template, pictures and icon from the program's "res" folder.
bool PixmillAddResources(const std::string& programHostFolder);
