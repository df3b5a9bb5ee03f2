// Painting: each top-level window's picture, the contexts that draw into it, invalid areas and
// WM_PAINT, and showing changed pictures on the display.

#include "platform/ui/Paint.h"

#include "platform/display/Display.h"
#include "platform/display/Png.h"
#include "platform/ui/Look.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"
#include "platform/win32/WindowRegistry.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

gdi::PixelView ViewOfSurface(Surface& s)
{
    gdi::PixelView view;
    view.bits = reinterpret_cast<std::uint8_t*>(s.pixels.data());
    view.width = s.width;
    view.height = s.height;
    view.pitch = static_cast<std::ptrdiff_t>(s.width) * 4;
    view.format = gdi::PixelFormat::Xrgb8888();
    return view;
}

void MarkChanged(const WindowPtr& window)
{
    if (WindowPtr top = TopLevelOf(window); top && top->surface)
        top->surface->changed = true;
}

// Where a window's client area (or whole window) lies in its top-level picture, and the part of
// it within every parent's client area (picture pixels).
void PlaceInPicture(const WindowPtr& w, bool wholeWindow, POINT& origin, RECT& visible)
{
    origin = ClientOriginInTopLevel(*w);
    RECT client;
    GetClientRect(w->handle, &client);
    RECT area = client;
    if (wholeWindow) {
        const RECT inWindow = ClientInWindow(*w);
        origin.x -= inWindow.left;
        origin.y -= inWindow.top;
        area = RECT { 0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top };
    }
    // The visible part: this window's area within each ancestor's client area.
    visible = RECT { origin.x + area.left, origin.y + area.top, origin.x + area.right, origin.y + area.bottom };
    for (WindowPtr p = w->IsChild() ? Find(w->parent) : nullptr; p; p = p->IsChild() ? Find(p->parent) : nullptr) {
        const POINT po = ClientOriginInTopLevel(*p);
        RECT pc;
        GetClientRect(p->handle, &pc);
        OffsetRect(&pc, po.x, po.y);
        IntersectRect(&visible, &visible, &pc);
    }
}

// A context onto a window's client area (or whole window) within its top-level picture, clipped
// to it and to every parent's client area.
HDC MakeContext(const WindowPtr& w, bool wholeWindow)
{
    WindowPtr top = TopLevelOf(w);
    if (!top || !top->surface || top->surface->pixels.empty())
        return nullptr;
    HDC hdc = gdi::CreateViewDC(ViewOfSurface(*top->surface));
    if (hdc == nullptr)
        return nullptr;
    POINT origin;
    RECT visible;
    PlaceInPicture(w, wholeWindow, origin, visible);
    SetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
    IntersectClipRect(hdc, visible.left - origin.x, visible.top - origin.y, visible.right - origin.x,
        visible.bottom - origin.y);
    SelectObject(hdc, DialogFont());
    return hdc;
}

void PaintFrame(const WindowPtr& w)
{
    if (w->IsChild() || !w->surface)
        return;
    HDC hdc = MakeContext(w, true);
    if (hdc == nullptr)
        return;
    DrawFrame(hdc, *w, GetActiveWindow() == w->handle);
    DrawWindowScrollBars(hdc, *w);
    DeleteDC(hdc);
    w->surface->changed = true;
}

// A child's border: the sunken edge of edits and lists, the thin edge of progress bars; then its
// own scroll bars.
void PaintChildFrame(const WindowPtr& w)
{
    const Frame f = FrameOf(w->style, w->exStyle, true);
    if (f.left == 0 && !w->ownScrollBars)
        return;
    HDC hdc = MakeContext(w, true);
    if (hdc == nullptr)
        return;
    RECT r { 0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top };
    if (w->exStyle & WS_EX_CLIENTEDGE)
        SunkenEdge(hdc, r);
    if (w->exStyle & WS_EX_STATICEDGE)
        Edge(hdc, r, kShadow, kHighlight);
    if (w->style & WS_BORDER)
        Edge(hdc, r, kDarkShadow, kDarkShadow);
    DrawWindowScrollBars(hdc, *w);
    DeleteDC(hdc);
}

void UpdateTree(const WindowPtr& w)
{
    // A hidden window and all within it are painted when shown, not before.
    if (w->dead || !w->Visible())
        return;
    if (w->needsPaint)
        UpdateWindow(w->handle);
    for (HWND child : std::vector<HWND>(w->children))
        if (WindowPtr c = Find(child))
            UpdateTree(c);
}

} // namespace

