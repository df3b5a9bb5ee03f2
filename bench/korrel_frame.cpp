// The explorer's frame on the headless display, made as the program makes it (its resources, a
// suite drive of its own): relaid for a new width (splitters, toolbar buttons and score panel)
// and painted again with every pane, bar and button, alternating 1024 x 768 and 1000 x 740.

#include "korrel/app/ExplorerApp.h"
#include "korrel/app/MainFrame.h"

#include "suite/resources/ResourceScript.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void DrainExplorerBench()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

void BM_ExplorerFrameRelayoutAndRepaint(benchmark::State& state)
{
    setenv("TARVIK_DISPLAY", "headless", 1);
    display::Install(std::make_unique<display::HeadlessBackend>());
    CFile::SetPathMapper(win32::HostPathForOpen);
    std::string error;
    if (!suite::AddProgramResources(std::string(KORREL_BENCH_ART) + "/res", &error)) {
        state.SkipWithError(("the explorer's resources: " + error).c_str());
        return;
    }
    win32::test::TempDrive drive;
    if (!win32::MakeSuiteDriveLayout(drive.C()) || !SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel")) {
        state.SkipWithError("no suite drive");
        return;
    }
    ui::ScriptedAnswers answers {};
    auto app = std::make_unique<korrel::ExplorerApp>();
    if (!app->InitInstance() || app->m_pMainWnd == nullptr) {
        state.SkipWithError("the explorer did not start");
        return;
    }
    CWnd* frame = app->m_pMainWnd;
    frame->MoveWindow(0, 0, 1024, 768);
    DrainExplorerBench();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        frame->MoveWindow(0, 0, wide ? 1024 : 1000, wide ? 768 : 740);
        RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    frame->SendMessage(WM_CLOSE);
    DrainExplorerBench();
    app->ExitInstance();
    win32::ResetCurrentFolder();
}
BENCHMARK(BM_ExplorerFrameRelayoutAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
