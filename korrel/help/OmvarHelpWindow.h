#pragma once

// The help window: a modeless, resizable tool window showing the topic under the mouse (its
// name, its explanation and the sentence made from the explorer's state), with a hold button that
// keeps the topic and a known button that marks it known for the score. Closing it hides it and
// keeps its place in "Explorer.ini"; it watches the mouse over itself so that its own parts have
// topics too.

#include "korrel/help/HelpWindowGeometry.h"
#include "korrel/help/OVHelp.h"

#include "fslib/drawing/ResourceBitmap.h"

#include "platform/core/CString.h"
#include "platform/ui/afx/AfxDialog.h"

#include <memory>

namespace korrel {

inline constexpr UINT kHelpWindowTemplate = 186;
inline constexpr UINT kHelpMainScrollBar = 1072;
inline constexpr UINT kHelpContextScrollBar = 1073;
inline constexpr UINT kHelpKnownButton = 1074;
inline constexpr UINT kHelpHoldButton = 1075;
inline constexpr UINT kHelpHoverTimer = 13;
// The command the frame's F2 key sends the window.
inline constexpr UINT kCommandMarkKnown = 32861;

class OmvarHelpWindow : public CDialog, public HelpDisplay {
public:
    explicit OmvarHelpWindow(COVHelp& owner);
    ~OmvarHelpWindow() override;

    // Creates the hidden window at its remembered place and tells the help object about it.
    BOOL CreateHidden(CWnd* parent);
    // Where the parts of the client area went at the last painting.
    const HelpLayout& CurrentLayout() const { return m_layout; }

    // F1 and the help command: shows the window, or, while it is shown, holds or lets go of the
    // topic.
    void OnHelpKey();
    void ToggleHold();
    // F2: toggles the known state of the topic on show, which ends not held.
    void MarkKnown();
    // Writes the window's rectangle to "Explorer.ini" (when it exists), unless the place stored
    // there was a larger screen's, set aside for the default, and the window has stayed there.
    void SavePlacement() const;

    void SetMainText(const CString& text);
    void SetContextText(const CString& text);

    // HelpDisplay.
    bool IsHeld() const override { return m_held; }
    bool IsVisible() const override;
    void SetShownTopic(LONG topic) override { m_shownTopic = topic; }
    void ShowTopicName(const CString& name) override;
    void ShowTopicText(const CString& text) override { SetMainText(text); }
    void ShowContextText(const CString& text) override { SetContextText(text); }
    void ResetScrollPositions() override;

    // For tests.
    const CString& MainText() const { return m_mainText; }
    const CString& ContextText() const { return m_contextText; }
    const CString& HeaderText() const { return m_headerText; }
    int MainScrollPosition() const { return m_mainScroll; }
    // The region the pointer at a screen point is over (the hover timer's choice).
    LONG RegionAt(POINT screen) const;
    // The main pane's range as the next scroll measures it; an empty range is (0, -1).
    // The hold button's wider line as the window draws it.
    int HoldNotesWidth() const;
    std::pair<int, int> MeasureMainRange();
    // The image the known button shows: true for "known".
    bool KnownImageShown() const { return m_knownShown; }
    // A move over the window starts the hover timer again (it stops while the pointer is away).
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnDestroy();
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void SetKnownImage(bool known);
    void SetHoldImage();
    void PaintPane(CDC& dc, const RECT& pane, const CString& text, int scroll, bool bold, bool italic);
    int PixelsPerInch() const;
    int TextHeight(const CString& text, int width, bool bold, bool italic) const;
    SIZE FrameExtra() const;

    COVHelp& m_owner;
    LONG m_shownTopic { 0 };
    bool m_held { false };
    bool m_hoverTimerRuns { false };
    int m_mainScroll { 0 };
    int m_contextScroll { 0 };
    bool m_mainRangePending { true };
    bool m_knownShown { false };
    HelpLayout m_layout {};
    CString m_headerText;
    CString m_mainText;
    CString m_contextText;
    std::unique_ptr<ResourceBitmap> m_heldBitmap;
    std::unique_ptr<ResourceBitmap> m_freeBitmap;
    std::unique_ptr<ResourceBitmap> m_knownBitmap;
    std::unique_ptr<ResourceBitmap> m_unknownBitmap;
    RECT m_windowRect {};
    RECT m_previousRect {};
    bool m_adjusting { false };
    // The place stored was set aside; where the window was put instead.
    bool m_storedPlaceSetAside { false };
    RECT m_placedAt {};
};

} // namespace korrel
