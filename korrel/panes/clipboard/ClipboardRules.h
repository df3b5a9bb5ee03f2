#pragma once

// The clipboards' rules apart from their pane: how many entries a clipboard takes, when the send
// commands and a drop may add to one, where a dropped entry goes, and which half of the board's
// sign was clicked or is under the pointer.

#include "platform/core/CString.h"
#include "platform/gdi/GdiTypes.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace korrel {

inline constexpr int kClipboardCapacity = 10;
// The entries start below the board's top edge and sign (51 + 21) and a gap of 10.
inline constexpr int kClipboardFirstEntryY = 82;
inline constexpr int kClipboardEntryX = 10;
inline constexpr int kClipboardEntryHeight = 34;
// A drop point is looked up at this x, whatever x it came at.
inline constexpr int kClipboardDropProbeX = 40;
// Only the sign's first pixels switch the clipboards.
inline constexpr int kClipboardSignActiveWidth = 172;

// Sending the selection to the other clipboard: something selected and room for all of it.
bool CanSendToOtherClipboard(int selected, int onOther);

// A drop can add to the shown clipboard: there is a file list, the clipboard has room and at
// least one dropped path is on neither clipboard.
bool CanPinDrop(bool hasFileList, int shownCount, bool anyNewPath);

enum class PinResult {
    kAdded,
    kSkipped, // on a clipboard already, or nowhere to insert
    kRefused, // a protected folder: the drop ends
};
struct ClipboardDropOutcome {
    int added { 0 };
    int dropped { 0 };
    // The clipboard was full before every path was added: the user is told how many were.
    bool full { false };
};
// Adds the dropped paths in order while the shown clipboard has room; `pin` adds one path and
// counts towards the clipboard itself when it succeeds.
ClipboardDropOutcome DropOntoClipboard(int shownCount, std::span<const CString> paths, const std::function<PinResult(const CString&)>& pin);
// "Can't complete this operation because the \nclipboard is full. %d of %d files were copied."
std::string ClipboardFullText(const ClipboardDropOutcome& outcome);

// The entry a drop at a logical point goes in front of: the index of the entry under
// (40, point's y), or -1 for the end.
int ClipboardInsertionIndex(std::span<const RECT> entries, POINT logical);

// The board's sign: where it stands and what its halves do.
enum class SignHalf {
    kNone,
    kMove, // the left half shows the move clipboard
    kCopy,
};
RECT ClipboardSignRect(int clientWidth, SIZE topLeftCorner, SIZE topEdgeTile, int signHeight);
// `moveSignWidth` is the width of the sign picture with MOVE in bold; its middle splits the
// halves.
SignHalf SignHalfAt(const RECT& sign, POINT logical, int moveSignWidth);
// The help's control id for the pointer over the board: -210 over the MOVE half, -209 over the
// COPY half, -200 at the very middle and elsewhere.
long SignHelpControlAt(const RECT& sign, POINT logical, int moveSignWidth);

} // namespace korrel
