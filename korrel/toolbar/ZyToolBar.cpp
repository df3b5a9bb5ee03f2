/*
 * Runs the toolbar. Fill turns every slot of the base bar into a separator placeholder of the
 * slot's width, lays child bitmap buttons and the score panel over them, and records their
 * rectangles in m_hitList; Relayout later rewrites that list and moves the children. A 10 ms timer
 * calls ReportHover, which hit-tests the cursor against m_hitList, tells the help what is under it
 * and drives TrackTool's delayed tips and status prompts. The timer stops when the pointer leaves,
 * and PreTranslateMessage restarts it on the next mouse move. Image states choose each two-state
 * button's picture through kStateButtons.
 */
#include "korrel/toolbar/ZyToolBar.h"

#include "korrel/app/ExplorerDoc.h"
#include "korrel/help/HelpTopicDialog.h"
#include "korrel/help/OVHelp.h"

#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Time.h"

#include <algorithm>

namespace korrel {

namespace {

constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverPeriod = 10;
constexpr SIZE kPlaceholderButton { 15, 25 };
constexpr SIZE kPlaceholderImage { 15, 15 };
constexpr int kToolButtonSide = 25;
constexpr int kLaunchButtonWidth = 68;
// The pointer rests this long on a button before its tip shows.
constexpr DWORD kTipDelay = 500;
constexpr int kTipBelowPointer = 20;

// TheToolBar returns this bar; PublishToolBar sets it, and only the destructor of the bar it names
// clears it.
ZyToolBar* g_toolBar = nullptr;

// The button each image state drives, and whether the state's true value is the second picture.
struct StateButton {
    int index;
    bool secondWhenSet;
};
// Indexed by ToolImageState's value, so the rows must stay in the enum's order; SetImageState
// shows the second picture when the new value equals secondWhenSet.
constexpr std::array<StateButton, kImageStateCount> kStateButtons { {
    { 0, true }, // delete
    { 1, true }, // properties
    { 2, true }, // undo
    { 3, true }, // font larger
    { 4, true }, // font smaller
    { 5, true }, // font choose
    { 13, true }, // help window shown
    { 6, true }, // a categorised drive exists
    { 12, false }, // beginner shows the normal picture, expert the second
} };

// The update of a child window of the bar: enabling enables the window.
class ToolChildCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        // Marks that the update set the enabled state, then compares both BOOLs as truth values,
        // so any nonzero counts as enabled and the child is enabled or disabled only when that
        // differs.
        m_bEnableChanged = TRUE;
        if (m_pOther != nullptr && (m_pOther->IsWindowEnabled() != FALSE) != (on != FALSE))
            m_pOther->EnableWindow(on);
    }
};

HBITMAP LoadToolBitmap(UINT id)
{
    // The resource id is cut to 16 bits to form an integer resource name.
    return ::LoadBitmap(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(id)));
}

} // namespace

ZyToolBar* TheToolBar()
{
    return g_toolBar;
}

void PublishToolBar(ZyToolBar* toolBar)
{
    g_toolBar = toolBar;
}

IMPLEMENT_DYNAMIC(ZyToolBar, CToolBar)

BEGIN_MESSAGE_MAP(ZyToolBar, CToolBar)
ON_WM_TIMER()
ON_WM_RBUTTONDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

ZyToolBar::ZyToolBar()
{
    // Beginner starts true because its button shows the normal picture for true, and every button
    // starts with its normal picture.
    m_imageStates[kImageBeginner] = true;
}

ZyToolBar::~ZyToolBar()
{
    // The published pointer is cleared only if it still names this bar.
    if (g_toolBar == this)
        g_toolBar = nullptr;
}

