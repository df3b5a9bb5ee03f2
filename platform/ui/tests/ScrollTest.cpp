// Scroll bars driven by the pointer: every code of both window bars and of the control, range
// edges, repeat while held, ScrollWindow moving what is drawn, and the scroll view.

#include "TestFrameApp.h"

#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/ThreadQueue.h"

namespace ui::test {
namespace {

// Drives a headless pointer over a window's own scroll bars and over a scroll bar control, and
// records every WM_VSCROLL and WM_HSCROLL the window procedure receives in one shared log, which
// each test clears before it acts. The fixture builds a top window holding a child with both bars
// and a vertical bar control, all set to range 0..99, page 10 and position 40. BarRect and At turn
// a bar and an offset into a screen point, and Drive feeds one input and pumps messages until that
// input has been consumed. Each painted row gets its own colour, so pixel captures can show which
// rows moved.
struct ScrollRecord {
    UINT message;
    UINT code;
    int position;
    HWND control;
    bool operator==(const ScrollRecord&) const = default;
};

// The log is a function-local static so the window procedure, which has no test object, can reach
// it; it lives across tests, which is why SetUp clears it.
std::vector<ScrollRecord>& Scrolls()
{
    static std::vector<ScrollRecord> log;
    return log;
}

LRESULT ScrollRecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
        // The high word is read as a signed 16-bit position, and lParam carries the sending
        // control's handle, which is null for a window's own bars.
        Scrolls().push_back({ message, LOWORD(wParam), static_cast<short>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam) });
        return 0;
    }
    if (message == WM_PAINT) {
        // Rows of a colour each: row y is drawn in grey y % 256, so moved pixels can be recognised.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        for (int y = ps.rcPaint.top; y < ps.rcPaint.bottom; ++y) {
            const RECT row { ps.rcPaint.left, y, ps.rcPaint.right, y + 1 };
            HBRUSH brush = CreateSolidBrush(RGB(y % 256, (y * 3) % 256, 40));
            FillRect(dc, &row, brush);
            DeleteObject(brush);
        }
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class ScrollTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The static initialiser registers the class once per process; later SetUp calls reuse it.
        static bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = ScrollRecordingProc;
            wc.lpszClassName = "ScrollRecorder";
            RegisterClassA(&wc);
            return true;
        }();
        (void)registered;
        Scrolls().clear();
        top = MakeWindow("ScrollRecorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 50, 50, 450, 350 });
        child = CreateWindowExA(0, "ScrollRecorder", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 10, 10, 200, 150,
            top, nullptr, nullptr, nullptr);
        // The control is vertical (SBS_VERT), so At treats SB_CTL as a vertical bar.
        control = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 300, 10, 16, 150, top,
            reinterpret_cast<HMENU>(77), nullptr, nullptr);
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = 99;
        info.nPage = 10;
        info.nPos = 40;
        // Both of the child's bars get the same range, page and position as the control, so one
        // geometry reasoning covers all three bars.
        for (int bar : { SB_VERT, SB_HORZ })
            SetScrollInfo(child, bar, &info, TRUE);
        SetScrollInfo(control, SB_CTL, &info, TRUE);
        // Pumping shows and paints the windows before any test reads rectangles or pixels.
        Pump();
    }
    // A bar's screen rectangle: the window's own bars along its edges, or the control.
    RECT BarRect(int bar)
    {
        RECT r;
        if (bar == SB_CTL) {
            GetWindowRect(control, &r);
            return r;
        }
        GetWindowRect(child, &r);
        RECT client;
        GetClientRect(child, &client);
        POINT o { 0, 0 };
        ClientToScreen(child, &o);
        // A window's own bars lie outside its client area, each taken to be 16 pixels thick: the
        // vertical one is right of the client rectangle, and the horizontal one is below it.
        if (bar == SB_VERT)
            return RECT { o.x + client.right, o.y, o.x + client.right + 16, o.y + client.bottom };
        return RECT { o.x, o.y + client.bottom, o.x + client.right, o.y + client.bottom + 16 };
    }
    // A point `along` pixels into a bar, across its middle.
    POINT At(int bar, int along)
    {
        const RECT r = BarRect(bar);
        // SB_CTL counts as vertical here because the control was created with SBS_VERT.
        const bool vertical = bar != SB_HORZ;
        return vertical ? POINT { (r.left + r.right) / 2, r.top + along } : POINT { r.left + along, (r.top + r.bottom) / 2 };
    }
    void Drive(std::function<void()> input)
    {
        // The input is one step, and the empty step after it runs only once that input has been
        // taken. The loop therefore ends when both steps are done and the backend holds nothing,
        // or after 500 rounds of pumping and 5 ms waits.
        InputSteps steps(*headless);
        steps.Add(std::move(input));
        steps.Add([] {});
        for (int guard = 0; guard < 500 && !(steps.Done() && !headless->HasPendingEvents()); ++guard) {
            Pump();
            WaitMessageFor(5);
        }
        // A last pump dispatches whatever the final input posted.
        Pump();
    }

    HWND top { nullptr };
    HWND child { nullptr };
    HWND control { nullptr };
};

