/*
 * The dialog is the help display: the topic name is drawn in the header, the topic text in the
 * main pane and the context sentence in bold italic in the context pane, beside a hold button and
 * a known button. A 100 ms hover timer finds the region under the pointer, hands it to the help
 * through SetControl and Update, and reports each tick. The timer stops when the pointer leaves
 * the window and is restarted by the next mouse move that PreTranslateMessage sees. The window's
 * place is read from the profile at start, fitted to the desktop, and written back when the window
 * hides or is destroyed.
 */
#include "korrel/help/OmvarHelpWindow.h"

#include "korrel/help/HoverPointer.h"
#include "korrel/panes/PaneProfile.h"

#include "suite/drawing/DrawTextInFont.h"

#include "platform/display/Input.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Profile.h"

#include <algorithm>
#include <string>

namespace korrel {

namespace {

constexpr const char* kHelpSection = "Help";
// The hover timer's period, which is ten ticks a second.
constexpr UINT kHelpTimerMilliseconds = 100;
constexpr UINT kHelpBackground = 159;
constexpr UINT kHelpHeldPicture = 191;
constexpr UINT kHelpFreePicture = 190;
constexpr UINT kHelpKnownPicture = 189;
constexpr UINT kHelpUnknownPicture = 188;
// Filled under the tiles in each pane.
constexpr COLORREF kHelpPaneGrey = RGB(234, 234, 234);
constexpr int kHelpTextSize = 9;
constexpr int kHelpNoteSize = 8;
constexpr const char* kHoldNote = "Topic held when red light shows.";
constexpr const char* kHoldKeyNote = "Push F1 to operate.";
constexpr const char* kKnownNote = "I already know this.";
constexpr const char* kKnownKeyNote = "Push F2 to raise your score.";
// The whole header box, background and all: the name is drawn over the tiles, so the old one
// must go with them.
constexpr RECT kHelpHeaderRepaint { 0, 0, 95, 175 };

void WriteHelpValue(const char* key, int value)
{
    // Every value goes to the "Help" section of the explorer's profile as decimal text.
    WritePrivateProfileString(kHelpSection, key, std::to_string(value).c_str(), kExplorerProfile);
}

} // namespace

BEGIN_MESSAGE_MAP(OmvarHelpWindow, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_VSCROLL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

OmvarHelpWindow::OmvarHelpWindow(COVHelp& owner)
    : m_owner(owner)
{
}

OmvarHelpWindow::~OmvarHelpWindow()
{
    // The help's display is cleared only while it is still this window, so a newer display set
    // meanwhile stays.
    if (m_owner.GetHelpDisplay() == this)
        m_owner.SetHelpDisplay(nullptr);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL OmvarHelpWindow::CreateHidden(CWnd* parent)
{
    if (!Create(kHelpWindowTemplate, parent))
        return FALSE;
    // The window becomes the help's display only after it has been created.
    m_owner.SetHelpDisplay(this);
    return TRUE;
}

BOOL OmvarHelpWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT desktop {};
    ::GetClientRect(::GetDesktopWindow(), &desktop);
    // The fresh place serves as the default for each value that is missing from the profile.
    const HelpPlacement fresh = DefaultHelpPlacement(desktop.right - desktop.left, desktop.bottom - desktop.top);
    HelpPlacement saved;
    saved.x = static_cast<int>(GetPrivateProfileInt(kHelpSection, "x", fresh.x, kExplorerProfile));
    saved.y = static_cast<int>(GetPrivateProfileInt(kHelpSection, "y", fresh.y, kExplorerProfile));
    saved.width = static_cast<int>(GetPrivateProfileInt(kHelpSection, "Width", fresh.width, kExplorerProfile));
    saved.height = static_cast<int>(GetPrivateProfileInt(kHelpSection, "Height", fresh.height, kExplorerProfile));
    const HelpPlacement place = HelpPlacementOnDesktop(saved, desktop.right - desktop.left, desktop.bottom - desktop.top);
    // While this is set, OnSize and OnMove do nothing, so the window's own move is not taken as
    // the user's.
    m_adjusting = true;
    MoveWindow(place.x, place.y, place.width, place.height);
    m_adjusting = false;

    m_held = false;
    m_heldBitmap = std::make_unique<ResourceBitmap>(kHelpHeldPicture);
    m_freeBitmap = std::make_unique<ResourceBitmap>(kHelpFreePicture);
    m_knownBitmap = std::make_unique<ResourceBitmap>(kHelpKnownPicture);
    m_unknownBitmap = std::make_unique<ResourceBitmap>(kHelpUnknownPicture);
    SetHoldImage();
    SetKnownImage(false);

    GetWindowRect(&m_windowRect);
    m_previousRect = m_windowRect;
    m_placedAt = m_windowRect;
    // When the desktop fit changed the stored place, SavePlacement leaves the profile alone until
    // the user moves or sizes the window.
    m_storedPlaceSetAside
        = place.x != saved.x || place.y != saved.y || place.width != saved.width || place.height != saved.height;
    Layout();
    SetTimer(kHelpHoverTimer, kHelpTimerMilliseconds, nullptr);
    m_hoverTimerRuns = true;
    return TRUE;
}

bool OmvarHelpWindow::IsVisible() const
{
    return m_hWnd != nullptr && ::IsWindowVisible(m_hWnd);
}

void OmvarHelpWindow::OnHelpKey()
{
    // The first press shows the window, and every further press while it is visible toggles the
    // hold.
    if (IsVisible())
        ToggleHold();
    else
        ShowWindow(SW_SHOW);
}

void OmvarHelpWindow::ToggleHold()
{
    // The topic is taken as it stands at the moment of holding, and the buttons act on it later.
    m_shownTopic = m_owner.m_currentTopic;
    m_held = !m_held;
    SetHoldImage();
    m_owner.TakeHoldState(m_held);
}

void OmvarHelpWindow::MarkKnown()
{
    // The hold keeps the topic from changing while it is marked. The ToggleHold at the end always
    // leaves the hold released, whether or not it was held before.
    if (!m_held)
        ToggleHold();
    m_owner.MarkKnown(m_shownTopic);
    SetKnownImage(m_owner.ScoreOf(m_shownTopic) != 0);
    ToggleHold();
}

void OmvarHelpWindow::SavePlacement() const
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    RECT rect {};
    ::GetWindowRect(m_hWnd, &rect);
    // A window that still stands where the desktop fit put it does not overwrite the stored place.
    if (m_storedPlaceSetAside && ::EqualRect(&rect, &m_placedAt))
        return;
    WriteHelpValue("x", rect.left);
    WriteHelpValue("y", rect.top);
    WriteHelpValue("Width", rect.right - rect.left);
    WriteHelpValue("Height", rect.bottom - rect.top);
}

void OmvarHelpWindow::OnDestroy()
{
    // The window goes with the program: its place is kept for the next run.
    SavePlacement();
    CDialog::OnDestroy();
}

void OmvarHelpWindow::OnCancel()
{
    // Closing only hides the window, so it can be shown again with its texts and place.
    SavePlacement();
    ShowWindow(SW_HIDE);
}

BOOL OmvarHelpWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kHelpHoldButton:
        // The hold button flips only the window's own hold flag and picture.
        m_held = !m_held;
        SetHoldImage();
        return TRUE;
    case kHelpKnownButton:
        // This acts on the topic captured by the last hold, not on the current topic.
        m_owner.MarkKnown(m_shownTopic);
        SetKnownImage(m_owner.ScoreOf(m_shownTopic) != 0);
        return TRUE;
    case kCommandMarkKnown:
        if (IsVisible())
            MarkKnown();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void OmvarHelpWindow::SetKnownImage(bool known)
{
    m_knownShown = known;
    // Nothing happens before the button exists.
    if (CWnd* button = GetDlgItem(kHelpKnownButton)) {
        ResourceBitmap* picture = known ? m_knownBitmap.get() : m_unknownBitmap.get();
        if (picture != nullptr)
            button->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(*picture)));
    }
}

