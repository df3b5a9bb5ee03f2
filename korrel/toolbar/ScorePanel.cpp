/*
 * Draws the score panel: a skill rank with a badge and a usage timer, over a background that
 * depends on whether help is shown. SetScore and SetUsage store their values and invalidate the
 * window once it exists, and OnPaint draws everything from those values. A timer started in
 * OnInitDialog redraws only the timer's area every 30 seconds. SetScore also asks m_congratulation
 * whether a congratulation is due, given whether the document's panes are ready, and then runs
 * m_congratulate.
 */
#include "korrel/toolbar/ScorePanel.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/toolbar/CongratulationsDialog.h"

#include "suite/score/HelpScore.h"

#include "platform/ui/Resources.h"

namespace korrel {

namespace {

constexpr UINT kScorePanelTemplate = 250;
constexpr UINT_PTR kTimerRepaint = 5;
// In milliseconds: the timer area is redrawn every 30 seconds.
constexpr UINT kTimerRepaintPeriod = 30000;
constexpr UINT kBackgroundHelpShown = 240;
constexpr UINT kBackgroundHelpHidden = 248;
constexpr int kBackgroundRows = 25;
constexpr RECT kTimerTextArea { 150, 0, 288, 15 };
constexpr POINT kRankTextAt { 21, 7 };
constexpr POINT kTimerTextAt { 150, 7 };
constexpr RECT kBadgeArea { 2, 2, 20, 23 };
constexpr int kBadgeSize = 18;
constexpr int kPanelFontSize = 70;
// The rank's text ends this far before the timer's at least.
constexpr int kRankTimerGap = 4;
constexpr int kSmallestRankFontSize = 50;
constexpr int kRankFontStep = 5;

// Draws the bitmap resource stretched from its part `source` into `target`.
void StretchResourceBitmap(CDC& dc, UINT id, const RECT& target, int sourceWidth, int sourceHeight)
{
    // A missing bitmap draws nothing. A source size of 0 takes the bitmap's whole width or height;
    // otherwise the smaller of the two, so the background's top 25 rows are stretched over the
    // whole client area.
    HBITMAP bitmap = ::LoadBitmap(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(id)));
    if (bitmap == nullptr)
        return;
    BITMAP info {};
    ::GetObject(bitmap, sizeof info, &info);
    CDC source;
    source.CreateCompatibleDC(&dc);
    HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), bitmap);
    dc.StretchBlt(target.left, target.top, target.right - target.left, target.bottom - target.top, &source, 0, 0,
        sourceWidth > 0 ? std::min<int>(sourceWidth, info.bmWidth) : info.bmWidth,
        sourceHeight > 0 ? std::min<int>(sourceHeight, info.bmHeight) : info.bmHeight, SRCCOPY);
    ::SelectObject(source.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
}

} // namespace

// The first threshold above the percentage picks the badge: 30 gives 245, 99.5 gives 249. Exactly
// 100 gives 241; anything above 100 gives 0, which means no badge.
UINT RankBadgeBitmap(double percentage)
{
    struct Rank {
        double below;
        UINT badge;
    };
    constexpr Rank kRanks[] = { { 1, 246 }, { 5, 247 }, { 25, 244 }, { 50, 245 }, { 80, 242 }, { 91, 243 }, { 100, 249 } };
    for (const Rank& rank : kRanks)
        if (percentage < rank.below)
            return rank.badge;
    return percentage == 100 ? 241 : 0;
}

BEGIN_MESSAGE_MAP(ScorePanel, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

ScorePanel::ScorePanel()
    : CDialog(kScorePanelTemplate)
    , m_runStart(CTime::GetCurrentTime())
{
    // A modal dialog owned by the panel; SetScore calls m_congratulate only when it is set.
    m_congratulate = [this] {
        CongratulationsDialog dialog(this);
        dialog.DoModal();
    };
}

BOOL ScorePanel::Create(CWnd* parent)
{
    return CDialog::Create(kScorePanelTemplate, parent);
}

BOOL ScorePanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kTimerRepaint, kTimerRepaintPeriod, nullptr);
    return TRUE;
}

