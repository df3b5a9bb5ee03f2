/*
 * Invalidates the whole window two parents above a view handle and erases its background; a zero
 * handle or a missing parent repaints nothing.
 */
#include "fslib/host/ViewRepaint.h"

#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

namespace fslib {

void RepaintAboveView(INT_PTR view)
{
    if (view == 0)
        return;
    HWND parent = GetParent(reinterpret_cast<HWND>(view));
    HWND above = parent != nullptr ? GetParent(parent) : nullptr;
    if (above != nullptr)
        InvalidateRect(above, nullptr, TRUE);
}

} // namespace fslib
