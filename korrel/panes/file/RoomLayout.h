#pragma once

// Where the room face of the file pane puts its files: rows of two on either side of the pane's
// spine, the first file at the bottom left, and the element geometry within a column.

#include "platform/gdi/GdiTypes.h"
#include "platform/win32/Types.h"

#include <string_view>
#include <vector>

namespace korrel {

// One file's place: its row's top and whether it stands in the right column.
struct RoomSlot {
    int top { 0 };
    bool right { false };
};

// The places of `count` files in folder order, each `height` tall: rows of left then right, the
// first row lowest, an odd count leaving a lone left file on top. The highest row's top is 0.
std::vector<RoomSlot> LayOutRoom(int count, int height);

// A room element's rectangle and where its parts go, in the pane's logical coordinates.
struct FileElementGeometry {
    RECT rect {};
    int iconX { 0 };
    int iconY { 0 };
    int textLeft { 0 };
    int textTop { 0 };
    int spineX { 0 };
};

// For a file shown in the column that starts at `columnOffset` (0 for the left column, the
// pane's half width for the right one) of a pane `half` wide per column, whose name measures
// `textWidth` x `textHeight` in the pane font.
FileElementGeometry MeasureFileElement(int columnOffset, int top, int half, int textWidth, int textHeight);
// The same again after the pane changed width: the top, bottom and text top stay.
FileElementGeometry RemeasureFileElement(const FileElementGeometry& old, bool rightColumn, int half, int textWidth);

// The width the name may take beside its icon.
int FileNameRoom(const FileElementGeometry& geometry, bool rightColumn);

// The room's element height, the gap from the column's edge, and the icon's size with its gap.
inline constexpr int kFileElementHeight = 34;
inline constexpr int kFileElementMargin = 10;
inline constexpr int kFileIconStep = 34;

} // namespace korrel
