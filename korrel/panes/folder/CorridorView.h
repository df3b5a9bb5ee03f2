#pragma once

// The folder pane: the selected drive's folders as an outline in a list box.

#include "platform/ui/afx/AfxDocView.h"

namespace korrel {

class CCorridorView : public CView {
    DECLARE_DYNCREATE(CCorridorView)

public:
    CCorridorView() = default;
    void OnDraw(CDC* dc) override { }

protected:
    // Writes the pane's size into its section of "Explorer.ini".
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

} // namespace korrel
