/*
 * Implements the event's Shift/Ctrl selection test and its gathering of dragged files.
 */
#include "korrel/display/DisplayEvent.h"

#include "fslib/tree/FileElement.h"
#include "platform/display/Events.h"

namespace korrel {

bool DisplayEvent::ExtendsSelection() const
{
    return (keyFlags & (display::MK_SHIFT | display::MK_CONTROL)) != 0;
}

void DisplayEvent::CollectDragData(CFileElement& file)
{
    // The list is made with the first file; after that, each call keeps the handle that
    // AddToDropFiles returns in place of the one passed in.
    if (value == nullptr)
        value = CFileElement::NewDropFiles();
    value = file.AddToDropFiles(DropFiles());
}

} // namespace korrel
