// Scroll views: a view larger than its window, scrolled by its own bars (lines, pages, the
// thumb, the ends) and the wheel; the drawing is moved on screen and only the uncovered strip
// is painted again, with the scroll offset applied to the drawing context.

#include "platform/ui/afx/AfxDocView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault { 0, 0 };

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line)
{
    m_nMapMode = mapMode;
    m_totalLog = total;
    m_pageDev = page;
    m_lineDev = line;
    // Unless given, a page is a tenth of the whole and a line a tenth of a page.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = std::max<LONG>(1, total.cx / 10);
    if (m_pageDev.cy == 0)
        m_pageDev.cy = std::max<LONG>(1, total.cy / 10);
    if (m_lineDev.cx == 0)
        m_lineDev.cx = std::max<LONG>(1, m_pageDev.cx / 10);
    if (m_lineDev.cy == 0)
        m_lineDev.cy = std::max<LONG>(1, m_pageDev.cy / 10);
    if (m_hWnd != nullptr)
        UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const
{
    return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

void CScrollView::ScrollToPosition(POINT position)
{
    const CPoint before = GetScrollPosition();
    ::SetScrollPos(m_hWnd, SB_HORZ, position.x, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, position.y, TRUE);
    const CPoint after = GetScrollPosition();
    ScrollWindow(before.x - after.x, before.y - after.y);
}

void CScrollView::ScrollWindow(int dx, int dy)
{
    if (dx != 0 || dy != 0)
        ::ScrollWindow(m_hWnd, dx, dy, nullptr, nullptr);
}

void CScrollView::UpdateBars()
{
    if (m_inUpdateBars)
        return;
    m_inUpdateBars = true;
    CRect client;
    GetClientRect(&client);
    const CPoint before = GetScrollPosition();
    // Twice: a bar that comes or goes changes the room the other has.
    // The bars' page is what the window shows.
    for (int pass = 0; pass < 2; ++pass) {
        GetClientRect(&client);
        const SIZE page = client.Size();
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = std::max<LONG>(0, m_totalLog.cx - 1);
        info.nPage = static_cast<UINT>(std::max<LONG>(0, page.cx));
        ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
        info.nMax = std::max<LONG>(0, m_totalLog.cy - 1);
        info.nPage = static_cast<UINT>(std::max<LONG>(0, page.cy));
        ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    }
    const CPoint after = GetScrollPosition();
    m_inUpdateBars = false;
    ScrollWindow(before.x - after.x, before.y - after.y);
}

void CScrollView::OnPrepareDC(CDC* dc, void* printInfo)
{
    CView::OnPrepareDC(dc, printInfo);
    const CPoint position = GetScrollPosition();
    POINT origin {};
    ::GetViewportOrgEx(dc->GetSafeHdc(), &origin);
    ::SetViewportOrgEx(dc->GetSafeHdc(), origin.x - position.x, origin.y - position.y, nullptr);
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

BOOL CScrollView::OnScroll(int bar, UINT code, UINT thumb)
{
    const bool vertical = bar == SB_VERT;
    const int line = vertical ? m_lineDev.cy : m_lineDev.cx;
    const int pageStep = vertical ? m_pageDev.cy : m_pageDev.cx;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, bar, &info);
    int position = info.nPos;
    switch (code) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= pageStep;
        break;
    case SB_PAGEDOWN:
        position += pageStep;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        (void)thumb;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return FALSE;
    }
    const int before = info.nPos;
    ::SetScrollPos(m_hWnd, bar, position, TRUE);
    const int after = ::GetScrollPos(m_hWnd, bar);
    if (after == before)
        return FALSE;
    if (vertical)
        ScrollWindow(0, before - after);
    else
        ScrollWindow(before - after, 0);
    return TRUE;
}

void CScrollView::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (bar == nullptr)
        OnScroll(SB_VERT, code, position);
}

void CScrollView::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (bar == nullptr)
        OnScroll(SB_HORZ, code, position);
}

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint)
{
    // Three lines a notch, as the time's wheel moved.
    const int notches = delta / 120;
    for (int i = 0; i < 3 * std::abs(notches); ++i)
        OnScroll(SB_VERT, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return TRUE;
}
