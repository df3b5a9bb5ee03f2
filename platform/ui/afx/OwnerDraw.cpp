// Owner-draw messages reflected from the parent to the control object that draws its own rows.

#include "platform/ui/afx/AfxControls.h"

// Hands WM_DRAWITEM, WM_MEASUREITEM and WM_DELETEITEM, received by a parent, to the object bound
// to the control the message names, so the control draws its own rows. It returns FALSE for any
// other message, a zero lParam, or a control without a permanent object, so the parent's own
// handling goes on.
BOOL CWnd::ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (lParam == 0)
        return FALSE;
    HWND control = nullptr;
    // The measure structure names no window, only the control id, so that control is looked up
    // among this window's children.
    if (message == WM_DRAWITEM)
        control = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    else if (message == WM_DELETEITEM)
        control = reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
    else if (message == WM_MEASUREITEM)
        control = ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID));
    else
        return FALSE;
    CWnd* object = FromHandlePermanent(control);
    // A message is not reflected to the window that received it, which would send it back to the
    // object already handling it.
    if (object == nullptr || object == this)
        return FALSE;
    return object->OnChildNotify(message, wParam, lParam, result);
}

// Answers the three reflected owner-draw messages through the list box's own virtual handlers and
// marks each as handled with a result of TRUE; anything else goes to the base class.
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

// Buttons take only WM_DRAWITEM; measure and delete messages fall to the base class.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result != nullptr)
        *result = TRUE;
    return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(HBITMAP up, HBITMAP down, HBITMAP focus, HBITMAP disabled)
{
    // The previous bitmaps are deleted first, so loading again does not keep an old set; a state
    // not given stays empty and DrawItem falls back to the normal picture.
    for (CBitmap* b : { &m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled })
        b->DeleteObject();
    m_bitmap.Attach(up);
    if (down != nullptr)
        m_bitmapSel.Attach(down);
    if (focus != nullptr)
        m_bitmapFocus.Attach(focus);
    if (disabled != nullptr)
        m_bitmapDisabled.Attach(disabled);
    // Success depends only on the normal bitmap; the other three are optional.
    return up != nullptr;
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled)
{
    // An id of 0 stands for a state without a bitmap and loads nothing.
    auto load = [](UINT id) { return id != 0 ? ::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id))) : nullptr; };
    return LoadBitmaps(load(up), load(down), load(focus), load(disabled));
}

void CBitmapButton::SizeToContent()
{
    BITMAP info {};
    // Sizes the button to the normal bitmap; without one the window keeps its size.
    if (m_bitmap.GetBitmap(&info) != 0)
        SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT draw)
{
    CBitmap* picture = &m_bitmap;
    // Selected wins over focus, and focus over disabled; a state whose bitmap is missing falls
    // through to the next. For example, a pressed, focused button with no selected bitmap shows
    // the focus bitmap.
    if ((draw->itemState & ODS_SELECTED) && m_bitmapSel.m_hObject != nullptr)
        picture = &m_bitmapSel;
    else if ((draw->itemState & ODS_FOCUS) && m_bitmapFocus.m_hObject != nullptr)
        picture = &m_bitmapFocus;
    else if ((draw->itemState & ODS_DISABLED) && m_bitmapDisabled.m_hObject != nullptr)
        picture = &m_bitmapDisabled;
    if (picture->m_hObject == nullptr)
        return;
    HDC memory = ::CreateCompatibleDC(draw->hDC);
    // The bitmap is copied unscaled from its top-left corner into the item rectangle, and the old
    // object goes back into the memory context before it is deleted.
    HGDIOBJ old = ::SelectObject(memory, picture->m_hObject);
    const RECT& r = draw->rcItem;
    ::BitBlt(draw->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}
