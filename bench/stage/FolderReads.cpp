#include "bench/stage/FolderReads.h"

#include "fslib/PlatformTypes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include <vector>

namespace bench {

std::size_t ReadEveryFolder(CFileElement* drive, ReadAgain again)
{
    std::size_t met = 0;
    std::vector<CFileElement*> pending { drive };
    while (!pending.empty()) {
        CFileElement* folder = pending.back();
        pending.pop_back();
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

} // namespace bench
