// The toolbar: flat bitmap buttons from one image strip, separators, and placeholder slots (wide
// separators) where the program puts child windows. Buttons rise under the pointer, sink while
// pressed or checked, and show their command's prompt in the status bar (fly-by).

#include "platform/ui/afx/AfxExt.h"

#include "platform/ui/Look.h"
#include "platform/ui/Resources.h"
#include "platform/ui/bars/ToolTip.h"

namespace {

constexpr int kToolBorder = 2; // around the row of buttons
constexpr int kToolSeparatorWidth = 8;
constexpr UINT_PTR kToolTipTimer = 0xE000; // the pointer rested on a button
// In milliseconds, the time SetTimer waits before the tip shows.
constexpr UINT kToolTipDelay = 500;
// The tip is placed this many pixels below the pointer so it does not cover the pointer.
constexpr int kToolTipBelowPointer = 20;

} // namespace

// The toolbar's state of a button handed to its update handler.
class CToolCmdUI : public CCmdUI {
public:
    // Must be set before DoUpdate, since every style change dereferences it.
    CToolBar* bar { nullptr };
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        SetStyleBit(TBBS_DISABLED, !on);
    }
    void SetCheck(int check) override { SetStyleBit(TBBS_CHECKED, check != 0); }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    // Buttons show no text, so text from a handler is ignored.
    void SetText(LPCSTR) override { }

private:
    void SetStyleBit(UINT bit, bool on)
    {
        // Read, change and write back one bit, so the other style bits stay as they are.
        const UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex));
        const UINT changed = on ? (style | bit) : (style & ~bit);
        if (changed != style)
            bar->SetButtonStyle(static_cast<int>(m_nIndex), changed);
    }
};

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

CToolBar::~CToolBar()
{
    // The bar owns the bitmap that LoadBitmap loaded.
    if (m_bitmap != nullptr)
        DeleteObject(m_bitmap);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateBar(nullptr, parent, style, id);
}

// The extra style and the rectangle are ignored.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, CRect, UINT id)
{
    return Create(parent, style, id);
}

BOOL CToolBar::LoadBitmap(UINT id)
{
    HBITMAP bitmap = ::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id)));
    if (bitmap == nullptr)
        return FALSE;
    // On failure the previous bitmap is kept; on success it is replaced and freed.
    if (m_bitmap != nullptr)
        DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Button b;
        b.id = ids != nullptr ? ids[i] : 0;
        // For a separator, image holds its width. Buttons take image indices in order, skipping
        // separators: ids {A, separator, B} give A image 0, a separator 8 wide, and B image 1.
        if (ids == nullptr || b.id == ID_SEPARATOR) {
            b.style = TBBS_SEPARATOR;
            b.image = kToolSeparatorWidth;
        } else {
            b.image = image++;
        }
        m_buttons.push_back(b);
    }
    // The frame places the bar again.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RecalcLayout();
    Invalidate();
    return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    m_button = button;
    // The image size is each image's width in the strip and is used to centre it in the button's
    // cell.
    m_image = image;
    Invalidate();
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int imageOrWidth)
{
    if (index < 0 || index >= GetCount())
        return;
    // For a separator, imageOrWidth is its width; a wide one leaves a slot for a child window.
    m_buttons[static_cast<std::size_t>(index)] = Button { id, style, imageOrWidth };
    Invalidate();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& imageOrWidth) const
{
    const Button b = index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)] : Button {};
    id = b.id;
    style = b.style;
    imageOrWidth = b.image;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    // An unchanged style returns early, so only a real change repaints the button.
    if (index < 0 || index >= GetCount() || m_buttons[static_cast<std::size_t>(index)].style == style)
        return;
    m_buttons[static_cast<std::size_t>(index)].style = style;
    InvalidateButton(index);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    *rect = RECT {};
    // Cells follow one another from the left with no gap. Example with a button width of 23 and
    // [button, separator 8, button]: x from 2 to 25, from 25 to 33, and from 33 to 56. An index
    // out of range leaves the rectangle empty.
    int x = kToolBorder;
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<std::size_t>(i)];
        const int width = (b.style & TBBS_SEPARATOR) ? b.image : m_button.cx;
        if (i == index) {
            *rect = RECT { x, kToolBorder, x + width, kToolBorder + m_button.cy };
            return;
        }
        x += width;
    }
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)].id : 0;
}

int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[static_cast<std::size_t>(i)].id == id)
            return i;
    return -1;
}

