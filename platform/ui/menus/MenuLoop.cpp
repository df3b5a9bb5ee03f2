// The menu loop: while a menu is open it takes every piece of input of its thread (the pointer is
// captured by the menu's owner), keeps one popup box open per level, tells the owner what is
// highlighted (WM_MENUSELECT) and what is about to open (WM_INITMENUPOPUP), and ends with the
// chosen command or none. Other messages (paints, timers) are handled as usual meanwhile.

#include "platform/ui/menus/MenuLoop.h"

#include "platform/ui/Messages.h"
#include "platform/ui/ModalEnd.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowRecord.h"
#include "platform/ui/Windows.h"
#include "platform/ui/menus/MenuLook.h"
#include "platform/ui/menus/MenuModel.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>

namespace ui {

namespace {

// Every popup box is a window of this class, registered once by RegisterMenuPopupClass.
constexpr char kMenuPopupClass[] = "#32768";
// The highlighted index lives at offset 0 of cbWndExtra; GWLP_USERDATA holds the menu handle.
// MenuPopupProc paints from both, so SetHot only has to update the slot and invalidate.
constexpr int kMenuHotSlot = 0; // the popup window's extra slot that holds its highlighted item
constexpr LRESULT kMenuNoActivate = 3; // MA_NOACTIVATE

LRESULT MenuPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (dc != nullptr)
            DrawMenuPopup(dc, reinterpret_cast<HMENU>(GetWindowLongPtrA(window, GWLP_USERDATA)),
                static_cast<int>(GetWindowLongPtrA(window, kMenuHotSlot)));
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // A click on a box does not activate it, so the owner stays active and keeps the capture.
        return kMenuNoActivate;
    case WM_CANCELMODE:
        // The box may no longer be what the screen shows there (a window manager came or went).
        EndMenu();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterMenuPopupClass()
{
    static std::once_flag once;
    // call_once registers the class a single time per process, whichever thread opens a menu
    // first. The 8 extra bytes hold the pointer-sized hot slot at offset 0.
    std::call_once(once, [] {
        WNDCLASSA wc {};
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = MenuPopupProc;
        wc.cbWndExtra = 8;
        wc.lpszClassName = kMenuPopupClass;
        RegisterClassA(&wc);
    });
}

// rects come from MenuPopupItemRects when the box opens. hot mirrors the window's hot slot, and
// the two change together in SetHot.
struct OpenMenuBox {
    HMENU menu { nullptr };
    HWND window { nullptr };
    int hot { -1 };
    std::vector<RECT> rects; // items, in the box's own pixels

    // Where the box stands on the screen now: the window's place as the screen has it, should
    // anything have moved it since it opened.
    RECT Screen() const
    {
        RECT r {};
        GetWindowRect(window, &r);
        return r;
    }
};

bool IsMouseMessage(UINT m)
{
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}

// One open menu, whether a window's bar with its popups or a lone popup from TrackPopupMenu (m_bar
// null). m_boxes holds one box per open level, shallowest first.
class MenuLoop {
public:
    MenuLoop(HWND owner, HMENU bar)
        : m_owner(owner)
        , m_bar(bar)
    {
        RegisterMenuPopupClass();
    }

    bool m_returnCommand { false };
    bool m_notify { true };
    bool m_rightButton { false };

    HWND Owner() const { return m_owner; }
    // The bar item shows as pressed whenever any box is open.
    BarHighlight Highlight() const { return BarHighlight { m_barHot, !m_boxes.empty() }; }
    void Cancel() { m_done = true; }

