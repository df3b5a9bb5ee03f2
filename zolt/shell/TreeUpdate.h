#pragma once

// The database update the browser makes when it becomes active (every folder of the tree read
// again where it may have changed), a slice of folders at a time, so that the hotel keeps moving
// and a quit is answered while a large tree is read. Folders are held by key between slices: the
// user may delete or move them meanwhile.

#include "fslib/PlatformTypes.h"

#include <vector>

#include "fslib/Forward.h"

class zoltTreeUpdate {
public:
    // Begins the update of every drive of the tree, dropping one still under way.
    void Start(FileSystemRoot& root);
    // Reads folders until `milliseconds` have passed (at least one folder): true when the update
    // is done, or none was under way.
    bool Continue(DWORD milliseconds);
    bool Running() const { return m_root != nullptr; }
    void Stop();

private:
    FileSystemRoot* m_root = nullptr;
    // Keys of the folders still to read, the next one last.
    std::vector<LONG> m_pending;
};
