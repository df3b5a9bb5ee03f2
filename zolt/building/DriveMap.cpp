#include "fslib/PlatformTypes.h"

#include "zolt/building/Map2D.h"

#include "zolt/building/MapScroll.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"

bool zoltDriveMap::Create(zoltMessageTarget* newOwner, const LONG* key, int newX, int newY, rtzyDirectDraw4* directDraw)
{
    if (!CreateMap(newOwner, newX, newY, 128, 256, directDraw, newX + 40, newY + 256, true))
        return false;
    if (CFileElement* element = zoltLookupElement(key ? *key : -1)) {
        view.Build(element, true);
        view.ScrollToCurrent();
    }
    return true;
}

bool zoltDriveMap::Step(int data)
{
    return zoltScrollView(view, data, &zoltDriveView::ScrollToCurrent);
}

// The storeys are 21 to 58 pixels high and start above the window's top, so fixed rows of any
// height drift away from what is drawn: a click takes the drive whose storey is drawn under the
// pointer, found through the same layout that draws them.
CFileElement* zoltDriveMap::DriveUnder(int py, int originY) const
{
    const int row = py - originY - y;
    DebugLog("\r\nzoltDriveMap::OnLButtonDown -- clicked item %u", unsigned(row));
    return view.GetItemAt(row);
}

bool zoltDriveMap::OnLButtonDown(int, int px, int py, int originX, int originY)
{
    if (scroll.LButtonDown(px, py, originX, originY))
        return true;
    if (!InsideMap(px, py, originX, originY))
        return false;
    CFileElement* drive = DriveUnder(py, originY);
    if (drive == nullptr) {
        DebugLog("\r\nzoltDriveMap::OnLButtonDown can't find item");
        return true;
    }
    SetCurrent(drive);
    dirty = true;
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_DRIVEMAP, CMDDATA_MAP_PICK, drive);
    return true;
}

bool zoltDriveMap::OnLButtonDblClk(int, int px, int py, int originX, int originY)
{
    if (!InsideMap(px, py, originX, originY))
        return false;
    CFileElement* drive = DriveUnder(py, originY);
    if (drive == nullptr)
        return true;
    const LONG key = drive->GetKey();
    SetCurrent(drive);
    dirty = true;
    if (owner != nullptr)
        owner->MessagePump(CMDMSG_DRIVEMAP, CMDDATA_MAP_OPEN, MsgObject::Key(key));
    return true;
}

void zoltDriveMap::SetCurrent(CFileElement* element)
{
    view.Clear();
    view.Build(element, false);
}
