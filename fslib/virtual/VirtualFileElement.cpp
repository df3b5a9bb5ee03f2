#include "fslib/PlatformTypes.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "fslib/types/FileAssociation.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/database/ZyArchive.h"
#include "fslib/tree/ElementBuilder.h"
#include "fslib/util/TextCase.h"

#include "platform/core/CArchive.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"

#include <algorithm>

IMPLEMENT_SERIAL(CVirtualFileElement, CFileElement, 1)

namespace {

// The entries holding a file of their own in the element's subtree, the element included.
int CountOwnFiles(const CFileElement* element)
{
    int count = 0;
    if (auto* entry = dynamic_cast<const CVirtualFileElement*>(element); entry && entry->HoldsRealFile())
        ++count;
    // The walk goes through every element's child list, virtual or not, but only virtual entries
    // passing HoldsRealFile add to the count.
    if (FileElementList* children = element->GetChildList()) {
        for (POSITION pos = children->GetHeadPosition(); pos;)
            count += CountOwnFiles(children->GetNext(pos));
    }
    return count;
}

} // namespace

CVirtualFileElement* CVirtualFileElement::CVirtualFileElementFrom(CFileElement* element)
{
    if (!element)
        return nullptr;
    auto* entry = new CVirtualFileElement;
    entry->m_attributes = element->GetAttributes();
    entry->m_creation = element->GetCreationTime();
    entry->m_access = element->GetAccessTime();
    entry->m_write = element->GetWriteTime();
    ElementBuilder::SetSize(*entry, element->GetSize());
    entry->m_name = element->GetNameRef();
    entry->SetDisplayName(element->GetDisplayNameRef());
    CFileElement* parent = element->GetParent();
    // Asks the parent for the key it refers to rather than reading its own key; with no parent the
    // entry becomes a top entry with -1.
    entry->m_parentKey = parent ? LONG(parent->Command(fslib::Cmd::GetReferredKey, 0, 0)) : -1;
    entry->m_root = element->GetRoot();
    entry->m_kind = kKindVirtual;
    entry->m_targetKey = element->GetKey();
    entry->RegisterNew();
    if (element->IsDirectory() || element->HasChildList()) {
        entry->m_children = new FileElementList(kListVirtual, entry->m_root, entry);
        // The new entry's container starts empty; only the source element is expanded here.
        element->ExpandChildren();
    }
    return entry;
}

CVirtualFileElement* CVirtualFileElement::CVirtualFileElementNamed(const CString& name, CFileElement* parent,
    FileSystemRoot* root)
{
    auto* entry = new CVirtualFileElement;
    FILETIME now {};
    ::GetSystemTimeAsFileTime(&now);
    entry->m_attributes = FILE_ATTRIBUTE_DIRECTORY;
    entry->m_creation = entry->m_access = entry->m_write = now;
    entry->m_name = name;
    entry->m_parentKey = GetKeyOf(parent);
    entry->m_root = root;
    entry->m_kind = kKindVirtual;
    entry->RegisterNew();
    entry->m_children = new FileElementList(kListVirtual, root, entry);
    // Set only after RegisterNew has given the entry its key, so the folder stands for itself,
    // which Cmd::CanMove tests.
    entry->m_targetKey = entry->m_key;
    return entry;
}

void CVirtualFileElement::Store(CArchive& ar) const
{
    StoreBase(ar);
    // Load reads these two fields in this same order after the base record.
    ar << m_targetKey << m_hasRealFile;
}

void CVirtualFileElement::Load(ZyArchive& ar)
{
    LoadBase(ar);
    // A failed base load leaves the target key and real-file word at their defaults.
    if (!ar.Failed())
        ar.Archive() >> m_targetKey >> m_hasRealFile;
}

