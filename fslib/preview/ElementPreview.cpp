/*
 * Draws a file element's preview into a rectangle. Files the imaging kit loads, and PPM files
 * through their own reader, are painted scaled onto a white background. Files that no image loader
 * reads are handed to the quick viewer window. ImagingKit and ViewerHost each keep one
 * function-local instance that is created on first use and shared by every call. The
 * `viewerShowing` flag carries state between calls: once the viewer has taken a file, the next
 * call only repositions it.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/tree/FileElement.h"
#include "fslib/host/HostServices.h"
#include "fslib/preview/PortablePixmap.h"
#include "fslib/preview/PreviewBindings.h"

#include <algorithm>
#include <strings.h>

// Created on first call and shared by every later one.
LeadToolsLib& ImagingKit()
{
    static LeadToolsLib kit;
    return kit;
}

QuickViewHost& ViewerHost()
{
    static QuickViewHost host;
    return host;
}

namespace {

// Logical to device units: the drawing layer maps by its origins only.
RECT ToDevice(HDC dc, const RECT& rect)
{
    // For example, a window origin of (10,0) and a viewport origin of (0,0) give dx = -10, so a
    // left edge of 15 maps to 5.
    POINT window {}, viewport {};
    GetWindowOrgEx(dc, &window);
    GetViewportOrgEx(dc, &viewport);
    const int dx = viewport.x - window.x, dy = viewport.y - window.y;
    return RECT { rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy };
}

CString ExtensionOf(const CString& path)
{
    // A dot before the last backslash belongs to a folder name, so "C:\a.b\file" gives an empty
    // extension, while "x.TXT" gives ".TXT" with its dot.
    int dot = path.ReverseFind('.');
    int slash = path.ReverseFind('\\');
    if (dot < 0 || dot < slash)
        return CString();
    return path.Mid(dot);
}

} // namespace

int CFileElement::DrawPreview(HDC dc, HWND window, const RECT& rect, BITMAPHANDLE* picture, int* viewerShowing)
{
    LeadToolsLib& kit = ImagingKit();
    QuickViewHost& viewer = ViewerHost();
    const CString path = GetPath();

    // The viewer already shows this element, so it is only moved, using device units when there is
    // a DC.
    if (viewerShowing && *viewerShowing) {
        RECT device = dc ? ToDevice(dc, rect) : rect;
        viewer.View(path, window, device.left, device.top, device.right, device.bottom);
        return 0;
    }
    // The preview is marked inactive and the flag cleared before a new choice is made; both are
    // set again only when the viewer takes the file.
    fslib::Host().Help().SetPreviewActive(0);
    if (viewerShowing)
        *viewerShowing = 0;
    if (!dc) {
        viewer.ShowBlank();
        return 0;
    }
    const CString extension = ExtensionOf(path);
    // Executables are not previewed, and the function answers 1.
    if (strcasecmp(extension, ".exe") == 0) {
        viewer.ShowBlank();
        return 1;
    }

    BITMAPHANDLE local {};
    bool havePicture = false;
    if (strcasecmp(extension, ".ppm") != 0) {
        havePicture = kit.LoadBitmap(path, &local, 24, ORDER_BGR) == 1;
    } else {
        // A failing PPM read returns 1 at once and does not fall back to the viewer.
        if (LoadPortablePixmap(kit, path, &local) != 0)
            return 1;
        havePicture = true;
    }

    if (havePicture) {
        viewer.ShowBlank();
        HPALETTE palette = kit.CreatePaintPalette(dc, &local);
        HPALETTE oldPalette = nullptr;
        if (palette) {
            oldPalette = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
        // The whole rectangle is cleared, so any margin left beside the scaled picture is white.
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &rect, white);
        DeleteObject(white);
        // The smaller ratio keeps the aspect. A 200x100 rectangle and a 400x100 image give a scale
        // of min(0.5, 1) = 0.5, so the picture is drawn 200x50 at the top-left.
        const double scale = std::min(double(rect.right - rect.left) / local.width,
            double(rect.bottom - rect.top) / local.height);
        const int width = static_cast<int>(local.width * scale);
        const int height = static_cast<int>(local.height * scale);
        RECT destination { rect.left, rect.top, rect.left + width, rect.top + height };
        kit.PaintDC(dc, &local, nullptr, nullptr, &destination, nullptr, SRCCOPY);
        if (palette) {
            SelectPalette(dc, oldPalette, FALSE);
            DeleteObject(palette);
        }
        if (picture) {
            // The caller keeps one picture: the one it held before gives way.
            if (picture->store != nullptr)
                kit.FreeBitmap(picture);
            kit.CopyBitmap(picture, &local);
        }
        // The loaded bitmap is always freed; the caller only ever receives a copy.
        kit.FreeBitmap(&local);
        return 0;
    }

    RECT device = ToDevice(dc, rect);
    // Used when no image was loaded: an empty path or a failing View blanks the viewer and answers
    // 1.
    if (path.IsEmpty() || viewer.View(path, window, device.left, device.top, device.right, device.bottom) != 0) {
        viewer.ShowBlank();
        return 1;
    }
    fslib::Host().Help().SetPreviewActive(1);
    if (viewerShowing)
        *viewerShowing = 1;
    return 0;
}
