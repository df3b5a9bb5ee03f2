/*
 * Computes where the room face puts its files. LayOutRoom turns a file count into a row top and a
 * column for each file. MeasureFileElement and RemeasureFileElement both fill an element's
 * rectangle and then share PlaceInColumn for the icon, name and spine positions. FileNameRoom
 * reads those positions back to give the width left for the name.
 */
#include "korrel/panes/file/RoomLayout.h"

#include <algorithm>

namespace korrel {

std::vector<RoomSlot> LayOutRoom(int count, int height)
{
    std::vector<RoomSlot> slots;
    // Zero or a negative count gives an empty layout.
    if (count <= 0)
        return slots;
    slots.reserve(static_cast<std::size_t>(count));
    // The first row's top: one row per pair, the lone file of an odd count on its own row.
    int y = ((count + 1) / 2 - 1) * height;
    bool right = false;
    // Each right-hand file closes its row and moves y up one height. Example: count 5, height 34
    // gives tops 68, 68, 34, 34, 0, and columns left, right, left, right, left.
    for (int i = 0; i < count; ++i) {
        slots.push_back({ y, right });
        if (right)
            y -= height;
        right = !right;
    }
    return slots;
}

namespace {

void PlaceInColumn(FileElementGeometry& g, int columnOffset, int half, int textWidth)
{
    // Caps the name width at half - 37. Example: half 200 and textWidth 300 give 163.
    const int width = std::min(textWidth, half - 37);
    if (columnOffset > 0) {
        // Right column: the icon sits 20 past the column's start, the name follows the icon, and
        // the spine is 10 left of the icon. Example: offset 200 gives iconX 220, textLeft 254 and
        // spineX 210.
        g.iconX = columnOffset + kFileElementMargin + 10;
        g.textLeft = g.iconX + kFileIconStep;
        g.spineX = g.iconX - 10;
    } else {
        // Left column: the icon sits against the spine, and the name ends where the icon starts.
        // Example: half 200, width 100 gives iconX 166, textLeft 66 and spineX 210.
        g.iconX = half - kFileIconStep;
        g.textLeft = half - width - kFileIconStep;
        g.spineX = half + 10;
    }
    g.iconY = g.rect.top;
}

} // namespace

FileElementGeometry MeasureFileElement(int columnOffset, int top, int half, int textWidth, int textHeight)
{
    FileElementGeometry g;
    g.rect = { columnOffset, top, columnOffset + half, top + kFileElementHeight };
    g.textTop = top + kFileElementHeight / 2 - textHeight / 2;
    PlaceInColumn(g, columnOffset, half, textWidth);
    return g;
}

FileElementGeometry RemeasureFileElement(const FileElementGeometry& old, bool rightColumn, int half, int textWidth)
{
    FileElementGeometry g = old;
    const int columnOffset = rightColumn ? half : 0;
    g.rect.left = columnOffset;
    g.rect.right = columnOffset + half;
    PlaceInColumn(g, columnOffset, half, textWidth);
    return g;
}

int FileNameRoom(const FileElementGeometry& geometry, bool rightColumn)
{
    // Example for the left column: spineX 210 and textLeft 66 leave 210 - 66 - 44 = 100. For the
    // right column, with right 400 and textLeft 254, the room is 146.
    return rightColumn ? geometry.rect.right - geometry.textLeft : geometry.spineX - geometry.textLeft - 44;
}

} // namespace korrel
