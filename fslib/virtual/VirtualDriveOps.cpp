#include "fslib/PlatformTypes.h"
// Adding, copying, moving, deleting and renaming entries of virtual drives. The tree of a virtual
// drive lives in the database; only the files an entry owns in the user folder are changed on
// disk, and none of them is ever lost: a file that is replaced or deleted goes into the
// scrapyard, and a moved file leaves its old place only once its new copy is complete.

#include "fslib/database/TreeNotices.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/GashBucket.h"
#include "fslib/host/HostServices.h"
#include "fslib/host/ViewRepaint.h"
#include "fslib/util/PathText.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/util/TextCase.h"
#include "fslib/virtual/VirtualFileElement.h"
#include "fslib/tree/ElementBuilder.h"

#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <utility>
#include <vector>

namespace {

using namespace fslib;

constexpr UINT kVirtualRefusalStyle = 0x10; // MB_OK | MB_ICONERROR

void RefuseVirtual(const CString& text)
{
    LibraryMessageBox(text, kVirtualRefusalStyle, 0);
}

bool VirtualPathExists(const CString& path)
{
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolderOnDisk(const CString& path)
{
    DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CDialogConfirmProgressInt& ProgressOf(CDialogConfirmProgressInt* given)
{
    return given ? *given : Host().ConfirmProgress();
}

// Two paths naming the same file on disk.
bool SameFile(const CString& a, const CString& b)
{
    auto first = win32::HostPathOf(a.view());
    auto second = win32::HostPathOf(b.view());
    return first && second && *first == *second;
}

// A path strictly inside the user folder: the only place where entries own anything.
bool InUserFolder(const CString& path)
{
    auto inner = win32::HostPathOf(path.view());
    auto outer = win32::HostPathOf(CVirtualFileElement::kUserFolder);
    return inner && outer && *inner != *outer && win32::HostPathIsInside(*inner, *outer);
}

// The element of the tree at a path, when its last name is spelt exactly so (the tree matches
// names without regard to case; the disk does not).
CFileElement* ElementSpeltAt(FileSystemRoot& root, const CString& path)
{
    CFileElement* element = nullptr;
    if (root.FindPath(path, element) != 0 || !element)
        return nullptr;
    return element->GetNameRef() == GetFileNameFromPath(path) ? element : nullptr;
}

// Puts a file into its drive's scrapyard. True when it is there now, or was not on disk at all.
bool PutIntoScrapyard(const CString& path)
{
    if (!VirtualPathExists(path))
        return true;
    ULONGLONG size = 0;
    ::GetFileSizeOf(path, &size);
    CString stored = path;
    CZyGashBucket bucket;
    if (bucket.Store(stored) != 0 || !::MoveFile(path, stored))
        return false;
    AddToScrapyardSize(path, size);
    return true;
}

// The file an entry owns: its target, when that is a file in the user folder.
CFileElement* OwnFile(const CVirtualFileElement* entry)
{
    if (!entry || !entry->HoldsRealFile() || !entry->GetRoot())
        return nullptr;
    CFileElement* target = entry->GetRoot()->FindRegistered(entry->GetTargetKey());
    if (!target || target == entry || target->IsDirectory() || !InUserFolder(target->GetPath()))
        return nullptr;
    return target;
}

// The entry's own file goes into the scrapyard and its element leaves the tree. False, with
// the file and the element in place, when the scrapyard cannot take it.
bool RetireOwnFile(const CVirtualFileElement* entry)
{
    CFileElement* file = OwnFile(entry);
    if (!file)
        return true;
    if (!PutIntoScrapyard(file->GetPath()))
        return false;
    file->RemoveAndDelete();
    return true;
}

// Removes the folder that mirrors a virtual folder in the user folder, when it is empty; what
// is left in it stays, and so does the folder.
void RetireUserFolder(const CFileElement* entry)
{
    FileSystemRoot* root = entry->GetRoot();
    auto folder = CVirtualFileElement::UserFolderPath(entry);
    if (!root || !folder || !IsFolderOnDisk(*folder) || !::RemoveDirectory(*folder))
        return;
    if (CFileElement* element = ElementSpeltAt(*root, *folder))
        element->RemoveAndDelete();
}

// A free name beside a file, for a copy that is not complete yet (hidden by its dot).
CString TemporaryBeside(const CString& path)
{
    CString folder = path.Left(path.ReverseFind('\\') + 1);
    CString base = folder + "." + GetFileNameFromPath(path) + ".copying";
    CString name = base;
    for (int n = 2; VirtualPathExists(name); ++n)
        name.Format("%s%d", base.c_str(), n);
    return name;
}

// Copies a file into the user folder of a virtual folder, under the file's own name (the disk's
// spelling, not the display name): the copy's element in the drives tree, or none with nothing
// changed. A file already there goes into the scrapyard first; the copy is made beside it and
// takes its place only once complete.
CFileElement* CopyOwnFile(CVirtualFileElement* folder, CFileElement* file)
{
    FileSystemRoot* root = folder->GetRoot();
    auto userFolder = CVirtualFileElement::UserFolderPath(folder);
    const CString& name = file->GetNameRef();
    if (!root || !userFolder || !win32::IsValidWindowsName(name.view()))
        return nullptr;
    CString source = file->GetPath();
    CString destination = *userFolder + "\\" + name;
    if (destination.GetLength() >= int(MAX_PATH)) {
        RefuseVirtual("\"" + destination + "\" is too long: paths have fewer than 260 characters.");
        return nullptr;
    }
    if (SameFile(source, destination))
        return nullptr;
    folder->MakeUserFolders();
    CFileElement* holder = ElementSpeltAt(*root, *userFolder);
    if (!holder || !holder->IsDirectory())
        return nullptr;
    DWORD there = ::GetFileAttributes(destination);
    if (there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY)) {
        RefuseVirtual("\"" + destination + "\" is a folder; \"" + source + "\" was not copied.");
        return nullptr;
    }
    CString temporary = TemporaryBeside(destination);
    ULONGLONG sourceSize = 0, copiedSize = 0;
    bool complete = ::GetFileSizeOf(source, &sourceSize) && ::CopyFile(source, temporary, TRUE)
        && ::GetFileSizeOf(temporary, &copiedSize) && copiedSize == sourceSize;
    if (!complete) {
        ::DeleteFile(temporary);
        RefuseVirtual("\"" + source + "\" could not be copied to \"" + destination + "\".");
        return nullptr;
    }
    if (there != INVALID_FILE_ATTRIBUTES && !PutIntoScrapyard(destination)) {
        ::DeleteFile(temporary);
        RefuseVirtual("\"" + destination + "\" could not be kept in the scrapyard, so it was not replaced.");
        return nullptr;
    }
    if (!::MoveFile(temporary, destination)) {
        ::DeleteFile(temporary);
        RefuseVirtual("\"" + source + "\" could not be copied to \"" + destination + "\".");
        return nullptr;
    }
    FileElementList* children = holder->GetChildren();
    CFileElement* copy = children ? children->FindChildByName(name) : nullptr;
    if (copy && copy->GetNameRef() == name && !copy->IsDirectory()) {
        copy->ReadFindData(destination);
        return copy;
    }
    return holder->AddChild(new CFileElement(kKindFile, name, holder, root));
}

// After a move: the old copy of a moved entry's own file goes, once the new entry's copy is
// there whole.
void DropOldCopy(FileSystemRoot& root, LONG oldFileKey, CFileElement* added)
{
    auto* entry = dynamic_cast<CVirtualFileElement*>(added);
    CFileElement* old = root.FindRegistered(oldFileKey);
    CFileElement* now = OwnFile(entry);
    if (!old || !now || old == now || old->IsDirectory())
        return;
    CString oldPath = old->GetPath();
    CString newPath = now->GetPath();
    ULONGLONG oldSize = 0, newSize = 0;
    if (!InUserFolder(oldPath) || SameFile(oldPath, newPath) || !::GetFileSizeOf(newPath, &newSize)
        || !::GetFileSizeOf(oldPath, &oldSize) || newSize != oldSize)
        return;
    ViewerHost().ShowBlank();
    if (::DeleteFile(oldPath) || !VirtualPathExists(oldPath))
        old->RemoveAndDelete();
}

// The element `self` or one of its ancestors is.
bool IsSelfOrInside(const CFileElement* self, const CFileElement* element)
{
    LONG key = element->GetKey();
    for (const CFileElement* e = self; e; e = e->GetParent()) {
        if (e->GetKey() == key)
            return true;
    }
    return false;
}

// The last name of a tree path, without a trailing backslash.
CString LastName(CString path)
{
    while (!path.IsEmpty() && path.GetAt(path.GetLength() - 1) == '\\')
        path = path.Left(path.GetLength() - 1);
    return GetFileNameFromPath(path);
}

VirtualTransfer TransferInto(CVirtualFileElement* self, bool move, int* answerState, const CString& sourcePath,
    HWND view, CDialogConfirmProgressInt* progress)
{
    int askState = kAnswerStateAsk;
    int& state = answerState ? *answerState : askState;
    FileSystemRoot* root = self->GetRoot();
    if (self->GetKind() != kKindVirtual || !root)
        return VirtualTransfer::Stop();
    if (!self->IsDirectory())
        return VirtualTransfer::Nothing();
    CFileElement* source = nullptr;
    if (root->FindPath(sourcePath, source) != 0 || !source)
        return VirtualTransfer::Stop();
    CString name = LastName(sourcePath);
    CString destination = self->GetPath(true) + name;
    CFileElement* existing = self->EntryNamedNoCase(name);
    if (IsSelfOrInside(self, source) || existing == source) {
        RefuseVirtual("\"" + source->GetPath() + "\" cannot be " + (move ? "moved" : "copied")
            + " onto itself or into a folder inside it.");
        return VirtualTransfer::Nothing();
    }

    int answer = AnswerYes;
    if (state == kAnswerStateAsk && existing) {
        CConfirmAnswers answers;
        CString existingPath = existing->GetPath();
        if (existing->IsDirectory()) {
            answer = answers.ConfirmFileOperation(ConfirmFolderReplace, destination, existingPath, 0, 0);
        } else {
            CFileElement* standsFor = root->FindRegistered(LONG(existing->Command(Cmd::GetReferredKey, 0, 0)));
            if (!standsFor)
                return VirtualTransfer::Stop();
            answer = answers.ConfirmFileOperation(ConfirmFileReplace, existingPath, existingPath,
                reinterpret_cast<INT_PTR>(standsFor), reinterpret_cast<INT_PTR>(source));
        }
    }
    if (answer == AnswerYesToAll) {
        state = kAnswerStateDontAsk;
    } else if (answer == AnswerCancel) {
        state = kAnswerStateCancelled;
        return VirtualTransfer::Stop();
    }

    LONG selfKey = self->GetKey();
    LONG sourceKey = source->GetKey();
    auto* sourceEntry = dynamic_cast<CVirtualFileElement*>(source);
    bool sourceIsVirtual = sourceEntry != nullptr;
    LONG oldFileKey = sourceEntry && sourceEntry->HoldsRealFile() ? sourceEntry->GetTargetKey() : -1;
    bool sourceIsFolder = source->IsDirectory() != FALSE;
    bool go = state == kAnswerStateDontAsk || answer == AnswerYes;
    CFileElement* result = nullptr;
    if (existing && existing->IsDirectory() && sourceIsFolder) {
        // A folder of the name is merged into, also when nobody was asked (answer 0).
        if (answer != AnswerNo)
            result = existing;
    } else if (go) {
        ProgressOf(progress).Increment(move ? "Moving" : "Copying", source->GetDisplayNameRef());
        result = self->AddChild(source);
        // A file meeting a folder of its name is not added: the folder is no entry for it.
        if (result && result->IsDirectory() && !sourceIsFolder)
            result = nullptr;
        if (move && result && oldFileKey != -1)
            DropOldCopy(*root, oldFileKey, result);
        if (result != nullptr)
            ProgressOf(progress).ItemDone();
    }
    source = root->FindRegistered(sourceKey);
    if (!source)
        return result ? VirtualTransfer::Added(result) : VirtualTransfer::Nothing();

    bool childStayed = false;
    if (result && answer != AnswerNo && result->IsDirectory()) {
        // The children by path, taken before any of them moves.
        std::vector<std::pair<CString, bool>> items;
        if (FileElementList* list = source->GetChildren()) {
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                CFileElement* child = list->GetNext(pos);
                CString path = child->GetPath();
                if (move && child->GetKind() == kKindCategorised) {
                    // A categorised entry moves what it stands for.
                    CFileElement* item = root->FindRegistered(LONG(child->Command(Cmd::GetReferredKey, 0, 0)));
                    if (item && item != child)
                        path = item->GetPath();
                }
                items.emplace_back(path, child->IsDirectory() != FALSE);
            }
        }
        LONG resultKey = result->GetKey();
        for (const auto& [path, folder] : items) {
            auto* into = dynamic_cast<CVirtualFileElement*>(root->FindRegistered(resultKey));
            if (!into)
                return VirtualTransfer::Stop();
            int fileState = kAnswerStateDontAsk; // files below are never asked about
            VirtualTransfer done = TransferInto(into, move, folder ? &state : &fileState, path, view, progress);
            if (done.Stopped())
                return VirtualTransfer::Stop();
            if (done.outcome == VirtualTransfer::Outcome::NothingAdded)
                childStayed = true;
        }
        result = root->FindRegistered(resultKey);
    }

    if (!move)
        return result ? VirtualTransfer::Added(result) : VirtualTransfer::Nothing();
    if (!go || childStayed || !result)
        return VirtualTransfer::Nothing();
    // Only an entry of a virtual drive leaves its place: a real item or a categorised entry
    // stays where it is on disk, and so in its own tree, which the new entry refers to.
    source = root->FindRegistered(sourceKey);
    if (sourceIsVirtual && source && root->FindRegistered(selfKey)) {
        ViewerHost().ShowBlank();
        CFileElement* again = nullptr;
        if (root->FindPath(sourcePath, again) == 0 && again == source) {
            if (source->IsDirectory())
                RetireUserFolder(source);
            source->RemoveAndDelete();
        }
    }
    return VirtualTransfer::Added(result);
}

} // namespace

