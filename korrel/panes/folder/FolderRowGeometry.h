#pragma once

// Where the parts of one outline row go: the connector lines, the plus or minus box, the
// picture and the name. Kept apart from the painting so both orientations can be checked as
// numbers.

#include "fslib/PlatformTypes.h"

#include "platform/gdi/GdiTypes.h"

#include <optional>
#include <vector>

namespace korrel {

struct OutlineLine {
    int x1, y1, x2, y2;
    bool operator==(const OutlineLine&) const = default;
};

struct FolderRowShape {
    int depth { 0 }; // the element's depth below its drive
    bool graphic { true };
    bool opened { false };
    bool last { false };
    bool expanded { false };
    bool hasSubfolders { false };
    // By the ancestor's depth: whether the ancestor row goes on past this row (is not the last
    // of its siblings), so its connector runs through. Missing depths do not go on.
    std::vector<bool> ancestorGoesOn;
    int pictureWidth { 15 };
};

struct FolderRowLayout {
    std::vector<OutlineLine> lines;
    std::optional<RECT> box; // the plus or minus box
    POINT picture {}; // the folder picture, or the drive's icon on the opened row
    int textLeft { 0 };
};

FolderRowLayout LayOutFolderRow(const FolderRowShape& shape, const RECT& row);

} // namespace korrel