void ZyToolBar::Fill()
{
    SetSizes(kPlaceholderButton, kPlaceholderImage);
    m_hoverSuspended = false;
    TheHelp().SuspendHover(false);
    m_runStart = CTime::GetCurrentTime();
    m_savedUsage = TheHelp().SavedUsage();
    // The start time and saved usage go to the help here, and to the panel once it is made.
    TheHelp().SetUsage(m_runStart, m_savedUsage);

    std::array<UINT, kToolSlotCount> ids {};
    for (std::size_t i = 0; i < kToolSlots.size(); ++i)
        ids[i] = kToolSlots[i].commandId;
    SetButtons(ids.data(), kToolSlotCount);

    m_hitList.clear();
    const std::vector<ToolRecord> records = CreationRecords();
    auto record = records.begin();
    // CreationRecords gives one record per non-separator slot in table order, so the record
    // iterator advances in step with those slots and reaches its end exactly at the last slot.
    for (int slot = 0; slot < kToolSlotCount; ++slot) {
        const ToolSlot& s = kToolSlots[static_cast<std::size_t>(slot)];
        SetButtonInfo(slot, s.commandId, TBBS_SEPARATOR, s.width);
        if (s.index < 0)
            continue;
        const ToolRecord r = *record++;
        // The record enters the hit list even when the child below it fails to be made, so hover
        // and hit tests still report that index.
        m_hitList.push_back(r);
        if (s.index == kScorePanelIndex) {
            if (!m_panel.Create(this))
                continue;
            m_panel.SetUsage(m_runStart, m_savedUsage);
            m_panel.MoveWindow(r.left, kToolButtonTop, kScorePanelWidth, kScorePanelHeight);
            m_panel.ShowWindow(SW_SHOW);
            continue;
        }
        // m_buttons is indexed by button index, so entry 14 (the panel) stays empty and Button(14)
        // gives null.
        auto button = std::make_unique<BitmapButton>();
        if (!button->window.Create("", WS_CHILD | WS_VISIBLE | BS_BITMAP, CRect(r.left, r.top, r.right, r.bottom), this, s.commandId))
            continue;
        button->normal.Attach(LoadToolBitmap(s.normalBitmap));
        button->second.Attach(LoadToolBitmap(s.secondBitmap));
        button->window.SetBitmap(button->normal);
        m_buttons[static_cast<std::size_t>(s.index)] = std::move(button);
    }
    // These are written directly rather than through SetImageState, so no picture is sent; each
    // value is one whose picture is the normal one the buttons were just given.
    m_imageStates[kImageHelp] = false;
    m_imageStates[kImageCategorisedDriveExists] = false;
    m_imageStates[kImageBeginner] = true;
    // m_hoverTimerRuns tracks the timer, so PreTranslateMessage and ReportHover start and stop it
    // only once.
    SetTimer(kHoverTimer, kHoverPeriod, nullptr);
    m_hoverTimerRuns = true;
}

void ZyToolBar::Relayout(int width)
{
    // The launch button is the last one Fill makes, and without it nothing is moved.
    CButton* last = Button(kLaunchIndex);
    if (last == nullptr || last->GetSafeHwnd() == nullptr)
        return;
    const int gap = RelayoutGap(width);
    m_hitList = RelaidRecords(gap);
    for (const ToolRecord& r : m_hitList) {
        if (r.index == kScorePanelIndex) {
            m_panel.MoveWindow(r.left, kToolButtonTop, kScorePanelWidth, kScorePanelHeight);
            continue;
        }
        // The first group stays where it was made.
        if (r.index < 3)
            continue;
        // Buttons are 25 pixels square from top 2, with the launch button 68 wide, matching their
        // records' rectangles.
        if (CButton* button = Button(r.index))
            button->MoveWindow(r.left, kToolButtonTop, r.index == kLaunchIndex ? kLaunchButtonWidth : kToolButtonSide, kToolButtonSide);
    }
    const std::array<int, kToolSlotCount> widths = RelaidSeparatorWidths(gap);
    // Button slots get 0 from RelaidSeparatorWidths and are skipped, so only the six separators
    // are resized to the gap, the one before the panel to gap - 3.
    for (int slot = 0; slot < kToolSlotCount; ++slot)
        if (const int w = widths[static_cast<std::size_t>(slot)]; w != 0 || kToolSlots[static_cast<std::size_t>(slot)].index < 0)
            SetButtonInfo(slot, 0, TBBS_SEPARATOR, w);
}

ZyToolBar* ToolBarOf(const CExplorerDoc* document)
{
    // dynamic_cast gives null when the document's bar is not a ZyToolBar.
    return document != nullptr ? dynamic_cast<ZyToolBar*>(document->m_toolBar) : nullptr;
}

bool ToolImageActive(const CExplorerDoc* document, ToolImageState which)
{
    const ZyToolBar* bar = ToolBarOf(document);
    // With no toolbar the answer is true, so the pane's own check decides alone.
    return bar == nullptr || bar->ImageState(which);
}

