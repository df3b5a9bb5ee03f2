/*
 * Makes virtual-drive folders, and writes and reads their records in the same order both ways: the
 * base element fields, then the target key, then the real-file count.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/VirtualFileElement.h"

#include "fslib/FileElementList.h"
#include "fslib/ZyArchive.h"

#include "platform/win32/Time.h"

#include "platform/core/CArchive.h"

IMPLEMENT_SERIAL(CVirtualFileElement, CFileElement, 1)

CVirtualFileElement* CVirtualFileElement::NewNamed(const CString& name, CFileElement* parent, FileSystemRoot* root)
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
    // Registration comes before the target key is copied because the entry's own key is known only
    // afterwards; copying it makes a new folder stand for itself.
    entry->RegisterNew();
    entry->m_children = new FileElementList(kListVirtual, root, entry);
    entry->m_targetKey = entry->m_key;
    return entry;
}

void CVirtualFileElement::Store(CArchive& ar) const
{
    StoreBase(ar);
    ar << m_targetKey << m_hasRealFile;
}

void CVirtualFileElement::Load(ZyArchive& ar)
{
    LoadBase(ar);
    if (!ar.Failed())
        ar.Archive() >> m_targetKey >> m_hasRealFile;
}
