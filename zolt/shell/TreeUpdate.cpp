/*
 * Rereads the file tree depth first, a time slice per call, keeping a stack of folder keys. Start
 * drops any update under way and queues the drives. Each Continue pops a key, looks the folder up
 * again (skipping one that is gone or no longer a folder), rereads its listing and queues its
 * subfolders. When the stack empties the update stops itself.
 */
#include "zolt/shell/TreeUpdate.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/win32/Time.h"

#include <algorithm>

namespace {

// Queues the folders among the children, so that they are read in the order the tree lists them.
template<class Children>
void QueueFolders(std::vector<LONG>& pending, const Children& children)
{
    // Reversing only the keys just pushed puts the first child in tree order on top. Children A,
    // B, C are pushed as A, B, C, reversed to C, B, A, and pop_back then takes A.
    std::size_t const first = pending.size();
    for (CFileElement* child : children)
        if (child != nullptr && child->IsDirectory())
            pending.push_back(child->GetKey());
    std::reverse(pending.begin() + std::ptrdiff_t(first), pending.end());
}

} // namespace

void zoltTreeUpdate::Start(FileSystemRoot& root)
{
    Stop();
    m_root = &root;
    std::vector<CFileElement*> drives;
    for (POSITION position = root.GetHeadPosition(); position;)
        drives.push_back(root.GetNext(position));
    QueueFolders(m_pending, drives);
}

bool zoltTreeUpdate::Continue(DWORD milliseconds)
{
    DWORD const started = timeGetTime();
    std::vector<CFileElement*> children;
    while (m_root != nullptr && !m_pending.empty()) {
        LONG const key = m_pending.back();
        m_pending.pop_back();
        CFileElement* folder = nullptr;
        if (!m_root->Lookup(key, folder) || folder == nullptr || !folder->IsDirectory())
            continue;
        // Subfolders are queued only when UpdateListing returns true; otherwise that branch is not
        // descended in this update.
        if (folder->UpdateListing()) {
            if (const FileElementList* list = folder->GetChildList()) {
                children.clear();
                for (POSITION position = list->GetHeadPosition(); position;)
                    children.push_back(list->GetNext(position));
                QueueFolders(m_pending, children);
            }
        }
        // The time check comes after a folder is read, so each call reads at least one folder,
        // even with 0 milliseconds. Unsigned subtraction keeps the elapsed time right across a
        // wrap of timeGetTime.
        if (timeGetTime() - started >= milliseconds)
            break;
    }
    if (m_pending.empty())
        Stop();
    return m_root == nullptr;
}

void zoltTreeUpdate::Stop()
{
    m_root = nullptr;
    m_pending.clear();
}
