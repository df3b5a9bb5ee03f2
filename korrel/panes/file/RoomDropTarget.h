#pragma once

// Files dragged onto the file pane, from another pane or the desktop: copied (Ctrl held) or
// moved into the shown folder, one group of operations that Undo takes back at once.

#include "platform/ui/afx/AfxOle.h"

namespace korrel {

class RoomDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keys, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keys, CPoint point) override;
    void OnDragLeave(CWnd* window) override;
    // TRUE only when every file was moved: a drag source then takes its files out of its tree.
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
};

} // namespace korrel
