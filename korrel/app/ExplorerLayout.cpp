#include "korrel/app/ExplorerLayout.h"

namespace korrel {

namespace {

constexpr int kDrivePaneWidth = 200;
// The height the frame's bars and caption take, kept off the panes' default height.
constexpr int kFrameFurnitureHeight = 90;

// Four fifths, cut toward zero.
int FourFifths(int value)
{
    return value * 4 / 5;
}

} // namespace

CRect DefaultFrameRect(const CRect& desktop)
{
    const int dx = (desktop.Width() / 5) / 2;
    const int dy = (desktop.Height() / 5) / 2;
    return CRect(desktop.left + dx, desktop.top + dy, desktop.right - dx, desktop.bottom - dy);
}

CSize DefaultDrivePaneSize(const CRect& desktop)
{
    return CSize(kDrivePaneWidth, FourFifths(desktop.Height() - kFrameFurnitureHeight));
}

CSize DefaultGridPaneSize(const CRect& desktop)
{
    return CSize((FourFifths(desktop.Width()) - kDrivePaneWidth) / 2, DefaultDrivePaneSize(desktop).cy / 2);
}

} // namespace korrel
