#include "korrel/app/PaneSplitter.h"

#include "platform/ui/Windows.h"

namespace korrel {

namespace {

// The client area's length along one direction less the bars between `count` tracks.
int Room(int length, int count)
{
    return length - CSplitterWnd::kBarWidth * (count - 1);
}

} // namespace

int PaneSplitter::ColumnRoom() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    return Room(client.Width(), GetColumnCount());
}

int PaneSplitter::RowRoom() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    return Room(client.Height(), GetRowCount());
}

bool PaneSplitter::FitColumns(std::span<const PaneLength> wanted)
{
    if (m_hWnd == nullptr || static_cast<int>(wanted.size()) != GetColumnCount())
        return false;
    const std::optional<std::vector<int>> lengths = FitPaneLengths(wanted, ColumnRoom());
    if (!lengths)
        return false;
    for (int column = 0; column < GetColumnCount(); ++column) {
        int current = 0, minimum = 0;
        GetColumnInfo(column, current, minimum);
        SetColumnInfo(column, (*lengths)[static_cast<std::size_t>(column)], minimum);
    }
    RecalcLayout();
    return true;
}

bool PaneSplitter::FitRows(std::span<const PaneLength> wanted)
{
    if (m_hWnd == nullptr || static_cast<int>(wanted.size()) != GetRowCount())
        return false;
    const std::optional<std::vector<int>> lengths = FitPaneLengths(wanted, RowRoom());
    if (!lengths)
        return false;
    for (int row = 0; row < GetRowCount(); ++row) {
        int current = 0, minimum = 0;
        GetRowInfo(row, current, minimum);
        SetRowInfo(row, (*lengths)[static_cast<std::size_t>(row)], minimum);
    }
    RecalcLayout();
    return true;
}

LRESULT PaneSplitter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The splitter holds the pointer only while one of its bars is pressed.
    if (message == WM_MOUSEMOVE && ::GetCapture() == m_hWnd)
        m_barDragged = true;
    return CSplitterWnd::WindowProc(message, wParam, lParam);
}

} // namespace korrel