    // Opens the box of a popup at a screen point, aligned by TPM_ flags.
    void OpenBox(HMENU menu, POINT at, UINT align, int indexInParent, bool selectFirst, const RECT* beside = nullptr)
    {
        // WM_INITMENUPOPUP is sent before the box is measured, so items the owner enables, checks
        // or renames in the handler are laid out and drawn in their new state.
        if (m_notify)
            SendMessageA(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, 0));
        const SIZE size = MenuPopupSize(menu);
        // For example, TPM_RIGHTALIGN at x = 500 with a box 160 wide puts the left edge at 340.
        if (align & TPM_RIGHTALIGN)
            at.x -= size.cx;
        else if (align & TPM_CENTERALIGN)
            at.x -= size.cx / 2;
        if (align & TPM_BOTTOMALIGN)
            at.y -= size.cy;
        else if (align & TPM_VCENTERALIGN)
            at.y -= size.cy / 2;
        RECT desk;
        GetWindowRect(GetDesktopWindow(), &desk);
        // A box too wide for the desktop moves to the left of beside (its parent box) or against
        // the right edge. The left and top clamps come last, so a box larger than the desktop is
        // pinned at its top-left corner.
        if (at.x + size.cx > desk.right)
            at.x = beside != nullptr ? beside->left - size.cx : desk.right - size.cx;
        if (at.y + size.cy > desk.bottom)
            at.y = desk.bottom - size.cy;
        at.x = std::max<LONG>(at.x, desk.left);
        at.y = std::max<LONG>(at.y, desk.top);
        // A topmost tool window owned by m_owner, shown with SW_SHOWNA so the owner keeps
        // activation and focus.
        HWND box = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuPopupClass, "", WS_POPUP, at.x, at.y, size.cx,
            size.cy, m_owner, nullptr, nullptr, nullptr);
        // If creation fails, no box is recorded and the menu continues without that level.
        if (box == nullptr)
            return;
        SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(menu));
        SetWindowLongPtrA(box, kMenuHotSlot, -1);
        ShowWindow(box, SW_SHOWNA);
        m_boxes.push_back(OpenMenuBox { menu, box, -1, MenuPopupItemRects(menu) });
        // Step works on the deepest box, so the first item can be highlighted only after this box
        // is pushed.
        if (selectFirst)
            Step(+1);
    }

    // Boxes are destroyed from the deepest level down, until keep of them remain.
    void CloseBoxesAbove(std::size_t keep)
    {
        while (m_boxes.size() > keep) {
            DestroyWindow(m_boxes.back().window);
            m_boxes.pop_back();
        }
    }

    void SetHot(std::size_t level, int index)
    {
        OpenMenuBox& box = m_boxes[level];
        // An unchanged index returns early, so repeated moves over the same item send no further
        // WM_MENUSELECT.
        if (box.hot == index)
            return;
        box.hot = index;
        SetWindowLongPtrA(box.window, kMenuHotSlot, index);
        InvalidateRect(box.window, nullptr, FALSE);
        // Clearing the highlight (-1) only repaints; no WM_MENUSELECT is sent.
        if (index < 0)
            return;
        const auto menu = MenuCopy(box.menu);
        if (!menu || static_cast<std::size_t>(index) >= menu->items.size())
            return;
        const MenuItemRecord& item = menu->items[static_cast<std::size_t>(index)];
        // The owner gets the item's low-word flags plus MF_HILITE, and MF_POPUP for a submenu
        // item. The item's position is sent in place of a command id for a submenu item, which has
        // no id here.
        const UINT flags = (item.flags & 0xFFFF) | MF_HILITE | (item.popup != nullptr ? MF_POPUP : 0);
        const UINT idOrIndex = item.popup != nullptr ? static_cast<UINT>(index) : item.id;
        SendMessageA(m_owner, WM_MENUSELECT, MAKEWPARAM(idOrIndex, flags), reinterpret_cast<LPARAM>(box.menu));
    }

    // Highlights an item of the bar, and opens its popup when asked.
    void SetBarHot(int index, bool open, bool selectFirst)
    {
        // Any open boxes close first. DrawMenuBar repaints the bar with the new highlight, and
        // again after opening, because Highlight now reports it pressed.
        CloseBoxesAbove(0);
        m_barHot = index;
        DrawMenuBar(m_owner);
        if (index < 0)
            return;
        SendMessageA(m_owner, WM_MENUSELECT, MAKEWPARAM(index, MF_POPUP | MF_HILITE), reinterpret_cast<LPARAM>(m_bar));
        HMENU popup = GetSubMenu(m_bar, index);
        if (!open || popup == nullptr)
            return;
        const std::vector<RECT> items = BarItemsOnScreen();
        if (static_cast<std::size_t>(index) < items.size())
            OpenBox(popup, POINT { items[static_cast<std::size_t>(index)].left, items[static_cast<std::size_t>(index)].bottom },
                0, index, selectFirst);
        DrawMenuBar(m_owner);
    }

    // Runs until a command is chosen or the menu is left; the chosen command or 0.
    UINT Run()
    {
        // With the capture, all mouse input goes to the owner's thread queue. This loop removes it
        // from there and uses msg.pt, which is in screen coordinates.
        SetCapture(m_owner);
        const bool headless = IsHeadless();
        auto lastInput = std::chrono::steady_clock::now();
        const ModalLoopScope running;
        // A request to end the program (or to close a window) closes the menu unused.
        while (!m_done && IsWindow(m_owner) && !running.EndAsked()) {
            MSG msg;
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (running.EndAsked())
                    continue;
                // Headless runs close the menu after UnansweredTimeout milliseconds with no mouse
                // or key input. WaitMessageFor(50) wakes the loop to check; 0 disables the
                // timeout.
                const DWORD timeout = UnansweredTimeout();
                if (headless && timeout != 0
                    && std::chrono::steady_clock::now() - lastInput > std::chrono::milliseconds(timeout)) {
                    std::fprintf(stderr, "unanswered menu: closed\n");
                    break;
                }
                if (headless)
                    WaitMessageFor(50);
                else
                    WaitMessage();
                continue;
            }
            if (msg.message == WM_QUIT) {
                // The quit is posted again so the outer message loop also sees it and ends.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (IsMouseMessage(msg.message)) {
                lastInput = std::chrono::steady_clock::now();
                OnMouse(msg);
                continue;
            }
            // Key messages are consumed here and never dispatched. Only key-downs act, so WM_CHAR
            // and key-ups from this time never reach the owner.
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
                lastInput = std::chrono::steady_clock::now();
                if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
                    OnKey(static_cast<UINT>(msg.wParam));
                continue;
            }
            DispatchMessageA(&msg);
        }
        // Teardown order: boxes, then the bar's highlight, then the capture, then WM_MENUSELECT
        // with flags 0xFFFF and no menu to say the menu closed. The kept click is replayed only
        // after the capture is released.
        CloseBoxesAbove(0);
        if (m_bar != nullptr) {
            m_barHot = -1;
            DrawMenuBar(m_owner);
        }
        if (GetCapture() == m_owner)
            ReleaseCapture();
        if (IsWindow(m_owner))
            SendMessageA(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        // Handed back to the window under it as any click: the pane there becomes the active one
        // and takes the focus before it hears the button.
        if (m_passedOn)
            RoutePressAgain(*m_passedOn);
        return m_chosen;
    }

    int BarItemWithMnemonic(char c) const
    {
        const auto menu = MenuCopy(m_bar);
        if (!menu)
            return -1;
        // The first bar item whose mnemonic equals c wins; -1 when none does or the bar cannot be
        // read.
        for (std::size_t i = 0; i < menu->items.size(); ++i)
            if (MnemonicOf(menu->items[i].text) == c)
                return static_cast<int>(i);
        return -1;
    }

    std::vector<RECT> BarItemsOnScreen() const
    {
        WindowPtr w = Find(m_owner);
        if (!w || m_bar == nullptr)
            return {};
        // Bar rectangles are laid out in window coordinates, then shifted by the window's own
        // rectangle.
        std::vector<RECT> rects = MenuBarItemRects(m_bar, MenuBarRect(*w));
        for (auto& r : rects)
            OffsetRect(&r, w->rect.left, w->rect.top);
        return rects;
    }

