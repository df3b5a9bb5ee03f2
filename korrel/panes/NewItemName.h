#pragma once

// The name of a new folder or virtual drive, asked in the String Input dialog and checked before
// anything is made.

#include "platform/core/CString.h"
#include "platform/ui/afx/AfxWin.h"

class CExplorerDoc;
class CFileElement;

namespace korrel {

// A new folder (a virtual folder on a virtual drive). False when cancelled, or refused with a
// message box owned by `owner`: a name with one of : \ / * ? ; or no plain name at all.
bool AskNewFolderName(CWnd& owner, bool virtualFolder, CString& name);
// Asks a new folder's name and makes it under `parent`. The parent is found again by its key once
// the dialog has ended: a refresh while the dialog was open may have replaced it.
void MakeNewFolderAsked(CWnd& owner, CExplorerDoc& document, CFileElement& parent);
// A new virtual drive, checked alike.
bool AskNewVirtualDriveName(CWnd& owner, CString& name);

// A new item's name refused, told in a box owned by `owner` under the program's caption: the name
// is taken in the folder, or the item could not be made (`error` the system's reason).
void TellNameInUse(CWnd& owner, const CString& name);
void TellNotCreated(CWnd& owner, const CString& name, DWORD error);

} // namespace korrel
