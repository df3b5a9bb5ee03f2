#pragma once

// The preview pane: a picture or page of the selected file.

#include "korrel/panes/DisplayPaneView.h"

namespace korrel {

class CDetailView : public CDisplayPaneView {
    DECLARE_DYNCREATE(CDetailView)

public:
    CDetailView();
};

} // namespace korrel