private:
    // The item of the open boxes (deepest first) or of the bar under a screen point.
    struct Spot {
        int level { -1 }; // box level, or -1 for the bar, or -2 for nowhere
        int index { -1 };
    };

    Spot SpotAt(POINT screen) const
    {
        // Deeper boxes are searched first because a submenu may overlap its parent. A point on a
        // box's border but on no item gives that level with index -1.
        for (std::size_t l = m_boxes.size(); l-- > 0;) {
            const OpenMenuBox& box = m_boxes[l];
            const RECT shown = box.Screen();
            if (!PtInRect(&shown, screen))
                continue;
            const POINT local { screen.x - shown.left, screen.y - shown.top };
            return Spot { static_cast<int>(l), MenuItemAt(box.rects, local) };
        }
        // The bar is considered only when the point is in no box.
        if (m_bar != nullptr)
            if (const int i = MenuItemAt(BarItemsOnScreen(), screen); i >= 0)
                return Spot { -1, i };
        return Spot { -2, -1 };
    }

    std::optional<MenuItemRecord> ItemOf(std::size_t level, int index) const
    {
        // Each call reads the menu again, so changes the owner made while handling notifications
        // are seen. A bad level index or an item index out of range yields nullopt.
        const auto menu = MenuCopy(m_boxes[level].menu);
        if (!menu || index < 0 || static_cast<std::size_t>(index) >= menu->items.size())
            return std::nullopt;
        return menu->items[static_cast<std::size_t>(index)];
    }

    void OpenSubmenu(std::size_t level, int index, bool selectFirst)
    {
        const auto item = ItemOf(level, index);
        if (!item || item->popup == nullptr || item->Grayed())
            return;
        const OpenMenuBox& box = m_boxes[level];
        const RECT& r = box.rects[static_cast<std::size_t>(index)];
        const RECT shown = box.Screen();
        // The submenu overlaps the parent's right edge by 3. Its top is 3 above the item, which
        // cancels its own kMenuPopupEdge, so its first item lines up with the parent item. Passing
        // shown makes an overflow flip it to the parent's left.
        OpenBox(item->popup, POINT { shown.right - 3, shown.top + r.top - 3 }, 0, index, selectFirst, &shown);
    }

    // Separators and submenu items are ignored. A grayed item ends the menu with m_chosen still 0.
    void Choose(std::size_t level, int index)
    {
        const auto item = ItemOf(level, index);
        if (!item || item->Separator() || item->popup != nullptr)
            return;
        if (item->Grayed()) {
            m_done = true; // a disabled item closes the menu without a command
            return;
        }
        m_chosen = item->id;
        m_done = true;
    }

    void OnMouse(const MSG& msg)
    {
        const Spot spot = SpotAt(msg.pt);
        switch (msg.message) {
        case WM_MOUSEMOVE:
            if (spot.level >= 0) {
                const auto level = static_cast<std::size_t>(spot.level);
                // Moving onto another item closes the deeper boxes, highlights the item and opens
                // its submenu without highlighting anything in it. Moves over a box's border
                // (index -1) or over the item already hot change nothing.
                if (spot.index >= 0 && spot.index != m_boxes[level].hot) {
                    CloseBoxesAbove(level + 1);
                    SetHot(level, spot.index);
                    OpenSubmenu(level, spot.index, false);
                }
            } else if (spot.level == -1) {
                // Moving along the bar switches popups only while one is open; a bar highlighted
                // from the keyboard does not follow the pointer.
                if (spot.index != m_barHot && !m_boxes.empty())
                    SetBarHot(spot.index, true, false);
            } else if (!m_boxes.empty()) {
                // Leaving the boxes clears the deepest box's highlight unless it opened another.
                OpenMenuBox& top = m_boxes.back();
                const auto item = top.hot >= 0 ? ItemOf(m_boxes.size() - 1, top.hot) : std::nullopt;
                if (item && item->popup == nullptr)
                    SetHot(m_boxes.size() - 1, -1);
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            // Pressing the hot bar item while its popup is open closes the menu; pressing another
            // bar item opens it. Presses inside a box do nothing until release.
            if (spot.level == -1) {
                if (spot.index == m_barHot && !m_boxes.empty())
                    m_done = true;
                else
                    SetBarHot(spot.index, true, false);
            } else if (spot.level == -2) {
                m_done = true;
                // Only the bar was highlighted (its popup closed with Escape): nothing the user
                // sees is open, so the click is meant for the window under it, once the menu is gone.
                if (m_boxes.empty())
                    m_passedOn = msg;
            }
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // A right-button release chooses an item only for bar menus or with TPM_RIGHTBUTTON.
            if (msg.message == WM_RBUTTONUP && !m_rightButton && m_bar == nullptr)
                break;
            // A release over a box border, the bar or outside chooses nothing, so press, drag and
            // release over an item chooses it.
            if (spot.level >= 0 && spot.index >= 0)
                Choose(static_cast<std::size_t>(spot.level), spot.index);
            break;
        default:
            break;
        }
    }

    // Moves the deepest box's highlight to the next item that is not a separator.
    void Step(int direction)
    {
        if (m_boxes.empty())
            return;
        const std::size_t level = m_boxes.size() - 1;
        const auto menu = MenuCopy(m_boxes[level].menu);
        if (!menu || menu->items.empty())
            return;
        const int n = static_cast<int>(menu->items.size());
        int i = m_boxes[level].hot;
        for (int tries = 0; tries < n; ++tries) {
            // The highlight wraps around. For example, with n = 4, hot 3 stepping +1 goes to 0,
            // and hot -1 stepping -1 goes to 3. The tries limit stops a menu made only of
            // separators from looping forever.
            i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
            if (!menu->items[static_cast<std::size_t>(i)].Separator()) {
                SetHot(level, i);
                return;
            }
        }
    }

    void MoveOnBar(int direction)
    {
        const int n = GetMenuItemCount(m_bar);
        if (n <= 0)
            return;
        const bool open = !m_boxes.empty();
        // Moves wrap around the bar. If a popup was open, the neighbour's popup opens with its
        // first item highlighted.
        SetBarHot(((m_barHot < 0 ? 0 : m_barHot) + direction + n) % n, open, open);
    }

    void OnKey(UINT vk)
    {
        const std::size_t depth = m_boxes.size();
        switch (vk) {
        case VK_ESCAPE:
            // Escape closes the deepest box. With a bar and one box, the bar stays highlighted
            // with nothing open. With a lone popup, or nothing open, the menu ends.
            if (depth > 1 || (depth == 1 && m_bar != nullptr)) {
                CloseBoxesAbove(depth - 1);
                DrawMenuBar(m_owner);
            } else {
                m_done = true;
            }
            return;
        case VK_MENU:
        case VK_F10:
            m_done = true;
            return;
        case VK_UP:
        case VK_DOWN:
            // With only the bar highlighted, Up and Down open the current item's popup, or the
            // first item's, with its first item highlighted.
            if (depth == 0 && m_bar != nullptr)
                SetBarHot(m_barHot < 0 ? 0 : m_barHot, true, true);
            else
                Step(vk == VK_DOWN ? +1 : -1);
            return;
        case VK_LEFT:
            // Left closes a submenu. At the first level it moves along the bar, and does nothing
            // for a lone popup.
            if (depth > 1)
                CloseBoxesAbove(depth - 1);
            else if (m_bar != nullptr)
                MoveOnBar(-1);
            return;
        case VK_RIGHT:
            if (depth > 0) {
                // Right opens the highlighted submenu if it is enabled; otherwise it moves along
                // the bar.
                const auto item = ItemOf(depth - 1, m_boxes.back().hot);
                if (item && item->popup != nullptr && !item->Grayed()) {
                    OpenSubmenu(depth - 1, m_boxes.back().hot, true);
                    return;
                }
            }
            if (m_bar != nullptr)
                MoveOnBar(+1);
            return;
        case VK_RETURN:
            // Return opens the bar item's popup, opens a highlighted submenu, or chooses the
            // highlighted item. With nothing highlighted, Choose finds no item and nothing
            // happens.
            if (depth == 0 && m_bar != nullptr) {
                SetBarHot(m_barHot < 0 ? 0 : m_barHot, true, true);
            } else if (depth > 0) {
                const auto item = ItemOf(depth - 1, m_boxes.back().hot);
                if (item && item->popup != nullptr)
                    OpenSubmenu(depth - 1, m_boxes.back().hot, true);
                else
                    Choose(depth - 1, m_boxes.back().hot);
            }
            return;
        default:
            break;
        }
        char c = 0;
        // Letters are lowercased and digits kept; every other key is ignored.
        if (vk >= 'A' && vk <= 'Z')
            c = static_cast<char>(vk - 'A' + 'a');
        else if (vk >= '0' && vk <= '9')
            c = static_cast<char>(vk);
        if (c == 0)
            return;
        // With no box open, the key picks a bar item by mnemonic and opens it, or beeps.
        if (depth == 0) {
            if (const int i = m_bar != nullptr ? BarItemWithMnemonic(c) : -1; i >= 0)
                SetBarHot(i, true, true);
            else
                MessageBeep(0);
            return;
        }
        const auto menu = MenuCopy(m_boxes.back().menu);
        if (!menu)
            return;
        // The first item in the deepest box with the mnemonic is highlighted, then opened if it is
        // a submenu or chosen otherwise. No match beeps.
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            if (MnemonicOf(menu->items[i].text) != c)
                continue;
            SetHot(depth - 1, static_cast<int>(i));
            if (menu->items[i].popup != nullptr)
                OpenSubmenu(depth - 1, static_cast<int>(i), true);
            else
                Choose(depth - 1, static_cast<int>(i));
            return;
        }
        MessageBeep(0);
    }

    HWND m_owner;
    HMENU m_bar;
    int m_barHot { -1 };
    std::vector<OpenMenuBox> m_boxes;
    bool m_done { false };
    UINT m_chosen { 0 };
    std::optional<MSG> m_passedOn; // the click that closed a menu with nothing open but the bar
};

