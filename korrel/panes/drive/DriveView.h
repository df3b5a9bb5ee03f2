#pragma once

// The drive pane, left of the explorer: the drives as the storeys of a building or as a list.

#include "korrel/panes/DisplayPaneView.h"

namespace korrel {

class CDriveView : public CDisplayPaneView {
    DECLARE_DYNCREATE(CDriveView)

public:
    CDriveView();
};

} // namespace korrel
