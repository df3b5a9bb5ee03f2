#include "korrel/panes/file/RoomView.h"

#include "korrel/panes/PaneProfile.h"

namespace korrel {

IMPLEMENT_DYNCREATE(CRoomView, CDisplayPaneView)

CRoomView::CRoomView()
    : CDisplayPaneView(kFileSection)
{
}

} // namespace korrel
