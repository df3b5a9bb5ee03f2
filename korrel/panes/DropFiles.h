#pragma once

// Files dropped on a drive of the drive pane or on a folder row of the folder pane, one after the
// other: the checks every dropped file passes first (protected folders, the clipboard entries a
// move takes away, an item dropped where it lies or into itself), the question before the first
// copy, and the copy or move through the library, which keeps a moved source until its copy is
// whole.

#include "fslib/PlatformTypes.h"
#include "platform/win32/Memory.h"

#include "fslib/Forward.h"
#include "platform/core/Forward.h"

#include <functional>
#include <span>
#include <vector>

namespace korrel {

// What a drop needs of the program around it; every part may stay empty.
struct DropContext {
    HWND owner { nullptr }; // of the library's questions
    FileSystemRoot* clipboards { nullptr };
    CDialogConfirmProgressInt* progress { nullptr };
    // The document's ask-before-drop switch, and whether the Omvar Help counts as mostly known
    // (then the switch is left as it is and the question offers not to ask again).
    bool* askBeforeDrop { nullptr };
    bool helpMostlyKnown { true };
    // Asks before the first file: 5 goes on, 6 ends the drop, 4 goes on and asks no more. Empty:
    // the Confirm Drag dialog asks.
    std::function<int(const CString& name, const CString& destination, bool move, bool several, bool offerDontAsk)> confirm;
    // Called before a folder is moved (its open level closes) and after anything moved.
    std::function<void(CFileElement& source)> beforeMove;
    std::function<void()> afterMove;
};

// The messages (string resources) of a file dropped where it lies, and of a folder dropped into
// itself or below itself.
inline constexpr UINT kStringDestinationIsChild = 61446;
inline constexpr UINT kStringSourceIsDestination = 61447;

struct DropOutcome {
    int done { 0 }; // files copied or moved
    bool stopped { false }; // a refusal or a failure ended the drop early
    bool moved { false }; // at least one file was moved (not copied)
};

// Onto a folder row: copied, or moved with `move` (a move into a virtual folder of a file that is
// no virtual entry, and a move of a whole drive, copy instead). The first refusal or failure ends
// the drop.
DropOutcome DropOnFolder(CFileElement& folder, std::span<const CString> paths, bool move, const DropContext& context);

// Onto a drive: every file is copied into the drive's root folder, whatever the drop's effect; a
// file refused or failed is counted and the next one goes on.
DropOutcome DropOnDrive(CFileElement& drive, std::span<const CString> paths, bool move, const DropContext& context);

} // namespace korrel
