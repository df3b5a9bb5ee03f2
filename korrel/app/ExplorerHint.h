#pragma once

// The update hints the explorer's document sends its panes, and the object that goes with them.

#include "fslib/PlatformTypes.h"

#include "fslib/Forward.h"

#include "platform/core/CObject.h"

namespace korrel {

enum ExplorerHintCode : LPARAM {
    kHintItemChanged = 0, // nothing of the explorer's own sends it
    kHintDriveList = 1,
    kHintDriveSelected = 2,
    kHintFolderSelected = 3,
    kHintItemSelected = 4, // a file or clipboard entry
    kHintRefreshAfterOperation = 5,
    kHintClipboards = 6,
    kHintFullRefresh = 7,
};

// What goes with a hint besides nothing: an element, named by its key in its tree and looked up
// again by whoever reads it (so a hint never carries a pointer to an element gone meanwhile), or
// the marker that asks the drive pane to keep its selected drive.
class ExplorerHint : public CObject {
public:
    struct KeepSelectionTag { };
    static constexpr KeepSelectionTag kKeepSelection {};

    explicit ExplorerHint(const CFileElement& element);
    explicit ExplorerHint(KeepSelectionTag);

    bool IsKeepSelection() const { return m_keepSelection; }
    // The element, looked up now in its tree; none when it is gone or this is the marker.
    CFileElement* Element() const;
    LONG Key() const { return m_key; }

private:
    FileSystemRoot* m_root { nullptr };
    LONG m_key { -1 };
    bool m_keepSelection { false };
};

// The element a hint's object names: an ExplorerHint's, looked up now, or an element passed as it
// is; none for anything else.
CFileElement* HintElement(CObject* object);

} // namespace korrel