CFileElement* CVirtualFileElement::AddChild(CFileElement* element)
{
    // Only folders of virtual drives take entries.
    if (!element || m_kind != kKindVirtual || !IsDirectory() || !m_root)
        return nullptr;
    FileSystemRoot* root = m_root;
    // An element of another tree (a clipboard entry) is taken by its path in this one.
    if (element->GetRoot() != root) {
        CFileElement* here = nullptr;
        if (root->FindPath(element->GetPath(), here) != 0 || !here)
            return nullptr;
        element = here;
    }
    int kind = element->GetKind();
    if (kind != kKindVirtual && kind != kKindCategorised)
        return AddEntry(CVirtualFileElementFrom(element));

    LONG referred = LONG(element->Command(Cmd::GetReferredKey, 0, 0));
    if (referred == element->GetKey()) {
        // A folder made in a drive (or a category): a folder of the name, without its contents.
        const CString& name = element->GetDisplayNameRef();
        if (!win32::IsValidWindowsName(name.view()))
            return nullptr;
        return AddEntry(CVirtualFileElementNamed(name, this, root));
    }
    CFileElement* target = root->FindRegistered(referred);
    if (!target)
        return nullptr;
    auto* entry = dynamic_cast<CVirtualFileElement*>(element);
    if (!entry || !entry->HoldsRealFile())
        return AddEntry(CVirtualFileElementFrom(target));

    // An entry with its own file gets a copy of its own here. A folder of the name stays, and
    // then nothing is copied.
    if (CFileElement* folder = m_children ? m_children->FindChildByName(target->GetNameRef()) : nullptr;
        folder && folder->IsDirectory())
        return folder;
    CFileElement* copy = CopyOwnFile(this, target);
    if (!copy)
        return nullptr;
    CVirtualFileElement* own = CVirtualFileElementFrom(copy);
    own->SetRealFile(copy->GetNameRef());
    return AddEntry(own);
}

