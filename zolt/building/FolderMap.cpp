/*
 * Shows the folder view as a flat 256 x 256 map. Create builds the tree of the drive element whose
 * key it is given. A click on a row picks that row's folder: it makes it current, redraws, and
 * tells the owner. A double click then asks the owner to open that folder. chosenKey carries the
 * pick from the single click to the double click, so a double click only works after a click has
 * set it.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/Map2D.h"

#include "zolt/building/MapScroll.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/tree/FileElement.h"

bool zoltFolderMap::Create(zoltMessageTarget* newOwner, const LONG* key, int newX, int newY, rtzyDirectDraw4* directDraw)
{
    // The map is laid out first. Without it there is no map to fill, and nothing is shown.
    if (!CreateMap(newOwner, newX, newY, 256, 256, directDraw, newX + 102, newY + 255, true))
        return false;
    // A null key pointer looks up -1. The element found is both the root and the branch; the list
    // is reset and animated scrolling is on.
    if (CFileElement* element = zoltLookupElement(key ? *key : -1))
        view.Create(element, element, true, true);
    return true;
}

bool zoltFolderMap::Step(int data)
{
    return zoltScrollView(view, data, &zoltFolderView::Recentre);
}

bool zoltFolderMap::OnLButtonDown(int, int px, int py, int originX, int originY)
{
    // The scroll control sees the click first. A click it takes never reaches the rows.
    if (scroll.LButtonDown(px, py, originX, originY))
        return true;
    if (!InsideMap(px, py, originX, originY))
        return false;
    // The click's height below the map's top is divided into 18-pixel rows. For example, a click
    // 40 pixels down falls in row 2. GetNodeElement then turns that window row into a list index
    // through bottomIndex.
    const int row = (py - originY - y) / zoltFolderView::kRowHeight;
    CFileElement* folder = view.GetNodeElement(row);
    // This is set before the null test, so a click on an empty row also replaces the earlier
    // choice.
    chosenKey = GetKeyOf(folder);
    if (folder != nullptr) {
        DebugLog("\r\nzoltFolderMap::OnLButtonDown -- clicked %s", static_cast<const char*>(folder->GetPath()));
        // The reset is off so that the picked folder keeps its row on screen.
        SetCurrent(folder, false);
        dirty = true;
        if (owner != nullptr)
            owner->MessagePump(CMDMSG_FOLDERMAP, CMDDATA_MAP_PICK, folder);
    }
    return true;
}

bool zoltFolderMap::OnLButtonDblClk(int, int px, int py, int originX, int originY)
{
    if (!InsideMap(px, py, originX, originY))
        return false;
    // A chosenKey of -1 means the last click found no folder.
    if (chosenKey != -1 && owner != nullptr)
        owner->MessagePump(CMDMSG_FOLDERMAP, CMDDATA_MAP_OPEN, MsgObject::Key(chosenKey));
    return true;
}

void zoltFolderMap::SetCurrent(CFileElement* element, bool reset)
{
    view.Clear();
    // A folder inside a drive is shown in the tree the view has; a drive (or anything else) is
    // the root of its own.
    CFileElement* root = element;
    // A null root makes the view keep its rootKey. The folder then opens inside the drive tree
    // already shown.
    if (element != nullptr && element->IsDirectory() && element->GetKind() != kKindDrive && element->GetParent() != nullptr)
        root = nullptr;
    view.Create(root, element, reset, false);
}
