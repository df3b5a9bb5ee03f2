/*
 * Paints a pane's display list in the pane font, clipped to the scrolled visible area. It converts
 * client points to logical ones by adding the scroll position. A press arms a drag flag and the
 * next move spends it. The pane's size is written to its profile section when the window is
 * destroyed.
 */
#include "korrel/panes/DisplayPaneView.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/display/DisplayElement.h"
#include "korrel/display/PaneFont.h"
#include "korrel/help/OVHelp.h"
#include "korrel/panes/PaneProfile.h"

#include "platform/display/Events.h"

namespace korrel {

IMPLEMENT_DYNAMIC(CDisplayPaneView, CScrollView)

BEGIN_MESSAGE_MAP(CDisplayPaneView, CScrollView)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDisplayPaneView::CDisplayPaneView(const char* profileSection)
    : m_list(this)
    , m_profileSection(profileSection)
{
}

CExplorerDoc* CDisplayPaneView::GetExplorerDoc() const
{
    return dynamic_cast<CExplorerDoc*>(GetDocument());
}

void CDisplayPaneView::OnDraw(CDC* dc)
{
    // The old font is put back only when selecting the pane font returned one.
    CFont* previous = SelectPaneFont(*dc);
    m_list.Broadcast(dc, VisibleRect());
    if (previous != nullptr)
        dc->SelectObject(previous);
}

CRect CDisplayPaneView::VisibleRect() const
{
    CRect client;
    GetClientRect(&client);
    // A 300x200 client scrolled to (0, 120) covers logical y 120 to 320.
    client.OffsetRect(GetScrollPosition());
    return client;
}

CPoint CDisplayPaneView::ClientToLogical(CPoint client) const
{
    const CPoint scroll = GetScrollPosition();
    return CPoint(client.x + scroll.x, client.y + scroll.y);
}

void CDisplayPaneView::SetScrollSizesToExtent(int marginX, int marginY)
{
    SetScrollSizes(MM_TEXT, CSize(m_list.GetExtentWidth() + marginX, m_list.GetExtentHeight() + marginY));
}

void CDisplayPaneView::ArmDragAt(CPoint logical)
{
    // A press on empty space picks nothing: what was picked before stays where it is.
    CDisplayElement* hit = m_list.HitTest(0, logical.x, logical.y);
    m_dragArmed = hit != nullptr && hit->IsSelected() != 0;
}

bool CDisplayPaneView::TakeArmedDrag(UINT flags)
{
    const bool armed = m_dragArmed && (flags & (display::MK_LBUTTON | display::MK_RBUTTON)) != 0;
    // Cleared on every move, armed or not, so one press starts at most one drag.
    m_dragArmed = false;
    return armed;
}

void CDisplayPaneView::PickForMenuAt(UINT flags, CPoint client)
{
    const CPoint at = ClientToLogical(client);
    CDisplayElement* hit = m_list.HitTest(flags, at.x, at.y);
    if (hit == nullptr || hit->IsSelected() != 0)
        return;
    // Picks the element by replaying a left press at the logical point, with the caller's key
    // flags.
    m_list.OnLButtonDown(flags, at.x, at.y);
    if (m_list.CountAnswering() > 0)
        TheHelp().SetPicked(true);
}

void CDisplayPaneView::OnDestroy()
{
    CScrollView::OnDestroy();
    WritePaneSize(m_profileSection, *this);
}

} // namespace korrel
