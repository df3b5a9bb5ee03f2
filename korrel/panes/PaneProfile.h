#pragma once

// "Explorer.ini" (in the Windows folder): the frame's place and the panes' sizes. A value that
// is no number keeps its default.

#include "suite/layout/CommonFiles.h"

#include "platform/ui/afx/AfxWin.h"

#include <optional>

namespace korrel {

inline constexpr const char* kExplorerProfile = suite::kExplorerSettingsFile;

// The panes' sections.
inline constexpr const char* kDriveSection = "Drive";
inline constexpr const char* kFolderSection = "Folder";
inline constexpr const char* kFileSection = "File";
inline constexpr const char* kPreviewSection = "Preview";
inline constexpr const char* kClipboardSection = "Clipboard";

// The number under the key (its leading digits), or nothing when the key is missing or holds none.
std::optional<int> ReadExplorerNumber(const char* section, const char* key);
int ReadExplorerNumber(const char* section, const char* key, int fallback);
void WriteExplorerNumber(const char* section, const char* key, int value);

// A pane's "x" and "y"; a missing or negative value keeps its default.
CSize ReadPaneSize(const char* section, CSize defaults);
// Writes the pane window's width and height as its "x" and "y" (the panes do this when they go),
// unless the stored sizes are kept.
void WritePaneSize(const char* section, CWnd& pane);

// While one of these lives, WritePaneSize writes nothing: the frame keeps the sizes a larger
// window stored when it had to fit them into its own and the user moved no bar.
class StoredPaneSizesKept {
public:
    StoredPaneSizesKept();
    ~StoredPaneSizesKept();
    StoredPaneSizesKept(const StoredPaneSizesKept&) = delete;
    StoredPaneSizesKept& operator=(const StoredPaneSizesKept&) = delete;
};

} // namespace korrel
