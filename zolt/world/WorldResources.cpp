/*
 * Registers the world kit's three bitmaps and two folder icons with the UI resource tables, each
 * from a file named by its resource id under the program's res folder, such as bitmap id N at
 * <folder>/res/bitmap_N.bmp.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/WorldResources.h"

#include "zolt/world/NameBoard.h"
#include "zolt/world/ResourceNames.h"

#include "fslib/host/HostServices.h"

#include "platform/ui/Resources.h"

#include <string>

void zoltAddWorldResources(std::string_view programHostFolder)
{
    for (UINT id : { zolt::kNameBoardBitmap, zolt::kNameBoardBitmapStyle1, zolt::kNoPreviewBitmap }) {
        std::string path(programHostFolder);
        path += "/res/bitmap_" + std::to_string(id) + ".bmp";
        ui::AddBitmapFile(id, std::move(path));
    }
    // The folders of virtual and categorised drives in the file-system library's lists.
    for (int id : { fslib::kVirtualFolderIcon, fslib::kCategorisedFolderIcon })
        ui::AddIconFile(UINT(id), std::string(programHostFolder) + "/res/icon_" + std::to_string(id) + ".ico");
}
