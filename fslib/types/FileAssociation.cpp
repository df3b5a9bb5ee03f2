/*
 * Turns a path into an icon handle through the program's extractor and keeps the handles it gets.
 * Most files share one cached icon per extension. Folders and own-icon types (.exe, .dll, .lnk)
 * are cached per path instead. Each cached icon is owned by an element that destroys it through
 * the extractor that made it.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/types/FileAssociation.h"

#include "fslib/tree/DriveRootFacts.h"
#include "fslib/util/TextCase.h"

CFileAssociationElement::~CFileAssociationElement()
{
    // The extractor kept at construction destroys the icon, so it must still be alive when the
    // cache drops the entry.
    if (m_icon && m_extractor)
        m_extractor->Destroy(m_icon);
}

void CFileAssociation::SetExtractor(fslib::IconExtractor* extractor)
{
    // The cache is emptied before the switch, so each cached icon is destroyed by the extractor
    // that made it.
    RemoveAll();
    m_extractor = extractor;
}

int CFileAssociation::HasOwnIcon(const CString& extension)
{
    std::string_view text = extension.view();
    return fslib::EqualsNoCase(text, ".exe") || fslib::EqualsNoCase(text, ".dll") || fslib::EqualsNoCase(text, ".lnk");
}

fslib::IconHandle CFileAssociation::Extract(const CString& path, bool folder, bool small)
{
    if (!m_extractor)
        return 0;
    // The drive is never touched: the icon comes from the path's kind alone.
    if (!DriveRootAnswers(path))
        return m_extractor->ExtractByKind(path, folder, small);
    const fslib::IconHandle icon = small ? m_extractor->ExtractSmall(path) : m_extractor->ExtractAssociated(path);
    // A zero icon for a file that still exists is returned as is; only a path the disk no longer
    // finds falls back to its kind.
    if (icon != 0 || ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES)
        return icon;
    // Moved or deleted since the tree listed it: the disk gives nothing, so its kind decides, as
    // the extension's cached icon would have (without it, what showed depended on whether another
    // file of the extension had been drawn first in this run).
    return m_extractor->ExtractByKind(path, folder, small);
}

fslib::IconHandle CFileAssociation::GetIcon(const CString& path, bool folder, bool small)
{
    // For a folder without a dot, the whole path becomes the key. For example, "C:\Docs" is keyed
    // by itself, while a file named "README" gets no icon.
    int dot = path.ReverseFind('.');
    CString extension = dot < 0 ? CString() : path.Mid(dot);
    if (extension.IsEmpty()) {
        if (!folder)
            return 0;
        extension = path;
    }
    if (folder || HasOwnIcon(extension)) {
        fslib::IconHandle icon = Extract(path, folder, small);
        // The old entry is erased first because emplace never replaces one; erasing it destroys
        // the old icon.
        m_cache.erase(path.str());
        if (icon)
            m_cache.emplace(path.str(), std::make_unique<CFileAssociationElement>(icon, m_extractor));
        return icon;
    }
    if (auto found = m_cache.find(extension.str()); found != m_cache.end())
        return found->second->GetIcon();
    fslib::IconHandle icon = Extract(path, folder, small);
    if (icon)
        m_cache.emplace(extension.str(), std::make_unique<CFileAssociationElement>(icon, m_extractor));
    return icon;
}

int CFileAssociation::ReleaseIcon(const CString& path, bool folder)
{
    if (folder)
        return 0;
    int dot = path.ReverseFind('.');
    if (dot < 0 || !HasOwnIcon(path.Mid(dot)))
        return 0;
    // Erasing the entry runs its destructor, which destroys the icon.
    return m_cache.erase(path.str()) ? 1 : 0;
}

bool CFileAssociation::Holds(fslib::IconHandle icon) const
{
    if (!icon)
        return false;
    for (const auto& [path, element] : m_cache) {
        if (element->GetIcon() == icon)
            return true;
    }
    return false;
}

void CFileAssociation::RemoveAll()
{
    m_cache.clear();
}

CFileAssociation& TheFileAssociation()
{
    // The cache is built on the first call and lives to the end of the program.
    static CFileAssociation association;
    return association;
}
