/*
 * Decides, without touching any window, what a drag over the room pane and a drop on it come to.
 * Paths are compared with ASCII case folding and with any trailing backslashes removed, and a
 * dropped path counts as inside a folder only at whole-name boundaries.
 */
#include "korrel/panes/file/RoomDropRules.h"

#include "platform/ui/DragDrop.h"

namespace korrel {

namespace {

// Only ASCII letters are folded; texts of different lengths never match.
bool SameWithoutCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Removes every trailing backslash, e.g. "C:\dir\\" becomes "C:\dir".
std::string_view WithoutTrailingBackslash(std::string_view path)
{
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    return path;
}

} // namespace

DWORD RoomDragEnterEffect(bool ctrlHeld)
{
    return ctrlHeld ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

RoomDragAnswer RoomDragOverAnswer(bool hasFileList, bool ctrlHeld, bool categorisedFolder)
{
    // A refusal gives no effect and the verdict -1.
    if (categorisedFolder || !hasFileList)
        return { DROPEFFECT_NONE, -1 };
    return ctrlHeld ? RoomDragAnswer { DROPEFFECT_COPY, 1 } : RoomDragAnswer { DROPEFFECT_MOVE, 0 };
}

bool PathIsWithin(std::string_view path, std::string_view ancestor)
{
    path = WithoutTrailingBackslash(path);
    ancestor = WithoutTrailingBackslash(ancestor);
    // An empty ancestor contains nothing; "C:\ab" is not within "C:\a", because the character
    // after the match is 'b' and not a backslash.
    if (ancestor.empty() || path.size() < ancestor.size())
        return false;
    if (!SameWithoutCase(path.substr(0, ancestor.size()), ancestor))
        return false;
    return path.size() == ancestor.size() || path[ancestor.size()] == '\\';
}

DroppedFileAction ClassifyDroppedFile(std::string_view folderPath, std::string_view droppedPath, const DroppedFileFacts& facts)
{
    folderPath = WithoutTrailingBackslash(folderPath);
    droppedPath = WithoutTrailingBackslash(droppedPath);
    // A path without a backslash has an empty parent, which matches no shown folder that is not
    // empty.
    const std::size_t slash = droppedPath.rfind('\\');
    const std::string_view droppedFolder = slash == std::string_view::npos ? std::string_view() : droppedPath.substr(0, slash);
    // Onto itself is the same place, not a folder inside it.
    if (SameWithoutCase(droppedFolder, folderPath) || SameWithoutCase(droppedPath, folderPath))
        return DroppedFileAction::SameFolder;
    // The same-folder test must come first: a dropped path equal to the shown folder would also
    // pass this test.
    if (PathIsWithin(folderPath, droppedPath))
        return DroppedFileAction::IntoOwnChild;
    // A drop that is not a move always copies, whatever else is known about it.
    if (!facts.move)
        return DroppedFileAction::Copy;
    if ((facts.virtualFolder && !facts.virtualEntry) || facts.wholeDrive)
        return DroppedFileAction::Copy;
    return DroppedFileAction::Move;
}

} // namespace korrel
