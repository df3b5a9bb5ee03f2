#include "fslib/PlatformTypes.h"

#include "zolt/world/WorldResources.h"

#include "zolt/world/NameBoard.h"
#include "zolt/world/ResourceNames.h"

#include "platform/ui/Resources.h"

#include <string>

void zoltAddWorldResources(std::string_view programHostFolder)
{
    for (UINT id : { zolt::kNameBoardBitmap, zolt::kNameBoardBitmapStyle1, zolt::kNoPreviewBitmap }) {
        std::string path(programHostFolder);
        path += "/res/bitmap_" + std::to_string(id) + ".bmp";
        ui::AddBitmapFile(id, std::move(path));
    }
}