CFileElement* CVirtualFileElement::AddEntry(CVirtualFileElement* entry)
{
    entry->m_parentKey = m_key;
    // An entry with its own file that the new one replaces leaves that file in the scrapyard
    // (unless the new entry owns the same file); when it cannot, nothing is replaced.
    CFileElement* existing = EntryNamedNoCase(entry->GetDisplayNameRef());
    auto* replaced = dynamic_cast<CVirtualFileElement*>(existing);
    if (replaced && replaced != entry && !replaced->IsDirectory() && replaced->HoldsRealFile()
        && replaced->GetTargetKey() != entry->GetTargetKey() && !RetireOwnFile(replaced)) {
        RefuseVirtual("\"" + replaced->GetPath() + "\" was not replaced: its file could not be kept in the scrapyard.");
        delete entry;
        return nullptr;
    }
    // The element rules compare exact names: one differing in case alone is met here.
    if (existing && existing != entry && existing->GetNameRef() != entry->GetNameRef()) {
        if (existing->IsDirectory()) {
            delete entry;
            return existing;
        }
        existing->RemoveAndDelete();
    }
    CFileElement* added = CFileElement::AddChild(entry);
    if (added == entry && entry->HoldsRealFile()) {
        CVirtualFileElement* drive = GetDriveEntry();
        if (drive && drive->GetParentKey() == -1)
            ++drive->m_hasRealFile;
    }
    return added;
}