TEST_F(ScrollTest, ThePointerOnEachPartSendsItsCode)
{
    // Range 0..99, page 10, position 40: the track is 150 - 32 = 118 long (118 for the control,
    // less where the other bar takes the corner), the thumb about a tenth of it, 40 % of the way down.
    struct Case {
        int bar;
        int along; // from the bar's start; negative from its end
        std::vector<UINT> codes;
    };
    const Case cases[] = {
        { SB_VERT, 5, { SB_LINEUP, SB_ENDSCROLL } },
        { SB_VERT, -5, { SB_LINEDOWN, SB_ENDSCROLL } },
        { SB_VERT, 20, { SB_PAGEUP, SB_ENDSCROLL } },
        { SB_VERT, -20, { SB_PAGEDOWN, SB_ENDSCROLL } },
        { SB_HORZ, 5, { SB_LINELEFT, SB_ENDSCROLL } },
        { SB_HORZ, -5, { SB_LINERIGHT, SB_ENDSCROLL } },
        { SB_HORZ, 20, { SB_PAGELEFT, SB_ENDSCROLL } },
        { SB_HORZ, -20, { SB_PAGERIGHT, SB_ENDSCROLL } },
        { SB_CTL, 5, { SB_LINEUP, SB_ENDSCROLL } },
        { SB_CTL, -20, { SB_PAGEDOWN, SB_ENDSCROLL } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.bar << " at " << c.along);
        Scrolls().clear();
        const RECT r = BarRect(c.bar);
        const int length = c.bar == SB_HORZ ? r.right - r.left : r.bottom - r.top;
        // A negative offset counts back from the bar's end. For the 150-pixel control, the thumb
        // sits at about 63..74, so 5 hits the top arrow, 20 hits the track above the thumb, and
        // -20 (130 in) hits the track below it.
        const POINT p = At(c.bar, c.along >= 0 ? c.along : length + c.along);
        Drive([&] { headless->Click(display::Button::Left, p.x, p.y); });
        std::vector<UINT> codes;
        for (const auto& s : Scrolls()) {
            codes.push_back(s.code);
            EXPECT_EQ(s.message, c.bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL);
            // A window's own bars report a null handle; the control reports its own.
            EXPECT_EQ(s.control, c.bar == SB_CTL ? control : nullptr);
        }
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(ScrollTest, DraggingTheThumbTracksThenSetsThePosition)
{
    for (int bar : { SB_VERT, SB_HORZ, SB_CTL }) {
        SCOPED_TRACE(bar);
        Scrolls().clear();
        const RECT r = BarRect(bar);
        const int length = bar == SB_HORZ ? r.right - r.left : r.bottom - r.top;
        // The 32 pixels are the two 16-pixel arrows at the ends.
        const int track = length - 32;
        const int thumb = std::max(8, track * 10 / 100);
        // The thumb's share of the track is page over range (10/100), with at least 8 pixels, and
        // its start is 40/90 of the free track, since 90 is the largest position. For the control:
        // track 118, thumb max(8, 11) = 11, start 16 + 107 * 40 / 90 = 63, so the grab point is 68
        // pixels in.
        const int thumbStart = 16 + (track - thumb) * 40 / 90;
        const POINT grab = At(bar, thumbStart + thumb / 2);
        const POINT end = At(bar, length); // past the end: the last position
        Drive([&] {
            headless->Press(display::Button::Left, grab.x, grab.y);
            // The midway move makes at least one SB_THUMBTRACK arrive before the thumb reaches the
            // end.
            headless->MoveMouse((grab.x + end.x) / 2, (grab.y + end.y) / 2);
            headless->MoveMouse(end.x, end.y);
            headless->ReleaseButton(display::Button::Left, end.x, end.y);
        });
        // The log needs at least the tracking, the final position and SB_ENDSCROLL.
        ASSERT_GE(Scrolls().size(), 3u);
        const auto& log = Scrolls();
        EXPECT_EQ(log[0].code, SB_THUMBTRACK);
        EXPECT_GT(log[0].position, 40);
        // The last three entries are the final track at 90, SB_THUMBPOSITION at 90 with the same
        // message and control as the first entry, and then SB_ENDSCROLL.
        EXPECT_EQ(log[log.size() - 3].code, SB_THUMBTRACK);
        EXPECT_EQ(log[log.size() - 3].position, 90);
        EXPECT_EQ(log[log.size() - 2], (ScrollRecord { log[0].message, SB_THUMBPOSITION, 90, log[0].control }));
        EXPECT_EQ(log.back().code, SB_ENDSCROLL);
        // The program sets the position; the bar does not move it itself.
        EXPECT_EQ(GetScrollPos(bar == SB_CTL ? control : child, bar), 40);
    }
}

TEST_F(ScrollTest, ARangeKeepsThePositionWithinWhatThePageLeaves)
{
    struct Case {
        int set;
        int expected;
    };
    // The largest position is nMax - nPage + 1 = 99 - 10 + 1 = 90, so 91 and 500 clamp to 90, and
    // -5 clamps to the minimum, 0.
    for (const Case c : { Case { -5, 0 }, Case { 0, 0 }, Case { 90, 90 }, Case { 91, 90 }, Case { 500, 90 } }) {
        SetScrollPos(child, SB_VERT, c.set, TRUE);
        EXPECT_EQ(GetScrollPos(child, SB_VERT), c.expected) << c.set;
    }
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(child, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 99);
    EXPECT_EQ(info.nPage, 10u);
    // A page as large as the range leaves nothing to scroll: the bar goes and the client grows.
    RECT before;
    GetClientRect(child, &before);
    info.fMask = SIF_PAGE;
    info.nPage = 100;
    SetScrollInfo(child, SB_VERT, &info, TRUE);
    EXPECT_FALSE(GetWindowLongA(child, GWL_STYLE) & WS_VSCROLL);
    RECT after;
    GetClientRect(child, &after);
    // The client gains exactly the 16 pixels the bar took, and the position falls back to 0.
    EXPECT_EQ(after.right, before.right + 16);
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 0);
    // With SIF_DISABLENOSCROLL it stays, disabled: a click sends nothing.
    info.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
    // info.nPage is still 100, so this call changes only the flag, and the bar comes back as
    // disabled instead of hidden.
    SetScrollInfo(child, SB_VERT, &info, TRUE);
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_VSCROLL);
    Scrolls().clear();
    const POINT p = At(SB_VERT, 40);
    Drive([&] { headless->Click(display::Button::Left, p.x, p.y); });
    EXPECT_TRUE(Scrolls().empty());
}

