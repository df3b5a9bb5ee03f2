/*
 * Keeps the categoriser's state through a build and through saving. The command handler counts
 * folders, drives the progress window and sends files to Categorise. The category table maps top
 * folder names to element keys, which are looked up in the root's registry each time they are
 * needed. DeleteCategories removes the built folders and detaches the categoriser, so Bind must
 * run again before anything new is placed. Store and Load write and read the drive types and the
 * category table that follow the container record.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/categorised/FileCategoriser.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/database/ElementRecords.h"
#include "fslib/database/ZyArchive.h"

#include "platform/core/CArchive.h"

#include <algorithm>
#include <memory>

FileCategoriser::FileCategoriser(int mode)
    : m_mode(mode)
{
}

FileCategoriser::~FileCategoriser()
{
    // Removes the category folders this categoriser built from the container it is bound to, if it
    // is bound to one.
    Command(fslib::Cmd::DeleteCategories, 0, 0);
}

bool FileCategoriser::Cancelled() const
{
    // Always false when no progress window is attached, that is, outside Bind.
    return m_progress && m_progress->IsCancelled();
}

void FileCategoriser::ReportFolder(CFileElement* folder, const CString& counter)
{
    if (m_progress)
        m_progress->SetStatus(folder->GetPath(true), counter);
}

int FileCategoriser::Command(DWORD code, INT_PTR element, INT_PTR)
{
    using namespace fslib;
    auto* item = reinterpret_cast<CFileElement*>(element);
    switch (code) {
    case Cmd::CategoriseFolders:
        if (item && item->IsDirectory()) {
            // First walk: only directories are counted.
            ++m_folderCount;
            CString counter;
            counter.Format("Number of Folders in List : %d", m_folderCount);
            ReportFolder(item, counter);
        }
        // This is returned for every item, so a cancel stops the walk at the next reply.
        return Cancelled() ? WalkStop : WalkGoOn;
    case Cmd::AddToCategory:
        if (!item)
            return WalkGoOn;
        if (item->IsDirectory()) {
            CString counter;
            counter.Format("Completed %d of %d folders", m_doneCount, m_folderCount);
            ReportFolder(item, counter);
            // The position is the count before this folder, so the first folder shows 0.
            int position = m_doneCount++;
            if (m_progress)
                m_progress->SetPos(position);
            return WalkGoOn;
        }
        // Only plain files are categorised; items of any other kind pass through unchanged.
        if (item->GetKind() == kKindFile) {
            Categorise(item);
            return Cancelled() ? WalkStop : WalkGoOn;
        }
        return WalkGoOn;
    case Cmd::DeleteCategories:
        if (m_list) {
            // GetNext moves pos on before the child is deleted, so the loop carries on past it.
            for (POSITION pos = m_list->GetHeadPosition(); pos;) {
                CFileElement* child = m_list->GetNext(pos);
                // Leaves the list and the key map with its whole subtree.
                if (child->Command(Cmd::IsCategorised, 0, 0) != 0)
                    delete child;
            }
            // Detaches the categoriser, and Categorise returns null until m_list is set again.
            m_list = nullptr;
        }
        m_categories.clear();
        return WalkGoOn;
    default:
        return WalkNotHandled;
    }
}

void FileCategoriser::AddCategory(const CString& name, LONG key)
{
    for (auto& entry : m_categories) {
        // A repeated name keeps its place in the table and takes the new key.
        if (entry.first == name) {
            entry.second = key;
            return;
        }
    }
    m_categories.emplace_back(name, key);
}

BOOL FileCategoriser::RemoveName(const CString& name)
{
    auto found = std::find_if(m_categories.begin(), m_categories.end(),
        [&](const auto& entry) { return entry.first == name; });
    if (found == m_categories.end())
        return FALSE;
    m_categories.erase(found);
    return TRUE;
}

CFileElement* FileCategoriser::FindCategory(const CString& name) const
{
    FileSystemRoot* root = m_list ? m_list->GetRoot() : nullptr;
    for (const auto& [known, key] : m_categories) {
        // A key that is no longer registered gives null, just as an unknown name does.
        if (known == name)
            return root ? root->FindRegistered(key) : nullptr;
    }
    return nullptr;
}

void FileCategoriser::Store(CArchive& ar) const
{
    // Only types 0 to 5 are written, in ascending order, followed by the 0xFFFFFFFF marker at
    // which Load stops.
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
        // Folders deleted since they were recorded are skipped, and the count written covers only
        // the folders kept.
        if (CFileElement* folder = root ? root->FindRegistered(key) : nullptr)
            present.emplace_back(&name, folder);
    }
    ar.WriteCount(present.size());
    for (auto [name, folder] : present) {
        ar << folder->GetRecordTag();
        folder->Store(ar);
        // Each category is written as its class tag, then its folder record, then its name, which
        // is the order Load reads them.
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
        // A stored 0 is skipped rather than added.
        if (type != 0)
            m_driveTypes.insert(type);
        // More than 64 distinct types fails the archive.
        if (m_driveTypes.size() > 64) {
            zar.Fail("the categoriser lists too many drive types");
            return;
        }
    }
    DWORD_PTR count = ar.ReadCount();
    // A failed count read, or a failed EnsureAvailable check at 85 bytes per record, ends the load
    // and keeps the drive types already read.
    if (zar.Failed() || !ar.EnsureAvailable(ULONGLONG(count) * 85))
        return;
    // Without a container, the archive's root is used to look up keys.
    FileSystemRoot* root = list ? list->GetRoot() : zar.GetRoot();
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD tag = 0;
        ar >> tag;
        if (zar.Failed())
            return;
        // The tag chooses the element class, and the copy is freed at the end of each pass.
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
        // Only categories whose folder is already registered are kept; the others are dropped
        // without error.
        if (root && root->FindRegistered(key))
            AddCategory(name, key);
    }
}