VirtualTransfer CVirtualFileElement::CopyInto(int* answerState, const CString& sourcePath, HWND view,
    CDialogConfirmProgressInt* progress)
{
    VirtualTransfer done = TransferInto(this, false, answerState, sourcePath, view, progress);
    if (done.entry && m_root)
        m_root->NoteUserChange();
    return done;
}

VirtualTransfer CVirtualFileElement::MoveInto(int* answerState, const CString& sourcePath, HWND view,
    CDialogConfirmProgressInt* progress)
{
    VirtualTransfer done = TransferInto(this, true, answerState, sourcePath, view, progress);
    if (done.entry && m_root)
        m_root->NoteUserChange();
    return done;
}

CFileElement* CVirtualFileElement::CopyHere(int* answerState, const CString& sourcePath, INT_PTR extra1,
    INT_PTR extra2)
{
    return CopyInto(answerState, sourcePath, reinterpret_cast<HWND>(extra1),
        reinterpret_cast<CDialogConfirmProgressInt*>(extra2))
        .entry;
}

CFileElement* CVirtualFileElement::MoveHere(int* answerState, const CString& sourcePath, INT_PTR extra1,
    INT_PTR extra2)
{
    return MoveInto(answerState, sourcePath, reinterpret_cast<HWND>(extra1),
        reinterpret_cast<CDialogConfirmProgressInt*>(extra2))
        .entry;
}