TEST_F(ScrollTest, AHeldArrowRepeats)
{
    // Held: once at the press, again after 400 ms, then every 50 ms until the release.
    const POINT p = At(SB_VERT, 5);
    bool pressed = false;
    bool released = false;
    // The hook acts only when the backend has no pending input, and it picks each stage from the
    // log's length. The press gives the first SB_LINEUP, 400 ms of test clock gives the second,
    // two 50 ms steps give the third and fourth, and then the release gives SB_ENDSCROLL.
    SetIdleHook([&] {
        if (headless->HasPendingEvents() || released)
            return;
        if (!pressed) {
            pressed = true;
            headless->Press(display::Button::Left, p.x, p.y);
        } else if (Scrolls().size() == 1) {
            Advance(400);
        } else if (Scrolls().size() == 2 || Scrolls().size() == 3) {
            Advance(50);
        } else if (Scrolls().size() == 4) {
            released = true;
            headless->ReleaseButton(display::Button::Left, p.x, p.y);
        }
    });
    for (int guard = 0; guard < 500 && !(released && !headless->HasPendingEvents()); ++guard) {
        Pump();
        WaitMessageFor(5);
    }
    Pump();
    // The hook captures locals by reference, so it is removed before they go out of scope.
    SetIdleHook(nullptr);
    std::vector<UINT> codes;
    for (const auto& s : Scrolls())
        codes.push_back(s.code);
    EXPECT_EQ(codes, (std::vector<UINT> { SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL }));
}

