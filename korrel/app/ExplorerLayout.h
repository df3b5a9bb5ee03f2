#pragma once

// The explorer's window and pane sizes for a desktop that has no "Explorer.ini" yet: the frame
// takes the middle four fifths of the desktop, the drive pane is 200 wide, the other four share
// what is left of four fifths of the width in two columns and two rows.

#include "platform/ui/afx/AfxWin.h"

namespace korrel {

// The desktop's client rectangle inset by a tenth of its width and height on each side.
CRect DefaultFrameRect(const CRect& desktop);
// The drive pane's size: 200 by four fifths of (height - 90).
CSize DefaultDrivePaneSize(const CRect& desktop);
// Each of the four other panes: half of (four fifths of the width - 200) by half the drive
// pane's height.
CSize DefaultGridPaneSize(const CRect& desktop);

} // namespace korrel