int CVirtualFileElement::Delete(int* answerState, INT_PTR extra1, INT_PTR extra2)
{
    int askState = kAnswerStateAsk;
    int& state = answerState ? *answerState : askState;
    auto* progress = reinterpret_cast<CDialogConfirmProgressInt*>(extra2);
    bool folder = IsDirectory();
    int answer = AnswerYes;
    if (state == kAnswerStateAsk) {
        CConfirmAnswers answers;
        CString path = GetPath();
        answer = answers.ConfirmFileOperation(folder ? ConfirmFolderDelete : ConfirmFileDelete, path, nullptr, 0, 0);
    }
    if (answer == AnswerYesToAll || (answer == AnswerYes && folder)) {
        state = kAnswerStateDontAsk;
    } else if (answer == AnswerCancel) {
        state = kAnswerStateCancelled;
        return 1;
    }

    FileSystemRoot* root = m_root;
    if (answer != AnswerNo && folder && m_children && root) {
        std::vector<LONG> keys;
        for (POSITION pos = m_children->GetHeadPosition(); pos;)
            keys.push_back(m_children->GetNext(pos)->GetKey());
        for (LONG key : keys) {
            CFileElement* child = root->FindRegistered(key);
            if (!child)
                continue;
            int fileState = kAnswerStateDontAsk; // files below are never asked about
            if (child->Delete(child->IsDirectory() ? &state : &fileState, extra1, extra2) == 1)
                return 1;
        }
    }

    bool done = answer == AnswerYes || answer == AnswerYesToAll || state != kAnswerStateAsk;
    if (state == kAnswerStateDontAsk || answer == AnswerYes) {
        ViewerHost().ShowBlank();
        RepaintAboveView(extra1);
        ProgressOf(progress).Increment("Deleting", GetDisplayNameRef());
        if (HoldsRealFile()) {
            // Its own file goes into the scrapyard, never for good; without room there the
            // entry stays too.
            if (!RetireOwnFile(this)) {
                RefuseVirtual("\"" + GetPath() + "\" was not deleted: its file could not be kept in the scrapyard.");
                return 1;
            }
        } else if (folder) {
            RetireUserFolder(this);
        }
        Host().Help().ClearCurrentElement();
        if (root)
            root->NoteUserChange();
        RemoveAndDelete();
        ProgressOf(progress).ItemDone();
    }
    return done ? 0 : 1;
}

