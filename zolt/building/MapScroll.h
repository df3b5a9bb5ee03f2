#pragma once
// A scroll command given to a drive or folder view, the same for its 2D and 3D maps: the four
// arrows, and the centre button, which each view answers in its own way.

#include "zolt/common/CmdMsg.h"

// False when data is no scroll command.
template<class View>
bool zoltScrollView(View& view, int data, void (View::*centre)())
{
    switch (data) {
    case CMDDATA_SCROLL_UP:
        view.ScrollUp();
        return true;
    case CMDDATA_SCROLL_DOWN:
        view.ScrollDown();
        return true;
    case CMDDATA_SCROLL_LEFT:
        view.ScrollLeft();
        return true;
    case CMDDATA_SCROLL_RIGHT:
        view.ScrollRight();
        return true;
    case CMDDATA_SCROLL_CENTRE:
        (view.*centre)();
        return true;
    default:
        return false;
    }
}
