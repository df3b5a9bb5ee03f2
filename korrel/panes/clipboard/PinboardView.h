#pragma once

// The clipboard pane: the copy and move clipboards' entries on their boards.

#include "korrel/panes/DisplayPaneView.h"

namespace korrel {

class CPinboardView : public CDisplayPaneView {
    DECLARE_DYNCREATE(CPinboardView)

public:
    CPinboardView();
};

} // namespace korrel
