// The smaller calls the programs make beside frames and views: strings with placeholders, threads
// of the class library, child windows found under a point, mapping modes' extents, 3D rectangles,
// frames resized by their edges, and the metrics the drawing uses.

#include "TestFrameApp.h"

#include "platform/ui/Menus.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/win32/Threads.h"

#include <atomic>

namespace ui::test {
namespace {

using PlatformCallsTest = UiTest;

TEST_F(PlatformCallsTest, AfxFormatStringFillsThePlaceholders)
{
    // Id 61801 uses %3 while AfxFormatString1 only fills %1, so the later check shows what happens
    // to a placeholder with no text.
    AddString(61800, "Move %1 to %2?");
    AddString(61801, "%1 has %3 items");
    CString text;
    // AfxFormatString2 puts the first text at %1 and the second at %2: "Move %1 to %2?" becomes
    // "Move Letters to D:\Archive?".
    AfxFormatString2(text, 61800, "Letters", "D:\\Archive");
    EXPECT_EQ(text, CString("Move Letters to D:\\Archive?"));
    AfxFormatString1(text, 61801, "Music");
    EXPECT_EQ(text, CString("Music has %3 items")) << "a placeholder without a text stays";
    // No string was added under 61899, so the text holding the previous result must come back
    // empty rather than keep it.
    AfxFormatString1(text, 61899, "x");
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(AfxOleInit());
}

// Atomic because the worker thread writes it while the test thread reads it.
std::atomic<int> g_workerRuns { 0 };

// Adds the int that param points to and returns 17, which the test reads back as the thread's exit
// code.
UINT CountingWorker(LPVOID param)
{
    g_workerRuns += *static_cast<int*>(param);
    return 17;
}

// A thread object with a message loop, ended by a posted quit.
class LoopThread : public CWinThread {
    // The dynamic-creation macros here and below let AfxBeginThread build the object from
    // RUNTIME_CLASS(LoopThread).
    DECLARE_DYNCREATE(LoopThread)
public:
    // Counts InitInstance calls across threads; the test expects exactly 1 after one started
    // thread.
    static inline std::atomic<int> initialised { 0 };
    BOOL InitInstance() override
    {
        ++initialised;
        // TRUE lets the thread go on into its message loop; after the loop ends, ExitInstance
        // supplies the exit code 23.
        return TRUE;
    }
    int ExitInstance() override { return 23; }
};
IMPLEMENT_DYNCREATE(LoopThread, CWinThread)

TEST_F(PlatformCallsTest, AfxBeginThreadRunsAWorkerOrAThreadObjectWithItsLoop)
{
    int add = 5;
    // Started suspended, so the counter must still read 0 until ResumeThread.
    CWinThread* worker = AfxBeginThread(CountingWorker, &add, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(worker, nullptr);
    // With auto-delete off, the object and m_hThread outlive the thread, so the test can wait on
    // the handle, read the exit code and delete the object itself.
    worker->m_bAutoDelete = FALSE;
    EXPECT_EQ(g_workerRuns.load(), 0) << "suspended";
    worker->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(worker->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(worker->m_hThread, &code);
    EXPECT_EQ(code, 17u);
    EXPECT_EQ(g_workerRuns.load(), 5);
    delete worker;

    auto* loop = dynamic_cast<LoopThread*>(AfxBeginThread(RUNTIME_CLASS(LoopThread)));
    ASSERT_NE(loop, nullptr);
    loop->m_bAutoDelete = FALSE;
    // The thread's queue exists once it waits for messages: post until the quit is taken.
    DWORD waited = WAIT_TIMEOUT;
    // A quit posted before the thread has a queue is lost, so it is posted again every 10 ms, for
    // at most 500 tries (about 5 s).
    for (int i = 0; i < 500 && waited == WAIT_TIMEOUT; ++i) {
        PostThreadMessageA(loop->m_nThreadID, WM_QUIT, 0, 0);
        waited = WaitForSingleObject(loop->m_hThread, 10);
    }
    ASSERT_EQ(waited, WAIT_OBJECT_0);
    GetExitCodeThread(loop->m_hThread, &code);
    EXPECT_EQ(code, 23u);
    EXPECT_EQ(LoopThread::initialised.load(), 1);
    delete loop;
}

TEST_F(PlatformCallsTest, ChildWindowFromPointExSkipsWhatItIsAskedTo)
{
    HWND parent = MakeWindow("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, { 0, 0, 300, 200 });
    HWND group = CreateWindowExA(0, "Button", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 200, 120, parent,
        reinterpret_cast<HMENU>(1), nullptr, nullptr);
    HWND hidden = CreateWindowExA(0, "Button", "Hidden", WS_CHILD, 20, 20, 50, 20, parent, reinterpret_cast<HMENU>(2),
        nullptr, nullptr);
    HWND disabled = CreateWindowExA(0, "Button", "Off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 20, 60, 50, 20, parent,
        reinterpret_cast<HMENU>(3), nullptr, nullptr);
    struct Case {
        POINT point;
        UINT flags;
        HWND expected;
    };
    // Points are in parent client coordinates. (25,25) lies in both the group box (10..210,
    // 10..130) and the hidden button (20..70, 20..40). Skipping invisible windows leaves the group
    // box, and also skipping transparent ones leaves the parent. (400,150) is beyond the 300-wide
    // parent, so the result is null.
    const Case cases[] = {
        { { 25, 25 }, CWP_ALL, hidden },
        { { 25, 25 }, CWP_SKIPINVISIBLE, group },
        { { 25, 25 }, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT, parent },
        { { 25, 65 }, CWP_ALL, disabled },
        { { 25, 65 }, CWP_SKIPDISABLED, group },
        { { 250, 150 }, CWP_ALL, parent },
        { { 400, 150 }, CWP_ALL, nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChildWindowFromPointEx(parent, c.point, c.flags), c.expected) << c.point.x << "," << c.point.y << " " << c.flags;
}

TEST_F(PlatformCallsTest, ExtentsScaleBetweenDeviceAndLogicalPoints)
{
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        int mode;
        SIZE window;
        SIZE viewport;
        POINT logical;
        POINT device;
    };
    // Device = logical * viewport / window + origin (5,7). For the last case: x = 30*200/100+5 =
    // 65 and y = 40*50/100+7 = 27. MM_TEXT ignores both extents and only adds the origin.
    const Case cases[] = {
        { MM_TEXT, { 2, 2 }, { 1, 1 }, { 30, 40 }, { 30 + 5, 40 + 7 } }, // extents do nothing in MM_TEXT
        { MM_ANISOTROPIC, { 1, 1 }, { 1, 1 }, { 30, 40 }, { 35, 47 } },
        { MM_ANISOTROPIC, { 100, 100 }, { 200, 50 }, { 30, 40 }, { 5 + 60, 7 + 20 } },
    };
    for (const Case& c : cases) {
        SetMapMode(dc, c.mode);
        SetWindowExtEx(dc, c.window.cx, c.window.cy, nullptr);
        SetViewportExtEx(dc, c.viewport.cx, c.viewport.cy, nullptr);
        SetViewportOrgEx(dc, 5, 7, nullptr);
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(dc, &p, 1));
        EXPECT_EQ(p.x, c.device.x) << c.mode;
        EXPECT_EQ(p.y, c.device.y) << c.mode;
        // DPtoLP must undo LPtoDP exactly, so the point returns to its logical value.
        ASSERT_TRUE(DPtoLP(dc, &p, 1));
        EXPECT_EQ(p.x, c.logical.x);
        EXPECT_EQ(p.y, c.logical.y);
    }
    // The extent is the one the last case left (100), so the check depends on the order of the
    // cases.
    SIZE extent {};
    GetWindowExtEx(dc, &extent);
    EXPECT_EQ(extent.cx, 100);
    DeleteDC(dc);
}

TEST_F(PlatformCallsTest, Draw3dRectDrawsTwoColouredEdges)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(20, 20, 1, 32, nullptr);
    SelectObject(memory, bitmap);
    CDC* dc = CDC::FromHandle(memory);
    dc->FillSolidRect(0, 0, 20, 20, RGB(1, 2, 3));
    // A 10x8 rectangle at (2,2) spans x 2..11 and y 2..9. The first colour is drawn on the top and
    // left edges, the second on the right and bottom edges.
    dc->Draw3dRect(2, 2, 10, 8, RGB(255, 255, 255), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(memory, 2, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(memory, 11, 2), RGB(128, 128, 128)) << "the top right corner belongs to the right edge";
    EXPECT_EQ(GetPixel(memory, 2, 9), RGB(128, 128, 128)) << "the bottom left corner belongs to the bottom edge";
    EXPECT_EQ(GetPixel(memory, 11, 9), RGB(128, 128, 128));
    // (5,5) is inside the rectangle and (12,5) is just right of it; neither is painted.
    EXPECT_EQ(GetPixel(memory, 5, 5), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(memory, 12, 5), RGB(1, 2, 3));
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(PlatformCallsTest, AResizableToolWindowIsSizedByItsEdges)
{
    // The window covers 100..300 by 100..250, so a press at (298,248) lands on the sizing border
    // at the bottom right corner.
    HWND tool = CreateWindowExA(WS_EX_TOOLWINDOW, "Recorder", "Help", WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE,
        100, 100, 200, 150, nullptr, nullptr, nullptr, nullptr);
    Pump();
    // The bottom right corner, dragged 40 right and 30 down; the left edge, dragged 20 left.
    headless->Press(display::Button::Left, 298, 248);
    headless->MoveMouse(318, 268);
    headless->MoveMouse(338, 278);
    // The net drag is +40 and +30, so the window becomes 240x180. The pumps after it let the
    // sizing messages be handled.
    headless->ReleaseButton(display::Button::Left, 338, 278);
    for (int i = 0; i < 20; ++i)
        Pump();
    RECT r;
    GetWindowRect(tool, &r);
    EXPECT_EQ(r.right - r.left, 240);
    EXPECT_EQ(r.bottom - r.top, 180);
    // A press at x=101 is on the left border. Dragging it 20 left moves the left edge to 80, while
    // the right edge stays at 100+240 = 340.
    headless->Press(display::Button::Left, 101, 180);
    headless->MoveMouse(81, 180);
    headless->ReleaseButton(display::Button::Left, 81, 180);
    for (int i = 0; i < 20; ++i)
        Pump();
    GetWindowRect(tool, &r);
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.right, 340);
    // The resizing must also have reached the window as WM_SIZE.
    const auto sizes = MessagesOf(tool);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), WM_SIZE), sizes.end());
}

TEST_F(PlatformCallsTest, MetricsAndColoursOfTheDrawing)
{
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), kMenuBarHeight);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXHSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYVSCROLL), 16);
    EXPECT_EQ(GetSysColor(COLOR_MENU), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
}

