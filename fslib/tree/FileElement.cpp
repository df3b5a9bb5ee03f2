#include "fslib/PlatformTypes.h"
#include "fslib/tree/FileElement.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DoItAction.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/types/FileAssociation.h"
#include "fslib/categorised/FileCategoriser.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/database/LargeBlocks.h"
#include "fslib/util/TextCase.h"
#include "fslib/database/ZyArchive.h"

#include "platform/core/CArchive.h"
#include "platform/core/Characters.h"
#include "platform/core/TextEncoding.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"

#include <ctime>
#include <vector>

IMPLEMENT_SERIAL(CFileElement, CObject, 1)

void* CFileElement::operator new(std::size_t bytes)
{
    return fslib::AllocateElement(bytes);
}

void CFileElement::operator delete(void* block, std::size_t bytes) noexcept
{
    fslib::FreeElement(block, bytes);
}

CFileElement::CFileElement() = default;

CFileElement::CFileElement(const WIN32_FIND_DATA& find, CFileElement* parent, FileSystemRoot* root)
    : m_attributes(find.dwFileAttributes)
    , m_creation(find.ftCreationTime)
    , m_access(find.ftLastAccessTime)
    , m_write(find.ftLastWriteTime)
    , m_sizeLow(find.nFileSizeLow)
    , m_sizeHigh(find.nFileSizeHigh)
    , m_name(find.cFileName)
    , m_root(root)
    , m_parentKey(GetKeyOf(parent))
    , m_kind(kKindFile)
{
    MakeDisplayName();
    RegisterNew();
}

CFileElement::CFileElement(int kind, const CString& text, CFileElement* parent, FileSystemRoot* root)
    : m_root(root)
    , m_parentKey(GetKeyOf(parent))
    , m_kind(kind)
{
    RegisterNew();
    m_name = text;
    switch (kind) {
    case kKindDrive:
        break;
    case kKindFile:
    case kKindCategorised: {
        MakeDisplayName();
        CString path = GetPath();
        DWORD attributes = ::GetFileAttributes(path);
        if (attributes != INVALID_FILE_ATTRIBUTES)
            m_attributes = attributes;
        ReadFindData(path);
        break;
    }
    case kKindVirtual:
        m_attributes |= FILE_ATTRIBUTE_DIRECTORY;
        break;
    default:
        // The clipboard kinds: the text is a full path.
        ReadFindData(text);
        break;
    }
    MakeDisplayName();
}

CFileElement::~CFileElement()
{
    if (m_list)
        m_list->Unlink(this);
    if (m_shallowCopy)
        return;
    if (m_root && m_key >= 0 && m_root->FindRegistered(m_key) == this)
        m_root->RemoveKey(m_key);
    delete m_children;
}

void CFileElement::RegisterNew()
{
    if (m_root)
        m_root->RegisterElement(this, -1);
}

void CFileElement::SetTimes(FILETIME creation, FILETIME access, FILETIME write)
{
    m_creation = creation;
    m_access = access;
    m_write = write;
}

void CFileElement::SetSize(ULONGLONG size)
{
    m_sizeLow = DWORD(size);
    m_sizeHigh = DWORD(size >> 32);
}

void CFileElement::SetName(const CString& name)
{
    // Its folder's last listing knew it by the old name.
    if (m_list)
        m_list->ForgetListing();
    m_name = name;
    MakeDisplayName();
}

FileElementList* CFileElement::GetChildren()
{
    ExpandChildren();
    return m_children;
}

FileElementList* CFileElement::MakeChildList(int kind)
{
    if (!m_children)
        m_children = new FileElementList(kind, m_root, this);
    return m_children;
}

int CFileElement::ExpandChildren()
{
    if (m_children) {
        if (m_refresh)
            Refresh();
        return 0;
    }
    m_children = new FileElementList(kListFolder, m_root, this);
    if (m_kind == kKindVirtual)
        return 0;
    const CString path = GetPath(true);
    // A drive that does not answer would hold this thread for as long as it hangs: the folder
    // stays empty, marked to be read once the drive answers.
    if (!DriveRootAnswers(path)) {
        m_refresh = true;
        return 1;
    }
    // What a test of the disk found before is found again from the children, now read.
    m_subfolderState = 0;
    m_children->ScanFolder(path);
    return 0;
}

