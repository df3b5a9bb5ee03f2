#pragma once

// What the file pane does with files dragged over it and dropped on it, decided from the drag's
// data formats, the keys held and the folder shown; the pane carries the decisions out.

#include "fslib/PlatformTypes.h"

#include <string_view>

namespace korrel {

// The effect a drag over the pane gets, and the Omvar Help's verdict on it (-1 refused, 0 move,
// 1 copy).
struct RoomDragAnswer {
    DWORD effect { 0 };
    int verdict { -1 };
};

// Entering: copy with Ctrl held, else move.
DWORD RoomDragEnterEffect(bool ctrlHeld);
// Hovering: nothing over a categorised folder or without a file list, else as entering.
RoomDragAnswer RoomDragOverAnswer(bool hasFileList, bool ctrlHeld, bool categorisedFolder);

// What becomes of one dropped file.
enum class DroppedFileAction {
    SameFolder, // it already lives in the shown folder, or is that folder: refused
    IntoOwnChild, // the shown folder lies inside it: refused
    Copy,
    Move,
};

// What the drop knows of the dropped file besides its path.
struct DroppedFileFacts {
    bool move { false }; // the drop's effect is a move
    bool virtualFolder { false }; // the shown folder is a virtual drive's folder
    bool virtualEntry { false }; // the dropped path is a virtual drive's entry of the tree
    bool wholeDrive { false }; // the dropped path is a whole drive of the tree
};

// `folderPath` is the shown folder's path without a trailing "\". A move into a virtual folder of
// a file that is not itself a virtual entry, and a move of a whole drive, become copies: the
// source stays.
DroppedFileAction ClassifyDroppedFile(std::string_view folderPath, std::string_view droppedPath, const DroppedFileFacts& facts);

// Whether `path` is `ancestor` or lies below it, by whole names and without regard to case.
bool PathIsWithin(std::string_view path, std::string_view ancestor);

} // namespace korrel