void ZyToolBar::SetDocument(CExplorerDoc* document)
{
    m_document = document;
    m_panel.SetDocument(document);
}

CButton* ZyToolBar::Button(int index) const
{
    // Null for an out-of-range index, for index 14 and for a button whose creation failed.
    if (index < 0 || index >= kToolRecordCount || !m_buttons[static_cast<std::size_t>(index)])
        return nullptr;
    return &m_buttons[static_cast<std::size_t>(index)]->window;
}

void ZyToolBar::ShowImage(int index, bool second)
{
    if (index < 0 || index >= kToolRecordCount || !m_buttons[static_cast<std::size_t>(index)])
        return;
    BitmapButton& button = *m_buttons[static_cast<std::size_t>(index)];
    // Skipping an unchanged picture keeps SetBitmap from being sent on every update.
    if (button.showsSecond == second)
        return;
    button.showsSecond = second;
    // The choice is recorded even while the window has no handle.
    if (button.window.GetSafeHwnd() != nullptr)
        button.window.SetBitmap(second ? button.second : button.normal);
}

bool ZyToolBar::ShowsSecondImage(int index) const
{
    return index >= 0 && index < kToolRecordCount && m_buttons[static_cast<std::size_t>(index)]
        && m_buttons[static_cast<std::size_t>(index)]->showsSecond;
}

void ZyToolBar::SetImageState(ToolImageState which, bool value)
{
    bool& state = m_imageStates[static_cast<std::size_t>(which)];
    if (state == value)
        return;
    state = value;
    const StateButton& button = kStateButtons[static_cast<std::size_t>(which)];
    // Example: SetImageState(kImageBeginner, false) reaches button 12 with false == false, so it
    // shows the second (expert) picture; setting kImageHelp to true shows button 13's second
    // picture.
    ShowImage(button.index, value == button.secondWhenSet);
}

bool ZyToolBar::ReportHover()
{
    // The tracking state is captured first so the return can report whether this call moved the
    // tracked button or the tip.
    const int trackedBefore = m_trackedIndex;
    const bool tipBefore = m_tipShown;
    const auto trackingChanged = [&] { return m_trackedIndex != trackedBefore || m_tipShown != tipBefore; };
    CRect window;
    GetWindowRect(&window);
    POINT cursor {};
    ::GetCursorPos(&cursor);
    // GetWindowRect and GetCursorPos both work in screen coordinates; the point is converted to
    // client coordinates only for the hit test.
    if (m_hoverSuspended || !window.PtInRect(cursor)) {
        TrackTool(-1);
        // Nothing to report until the pointer moves over the bar again: a waiting explorer is
        // not woken every 10 ms.
        if (m_hoverTimerRuns)
            KillTimer(kHoverTimer);
        m_hoverTimerRuns = false;
        return trackingChanged();
    }
    ScreenToClient(&cursor);
    const int index = HitIndex(m_hitList, cursor);
    COVHelp& help = TheHelp();
    help.DescribePicked(help.IsMultipleSelection());
    // When the pointer is over the bar but no button, the help gets control 128 instead of -1.
    help.SetControl(index >= 0 ? index : kToolBarHelpControl);
    const bool shown = help.Update();
    TrackTool(index);
    // Either the help's own update or a tracking change counts as a change for NoteHoverTick.
    return shown || trackingChanged();
}