int CToolBar::ButtonAt(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        // Separators, and so the slots that hold child windows, are never hit.
        if (m_buttons[static_cast<std::size_t>(i)].style & TBBS_SEPARATOR)
            continue;
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(point))
            return i;
    }
    return -1;
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    const int index = ButtonAt(point);
    if (index < 0)
        return -1;
    const UINT id = m_buttons[static_cast<std::size_t>(index)].id;
    if (info != nullptr) {
        info->uId = id;
        GetItemRect(index, &info->rect);
        // The tip is the part of the command's string after the newline.
        if (const std::string* text = ui::FindString(id)) {
            // Example: a string "Open a file\nOpen" gives the tip "Open". A string without a
            // newline gives an empty tip; with no string at all, info->text is left as it was.
            const auto newline = text->find('\n');
            info->text = newline == std::string::npos ? "" : text->substr(newline + 1);
        }
    }
    // The command id is returned, or -1 when no button is under the point.
    return static_cast<INT_PTR>(id);
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL)
{
    // The height is the button's height plus a border above and below; the width is ignored by the
    // control bar's layout.
    return CSize(32767, m_button.cy + 2 * kToolBorder);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CToolCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const Button& b = m_buttons[state.m_nIndex];
        // Separators and child-window slots are skipped. Unlike the status bar, disableIfNoHandler
        // is passed through.
        if (b.style & TBBS_SEPARATOR)
            continue;
        state.m_nID = b.id;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

void CToolBar::InvalidateButton(int index)
{
    if (m_hWnd == nullptr)
        return;
    CRect r;
    GetItemRect(index, &r);
    InvalidateRect(&r, TRUE);
}

void CToolBar::Hover(int index)
{
    // Returning early for the same button keeps each mouse move from restarting the tip timer.
    if (index == m_hot)
        return;
    const int previous = m_hot;
    m_hot = index;
    // With -1, GetItemRect gives an empty rectangle, so nothing is repainted.
    InvalidateButton(previous);
    InvalidateButton(index);
    ui::HideToolTip();
    if (m_dwStyle & CBRS_TOOLTIPS) {
        if (index >= 0)
            SetTimer(kToolTipTimer, kToolTipDelay);
        else
            KillTimer(kToolTipTimer);
    }
    // With fly-by on, the status bar shows the button's prompt while it is hot, and the idle
    // message when the pointer leaves.
    if (m_dwStyle & CBRS_FLYBY)
        if (CFrameWnd* frame = GetDockingFrame())
            frame->SetMessageText(index >= 0 ? m_buttons[static_cast<std::size_t>(index)].id : AFX_IDS_IDLEMESSAGE);
}

void CToolBar::Paint()
{
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    CRect client;
    GetClientRect(&client);
    // An etched line along the top parts the bar from the menu.
    ui::FillSolid(hdc, RECT { client.left, 0, client.right, 1 }, ui::kShadow);
    ui::FillSolid(hdc, RECT { client.left, 1, client.right, 2 }, ui::kHighlight);
    HDC images = CreateCompatibleDC(hdc);
    // The strip is selected into a memory DC so its images can be copied, and the old object is
    // put back before the DC is deleted.
    HGDIOBJ oldImage = m_bitmap != nullptr ? SelectObject(images, m_bitmap) : nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<std::size_t>(i)];
        RECT r;
        GetItemRect(i, &r);
        if (b.style & TBBS_SEPARATOR) {
            // Separators wider than the standard width are slots for child windows, and nothing is
            // drawn in them.
            if (b.image <= kToolSeparatorWidth) {
                const int x = (r.left + r.right) / 2 - 1;
                ui::FillSolid(hdc, RECT { x, r.top, x + 1, r.bottom }, ui::kShadow);
                ui::FillSolid(hdc, RECT { x + 1, r.top, x + 2, r.bottom }, ui::kHighlight);
            }
            continue;
        }
        const bool disabled = (b.style & TBBS_DISABLED) != 0;
        // A button is sunk when it is checked, or when it is pressed with the pointer still over
        // it; a disabled button is never sunk.
        const bool sunk = !disabled && ((b.style & TBBS_CHECKED) || (i == m_pressed && i == m_hot));
        RECT edge = r;
        if (sunk) {
            ui::Edge(hdc, edge, ui::kShadow, ui::kHighlight);
            if ((b.style & TBBS_CHECKED) && i != m_hot)
                ui::FillSolid(hdc, edge, ui::kLight);
        } else if (i == m_hot && !disabled) {
            ui::Edge(hdc, edge, ui::kHighlight, ui::kShadow);
        }
        if (m_bitmap == nullptr)
            continue;
        // The image is centred in the cell and moved one pixel right and down when sunk.
        const int x = r.left + (m_button.cx - m_image.cx) / 2 + (sunk ? 1 : 0);
        const int y = r.top + (m_button.cy - m_image.cy) / 2 + (sunk ? 1 : 0);
        // Images lie side by side in the strip, so image n starts at x = n times the image width.
        const int sx = b.image * m_image.cx;
        if (!disabled) {
            BitBlt(hdc, x, y, m_image.cx, m_image.cy, images, sx, 0, SRCCOPY);
            continue;
        }
        // Disabled: the image's shape embossed, white under grey.
        for (int py = 0; py < m_image.cy; ++py)
            for (int px = 0; px < m_image.cx; ++px) {
                const COLORREF c = GetPixel(images, sx + px, py);
                // Face and highlight pixels, and reads outside the bitmap, are skipped. The
                // highlight pass is drawn one pixel down and right, and the shadow pass is drawn
                // over it.
                if (c == ui::kFace || c == CLR_INVALID || c == ui::kHighlight)
                    continue;
                SetPixel(hdc, x + px + 1, y + py + 1, ui::kHighlight);
            }
        for (int py = 0; py < m_image.cy; ++py)
            for (int px = 0; px < m_image.cx; ++px) {
                const COLORREF c = GetPixel(images, sx + px, py);
                if (c == ui::kFace || c == CLR_INVALID || c == ui::kHighlight)
                    continue;
                SetPixel(hdc, x + px, y + py, ui::kShadow);
            }
    }
    if (oldImage != nullptr)
        SelectObject(images, oldImage);
    DeleteDC(images);
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_MOUSEMOVE: {
        const CPoint p(lParam);
        CRect client;
        GetClientRect(&client);
        // Under capture, moves arrive from anywhere, so a point outside the client area counts as
        // no button.
        const int index = client.PtInRect(p) ? ButtonAt(p) : -1;
        if (m_pressed >= 0) {
            // While pressed the button follows whether the pointer is over it.
            if ((index == m_pressed) != (m_hot == m_pressed)) {
                m_hot = index == m_pressed ? index : -1;
                InvalidateButton(m_pressed);
            }
            return 0;
        }
        Hover(index);
        // The bar holds the pointer while a button is hot, to see it leave.
        if (index >= 0 && ::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
        else if (index < 0 && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A double-click counts as a press, so a quick second click still works the button.
        const int index = ButtonAt(CPoint(lParam));
        if (index < 0 || (m_buttons[static_cast<std::size_t>(index)].style & TBBS_DISABLED))
            return 0;
        m_pressed = index;
        m_hot = index;
        ui::HideToolTip();
        // Pressing cancels a tip that has not shown yet.
        KillTimer(kToolTipTimer);
        ::SetCapture(m_hWnd);
        InvalidateButton(index);
        return 0;
    }
    case WM_LBUTTONUP: {
        const int pressed = m_pressed;
        if (pressed < 0)
            return 0;
        // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED it sends calls Hover(-1).
        m_pressed = -1;
        const int index = ButtonAt(CPoint(lParam));
        ::ReleaseCapture();
        InvalidateButton(pressed);
        Hover(-1);
        if (index != pressed)
            return 0;
        Button& b = m_buttons[static_cast<std::size_t>(pressed)];
        // The checkbox toggles before the command is sent, so the handler sees the new state.
        if (b.style & TBBS_CHECKBOX)
            b.style ^= TBBS_CHECKED;
        // lParam 0 makes the command look like one from a menu or accelerator.
        if (CFrameWnd* frame = GetDockingFrame())
            frame->SendMessage(WM_COMMAND, MAKEWPARAM(b.id, BN_CLICKED), 0);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing capture while no button is pressed ends the hover; during a press, WM_LBUTTONUP
        // does the cleanup.
        if (m_pressed < 0)
            Hover(-1);
        return 0;
    case WM_TIMER:
        if (wParam != kToolTipTimer)
            return CControlBar::WindowProc(message, wParam, lParam);
        KillTimer(kToolTipTimer);
        // The tip shows only if the button is still hot and nothing is pressed.
        if (m_hot >= 0 && m_pressed < 0) {
            TOOLINFO info;
            CRect button;
            GetItemRect(m_hot, &button);
            // A hit test at the hot button's top-left corner fetches that button's tip text.
            OnToolHitTest(button.TopLeft(), &info);
            POINT pointer;
            ::GetCursorPos(&pointer);
            ui::ShowToolTip(m_hWnd, POINT { pointer.x, pointer.y + kToolTipBelowPointer }, info.text);
        }
        return 0;
    case WM_DESTROY:
        // The tip is hidden so it does not stay on screen after the bar is gone.
        ui::HideToolTip();
        return CControlBar::WindowProc(message, wParam, lParam);
    default:
        return CControlBar::WindowProc(message, wParam, lParam);
    }
}
