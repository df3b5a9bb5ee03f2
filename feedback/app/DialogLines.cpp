/*
 * Puts a dialog and its template's controls onto 13-pixel lines. The template's heights and y
 * values, given in dialog units, are scaled by 13/8, while widths and x positions stay as the
 * window system made them.
 */
#include "feedback/app/DialogLines.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"

namespace feedback {

namespace {

int LinesToPixels(int dialogUnits)
{
    // MulDiv rounds the result: 8 units give 13 pixels, and 20 units give 260/8 = 32.5, rounded to
    // 33.
    return MulDiv(dialogUnits, kDialogLineHeight, 8);
}

} // namespace

void PlaceOnDialogLines(CWnd& dialog, UINT templateId)
{
    const ui::DialogTemplate* layout = ui::FindDialog(static_cast<int>(templateId));
    const HWND window = dialog.GetSafeHwnd();
    if (layout == nullptr || window == nullptr)
        return;
    RECT outer {};
    RECT client {};
    dialog.GetWindowRect(&outer);
    dialog.GetClientRect(&client);
    // The height of the caption and borders is added back, so that the client area, not the whole
    // window, gets the template's height.
    const int frame = (outer.bottom - outer.top) - (client.bottom - client.top);
    dialog.SetWindowPos(nullptr, 0, 0, outer.right - outer.left, LinesToPixels(layout->cy) + frame,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The template's controls are the dialog's first children, in the template's order.
    HWND control = GetWindow(window, GW_CHILD);
    for (const ui::DialogItem& item : layout->items) {
        // If the dialog has fewer children than the template has items, the loop stops at the last
        // child.
        if (control == nullptr)
            break;
        RECT place {};
        GetWindowRect(control, &place);
        POINT origin { place.left, place.top };
        ScreenToClient(window, &origin);
        const bool list = item.className == "ComboBox";
        const int height = list ? place.bottom - place.top : LinesToPixels(item.cy);
        SetWindowPos(control, nullptr, origin.x, LinesToPixels(item.y), place.right - place.left, height,
            SWP_NOZORDER | SWP_NOACTIVATE);
        control = GetWindow(control, GW_HWNDNEXT);
    }
}

} // namespace feedback
