#pragma once

#include "fslib/PlatformTypes.h"

// Hosts the file viewer for previews of documents the imaging kit cannot read. The viewer reads
// what it shows at once and closes the file; ShowBlank still comes before every delete or move,
// so that nothing of the user's file is kept on show once it has gone.

#include "platform/viewer/FileViewer.h"

class QuickViewHost {
public:
    QuickViewHost();
    virtual ~QuickViewHost() = default;

    int notShown { 1 }; // 1 until the first document has been shown
    int busy { 0 }; // raised while a view request runs

    BOOL IsReady() const { return m_ready; }
    // 1 when the viewer is registered for the path's extension; without the registration, when
    // the viewer itself shows that type.
    int CanView(const char* path) const;
    // 0 when the file is shown at the rectangle, 1 when it cannot be.
    int View(const char* path, HWND parent, int left, int top, int right, int bottom);
    // Lets go of the file on show; 0 when nothing has been shown yet.
    int ShowBlank();
    void ChangeFont() { m_viewer.Command(viewer::kCommandChooseFont); }
    void GrowFont() { m_viewer.Command(viewer::kCommandGrowFont); }
    void ShrinkFont() { m_viewer.Command(viewer::kCommandShrinkFont); }

    const viewer::FileViewer& Viewer() const { return m_viewer; }
    viewer::FileViewer& Viewer() { return m_viewer; }

    // Tests: hosts made while this is set behave as when the viewer cannot be created.
    static void SimulateMissingViewer(bool missing);

private:
    viewer::FileViewer m_viewer;
    BOOL m_ready { FALSE };
};
