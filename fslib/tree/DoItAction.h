#pragma once

#include "fslib/PlatformTypes.h"

// The action carried down the tree by the 'DoIt' command, and the counter that keeps each
// clipboard at ten entries.

#include "fslib/Forward.h"

class CDoItAction {
public:
    virtual ~CDoItAction() = default;
    // Non-zero: a folder is expanded and its children are visited after the folder itself.
    virtual int DescendFolders() = 0;
    // 0 goes on; any other value stops the walk and is handed back to the sender.
    virtual int Action(CFileElement* element) = 0;
};

// Counts the elements of one clipboard kind (3 copy, 6 move) in a whole clipboard tree.
class CCountPinnedAction : public CDoItAction {
public:
    explicit CCountPinnedAction(int clipboardKind)
        : m_kind(clipboardKind)
    {
    }
    int DescendFolders() override { return 1; }
    int Action(CFileElement* element) override;
    int GetCount() const { return m_count; }

private:
    int m_count = 0;
    int m_kind;
};
