/*
 * Subclasses each child control of a page so that, after the control's own procedure has handled
 * WM_SETFOCUS, the page's parent receives kControlFocused with the control's handle. A map keyed
 * by control holds the replaced procedures, and each entry is erased when its control gets
 * WM_NCDESTROY. FocusKeepingCaret gives a control the focus back with its selection collapsed to
 * where it ended.
 */
#include "feedback/app/FocusFollow.h"

#include "platform/ui/Windows.h"

#include <unordered_map>

namespace feedback {

namespace {

// Each hooked control's own procedure, by control (user-interface thread only).
std::unordered_map<HWND, WNDPROC>& OwnProcedures()
{
    static std::unordered_map<HWND, WNDPROC> procedures;
    return procedures;
}

// The control's own procedure handles every message first, so the control already holds the focus
// when the container is told and scrolls to it.
LRESULT FollowedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& procedures = OwnProcedures();
    const auto found = procedures.find(control);
    if (found == procedures.end())
        return DefWindowProcA(control, message, wParam, lParam);
    const WNDPROC own = found->second;
    // The entry goes before the last call so the map never keeps a destroyed handle; `own` still
    // holds the procedure for this final message.
    if (message == WM_NCDESTROY)
        procedures.erase(found);
    const LRESULT result = CallWindowProcA(own, control, message, wParam, lParam);
    if (message == WM_SETFOCUS) {
        const HWND page = ::GetParent(control);
        if (const HWND container = page != nullptr ? ::GetParent(page) : nullptr)
            ::SendMessageA(container, kControlFocused, reinterpret_cast<WPARAM>(control), 0);
    }
    return result;
}

} // namespace

void ReportFocusOfControls(CWnd& page)
{
    for (HWND child = GetWindow(page.GetSafeHwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(child, GWLP_WNDPROC));
        // Skipping controls already hooked makes a second call harmless; storing
        // FollowedControlProc as a control's own procedure would make it call itself.
        if (own == nullptr || own == &FollowedControlProc)
            continue;
        OwnProcedures()[child] = own;
        SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FollowedControlProc));
    }
}

void FocusKeepingCaret(HWND control)
{
    const bool field = (::SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
    // Out of the focus a field's selection is only its caret.
    DWORD start = 0;
    DWORD end = 0;
    if (field)
        ::SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ::SetFocus(control);
    if (field)
        ::SendMessageA(control, EM_SETSEL, end, static_cast<LPARAM>(end));
}

} // namespace feedback