void ResizeSurface(Window& w)
{
    Surface& s = *w.surface;
    const int width = std::max<LONG>(0, w.rect.right - w.rect.left);
    const int height = std::max<LONG>(0, w.rect.bottom - w.rect.top);
    if (width == s.width && height == s.height)
        return;
    s.width = width;
    s.height = height;
    s.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xC0C0C0);
    s.changed = true;
}

void InvalidateTree(const WindowPtr& w, bool erase)
{
    if (!w || w->dead)
        return;
    w->needsPaint = true;
    w->needsErase = w->needsErase || erase;
    GetClientRect(w->handle, &w->invalid);
    if (w->surface) {
        w->surface->changed = true;
        w->surface->frameDirty = true;
    }
    for (HWND child : w->children)
        InvalidateTree(Find(child), true);
    w->queue->paintMaybe = true;
    w->queue->Wake();
}

void SurfaceShown(Window& w, display::Opening how)
{
    Surface& s = *w.surface;
    if (s.displayWindow == 0) {
        // Under a window manager an owned window stays above its owner (an owned one with a caption
        // is a dialog box, which a tiling one floats), and a sizing frame lets it be sized and
        // maximised there too.
        const WindowPtr owner = Find(w.owner);
        display::WindowRole role;
        role.owner = owner && owner->surface ? owner->surface->displayWindow : 0;
        role.sizable = (w.style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) != 0;
        role.dialog = role.owner != 0 && (w.style & WS_CAPTION) == WS_CAPTION;
        // A menu's box, a dropped list, a tip: a window manager that framed or moved it would put
        // its items elsewhere than where the program takes them to be.
        role.popup = w.IsPopupBox();
        s.displayWindow = display::Get().OpenWindow(w.rect, w.title, win32::WindowId(w.handle), how, role);
    }
    s.changed = true;
    SurfaceRaised(w);
    // Made active while hidden (a dialog focusing its first control before it shows): the screen's
    // keyboard focus could not follow then, and may be nowhere since another program's window went.
    if (GetActiveWindow() == w.handle)
        display::Get().FocusWindow(s.displayWindow);
}

void SurfaceRaised(const Window& w)
{
    if (!w.surface || w.surface->displayWindow == 0)
        return;
    display::Get().RaiseWindow(w.surface->displayWindow);
    // The shown windows it owns stay above it on the screen too, in their order.
    std::vector<HWND> owners { w.handle };
    const std::vector<WindowPtr> tops = TopLevelWindows();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const Window& other = **it;
        if (std::find(owners.begin(), owners.end(), other.owner) == owners.end() || other.handle == w.handle)
            continue;
        owners.push_back(other.handle);
        if (other.Visible() && other.surface && other.surface->displayWindow != 0)
            display::Get().RaiseWindow(other.surface->displayWindow);
    }
}

void SurfaceHidden(Window& w)
{
    if (!w.surface || w.surface->displayWindow == 0)
        return;
    display::Get().CloseWindow(w.surface->displayWindow);
    w.surface->displayWindow = 0;
}

void SurfaceMoved(Window& w)
{
    if (!w.surface || w.surface->displayWindow == 0)
        return;
    // A window manager hears of the program's own maximise and restore before the new place: its
    // restore goes back to the place the window had, and a window it keeps maximised is restored.
    if (!w.Iconic())
        display::Get().MaximiseWindow(w.surface->displayWindow, (w.style & WS_MAXIMIZE) != 0);
    display::Get().PlaceWindow(w.surface->displayWindow, w.rect);
    if (!w.Iconic()) {
        display::Get().RestoreWindow(w.surface->displayWindow);
        return;
    }
    // Its icon is its caption: the frame's top edge and the caption bar, as wide as an icon is.
    const Frame f = FrameOf(w.style, w.exStyle, false);
    const LONG width = std::min<LONG>(display::kIconWidth, w.rect.right - w.rect.left);
    const LONG height = f.caption > 0 ? f.top : display::kIconHeight;
    if (f.caption == 0)
        w.surface->changed = true; // shown with its label (LabelIcon)
    display::Get().MinimiseWindow(w.surface->displayWindow, SIZE { width, height });
}

