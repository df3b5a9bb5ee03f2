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

    // The preview generator renders documents by capturing the viewer's page from the window it
    // is shown in; the host keeps the first window it is told of.
    void SetWindowOnce(HWND window);
    // The window is going: the host keeps no handle of it.
    void ForgetWindow(HWND window)
    {
        if (m_hostWindow == window)
            m_hostWindow = nullptr;
    }
    HWND GetHostWindow() const { return m_hostWindow; }
    // The page inside the host window, found by the page's black border line on the middle
    // column and row (taken as symmetric); the whole client area where no border is seen.
    // 1 when the window gives no device context, else 0.
    int FindPageRect(RECT& page) const;
    // The rectangle (none: the whole client area) of the host window as it is shown, copied into
    // a new bitmap: 0; 1 and no bitmap when it cannot be had.
    int CaptureToBitmap(HBITMAP& bitmap, const RECT* rect) const;
    static int FreeCapture(HBITMAP bitmap);

    const viewer::FileViewer& Viewer() const { return m_viewer; }
    viewer::FileViewer& Viewer() { return m_viewer; }

    // Tests: hosts made while this is set behave as when the viewer cannot be created.
    static void SimulateMissingViewer(bool missing);

private:
    viewer::FileViewer m_viewer;
    BOOL m_ready { FALSE };
    HWND m_hostWindow { nullptr };
};
