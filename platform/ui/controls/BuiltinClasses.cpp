// The window classes every program has: dialogs and the standard controls.

#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRecord.h"

#include <mutex>

namespace ui {

// Window procedures defined with their own controls; each class registered below points at one of
// them.
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboListProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabControlProc(HWND, UINT, WPARAM, LPARAM);
LRESULT RichEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT AnimateProc(HWND, UINT, WPARAM, LPARAM);

void EnsureBuiltinClasses()
{
    static std::once_flag once;
    // The classes are added once per process, however many threads or windows call this.
    std::call_once(once, [] {
        auto add = [](const char* name, WNDPROC proc, UINT style, int extra) {
            auto c = std::make_shared<WindowClass>();
            c->name = name;
            c->proc = proc;
            // Every built-in class gets CS_GLOBALCLASS on top of the styles given here.
            c->style = style | CS_GLOBALCLASS;
            c->windowExtra = extra;
            AddClass(c);
        };
        // Extra per-window bytes are reserved by class: 16 for the dialog class, 8 for most
        // controls, and none for the animation control.
        add("#32770", DialogWindowProc, CS_DBLCLKS | CS_SAVEBITS, 16);
        add("Static", StaticProc, CS_DBLCLKS, 8);
        add("Button", ButtonProc, CS_DBLCLKS, 8);
        add("Edit", EditProc, CS_DBLCLKS, 8);
        add("ListBox", ListBoxProc, CS_DBLCLKS, 8);
        add("ComboBox", ComboBoxProc, CS_DBLCLKS, 8);
        // The popup list that a combo box creates when it drops down; CS_SAVEBITS lets the screen
        // under it be restored when it closes.
        add("ComboLBox", ComboListProc, CS_DBLCLKS | CS_SAVEBITS, 8);
        add("msctls_progress32", ProgressProc, 0, 8);
        add("ScrollBar", ScrollBarProc, CS_DBLCLKS, 8);
        add("SysListView32", ListViewProc, CS_DBLCLKS, 8);
        add("SysTabControl32", TabControlProc, CS_DBLCLKS, 8);
        // Both rich edit names share one procedure, so either name creates the same control.
        add("RichEdit20A", RichEditProc, CS_DBLCLKS, 8);
        add("RICHEDIT", RichEditProc, CS_DBLCLKS, 8);
        add("SysAnimate32", AnimateProc, 0, 0);
    });
}

} // namespace ui
