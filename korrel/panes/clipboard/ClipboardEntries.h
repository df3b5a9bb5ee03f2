#pragma once

// Putting paths on the explorer's clipboards and counting what they hold, for every pane that
// copies or moves to a clipboard. The clipboards are the entries of the document's clipboard
// tree: kind 3 on the copy clipboard, kind 6 on the move clipboard.

#include "fslib/PlatformTypes.h"

#include "fslib/Forward.h"
#include "platform/core/Forward.h"
#include "platform/ui/Forward.h"

#include <vector>

namespace korrel {

// The entries of one clipboard (kKindCopyClip or kKindMoveClip).
int CountClipboardEntries(FileSystemRoot& clipboards, int kind);

// Whether the path is on neither clipboard yet.
bool IsOffClipboards(FileSystemRoot& clipboards, const CString& path);

// Puts the path on a clipboard in front of the entry of `beforeKey` (-1: at the end). 0 when it
// is there now or already was on a clipboard (`added` tells which), 2 when that clipboard holds
// its ten entries, 1 when the entry to go in front of is gone.
int PinToClipboard(FileSystemRoot& clipboards, const CString& path, int kind, LONG beforeKey, bool& added);

// "Completing this operation will remove \n<name> from the clipboard", owned by `owner`, under the
// program's title.
void AnnounceClipboardRemoval(HWND owner, const CFileElement& entry);

// Before an item is renamed or deleted: the clipboard entries of its path or of a path inside it
// (compared without case), each announced with "Completing this operation will remove \n<name>
// from the clipboard"; their keys, to take them off once the operation is done.
std::vector<LONG> AnnounceClipboardEntriesWithin(FileSystemRoot& clipboards, const CString& path, HWND owner);
// Takes the entries off their clipboard (their files stay where they are).
void RemoveClipboardEntries(FileSystemRoot& clipboards, const std::vector<LONG>& keys);

} // namespace korrel