namespace {

// A window without a caption (a full-screen picture's) shows as an icon the corner of its picture,
// black, which told nobody what to click: it gets a caption there, with its title.
void LabelIcon(const WindowPtr& w)
{
    if (!w->Iconic() || FrameOf(w->style, w->exStyle, false).caption > 0)
        return;
    HDC hdc = MakeContext(w, true);
    if (hdc == nullptr)
        return;
    const LONG width = std::min<LONG>(display::kIconWidth, w->rect.right - w->rect.left);
    FillSolid(hdc, RECT { 0, 0, width, display::kIconHeight }, kActiveCaption);
    DrawTextIn(hdc, w->title, RECT { 4, 0, width - 2, display::kIconHeight },
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, kCaptionText, DialogBoldFont());
    DeleteDC(hdc);
}

} // namespace

void PresentChangedSurfaces()
{
    // Keys typed while the pictures were drawn take their characters before the showing.
    display::Get().ReadHostAhead();
    for (const auto& w : TopLevelWindows()) {
        if (!w->surface || !w->surface->changed || !w->Visible() || w->surface->displayWindow == 0)
            continue;
        if (w->needsPaint)
            continue; // shown once painted
        w->surface->changed = false;
        LabelIcon(w);
        display::Get().PresentWindow(w->surface->displayWindow, ViewOfSurface(*w->surface));
    }
}

WindowPicture CaptureWindow(HWND topLevel)
{
    WindowPicture out;
    WindowPtr w = Find(topLevel);
    if (!w || !w->surface)
        return out;
    UpdateTree(w);
    if (w->surface->frameDirty)
        PaintFrame(w);
    out.width = w->surface->width;
    out.height = w->surface->height;
    out.pixels = w->surface->pixels;
    for (auto& p : out.pixels)
        p &= 0xFFFFFF;
    return out;
}

bool SaveWindowPng(HWND topLevel, const std::string& path)
{
    const WindowPicture picture = CaptureWindow(topLevel);
    if (picture.pixels.empty())
        return false;
    return display::WritePng(path, picture.pixels.data(), picture.width, picture.height);
}

void PaintFrameOf(const WindowPtr& w)
{
    PaintFrame(w);
    if (w->surface)
        w->surface->frameDirty = false;
}

} // namespace ui

using namespace ui;

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    WindowPtr w = Find(window);
    if (!w || paint == nullptr)
        return nullptr;
    if (w->surface && w->surface->frameDirty)
        SendMessageA(window, WM_NCPAINT, 1, 0);
    else if (w->IsChild())
        PaintChildFrame(w);
    HDC hdc = MakeContext(w, false);
    *paint = PAINTSTRUCT {};
    paint->hdc = hdc;
    paint->rcPaint = w->invalid;
    const bool erase = w->needsErase;
    w->needsPaint = false;
    w->needsErase = false;
    w->invalid = RECT {};
    if (hdc != nullptr) {
        IntersectClipRect(hdc, paint->rcPaint.left, paint->rcPaint.top, paint->rcPaint.right, paint->rcPaint.bottom);
        if (erase)
            paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    }
    return hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint != nullptr && paint->hdc != nullptr)
        DeleteDC(paint->hdc);
    if (WindowPtr w = Find(window))
        MarkChanged(w);
    return TRUE;
}

HDC GetDC(HWND window)
{
    WindowPtr w = Find(window);
    return w ? MakeContext(w, false) : nullptr;
}

HDC GetWindowDC(HWND window)
{
    WindowPtr w = Find(window);
    return w ? MakeContext(w, true) : nullptr;
}

int ReleaseDC(HWND window, HDC hdc)
{
    if (hdc == nullptr)
        return 0;
    DeleteDC(hdc);
    if (WindowPtr w = Find(window))
        MarkChanged(w);
    return 1;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (window == nullptr) {
        for (const auto& w : TopLevelWindows())
            InvalidateTree(w, erase != FALSE);
        return TRUE;
    }
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    if (rect == nullptr) {
        InvalidateTree(w, erase != FALSE);
        return TRUE;
    }
    RECT client;
    GetClientRect(window, &client);
    RECT part;
    if (!IntersectRect(&part, rect, &client))
        return TRUE;
    if (w->needsPaint)
        UnionRect(&w->invalid, &w->invalid, &part);
    else
        w->invalid = part;
    w->needsPaint = true;
    w->needsErase = w->needsErase || erase != FALSE;
    // Children under the part are drawn again over whatever the parent paints there.
    for (HWND child : w->children)
        if (WindowPtr c = Find(child); c && c->Visible()) {
            RECT overlap;
            if (IntersectRect(&overlap, &c->rect, &part))
                InvalidateTree(c, true);
        }
    w->queue->paintMaybe = true;
    w->queue->Wake();
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    w->needsPaint = false;
    w->needsErase = false;
    w->invalid = RECT {};
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL)
{
    WindowPtr w = Find(window);
    if (!w || !w->needsPaint) {
        if (rect)
            *rect = RECT {};
        return FALSE;
    }
    if (rect)
        *rect = w->invalid;
    return TRUE;
}

