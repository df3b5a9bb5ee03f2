// Owner-draw messages reflected from the parent to the control object that draws its own rows.

#include "platform/ui/afx/AfxControls.h"

BOOL CWnd::ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (lParam == 0)
        return FALSE;
    HWND control = nullptr;
    if (message == WM_DRAWITEM)
        control = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    else if (message == WM_DELETEITEM)
        control = reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
    else if (message == WM_MEASUREITEM)
        control = ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID));
    else
        return FALSE;
    CWnd* object = FromHandlePermanent(control);
    if (object == nullptr || object == this)
        return FALSE;
    return object->OnChildNotify(message, wParam, lParam, result);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_DELETEITEM:
        DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        break;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    }
    if (result != nullptr)
        *result = TRUE;
    return TRUE;
}
