#include "korrel/panes/DropFiles.h"

#include "korrel/dialogs/ConfirmDragDialog.h"

#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/drive/DriveActions.h"
#include "korrel/panes/file/RoomDropRules.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/util/PathText.h"

#include "platform/core/CString.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/afx/AfxWin.h"

#include <vector>

namespace korrel {

namespace {

// A file dropped where it lies, or a folder into itself: said with no operations' window behind.
void TellRefusal(DroppedFileAction action, const DropContext& context)
{
    if (context.progress != nullptr)
        context.progress->StepAside();
    AfxMessageBox(action == DroppedFileAction::SameFolder ? kStringSourceIsDestination : kStringDestinationIsChild, MB_OK);
}

// The clipboard entries a move of `path` takes away: the path itself and what lies below it.
std::vector<LONG> EntriesAtOrBelow(FileSystemRoot* clipboards, const CString& path)
{
    std::vector<LONG> keys;
    if (clipboards == nullptr)
        return keys;
    for (POSITION pos = clipboards->GetHeadPosition(); pos;) {
        CFileElement* entry = clipboards->GetNext(pos);
        if (PathIsWithin(entry->GetPath().view(), path.view()))
            keys.push_back(entry->GetKey());
    }
    return keys;
}

// Asks once per drop, while the document asks before drops. False ends the drop.
bool AskBeforeDropping(const DropContext& context, bool& askedAlready, const CString& name,
    const CFileElement& destination, bool move, bool several)
{
    if (context.askBeforeDrop == nullptr)
        return true;
    if (!context.helpMostlyKnown)
        *context.askBeforeDrop = true;
    if (askedAlready || !*context.askBeforeDrop)
        return true;
    askedAlready = true;
    int answer = kDragAnswerYes;
    if (context.confirm) {
        answer = context.confirm(name, destination.GetDisplayName(), move, several, context.helpMostlyKnown);
    } else {
        ConfirmDragDialog question(CWnd::FromHandle(context.owner));
        question.SetTexts(name, destination.GetDisplayName(), move, several, context.helpMostlyKnown);
        answer = static_cast<int>(question.DoModal());
    }
    // Closing the question is no consent to the drop.
    if (answer == kDragAnswerNo || answer == IDCANCEL)
        return false;
    if (answer == kDragAnswerDontAsk)
        *context.askBeforeDrop = false;
    return true;
}

// A dropped path without its trailing backslash.
std::string_view DroppedPathTrimmed(const CString& path)
{
    std::string_view view = path.view();
    while (!view.empty() && view.back() == '\\')
        view.remove_suffix(1);
    return view;
}

bool IsWholeDrivePath(const CString& path)
{
    return DroppedPathTrimmed(path) == DroppedPathTrimmed(GetDriveFromPath(path));
}

} // namespace

DropOutcome DropOnFolder(CFileElement& folder, std::span<const CString> paths, bool move, const DropContext& context)
{
    DropOutcome outcome;
    FileSystemRoot* root = folder.GetRoot();
    const LONG folderKey = folder.GetKey();
    const CString folderPath = folder.GetPath();
    const bool virtualFolder = folder.GetKind() == kKindVirtual;
    // What dropping the path does: a move, a copy, or nothing (said so when the drop comes to it).
    auto actionOf = [&](const CString& path, CFileElement*& source) {
        source = nullptr;
        const bool inTree = root != nullptr && root->FindPath(path, source) == 0 && source != nullptr;
        if (!inTree)
            source = nullptr;
        DroppedFileFacts facts;
        facts.move = move;
        facts.virtualFolder = virtualFolder;
        facts.virtualEntry = inTree && source->GetKind() == kKindVirtual;
        facts.wholeDrive = IsWholeDrivePath(path);
        return ClassifyDroppedFile(folderPath.view(), DroppedPathTrimmed(path), facts);
    };
    // What the running suite holds is neither taken nor written over, and that is said before
    // anything is asked.
    for (const CString& path : paths) {
        CFileElement* source = nullptr;
        const DroppedFileAction action = actionOf(path, source);
        if ((action == DroppedFileAction::Move || action == DroppedFileAction::Copy)
            && CheckTransferHeld(action == DroppedFileAction::Move ? kOpMove : kOpCopy, path, folder) != 0)
            return outcome;
    }
    if (folder.CheckProtected(0) != 0)
        return outcome;
    int answer = 0;
    bool asked = false;
    BeginFileOperationGroup(static_cast<int>(paths.size()));
    for (const CString& path : paths) {
        // The folder itself may go while files arrive (a refresh of its own drive).
        CFileElement* target = nullptr;
        if (root == nullptr || !root->Lookup(folderKey, target)) {
            outcome.stopped = true;
            break;
        }
        // A drop that cannot be made says so first, and nothing else: no question is asked and no
        // clipboard entry is announced for it.
        CFileElement* source = nullptr;
        const DroppedFileAction action = actionOf(path, source);
        const bool inTree = source != nullptr;
        if (action == DroppedFileAction::SameFolder || action == DroppedFileAction::IntoOwnChild) {
            TellRefusal(action, context);
            outcome.stopped = true;
            break;
        }
        std::vector<LONG> leaving;
        if (move) {
            if (CheckProtectedPath(path, root, 1) != 0) {
                outcome.stopped = true;
                break;
            }
            leaving = EntriesAtOrBelow(context.clipboards, path);
            for (LONG key : leaving) {
                CFileElement* entry = nullptr;
                if (context.clipboards->Lookup(key, entry))
                    AnnounceClipboardRemoval(nullptr, *entry);
            }
        }
        const bool moving = action == DroppedFileAction::Move;
        // The protected folders the drop reaches inside the target, as the target itself was.
        if (CheckTransferTarget(moving ? kOpMove : kOpCopy, path, *target) != 0) {
            outcome.stopped = true;
            break;
        }
        if (!AskBeforeDropping(context, asked, path, *target, moving, paths.size() > 1)) {
            outcome.stopped = true;
            break;
        }
        CFileElement* arrived = nullptr;
        if (moving) {
            if (context.beforeMove && inTree)
                context.beforeMove(*source);
            arrived = target->MoveHere(&answer, path, reinterpret_cast<INT_PTR>(context.owner),
                reinterpret_cast<INT_PTR>(context.progress));
            if (arrived != nullptr) {
                outcome.moved = true;
                // What the clipboard held there has gone with it.
                for (LONG key : leaving) {
                    CFileElement* entry = nullptr;
                    if (context.clipboards->Lookup(key, entry)) {
                        context.clipboards->RemoveChild(key);
                        delete entry;
                    }
                }
            }
            if (context.afterMove)
                context.afterMove();
        } else {
            arrived = target->CopyHere(&answer, path, reinterpret_cast<INT_PTR>(context.owner),
                reinterpret_cast<INT_PTR>(context.progress));
        }
        if (arrived == nullptr || answer == -1) {
            outcome.stopped = true;
            break;
        }
        ++outcome.done;
    }
    EndFileOperationGroup();
    return outcome;
}

DropOutcome DropOnDrive(CFileElement& drive, std::span<const CString> paths, bool move, const DropContext& context)
{
    DropOutcome outcome;
    FileSystemRoot* root = drive.GetRoot();
    const LONG driveKey = drive.GetKey();
    // What the running suite holds is not written over, and that is said before anything is asked.
    for (const CString& path : paths) {
        if (CheckTransferHeld(kOpCopy, path, drive) != 0) {
            outcome.stopped = true;
            return outcome;
        }
    }
    int answer = 0;
    bool asked = false;
    BeginFileOperationGroup(static_cast<int>(paths.size()));
    for (const CString& path : paths) {
        CFileElement* target = nullptr;
        if (root == nullptr || !root->Lookup(driveKey, target)) {
            outcome.stopped = true;
            break;
        }
        // Whatever the drop's effect, the file is copied: nothing leaves its place. One that cannot
        // be copied there says so before anything is asked.
        DroppedFileFacts facts;
        const DroppedFileAction action = ClassifyDroppedFile(target->GetPath().view(), DroppedPathTrimmed(path), facts);
        if (action == DroppedFileAction::SameFolder || action == DroppedFileAction::IntoOwnChild) {
            TellRefusal(action, context);
            continue;
        }
        if (move && CheckProtectedPath(path, root, 1) != 0) {
            outcome.stopped = true;
            break;
        }
        if (target->CheckProtected(0) != 0) {
            outcome.stopped = true;
            break;
        }
        if (CheckTransferTarget(kOpCopy, path, *target) != 0) {
            outcome.stopped = true;
            break;
        }
        const CString name = GetFileNameFromPath(CString(DroppedPathTrimmed(path)));
        if (!AskBeforeDropping(context, asked, name, *target, false, paths.size() > 1)) {
            outcome.stopped = true;
            break;
        }
        if (target->CopyHere(&answer, path, reinterpret_cast<INT_PTR>(context.owner),
                reinterpret_cast<INT_PTR>(context.progress))
            != nullptr)
            ++outcome.done;
    }
    EndFileOperationGroup();
    return outcome;
}

} // namespace korrel
