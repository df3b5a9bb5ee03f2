#include "fslib/PlatformTypes.h"
// The disk actions of an element: copy and move into a folder, delete and rename, each through
// the file-operation engine with its undo record.

#include "fslib/database/TreeNotices.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/categorised/FileCategoriser.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/categorised/LinkFileElement.h"
#include "fslib/util/PathText.h"
#include "fslib/preview/PreviewBindings.h"

#include "platform/win32/Files.h"

namespace {

bool ExistsOnDisk(const CString& path)
{
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

static CFileElement* TransferHere(CFileElement* self, int type, int* answerState, const CString& sourcePath)
{
    FileSystemRoot* root = self->GetRoot();
    CFileElement* source = nullptr;
    // Only an item of the tree is copied or moved; anything else is reported as not done, so no
    // element ever stands for a file that was never copied.
    if (!root || root->FindPath(sourcePath, source) != 0 || !source)
        return nullptr;
    LONG selfKey = self->GetKey();
    LONG sourceKey = source->GetKey();
    int result = PerformFileOperation(answerState, type, source, self);
    if (result != kOpDone) {
        if (result == kOpCancelled && answerState)
            *answerState = kAnswerStateCancelled;
        return nullptr;
    }
    if (type == kOpCopy)
        TraceStream() << "\nCFileElement::Copy Here - Added the file " << sourcePath.c_str() << " to the physical location"
                      << std::flush;
    // The refresh after the operation may have replaced elements: everything by key again.
    self = root->FindRegistered(selfKey);
    if (!self)
        return nullptr;
    if (type == kOpMove) {
        // The moved item has left its old folder.
        CFileElement* moved = root->FindRegistered(sourceKey);
        if (moved && !ExistsOnDisk(moved->GetPath()))
            moved->RemoveAndDelete();
    }
    CFileElement* folder = self->IsDirectory() ? self : self->GetParent();
    if (!folder)
        return nullptr;
    folder->ExpandChildren();
    auto* element = new CFileElement(kKindFile, GetFileNameFromPath(sourcePath), folder, root);
    CFileElement* added = folder->AddChild(element);
    self->ResetSubfolderState();
    if (added)
        added->ResetSubfolderState();
    return added;
}

CFileElement* CFileElement::CopyHere(int* answerState, const CString& sourcePath, INT_PTR, INT_PTR)
{
    TraceStream() << "\nCFileElement::Copy Here" << std::flush;
    FileSystemRoot* root = m_root;
    CFileElement* added = TransferHere(this, kOpCopy, answerState, sourcePath);
    if (added && root)
        root->NoteUserChange();
    return added;
}

CFileElement* CFileElement::MoveHere(int* answerState, const CString& sourcePath, INT_PTR, INT_PTR)
{
    // The viewer lets go of what it shows before anything on disk moves.
    ViewerHost().ShowBlank();
    FileSystemRoot* root = m_root;
    CFileElement* added = TransferHere(this, kOpMove, answerState, sourcePath);
    if (added && root)
        root->NoteUserChange();
    return added;
}

// A category folder goes through an entry made for it, which asks and reports as every
// categorised entry does; nothing on disk changes.
static int DeleteCategoryFolder(CFileElement* folder, int* answerState, INT_PTR view, INT_PTR progress)
{
    FileSystemRoot* root = folder->GetRoot();
    CLinkFileElement* entry = CLinkFileElement::CLinkFileElementFrom(*folder);
    const LONG entryKey = entry->GetKey();
    const int result = entry->Delete(answerState, view, progress);
    // The entry belongs to no folder: when it could not take itself out, it goes here.
    if (root && root->FindRegistered(entryKey) == entry)
        delete entry;
    if (result != 0)
        return result;
    if (root) {
        if (FileCategoriser* categoriser = root->GetAttachment())
            categoriser->RemoveName(folder->GetNameRef());
    }
    folder->RemoveAndDelete();
    fslib::Host().Help().ClearCurrentElement();
    return 0;
}

int CFileElement::Delete(int* answerState, INT_PTR view, INT_PTR progress)
{
    if (m_kind == kKindCategorised)
        return DeleteCategoryFolder(this, answerState, view, progress);
    FileSystemRoot* root = m_root;
    LONG key = m_key;
    CString path = GetPath();
    ViewerHost().ShowBlank();
    int result = PerformFileOperation(answerState, kOpDelete, this, nullptr);
    if (result == kOpCancelled && answerState)
        *answerState = kAnswerStateCancelled;
    if (result != kOpDone)
        return result;
    if (root)
        root->NoteUserChange();
    CFileElement* self = root ? root->FindRegistered(key) : this;
    // What could not be moved away stays listed.
    if (self && !ExistsOnDisk(path)) {
        self->RemoveAndDelete();
        fslib::Host().Help().ClearCurrentElement();
    }
    return kOpDone;
}

int CFileElement::Rename(const CString& newName)
{
    BeginFileOperationGroup(1);
    int answerState = kAnswerStateDontAsk;
    CString name = newName;
    int result = TheFileOperations().Perform(&answerState, kOpRename, this, &name);
    if (result == kOpDone) {
        // The new name as given, without the capitals rule.
        if (m_list)
            m_list->ForgetListing();
        m_name = newName;
        SetDisplayName(CString());
        NoteChange(fslib::TreeChange::Renamed);
        if (m_root)
            m_root->NoteUserChange();
        Command(fslib::Cmd::Update, 0, 0);
    }
    EndFileOperationGroup();
    return result == kOpDone ? 1 : 0;
}
