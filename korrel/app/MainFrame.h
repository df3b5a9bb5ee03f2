#pragma once

// The explorer's main window: the toolbar and a one-pane status bar around the five panes, the
// drive pane on the left and the folder, file, preview and clipboard panes in a grid on the
// right. It restores and saves its place in [Main] of "Explorer.ini" (the panes keep their own
// sizes there), and its timers keep the interface updates and the help's F2 key going.

#include "korrel/Forward.h"
#include "korrel/app/PaneSplitter.h"
#include "korrel/help/OmvarHelpWindow.h"
#include "korrel/library/ScrapyardMonitor.h"
#include "korrel/panes/PaneProfile.h"
#include "korrel/toolbar/ZyToolBar.h"

#include "platform/ui/afx/AfxDocView.h"
#include "platform/ui/afx/AfxExt.h"
#include "platform/ui/afx/AfxWin.h"

#include "suite/launch/Launcher.h"
#include "suite/launch/OpenerWatch.h"

#include "platform/shell/Execute.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace korrel {

// Posted to the frame as the desktop's opener of the overview document ends (wParam 1: it found no
// program for it).
inline constexpr UINT kOverviewOpenerEnded = WM_USER + 0x35D;

inline constexpr UINT kToolBarId = 500;
inline constexpr UINT kStatusBarId = 59393;
// The status bar's one indicator: 130 blanks wide.
inline constexpr UINT kStatusIndicator = 117;
inline constexpr UINT_PTR kTimerKnownKey = 9;
inline constexpr UINT_PTR kTimerInterface = 8;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame() = default;
    ~CMainFrame() override;

    // The explorer's document, also while no pane is active: closing the frame closes it.
    CDocument* GetActiveDocument() override;

    ZyToolBar& ToolBar() { return m_toolBar; }
    CStatusBar& StatusBar() { return m_statusBar; }
    PaneSplitter& OuterSplitter() { return m_outer; }
    PaneSplitter& InnerSplitter() { return m_inner; }
    OmvarHelpWindow* HelpWindow() { return m_helpWindow.get(); }

    // Translates the in-place table's F1 after the frame's own keys.
    BOOL PreTranslateMessage(MSG* message) override;
    // Whether the last tick of the F2 key's timer marked a topic (once; then false until the next).
    bool TakeKnownKeyActed() { return std::exchange(m_knownKeyActed, false); }

    // How programs and documents are started (tests put their own in).
    suite::ExecuteFunction m_execute { ShellExecuteEx };

protected:
    int OnCreate(LPCREATESTRUCT create);
    BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) override;
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* previous);
    void OnKillFocus(CWnd* next);
    void OnEnterMenuLoop(BOOL trackPopup);
    void OnExitMenuLoop(BOOL trackPopup);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    // Closes the document (which writes the databases) and then the frame.
    void OnClose();
    void OnUpdateIndicator(CCmdUI* cmdUi);
    void OnEmptyScrapyard();

    // The commands, their interface updates and the menu help.
    void OnNewVirtualDrive();
    void OnInclusionList();
    void OnCategorize();
    void OnUpdateDatabase();
    void OnUpdateUpdateDatabase(CCmdUI* cmdUi);
    void OnViewStyle();
    void OnUpdateViewStyle(CCmdUI* cmdUi);
    void OnFloorGaps();
    void OnUndo();
    void OnUpdateToolbarUndo(CCmdUI* cmdUi);
    void OnUpdateMenuUndo(CCmdUI* cmdUi);
    void OnRemoveCategorization();
    void OnUpdateToolbarRemoveCategorization(CCmdUI* cmdUi);
    void OnUpdateMenuRemoveCategorization(CCmdUI* cmdUi);
    void OnSkill();
    void OnUpdateSkill(CCmdUI* cmdUi);
    void OnToggleHelp();
    void OnUpdateToggleHelp(CCmdUI* cmdUi);
    void OnHelpKey();
    void OnPreviewFont(UINT id);
    void OnUpdatePreviewFont(CCmdUI* cmdUi);
    void OnResetScore();
    void OnFeedbackButton();
    void OnFeedback();
    void OnOverview();
    LRESULT OnOverviewOpenerEnded(WPARAM failed, LPARAM);
    void OnLaunchBrowser();
    void OnUpdateFlash(CCmdUI* cmdUi);
    void OnUpdateEnabled(CCmdUI* cmdUi);
    void OnUpdateDisabled(CCmdUI* cmdUi);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    DECLARE_MESSAGE_MAP()

private:
    PaneSplitter m_outer;
    PaneSplitter m_inner;
    ZyToolBar m_toolBar;
    CStatusBar m_statusBar;
    std::unique_ptr<OmvarHelpWindow> m_helpWindow;
    bool m_knownKeyActed { false };
    std::unique_ptr<ScrapyardMonitor> m_scrapyardMonitor;
    CDocument* m_document { nullptr };
    HACCEL m_helpKeys { nullptr };
    // The panes were fitted into a window too small for the lengths they were meant to have.
    bool m_panesFitted { false };
    // The place the frame was put at, and whether [Main] held another that is no place on this
    // desktop (kept in the file while the frame stays where it was put).
    CRect m_placedAt;
    bool m_storedPlaceSetAside { false };
    // Engaged as the frame goes when the panes must not overwrite the sizes stored.
    std::optional<StoredPaneSizesKept> m_storedPaneSizesKept;
    // The overview document last handed to the desktop's opener, which answers only as it ends.
    CString m_overviewDocument;
    suite::OpenerWatch m_openers;

    CExplorerDoc* ExplorerDoc();
    // Fits the panes into the frame's client area when the lengths they were made with do not
    // leave each of them in view; answers whether it did.
    bool FitPanesToWindow();
    // Starts a program or opens a document through the suite's launcher, not waiting for it. With
    // `openerEnded`, a document's opener is watched and that message posted to the frame when it
    // ends (wParam 1: it found no program for the document).
    // `started`: the started program's process, handed to the caller (who closes it).
    suite::LaunchOutcome StartProgram(const char* file, const char* folder, UINT openerEnded = 0, HANDLE* started = nullptr);
    // Why the browser did not start; `ended` is its process when it ended at once.
    void TellBrowserNotStarted(HANDLE ended);
    void TellNoOverviewViewer(const CString& document);
};

} // namespace korrel
