#pragma once
// Dialogs from templates written in code (a template per resource id), the dialog manager's
// keyboard handling, modal loops that disable their owner, and the dialog item calls.
// Positions and sizes in templates are dialog units: a quarter of the dialog font's average
// character width across, an eighth of its height down.

#include "platform/ui/WinUser.h"

#include <string>
#include <vector>

namespace ui {

struct DialogItem {
    std::string className; // "Button", "Static", "Edit", "ListBox", "ComboBox", "msctls_progress32", ...
    std::string text; // "#123" on a picture names bitmap 123
    int id { IDC_STATIC };
    int x { 0 };
    int y { 0 };
    int cx { 0 };
    int cy { 0 };
    DWORD style { 0 }; // WS_CHILD | WS_VISIBLE are added
    DWORD exStyle { 0 };
};

struct DialogTemplate {
    int id { 0 };
    int x { 0 };
    int y { 0 };
    int cx { 0 };
    int cy { 0 };
    DWORD style { DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU };
    DWORD exStyle { 0 };
    std::string caption;
    std::vector<DialogItem> items;
};

// The items as a resource script names them.
DialogItem PushButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP);
DialogItem DefPushButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP);
DialogItem LText(std::string text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItem CText(std::string text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItem RText(std::string text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItem EditText(int id, int x, int y, int cx, int cy, DWORD style = ES_AUTOHSCROLL | WS_TABSTOP);
DialogItem CheckBox(std::string text, int id, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP);
DialogItem RadioButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItem GroupBox(std::string text, int id, int x, int y, int cx, int cy);
DialogItem ListBox(int id, int x, int y, int cx, int cy, DWORD style = LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP);
DialogItem DropDownList(int id, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP);
DialogItem Picture(int bitmapId, int id, int x, int y, int cx = 0, int cy = 0);
DialogItem IconItem(int iconId, int id, int x, int y);
DialogItem Progress(int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItem Control(std::string text, int id, std::string className, DWORD style, int x, int y, int cx, int cy);

// Character width and height of the dialog font, from which dialog units are counted.
SIZE DialogBaseUnits();
// The window of a dialog from a template (hidden unless the template says WS_VISIBLE), after
// WM_INITDIALOG; null when a control cannot be made or WM_INITDIALOG destroyed it.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);
// Runs a modal loop for a dialog window until EndDialog (its owner disabled meanwhile), then
// destroys it. The request tells the responder what is asked; `fallback` ends an unanswered
// loop on the headless display; `decline`, the answer that does nothing, ends it at once when a
// request to end the program or to close the window behind it comes (ModalEnd.h).
INT_PTR RunModalLoop(HWND dialog, HWND owner, const struct ModalRequest& request, int fallback, int decline = IDCANCEL);
// The procedure of dialog windows (class "#32770"): the dialog's own procedure first.
LRESULT DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace ui

// Template by resource id (see Resources.h), as the class library calls them.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
inline BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    return IsDialogMessageA(dialog, msg);
}
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) control of `control`'s group, going round: the group runs from a sibling
// with WS_GROUP to the one before the next such sibling; hidden and disabled controls are passed.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();
