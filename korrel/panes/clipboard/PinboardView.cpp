#include "korrel/panes/clipboard/PinboardView.h"

#include "korrel/panes/PaneProfile.h"

namespace korrel {

IMPLEMENT_DYNCREATE(CPinboardView, CDisplayPaneView)

CPinboardView::CPinboardView()
    : CDisplayPaneView(kClipboardSection)
{
}

} // namespace korrel
