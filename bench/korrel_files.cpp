// The file pane over a folder of 10,000 files on a temporary C:, headless. "FilePane/PickRatio"
// is the time from the folder's pick (the folder pane's hint) to the painted list face, the
// folder read afresh each round, over the time of `ls -l` of the same folder (best of five each,
// alternating; goal at most 3). "FilePane/ListPage" and "FilePane/RoomPage" scroll one page down
// and paint it (goal under 4 ms).

#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/ExplorerHint.h"
#include "korrel/panes/file/RoomView.h"

#include "suite/host/ProgramLibraryHost.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/afx/AfxWin.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include "bench/stage/RunBenchmarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// environ is handed to posix_spawnp, so ls runs with this process's environment, including its
// PATH.
extern char** environ;

namespace {

constexpr int kBenchFiles = 10000;
constexpr int kBenchRounds = 5;

// steady_clock is monotonic, so a clock adjustment during a round cannot distort the measured
// seconds.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Dispatches every message already queued and returns when the queue is empty. Paints and updates
// posted by the previous step therefore finish before the caller reads the clock.
void PumpPane()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The temporary drive with the folder, the explorer's document, and a frame holding the pane.
class PaneStage {
public:
    PaneStage()
    {
        // The headless display must be installed before any window is made, and the path mapper
        // before any C: path is opened.
        setenv("TARVIK_DISPLAY", "headless", 1);
        display::Install(std::make_unique<display::HeadlessBackend>());
        CFile::SetPathMapper(win32::HostPathForOpen);
        win32::MakeSuiteDriveLayout(m_drive.C());
        SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel");
        // m_drive is a member constructed before this body runs, so C() already names the
        // temporary drive's host folder.
        m_folder = m_drive.C() + "/Many";
        mkdir(m_folder.c_str(), 0755);
        for (int i = 0; i < kBenchFiles; ++i) {
            // Names run file0.txt, file1.doc, file2.doc, file3.txt and so on. Every third file is
            // .txt: 3,334 .txt and 6,666 .doc.
            const std::string path = m_folder + "/file" + std::to_string(i) + (i % 3 == 0 ? ".txt" : ".doc");
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                // Each file's size is i % 5, so 0 to 4 bytes taken from "data". A file that cannot
                // be created is skipped without error.
                if (write(fd, "data", static_cast<std::size_t>(i % 5)) < 0)
                    std::abort();
                close(fd);
            }
        }
        // The library host is installed last, after the folder and its files exist. The destructor
        // drops it before the current folder is reset.
        m_scopedHost = std::make_unique<fslib::ScopedLibraryHost>(m_host);
    }
    ~PaneStage()
    {
        Close();
        m_scopedHost.reset();
        win32::ResetCurrentFolder();
    }

