#include "korrel/panes/folder/CorridorView.h"

#include "korrel/panes/PaneProfile.h"

namespace korrel {

IMPLEMENT_DYNCREATE(CCorridorView, CView)

BEGIN_MESSAGE_MAP(CCorridorView, CView)
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CCorridorView::OnDestroy()
{
    CView::OnDestroy();
    WritePaneSize(kFolderSection, *this);
}

} // namespace korrel
