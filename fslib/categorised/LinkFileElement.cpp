/*
 * Categorised-drive entries that stand for a real element of the same root by its key.
 * CLinkFileElementFrom and AddChild make them, and Store and Load carry the target key after the
 * base record. GetPath follows the key to the real item, while GetOwnPath keeps the entry's own
 * place in the categorised tree. Delete and RemoveAndDelete find the holding folder through the
 * own path and take only the entry out of that folder's list and the root's key table. Copying,
 * moving and renaming into an entry do nothing.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/categorised/LinkFileElement.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/host/ViewRepaint.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/database/ZyArchive.h"
#include "fslib/tree/ElementBuilder.h"

#include "platform/core/CArchive.h"
#include "platform/win32/Memory.h"

#include <cstring>

IMPLEMENT_SERIAL(CLinkFileElement, CFileElement, 1)

CLinkFileElement* CLinkFileElement::CLinkFileElementFrom(const CFileElement& element)
{
    auto* entry = new CLinkFileElement;
    entry->m_attributes = element.GetAttributes();
    entry->m_creation = element.GetCreationTime();
    entry->m_access = element.GetAccessTime();
    entry->m_write = element.GetWriteTime();
    ElementBuilder::SetSize(*entry, element.GetSize());
    entry->m_name = element.GetNameRef();
    const CString& display = element.GetDisplayNameRef();
    entry->SetDisplayName(display);
    entry->m_parentKey = element.GetParentKey();
    entry->m_root = element.GetRoot();
    entry->m_kind = kKindCategorised;
    // The target is the element itself, taken by its key before RegisterNew gives this entry its
    // own key; GetPath refuses any entry whose target key is not below its own key.
    entry->m_targetKey = element.GetKey();
    entry->RegisterNew();
    // A folder, or an element that already has a child list, gets an empty list, so that AddChild
    // and Refresh have one to work on.
    if (element.IsDirectory() || element.HasChildList())
        entry->m_children = new FileElementList(kListCategorised, entry->m_root, entry);
    return entry;
}

void CLinkFileElement::Store(CArchive& ar) const
{
    StoreBase(ar);
    // The target key follows the base record, and Load reads it back in the same order.
    ar << m_targetKey;
}

void CLinkFileElement::Load(ZyArchive& ar)
{
    LoadBase(ar);
    // It is read only after a base record that loaded, so a failed record leaves the key at -1.
    if (!ar.Failed())
        ar.Archive() >> m_targetKey;
}

int CLinkFileElement::ExpandChildren()
{
    // Only a folder marked for refresh is checked against the disk, and the child list is never
    // filled here.
    if (m_refresh)
        Refresh();
    return 0;
}

CString CLinkFileElement::GetOwnPath(bool trailingBackslash) const
{
    // An entry counts as registered only when its own key leads back to this very object in the
    // root.
    if (!m_root || m_root->FindRegistered(m_key) != this)
        return {};
    // This calls the base class path on purpose, since this class's GetPath gives the real item's
    // path.
    return CFileElement::GetPath(trailingBackslash, nullptr);
}

int CLinkFileElement::RemoveAndDelete()
{
    // The folder that holds the entry, by the entry's own path. A drive entry's own path ends
    // with its backslash, which is not the cut.
    CString path = GetOwnPath();
    // For example, ".TXT\2001\C:\" loses its last backslash, so the cut falls before "C:" and the
    // parent folder is ".TXT\2001".
    if (path.GetLength() > 1 && path.GetAt(path.GetLength() - 1) == '\\')
        path = path.Left(path.GetLength() - 1);
    int cut = path.ReverseFind('\\');
    CFileElement* parent = nullptr;
    // A path with no backslash has no holding folder to search, so the entry stays and 1 is
    // returned.
    if (cut < 0 || !m_root || m_root->FindPath(path.Left(cut), parent) != 0 || !parent)
        return 1;
    FileElementList* children = parent->GetChildList();
    int removed = children ? children->RemoveChild(m_key) : 0;
    // The key leaves the root even when the parent's list did not hold the entry.
    m_root->RemoveKey(m_key);
    // Destroying the entry also takes it out of any other list that still holds it.
    delete this;
    // After the delete, only the local count is used.
    return removed;
}

CString CLinkFileElement::GetPath(bool trailingBackslash, const CFileElement* start) const
{
    // An entry is always made after what it stands for, so its target has the smaller key; a
    // stored entry that says otherwise could lead round in a circle of entries.
    if (m_targetKey < 0 || m_targetKey >= m_key)
        return {};
    // The target is found through the root's key table; an entry with no root gives an empty path.
    CFileElement* target = m_root ? m_root->FindRegistered(m_targetKey) : nullptr;
    if (!target)
        return {};
    return target->GetPath(trailingBackslash, start);
}

DWORD CLinkFileElement::GetKindColour(int) const
{
    return 0xFF00FF;
}

int CLinkFileElement::Command(DWORD code, INT_PTR first, INT_PTR second)
{
    switch (code) {
    // GetKey answers with the entry's own key, while GetReferredKey answers with the real
    // element's key.
    case fslib::Cmd::GetKey:
        return m_key;
    case fslib::Cmd::CanMove:
        return 0;
    case fslib::Cmd::GetReferredKey:
        return m_targetKey;
    default:
        return CFileElement::Command(code, first, second);
    }
}

CFileElement* CLinkFileElement::CopyHere(int*, const CString&, INT_PTR, INT_PTR)
{
    return nullptr;
}

CFileElement* CLinkFileElement::MoveHere(int*, const CString&, INT_PTR, INT_PTR)
{
    return nullptr;
}

int CLinkFileElement::Delete(int* answerState, INT_PTR view, INT_PTR progress)
{
    // A state of 0 asks, 1 means yes to all was given, and -1 means cancelled. Without a caller's
    // state, a local one serves this call only.
    int ownState = 0;
    int& state = answerState ? *answerState : ownState;
    int answer = fslib::AnswerYes;
    if (state == 0) {
        CConfirmAnswers answers;
        answer = answers.ConfirmFileOperation(fslib::ConfirmFileDelete, GetPath(), nullptr, 0, 0);
        if (answer == fslib::AnswerYesToAll)
            state = 1;
        if (answer == fslib::AnswerCancel) {
            state = -1;
            return 1;
        }
    }
    if (answer != fslib::AnswerNo && m_children) {
        // Sub-folders are asked about as this one was; files go with their folder.
        for (POSITION pos = m_children->GetHeadPosition(); pos;) {
            CFileElement* child = m_children->GetNext(pos);
            // Each file child gets a state of 1, so it goes without a question.
            int fileState = 1;
            if (child->Delete(child->IsDirectory() ? &state : &fileState, view, progress) == 1)
                return 1;
        }
    }
    // For example, a No with no earlier yes to all leaves the state at 0, so nothing is removed
    // and 1 is returned.
    bool done = answer == fslib::AnswerYes || answer == fslib::AnswerYesToAll || state != 0;
    if (state == 1 || answer == fslib::AnswerYes) {
        ViewerHost().ShowBlank();
        fslib::RepaintAboveView(view);
        // The progress argument holds a dialog pointer, or 0 for the host's dialog.
        auto* given = reinterpret_cast<CDialogConfirmProgressInt*>(progress);
        CDialogConfirmProgressInt& confirmProgress = given ? *given : fslib::Host().ConfirmProgress();
        confirmProgress.Increment("Deleting", GetDisplayName());
        // Only the entry goes: the real item is not touched.
        if (FileSystemRoot* root = GetRoot())
            root->NoteUserChange();
        RemoveAndDelete();
        confirmProgress.ItemDone();
    }
    return done ? 0 : 1;
}

int CLinkFileElement::Rename(const CString&)
{
    return 0;
}

HGLOBAL CLinkFileElement::AddToDropFiles(HGLOBAL list)
{
    if (!IsDirectory())
        return CFileElement::AddToDropFiles(list);
    return AppendToDropFiles(list, GetOwnPath());
}

CFileElement* CLinkFileElement::AddChild(CFileElement* element)
{
    if (!element)
        return nullptr;
    // The list is made on the first child, for an entry that was made without one.
    if (!m_children)
        m_children = new FileElementList(kListCategorised, m_root, this);
    CLinkFileElement* entry = CLinkFileElementFrom(*element);
    // The new entry copied the element's parent key, so it is set to this entry's key to place it
    // here.
    ElementBuilder::SetParentKey(*entry, m_key);
    return CFileElement::AddChild(entry);
}