void ZyToolBar::TrackTool(int index)
{
    const DWORD now = timeGetTime();
    // A new button restarts the delay and hides any tip; the status bar shows that button's
    // command prompt, or the idle message when the pointer has left all buttons.
    if (index != m_trackedIndex) {
        if (m_tipShown)
            HideBarTip();
        m_tipShown = false;
        m_trackedIndex = index;
        m_trackedSince = now;
        if (m_dwStyle & CBRS_FLYBY)
            if (CFrameWnd* frame = GetDockingFrame())
                frame->SetMessageText(index >= 0 ? SlotOfIndex(index).commandId : static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
        return;
    }
    // A tip shows once per stay, only over a button with tooltips on and at least 500 ms after
    // tracking began; the unsigned subtraction stays correct across timeGetTime wraparound.
    if (index < 0 || m_tipShown || !(m_dwStyle & CBRS_TOOLTIPS) || now - m_trackedSince < kTipDelay)
        return;
    TOOLINFO info;
    const ToolRecord* record = nullptr;
    for (const ToolRecord& r : m_hitList)
        if (r.index == index)
            record = &r;
    // The record's top-left corner lies inside its half-open rectangle, so the hit test there
    // finds the same button and yields its tip text.
    if (record == nullptr || OnToolHitTest(CPoint(record->left, record->top), &info) < 0 || info.text.empty())
        return;
    POINT pointer {};
    ::GetCursorPos(&pointer);
    // The tip goes 20 pixels below the pointer, in screen coordinates.
    ShowBarTip(POINT { pointer.x, pointer.y + kTipBelowPointer }, info.text);
    m_tipShown = true;
}

INT_PTR ZyToolBar::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    const int index = HitIndex(m_hitList, point);
    if (index < 0)
        return -1;
    const UINT id = SlotOfIndex(index).commandId;
    if (info != nullptr) {
        info->uId = id;
        for (const ToolRecord& r : m_hitList)
            if (r.index == index)
                info->rect = RECT { r.left, r.top, r.right, r.bottom };
        // The tip is the text after the first newline of the command's string; a string without
        // one, or no string at all, leaves the text empty, and TrackTool then shows no tip.
        info->text.clear();
        if (const std::string* full = ui::FindString(id)) {
            const auto newline = full->find('\n');
            if (newline != std::string::npos)
                info->text = full->substr(newline + 1);
        }
    }
    // The panel reports its dialog id 250, and separators never match because the hit list holds
    // no records for them.
    return static_cast<INT_PTR>(id);
}

void ZyToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // The base updates the placeholder slots; the loop then runs the same command update for each
    // child button, so its window's enabled state follows the command's handler.
    CToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
    ToolChildCmdUI state;
    // m_nIndexMax covers every button index from 0 to 17.
    state.m_nIndexMax = kToolRecordCount;
    for (int index = 0; index < kToolRecordCount; ++index) {
        CButton* button = Button(index);
        if (button == nullptr || button->GetSafeHwnd() == nullptr)
            continue;
        state.m_nIndex = static_cast<UINT>(index);
        state.m_nID = SlotOfIndex(index).commandId;
        state.m_pOther = button;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

CSize ZyToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size = CToolBar::CalcFixedLayout(stretch, horizontal);
    // At least 34 pixels: the panel's bottom at 32 plus the 2-pixel top offset.
    size.cy = std::max<LONG>(size.cy, kScorePanelBottom + kToolButtonTop);
    return size;
}

void ZyToolBar::OnTimer(UINT_PTR id)
{
    if (id == kHoverTimer)
        TheHelp().NoteHoverTick(m_hWnd, kHoverTimer, ReportHover());
    CToolBar::OnTimer(id);
}

BOOL ZyToolBar::PreTranslateMessage(MSG* msg)
{
    // The bar's own moves and its buttons' (their parent sees them first).
    if (msg->message == WM_MOUSEMOVE && !m_hoverTimerRuns && GetSafeHwnd() != nullptr) {
        SetTimer(kHoverTimer, kHoverPeriod, nullptr);
        m_hoverTimerRuns = true;
    }
    return CToolBar::PreTranslateMessage(msg);
}

BOOL ZyToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND from = reinterpret_cast<HWND>(lParam);
    // Only a click whose button took the focus moves the focus away; every other command passes
    // straight to the base.
    if (HIWORD(wParam) == BN_CLICKED && from != nullptr && ::GetFocus() == from) {
        CFrameWnd* frame = GetParentFrame();
        if (CView* pane = frame != nullptr ? frame->GetActiveView() : nullptr)
            pane->SetFocus();
        else if (frame != nullptr)
            frame->SetFocus();
    }
    return CToolBar::OnCommand(wParam, lParam);
}

void ZyToolBar::OnRButtonDown(UINT, CPoint point)
{
    const INT_PTR id = OnToolHitTest(point, nullptr);
    // -1 from the hit test, meaning no record is under the point, opens nothing.
    if (id <= 0)
        return;
    HelpTopicDialog topic(static_cast<UINT>(id), this);
    topic.DoModal();
}

void ZyToolBar::OnDestroy()
{
    // The timer and any tip are stopped before the window goes, so no tick arrives for a destroyed
    // bar.
    KillTimer(kHoverTimer);
    m_hoverTimerRuns = false;
    if (m_tipShown)
        HideBarTip();
    m_tipShown = false;
    CToolBar::OnDestroy();
}

} // namespace korrel
