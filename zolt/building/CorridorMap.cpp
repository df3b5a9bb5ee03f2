/*
 * A 2D map control that shows a folder's files through a zoltCorridorView, turns scroll commands
 * into view steps and turns a double click on a listed file into an open request to its owner.
 * Create must run first: it makes the 256 x 256 map and builds the view from the keyed element.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/Map2D.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"

bool zoltCorridorMap::Create(zoltMessageTarget* newOwner, const LONG* key, int newX, int newY,
    rtzyDirectDraw4* directDraw)
{
    if (!CreateMap(newOwner, newX, newY, 256, 256, directDraw, newX + 102, newY + 255, false))
        return false;
    // A null key pointer looks up -1. A missing element is only logged, and Create still succeeds
    // with an empty view.
    CFileElement* element = zoltLookupElement(key ? *key : -1);
    if (element == nullptr)
        DebugLog("\r\nzoltCorridorMap::Create NULL!");
    else
        view.Build(element, true);
    return true;
}

bool zoltCorridorMap::Step(int data)
{
    switch (data) {
    // Up steps forward here, the opposite of the 3D map's Scroll.
    case CMDDATA_SCROLL_UP:
        view.StepForward();
        return true;
    case CMDDATA_SCROLL_DOWN:
        view.StepBack();
        return true;
    case CMDDATA_SCROLL_CENTRE:
        view.Refresh();
        return true;
    default:
        return false;
    }
}

bool zoltCorridorMap::OnLButtonDown(int, int px, int py, int originX, int originY)
{
    // The scroll control gets the press first; otherwise any press inside the map counts as
    // handled.
    return scroll.LButtonDown(px, py, originX, originY) || InsideMap(px, py, originX, originY);
}

bool zoltCorridorMap::OnLButtonDblClk(int, int px, int py, int originX, int originY)
{
    if (!InsideMap(px, py, originX, originY))
        return false;
    // Example: a click in row 4, left half, gives cell (5 - 4) * 2 + 0 = 2, which is item 2 while
    // the first group is shown.
    const int row = (py - originY - y + 3) / zoltCorridorView::kRowHeight;
    const int column = px - originX - x > 128 ? 1 : 0;
    CFileElement* file = view.GetItem((5 - row) * 2 + column);
    if (file != nullptr) {
        DebugLog("\r\nThe selected file is %s", static_cast<const char*>(file->GetPath()));
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_CORRIDORMAP, CMDDATA_MAP_OPEN, MsgObject::Key(file->GetKey()));
    }
    return true;
}

void zoltCorridorMap::SetElement(CFileElement* element)
{
    view.Clear();
    view.Build(element, false);
}
