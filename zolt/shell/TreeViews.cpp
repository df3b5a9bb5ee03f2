#include "fslib/PlatformTypes.h"

#include "zolt/shell/TreeViews.h"

#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"

zoltTreeViews::~zoltTreeViews()
{
    Leave();
}

void zoltTreeViews::Leave()
{
    // A root the database manager let go of is gone with its listeners.
    if (m_root != nullptr && m_root == TheDatabaseManager().GetRoot())
        m_root->RemoveTreeListener(this);
    m_root = nullptr;
}

bool zoltTreeViews::TreeChanged(FileSystemRoot* root)
{
    if (root != m_root) {
        Leave();
        m_root = root;
        if (m_root != nullptr)
            m_root->AddTreeListener(this);
        m_changed = true;
    }
    if (m_root != nullptr)
        m_root->DeliverTreeNotices();
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

void zoltTreeViews::OnTreeChanged(const std::vector<fslib::TreeNotice>& notices)
{
    if (!notices.empty())
        m_changed = true;
}
