#pragma once

// The passes the main loop makes over its list of controls. Every control relies on this order:
// finished controls go at the start of a tick, the rest tick and draw head to tail (later ones on
// top), and input is offered tail to head (the newest control first) until one takes it; a
// released button goes to every control.

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

// Removes and deletes every control whose pendingDelete is set, then ticks the others in order.
void TickControls(zoltObList& controls);
// Draw (surface, 0, 0) on every control, head to tail.
void DrawControls(zoltObList& controls, rtzyDirectDrawSurface4* surface);
// Asks each control from the tail until one answers true; whether one did.
template<class Ask>
bool OfferToControls(zoltObList& controls, Ask&& ask)
{
    for (POSITION pos = controls.GetTailPosition(); pos;) {
        auto* control = static_cast<zoltControl*>(controls.GetPrev(pos));
        if (control && ask(*control))
            return true;
    }
    return false;
}
// OnLButtonUp (mode, x, y, 0, 0) to every control, tail to head, without stopping.
void ButtonUpToControls(zoltObList& controls, int pointerMode, int x, int y);
