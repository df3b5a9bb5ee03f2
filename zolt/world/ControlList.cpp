#include "zolt/world/ControlList.h"

#include <vector>

void TickControls(zoltObList& controls)
{
    std::vector<CObject*> finished;
    for (POSITION pos = controls.GetHeadPosition(); pos;) {
        auto* control = static_cast<zoltControl*>(controls.GetNext(pos));
        if (control && control->pendingDelete)
            finished.push_back(control);
    }
    for (CObject* control : finished)
        controls.Delete(control);
    // Positions stay valid while controls are added, so a control made during a tick is ticked
    // in the same pass; none is ticked twice.
    for (POSITION pos = controls.GetHeadPosition(); pos;) {
        if (auto* control = static_cast<zoltControl*>(controls.GetNext(pos)))
            control->Tick();
    }
}

void DrawControls(zoltObList& controls, rtzyDirectDrawSurface4* surface)
{
    for (POSITION pos = controls.GetHeadPosition(); pos;) {
        if (auto* control = static_cast<zoltControl*>(controls.GetNext(pos)))
            control->Draw(surface, 0, 0);
    }
}

void ButtonUpToControls(zoltObList& controls, int pointerMode, int x, int y)
{
    for (POSITION pos = controls.GetTailPosition(); pos;) {
        if (auto* control = static_cast<zoltControl*>(controls.GetPrev(pos)))
            control->OnLButtonUp(pointerMode, x, y, 0, 0);
    }
}
