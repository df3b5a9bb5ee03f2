#pragma once
// The window system's own records (not for programs): classes, windows and the table that finds
// a window by its id. Records are shared, so a window that is destroyed while one of its
// messages is being handled stays readable (and marked dead) until that handler returns.

#include "platform/ui/WinUser.h"
#include "platform/ui/scroll/ScrollBarParts.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace display {
enum class Opening;
}

namespace ui {

class ThreadQueue;

struct WindowClass {
    std::string name;
    UINT style { 0 };
    WNDPROC proc { nullptr };
    HBRUSH background { nullptr };
    HICON icon { nullptr };
    HCURSOR cursor { nullptr };
    int windowExtra { 0 };
    HINSTANCE instance { nullptr };
};

// A top-level window's picture and where it is shown.
struct Surface {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint32_t> pixels;
    int displayWindow { 0 }; // the display's id for it, 0 while not shown
    bool changed { false };
    bool frameDirty { true };
};

struct Window {
    HWND handle { nullptr };
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC proc { nullptr };
    DWORD style { 0 };
    DWORD exStyle { 0 };
    std::string title;
    HWND parent { nullptr }; // children only
    HWND owner { nullptr }; // top-level windows only
    RECT rect {}; // screen pixels for top-level windows, parent-client pixels for children
    RECT restoreRect {};
    int id { 0 };
    HINSTANCE instance { nullptr };
    LONG_PTR userData { 0 };
    std::vector<LONG_PTR> extra; // the class's extra bytes, by pointer-sized slot
    std::vector<HWND> children; // bottom of the z-order first
    DWORD threadId { 0 };
    std::shared_ptr<ThreadQueue> queue;
    HFONT font { nullptr };
    HICON icon { nullptr };
    HWND lastActivePopup { nullptr };
    HMENU menu { nullptr }; // the menu bar of a top-level window
    // Scroll bars: the window's own (SB_HORZ, SB_VERT; shown in its frame once a program sets
    // one) and, for a scroll-bar control, its state (SB_CTL).
    ScrollState scroll[3];
    ScrollPart scrollPressed[3] { ScrollPart::None, ScrollPart::None, ScrollPart::None };
    bool ownScrollBars { false };

    bool destroying { false };
    bool dead { false };
    bool ncCreated { false };

    // Painting: the part of the client area that needs a repaint.
    bool needsPaint { false };
    bool needsErase { false };
    RECT invalid {};
    std::unique_ptr<Surface> surface; // top-level windows only

    // Dialogs.
    bool isDialog { false };
    bool modalEnded { false };
    INT_PTR modalResult { 0 };
    DLGPROC dialogProc { nullptr };
    LONG_PTR dialogResult { 0 };
    int defaultId { IDOK };

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
    bool Iconic() const { return (style & WS_MINIMIZE) != 0; }
    // A menu's box, a dropped list or a tip: a pop-up tool window without a caption, shown above
    // the program's windows and taken over by no window manager.
    bool IsPopupBox() const
    {
        return (style & WS_POPUP) != 0 && (style & WS_CAPTION) != WS_CAPTION && (exStyle & WS_EX_TOOLWINDOW) != 0;
    }
};

using WindowPtr = std::shared_ptr<Window>;

// The live window with this handle, or null.
WindowPtr Find(HWND handle);
// Every live top-level window of this program, topmost first.
std::vector<WindowPtr> TopLevelWindows();
void AddWindow(const WindowPtr& window);
void RemoveWindow(HWND handle);
// Moves a top-level window to the top of the z-order (within its band: topmost windows stay above).
void RaiseTopLevel(HWND handle);
std::shared_ptr<const WindowClass> FindClass(std::string_view name);
bool AddClass(std::shared_ptr<const WindowClass> windowClass);
bool RemoveClass(std::string_view name);
// Registers the built-in control and dialog classes once.
void EnsureBuiltinClasses();

// Activation of this program (WM_ACTIVATEAPP) when the display gains or loses the user.
void ApplicationActivated(bool active);
bool ApplicationActive();
// The window system reads program state from here for the display: shown (to be activated, shown
// behind the active window, or as an icon), moved, closed.
void SurfaceShown(Window& window, display::Opening how);
// Puts a shown window's surface above the others on the screen, the shown windows it owns (and
// theirs) above it in the table's order, as RaiseTopLevel left the table.
void SurfaceRaised(const Window& window);
void SurfaceHidden(Window& window);
void SurfaceMoved(Window& window);
// The desktop (a window manager) moved or sized a shown window: it takes that place and is laid out
// again at its new size, without placing the screen's window again.
void FollowDesktopPlace(HWND window, const RECT& rect);
// A window manager maximised a top-level window, or restored it from maximised, to `rect`: the
// window is maximised or restored as its own caption button does it, at that place, and keeps the
// place it had before as the one it is restored to.
void FollowDesktopMaximised(HWND window, bool maximised, const RECT& rect);
void ResizeSurface(Window& window);
// Marks a window and its children for repainting (client area and, for top-level windows, frame).
void InvalidateTree(const WindowPtr& window, bool erase);
// Draws a top-level window's frame and caption now.
void PaintFrameOf(const WindowPtr& window);

// The frame's thickness and caption for a style: client offsets within the window rectangle.
struct Frame {
    int left { 0 };
    int top { 0 };
    int right { 0 };
    int bottom { 0 };
    int caption { 0 }; // included in top
};
Frame FrameOf(DWORD style, DWORD exStyle, bool child);

// The client area in window coordinates.
RECT ClientInWindow(const Window& window);
// Where a window's client area starts within its top-level window's picture.
POINT ClientOriginInTopLevel(const Window& window);
WindowPtr TopLevelOf(const WindowPtr& window);

} // namespace ui