int CVirtualFileElement::Rename(const CString& newName)
{
    if (!win32::IsValidNewWindowsName(newName.view())) {
        RefuseVirtual("\"" + newName + "\" is not a valid name.");
        return 0;
    }
    if (!m_root || newName == m_name)
        return 0;
    CFileElement* parent = GetParent();
    FileElementList* siblings = parent ? parent->GetChildList() : m_root;
    if (siblings) {
        for (POSITION pos = siblings->GetHeadPosition(); pos;) {
            CFileElement* sibling = siblings->GetNext(pos);
            if (sibling != this && EqualsNoCase(sibling->GetNameRef().view(), newName.view()))
                return 0;
        }
    }

    // What the entry owns on disk is renamed first; when that fails the entry keeps its name.
    CString oldPath, newPath;
    if (HoldsRealFile()) {
        if (CFileElement* file = OwnFile(this)) {
            oldPath = file->GetPath();
            newPath = oldPath.Left(oldPath.ReverseFind('\\') + 1) + newName;
        }
    } else if (IsDirectory()) {
        auto own = UserFolderPath(this);
        auto holder = parent ? UserFolderPath(parent, true) : std::optional<CString>(CString(kUserFolder));
        if (own && holder && IsFolderOnDisk(*own)) {
            oldPath = *own;
            newPath = *holder + newName;
        }
    }
    if (newPath.GetLength() >= int(MAX_PATH)) {
        RefuseVirtual("\"" + newPath + "\" is too long: paths have fewer than 260 characters.");
        return 0;
    }
    if (!oldPath.IsEmpty() && VirtualPathExists(oldPath)) {
        CFileElement* element = ElementSpeltAt(*m_root, oldPath);
        if (!::MoveFile(oldPath, newPath))
            return 0;
        if (element)
            ElementBuilder::SetName(*element, newName);
    }
    m_name = newName;
    SetDisplayName(CString());
    NoteChange(fslib::TreeChange::Renamed);
    m_root->NoteUserChange();
    return 1;
}
