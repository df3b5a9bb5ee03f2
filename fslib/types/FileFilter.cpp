/*
 * Keeps the set of file extensions a tree accepts, each with a description. The set is stored
 * twice: in insertion order in m_entries, and in m_index, which maps an upper-case key to that
 * entry's index. The constructor opens the registry and seeds the set with a default list.
 * AcceptsName is the check run for every listed file. Walking positions are 1-based indexes cast
 * to POSITION, so a null position ends the walk. Serialize writes the accept-all flag, then the
 * count, then each entry.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/types/FileFilter.h"

#include "fslib/util/PathText.h"
#include "fslib/util/TextCase.h"

#include "platform/core/CArchive.h"

IMPLEMENT_SERIAL(CFileFilterElement, CObject, 1)
IMPLEMENT_SERIAL(CFileFilter, CObject, 1)

namespace {

constexpr const char* kDefaultExtensions[] = {
    ".bmp",
    ".doc",
    ".exe",
    ".gif",
    ".ppt",
    ".rtf",
    ".tif",
    ".txt",
    ".wmf",
    ".wri",
    ".xls",
    ".jpg",
    ".pcx",
    ".tga",
    ".ppm",
    ".lnk",
    ".html",
    ".htm",
    ".asp",
    ".url",
    ".dib",
    ".rle",
    ".png",
    ".cdr",
    ".drw",
    ".eps",
    ".ini",
    ".mod",
    ".wb1",
    ".wdb",
    ".wk1",
    ".wks",
    ".wpd",
    ".wps",
    ".wq1",
    ".wq2",
    ".xlc",
};

} // namespace

CFileFilterElement::CFileFilterElement(const CString& extension, const CString& description)
    : m_extension(extension)
    , m_description(description)
{
    // An empty description is looked up in a registry opened just for this entry.
    if (m_description.IsEmpty()) {
        FileTypeRegistry registry;
        registry.Open();
        m_description = registry.GetDescription(m_extension);
    }
}

void CFileFilterElement::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_extension << m_description;
    else
        ar >> m_extension >> m_description;
}

CFileFilter::CFileFilter()
{
    m_registry.Open();
    // A duplicate in the list is skipped by AddExtension, not added twice.
    for (const char* extension : kDefaultExtensions)
        AddExtension(extension, "");
}

CFileFilter::~CFileFilter()
{
    RemoveAll();
    m_registry.Close();
}

std::string CFileFilter::KeyOf(const CString& extension)
{
    // Only ASCII letters are raised, so other characters must match exactly as written.
    return fslib::ToUpperAscii(extension.view());
}

int CFileFilter::AddExtension(const CString& nameOrExtension, const CString& description)
{
    CString extension = GetExtensionFromPath(nameOrExtension);
    // Returns 1 for "not added" and 0 for "added", here and in AddElement.
    if (extension.IsEmpty())
        return 1;
    // Stored in upper case, so ".txt" and ".TXT" become a single entry.
    extension.MakeUpper();
    if (m_index.contains(KeyOf(extension)))
        return 1;
    CString text = description.IsEmpty() ? m_registry.GetDescription(extension) : description;
    auto entry = std::make_unique<CFileFilterElement>(extension, text);
    // AddElement moves from the entry only when it adds it; when it refuses, the caller still
    // holds the entry.
    return AddElement(entry);
}

int CFileFilter::AddElement(std::unique_ptr<CFileFilterElement>& entry)
{
    if (!entry)
        return 1;
    std::string key = KeyOf(entry->GetExtensionRef());
    if (m_index.contains(key))
        return 1;
    // The stored value stays valid because entries are only ever appended or cleared all at once.
    m_index.emplace(std::move(key), m_entries.size());
    m_entries.push_back(std::move(entry));
    return 0;
}

int CFileFilter::Accepts(const CString& name) const
{
    return AcceptsName(name.view()) ? 1 : 0;
}

bool CFileFilter::AcceptsName(std::string_view name) const
{
    if (m_acceptAll)
        return true;
    // The extension as path splitting gives it: the last dot after the last separator.
    const auto lastSeparator = name.find_last_of("\\/");
    // A dot before the last separator belongs to a folder name. For example, "C:\a.b\file" is
    // rejected, while "notes.txt" looks up ".TXT".
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || (lastSeparator != std::string_view::npos && dot < lastSeparator))
        return false;
    // Most extensions fit the string's own buffer: a scan asks for every file it lists.
    std::string key(name.substr(dot));
    for (char& c : key)
        c = fslib::AsciiUpper(c);
    return m_index.contains(key);
}

int CFileFilter::RemoveAll()
{
    m_entries.clear();
    m_index.clear();
    return 1;
}

POSITION CFileFilter::GetStartPosition() const
{
    // Position 1 is the first entry; an empty filter starts at null.
    return m_entries.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(1));
}

POSITION CFileFilter::GetNextPosition(POSITION position) const
{
    auto index = reinterpret_cast<std::uintptr_t>(position);
    // The last entry's position, equal to the size, gives null and ends the walk. With three
    // entries, the walk runs 1, 2, 3, then null.
    if (index == 0 || index >= m_entries.size())
        return nullptr;
    return reinterpret_cast<POSITION>(index + 1);
}

CFileFilterElement* CFileFilter::GetElementAt(POSITION position) const
{
    auto index = reinterpret_cast<std::uintptr_t>(position);
    if (index == 0 || index > m_entries.size())
        return nullptr;
    return m_entries[index - 1].get();
}

void CFileFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_acceptAll << DWORD(m_entries.size());
        for (auto& entry : m_entries)
            entry->Serialize(ar);
        return;
    }
    DWORD count = 0;
    ar >> m_acceptAll >> count;
    // On failure the function returns before RemoveAll, so the old entries stay, though the flag
    // has already been read. The product is taken in ULONGLONG so that a huge count cannot wrap.
    if (ar.Failed() || !ar.EnsureAvailable(ULONGLONG(count) * 2))
        return;
    RemoveAll();
    for (DWORD i = 0; i < count && !ar.Failed(); ++i) {
        auto entry = std::make_unique<CFileFilterElement>();
        entry->Serialize(ar);
        // A failed entry is dropped, and AddElement silently skips a duplicate read from the
        // archive.
        if (!ar.Failed())
            AddElement(entry);
    }
}
