#pragma once

// The file pane: the selected folder's files as a room or as a list.

#include "korrel/panes/DisplayPaneView.h"

namespace korrel {

class CRoomView : public CDisplayPaneView {
    DECLARE_DYNCREATE(CRoomView)

public:
    CRoomView();
};

} // namespace korrel