int CVirtualFileElement::RemoveAndDelete()
{
    // Top entries and shallow copies leave the count alone; the subtree is counted before the base
    // removal destroys it.
    if (m_parentKey != -1 && !m_shallowCopy) {
        CVirtualFileElement* drive = GetDriveEntry();
        // The count is clamped at zero, so a count of 3 with 2 own files below this entry becomes
        // 1, and a count of 1 with 5 below becomes 0.
        if (drive && drive != this && drive->m_parentKey == -1 && drive->m_hasRealFile > 0)
            drive->m_hasRealFile = std::max(0, drive->m_hasRealFile - CountOwnFiles(this));
    }
    return CFileElement::RemoveAndDelete();
}

CFileElement* CVirtualFileElement::GetParent() const
{
    // A top entry has no parent; otherwise the parent is whatever the root has registered under
    // the parent key, possibly none.
    if (m_parentKey == -1 || !m_root)
        return nullptr;
    return m_root->FindRegistered(m_parentKey);
}

CString CVirtualFileElement::GetPath(bool trailingBackslash, const CFileElement* start) const
{
    // The base GetPath is called by qualified name, so this override never calls itself again even
    // when the registered element is this entry.
    CFileElement* registered = m_root ? m_root->FindRegistered(m_key) : nullptr;
    if (!registered)
        return {};
    return registered->CFileElement::GetPath(trailingBackslash, start);
}

std::uintptr_t CVirtualFileElement::GetLargeIcon()
{
    if (IsDirectory())
        return fslib::Host().LoadHostIcon(fslib::kVirtualFolderIcon);
    return CFileElement::GetLargeIcon();
}

void CVirtualFileElement::ReleaseIcon(std::uintptr_t icon)
{
    // A folder's small icon belongs to the association cache and is not destroyed.
    if (IsDirectory() && !TheFileAssociation().Holds(icon))
        fslib::Host().DestroyHostIcon(icon);
    else
        CFileElement::ReleaseIcon(icon);
}

DWORD CVirtualFileElement::GetKindColour(int) const
{
    // A drive's top entry holds a count, not a flag: it is never an own file.
    return HoldsRealFile() ? 0x282828 : 0xFF0000;
}

int CVirtualFileElement::Command(DWORD code, INT_PTR first, INT_PTR second)
{
    using namespace fslib;
    switch (code) {
    case Cmd::AddFolder: {
        // A file entry or a null name is refused with 1.
        if (!IsDirectory() || !first)
            return 1;
        const CString name = reinterpret_cast<const char*>(first);
        // Checked before adding, so the root records a user change only when a folder was really
        // made, not when one of that exact name already stood.
        const bool stood = EntryNamedNoCase(name) != nullptr;
        const int refused = AddFolderEntry(name);
        if (refused == 0 && !stood && m_root)
            m_root->NoteUserChange();
        return refused;
    }
    case Cmd::PruneEmpty:
        return 1;
    case Cmd::DragEffect:
        return 1;
    case Cmd::GetKey:
        return m_key;
    case Cmd::CanMove:
        // Only entries whose target is their own key, the folders made in a drive, may be moved.
        return m_targetKey == m_key ? 1 : 0;
    case Cmd::GetReferredKey:
        return m_targetKey;
    default:
        return CFileElement::Command(code, first, second);
    }
}

int CVirtualFileElement::AddFolderEntry(const CString& name)
{
    if (!IsDirectory())
        return 1;
    // The name becomes a folder below the user folder once a file is kept in it.
    if (!win32::IsValidNewWindowsName(name.view()))
        return 1;
    // Entries are told apart without case, as the drives are: the folder of that very name
    // stands, and no "plans" is made beside "Plans".
    if (const CFileElement* same = EntryNamedNoCase(name))
        return same->IsDirectory() && same->GetNameRef() == name ? 0 : 1;
    CFileElement::AddChild(CVirtualFileElementNamed(name, this, m_root));
    return 0;
}

