#pragma once
// The page container's scrolling: the pages are child windows taller than the container, moved by
// the container's vertical scroll bar in lines of 10 pixels and pages of the client height less 20.

#include "platform/win32/Types.h"

namespace feedback {

inline constexpr int kGeneralPageHeight = 2476;
inline constexpr int kGeneralPageRange = 1976;
inline constexpr int kBugPageHeight = 2000;
inline constexpr int kBugPageRange = 1490;

// The position a scroll request leads to from `position` within 0 to `maximum`; the thumb goes
// where it is dragged (and where it is let go); top, bottom and end of scroll stay where they are. The contents move by
// position - the result.
int ScrolledPagePosition(UINT code, int position, int thumb, int maximum, int clientHeight);

// The position that shows a control standing from `top` to `bottom` (page pixels) with a little
// room around it, moving as little as it can: the position stays when the control is in sight
// already, and a control taller than the view shows its top.
int PositionShowing(int position, int top, int bottom, int maximum, int clientHeight);

} // namespace feedback