static bool ReadDriveLabel(const CString& root, CString& label)
{
    char buffer[256] = {};
    if (!::GetVolumeInformation(root, buffer, sizeof buffer, nullptr, nullptr, nullptr, nullptr, 0))
        return false;
    label = buffer;
    return true;
}

static CString LabelForDisplay(CString label)
{
    label.MakeLower();
    if (!label.IsEmpty())
        label.SetAt(0, fslib::AsciiUpper(label.GetAt(0)));
    return label;
}

int CFileElement::Refresh()
{
    if (!m_children) {
        m_refresh = false;
        m_subfolderState = 0;
        return 0;
    }
    const CString path = m_kind == kKindDrive || m_kind == kKindFile ? GetPath(true) : CString();
    // Reading a drive that does not answer would hold this thread for as long as it hangs: what
    // is known of it stays as it is, still marked to be read once the drive answers.
    if (!DriveRootAnswers(path)) {
        m_refresh = true;
        return 1;
    }
    m_refresh = false;
    int answer = 0;
    // The sub-folder test holds while the folder lists the same children: kept, the tree (and the
    // database it is saved to) stays as it was when nothing on the disk changed.
    bool childrenChanged = true;
    if (m_kind == kKindDrive || m_kind == kKindFile)
        childrenChanged = m_children->RescanFolder(path);
    if (childrenChanged)
        m_subfolderState = 0;
    if (m_kind == kKindDrive && !m_name.IsEmpty()) {
        CString display = CString(m_name.GetAt(0)) + ": ";
        CString label;
        if (ReadDriveLabel(m_name, label))
            display += LabelForDisplay(label);
        else
            answer = 1;
        SetDisplayName(display);
    }
    if (m_kind == kKindVirtual && m_root)
        m_root->ScanUserFolder(this, m_children);
    return answer;
}

bool CFileElement::UpdateListing()
{
    MarkForRefresh();
    if (m_kind == kKindDrive)
        MakeDisplayName();
    Refresh();
    // A drive that does not answer is passed over whole; the pass goes on to the others.
    return !IsMarkedForRefresh();
}

int CFileElement::RemoveAndDelete()
{
    CFileElement* parent = GetParent();
    int held = 0;
    if (parent && parent->m_children && m_list == parent->m_children)
        held = parent->m_children->RemoveChild(m_key);
    if (m_root && !m_shallowCopy && m_root->FindRegistered(m_key) == this)
        m_root->RemoveKey(m_key);
    // An element that is still listed somewhere (a top-level one) leaves that list too as it
    // is destroyed, so no list keeps a dangling entry.
    delete this;
    return held;
}

std::uintptr_t CFileElement::GetLargeIcon()
{
    if (IsDirectory() && m_kind == kKindCategorised)
        return fslib::Host().LoadHostIcon(fslib::kCategorisedFolderIcon);
    if (IsDirectory() && m_kind == kKindVirtual)
        return fslib::Host().LoadHostIcon(fslib::kVirtualFolderIcon);
    return TheFileAssociation().GetIcon(GetPath(), IsDirectory(), false);
}

std::uintptr_t CFileElement::GetSmallIcon()
{
    if (IsDirectory() && m_kind == kKindCategorised)
        return fslib::Host().LoadHostIcon(fslib::kCategorisedFolderIcon);
    return TheFileAssociation().GetIcon(GetPath(), IsDirectory(), true);
}

void CFileElement::ReleaseIcon(std::uintptr_t icon)
{
    // Drive folders show the host's own icon when large and the cache's folder icon when small:
    // only the host's is destroyed, what the cache keeps stays with it.
    if (IsDirectory() && (m_kind == kKindCategorised || m_kind == kKindVirtual) && !TheFileAssociation().Holds(icon))
        fslib::Host().DestroyHostIcon(icon);
    else
        TheFileAssociation().ReleaseIcon(GetPath(), IsDirectory());
}

int CFileElement::GetDepth() const
{
    int depth = 0;
    for (const CFileElement* parent = GetParent(); parent; parent = parent->GetParent())
        ++depth;
    return depth;
}

CFileElement* CFileElement::GetParent() const
{
    if (m_parentKey == -1 || !m_root)
        return nullptr;
    return m_root->FindRegistered(m_parentKey);
}