void OmvarHelpWindow::SetHoldImage()
{
    if (CWnd* button = GetDlgItem(kHelpHoldButton)) {
        ResourceBitmap* picture = m_held ? m_heldBitmap.get() : m_freeBitmap.get();
        if (picture != nullptr)
            button->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(*picture)));
    }
}

void OmvarHelpWindow::ShowTopicName(const CString& name)
{
    m_headerText = name;
    // The header is erased as well, so the old name is removed along with its tiles.
    if (m_hWnd != nullptr)
        InvalidateRect(&kHelpHeaderRepaint, TRUE);
}

void OmvarHelpWindow::ResetScrollPositions()
{
    m_mainScroll = 0;
    m_contextScroll = 0;
    if (CWnd* bar = GetDlgItem(kHelpMainScrollBar))
        ::SetScrollPos(bar->m_hWnd, SB_CTL, 0, TRUE);
    if (CWnd* bar = GetDlgItem(kHelpContextScrollBar))
        ::SetScrollPos(bar->m_hWnd, SB_CTL, 0, TRUE);
}

void OmvarHelpWindow::SetMainText(const CString& text)
{
    m_mainText = text;
    m_mainScroll = 0;
    // The main bar gets a placeholder range of 0 to 1. OnVScroll measures the text at the first
    // scroll.
    m_mainRangePending = true;
    if (CWnd* bar = GetDlgItem(kHelpMainScrollBar)) {
        ::SetScrollRange(bar->m_hWnd, SB_CTL, 0, 1, FALSE);
        ::SetScrollPos(bar->m_hWnd, SB_CTL, 0, TRUE);
    }
    // The known picture follows the help's current topic.
    SetKnownImage(m_owner.ScoreOf(m_owner.m_currentTopic) != 0);
    if (m_hWnd != nullptr)
        InvalidateRect(&m_layout.mainPane, FALSE);
}