// At most one menu per thread. EndMenu, MenuBarHighlight and the refusal to start a second menu
// all rely on this pointer.
thread_local MenuLoop* t_menuLoop = nullptr;

// Runs a loop as this thread's menu, with the owner told when it starts and ends.
UINT RunMenuLoop(MenuLoop& loop, bool popupOnly, const std::function<void()>& open)
{
    // The pointer is set before WM_ENTERMENULOOP and cleared before WM_EXITMENULOOP, so the owner
    // sees a running menu only between them.
    t_menuLoop = &loop;
    HWND owner = loop.Owner();
    SendMessageA(owner, WM_ENTERMENULOOP, popupOnly, 0);
    open();
    const UINT chosen = loop.Run();
    t_menuLoop = nullptr;
    if (IsWindow(owner))
        SendMessageA(owner, WM_EXITMENULOOP, popupOnly, 0);
    return chosen;
}

void PostMenuCommand(HWND owner, UINT chosen)
{
    // The command is posted rather than sent, so it arrives after the menu loop has returned. 0
    // means nothing was chosen, and nothing is posted.
    if (chosen != 0 && IsWindow(owner))
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

} // namespace

BarHighlight MenuBarHighlight(HWND window)
{
    if (t_menuLoop == nullptr || t_menuLoop->Owner() != window)
        return {};
    return t_menuLoop->Highlight();
}