CString CFileElement::GetPath(bool trailingBackslash, const CFileElement* start) const
{
    // The chain from this element up to its top ancestor.
    std::vector<const CFileElement*> chain;
    for (const CFileElement* element = this; element; element = element->GetParent()) {
        chain.push_back(element);
        if (element == start)
            break;
    }
    if (start && chain.back() != start)
        start = nullptr; // not an ancestor: start at the top as without one
    CString path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CFileElement* element = *it;
        const CString& name = element->GetNameRef();
        path += name;
        bool hasSeparator = name.Find('\\') >= 0 || name.Find('/') >= 0;
        if (!hasSeparator && (trailingBackslash || element != this))
            path += '\\';
    }
    return path;
}

CString CFileElement::GetExtension() const
{
    int dot = m_name.ReverseFind('.');
    return dot < 0 ? CString() : m_name.Mid(dot);
}

static CString FormatLocalTime(FILETIME time, const char* format)
{
    std::timespec unix = UnixFromFileTime(time);
    std::time_t seconds = unix.tv_sec;
    std::tm local {};
    if (!localtime_r(&seconds, &local))
        return {};
    char buffer[128] = {};
    std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return CString(buffer, int(length));
}

CString CFileElement::GetAccessDateText() const
{
    return FormatLocalTime(m_access, "%a, %b %d, %Y");
}

CString CFileElement::GetCreationTimeText() const
{
    return FormatLocalTime(m_creation, "%a, %b %d, %Y %H:%M:%S");
}

CString CFileElement::GetWriteTimeText() const
{
    return FormatLocalTime(m_write, "%a, %b %d, %Y %H:%M:%S");
}

FILETIME CFileElement::GetFileTime(int selector) const
{
    switch (selector) {
    case 1:
        return m_write;
    case 2:
        return m_access;
    default:
        return m_creation;
    }
}

UINT CFileElement::GetDriveType() const
{
    CString path = GetPath();
    if (path.GetLength() <= 2 || path.GetAt(1) != ':')
        return DRIVE_UNKNOWN;
    return DriveTypeOfRoot(path);
}

CFileFilter* CFileElement::GetFilter() const
{
    return m_root ? m_root->GetFilter() : nullptr;
}

DWORD CFileElement::GetKindColour(int) const
{
    switch (m_kind) {
    case kKindVirtual:
        return 0xFF0000;
    case kKindCategorised:
        return 0xFF00FF;
    default:
        return 0x282828;
    }
}

BOOL CFileElement::PathStartsWith(const CString& text) const
{
    return fslib::StartsWithNoCase(GetPath().view(), text.view());
}

BOOL CFileElement::IsInside(const CFileElement* ancestor) const
{
    if (!ancestor)
        return FALSE;
    LONG key = ancestor->GetKey();
    for (CFileElement* parent = GetParent(); parent; parent = parent->GetParent()) {
        if (parent->GetKey() == key || parent->Command(fslib::Cmd::GetReferredKey, 0, 0) == key)
            return TRUE;
    }
    return FALSE;
}

BOOL CFileElement::HasSubfolders()
{
    if (m_subfolderState == 1)
        return FALSE;
    if (m_subfolderState == 2)
        return TRUE;
    if (m_children) {
        for (POSITION pos = m_children->GetHeadPosition(); pos;) {
            if (m_children->GetNext(pos)->IsDirectory()) {
                m_subfolderState = 2;
                return TRUE;
            }
        }
        m_subfolderState = 1;
        return FALSE;
    }
    // Not known either way while the drive does not answer: asked again once it does.
    const CString path = GetPath(true);
    if (!DriveRootAnswers(path))
        return FALSE;
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(path + "*.*", &find);
    if (search == INVALID_HANDLE_VALUE) {
        m_subfolderState = 1;
        return FALSE;
    }
    BOOL found = FALSE;
    do {
        CString name = find.cFileName;
        if (name == "." || name == "..")
            continue;
        if (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            found = TRUE;
            break;
        }
    } while (::FindNextFile(search, &find));
    ::FindClose(search);
    m_subfolderState = found + 1;
    return found;
}

