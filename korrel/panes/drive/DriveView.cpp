#include "korrel/panes/drive/DriveView.h"

#include "korrel/panes/PaneProfile.h"

namespace korrel {

IMPLEMENT_DYNCREATE(CDriveView, CDisplayPaneView)

CDriveView::CDriveView()
    : CDisplayPaneView(kDriveSection)
{
}

} // namespace korrel
