/*
 * Works out where each part of one outline row goes: the connector lines, the plus or minus box,
 * the picture and where the name starts. It reads everything from a FolderRowShape and the row's
 * rectangle and returns plain numbers, with no drawing. Both orientations share one layout. Only
 * the vertical connector, the opened row's base line and the line up or down to the children
 * change with the style.
 */
#include "korrel/panes/folder/FolderRowGeometry.h"

#include "korrel/panes/folder/FolderOutline.h"

namespace korrel {

namespace {

constexpr int kOutlineMargin = 5;
constexpr int kOutlineBoxSide = 9;
constexpr int kOutlineIconGap = 54 - 25; // the opened row's name stands clear of its icon
constexpr int kOutlineNameGap = 4;

} // namespace

FolderRowLayout LayOutFolderRow(const FolderRowShape& shape, const RECT& row)
{
    // Worked example, depth 2 with row.left 0 and row.top 36: left 5, x0 30, centre 42 and middle
    // 45. The picture goes at (55, 36) and, with the picture 15 wide, the name at 74.
    constexpr int step = FolderOutline::kIndent;
    FolderRowLayout out;
    const int left = row.left + kOutlineMargin;
    const int x0 = left + (shape.depth - 1) * step;
    const int centre = x0 + step / 2;
    const int middle = row.top + FolderOutline::kRowHeight / 2;

    // An ancestor at depth d draws its through-line at that ancestor's own centre, one indent left
    // per level. Depths missing from ancestorGoesOn draw nothing.
    for (int depth = shape.depth - 1; depth >= 0; --depth) {
        const auto level = static_cast<std::size_t>(depth);
        if (level < shape.ancestorGoesOn.size() && shape.ancestorGoesOn[level]) {
            const int x = left + (depth - 1) * step + step / 2;
            out.lines.push_back({ x, row.top, x, row.bottom });
        }
    }
    if (shape.opened) {
        // The opened row has no connector of its own. A line along its bottom edge runs back to
        // the row's left edge.
        const int from = shape.graphic ? centre : x0 + step;
        out.lines.push_back({ from, row.bottom - 1, row.left, row.bottom - 1 });
    } else if (shape.graphic) {
        // In the building style a row's parent lies below it, so the connector runs down to the
        // bottom edge. The last sibling's connector starts at the middle, since nothing rises
        // above it.
        out.lines.push_back({ centre, shape.last ? middle : row.top, centre, row.bottom });
    } else {
        out.lines.push_back({ centre, row.top, centre, shape.last ? middle : row.bottom });
    }
    out.lines.push_back({ centre, middle, x0 + step, middle });

    if (shape.hasSubfolders && !shape.opened) {
        // With an indent of 25, the 9-pixel box sits 6 right of x0 and 4 below the row top. For x0
        // 30 and top 36 that gives 36..45 by 40..49.
        const int boxLeft = x0 + step / 4;
        const int boxTop = row.top + FolderOutline::kRowHeight / 4;
        out.box = RECT { boxLeft, boxTop, boxLeft + kOutlineBoxSide, boxTop + kOutlineBoxSide };
    }

    const int leadX = x0 + step + step / 2;
    // An opened or expanded row leads on to its children. The line goes up past the row top in the
    // building style, where the children stand above, and down to the bottom in the list style.
    if (shape.opened || shape.expanded)
        out.lines.push_back({ leadX, middle, leadX, shape.graphic ? row.top - 1 : row.bottom });
    out.picture = POINT { x0 + step, row.top };
    out.textLeft = shape.opened ? x0 + step + kOutlineIconGap : x0 + step + shape.pictureWidth + kOutlineNameGap;
    return out;
}

} // namespace korrel
