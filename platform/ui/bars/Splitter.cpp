// The static splitter: rows and columns of panes with their ideal and minimum sizes, bars the
// user drags to share the space anew, and F6 / Shift+F6 moving the active view through every
// pane (nested splitters included) in reading order.

#include "platform/ui/afx/AfxExt.h"

#include "platform/ui/Look.h"

#include <algorithm>

namespace {

constexpr int kRowBarBase = 1000; // bar numbers from here on are between rows

// Every view under a window in reading order, nested splitters' panes in place.
void CollectPaneViews(HWND window, std::vector<CView*>& out)
{
    auto* splitter = dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(window));
    if (splitter == nullptr) {
        if (auto* view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(window)))
            out.push_back(view);
        return;
    }
    for (int r = 0; r < splitter->GetRowCount(); ++r)
        for (int c = 0; c < splitter->GetColumnCount(); ++c)
            if (CWnd* pane = splitter->GetPane(r, c))
                CollectPaneViews(pane->GetSafeHwnd(), out);
}

} // namespace

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id)
{
    // GetActivePane turns a pane's id back into row and column as id / 16 and id % 16, which only
    // works while both counts stay at 16 or below.
    if (rows < 1 || columns < 1 || rows > 16 || columns > 16)
        return FALSE;
    // Each call starts every row and column again from a default Track, so sizes set before it are
    // lost.
    m_rows.assign(static_cast<std::size_t>(rows), Track {});
    m_columns.assign(static_cast<std::size_t>(columns), Track {});
    LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    CRect rect(0, 0, 0, 0);
    // Without a parent the splitter starts empty and gets its panes' sizes at the first WM_SIZE.
    if (parent != nullptr)
        parent->GetClientRect(&rect);
    return CWnd::Create(className, nullptr, style | WS_CHILD, rect, parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int column, const CRuntimeClass* viewClass, SIZE initial, CCreateContext* context)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount() || viewClass == nullptr)
        return FALSE;
    // A class whose object is not a CWnd is refused here.
    auto* view = dynamic_cast<CWnd*>(viewClass->CreateObject());
    if (view == nullptr)
        return FALSE;
    // The last pane made sets the ideal sizes of its row and column.
    m_columns[static_cast<std::size_t>(column)].ideal = initial.cx;
    m_rows[static_cast<std::size_t>(row)].ideal = initial.cy;
    // The pane's control id stands for its row and column, and GetPane finds the pane again by
    // that id through GetDlgItem.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
            static_cast<UINT>(IdFromRowCol(row, column)), context)) {
        delete view;
        return FALSE;
    }
    // RecalcLayout does nothing until the splitter's window exists, so panes made early are placed
    // at the first WM_SIZE.
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int column) const
{
    // Returns null when no child has that id or when the child has no permanent CWnd.
    return FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, column)));
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    if (row < 0 || row >= GetRowCount())
        return;
    // Negative values become 0. The minimum is not checked against the ideal.
    m_rows[static_cast<std::size_t>(row)].ideal = std::max(0, ideal);
    m_rows[static_cast<std::size_t>(row)].minimum = std::max(0, minimum);
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    m_columns[static_cast<std::size_t>(column)].ideal = std::max(0, ideal);
    m_columns[static_cast<std::size_t>(column)].minimum = std::max(0, minimum);
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    // An index out of range reports the values of a default Track instead of failing.
    const Track t = row >= 0 && row < GetRowCount() ? m_rows[static_cast<std::size_t>(row)] : Track {};
    current = t.current;
    minimum = t.minimum;
}

void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const
{
    const Track t = column >= 0 && column < GetColumnCount() ? m_columns[static_cast<std::size_t>(column)] : Track {};
    current = t.current;
    minimum = t.minimum;
}

