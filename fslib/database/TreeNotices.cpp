#include "fslib/database/TreeNotices.h"

namespace fslib {

void TreeNoticeQueue::Note(TreeChange change, LONG key, LONG parentKey)
{
    if (key < 0)
        return;
    const auto found = m_index.find(key);
    if (found == m_index.end()) {
        m_index.emplace(key, m_notices.size());
        m_notices.push_back({ change, key, parentKey });
        return;
    }
    TreeNotice& earlier = m_notices[found->second];
    if (change == TreeChange::Removed) {
        if (earlier.change == TreeChange::Added) {
            // Never seen by a view: nothing to tell.
            earlier.key = -1;
            m_index.erase(found);
            return;
        }
        earlier = { TreeChange::Removed, key, earlier.parentKey };
        return;
    }
    if (change == TreeChange::Added) {
        // Linked again (moved to another parent, or back after a removal was noted).
        earlier.change = earlier.change == TreeChange::Removed ? TreeChange::Changed : TreeChange::Added;
        if (earlier.change == TreeChange::Added)
            earlier.parentKey = parentKey;
        return;
    }
    // A rename says more than a change; an addition says everything.
    if (earlier.change == TreeChange::Changed && change == TreeChange::Renamed)
        earlier.change = TreeChange::Renamed;
}

std::vector<TreeNotice> TreeNoticeQueue::Take()
{
    std::vector<TreeNotice> taken;
    taken.reserve(m_index.size());
    for (const TreeNotice& notice : m_notices) {
        if (notice.key >= 0)
            taken.push_back(notice);
    }
    m_notices.clear();
    m_index.clear();
    return taken;
}

} // namespace fslib