BOOL UpdateWindow(HWND window)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    if (w->needsPaint && w->Visible()) {
        SendMessageA(window, WM_PAINT, 0, 0);
        if (w->needsPaint && !w->dead)
            ValidateRect(window, nullptr);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags)
{
    if (flags & (RDW_INVALIDATE | RDW_ERASE))
        InvalidateRect(window, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_FRAME)
        if (WindowPtr w = Find(window); w && w->surface)
            w->surface->frameDirty = true;
    if (flags & RDW_UPDATENOW)
        if (WindowPtr w = Find(window)) {
            UpdateTree(w);
            // Painted now is on the screen now, also while the program handles no messages (a
            // splash over a long start-up).
            if (IsDisplayThread())
                PresentChangedSurfaces();
        }
    return TRUE;
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    WindowPtr w = Find(window);
    if (!w)
        return FALSE;
    RECT area;
    GetClientRect(window, &area);
    if (scroll != nullptr)
        IntersectRect(&area, &area, scroll);
    if (clip != nullptr)
        IntersectRect(&area, &area, clip);
    // The drawn pixels move within the area (and within what shows of it); what they leave is painted again.
    WindowPtr top = TopLevelOf(w);
    if (top && top->surface && !top->surface->pixels.empty() && !IsRectEmpty(&area)) {
        POINT origin;
        RECT visible;
        PlaceInPicture(w, false, origin, visible);
        RECT target = area;
        OffsetRect(&target, origin.x, origin.y);
        IntersectRect(&target, &target, &visible);
        Surface& s = *top->surface;
        const int rows = target.bottom - target.top;
        for (int i = 0; i < rows; ++i) {
            const int y = dy > 0 ? target.bottom - 1 - i : target.top + i;
            const int fromY = y - dy;
            if (fromY < target.top || fromY >= target.bottom)
                continue;
            const int x0 = std::max<int>(target.left, target.left + dx);
            const int x1 = std::min<int>(target.right, target.right + dx);
            if (x1 <= x0)
                continue;
            std::uint32_t* row = s.pixels.data() + static_cast<std::size_t>(y) * s.width;
            const std::uint32_t* from = s.pixels.data() + static_cast<std::size_t>(fromY) * s.width;
            std::memmove(row + x0, from + x0 - dx, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
        }
        s.changed = true;
    }
    // A part waiting for its paint moves with the pixels.
    if (w->needsPaint && !IsRectEmpty(&w->invalid))
        OffsetRect(&w->invalid, dx, dy);
    if (scroll == nullptr)
        for (HWND child : std::vector<HWND>(w->children))
            if (WindowPtr c = Find(child))
                SetWindowPos(child, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (dy != 0) {
        const RECT strip = dy > 0 ? RECT { area.left, area.top, area.right, std::min<LONG>(area.bottom, area.top + dy) }
                                  : RECT { area.left, std::max<LONG>(area.top, area.bottom + dy), area.right, area.bottom };
        InvalidateRect(window, &strip, TRUE);
    }
    if (dx != 0) {
        const RECT strip = dx > 0 ? RECT { area.left, area.top, std::min<LONG>(area.right, area.left + dx), area.bottom }
                                  : RECT { std::max<LONG>(area.left, area.right + dx), area.top, area.right, area.bottom };
        InvalidateRect(window, &strip, TRUE);
    }
    return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags)
{
    if (rect == nullptr)
        return FALSE;
    RECT r = *rect;
    if (edge & BDR_RAISEDOUTER)
        Edge(hdc, r, kLight, kDarkShadow);
    else if (edge & BDR_SUNKENOUTER)
        Edge(hdc, r, kShadow, kHighlight);
    if (edge & BDR_RAISEDINNER)
        Edge(hdc, r, kHighlight, kShadow);
    else if (edge & BDR_SUNKENINNER)
        Edge(hdc, r, kDarkShadow, kLight);
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}
