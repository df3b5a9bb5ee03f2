#pragma once

// The main frame's static splitters: they note whether the user has dragged one of their bars,
// keep the lengths their panes are meant to have, and fit their columns or rows to their client
// area by the rule of PaneFit.h whenever the window is too small for those lengths.

#include "korrel/app/PaneFit.h"

#include "platform/ui/afx/AfxExt.h"

#include <span>
#include <vector>

namespace korrel {

class PaneSplitter : public CSplitterWnd {
public:
    // Whether the user has moved a bar since the splitter was made.
    bool BarDragged() const { return m_barDragged; }
    // The client area's width (height) less the bars between the columns (rows).
    int ColumnRoom() const;
    int RowRoom() const;
    // The lengths the columns and rows are meant to have: those they were made with, and those
    // the user leaves them at by dragging a bar.
    void SetWanted(std::vector<int> columns, std::vector<int> rows);
    const std::vector<int>& WantedColumns() const { return m_wantedColumns; }
    const std::vector<int>& WantedRows() const { return m_wantedRows; }
    // Gives the columns (rows) lengths that fit the client area when the wanted ones, one per
    // column (row), do not, and the wanted ones again once they fit (the window grew back);
    // answers whether it fitted them.
    bool FitColumns(std::span<const PaneLength> wanted);
    bool FitRows(std::span<const PaneLength> wanted);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_barDragged { false };
    std::vector<int> m_wantedColumns;
    std::vector<int> m_wantedRows;
    bool m_columnsFitted { false };
    bool m_rowsFitted { false };
};

} // namespace korrel
