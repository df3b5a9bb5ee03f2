#include "korrel/panes/DisplayPaneView.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/display/PaneFont.h"
#include "korrel/panes/PaneProfile.h"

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
    CFont* previous = SelectPaneFont(*dc);
    m_list.Broadcast(dc, VisibleRect());
    if (previous != nullptr)
        dc->SelectObject(previous);
}

CRect CDisplayPaneView::VisibleRect() const
{
    CRect client;
    GetClientRect(&client);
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

void CDisplayPaneView::OnDestroy()
{
    CScrollView::OnDestroy();
    WritePaneSize(m_profileSection, *this);
}

} // namespace korrel
