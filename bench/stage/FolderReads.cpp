/*
 * Walks a drive's folder tree depth-first with an explicit stack and counts every child element
 * met. It also builds a file-system root over the drive table and walks drive D: that way. The
 * drive element itself is not counted. ReadHomeIntoDatabase sets the user level before walking and
 * returns the root's registered count, not the walk's count.
 */
#include "bench/stage/FolderReads.h"

#include "fslib/PlatformTypes.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <vector>

namespace bench {

std::size_t ReadEveryFolder(CFileElement* drive, ReadAgain again)
{
    std::size_t met = 0;
    // Folders are popped from the back, so the walk is depth-first. For example, a drive holding
    // one folder with two files gives 3.
    std::vector<CFileElement*> pending { drive };
    while (!pending.empty()) {
        CFileElement* folder = pending.back();
        pending.pop_back();
        // The mark comes before GetChildren, so the children fetched are those of a fresh read.
        if (again == ReadAgain::Yes)
            folder->MarkForRefresh();
        FileElementList* children = folder->GetChildren();
        if (children == nullptr)
            continue;
        for (POSITION pos = children->GetHeadPosition(); pos;) {
            CFileElement* child = children->GetNext(pos);
            ++met;
            if (child->IsDirectory())
                pending.push_back(child);
        }
    }
    return met;
}

std::size_t ReadHomeIntoDatabase(const char* databaseName)
{
    win32::ResetDriveTable();
    ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
    FileSystemRoot root(kListDrives, databaseName);
    if (root.GetLoadState() != FileSystemRoot::LoadState::Loaded)
        return 0;
    // The level is set before any folder is read, so every read below uses it.
    root.SetUserLevel(0);
    for (POSITION pos = root.GetHeadPosition(); pos;) {
        CFileElement* drive = root.GetNext(pos);
        if (drive->GetNameRef() == "D:\\")
            ReadEveryFolder(drive, ReadAgain::Yes);
    }
    return root.GetRegisteredCount();
}

} // namespace bench