// A 2x2 32-bit .ico of one colour.
std::vector<std::uint8_t> SolidIcoFile(std::uint32_t bgra)
{
    // Standard .ico layout: a 6-byte header and one 16-byte entry (2x2, 32 bpp, 64 bytes of data
    // at offset 22 = 6+16). Then a 40-byte bitmap header whose height of 4 counts the colour and
    // mask halves, 4 pixels (16 bytes) and an 8-byte mask of two rows padded to 4 bytes: 40+16+8 =
    // 64.
    std::vector<std::uint8_t> f;
    // Values are written little-endian, low byte first.
    auto put16 = [&](unsigned v) { f.push_back(v & 0xFF); f.push_back((v >> 8) & 0xFF); };
    auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    put16(0), put16(1), put16(1); // reserved, icon, one image
    f.push_back(2), f.push_back(2), f.push_back(0), f.push_back(0);
    put16(1), put16(32), put32(64), put32(22);
    put32(40), put32(2), put32(4), put16(1), put16(32);
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (int i = 0; i < 4; ++i)
        put32(bgra);
    f.resize(f.size() + 8, 0); // the AND mask: every pixel opaque
    return f;
}

TEST_F(PlatformCallsTest, AnIconLoadedByIdIsSharedAndOutlivesItsHolders)
{
    AddIcon(7301, SolidIcoFile(0xFF0000FF));
    HICON first = LoadIconA(nullptr, MAKEINTRESOURCEA(7301));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(7301)), first) << "one icon per id, however often it is loaded";
    // Destroying the shared icon reports success, yet the handle stays usable, as the GetIconInfo
    // check shows.
    EXPECT_TRUE(DestroyIcon(first));
    ICONINFO info {};
    EXPECT_TRUE(GetIconInfo(first, &info)) << "a holder freeing its copy leaves the icon to the others";
    // GetIconInfo hands the caller two bitmaps, which must be deleted here.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    AddIcon(7301, SolidIcoFile(0xFF00FF00));
    EXPECT_NE(LoadIconA(nullptr, MAKEINTRESOURCEA(7301)), first) << "an id given a new picture loads the new one";
    // A stock icon survives DestroyIcon as well: the same handle comes back and still answers
    // GetIconInfo.
    HICON stock = LoadIconA(nullptr, IDI_HAND);
    EXPECT_TRUE(DestroyIcon(stock));
    EXPECT_EQ(LoadIconA(nullptr, IDI_HAND), stock);
    EXPECT_TRUE(GetIconInfo(stock, &info));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

} // namespace
} // namespace ui::test
