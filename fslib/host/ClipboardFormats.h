#pragma once

#include "fslib/PlatformTypes.h"

// The clipboard formats under which an element's drop-file list is offered: entries of a
// virtual drive and of a categorised drive have their own, so that the suite's drop targets know
// what they are given; everything else goes as a plain list of files.

#include "platform/core/Types.h"

namespace fslib {

inline constexpr UINT kDropFilesFormat = 15; // CF_HDROP

// Registers the suite's two formats (done once, at program start; later calls only answer).
void RegisterClipboardFormats();

// "TVK_Virtual_Drive" and "TVK_Categorised_Drive"; 0 when they could not be registered.
UINT VirtualDriveClipboardFormat();
UINT CategorisedDriveClipboardFormat();

// The format that an element of this kind is dragged under.
UINT ClipboardFormatForKind(int kind);

} // namespace fslib
