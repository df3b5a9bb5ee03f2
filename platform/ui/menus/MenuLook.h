#pragma once
// How menus look and where their items lie: the bar in a window's frame and popup boxes. Only
// reads menu records; the loop that opens them is MenuLoop.cpp.

#include "platform/ui/Menus.h"

#include <vector>

namespace ui {

struct Window;

// The bar's strip within its window (window coordinates), and each item's part of it.
RECT MenuBarRect(const Window& window);
std::vector<RECT> MenuBarItemRects(HMENU bar, const RECT& strip);
// Draws the bar of a window into a context on the whole window; `hot` is the highlighted item,
// `pressed` says whether its popup is open.
void DrawMenuBarStrip(HDC windowDc, HMENU bar, const RECT& strip, int hot, bool pressed);

// A popup box: its size and each item's rectangle within it.
SIZE MenuPopupSize(HMENU popup);
std::vector<RECT> MenuPopupItemRects(HMENU popup);
void DrawMenuPopup(HDC dc, HMENU popup, int hot);

// The item under a point (relative to the rectangles' origin), or -1.
int MenuItemAt(const std::vector<RECT>& rects, POINT point);

} // namespace ui