void OmvarHelpWindow::SetContextText(const CString& text)
{
    m_contextText = text;
    m_contextScroll = 0;
    const RECT& pane = m_layout.contextPane;
    // The range is the text height beyond the pane's height and never goes below 0. A 150 px text
    // in a 100 px pane gives 0 to 50.
    const int height = TextHeight(text, pane.right - pane.left, true, true);
    if (CWnd* bar = GetDlgItem(kHelpContextScrollBar)) {
        ::SetScrollRange(bar->m_hWnd, SB_CTL, 0, std::max(0, height - (pane.bottom - pane.top)), FALSE);
        ::SetScrollPos(bar->m_hWnd, SB_CTL, 0, TRUE);
    }
    if (m_hWnd != nullptr)
        InvalidateRect(&pane, FALSE);
}

int OmvarHelpWindow::PixelsPerInch() const
{
    HDC dc = ::GetDC(m_hWnd);
    // Without a device context, 96 pixels per inch is assumed.
    if (dc == nullptr)
        return 96;
    const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(m_hWnd, dc);
    return ppi;
}

int OmvarHelpWindow::TextHeight(const CString& text, int width, bool bold, bool italic) const
{
    if (text.IsEmpty() || m_hWnd == nullptr)
        return 0;
    HDC dc = ::GetDC(m_hWnd);
    if (dc == nullptr)
        return 0;
    RECT rect { 0, 0, width, 0 };
    // With DT_CALCRECT, the width stays fixed and the bottom grows to the wrapped text's height.
    DrawTextInFont(m_hWnd, dc, kHelpTextSize, bold ? 1 : 0, italic ? 1 : 0, text, &rect, DT_CALCRECT | DT_WORDBREAK);
    ::ReleaseDC(m_hWnd, dc);
    return rect.bottom - rect.top;
}

int OmvarHelpWindow::HoldNotesWidth() const
{
    if (m_hWnd == nullptr)
        return 0;
    HDC dc = ::GetDC(m_hWnd);
    if (dc == nullptr)
        return 0;
    int widest = 0;
    // The wider of the two hold notes, bold and plain, is handed to the layout.
    for (const auto& [text, bold] : { std::pair { kHoldNote, 1 }, std::pair { kHoldKeyNote, 0 } }) {
        RECT rect {};
        DrawTextInFont(m_hWnd, dc, kHelpNoteSize, bold, 0, text, &rect, DT_CALCRECT | DT_SINGLELINE);
        widest = std::max<int>(widest, rect.right - rect.left);
    }
    ::ReleaseDC(m_hWnd, dc);
    return widest;
}

std::pair<int, int> OmvarHelpWindow::MeasureMainRange()
{
    const RECT& pane = m_layout.mainPane;
    const int height = TextHeight(m_mainText, pane.right - pane.left, false, false);
    // A 150 px text in a 100 px pane gives 0 to 49. Text that fits gives 0 to -1.
    const int limit = height - (pane.bottom - pane.top) - 1;
    m_mainRangePending = false;
    return limit >= 0 ? std::pair { 0, limit } : std::pair { 0, -1 };
}

