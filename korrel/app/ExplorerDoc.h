#pragma once

// The explorer's one document: the drives tree ("..\Common Files\FileSystem.zydb") and the
// clipboards' tree ("..\Common Files\PinBoard.zydb"), loaded when it is made and written when it
// goes, the display switches the frame sets and the panes read, and the panes' hints.
// The explorer embeds no objects, so the document is a plain one (no container support).

#include "korrel/Forward.h"
#include "korrel/app/ExplorerHint.h"

#include "fslib/database/FileSystemRoot.h"

#include "platform/ui/afx/AfxDocView.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace korrel {

// Moves the start-up splash's bar on by a number of steps (from any thread); nothing by default.
void SetStartupProgress(std::function<void(int)> advance);
void AdvanceStartupProgress(int steps);

class CExplorerDoc : public CDocument {
    DECLARE_DYNCREATE(CExplorerDoc)

public:
    // Loads both trees (a missing or unreadable database starts afresh) and warns once when the
    // file viewer is not there.
    CExplorerDoc();
    // Writes the clipboards, then the drives.
    ~CExplorerDoc() override;

    FileSystemRoot& Drives() { return m_drives; }
    FileSystemRoot& Clipboards() { return m_clipboards; }
    // Writes what a person changed in either tree (FileSystemRoot::SaveUserChanges).
    void SaveUserChanges();

    // Each sends its hints only when the value changes.
    void SetGraphicStyle(bool flag);
    void SetFloorGaps(bool flag);
    bool GraphicStyle() const { return m_graphicStyle; }
    bool FloorGaps() const { return m_floorGaps; }

    bool m_panesReady { false };
    bool m_standardView { false };
    bool m_askBeforeDrop { true };
    CWnd* m_toolBar { nullptr };
    CWnd* m_statusBar { nullptr };
    CWnd* m_previewPane { nullptr };
    CWnd* m_folderPane { nullptr };
    CWnd* m_filePane { nullptr };

private:
    // Advances the splash a second after the document began, unless it goes first.
    std::mutex m_splashMutex;
    std::condition_variable m_splashWake;
    bool m_splashCancelled { false };
    std::thread m_splashThread;

    FileSystemRoot m_drives;
    FileSystemRoot m_clipboards;
    bool m_graphicStyle { true };
    bool m_floorGaps { false };
};

} // namespace korrel