// The bars take their width first, then each track but the last gets its ideal, as far as space
// remains. Example: total 300, three tracks, bar width B, ideals 100 and 500: left starts at 300 -
// 2B, the first track gets 100, the second gets 200 - 2B, and the last gets 0.
void CSplitterWnd::Layout(std::vector<Track>& tracks, int total)
{
    int left = total - kBarWidth * static_cast<int>(tracks.size() - 1);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Track& t = tracks[i];
        if (i + 1 == tracks.size()) {
            t.current = std::max(0, left); // the last takes what is left
            break;
        }
        t.current = std::clamp(t.ideal, 0, std::max(0, left));
        // A pane below its minimum is not worth showing.
        if (t.current < t.minimum && t.ideal < t.minimum)
            t.current = 0;
        left -= t.current;
    }
}

// Adds the current sizes and bars of the tracks before this one, in client coordinates, so the
// result is only right after Layout has run.
RECT CSplitterWnd::PaneRect(int row, int column) const
{
    int x = 0;
    for (int c = 0; c < column; ++c)
        x += m_columns[static_cast<std::size_t>(c)].current + kBarWidth;
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += m_rows[static_cast<std::size_t>(r)].current + kBarWidth;
    return RECT { x, y, x + m_columns[static_cast<std::size_t>(column)].current, y + m_rows[static_cast<std::size_t>(row)].current };
}

void CSplitterWnd::RecalcLayout()
{
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    Layout(m_columns, client.Width());
    Layout(m_rows, client.Height());
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (CWnd* pane = GetPane(r, c)) {
                CRect inside(PaneRect(r, c));
                // The inset leaves the strip that Paint uses for each pane's sunken edge; std::max
                // keeps tracks narrower than two borders at zero size.
                inside.DeflateRect(kPaneBorder, kPaneBorder);
                pane->MoveWindow(inside.left, inside.top, std::max(0, inside.Width()), std::max(0, inside.Height()));
            }
    Invalidate();
}

int CSplitterWnd::BarAt(CPoint point) const
{
    // Columns line up across rows, so measuring along row 0 is enough; the last column has no bar
    // after it. Column bars are tested first, so where a column bar crosses a row bar the column
    // bar wins.
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        const RECT r = PaneRect(0, c);
        if (point.x >= r.right && point.x < r.right + kBarWidth)
            return c;
    }
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        const RECT pane = PaneRect(r, 0);
        if (point.y >= pane.bottom && point.y < pane.bottom + kBarWidth)
            return kRowBarBase + r;
    }
    return -1;
}

CWnd* CSplitterWnd::GetActivePane(int* row, int* column)
{
    CFrameWnd* frame = GetParentFrame();
    CWnd* active = frame != nullptr ? reinterpret_cast<CWnd*>(frame->GetActiveView()) : nullptr;
    // Only a view that is a direct child counts, so the active view inside a nested splitter gives
    // null here.
    if (active == nullptr || ::GetParent(active->m_hWnd) != m_hWnd)
        return nullptr;
    const int id = active->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    if (row != nullptr)
        *row = id / 16;
    if (column != nullptr)
        *column = id % 16;
    return active;
}

void CSplitterWnd::SetActivePane(int row, int column, CWnd* window)
{
    // A window passed in wins over row and column. A view goes through the frame so the frame
    // knows the active view; any other window only gets the focus.
    CWnd* pane = window != nullptr ? window : GetPane(row, column);
    CFrameWnd* frame = GetParentFrame();
    if (auto* view = dynamic_cast<CView*>(pane); view != nullptr && frame != nullptr)
        frame->SetActiveView(view);
    else if (pane != nullptr)
        pane->SetFocus();
}