void OmvarHelpWindow::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (bar == nullptr)
        return;
    const bool main = bar->GetDlgCtrlID() == static_cast<int>(kHelpMainScrollBar);
    // The main text's range is measured only once after each SetMainText.
    if (main && m_mainRangePending) {
        const auto [low, high] = MeasureMainRange();
        ::SetScrollRange(bar->m_hWnd, SB_CTL, low, high, FALSE);
    }
    int low = 0, high = 0;
    ::GetScrollRange(bar->m_hWnd, SB_CTL, &low, &high);
    int& scroll = main ? m_mainScroll : m_contextScroll;
    // The line step comes from the screen's pixels per inch. The position is kept within 0 and the
    // bar's maximum.
    scroll = NextHelpScrollPosition(code, scroll, static_cast<int>(position), high, HelpScrollLine(PixelsPerInch()));
    ::SetScrollPos(bar->m_hWnd, SB_CTL, scroll, TRUE);
    InvalidateRect(main ? &m_layout.mainPane : &m_layout.contextPane, FALSE);
}

SIZE OmvarHelpWindow::FrameExtra() const
{
    RECT window {}, client {};
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    // The frame's width and height: window size minus client size.
    return { (window.right - window.left) - client.right, (window.bottom - window.top) - client.bottom };
}

void OmvarHelpWindow::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // Moves made by the window itself, and calls before a window exists, are not processed.
    if (m_adjusting || m_hWnd == nullptr)
        return;
    RECT current {};
    GetWindowRect(&current);
    // This is compared with the last recorded rectangle, and a window made too small is moved back
    // to a larger size.
    const RECT wanted = KeepHelpWindowLargeEnough(m_windowRect, current, FrameExtra());
    if (wanted.left != current.left || wanted.top != current.top || wanted.right != current.right
        || wanted.bottom != current.bottom) {
        m_adjusting = true;
        MoveWindow(wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top);
        m_adjusting = false;
    }
    m_previousRect = m_windowRect;
    GetWindowRect(&m_windowRect);
    Layout();
    Invalidate(TRUE);
    // Setting the texts again recomputes both scroll ranges for the new pane sizes and returns
    // them to the top.
    if (!m_mainText.IsEmpty())
        SetMainText(CString(m_mainText));
    if (!m_contextText.IsEmpty())
        SetContextText(CString(m_contextText));
}

void OmvarHelpWindow::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    if (m_adjusting || m_hWnd == nullptr)
        return;
    // The rectangle before the move is kept, and OnSize works from the new one.
    m_previousRect = m_windowRect;
    GetWindowRect(&m_windowRect);
}

void OmvarHelpWindow::Layout()
{
    RECT client {};
    GetClientRect(&client);
    // The layout is recomputed for the client size and the hold notes' width, and the four
    // controls follow it.
    m_layout = HelpLayoutFor(client.right, client.bottom, HoldNotesWidth());
    auto place = [this](UINT id, const RECT& rect) {
        if (CWnd* item = GetDlgItem(id))
            item->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    };
    place(kHelpMainScrollBar, m_layout.mainBar);
    place(kHelpContextScrollBar, m_layout.contextBar);
    place(kHelpHoldButton, m_layout.holdButton);
    place(kHelpKnownButton, m_layout.knownButton);
}

LONG OmvarHelpWindow::RegionAt(POINT screen) const
{
    RECT window {};
    ::GetWindowRect(m_hWnd, &window);
    POINT client = screen;
    ::ScreenToClient(m_hWnd, &client);
    RECT clientRect {};
    ::GetClientRect(m_hWnd, &clientRect);
    const bool inside = client.x >= 0 && client.y >= 0 && client.x < clientRect.right && client.y < clientRect.bottom;
    // A point in the frame above the client area, within the client's columns, counts as above.
    const bool above = client.y < 0 && screen.y >= window.top && client.x >= 0 && client.x < clientRect.right;
    return HelpHoverRegion(m_layout, client, inside, above);
}