int CFileElement::Command(DWORD code, INT_PTR first, INT_PTR second)
{
    using namespace fslib;
    switch (code) {
    case Cmd::AddFolder: {
        if (!IsDirectory() || !first)
            return 1;
        CString name = reinterpret_cast<const char*>(first);
        // A name that is no plain folder name could land the folder elsewhere: refused.
        if (!win32::IsValidNewWindowsName(name.view()))
            return 1;
        // No operation makes a path that does not fit the MAX_PATH fields the others keep.
        if ((GetPath(true) + name).GetLength() >= int(MAX_PATH))
            return 1;
        if (!::CreateDirectory(GetPath(true) + name, nullptr))
            return 1;
        Refresh();
        // Only a person asks for a new folder.
        if (m_root)
            m_root->NoteUserChange();
        return 0;
    }
    case Cmd::PruneEmpty:
        if (!IsDirectory())
            return 1;
        return m_children ? m_children->Command(code, first, second) : 0;
    case Cmd::Categorise: {
        auto* categoriser = reinterpret_cast<FileCategoriser*>(first);
        if (!categoriser)
            return 1;
        // A link to a folder is reported but not walked into: it may lead off the drive or back
        // up the tree.
        if (!IsDirectory() || IsFolderLink(m_attributes))
            return categoriser->Command(Cmd::AddToCategory, reinterpret_cast<INT_PTR>(this), 0);
        ExpandChildren();
        categoriser->Command(Cmd::AddToCategory, reinterpret_cast<INT_PTR>(this), 0);
        return m_children ? m_children->Command(code, first, second) : 0;
    }
    case Cmd::CategoriseFolders: {
        auto* categoriser = reinterpret_cast<FileCategoriser*>(first);
        if (!IsDirectory() || !categoriser)
            return 0;
        if (IsFolderLink(m_attributes))
            return categoriser->Command(Cmd::CategoriseFolders, reinterpret_cast<INT_PTR>(this), 0) == WalkStop ? WalkStop : 0;
        MarkForRefresh();
        ExpandChildren();
        if (categoriser->Command(Cmd::CategoriseFolders, reinterpret_cast<INT_PTR>(this), 0) == WalkStop)
            return WalkStop;
        return m_children ? m_children->Command(code, first, second) : 0;
    }
    case Cmd::ToCopyClipboard:
        if (m_kind != kKindMoveClip)
            return 1;
        m_kind = kKindCopyClip;
        return 0;
    case Cmd::ToMoveClipboard:
        if (m_kind != kKindCopyClip)
            return 1;
        m_kind = kKindMoveClip;
        return 0;
    case Cmd::DoIt: {
        auto* action = reinterpret_cast<CDoItAction*>(first);
        if (!action)
            return 1;
        // A link to a folder is acted on but not walked into: it may lead back up the tree, and
        // two such links in a folder would make the walk grow without end.
        if (IsDirectory() && action->DescendFolders() && !IsFolderLink(m_attributes)) {
            ExpandChildren();
            if (int answer = action->Action(this))
                return answer;
            return m_children ? m_children->Command(code, first, second) : 0;
        }
        return action->Action(this);
    }
    case Cmd::Sort:
        if (m_children)
            m_children->Command(code, first, second);
        return 0;
    case Cmd::Update:
        if (IsDirectory() && UpdateListing() && m_children)
            m_children->Command(code, first, second);
        return 1;
    case Cmd::IsCategorised:
        return m_kind == kKindCategorised ? 1 : 0;
    case Cmd::DragEffect:
        return first ? 1 : 2;
    case Cmd::GetKey:
    case Cmd::GetReferredKey:
        return m_key;
    case Cmd::CanMove:
        return (m_kind == kKindDrive || m_parentKey == -1) ? 0 : 1;
    default:
        // '>Srt', '?Nam', '-Del', '+Cat' and unknown codes.
        return 1;
    }
}

POSITION CFileElement::GetFirstChildPosition() const
{
    return m_children ? m_children->GetHeadPosition() : nullptr;
}

POSITION CFileElement::GetLastChildPosition() const
{
    return m_children ? m_children->GetTailPosition() : nullptr;
}

POSITION CFileElement::NextPosition(POSITION position) const
{
    return FileElementList::NextPosition(position);
}

POSITION CFileElement::PrevPosition(POSITION position) const
{
    return FileElementList::PrevPosition(position);
}

int CFileElement::CopyElementAt(POSITION position, CFileElement* into)
{
    return m_children ? m_children->CopyElementAt(position, into) : 0;
}

