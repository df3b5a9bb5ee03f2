#pragma once

// The files of something dropped on a pane: a plain file list, or a virtual or categorised
// drive's entries under their own clipboard formats, each carrying a file list.

#include "platform/core/CString.h"
#include "platform/ui/afx/AfxOle.h"

#include <vector>

namespace korrel {

// Whether the data offers files in one of the three formats.
bool OffersDroppedFiles(COleDataObject& data);
// The paths of the first format offered; `block` is the list read (the caller frees it), none
// when no format is offered.
std::vector<CString> DroppedPaths(COleDataObject& data, HGLOBAL& block);
// The paths of a drop-files list.
std::vector<CString> PathsOfDropList(HGLOBAL block);

} // namespace korrel
