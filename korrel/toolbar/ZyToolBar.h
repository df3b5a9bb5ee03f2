#pragma once

// The explorer's toolbar: every slot of the class library's bar is a placeholder under one of
// seventeen bitmap buttons (child windows showing one of two pictures) or the score panel. A hit
// list of their rectangles lets a fast timer tell the help which button the pointer is over, and
// shows the buttons' tips and status-bar prompts; the buttons spread out as the frame widens.

#include "korrel/Forward.h"
#include "korrel/toolbar/ScorePanel.h"
#include "korrel/toolbar/ToolbarLayout.h"

#include "platform/core/CTime.h"
#include "platform/ui/afx/AfxControls.h"
#include "platform/ui/afx/AfxExt.h"

#include <array>
#include <memory>
#include <vector>

namespace korrel {

// Which picture a two-state button shows, as the update handlers decide it.
enum ToolImageState : int {
    kImageDelete,
    kImageProperties,
    kImageUndo,
    kImageFontLarger,
    kImageFontSmaller,
    kImageFontChoose,
    kImageHelp,
    kImageCategorisedDriveExists,
    kImageBeginner,
    kImageStateCount,
};

class ZyToolBar : public CToolBar {
    DECLARE_DYNAMIC(ZyToolBar)

public:
    ZyToolBar();
    ~ZyToolBar() override;

    // Slots, buttons, the score panel and the hover timer; once, after the help is set up. A
    // picture or panel missing from the resources leaves its place empty.
    void Fill();
    // Spreads the buttons for the frame's client width (once the buttons exist).
    void Relayout(int width);
    // Remembers the document and hands it to the score panel.
    void SetDocument(CExplorerDoc* document);
    CExplorerDoc* GetDocument() const { return m_document; }

    // A button's picture: the second or the normal one; sent only when it changes.
    void ShowImage(int index, bool second);
    bool ShowsSecondImage(int index) const;
    // An image state; the button it drives changes its picture when the state changes.
    void SetImageState(ToolImageState which, bool value);
    bool ImageState(ToolImageState which) const { return m_imageStates[static_cast<std::size_t>(which)]; }

    CButton* Button(int index) const;
    ScorePanel& Panel() { return m_panel; }
    const std::vector<ToolRecord>& HitList() const { return m_hitList; }

    // The help is told what the pointer is over (the timer's work, every 10 ms while the pointer
    // is over the bar; a move over the bar or its buttons starts the timer again).
    // Tells the help what is under the pointer; true when that changed what the bar or help shows.
    bool ReportHover();
    BOOL PreTranslateMessage(MSG* msg) override;
    // The command under a point of the bar's client area (a button, or the panel), or -1.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // Tall enough for the score panel, which reaches lower than the buttons.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    // While set, the hover timer does nothing (menus and the frame's dialogs).
    bool m_hoverSuspended { false };
    CTime m_runStart;
    CTimeSpan m_savedUsage;

protected:
    // A click gives the button the keyboard: it goes back to the pane the user was in before the
    // command runs, so the keys act on that pane and the button is drawn up again.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id);
    // Over the bar itself (the buttons take their own clicks): the help topic of the command there.
    void OnRButtonDown(UINT flags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct BitmapButton {
        CButton window;
        CBitmap normal;
        CBitmap second;
        bool showsSecond { false };
    };
    // The tip and the status-bar prompt follow the button under the pointer.
    void TrackTool(int index);

    std::vector<ToolRecord> m_hitList;
    std::array<std::unique_ptr<BitmapButton>, kToolRecordCount> m_buttons;
    ScorePanel m_panel;
    std::array<bool, kImageStateCount> m_imageStates {};
    CExplorerDoc* m_document { nullptr };
    int m_trackedIndex { -1 };
    DWORD m_trackedSince { 0 };
    bool m_tipShown { false };
    bool m_hoverTimerRuns { false };
};

// The toolbar the frame gave the document, or none before it has one.
ZyToolBar* ToolBarOf(const CExplorerDoc* document);
// Whether a two-state button shows its active picture (a pane acts on the toolbar's Delete and
// Properties only then); without a toolbar the pane decides alone.
bool ToolImageActive(const CExplorerDoc* document, ToolImageState which);

// The program's toolbar once the frame has made it, else none.
ZyToolBar* TheToolBar();
void PublishToolBar(ZyToolBar* toolBar);

} // namespace korrel
