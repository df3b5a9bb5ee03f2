#include "fslib/PlatformTypes.h"
#include "fslib/FileCategoriser.h"

#include "fslib/FileElement.h"
#include "fslib/FileElementList.h"
#include "fslib/FileSystemRoot.h"
#include "fslib/ZyArchive.h"

#include "platform/core/CArchive.h"

#include <memory>

FileCategoriser::FileCategoriser(int mode)
    : m_mode(mode)
{
}

int FileCategoriser::Command(DWORD, INT_PTR, INT_PTR)
{
    return 1;
}

int FileCategoriser::Bind(FileElementList* list)
{
    m_list = list;
    return 0;
}

void FileCategoriser::AddCategory(const CString& name, LONG key)
{
    for (auto& entry : m_categories) {
        if (entry.first == name) {
            entry.second = key;
            return;
        }
    }
    m_categories.emplace_back(name, key);
}

void FileCategoriser::Store(CArchive& ar) const
{
    for (UINT type = 0; type <= 5; ++type) {
        if (m_driveTypes.contains(type))
            ar << DWORD(type);
    }
    ar << DWORD(0xFFFFFFFF);
    // The category folders are written again here with their whole subtrees, as the format has
    // them; only those still in the tree are written.
    FileSystemRoot* root = m_list ? m_list->GetRoot() : nullptr;
    std::vector<std::pair<const CString*, CFileElement*>> present;
    for (auto& [name, key] : m_categories) {
        if (CFileElement* folder = root ? root->FindRegistered(key) : nullptr)
            present.emplace_back(&name, folder);
    }
    ar.WriteCount(present.size());
    for (auto [name, folder] : present) {
        ar << folder->GetRecordTag();
        folder->Store(ar);
        ar << *name;
    }
}

void FileCategoriser::Load(ZyArchive& zar, FileElementList* list)
{
    CArchive& ar = zar.Archive();
    m_driveTypes.clear();
    for (;;) {
        DWORD type = 0;
        ar >> type;
        if (zar.Failed())
            return;
        if (type == 0xFFFFFFFF)
            break;
        if (type != 0)
            m_driveTypes.insert(type);
        if (m_driveTypes.size() > 64) {
            zar.Fail("the categoriser lists too many drive types");
            return;
        }
    }
    DWORD_PTR count = ar.ReadCount();
    if (zar.Failed() || !ar.EnsureAvailable(ULONGLONG(count) * 85))
        return;
    FileSystemRoot* root = list ? list->GetRoot() : zar.GetRoot();
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD tag = 0;
        ar >> tag;
        if (zar.Failed())
            return;
        std::unique_ptr<CFileElement> copy(NewElementForTag(tag));
        if (!copy) {
            zar.Fail("a category record has an unknown class tag");
            return;
        }
        // The record repeats a category folder that the container has already loaded; it is
        // read without entering its keys a second time and then dropped, and the category
        // refers to the folder of the tree.
        zar.BeginShadow();
        copy->Load(zar);
        zar.EndShadow();
        CString name;
        ar >> name;
        if (zar.Failed())
            return;
        LONG key = copy->GetKey();
        if (root && root->FindRegistered(key))
            AddCategory(name, key);
    }
}
