// Messages posted to a window and dispatched by a message loop, through a plain window procedure
// and through a class-library message map.

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/afx/AfxWin.h"

#include <benchmark/benchmark.h>

namespace {

long g_handled = 0;

// Counts only WM_USER and leaves every other message to the default procedure.
LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        ++g_handled;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Headless()
{
    // Installed once per process, however many benchmarks run.
    static bool installed = [] {
        display::Install(std::make_unique<display::HeadlessBackend>());
        return true;
    }();
    (void)installed;
}

void Drain()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

void BM_PostAndDispatch(benchmark::State& state)
{
    Headless();
    WNDCLASSA wc {};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "BenchCounter";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "BenchCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Creation messages are handled before timing, so only the posted ones are measured.
    Drain();
    // 1 or 100, from the Arg registrations.
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            PostMessageA(window, WM_USER, static_cast<WPARAM>(i), 0);
        // Dispatch is inside the timed loop, so each iteration is a batch posted and then handled.
        Drain();
    }
    // Counts messages, not iterations. For example, 1,000 iterations of 100 give 100,000 items, so
    // the reported rate is per message.
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(window);
    // The function runs once per argument, and unregistering lets the next run register the class
    // again.
    UnregisterClassA("BenchCounter", nullptr);
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(100);

class CountingWnd : public CWnd {
public:
    long handled { 0 };

protected:
    LRESULT OnCount(WPARAM, LPARAM)
    {
        ++handled;
        return 0;
    }
    // These entries give the map more than the WM_USER one, so dispatch looks it up in a map of
    // several entries.
    void OnTimer(UINT_PTR) { }
    void OnPaint() { Default(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingWnd, CWnd)
ON_WM_TIMER()
ON_WM_PAINT()
ON_MESSAGE(WM_USER, OnCount)
END_MESSAGE_MAP()

void BM_PostAndDispatchThroughMessageMap(benchmark::State& state)
{
    Headless();
    CountingWnd wnd;
    wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    Drain();
    // The same batch as the larger argument of BM_PostAndDispatch, so the two can be compared.
    const int batch = 100;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            wnd.PostMessage(WM_USER, static_cast<WPARAM>(i), 0);
        Drain();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    // The window is destroyed before the CountingWnd object goes out of scope.
    wnd.DestroyWindow();
}
BENCHMARK(BM_PostAndDispatchThroughMessageMap);

} // namespace