TEST_F(ScrollTest, ScrollWindowMovesTheDrawnPixelsAndPaintsTheUncoveredStrip)
{
    POINT origin { 0, 0 };
    ClientToScreen(child, &origin);
    RECT window;
    GetWindowRect(top, &window);
    // CaptureWindow's pixels are relative to the top window's corner, so x0 and y0 place the
    // child's client origin within that picture.
    const int x0 = origin.x - window.left;
    const int y0 = origin.y - window.top;
    const WindowPicture before = CaptureWindow(top);
    ScrollWindow(child, 0, -10, nullptr, nullptr);
    // Moved at once; the strip at the bottom waits for its paint.
    RECT update;
    // Passing FALSE reads the update region without erasing it.
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(update.top, client.bottom - 10);
    const WindowPicture after = CaptureWindow(top);
    // After moving up 10, row y shows what row y + 10 held. client.bottom - 11 is the last row
    // whose source row, client.bottom - 1, lay inside the client.
    for (int y : { 0, 30, client.bottom - 11 })
        EXPECT_EQ(after.At(x0 + 20, y0 + y), before.At(x0 + 20, y0 + y + 10)) << y;
    // The strip was painted anew by the window: its rows as the procedure draws them.
    EXPECT_EQ(after.At(x0 + 20, y0 + client.bottom - 5), before.At(x0 + 20, y0 + client.bottom - 5));
    // Sideways too.
    const WindowPicture wide = CaptureWindow(top);
    ScrollWindow(child, 7, 0, nullptr, nullptr);
    const WindowPicture moved = CaptureWindow(top);
    EXPECT_EQ(moved.At(x0 + 57, y0 + 40), wide.At(x0 + 50, y0 + 40));
}

// A scroll view whose drawing is a black mark at (100, 200) of a 1000 x 1000 document.
class MarkView : public CScrollView {
public:
    void OnInitialUpdate() override
    {
        // The document is 1000 x 1000, a page is 100 and a line is 10. The sizes are set before
        // the base OnInitialUpdate runs.
        SetScrollSizes(MM_TEXT, CSize(1000, 1000), CSize(100, 100), CSize(10, 10));
        CScrollView::OnInitialUpdate();
    }
    void OnDraw(CDC* dc) override
    {
        CRect r(0, 0, 1000, 1000);
        dc->FillSolidRect(&r, RGB(255, 255, 255));
        dc->FillSolidRect(100, 200, 4, 4, RGB(0, 0, 0));
    }
};

TEST_F(ScrollTest, AScrollViewScrollsByLinesPagesAndThumbAndDrawsWithItsOffset)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Scroll", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 330)));
    auto* view = new MarkView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 250), frame, AFX_IDW_PANE_FIRST));
    // Sending WM_INITIALUPDATE directly runs OnInitialUpdate, so the scroll sizes exist before the
    // layout.
    view->SendMessage(WM_INITIALUPDATE);
    frame->RecalcLayout();
    Pump();
    struct Case {
        UINT message;
        UINT code;
        int thumb;
        CPoint expected;
    };
    // Each case starts from the previous position: a line down gives 10, a page down 110, a line
    // up 100, a line right x 10, and a page left clamps x to 0.
    const Case cases[] = {
        { WM_VSCROLL, SB_LINEDOWN, 0, CPoint(0, 10) },
        { WM_VSCROLL, SB_PAGEDOWN, 0, CPoint(0, 110) },
        { WM_VSCROLL, SB_LINEUP, 0, CPoint(0, 100) },
        { WM_HSCROLL, SB_LINERIGHT, 0, CPoint(10, 100) },
        { WM_HSCROLL, SB_PAGELEFT, 0, CPoint(0, 100) },
        { WM_VSCROLL, SB_BOTTOM, 0, CPoint(0, -1) }, // the last position the page leaves
        { WM_VSCROLL, SB_TOP, 0, CPoint(0, 0) },
        { WM_VSCROLL, SB_PAGEUP, 0, CPoint(0, 0) }, // already at the top
    };
    for (const Case& c : cases) {
        view->SendMessage(c.message, MAKEWPARAM(c.code, c.thumb), 0);
        CPoint expected = c.expected;
        if (expected.y < 0) {
            CRect client;
            view->GetClientRect(&client);
            // The -1 marker becomes 1000 minus the client height, the last position a full page of
            // that height leaves.
            expected.y = 1000 - client.Height();
        }
        EXPECT_EQ(view->GetScrollPosition(), expected) << c.code;
    }
    view->ScrollToPosition(CPoint(50, 150));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(50, 150));
    // The mark at (100, 200) shows at (50, 50) of the view.
    const WindowPicture p = CaptureWindow(frame->GetSafeHwnd());
    POINT o { 0, 0 };
    ClientToScreen(view->GetSafeHwnd(), &o);
    RECT w;
    frame->GetWindowRect(&w);
    // The mark covers view pixels 50..53 at this offset, so 51 lands on black (0) and 60 on the
    // white background (0xFFFFFF).
    EXPECT_EQ(p.At(o.x - w.left + 51, o.y - w.top + 51), 0u);
    EXPECT_EQ(p.At(o.x - w.left + 60, o.y - w.top + 60), 0xFFFFFFu);
    frame->DestroyWindow();
}

} // namespace
} // namespace ui::test
