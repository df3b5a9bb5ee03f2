// Control bars: their place along the frame's edge (WM_SIZEPARENT), their idle update, and the
// commands of their buttons and child windows, which go to the frame.

#include "platform/ui/afx/AfxExt.h"

#include "platform/ui/bars/ToolTip.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BOOL CControlBar::CreateBar(LPCSTR className, CWnd* parent, DWORD style, UINT id)
{
    m_dwStyle = style & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_GRIPPER);
    if (className == nullptr)
        className = AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    const DWORD windowStyle = (style & ~(CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_GRIPPER)) | WS_CHILD;
    if (!CWnd::Create(className, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RecalcLayout();
    return TRUE;
}

void CControlBar::ShowBarTip(POINT screen, const std::string& text)
{
    ui::ShowToolTip(m_hWnd, screen, text);
}

void CControlBar::HideBarTip()
{
    ui::HideToolTip();
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return GetParentFrame();
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZEPARENT: {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // The bar's own style counts: the frame is laid out before it is first shown.
        if (!(GetStyle() & WS_VISIBLE))
            return 0;
        RECT& r = layout->rect;
        const CSize size = CalcFixedLayout(layout->bStretch, TRUE);
        const int width = r.right - r.left;
        const int height = std::min<int>(size.cy, r.bottom - r.top);
        if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
            MoveWindow(r.left, r.bottom - height, width, height);
            r.bottom -= height;
        } else {
            MoveWindow(r.left, r.top, width, height);
            r.top += height;
        }
        return 0;
    }
    case WM_IDLEUPDATECMDUI:
        if (GetStyle() & WS_VISIBLE)
            if (CFrameWnd* frame = GetDockingFrame())
                OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
        return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
        // A child's notification may be for the bar; what the bar leaves goes to the frame.
        {
            LRESULT result = 0;
            if (OnWndMsg(message, wParam, lParam, &result))
                return result;
            if (CFrameWnd* frame = GetDockingFrame())
                return frame->SendMessage(message, wParam, lParam);
            return 0;
        }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