CFileElement* CFileElement::AddChild(CFileElement* element)
{
    if (!element)
        return nullptr;
    // Without a container the folder is scanned first; the scan may already have found the new
    // item on disk, so the name check below runs in either case and no item is listed twice.
    if (!m_children)
        ExpandChildren();
    if (m_kind != kKindFile)
        m_subfolderState = 0;
    // The same file is the same exact name; one differing in case is another file.
    CFileElement* existing = m_children->FindChildByName(element->GetNameRef());
    if (existing && existing != element) {
        if (existing->IsDirectory()) {
            delete element;
            return existing;
        }
        existing->RemoveAndDelete();
    }
    if (existing != element)
        m_children->Append(element);
    MarkForRefresh();
    return element;
}

void CFileElement::ShallowCopy(const CFileElement& other)
{
    if (&other == this)
        return;
    if (!m_shallowCopy) {
        if (m_root && m_key >= 0 && m_root->FindRegistered(m_key) == this)
            m_root->RemoveKey(m_key);
        delete m_children;
    }
    m_attributes = other.m_attributes;
    m_creation = other.m_creation;
    m_access = other.m_access;
    m_write = other.m_write;
    m_sizeLow = other.m_sizeLow;
    m_sizeHigh = other.m_sizeHigh;
    m_name = other.m_name;
    SetDisplayName(other.GetDisplayNameRef());
    m_subfolderState = other.m_subfolderState;
    m_parentKey = other.m_parentKey;
    m_children = other.m_children;
    m_root = other.m_root;
    m_key = other.m_key;
    m_kind = other.m_kind;
    m_refresh = false;
    m_shallowCopy = true;
}

bool CFileElement::ReadFindData(const CString& path)
{
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(path, &find);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    const bool changed = m_attributes != find.dwFileAttributes || CompareFileTime(&m_write, &find.ftLastWriteTime) != 0
        || m_sizeLow != find.nFileSizeLow || m_sizeHigh != find.nFileSizeHigh;
    m_attributes = find.dwFileAttributes;
    m_creation = find.ftCreationTime;
    m_access = find.ftLastAccessTime;
    m_write = find.ftLastWriteTime;
    m_sizeLow = find.nFileSizeLow;
    m_sizeHigh = find.nFileSizeHigh;
    if (changed)
        NoteChange(fslib::TreeChange::Changed);
    return true;
}

void CFileElement::NoteChange(fslib::TreeChange change) const
{
    if (m_root && !m_shallowCopy)
        m_root->NoteTreeChange(change, m_key, m_parentKey);
}

// A name with a small letter (of any script) anywhere but at its end is shown as it is.
static bool KeepsItsCase(std::string_view text)
{
    if (text.empty())
        return true;
    for (std::size_t at = 0; at < text.size();) {
        const tarvik::Utf8Character character = tarvik::ReadUtf8(text, at);
        at += character.length == 0 ? 1 : character.length;
        if (at < text.size() && character.length != 0 && tarvik::IsLowerCaseLetter(character.code))
            return true;
    }
    return false;
}

CString CFileElement::TitleCaseName(const CString& name)
{
    std::string_view text = name.view();
    if (KeepsItsCase(text))
        return name;
    // Character by character: a capital of any script is lowered whole, never split in its bytes.
    std::string out;
    out.reserve(text.size());
    bool raise = true;
    for (std::size_t at = 0; at < text.size();) {
        const tarvik::Utf8Character character = tarvik::ReadUtf8(text, at);
        if (character.length == 0) {
            out += text[at++];
            raise = false;
            continue;
        }
        at += character.length;
        char32_t code = tarvik::LowerCaseOf(character.code);
        if (raise)
            code = tarvik::UpperCaseOf(code);
        raise = code == U' ' || code == U'\\' || code == U'/';
        tarvik::AppendUtf8(out, code);
    }
    return CString(std::move(out));
}