void ScorePanel::SetUsage(CTime runStart, CTimeSpan savedUsage)
{
    // Before Create the values are only stored, for the first paint.
    m_runStart = runStart;
    m_savedUsage = savedUsage;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

void ScorePanel::SetScore(int known, int total, bool helpVisible)
{
    // Compared with the stored values, so this must come before they are replaced; a change of the
    // total alone does not invalidate.
    if (helpVisible != m_helpVisible || known != m_known) {
        if (GetSafeHwnd() != nullptr)
            Invalidate();
    }
    m_known = known;
    m_total = total;
    m_helpVisible = helpVisible;
    // With no document the panes count as not ready.
    const bool panesReady = m_document != nullptr && m_document->m_panesReady;
    if (m_congratulation.Due(known, total, panesReady) && m_congratulate)
        m_congratulate();
}

CString ScorePanel::TimerText() const
{
    CTimeSpan usage = m_savedUsage + (CTime::GetCurrentTime() - m_runStart);
    // A clock set back makes the sum negative: that is no use yet.
    if (usage.GetTotalSeconds() < 0)
        usage = CTimeSpan(0);
    CString text("Timer: ");
    // One day, 2 hours and 5 minutes read "Timer: 1 days, 02 hrs, 05 mins".
    text += usage.Format("%D days, %H hrs, %M mins");
    return text;
}

void ScorePanel::OnPaint()
{
    CPaintDC dc(this);
    CFont font;
    font.CreatePointFont(kPanelFontSize, "Arial");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    CRect client;
    GetClientRect(&client);
    StretchResourceBitmap(dc, m_helpVisible ? kBackgroundHelpShown : kBackgroundHelpHidden, client, 0, kBackgroundRows);

    // With no topics (m_total 0) the percentage is 0 and not a division by zero.
    const double percentage = m_total > 0 ? static_cast<double>(m_known) / m_total * 100.0 : 0.0;
    const CString rank = suite::SkillRankText(m_known, m_total, percentage);
    // The longest ranks with three-digit counts ("Grand Master. 155/155 (100.0%)") are wider than
    // the room before the timer: drawn smaller, they end before it instead of running over it.
    CFont rankFont;
    // The room is 150 - 21 - 4 = 125 pixels. The first test measures with the panel font, and a
    // rank that fits is drawn in it; otherwise each try selects the panel font again before
    // deleting the rank font, so a selected font is never deleted. The loop stops at 5 pt even
    // when the rank is still too wide.
    for (int size = kPanelFontSize - kRankFontStep;
         size >= kSmallestRankFontSize && dc.GetTextExtent(rank).cx > kTimerTextAt.x - kRankTextAt.x - kRankTimerGap;
         size -= kRankFontStep) {
        dc.SelectObject(&font);
        rankFont.DeleteObject();
        rankFont.CreatePointFont(size, "Arial");
        dc.SelectObject(&rankFont);
    }
    dc.TextOut(kRankTextAt.x, kRankTextAt.y, rank);
    // The timer text is drawn in the panel font again.
    dc.SelectObject(&font);
    if (const UINT badge = RankBadgeBitmap(percentage))
        StretchResourceBitmap(dc, badge, kBadgeArea, kBadgeSize, kBadgeSize);
    dc.TextOut(kTimerTextAt.x, kTimerTextAt.y, TimerText());
    dc.SelectObject(oldFont);
}

void ScorePanel::OnTimer(UINT_PTR id)
{
    if (id == kTimerRepaint) {
        // Only the timer's strip is erased and repainted; any other timer goes to CDialog.
        InvalidateRect(&kTimerTextArea, TRUE);
        return;
    }
    CDialog::OnTimer(id);
}

} // namespace korrel
