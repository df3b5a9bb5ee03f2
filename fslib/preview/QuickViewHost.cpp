/*
 * Wraps a viewer::FileViewer for previews: View shows a file when the host is ready and the type
 * is registered or known to the viewer, and ShowBlank clears it once something has been shown. The
 * remembered host window is read back through its device context to find the page and to copy it
 * into a bitmap the caller owns. m_ready is fixed at construction from the test switch.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/preview/QuickViewHost.h"

#include "platform/win32/Errors.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Registry.h"

#include <string>
#include <string_view>

namespace {
bool g_viewerMissing = false;
constexpr const char* kViewerClassKey = "{F0F08735-0C36-101B-B086-0020AF07D0F4}";

// The extension with its dot, as _splitpath gives it: from the last dot of the file name.
std::string ViewerExtensionOf(std::string_view path)
{
    // The colon counts as a separator too: "C:\dir.v2\readme" has its dot before the last
    // backslash and gives no extension, while "C:\docs\a.txt" gives ".txt".
    std::size_t slash = path.find_last_of("\\/:");
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return std::string(path.substr(dot));
}
} // namespace

void QuickViewHost::SimulateMissingViewer(bool missing)
{
    g_viewerMissing = missing;
}

QuickViewHost::QuickViewHost()
    : m_ready(g_viewerMissing ? FALSE : TRUE)
{
}

int QuickViewHost::CanView(const char* path) const
{
    std::string extension = ViewerExtensionOf(path);
    std::string key = "QuickView\\" + extension + "\\" + kViewerClassKey;
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) == ERROR_SUCCESS) {
        RegCloseKey(opened);
        return 1;
    }
    return viewer::KindOfPath(path).has_value() ? 1 : 0;
}

int QuickViewHost::View(const char* path, HWND /*parent*/, int left, int top, int right, int bottom)
{
    // Keeps busy raised for the whole call, early returns included, since the destructor lowers it
    // on every way out.
    struct Busy {
        int& count;
        explicit Busy(int& c)
            : count(c)
        {
            ++count;
        }
        ~Busy() { --count; }
    } busyWhileViewing(busy);

    if (!m_ready || !CanView(path))
        return 1;
    if (m_viewer.View(path, RECT { left, top, right, bottom }) != 0)
        return 1;
    // Cleared only after a successful show, so ShowBlank stays a no-op until then.
    notShown = 0;
    return 0;
}

int QuickViewHost::ShowBlank()
{
    if (notShown)
        return 0;
    m_viewer.Clear();
    m_viewer.Move(RECT { 0, 0, 0, 0 });
    return 0;
}

void QuickViewHost::SetWindowOnce(HWND window)
{
    if (m_hostWindow == nullptr)
        m_hostWindow = window;
}

int QuickViewHost::FindPageRect(RECT& page) const
{
    HDC dc = m_hostWindow ? ::GetDC(m_hostWindow) : nullptr;
    if (dc == nullptr)
        return 1;
    RECT client {};
    ::GetClientRect(m_hostWindow, &client);
    int const width = client.right - client.left;
    int const height = client.bottom - client.top;
    page = client;
    if (::GetPixel(dc, 0, 0) != CLR_INVALID) {
        for (int y = 0; y < height; ++y) {
            // The first border pixel down the middle column gives the top, mirrored for the
            // bottom: with a height of 600 and the border at y 20, the page runs from 22 to 580.
            if (::GetPixel(dc, width / 2, y) == viewer::kBorderColour) {
                page.top = y + 2;
                page.bottom = height - y;
                break;
            }
        }
        for (int x = 0; x < width; ++x) {
            if (::GetPixel(dc, x, height / 2) == viewer::kBorderColour) {
                // The same along the middle row with a margin of 3: a width of 800 and the border
                // at x 30 give 33 to 770.
                page.left = x + 3;
                page.right = width - x;
                break;
            }
        }
    }
    ::ReleaseDC(m_hostWindow, dc);
    // 0 even when no border was found or the pixels could not be read; the page is then the whole
    // client area.
    return 0;
}

int QuickViewHost::CaptureToBitmap(HBITMAP& bitmap, const RECT* rect) const
{
    bitmap = nullptr;
    HDC dc = m_hostWindow ? ::GetDC(m_hostWindow) : nullptr;
    if (dc == nullptr)
        return 1;
    RECT area {};
    if (rect)
        area = *rect;
    else
        ::GetClientRect(m_hostWindow, &area);
    int const width = area.right - area.left;
    int const height = area.bottom - area.top;
    // An empty or inverted area makes no bitmap, so the call ends with 1.
    HBITMAP copy = width > 0 && height > 0 ? ::CreateCompatibleBitmap(dc, width, height) : nullptr;
    HDC memory = copy ? ::CreateCompatibleDC(dc) : nullptr;
    bool copied = false;
    if (memory) {
        // The copy is swapped back out before the memory context is deleted, so it can be returned
        // or deleted on its own.
        HGDIOBJ old = ::SelectObject(memory, copy);
        copied = ::BitBlt(memory, 0, 0, width, height, dc, area.left, area.top, SRCCOPY) != FALSE;
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    ::ReleaseDC(m_hostWindow, dc);
    if (!copied) {
        if (copy)
            ::DeleteObject(copy);
        return 1;
    }
    bitmap = copy;
    return 0;
}

int QuickViewHost::FreeCapture(HBITMAP bitmap)
{
    if (bitmap)
        ::DeleteObject(bitmap);
    return 0;
}
