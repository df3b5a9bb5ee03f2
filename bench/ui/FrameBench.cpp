// The document/view program's costs: one idle pass updating a toolbar of 40 buttons through their
// update handlers (target under 50 us), a command routed past the view, the document and the
// frame to the application (under 5 us), and a 1024 x 768 frame with a toolbar, a status bar and
// two static splitters holding five views laid out and painted again (under 8 ms).

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Paint.h"
#include "platform/ui/afx/AfxExt.h"

#include <benchmark/benchmark.h>

namespace {

constexpr UINT kBenchFrameId = 300;
// The buttons take ids 33000 to 33039. The message map ranges end at first + count - 1.
constexpr UINT kBenchFirstButton = 33000;
constexpr int kBenchButtons = 40;
// Outside the button range and handled only in BenchApp's map, so it goes past the view, document
// and frame maps before it is handled.
constexpr UINT kBenchAppCommand = 34000;

// Incremented by the handlers and read by the benchmarks as counts per pass.
long g_benchCommands = 0;
long g_benchUpdates = 0;
long g_benchDraws = 0;

class BenchDoc : public CDocument {
    DECLARE_DYNCREATE(BenchDoc)
};
IMPLEMENT_DYNCREATE(BenchDoc, CDocument)

class BenchView : public CView {
    DECLARE_DYNCREATE(BenchView)
public:
    void OnDraw(CDC* dc) override
    {
        CRect r;
        GetClientRect(&r);
        ++g_benchDraws;
        dc->FillSolidRect(&r, RGB(255, 255, 255));
        dc->TextOut(4, 4, "A view of the document", 22);
    }

protected:
    void OnUpdateButton(CCmdUI* ui)
    {
        ++g_benchUpdates;
        // Odd ids are enabled and even ids are disabled, so each pass sets both states. For
        // example, 33001 is enabled and 33000 is not.
        ui->Enable((ui->m_nID & 1) != 0);
    }
    void OnButton(UINT) { }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(BenchView, CView)
BEGIN_MESSAGE_MAP(BenchView, CView)
ON_UPDATE_COMMAND_UI_RANGE(kBenchFirstButton, kBenchFirstButton + kBenchButtons - 1, OnUpdateButton)
ON_COMMAND_RANGE(kBenchFirstButton, kBenchFirstButton + kBenchButtons - 1, OnButton)
END_MESSAGE_MAP()

// A frame as the explorer's: a toolbar, a status bar, a 1 x 2 splitter whose right pane is a
// 2 x 2 splitter: five views.
class BenchFrame : public CFrameWnd {
    DECLARE_DYNCREATE(BenchFrame)
public:
    CToolBar toolBar;
    CStatusBar statusBar;
    CSplitterWnd outer;
    CSplitterWnd inner;

protected:
    int OnCreate(LPCREATESTRUCT create)
    {
        if (CFrameWnd::OnCreate(create) == -1)
            return -1;
        UINT ids[kBenchButtons];
        for (int i = 0; i < kBenchButtons; ++i)
            ids[i] = kBenchFirstButton + static_cast<UINT>(i);
        const UINT panes[] = { ID_SEPARATOR };
        // Any failure makes OnCreate return -1, which fails the frame's creation.
        if (!toolBar.Create(this) || !toolBar.SetButtons(ids, kBenchButtons) || !statusBar.Create(this)
            || !statusBar.SetIndicators(panes, 1))
            return -1;
        // Lays out the new bars around the client area.
        RecalcLayout();
        return 0;
    }
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override
    {
        // The outer right pane is the inner splitter, not a view. It is made as a child of the
        // outer splitter with the id of pane (0, 1). The sizes give the left view 300 pixels of
        // width, and the inner splitter a first column 350 wide and a first row 300 tall. The
        // chain stops at the first failure.
        return outer.CreateStatic(this, 1, 2) && outer.CreateView(0, 0, RUNTIME_CLASS(BenchView), CSize(300, 0), context)
            && inner.CreateStatic(&outer, 2, 2, WS_CHILD | WS_VISIBLE, static_cast<UINT>(outer.IdFromRowCol(0, 1)))
            && inner.CreateView(0, 0, RUNTIME_CLASS(BenchView), CSize(350, 300), context)
            && inner.CreateView(0, 1, RUNTIME_CLASS(BenchView), CSize(0, 300), context)
            && inner.CreateView(1, 0, RUNTIME_CLASS(BenchView), CSize(350, 0), context)
            && inner.CreateView(1, 1, RUNTIME_CLASS(BenchView), CSize(0, 0), context);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(BenchFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(BenchFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class BenchApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        AddDocTemplate(
            new CSingleDocTemplate(kBenchFrameId, RUNTIME_CLASS(BenchDoc), RUNTIME_CLASS(BenchFrame), RUNTIME_CLASS(BenchView)));
        CCommandLineInfo info;
        // m_pMainWnd is read right after this call, so this call is what makes the frame and its
        // views from the template.
        return ProcessShellCommand(info);
    }

protected:
    void OnAppCommand() { ++g_benchCommands; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BenchApp, CWinApp)
ON_COMMAND(kBenchAppCommand, OnAppCommand)
END_MESSAGE_MAP()

void DrainBench()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// The program, shown 1024 x 768 on the headless display, for one benchmark.
struct BenchProgram {
    BenchProgram()
    {
        // The headless backend is installed once per process, although each benchmark builds its
        // own program.
        static bool installed = [] {
            display::Install(std::make_unique<display::HeadlessBackend>());
            return true;
        }();
        (void)installed;
        // Called directly; no message loop runs, and DrainBench dispatches what is queued.
        app.InitInstance();
        frame = dynamic_cast<BenchFrame*>(app.m_pMainWnd);
        frame->MoveWindow(0, 0, 1024, 768);
        // Handles the creation and sizing messages before any timing starts.
        DrainBench();
    }
    ~BenchProgram()
    {
        // Destroyed only if the window still exists.
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        DrainBench();
    }
    BenchApp app;
    BenchFrame* frame { nullptr };
};

void BM_IdlePassUpdatesFortyButtons(benchmark::State& state)
{
    BenchProgram program;
    // Reset so that only the timed passes are counted.
    g_benchUpdates = 0;
    for (auto _ : state)
        program.app.OnIdle(0);
    // Each pass asks every button's handler.
    state.counters["handlers_per_pass"] = static_cast<double>(g_benchUpdates) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdlePassUpdatesFortyButtons)->Unit(benchmark::kMicrosecond);

void BM_CommandThroughFourTargets(benchmark::State& state)
{
    BenchProgram program;
    HWND frame = program.frame->GetSafeHwnd();
    for (auto _ : state)
        SendMessageA(frame, WM_COMMAND, kBenchAppCommand, 0);
    // Keeps the counter, and with it the handler's work, from being treated as unused.
    benchmark::DoNotOptimize(g_benchCommands);
}
BENCHMARK(BM_CommandThroughFourTargets)->Unit(benchmark::kMicrosecond);

void BM_FrameRelayoutAndRepaint(benchmark::State& state)
{
    BenchProgram program;
    HWND frame = program.frame->GetSafeHwnd();
    g_benchDraws = 0;
    for (auto _ : state) {
        // The layout is redone first, and then the paint is measured. RDW_UPDATENOW paints within
        // the call, and RDW_ALLCHILDREN reaches the views inside both splitters.
        program.frame->RecalcLayout();
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // With each of the five views drawn once per pass, this reads 5.
    state.counters["views_drawn_per_pass"] = static_cast<double>(g_benchDraws) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameRelayoutAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
