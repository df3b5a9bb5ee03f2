/*
 * Stores the cursor's screen position in pointer and tests it against the window rectangle, right
 * and bottom edges excluded; returns false when either call fails.
 */
#include "korrel/help/HoverPointer.h"

#include "platform/display/Input.h"
#include "platform/ui/Windows.h"

namespace korrel {

bool PointerOverWindow(HWND window, POINT& pointer)
{
    RECT rect {};
    if (!GetCursorPos(&pointer) || !::GetWindowRect(window, &rect))
        return false;
    return pointer.x >= rect.left && pointer.x < rect.right && pointer.y >= rect.top && pointer.y < rect.bottom;
}

} // namespace korrel
