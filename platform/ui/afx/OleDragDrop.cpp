// The class library's drag and drop over the window system's drag loop.

#include "platform/ui/afx/AfxOle.h"

namespace {

CPoint ClientPoint(HWND window, POINT screen)
{
    ::ScreenToClient(window, &screen);
    return CPoint(screen.x, screen.y);
}

// What a drop target's answer becomes when its source does not allow it: a move the source only
// lets copy is a copy, and the other way round; a link is never turned into anything else.
DROPEFFECT FilterDropEffect(DROPEFFECT wanted, DROPEFFECT allowed)
{
    if ((wanted & allowed) == wanted)
        return wanted;
    if (wanted == DROPEFFECT_MOVE && (allowed & DROPEFFECT_COPY) != 0)
        return DROPEFFECT_COPY;
    if (wanted == DROPEFFECT_COPY && (allowed & DROPEFFECT_MOVE) != 0)
        return DROPEFFECT_MOVE;
    if ((wanted == DROPEFFECT_MOVE || wanted == DROPEFFECT_COPY) && (allowed & DROPEFFECT_LINK) != 0)
        return DROPEFFECT_LINK;
    return DROPEFFECT_NONE;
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
    return FilterDropEffect(OnDragEnter(CWnd::FromHandle(window), &object, keys, ClientPoint(window, screen)),
        ui::DragAllowedEffects());
}

DROPEFFECT COleDropTarget::DragOver(HWND window, const ui::DragData& data, DWORD keys, POINT screen)
{
    COleDataObject object(&data);
    return FilterDropEffect(OnDragOver(CWnd::FromHandle(window), &object, keys, ClientPoint(window, screen)),
        ui::DragAllowedEffects());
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