CFileElement* CVirtualFileElement::EntryNamedNoCase(const CString& name) const
{
    FileElementList* children = GetChildList();
    if (!children)
        return nullptr;
    for (POSITION pos = children->GetHeadPosition(); pos;) {
        CFileElement* child = children->GetNext(pos);
        // The first match in list order wins.
        if (fslib::EqualsNoCase(child->GetNameRef().view(), name.view()))
            return child;
    }
    return nullptr;
}

HGLOBAL CVirtualFileElement::AddToDropFiles(HGLOBAL list)
{
    // Folders and entries with their own file add their own path; references hand the list on to
    // their target.
    if (IsDirectory() || HoldsRealFile())
        return CFileElement::AddToDropFiles(list);
    CFileElement* target = m_root ? m_root->FindRegistered(m_targetKey) : nullptr;
    // An unresolved target, or one that is this entry and would recurse without end, leaves the
    // list unchanged.
    if (!target || target == this)
        return list;
    return target->AddToDropFiles(list);
}

const CString& CVirtualFileElement::SetRealFile(const CString& name)
{
    // The name is not stored; it is only handed back.
    m_hasRealFile = 1;
    return name;
}

CString CVirtualFileElement::GetTargetPath() const
{
    CFileElement* target = m_root ? m_root->FindRegistered(m_targetKey) : nullptr;
    return target ? target->GetPath() : CString();
}

std::optional<CString> CVirtualFileElement::UserFolderPath(const CFileElement* entry, bool trailingBackslash)
{
    if (!entry)
        return std::nullopt;
    CString path = entry->GetPath();
    if (path.IsEmpty())
        return std::nullopt;
    // Every component must be a plain name: ".." or a drive would lead out of the user folder.
    std::string_view rest = path.view();
    while (!rest.empty()) {
        auto separator = rest.find('\\');
        // Each backslash-separated part is checked in turn, e.g. "Work\Letters\a.txt" checks
        // "Work", "Letters" and "a.txt".
        if (!win32::IsValidWindowsName(rest.substr(0, separator)))
            return std::nullopt;
        rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
    }
    CString full = CString(kUserFolder) + path;
    if (trailingBackslash)
        full += '\\';
    // No operation makes or takes a path that does not fit the MAX_PATH fields others keep.
    if (full.GetLength() >= int(MAX_PATH))
        return std::nullopt;
    return full;
}

CVirtualFileElement* CVirtualFileElement::GetDriveEntry() const
{
    const CFileElement* top = this;
    // A parent chain never loops (keys only grow downwards), but a bound costs nothing.
    for (int depth = 0; depth < 4096; ++depth) {
        CFileElement* parent = top->GetParent();
        if (!parent)
            break;
        top = parent;
    }
    // None when the top element reached is not a virtual entry.
    return const_cast<CVirtualFileElement*>(dynamic_cast<const CVirtualFileElement*>(top));
}

void CVirtualFileElement::RecountRealFiles()
{
    int count = 0;
    // Only the children's subtrees are counted, never this entry itself.
    if (m_children) {
        for (POSITION pos = m_children->GetHeadPosition(); pos;)
            count += CountOwnFiles(m_children->GetNext(pos));
    }
    m_hasRealFile = count;
}

// Whether no virtual entry below the container holds a file of its own. Lives with the virtual
// entries because it asks each of them; the container itself knows only the base element.
int FileElementList::HasNoRealFiles()
{
    // The container's own linked list is walked directly, through m_head and each child's m_next.
    for (CFileElement* child = m_head; child; child = child->m_next) {
        if (child->GetKind() == kKindVirtual) {
            auto* entry = dynamic_cast<CVirtualFileElement*>(child);
            // Any nonzero word counts, so a top entry's count of own files also makes the answer
            // 0.
            if (entry && entry->GetHasRealFile() != 0)
                return 0;
        }
        if (child->GetChildList()) {
            child->Refresh();
            // The child list is fetched again after Refresh rather than reused, and the walk stops
            // at the first own file found below.
            if (FileElementList* children = child->GetChildList(); children && children->HasNoRealFiles() == 0)
                return 0;
        }
    }
    return 1;
}
