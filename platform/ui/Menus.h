#pragma once
// Menus and accelerators: menu bars shown in a top-level window's frame, popups opened from the
// bar (by the pointer, Alt, F10 and the arrows) or anywhere with TrackPopupMenu, the item calls,
// and accelerator tables that turn keys into commands. Menus and accelerator tables of a program
// come from its resource tables (Resources.h) by id.

#include "platform/ui/WinUser.h"

#include <string>
#include <vector>

// Item flags (the MF_ names; the state and type bits of a menu item).
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_HELP = 0x4000;

inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;

inline constexpr LRESULT HTMENU = 5;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu); // and its popups
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags); // destroys a popup it removes
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags); // keeps it
// The previous state (MF_GRAYED, MF_CHECKED...), or -1 when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position); // -1 for a popup
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
// Opens a popup at a screen point and runs its loop. With TPM_RETURNCMD the chosen command (0 for
// none) is returned and nothing is sent; otherwise the command goes to `owner` as WM_COMMAND.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// Ends the menu loop that runs (a command of a menu item, or a program's own cancel).
BOOL EndMenu();

inline BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    return AppendMenuA(menu, flags, idOrPopup, text);
}
inline BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    return InsertMenuA(menu, position, flags, idOrPopup, text);
}
inline BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    return ModifyMenuA(menu, position, flags, idOrPopup, text);
}
inline int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    return GetMenuStringA(menu, item, buffer, size, flags);
}
inline HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    return LoadMenuA(instance, name);
}

// ---- accelerators ----
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt { FVIRTKEY };
    WORD key { 0 };
    WORD cmd { 0 };
};
using LPACCEL = ACCEL*;

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
inline HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    return LoadAcceleratorsA(instance, name);
}
// A key message matching an entry becomes WM_COMMAND (high word 1) sent to `window`: TRUE then.
int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg);
inline int TranslateAccelerator(HWND window, HACCEL table, LPMSG msg)
{
    return TranslateAcceleratorA(window, table, msg);
}

namespace ui {

// A menu as a resource script writes it: items and popups with their own items.
struct MenuEntry {
    std::string text; // "&Open...\tCtrl+O"; empty for a separator
    UINT id { 0 };
    UINT flags { MF_STRING };
    std::vector<MenuEntry> items; // a popup's
};
MenuEntry MenuItem(std::string text, UINT id, UINT flags = MF_STRING);
MenuEntry MenuSeparator();
MenuEntry Popup(std::string text, std::vector<MenuEntry> items);

void AddMenu(UINT id, std::vector<MenuEntry> bar);
void AddAccelerators(UINT id, std::vector<ACCEL> table);

// The height of a menu bar in a window's frame.
inline constexpr int kMenuBarHeight = 19;

} // namespace ui
