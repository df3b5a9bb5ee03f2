#include "fslib/PlatformTypes.h"

#include "zolt/shell/TreeViews.h"

#include "fslib/database/FileSystemRoot.h"

zoltTreeViews::~zoltTreeViews()
{
    Leave();
}

void zoltTreeViews::Leave()
{
    // A root that is gone went with its listeners.
    if (m_root != nullptr && !m_heard.expired())
        m_root->RemoveTreeListener(this);
    m_root = nullptr;
    m_heard.reset();
}

bool zoltTreeViews::TreeChanged(FileSystemRoot* root)
{
    // A new tree may be made where the one listened to was ("start anew"): the address alone
    // does not tell them apart.
    if (root != m_root || m_heard.expired()) {
        Leave();
        m_root = root;
        if (m_root != nullptr) {
            m_heard = m_root->Handle();
            m_root->AddTreeListener(this);
        }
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