void TrackMenuBarAt(HWND window, POINT screen)
{
    HMENU bar = GetMenu(window);
    if (bar == nullptr || t_menuLoop != nullptr)
        return;
    MenuLoop loop(window, bar);
    int index = -1;
    const std::vector<RECT> items = loop.BarItemsOnScreen();
    // If bar items overlap, the last one containing the point wins. A point on no item starts no
    // loop and sends no notifications.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (PtInRect(&items[i], screen))
            index = static_cast<int>(i);
    if (index < 0)
        return;
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    PostMenuCommand(window, RunMenuLoop(loop, false, [&] { loop.SetBarHot(index, true, false); }));
}

void TrackMenuBarByKey(HWND window, char character)
{
    HMENU bar = GetMenu(window);
    if (bar == nullptr || t_menuLoop != nullptr)
        return;
    MenuLoop loop(window, bar);
    // Character 0 highlights the first bar item without opening it. A mnemonic opens its item's
    // popup with the first entry highlighted, and an unknown one only beeps.
    int index = 0;
    if (character != 0) {
        index = loop.BarItemWithMnemonic(character);
        if (index < 0) {
            MessageBeep(0);
            return;
        }
    }
    SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    PostMenuCommand(window, RunMenuLoop(loop, false, [&] { loop.SetBarHot(index, character != 0, true); }));
}

} // namespace ui

