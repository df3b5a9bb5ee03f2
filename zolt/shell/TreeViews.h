#pragma once

// The 3D browser's ear on its file tree: it listens to the database's root and tells whether
// anything changed since it was last asked. The views (the maps on the boards and the panel's
// map) are refreshed from it after a change made outside the control panel's own steps, whose
// refreshes and moves stay where they are.

#include "fslib/PlatformTypes.h"

#include "fslib/database/TreeNotices.h"

#include "fslib/Forward.h"

#include <memory>

class zoltTreeViews final : public fslib::TreeListener {
public:
    zoltTreeViews() = default;
    ~zoltTreeViews() override;
    zoltTreeViews(const zoltTreeViews&) = delete;
    zoltTreeViews& operator=(const zoltTreeViews&) = delete;

    // Delivers the root's notices (listening to it from now on): true when the tree changed since
    // the last call, or when the root is another one than before (its changes were not heard).
    bool TreeChanged(FileSystemRoot* root);

    void OnTreeChanged(const std::vector<fslib::TreeNotice>& notices) override;

private:
    void Leave();

    FileSystemRoot* m_root = nullptr;
    std::weak_ptr<FileSystemRoot> m_heard; // expires with the root listened to
    bool m_changed = false;
};
