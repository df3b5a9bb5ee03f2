// The status bar: sunken panes along the frame's bottom edge, the first one stretching to hold
// the message (prompts, "Ready"), the others sized to their indicator's text.

#include "platform/ui/afx/AfxExt.h"

#include <algorithm>

#include "platform/ui/Look.h"
#include "platform/ui/Resources.h"

namespace {

// Only this height matters to the frame's layout; CalcFixedLayout reports it and the control bar
// takes the whole width of the frame.
constexpr int kStatusHeight = 20;
constexpr int kStatusGap = 2; // between panes and around them
constexpr int kStatusTextPad = 3;

// The status bar's state of an indicator pane handed to its update handler.
class CStatusCmdUI : public CCmdUI {
public:
    // Must be set before DoUpdate, since every override dereferences it.
    CStatusBar* bar { nullptr };
    void Enable(BOOL on) override
    {
        // Set even when the style is unchanged, so the handler's call counts.
        m_bEnableChanged = TRUE;
        UINT id, style;
        int width;
        bar->GetPaneInfo(static_cast<int>(m_nIndex), id, style, width);
        const UINT changed = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        // Only a real change calls SetPaneInfo, which repaints the whole bar.
        if (changed != style)
            bar->SetPaneInfo(static_cast<int>(m_nIndex), id, changed, width);
    }
    void SetCheck(int check) override
    {
        UINT id, style;
        int width;
        bar->GetPaneInfo(static_cast<int>(m_nIndex), id, style, width);
        // A checked indicator is shown by SBPS_POPOUT, which Paint draws with a raised edge
        // instead of a sunken one.
        const UINT changed = check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
        if (changed != style)
            bar->SetPaneInfo(static_cast<int>(m_nIndex), id, changed, width);
    }
    void SetText(LPCSTR text) override { bar->SetPaneText(static_cast<int>(m_nIndex), text); }
};

} // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    return CreateBar(nullptr, parent, style, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        Pane pane;
        // With no array every pane gets id 0. A separator at index 0 becomes the borderless pane
        // that stretches to hold the message; separators after it are normal panes.
        pane.id = ids != nullptr ? ids[i] : 0;
        if (pane.id == ID_SEPARATOR) {
            pane.style = i == 0 ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
        } else if (const std::string* text = ui::FindString(pane.id)) {
            pane.text = *text;
            // Example: text 40 pixels wide gives a pane 40 + 12 = 52 wide.
            pane.width = ui::DialogTextSize(pane.text).cx + 4 * kStatusTextPad;
        } else {
            // The panes added before the failing id stay in m_panes.
            return FALSE; // an indicator needs its string
        }
        m_panes.push_back(pane);
    }
    Invalidate();
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    // Null means empty text; the same text again returns at once without a repaint.
    const std::string value = text != nullptr ? text : "";
    Pane& pane = m_panes[static_cast<std::size_t>(index)];
    if (pane.text == value)
        return TRUE;
    pane.text = value;
    if (update && m_hWnd != nullptr) {
        // Only this pane's own rectangle is repainted.
        const RECT r = PaneRects()[static_cast<std::size_t>(index)];
        InvalidateRect(&r);
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    return CString(m_panes[static_cast<std::size_t>(index)].text);
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<std::size_t>(index)];
    pane.id = id;
    // The whole bar is repainted because a new width moves the panes beside it.
    pane.style = style;
    pane.width = width;
    Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    id = 0;
    style = 0;
    width = 0;
    if (index < 0 || index >= GetCount())
        return;
    const Pane& pane = m_panes[static_cast<std::size_t>(index)];
    id = pane.id;
    style = pane.style;
    width = pane.width;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<std::size_t>(i)].id == id)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    // A pane index out of range gives an empty rectangle.
    const std::vector<RECT> rects = PaneRects();
    *rect = index >= 0 && static_cast<std::size_t>(index) < rects.size() ? rects[static_cast<std::size_t>(index)] : RECT {};
}

std::vector<RECT> CStatusBar::PaneRects() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    std::vector<RECT> rects(m_panes.size());
    // Without a stretching pane the panes follow one another from the left.
    if (std::none_of(m_panes.begin(), m_panes.end(), [](const Pane& p) { return (p.style & SBPS_STRETCH) != 0; })) {
        int x = kStatusGap;
        for (std::size_t i = 0; i < m_panes.size(); ++i) {
            // The bottom stops one pixel short of the client area.
            rects[i] = RECT { x, kStatusGap, x + m_panes[i].width, client.bottom - 1 };
            x += m_panes[i].width + kStatusGap;
        }
        return rects;
    }
    // Fixed panes from the right; the stretching one takes what is left.
    int right = client.right - kStatusGap;
    for (std::size_t i = m_panes.size(); i-- > 0;) {
        if (m_panes[i].style & SBPS_STRETCH)
            continue;
        rects[i] = RECT { right - m_panes[i].width, kStatusGap, right, client.bottom - 1 };
        right -= m_panes[i].width + kStatusGap;
    }
    int left = kStatusGap;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].style & SBPS_STRETCH) {
            // std::max keeps the width from going negative when the fixed panes fill the whole
            // bar.
            rects[i] = RECT { left, kStatusGap, std::max(left, right), client.bottom - 1 };
            left = right + kStatusGap;
        } else {
            left = rects[i].right + kStatusGap;
        }
    }
    return rects;
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    // The width is not used by the control bar's layout; only the height is.
    return CSize(32767, kStatusHeight);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    // Panes are never disabled for want of a handler: an indicator shows its text until told otherwise.
    CStatusCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // Separators, the message pane among them, get no update handler call.
        if (state.m_nID != ID_SEPARATOR)
            state.DoUpdate(target, FALSE);
    }
}

void CStatusBar::Paint()
{
    CPaintDC dc(this);
    const std::vector<RECT> rects = PaneRects();
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        RECT r = rects[i];
        if (pane.style & SBPS_POPOUT)
            ui::Edge(dc.GetSafeHdc(), r, ui::kHighlight, ui::kShadow);
        else
            ui::Edge(dc.GetSafeHdc(), r, ui::kShadow, ui::kHighlight);
        // A disabled pane keeps its edge but shows no text.
        if (pane.style & SBPS_DISABLED)
            continue;
        // The text sits inside the edge, one pixel less than the pad on each side.
        RECT text { r.left + kStatusTextPad - 1, r.top, r.right - kStatusTextPad + 1, r.bottom };
        ui::DrawTextIn(dc.GetSafeHdc(), pane.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
            ui::kText, ui::DialogFont());
    }
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SETTEXT:
        // The window's text is the message pane's.
        SetPaneText(CommandToIndex(ID_SEPARATOR) < 0 ? 0 : CommandToIndex(ID_SEPARATOR), reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        // Reading always uses pane 0, which is the same pane as writing when the separator comes
        // first.
        const std::string text = GetCount() > 0 ? m_panes[0].text : "";
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0)
            return 0;
        // Example: with "Ready" in a 5-byte buffer, n is 4, so "Read" is copied, the buffer is
        // ended with a zero, and 4 is returned.
        const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        text.copy(buffer, n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return GetCount() > 0 ? static_cast<LRESULT>(m_panes[0].text.size()) : 0;
    case WM_SIZE:
        // The whole bar is repainted because the stretching pane and the right-aligned panes move
        // when the width changes.
        Invalidate();
        return CControlBar::WindowProc(message, wParam, lParam);
    default:
        return CControlBar::WindowProc(message, wParam, lParam);
    }
}
