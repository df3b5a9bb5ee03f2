#pragma once

#include "fslib/PlatformTypes.h"

// What changed in a file tree, told to the views that show it. The tree notes each change by the
// element's key as it happens; the program delivers the notes on its main thread once an operation
// is over (FileSystemRoot::DeliverTreeNotices), never in the middle of one, so a view reads a tree
// that is whole again. Notes of one key are folded into one: an element added and removed before
// the delivery is not told at all, one added and then renamed is told as added, and so on.

#include "platform/core/Types.h"

#include <unordered_map>
#include <vector>

namespace fslib {

enum class TreeChange {
    Added, // linked into its parent's children (parentKey; -1 at the top level)
    Removed, // gone from the tree; its key no longer leads anywhere
    Renamed, // its name changed (and so its path and those below it)
    Changed, // its attributes, times or size changed
};

struct TreeNotice {
    TreeChange change = TreeChange::Changed;
    LONG key = -1;
    LONG parentKey = -1;
    friend bool operator==(const TreeNotice&, const TreeNotice&) = default;
};

class TreeListener {
public:
    virtual ~TreeListener() = default;
    // One delivery: the folded notes in the order their keys first changed.
    virtual void OnTreeChanged(const std::vector<TreeNotice>& notices) = 0;
};

// The notes of one tree between two deliveries.
class TreeNoticeQueue {
public:
    void Note(TreeChange change, LONG key, LONG parentKey);
    // The folded notes, emptying the queue.
    std::vector<TreeNotice> Take();
    bool IsEmpty() const { return m_index.empty(); }

private:
    std::vector<TreeNotice> m_notices; // a note of key -1 is one folded away
    std::unordered_map<LONG, std::size_t> m_index;
};

} // namespace fslib
