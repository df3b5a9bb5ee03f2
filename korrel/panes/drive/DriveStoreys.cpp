/*
 * Places the drive pane's elements top to bottom and maps each storey to its picture resources.
 * StackDrives walks the drives' kinds, backwards in the building style, and asks StoreyAt which
 * storey each walked position is. It then takes the height from PictureOf, or the list-row height
 * when there is no picture, and adds a gap where the kind changes.
 */
#include "korrel/panes/drive/DriveStoreys.h"

namespace korrel {

namespace {

constexpr StoreyPicture kRoofPicture { 137, 134, 100, 66, true };
constexpr StoreyPicture kFloorPicture { 136, 133, 100, 29, false };
constexpr StoreyPicture kGroundFloorPicture { 150, 151, 100, 55, false };
constexpr StoreyPicture kBasementPicture { 135, 132, 100, 21, false };

// For count 5: walked 0 is the roof, 1 and 2 are floors, 3 (count - 2) is the ground floor and 4
// is the basement. With one drive, walked 0 is the roof. With two drives, count - 2 is also 0, so
// the roof wins there and the second drive is the basement.
Storey StoreyAt(int storey, int count, bool lastWalked)
{
    if (storey == 0)
        return Storey::Roof;
    if (storey == count - 2)
        return Storey::GroundFloor;
    return lastWalked ? Storey::Basement : Storey::Floor;
}

} // namespace

const StoreyPicture* PictureOf(Storey storey)
{
    switch (storey) {
    case Storey::Roof:
        return &kRoofPicture;
    case Storey::Floor:
        return &kFloorPicture;
    case Storey::GroundFloor:
        return &kGroundFloorPicture;
    case Storey::Basement:
        return &kBasementPicture;
    case Storey::ListRow:
        break;
    }
    // A list row, like any value outside the four storeys, has no pictures.
    return nullptr;
}

std::vector<StoreyPlace> StackDrives(std::span<const int> kinds, bool graphic, bool floorGaps)
{
    std::vector<StoreyPlace> places;
    const int count = static_cast<int>(kinds.size());
    if (count == 0)
        return places;
    places.reserve(kinds.size());
    int y = kDrivePaneMargin;
    // The first drive walked has none above it: no gap over the top storey or the first row.
    int previousKind = graphic ? kinds.back() : kinds.front();
    for (int walked = 0; walked < count; ++walked) {
        // The building style walks from the last child to the first, so the last drive in root
        // order becomes the roof.
        const int child = graphic ? count - 1 - walked : walked;
        const int kind = kinds[static_cast<std::size_t>(child)];
        // For kinds {1, 1, 2} in the building style with gaps on: child 2 is the roof at y 10 and
        // 66 tall. Child 1 changes kind, so it gets a 10 gap, stands at y 86 as the ground floor
        // and is 55 tall. Child 0 is the basement at y 141.
        if (kind != previousKind && floorGaps)
            y += kDriveFloorGap;
        const Storey storey = graphic ? StoreyAt(walked, count, walked == count - 1) : Storey::ListRow;
        const StoreyPicture* picture = PictureOf(storey);
        const int height = picture ? picture->height : kDriveListRowHeight;
        places.push_back({ child, storey, y, height });
        y += height;
        previousKind = kind;
    }
    return places;
}

} // namespace korrel