void CFileElement::MakeDisplayName()
{
    CString display;
    if (m_kind == kKindDrive && !m_name.IsEmpty()) {
        display = CString(m_name.GetAt(0)) + ": ";
        // A drive that does not answer keeps the name its letter gives and the attributes it had.
        if (const auto facts = ReadDriveRootFacts(m_name)) {
            if (facts->type == DRIVE_REMOVABLE) {
                m_attributes = FILE_ATTRIBUTE_DIRECTORY;
            } else {
                if (facts->attributes != INVALID_FILE_ATTRIBUTES)
                    m_attributes = facts->attributes;
                if (facts->labelRead)
                    display += LabelForDisplay(facts->label);
            }
        }
    } else if (m_kind == kKindVirtual || KeepsItsCase(m_name.view())) {
        // Most names are shown as they are: no copy is made of them (a home holds many thousands).
        SetDisplayName(CString());
        return;
    } else {
        display = TitleCaseName(m_name);
    }
    SetDisplayName(display);
}

void CFileElement::SetDisplayName(const CString& display)
{
    if (display.IsEmpty() || display == m_name) {
        if (m_extras)
            m_extras->displayName.Empty();
        return;
    }
    MadeExtras().displayName = display;
}

CFileElement::Extras& CFileElement::MadeExtras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

namespace {

// The settings of every element that has none: all unset.
CFileElementConfig& UnsetElementConfig()
{
    static CFileElementConfig unset;
    return unset;
}

} // namespace

const CFileElementConfig& CFileElement::GetConfig() const
{
    return m_extras ? m_extras->config : UnsetElementConfig();
}

void CFileElement::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    // Elements load only through their root's archive, which registers them.
    if (ZyArchive* zar = ZyArchive::From(ar))
        Load(*zar);
    else
        ar.Fail(CArchive::badClass);
}

void CFileElement::Store(CArchive& ar) const
{
    StoreBase(ar);
}

void CFileElement::Load(ZyArchive& ar)
{
    LoadBase(ar);
}

void CFileElement::StoreBase(CArchive& ar) const
{
    ar << DWORD(m_kind) << m_key << m_attributes;
    ar << m_creation.dwLowDateTime << m_creation.dwHighDateTime;
    ar << m_access.dwLowDateTime << m_access.dwHighDateTime;
    ar << m_write.dwLowDateTime << m_write.dwHighDateTime;
    ar << m_sizeLow << m_sizeHigh;
    ar << m_name;
    ar << DWORD(m_subfolderState) << m_parentKey;
    // Storing only reads the settings.
    const_cast<CFileElementConfig&>(GetConfig()).Serialize(ar);
    ar << DWORD(m_children ? 1 : 0);
    if (m_children)
        m_children->Store(ar);
}

void CFileElement::LoadBase(ZyArchive& zar)
{
    CArchive& ar = zar.Archive();
    m_root = zar.GetRoot();
    DWORD kind = 0, subfolderState = 0;
    ar >> kind >> m_key >> m_attributes;
    if (m_root && !zar.IsShadow())
        m_root->PrefetchKey(m_key);
    ar >> m_creation.dwLowDateTime >> m_creation.dwHighDateTime;
    ar >> m_access.dwLowDateTime >> m_access.dwHighDateTime;
    ar >> m_write.dwLowDateTime >> m_write.dwHighDateTime;
    ar >> m_sizeLow >> m_sizeHigh;
    ar >> m_name;
    m_kind = int(kind);
    if (zar.Failed())
        return;
    MakeDisplayName();
    ar >> subfolderState >> m_parentKey;
    m_subfolderState = int(subfolderState);
    if (zar.Failed())
        return;
    // Keys come from a counter, and a parent always exists before its children, so a parent
    // key is below the element's own: anything else would let the parent chain loop.
    if (m_key < 0 || (m_parentKey != -1 && (m_parentKey < 0 || m_parentKey >= m_key))) {
        zar.Fail("an element has an impossible key or parent key");
        return;
    }
    if (!zar.IsShadow() && m_root && !m_root->RegisterLoaded(this, zar))
        return;
    CFileElementConfig config;
    config.Serialize(ar);
    if (!(config == UnsetElementConfig()))
        MadeExtras().config = config;
    DWORD hasChildren = 0;
    ar >> hasChildren;
    if (zar.Failed())
        return;
    if (hasChildren > 1) {
        zar.Fail("an element's children flag is neither 0 nor 1");
        return;
    }
    if (hasChildren == 1) {
        m_children = new FileElementList(kListFolder, m_root, this);
        m_children->Load(zar);
    }
}

bool fslib::IsWholeDrive(const CFileElement& element)
{
    return element.GetKind() == kKindDrive || (element.GetParent() == nullptr && element.GetKind() != kKindVirtual);
}