    // Opens a new frame holding a CRoomView over a new document. list selects the standard list
    // view (true) or the room view (false). Any previous frame and document are closed first.
    // ForgetFirstRoot comes before the new document so that the document does not reuse the
    // earlier tree. The final pump lets the first paint finish before any timing starts.
    void Open(bool list)
    {
        Close();
        FileSystemRoot::ForgetFirstRoot();
        m_document = new korrel::CExplorerDoc;
        m_document->m_standardView = list;
        m_frame = new CFrameWnd;
        m_frame->Create(nullptr, "Korrel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480));
        CCreateContext context;
        context.m_pCurrentDoc = m_document;
        using korrel::CRoomView;
        context.m_pNewViewClass = RUNTIME_CLASS(CRoomView);
        // dynamic_cast yields null if the created view is not a CRoomView.
        m_pane = dynamic_cast<korrel::CRoomView*>(m_frame->CreateView(&context));
        m_frame->InitialUpdateFrame(m_document, TRUE);
        m_frame->RecalcLayout();
        PumpPane();
    }
    void Close()
    {
        // The window is destroyed before its document is deleted. Nulling each pointer makes a
        // second Close harmless, since deleting nullptr does nothing.
        if (m_frame != nullptr)
            m_frame->DestroyWindow();
        m_frame = nullptr;
        m_pane = nullptr;
        delete m_document;
        m_document = nullptr;
    }
    // The folder pane's pick of the folder, and the paint that follows.
    void Pick()
    {
        CFileElement* folder = nullptr;
        // The path is resolved through the document's own drives, the same way the folder pane
        // finds a folder it shows.
        m_document->Drives().FindPath("C:\\Many", folder);
        korrel::ExplorerHint hint(*folder);
        m_document->UpdateAllViews(nullptr, korrel::kHintFolderSelected, &hint);
        // The pump runs the paint the hint caused, so the list face is drawn before Pick returns.
        PumpPane();
    }

    korrel::CRoomView* Pane() const { return m_pane; }
    const std::string& HostFolder() const { return m_folder; }

private:
    // Members are destroyed in reverse order, so the temporary drive outlives the host, the
    // document and the frame.
    win32::test::TempDrive m_drive;
    std::string m_folder;
    suite::ProgramLibraryHost m_host;
    std::unique_ptr<fslib::ScopedLibraryHost> m_scopedHost;
    korrel::CExplorerDoc* m_document { nullptr };
    CFrameWnd* m_frame { nullptr };
    korrel::CRoomView* m_pane { nullptr };
};

// Made on first use and gone before the program's own statics (the window system's) go.
PaneStage* g_stage = nullptr;

// Built on first use, on the heap, and deleted by main after the benchmarks have run.
PaneStage& Stage()
{
    if (g_stage == nullptr)
        g_stage = new PaneStage;
    return *g_stage;
}

// The clock starts before the spawn, so process start-up counts toward ls's time. Output goes to
// /dev/null so that terminal writes are not measured. The folder is copied because argv needs
// writable char pointers.
double TimeLsLong(const std::string& folder)
{
    const auto start = std::chrono::steady_clock::now();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string path = folder;
    char* argv[] = { const_cast<char*>("ls"), const_cast<char*>("-l"), path.data(), nullptr };
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return SecondsSince(start);
}

double TimePick(bool list)
{
    PaneStage& stage = Stage();
    // Only Pick is timed; opening the frame and document is not.
    stage.Open(list); // a fresh document: the folder is read afresh
    const auto start = std::chrono::steady_clock::now();
    stage.Pick();
    return SecondsSince(start);
}

// ls and the pick alternate within each round, so both see the same disk-cache state. The best of
// each is kept. For example, a best pick of 60 ms over a best ls of 30 ms gives a ratio of 2,
// within the goal of 3.
void BM_PickRatio(benchmark::State& state)
{
    // Both start far above any real time, so the first measurement always replaces them.
    double pick = 1e9;
    double ls = 1e9;
    for (auto _ : state) {
        for (int round = 0; round < kBenchRounds; ++round) {
            ls = std::min(ls, TimeLsLong(Stage().HostFolder()));
            pick = std::min(pick, TimePick(true));
        }
    }
    // The counters are read from the pane left open by the last round; for the list view, the item
    // count should be 10,000.
    state.counters["files"] = Stage().Pane()->FileList().GetItemCount();
    state.counters["pick_ms"] = pick * 1000;
    state.counters["ls_ms"] = ls * 1000;
    state.counters["ratio"] = pick / ls;
}
BENCHMARK(BM_PickRatio)->Name("FilePane/PickRatio")->Unit(benchmark::kMillisecond)->Iterations(1);

// Times the room view's pick alone, best of three, with no ls round to compare against.
void BM_RoomPick(benchmark::State& state)
{
    double pick = 1e9;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round)
            pick = std::min(pick, TimePick(false));
    }
    state.counters["elements"] = Stage().Pane()->List().GetCount();
    state.counters["pick_ms"] = pick * 1000;
}
BENCHMARK(BM_RoomPick)->Name("FilePane/RoomPick")->Unit(benchmark::kMillisecond)->Iterations(1);

// One page down, then painted; back to the top after the last page.
void PageDown(CWnd& window, int& pages, int pageCount)
{
    // The first 200 calls page down from wherever the view is. The next call finds pages at 201:
    // it returns to the top before its page-down and sets the count back to 0.
    if (pages++ >= pageCount) {
        // A scroll view is moved by position; any other window is sent SB_TOP.
        if (auto* view = dynamic_cast<CScrollView*>(&window))
            view->ScrollToPosition(CPoint(0, 0));
        else
            window.SendMessage(WM_VSCROLL, SB_TOP);
        pages = 0;
    }
    window.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    // UpdateWindow paints right away, inside the timed iteration, rather than leaving the paint
    // queued.
    window.UpdateWindow();
    PumpPane();
}

void BM_ListPage(benchmark::State& state)
{
    // Opens the list view over the folder before timing; the pick's own time is discarded.
    TimePick(true);
    korrel::FileListCtrl& list = Stage().Pane()->FileList();
    int pages = 0;
    for (auto _ : state)
        PageDown(list, pages, 200);
    state.counters["top_row"] = list.GetTopIndex();
}
BENCHMARK(BM_ListPage)->Name("FilePane/ListPage")->Unit(benchmark::kMillisecond);

void BM_RoomPage(benchmark::State& state)
{
    TimePick(false);
    korrel::CRoomView& pane = *Stage().Pane();
    // Starting at the top makes the page count match the scroll position.
    pane.ScrollToPosition(CPoint(0, 0));
    int pages = 0;
    for (auto _ : state)
        PageDown(pane, pages, 200);
    state.counters["scrolled_to"] = pane.GetScrollPosition().y;
    state.counters["extent"] = pane.List().GetExtentHeight();
}
BENCHMARK(BM_RoomPage)->Name("FilePane/RoomPage")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The stage is deleted after the benchmarks finish, while the window system's statics still
    // exist.
    const int status = bench::RunBenchmarks(argc, argv);
    delete g_stage;
    return status;
}