using namespace ui;

// Fails while another menu runs on this thread. With TPM_RETURNCMD it returns the chosen id (0 for
// none) and posts nothing; otherwise it posts WM_COMMAND and returns TRUE. TPM_NONOTIFY skips
// WM_INITMENU and WM_INITMENUPOPUP, but SetHot still sends WM_MENUSELECT.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu) || !IsWindow(owner) || t_menuLoop != nullptr)
        return FALSE;
    MenuLoop loop(owner, nullptr);
    loop.m_returnCommand = (flags & TPM_RETURNCMD) != 0;
    loop.m_notify = (flags & TPM_NONOTIFY) == 0;
    loop.m_rightButton = (flags & TPM_RIGHTBUTTON) != 0;
    if (loop.m_notify)
        SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    const UINT chosen = RunMenuLoop(loop, true, [&] { loop.OpenBox(menu, POINT { x, y }, flags, 0, false); });
    if (loop.m_returnCommand)
        return static_cast<BOOL>(chosen);
    PostMenuCommand(owner, chosen);
    return TRUE;
}

BOOL EndMenu()
{
    if (t_menuLoop == nullptr)
        return FALSE;
    // Cancel only sets the flag; Run notices it at its next loop check and then tears the menu
    // down. Returns FALSE when no menu runs on this thread.
    t_menuLoop->Cancel();
    return TRUE;
}
