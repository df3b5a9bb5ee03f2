#pragma once

// How the drive pane stacks its drives. In the building style the drives are storeys, walked
// from the last drive to the first: the roof on top, the ground floor with its door second from
// the bottom, the basement at the bottom, floors between; in the list style they are rows in
// their own order. Drives of another kind than the one above them stand a gap apart when the
// floor gaps are on.

#include <span>
#include <vector>

namespace korrel {

enum class Storey { Roof,
    Floor,
    GroundFloor,
    Basement,
    ListRow };

struct StoreyPicture {
    int normal;
    int selected;
    int width;
    int height;
    bool transparent; // the roof's sky is see-through
};

// The pictures of a storey (bitmap resources); a list row has none.
const StoreyPicture* PictureOf(Storey storey);

// A list row without pictures is as tall as a large icon.
inline constexpr int kDriveListRowHeight = 40;
inline constexpr int kDrivePaneMargin = 10;
inline constexpr int kDriveFloorGap = 10;

struct StoreyPlace {
    int child; // index of the drive among the drives root's children
    Storey storey;
    int y; // top of the element
    int height;
};

// Places the drives, given their kinds in the root's (sorted) order, in the order they are
// walked (which is the order of the pane's elements).
std::vector<StoreyPlace> StackDrives(std::span<const int> kinds, bool graphic, bool floorGaps);

} // namespace korrel
