/*
 * Implements an element's children container as an intrusive doubly linked list through the
 * elements' own m_list, m_prev and m_next fields, where a POSITION is the element pointer itself.
 * Append and InsertBefore take an element out of any list it was in and tell the root of the
 * addition; Unlink and Sort rewire the links; the destructor destroys the children still linked.
 * Command handles the tree commands and passes most of them to every child through Forward. Store
 * and Load write and read the children's records, the configuration blocks and an optional
 * categoriser, and Load fails the archive on a bad tag, parent key or name.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/tree/FileElementList.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DoItAction.h"
#include "fslib/categorised/FileCategoriser.h"
#include "fslib/tree/FileConfigElement.h"
#include "fslib/tree/FileElement.h"
#include "fslib/database/ElementRecords.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/util/TextCase.h"
#include "fslib/database/ZyArchive.h"

#include "platform/core/CArchive.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A null position is the end of the list, in either direction.
CFileElement* FromPosition(POSITION position)
{
    return reinterpret_cast<CFileElement*>(position);
}

POSITION ToPosition(const CFileElement* element)
{
    return reinterpret_cast<POSITION>(const_cast<CFileElement*>(element));
}

// The smallest record an element can have: tag, fixed fields, a one-byte name, sub-folder state,
// parent key, an empty configuration and the children flag.
constexpr ULONGLONG kMinElementRecord = 4 + 44 + 1 + 4 + 4 + 24 + 4;

// Matches exactly a letter, a colon and a backslash: "c:\" and "D:\" pass, "C:" and "C:\x" do not.
bool IsDriveRoot(std::string_view name)
{
    return name.size() == 3 && fslib::AsciiUpper(name[0]) >= 'A' && fslib::AsciiUpper(name[0]) <= 'Z'
        && name[1] == ':' && name[2] == '\\';
}

// A clipboard entry names a path: whatever it is, no step of it may lead up or stay in place.
bool HasNoDotSteps(std::string_view path)
{
    // Splits on either slash, so "a/../b" fails at its second step, while "..." and the empty
    // steps of "a\\b" pass, since only "." and ".." are refused.
    while (!path.empty()) {
        std::size_t cut = path.find_first_of("\\/");
        std::string_view step = path.substr(0, cut);
        if (step == "." || step == "..")
            return false;
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    }
    return true;
}

// A stored name becomes part of the paths that disk actions take: it must name what its kind
// names, never a way into another folder ("..\F\x.txt").
bool IsStoredNameOfKind(int kind, std::string_view name)
{
    // A drive must be a bare drive root, and a clipboard entry may be any path without dot steps.
    // Every other kind must be a valid Windows name, and categorised and virtual entries may also
    // be a drive root.
    switch (kind) {
    case kKindDrive:
        return IsDriveRoot(name);
    case kKindCopyClip:
    case kKindMoveClip:
        return HasNoDotSteps(name);
    case kKindCategorised:
        // Category folders are named after what they gather: also "" (no extension) and ".".
        if (name.empty() || name == ".")
            return true;
        [[fallthrough]];
    case kKindVirtual:
        // Entries may stand for a drive.
        return IsDriveRoot(name) || win32::IsValidWindowsName(name);
    default:
        return win32::IsValidWindowsName(name);
    }
}

} // namespace

FileElementList::FileElementList() = default;

FileElementList::FileElementList(int kind, FileSystemRoot* root, CFileElement* owner)
{
    Init(kind, root, owner);
}

// Destroying the container destroys every element still linked into it.
FileElementList::~FileElementList()
{
    DeleteAllChildren();
}

// Keeps only the owner's key, which GetOwner turns back into the element through the root; a
// drives container fills itself from the system at once.
void FileElementList::Init(int kind, FileSystemRoot* root, CFileElement* owner)
{
    if (owner)
        m_ownerKey = owner->GetKey();
    m_kind = kind;
    m_root = root;
    if (kind == kListDrives)
        AddDrives();
}

namespace {

// The roots of the system's drives ("C:\\"), in its order.
std::vector<std::string> LogicalDriveRoots()
{
    std::vector<std::string> roots;
    char buffer[255] = {};
    // A result of 0 is a failure, and one at or above the buffer size means the roots did not fit;
    // both report no drives.
    DWORD length = ::GetLogicalDriveStrings(sizeof buffer, buffer);
    if (length == 0 || length >= sizeof buffer)
        return roots;
    // The buffer holds NUL-ended roots followed by one more NUL, and that empty string ends the
    // loop.
    for (const char* drive = buffer; *drive; drive += std::char_traits<char>::length(drive) + 1)
        roots.emplace_back(drive);
    return roots;
}

} // namespace

void FileElementList::AddDrives()
{
    for (const std::string& drive : LogicalDriveRoots())
        Append(new CFileElement(kKindDrive, drive.c_str(), nullptr, m_root));
}

int FileElementList::AddDrivesNotListed()
{
    int added = 0;
    for (const std::string& drive : LogicalDriveRoots()) {
        const char letter = fslib::AsciiUpper(drive[0]);
        CFileElement* before = nullptr;
        bool listed = false;
        for (POSITION position = GetHeadPosition(); position != nullptr && !listed;) {
            CFileElement* child = GetNext(position);
            const bool disk = child->GetKind() == kKindDrive && IsDriveRoot(child->GetNameRef().view());
            if (disk && fslib::AsciiUpper(child->GetNameRef()[0]) == letter)
                listed = true;
            else if (before == nullptr && (!disk || fslib::AsciiUpper(child->GetNameRef()[0]) > letter))
                before = child;
        }
        if (listed)
            continue;
        // A null `before` appends, so a drive whose letter sorts after every disk, with no other
        // entries, goes to the end.
        InsertBefore(before, new CFileElement(kKindDrive, drive.c_str(), nullptr, m_root));
        ++added;
    }
    return added;
}

CFileElement* FileElementList::GetOwner() const
{
    // A container made without an owner (key -1) or without a root has no owner.
    if (m_ownerKey == -1 || !m_root)
        return nullptr;
    return m_root->FindRegistered(m_ownerKey);
}

CFileFilter* FileElementList::GetFilter() const
{
    return m_root ? m_root->GetFilter() : nullptr;
}

// An element linked into a list it was not in is new to its parent (made, or moved there).
void FileElementList::NoteLinked(CFileElement* element) const
{
    // An element without a root is linked without any notice.
    if (element->m_root)
        element->m_root->NoteTreeChange(fslib::TreeChange::Added, element->m_key, m_ownerKey);
}

void FileElementList::Append(CFileElement* element)
{
    ForgetListing();
    // The Added notice goes out only for an element coming from another list or from none;
    // appending one already here just moves it to the tail.
    if (element->m_list != this)
        NoteLinked(element);
    // Runs after the check above, because unlinking clears m_list. Unlinking from this same list
    // lowers the count that the end of this method raises again.
    if (element->m_list)
        element->m_list->Unlink(element);
    element->m_list = this;
    element->m_prev = m_tail;
    element->m_next = nullptr;
    if (m_tail)
        m_tail->m_next = element;
    else
        m_head = element;
    m_tail = element;
    ++m_count;
}

void FileElementList::InsertBefore(CFileElement* before, CFileElement* element)
{
    // A null `before`, or one linked into another list, makes this an append.
    if (!before || before->m_list != this) {
        Append(element);
        return;
    }
    // Linking an element before itself would point it at itself, so it stays where it is.
    if (element == before)
        return;
    ForgetListing();
    if (element->m_list != this)
        NoteLinked(element);
    if (element->m_list)
        element->m_list->Unlink(element);
    element->m_list = this;
    element->m_next = before;
    element->m_prev = before->m_prev;
    if (before->m_prev)
        before->m_prev->m_next = element;
    else
        m_head = element;
    before->m_prev = element;
    ++m_count;
}

// Ignores an element of another list. Removing the head or tail moves m_head or m_tail to the
// neighbour, and the element is not deleted.
void FileElementList::Unlink(CFileElement* element)
{
    if (element->m_list != this)
        return;
    ForgetListing();
    if (element->m_prev)
        element->m_prev->m_next = element->m_next;
    else
        m_head = element->m_next;
    if (element->m_next)
        element->m_next->m_prev = element->m_prev;
    else
        m_tail = element->m_prev;
    element->m_list = nullptr;
    element->m_prev = element->m_next = nullptr;
    --m_count;
}

void FileElementList::DeleteAllChildren()
{
    // Each child takes its key out of the root's map as it is destroyed.
    while (m_head)
        delete m_head;
}

POSITION FileElementList::GetHeadPosition() const
{
    return ToPosition(m_head);
}

POSITION FileElementList::GetTailPosition() const
{
    return ToPosition(m_tail);
}

POSITION FileElementList::NextPosition(POSITION position)
{
    // A null position stays null, so stepping past either end gives null again.
    return position ? ToPosition(FromPosition(position)->m_next) : nullptr;
}

POSITION FileElementList::PrevPosition(POSITION position)
{
    return position ? ToPosition(FromPosition(position)->m_prev) : nullptr;
}

// Returns the element at the position and advances the position; from the tail it becomes null.
CFileElement* FileElementList::GetNext(POSITION& position) const
{
    CFileElement* element = FromPosition(position);
    position = element ? ToPosition(element->m_next) : nullptr;
    return element;
}

CFileElement* FileElementList::GetAt(POSITION position) const
{
    return FromPosition(position);
}

// Expands the source's children before the shallow copy so that the copy sees them. It answers 0
// in every case, null arguments included.
int FileElementList::CopyElementAt(POSITION position, CFileElement* into)
{
    CFileElement* element = FromPosition(position);
    if (!element || !into)
        return 0;
    element->ExpandChildren();
    into->ShallowCopy(*element);
    return 0;
}

// Acts only on an element registered under the key and linked into this list, answering 1 then and
// 0 otherwise. The element is unlinked but not deleted.
int FileElementList::RemoveChild(LONG key)
{
    CFileElement* element = m_root ? m_root->FindRegistered(key) : nullptr;
    if (!element || element->m_list != this)
        return 0;
    Unlink(element);
    NoteBoardChange();
    return 1;
}

// The notice goes out only for a clipboard container that is the root itself.
void FileElementList::NoteBoardChange()
{
    // Only a person puts an entry on a clipboard's board or takes one off.
    if (m_kind == kListClipboard && m_root && static_cast<FileElementList*>(m_root) == this)
        m_root->NoteUserChange();
}

// Answers 0 when the element is linked and 1 for a null element or a key with no registered
// element. It answers 2 when the count gathered by a DoIt walk for the element's clipboard kind is
// above 9; any kind other than a move counts as a copy.
int FileElementList::InsertChild(LONG key, CFileElement* element)
{
    if (!element)
        return 1;
    if (m_kind == kListClipboard) {
        int clipboardKind = element->GetKind() == kKindMoveClip ? kKindMoveClip : kKindCopyClip;
        CCountPinnedAction count(clipboardKind);
        Forward(fslib::Cmd::DoIt, reinterpret_cast<INT_PTR>(&count), 0);
        if (count.GetCount() > 9)
            return 2;
    }
    if (key != -1) {
        CFileElement* before = m_root ? m_root->FindRegistered(key) : nullptr;
        if (!before)
            return 1;
        // A key naming an element outside this list appends instead of inserting.
        if (before->m_list == this)
            InsertBefore(before, element);
        else
            Append(element);
        NoteBoardChange();
        return 0;
    }
    Append(element);
    NoteBoardChange();
    return 0;
}

// Linear scan for the first child whose answer to the command equals the value; null when none
// does.
CFileElement* FileElementList::FindChildByMessage(INT_PTR value, DWORD code) const
{
    for (CFileElement* child = m_head; child; child = child->m_next) {
        if (child->Command(code, 0, 0) == value)
            return child;
    }
    return nullptr;
}

CFileElement* FileElementList::FindChildByName(const CString& name) const
{
    // The host's names are its files' identities, case and all: "a.txt" and "A.txt" are two
    // files, and a lookup that leads to a disk action must never find the other one. Only a
    // drive's letter has no case.
    const bool driveRoot = IsDriveRoot(name.view());
    for (CFileElement* child = m_head; child; child = child->m_next) {
        const CString& childName = child->GetNameRef();
        if (childName == name || (driveRoot && fslib::EqualsNoCase(childName.view(), name.view())))
            return child;
    }
    return nullptr;
}

// The container takes ownership of the categoriser and deletes any earlier one. Null only drops
// the old one and answers 1; otherwise the answer is Bind's.
int FileElementList::Attach(FileCategoriser* categoriser)
{
    // Only a person categorises the drives, or takes the categories away.
    if (m_root)
        m_root->NoteUserChange();
    if (m_attachment.get() != categoriser)
        m_attachment.reset(categoriser);
    if (!categoriser)
        return 1;
    return categoriser->Bind(this);
}

// Used for a categoriser read from a record: it is pointed back at this container but not bound
// again, and no user-change notice is sent.
void FileElementList::KeepAttachment(std::unique_ptr<FileCategoriser> categoriser)
{
    if (categoriser)
        categoriser->SetOwnerList(this);
    m_attachment = std::move(categoriser);
}

// Copies the caller's block into the last stored block of the same name, or into a new block at
// the end, and always answers 0; the caller keeps its own block.
int FileElementList::StoreConfig(const CFileConfigElement& block)
{
    CFileConfigElement* last = nullptr;
    for (auto& stored : m_configs) {
        if (stored->GetName() == block.GetName())
            last = stored.get();
    }
    if (!last) {
        m_configs.push_back(std::make_unique<CFileConfigElement>());
        last = m_configs.back().get();
    }
    last->CopyFrom(block);
    return 0;
}

// Fills the caller's block from the first stored block of its name, answering 0, or answers 1 when
// there is none.
int FileElementList::LoadConfig(CFileConfigElement& block) const
{
    for (auto& stored : m_configs) {
        if (stored->GetName() == block.GetName()) {
            block.CopyFrom(*stored);
            return 0;
        }
    }
    return 1;
}

// Sends the command to each child in order and stops at the first WalkStop. With progress on, each
// child's path may be written, and children failing the exclusion are skipped.
int FileElementList::Forward(DWORD code, INT_PTR first, INT_PTR second)
{
    bool logged = m_root && m_root->GetProgressFlag();
    bool const named = logged && m_root->GetWalkNamesProgress();
    for (CFileElement* child = m_head; child;) {
        // Taken before the visit, so a child that removes itself does not end the walk.
        CFileElement* next = child->m_next;
        if (logged) {
            if (named)
                m_root->WriteProgress(child->GetPath());
            if (!m_root->PassesExclusion(child)) {
                child = next;
                continue;
            }
        }
        if (child->Command(code, first, second) == fslib::WalkStop)
            return fslib::WalkStop;
        child = next;
    }
    return fslib::WalkGoOn;
}

int FileElementList::Command(DWORD code, INT_PTR first, INT_PTR second)
{
    using namespace fslib;
    switch (code) {
    // A child answering 0 that has a parent is unlinked and destroyed. The answer is 1 when any
    // child stays and 0 when the container is left empty.
    case Cmd::PruneEmpty: {
        bool kept = false;
        for (CFileElement* child = m_head; child;) {
            CFileElement* next = child->m_next;
            if (child->Command(code, first, second) == 0 && child->GetParent()) {
                Unlink(child);
                delete child;
            } else {
                kept = true;
            }
            child = next;
        }
        return kept ? 1 : 0;
    }
    case Cmd::Categorise:
    case Cmd::CategoriseFolders:
    case Cmd::DoIt:
    case Cmd::Update:
        return Forward(code, first, second);
    // The container orders itself with its stored mode before its children sort theirs.
    case Cmd::Sort:
        Sort(m_sortMode);
        return Forward(code, first, second);
    // Only stores the mode and the date selector for the next Sort.
    case Cmd::SetSort:
        m_sortMode = int(first);
        m_dateSelector = int(second);
        return 0;
    case Cmd::IsCategorised:
        return m_kind == kListCategorised ? 1 : 0;
    // `first` points to where the match goes (it may be null) and `second` to a NUL-ended name: 0
    // when found, 1 when not found or when no name is given. Unlike FindChildByName, case is
    // ignored here.
    case Cmd::FindByDisplayName: {
        auto** out = reinterpret_cast<CFileElement**>(first);
        const char* name = reinterpret_cast<const char*>(second);
        if (!name)
            return 1;
        for (CFileElement* child = m_head; child; child = child->m_next) {
            if (EqualsNoCase(child->GetDisplayNameRef().view(), name)) {
                if (out)
                    *out = child;
                return 0;
            }
        }
        return 1;
    }
    default:
        return 1;
    }
}

void FileElementList::Sort(int mode)
{
    // Empty lists and unknown modes are left as they are.
    if (!m_head || (mode != kSortByName && mode != kSortByDate && mode != kSortByKindThenName))
        return;
    std::vector<CFileElement*> children;
    children.reserve(m_count);
    for (CFileElement* child = m_head; child; child = child->m_next)
        children.push_back(child);
    auto byName = [](const CFileElement* a, const CFileElement* b) {
        return fslib::CompareNoCase(a->GetDisplayNameRef().view(), b->GetDisplayNameRef().view()) < 0;
    };
    // A refresh sorts every folder it reads again, and most are in order already: those keep
    // their links.
    auto order = [&](auto less) {
        if (std::is_sorted(children.begin(), children.end(), less))
            return false;
        std::stable_sort(children.begin(), children.end(), less);
        return true;
    };
    bool reordered = false;
    if (mode == kSortByName) {
        reordered = order(byName);
    } else if (mode == kSortByDate) {
        // Whole seconds, as calendar times compare.
        int selector = m_dateSelector;
        // FILETIME counts 100 ns ticks, so 130000000000000000 and 130000000004000000 both give
        // 13000000000 seconds; the two compare equal and the stable sort keeps their order.
        auto seconds = [selector](const CFileElement* e) {
            FILETIME t = e->GetFileTime(selector);
            return ((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000000u;
        };
        reordered = order([&](const CFileElement* a, const CFileElement* b) { return seconds(a) < seconds(b); });
    } else {
        // Lower kinds come first, so drives (1) come before files (2); within a kind the display
        // names are compared without case.
        reordered = order([&](const CFileElement* a, const CFileElement* b) {
            if (a->GetKind() != b->GetKind())
                return a->GetKind() < b->GetKind();
            return byName(a, b);
        });
    }
    if (!reordered)
        return;
    // Relinks from head to tail in the new order; m_count and each element's m_list do not change.
    CFileElement* previous = nullptr;
    for (CFileElement* child : children) {
        child->m_prev = previous;
        child->m_next = nullptr;
        if (previous)
            previous->m_next = child;
        previous = child;
    }
    m_head = children.front();
    m_tail = children.back();
}

// Counts directories at every level whose children container already exists; unlike GetTotalSize
// it calls no ExpandChildren.
int FileElementList::CountFolders() const
{
    int count = 0;
    for (CFileElement* child = m_head; child; child = child->m_next) {
        if (child->IsDirectory())
            ++count;
        if (FileElementList* children = child->GetChildList())
            count += children->CountFolders();
    }
    return count;
}

// Sums sizes depth first, calling ExpandChildren on each folder that is not a link before it adds
// the sizes of that folder's children.
ULONGLONG FileElementList::GetTotalSize()
{
    ULONGLONG total = 0;
    for (CFileElement* child = m_head; child; child = child->m_next) {
        // A link to a folder is counted as itself; its target is not walked.
        if (child->IsDirectory() && !(child->GetAttributes() & FILE_ATTRIBUTE_REPARSE_POINT))
            child->ExpandChildren();
        total += child->GetSize();
        if (FileElementList* children = child->GetChildList())
            total += children->GetTotalSize();
    }
    return total;
}

// Loading needs the root's archive type, and any other archive is failed with badClass.
void FileElementList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    if (ZyArchive* zar = ZyArchive::From(ar))
        Load(*zar);
    else
        ar.Fail(CArchive::badClass);
}

// The record holds the child count, then each child's class tag and record, then the block count
// and the blocks, then a 0 or 1 categoriser flag. A flag of 1 is followed by the mode, sub-mode,
// date selector and the categoriser's own record, and Load reads them in the same order.
void FileElementList::Store(CArchive& ar) const
{
    ar.WriteCount(m_count);
    for (CFileElement* child = m_head; child; child = child->m_next) {
        ar << child->GetRecordTag();
        child->Store(ar);
    }
    ar.WriteCount(m_configs.size());
    for (auto& block : m_configs)
        ar.WriteObject(block.get());
    ar << DWORD(m_attachment ? 1 : 0);
    if (m_attachment) {
        ar << DWORD(m_attachment->GetMode()) << DWORD(m_attachment->GetSubMode())
           << DWORD(m_attachment->GetDateSelector());
        m_attachment->Store(ar);
    }
}

void FileElementList::Load(ZyArchive& zar)
{
    CArchive& ar = zar.Archive();
    // Leave is called even when Enter fails; after this point the guard calls it on every return.
    if (!zar.Enter()) {
        zar.Leave();
        return;
    }
    struct Leave {
        ZyArchive& zar;
        ~Leave() { zar.Leave(); }
    } leave { zar };

    DWORD_PTR count = ar.ReadCount();
    // Each record takes at least 85 bytes, so a count of 1000 needs 85000 bytes left before any
    // element is made.
    if (zar.Failed() || !ar.EnsureAvailable(ULONGLONG(count) * kMinElementRecord))
        return;
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD tag = 0;
        ar >> tag;
        if (zar.Failed())
            return;
        CFileElement* child = NewElementForTag(tag);
        if (!child) {
            zar.Fail("an element record has an unknown class tag");
            return;
        }
        // Linked before its record is read, so a child whose record fails partway still belongs to
        // this container.
        Append(child);
        child->Load(zar);
        if (zar.Failed())
            return;
        // The parent is found by key: one that names another folder than this one would put the
        // element's path, and every disk action on it, somewhere else.
        if (child->GetParentKey() != m_ownerKey) {
            zar.Fail("an element's parent key names another folder than the one holding it");
            return;
        }
        if (!IsStoredNameOfKind(child->GetKind(), child->GetNameRef().view())) {
            zar.Fail("an element's name is not a plain name");
            return;
        }
    }

    DWORD_PTR blocks = ar.ReadCount();
    if (zar.Failed() || !ar.EnsureAvailable(ULONGLONG(blocks) * 2))
        return;
    for (DWORD_PTR i = 0; i < blocks; ++i) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CFileConfigElement));
        if (zar.Failed())
            return;
        if (!object) {
            zar.Fail("a configuration block is missing");
            return;
        }
        // A block stored once may be referred to again; it can have only one owner.
        if (!zar.ClaimObject(object)) {
            zar.Fail("a configuration block is stored twice");
            return;
        }
        // From here this container owns the block.
        m_configs.emplace_back(static_cast<CFileConfigElement*>(object));
    }

    DWORD attached = 0;
    ar >> attached;
    if (zar.Failed())
        return;
    if (attached > 1) {
        zar.Fail("the categoriser flag is neither 0 nor 1");
        return;
    }
    if (attached == 1) {
        DWORD mode = 0, subMode = 0, dateSelector = 0;
        ar >> mode >> subMode >> dateSelector;
        if (zar.Failed())
            return;
        // The mode, sub-mode and date selector are set before the categoriser reads its own
        // record, which is handed this container.
        auto categoriser = std::make_unique<FileCategoriser>(int(mode));
        categoriser->SetSubMode(int(subMode));
        categoriser->SetDateSelector(int(dateSelector));
        categoriser->Load(zar, this);
        if (zar.Failed())
            return;
        // Goes through KeepAttachment rather than Attach, so loading sends no user-change notice
        // and does not bind the categoriser again.
        KeepAttachment(std::move(categoriser));
    }
}
