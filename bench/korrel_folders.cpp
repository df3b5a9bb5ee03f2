// The folder pane opening a folder of 1,000 sub-folders on a temporary E: (the refresh of the
// folder from disk and one row per sub-folder), through the pane's list box on the headless
// screen and through the outline over plain rows. Target: under 20 ms per opening.

#include "korrel/app/ExplorerDoc.h"
#include "korrel/panes/folder/FolderListBox.h"
#include "korrel/testing/VectorFolderRows.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Script.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kBenchSubFolders = 1000;

// C: with the suite's layout and E: with "Big" holding the sub-folders; removed at exit.
void StageFolderBenchDrives()
{
    // The lambda initializes a function-local static, so staging runs once per process. That holds
    // even though both benchmarks, and each Arg, call this function.
    static const bool staged = [] {
        const char* tmp = std::getenv("TMPDIR");
        // TMPDIR is used only when it holds an absolute path; otherwise /tmp.
        std::string base = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/korrel-folders-XXXXXX";
        if (!mkdtemp(base.data()))
            std::abort();
        // A lambda with no captures can be passed to atexit, so the path it removes lives in a
        // static it can reach.
        static std::string removeAtExit = base;
        std::atexit([] { std::filesystem::remove_all(removeAtExit); });
        std::filesystem::create_directories(base + "/c");
        char name[32];
        for (int i = 0; i < kBenchSubFolders; ++i) {
            // %04d gives sub0000 through sub0999, so the names sort in numeric order.
            std::snprintf(name, sizeof name, "/e/Big/sub%04d", i);
            std::filesystem::create_directories(base + name);
        }
        std::filesystem::create_directories(base + "/e/Small");
        win32::SetDriveTable({ win32::DriveInfo { 'C', base + "/c", DRIVE_FIXED, "", 0 },
            win32::DriveInfo { 'E', base + "/e", DRIVE_FIXED, "", 0 } });
        CFile::SetPathMapper(win32::HostPathForOpen);
        // Both the suite layout and the current directory are required; if either fails, the
        // benchmark cannot run, so the process stops.
        if (!win32::MakeSuiteDriveLayout(base + "/c") || !SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"))
            std::abort();
        setenv("TARVIK_DISPLAY", "headless", 1);
        display::Install(std::make_unique<display::HeadlessBackend>());
        return true;
    }();
    (void)staged;
}

void BM_FolderPaneOpensThousandSubFolders(benchmark::State& state)
{
    StageFolderBenchDrives();
    ui::ScriptedAnswers quiet { IDOK, IDOK, IDOK };
    FileSystemRoot::ForgetFirstRoot();
    auto document = std::make_unique<korrel::CExplorerDoc>();
    // Arg(1) runs the graphic style and Arg(0) the plain one, each as a separate benchmark.
    document->SetGraphicStyle(state.range(0) != 0);
    auto* pane = new CFrameWnd; // deletes itself when its window goes
    pane->Create(nullptr, "Folders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 0, 0, 300, 600 });
    {
        // The box is scoped to this block, so it is destroyed before the frame's window is.
        korrel::FolderListBox box(*pane, *document);
        box.Create();
        CFileElement* drive = nullptr;
        CFileElement* big = nullptr;
        document->Drives().FindPath("E:\\", drive);
        document->Drives().FindPath("E:\\Big", big);
        box.Fill(drive);
        for (auto _ : state) {
            // Only the expand is timed. The row check and the collapse run with the timer paused.
            box.ToggleExpand(box.FindItem(big));
            state.PauseTiming();
            // The expected count is the 1,000 sub-folders plus three other rows.
            if (box.GetCount() != kBenchSubFolders + 3)
                state.SkipWithError("the level did not open");
            // Collapsing restores the closed state, so every iteration opens Big from the same
            // start.
            box.ToggleExpand(box.FindItem(big));
            state.ResumeTiming();
        }
    }
    pane->DestroyWindow();
}
BENCHMARK(BM_FolderPaneOpensThousandSubFolders)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_OutlineOpensThousandSubFolders(benchmark::State& state)
{
    StageFolderBenchDrives();
    // ForgetFirstRoot comes before the tree is built so that it does not reuse an earlier tree.
    FileSystemRoot::ForgetFirstRoot();
    auto tree = FileSystemRoot::FromBytes(kListDrives, {});
    CFileElement* drive = nullptr;
    CFileElement* big = nullptr;
    tree->FindPath("E:\\", drive);
    tree->FindPath("E:\\Big", big);
    korrel::test::VectorFolderRows rows(600);
    korrel::FolderOutline outline(rows);
    outline.SetGraphicStyle(true);
    outline.Fill(drive);
    for (auto _ : state) {
        // As above, only the expand is timed; the collapse that resets it is untimed.
        outline.ToggleExpand(outline.FindItem(big));
        state.PauseTiming();
        outline.ToggleExpand(outline.FindItem(big));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OutlineOpensThousandSubFolders)->Unit(benchmark::kMillisecond);

} // namespace
