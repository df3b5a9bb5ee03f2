/*
 * Enters the map views' bitmap and icon ids into the ui resource tables. Each id points at a file
 * named after its own number in the host folder's "res" subfolder; for example, an id of 12
 * becomes "<folder>/res/bitmap_12.bmp".
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/MapResources.h"

#include "zolt/building/DriveView.h"
#include "zolt/building/FolderView.h"

#include "platform/ui/Resources.h"

#include <string>

void zoltAddMapResources(std::string_view programHostFolder)
{
    const std::string folder = std::string(programHostFolder) + "/res/";
    for (UINT id : { zoltView::kPaperBitmap, zoltDriveView::kBasement, zoltDriveView::kGround, zoltDriveView::kMiddle,
             zoltDriveView::kBasementLit, zoltDriveView::kGroundLit, zoltDriveView::kMiddleLit, zoltDriveView::kRoof,
             zoltFolderView::kClosedFolder, zoltFolderView::kOpenFolder, zoltFolderView::kPlusBox,
             zoltFolderView::kMinusBox, zoltFolderView::kClosedFolderSelected, zoltFolderView::kOpenFolderSelected })
        ui::AddBitmapFile(id, folder + "bitmap_" + std::to_string(id) + ".bmp");
    // Icons follow the same naming, with the "icon_" prefix and an ".ico" ending.
    for (UINT id : { zoltFolderView::kCategorisedIcon, zoltFolderView::kVirtualIcon })
        ui::AddIconFile(id, folder + "icon_" + std::to_string(id) + ".ico");
}