void OmvarHelpWindow::OnTimer(UINT_PTR id)
{
    if (id != kHelpHoverTimer) {
        CDialog::OnTimer(id);
        return;
    }
    POINT pointer {};
    bool changed = false;
    // PointerOverWindow also fills in the pointer position used below.
    if (!PointerOverWindow(m_hWnd, pointer)) {
        // Nothing to report until the pointer moves over the window again: a waiting explorer
        // is not woken ten times a second.
        if (m_hoverTimerRuns)
            KillTimer(kHelpHoverTimer);
        m_hoverTimerRuns = false;
    } else if (!m_held && !m_owner.IsHoverSuspended() && IsVisible()) {
        m_owner.SetControl(RegionAt(pointer));
        changed = m_owner.Update();
    }
    // Every tick is reported, and changed is false when the pointer is outside or nothing was
    // updated.
    m_owner.NoteHoverTick(m_hWnd, kHelpHoverTimer, changed);
}

BOOL OmvarHelpWindow::PreTranslateMessage(MSG* msg)
{
    // The first mouse move seen after the timer stopped starts it again.
    if (msg->message == WM_MOUSEMOVE && !m_hoverTimerRuns && GetSafeHwnd() != nullptr) {
        SetTimer(kHelpHoverTimer, kHelpTimerMilliseconds, nullptr);
        m_hoverTimerRuns = true;
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL OmvarHelpWindow::OnEraseBkgnd(CDC* dc)
{
    RECT client {};
    GetClientRect(&client);
    // Tiles are drawn over the whole client area, and no default erase follows.
    DrawTiledBitmap(dc->GetSafeHdc(), client, kHelpBackground);
    return TRUE;
}

void OmvarHelpWindow::PaintPane(CDC& dc, const RECT& pane, const CString& text, int scroll, bool bold, bool italic)
{
    const int width = pane.right - pane.left;
    const int height = pane.bottom - pane.top;
    if (width <= 0 || height <= 0)
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap canvas;
    // The pane is drawn on a bitmap of its own size and copied to the screen in one step.
    canvas.CreateCompatibleBitmap(&dc, width, height);
    CBitmap* old = memory.SelectObject(&canvas);
    const RECT local { 0, 0, width, height };
    memory.FillSolidRect(&local, kHelpPaneGrey);
    DrawTiledBitmap(memory.GetSafeHdc(), local, kHelpBackground);
    memory.SetBkMode(TRANSPARENT);
    // The rectangle starts scroll pixels above the bitmap, so lines scrolled past fall outside it.
    RECT textRect { 0, -scroll, width, height };
    DrawTextInFont(m_hWnd, memory.GetSafeHdc(), kHelpTextSize, bold ? 1 : 0, italic ? 1 : 0, text, &textRect,
        DT_WORDBREAK | DT_NOCLIP);
    dc.BitBlt(pane.left, pane.top, width, height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void OmvarHelpWindow::OnPaint()
{
    CPaintDC dc(this);
    // The layout is recomputed on every paint, so the panes and notes follow the current size.
    Layout();
    const int h = m_layout.holdButton.top + 34;
    dc.SetBkMode(TRANSPARENT);
    HDC hdc = dc.GetSafeHdc();
    RECT header = m_layout.header;
    DrawTextInFont(m_hWnd, hdc, kHelpTextSize, 1, 0, m_headerText, &header, DT_CENTER | DT_WORDBREAK);
    PaintPane(dc, m_layout.mainPane, m_mainText, m_mainScroll, false, false);
    PaintPane(dc, m_layout.contextPane, m_contextText, m_contextScroll, true, true);
    struct Note {
        int x, y, bold;
        const char* text;
    };
    const Note notes[] = {
        { m_layout.holdNotesLeft, 36, 1, kHoldNote },
        { m_layout.holdNotesLeft, 23, 0, kHoldKeyNote },
        { m_layout.knownNotesLeft, 36, 1, kKnownNote },
        { m_layout.knownNotesLeft, 23, 0, kKnownKeyNote },
    };
    for (const Note& note : notes) {
        RECT rect { note.x, h - note.y, note.x + 200, h - note.y + 20 };
        DrawTextInFont(m_hWnd, hdc, kHelpNoteSize, note.bold, 0, note.text, &rect, DT_NOCLIP);
    }
}

} // namespace korrel
