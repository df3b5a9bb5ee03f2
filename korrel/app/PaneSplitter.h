#pragma once

// The main frame's static splitters: they note whether the user has dragged one of their bars,
// and fit their columns or rows to their client area by the rule of PaneFit.h.

#include "korrel/app/PaneFit.h"

#include "platform/ui/afx/AfxExt.h"

#include <span>

namespace korrel {

class PaneSplitter : public CSplitterWnd {
public:
    // Whether the user has moved a bar since the splitter was made.
    bool BarDragged() const { return m_barDragged; }
    // The client area's width (height) less the bars between the columns (rows).
    int ColumnRoom() const;
    int RowRoom() const;
    // Gives the columns (rows) lengths that fit the client area when the wanted ones, one per
    // column (row), do not; answers whether it did.
    bool FitColumns(std::span<const PaneLength> wanted);
    bool FitRows(std::span<const PaneLength> wanted);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_barDragged { false };
};

} // namespace korrel
