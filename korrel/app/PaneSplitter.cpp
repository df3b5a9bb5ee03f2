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

void PaneSplitter::SetWanted(std::vector<int> columns, std::vector<int> rows)
{
    m_wantedColumns = std::move(columns);
    m_wantedRows = std::move(rows);
}

bool PaneSplitter::FitColumns(std::span<const PaneLength> wanted)
{
    if (m_hWnd == nullptr || static_cast<int>(wanted.size()) != GetColumnCount())
        return false;
    const std::optional<std::vector<int>> lengths = FitPaneLengths(wanted, ColumnRoom());
    // Fitted before and room enough now: the lengths wanted come back.
    if (!lengths && !m_columnsFitted)
        return false;
    for (int column = 0; column < GetColumnCount(); ++column) {
        int current = 0, minimum = 0;
        GetColumnInfo(column, current, minimum);
        const auto i = static_cast<std::size_t>(column);
        SetColumnInfo(column, lengths ? (*lengths)[i] : wanted[i].wanted, minimum);
    }
    m_columnsFitted = lengths.has_value();
    RecalcLayout();
    return m_columnsFitted;
}

bool PaneSplitter::FitRows(std::span<const PaneLength> wanted)
{
    if (m_hWnd == nullptr || static_cast<int>(wanted.size()) != GetRowCount())
        return false;
    const std::optional<std::vector<int>> lengths = FitPaneLengths(wanted, RowRoom());
    if (!lengths && !m_rowsFitted)
        return false;
    for (int row = 0; row < GetRowCount(); ++row) {
        int current = 0, minimum = 0;
        GetRowInfo(row, current, minimum);
        const auto i = static_cast<std::size_t>(row);
        SetRowInfo(row, lengths ? (*lengths)[i] : wanted[i].wanted, minimum);
    }
    m_rowsFitted = lengths.has_value();
    RecalcLayout();
    return m_rowsFitted;
}

LRESULT PaneSplitter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The splitter holds the pointer only while one of its bars is pressed.
    const bool held = ::GetCapture() == m_hWnd;
    if (message == WM_MOUSEMOVE && held)
        m_barDragged = true;
    const LRESULT result = CSplitterWnd::WindowProc(message, wParam, lParam);
    // Where the user lets go of a bar is where the panes are meant to be from now on.
    if (message == WM_LBUTTONUP && held && m_barDragged) {
        int minimum = 0;
        for (std::size_t column = 0; column < m_wantedColumns.size(); ++column)
            GetColumnInfo(static_cast<int>(column), m_wantedColumns[column], minimum);
        for (std::size_t row = 0; row < m_wantedRows.size(); ++row)
            GetRowInfo(static_cast<int>(row), m_wantedRows[row], minimum);
        m_columnsFitted = false;
        m_rowsFitted = false;
    }
    return result;
}

} // namespace korrel
