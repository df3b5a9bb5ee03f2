#include "korrel/panes/preview/DetailView.h"

#include "korrel/panes/PaneProfile.h"

namespace korrel {

IMPLEMENT_DYNCREATE(CDetailView, CDisplayPaneView)

CDetailView::CDetailView()
    : CDisplayPaneView(kPreviewSection)
{
}

} // namespace korrel