void CSplitterWnd::ActivateNext(BOOL previous)
{
    std::vector<CView*> views;
    CollectPaneViews(m_hWnd, views);
    if (views.empty())
        return;
    CFrameWnd* frame = GetParentFrame();
    CView* active = frame != nullptr ? frame->GetActiveView() : nullptr;
    // Example with three views: when the active view is at index 2, forward gives (2 + 1) % 3 = 0
    // and backward gives (2 + 2) % 3 = 1. An active view outside the list starts from the first
    // view, or from the last when going backward.
    const auto it = std::find(views.begin(), views.end(), active);
    const int n = static_cast<int>(views.size());
    int index = it == views.end() ? (previous ? n - 1 : 0)
                                  : (static_cast<int>(it - views.begin()) + (previous ? n - 1 : 1)) % n;
    if (frame != nullptr)
        frame->SetActiveView(views[static_cast<std::size_t>(index)]);
}

BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Only commands with lParam 0 are taken, which in WM_COMMAND marks a menu or accelerator
    // rather than a control's notification.
    if (lParam == 0 && (id == ID_NEXT_PANE || id == ID_PREV_PANE)) {
        ActivateNext(id == ID_PREV_PANE);
        return TRUE;
    }
    // Anything else belongs to the frame.
    if (CFrameWnd* frame = GetParentFrame())
        return frame->SendMessage(WM_COMMAND, wParam, lParam) != 0;
    return FALSE;
}

void CSplitterWnd::Paint()
{
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    CRect client;
    GetClientRect(&client);
    // The face colour fills the whole client area, and so also the bars between panes;
    // WM_ERASEBKGND returns 1 because this fill leaves nothing to erase.
    ui::FillSolid(hdc, client, ui::kFace);
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c) {
            RECT edge = PaneRect(r, c);
            // A pane too small for two borders, such as a track collapsed to zero, gets no edge.
            if (edge.right - edge.left < 2 * kPaneBorder || edge.bottom - edge.top < 2 * kPaneBorder)
                continue;
            ui::SunkenEdge(hdc, edge);
        }
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        RecalcLayout();
        return 0;
    case WM_LBUTTONDOWN: {
        const CPoint p(lParam);
        // BarAt numbers row bars from kRowBarBase, and since there are at most 16 columns, a value
        // at or above it always means a row bar.
        m_dragging = BarAt(p);
        if (m_dragging < 0)
            return 0;
        const RECT pane = m_dragging >= kRowBarBase ? PaneRect(m_dragging - kRowBarBase, 0) : PaneRect(0, m_dragging);
        // The offset is where in the bar the click landed, so the bar keeps that distance to the
        // pointer and does not jump.
        m_dragOffset = m_dragging >= kRowBarBase ? p.y - pane.bottom : p.x - pane.right;
        SetCapture();
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (m_dragging < 0 || ::GetCapture() != m_hWnd)
            return 0;
        // The bar follows the pointer: the pane before it takes the new size, the one after gives it.
        const CPoint p(lParam);
        const bool rows = m_dragging >= kRowBarBase;
        std::vector<Track>& tracks = rows ? m_rows : m_columns;
        const std::size_t i = static_cast<std::size_t>(rows ? m_dragging - kRowBarBase : m_dragging);
        const RECT pane = rows ? PaneRect(static_cast<int>(i), 0) : PaneRect(0, static_cast<int>(i));
        const int start = rows ? pane.top : pane.left;
        // Example: the pane starts at 0 with current size 100, and the pointer is at 130 with
        // offset 2; the ideal becomes 128 and the change 28, and the next track's ideal shrinks by
        // 28.
        const int ideal = std::max(0, (rows ? p.y : p.x) - m_dragOffset - start);
        const int change = ideal - tracks[i].current;
        tracks[i].ideal = ideal;
        // The last track is skipped because Layout always gives it what is left.
        if (i + 2 < tracks.size())
            tracks[i + 1].ideal = std::max(0, tracks[i + 1].current - change);
        RecalcLayout();
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        // ReleaseCapture itself sends WM_CAPTURECHANGED, which only sets m_dragging to -1 again; a
        // capture lost any other way also ends the drag.
        if (m_dragging >= 0 && message == WM_LBUTTONUP && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_dragging = -1;
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
