// The class library's drag and drop over the window system's drag loop.

#include "platform/ui/afx/AfxOle.h"

namespace {

CPoint ClientPoint(HWND window, POINT screen)
{
    ::ScreenToClient(window, &screen);
    return CPoint(screen.x, screen.y);
}

} // namespace

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block)
{
    if (block == nullptr)
        return;
    m_data.Set(format, block);
    ::GlobalFree(block);
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects)
{
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (ui::DoDragDrop(m_data, effects, &effect) != DRAGDROP_S_DROP)
        return DROPEFFECT_NONE;
    return effect;
}

BOOL COleDropTarget::Register(CWnd* window)
{
    if (window == nullptr || m_hWnd != nullptr)
        return FALSE;
    if (ui::RegisterDragDrop(window->GetSafeHwnd(), this) != 0)
        return FALSE;
    m_hWnd = window->GetSafeHwnd();
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_hWnd != nullptr)
        ui::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*) { }

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT COleDropTarget::DragEnter(HWND window, const ui::DragData& data, DWORD keys, POINT screen)
{
    COleDataObject object(&data);
    return OnDragEnter(CWnd::FromHandle(window), &object, keys, ClientPoint(window, screen));
}

DROPEFFECT COleDropTarget::DragOver(HWND window, const ui::DragData& data, DWORD keys, POINT screen)
{
    COleDataObject object(&data);
    return OnDragOver(CWnd::FromHandle(window), &object, keys, ClientPoint(window, screen));
}

void COleDropTarget::DragLeave(HWND window)
{
    OnDragLeave(CWnd::FromHandle(window));
}

DROPEFFECT COleDropTarget::Drop(HWND window, const ui::DragData& data, DROPEFFECT effect, POINT screen)
{
    COleDataObject object(&data);
    // A refused drop did nothing.
    return OnDrop(CWnd::FromHandle(window), &object, effect, ClientPoint(window, screen)) ? effect : DROPEFFECT_NONE;
}
