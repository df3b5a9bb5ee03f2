#pragma once

// The base of the panes that draw their items themselves (drives, files in room mode, preview,
// clipboards): a scroll view holding its display list, painting the elements that meet the
// visible part, and writing its size into its section of "Explorer.ini" when it goes. Mouse and
// keyboard stay with each pane; the helpers below do the conversions they share and keep the
// press a drag may start from.

#include "korrel/Forward.h"
#include "korrel/display/DisplayList.h"

#include "platform/ui/afx/AfxDocView.h"

namespace korrel {

class CDisplayPaneView : public CScrollView {
    DECLARE_DYNAMIC(CDisplayPaneView)

public:
    // `profileSection` names the pane's section of "Explorer.ini" ("Drive", "File"...).
    explicit CDisplayPaneView(const char* profileSection);

    CDisplayList& List() { return m_list; }
    CExplorerDoc* GetExplorerDoc() const;

    // Paints the elements meeting the visible rectangle, in the pane font.
    void OnDraw(CDC* dc) override;

protected:
    // The client rectangle moved by the scroll position (logical coordinates).
    CRect VisibleRect() const;
    // A client point in logical coordinates.
    CPoint ClientToLogical(CPoint client) const;
    // Scroll sizes (MM_TEXT) from the list's extent plus a margin.
    void SetScrollSizesToExtent(int marginX = 0, int marginY = 0);

    // A drag starts only from a press on a picked element, still held: a press elsewhere, or in
    // another pane with the pointer then moved over this one, drags nothing. A press arms it here
    // (at a logical point), a release disarms it.
    void ArmDragAt(CPoint logical);
    void DisarmDrag() { m_dragArmed = false; }
    // On a move with these button flags: whether it starts the armed drag. The drag's loop takes
    // the button's release, so the press is spent; a move with no button held disarms, as a press
    // let go outside the pane ends there.
    bool TakeArmedDrag(UINT flags);

    // The right button's release opens the pane's menu for the element under it (client point):
    // one not picked yet is picked first, as a press there with these keys picks it, and the help
    // is told. The press may have begun in another pane or on empty space, picking nothing here.
    void PickForMenuAt(UINT flags, CPoint client);

    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CDisplayList m_list;

private:
    const char* m_profileSection;
    bool m_dragArmed { false };
};

} // namespace korrel
