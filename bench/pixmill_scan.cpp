// The preview generator's scan over a generated home of 100,000 files in 10,000 folders, 2,000 of
// them text documents, run as the program runs it (the scan dialog on the headless display, the
// process held to one core). The targets and figures, each from the same run:
// - the first pass, the walk that reads every folder from the disk, at most 1.0 times the time
//   `find` takes over the same tree (`find` run just before, its best of three);
// - at least 200 previews a second in the second pass (viewer, page capture, store);
// - a second scan with nothing to render: its whole preview pass per file the scan takes (the
//   "Files" count: documents, pictures and the other types of the filter), beside a plain `stat`
//   of each of those files in the same run, target at most 1.0 times; also per text document and
//   beside the counting walk over the same tree.
// - the whole second scan (from Scan to "Finished.": both passes, the cleaning and the compaction
//   it needs) beside `find -printf` reading each entry's size and time over the same home, in
//   wall time (rescan/find, target at most 1.5) and in the process's processor time.
// Both sides are timed in processor time (the walk's thread, `find`'s process), which a shared
// machine leaves alone; the no-change pass and its stats are also given in wall time.
// The home is made once in a temporary folder (TARVIK_HOME_SCALE shrinks it for short runs).
#include "fslib/PlatformTypes.h"

#include "bench/stage/HomeTree.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DoItAction.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileFilter.h"
#include "pixmill/dialog/ScanDialog.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Script.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kHomeFiles = 100'000;
constexpr int kHomeFolders = 10'000;
constexpr int kCameraRollFiles = 5'000;
constexpr int kTextDocuments = 2'000;
constexpr int kFindRuns = 3;

// The other files keep extensions the scan does not take for documents.
std::string WithoutDocumentExtension(const std::string& path)
{
    for (const char* document : { ".txt", ".doc" })
        if (path.ends_with(document))
            return path.substr(0, path.size() - 4) + ".dat";
    return path;
}

struct ScanBenchHome {
    std::filesystem::path folder;
    std::filesystem::path home;
    int textDocuments = 0;

    ScanBenchHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pixmill-scan-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        home = folder / "home";
        std::filesystem::create_directories(folder / "run");
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        setenv("TARVIK_DISPLAY", "headless", 1);

        bench::HomeShape shape { kHomeFiles, kHomeFolders, kCameraRollFiles };
        if (std::getenv("TARVIK_HOME_SCALE")) {
            const bench::HomeShape scaled = bench::HomeShapeFromEnvironment();
            const double fraction = double(scaled.files) / bench::HomeShape {}.files;
            shape = { std::max(1, int(kHomeFiles * fraction)), std::max(20, int(kHomeFolders * fraction)),
                std::max(1, int(kCameraRollFiles * fraction)) };
        }
        std::vector<bench::HomeEntry> entries = bench::HomeEntries(shape);
        // Every so many of the files the tree shows (about half: the dot-folders are hidden).
        const int every = std::max(1, shape.files / (2 * kTextDocuments));
        std::vector<std::string> documents;
        int file = 0;
        for (bench::HomeEntry& entry : entries) {
            if (entry.folder)
                continue;
            entry.path = WithoutDocumentExtension(entry.path);
            if (entry.path.starts_with('.'))
                continue;
            if (file++ % every == 0 && int(documents.size()) < kTextDocuments) {
                entry.path += ".txt";
                documents.push_back(entry.path);
            }
        }
        if (!bench::WriteHome(home, entries))
            std::abort();
        for (std::size_t i = 0; i < documents.size(); ++i) {
            std::ofstream text(home / documents[i], std::ios::trunc);
            text << "Minutes of meeting " << i << "\r\n\r\n";
            for (int line = 0; line < 12; ++line)
                text << "Item " << line << ": the budget for the " << (i * 7 + std::size_t(line)) % 97
                     << " rooms of the hotel was agreed.\r\n";
        }
        textDocuments = int(documents.size());

        const std::string c = (folder / "C").string();
        if (!win32::MakeSuiteDriveLayout(c))
            std::abort();
        win32::SetDriveTable({ win32::DriveInfo { 'C', c, DRIVE_FIXED, "SUITE", 1 },
            win32::DriveInfo { 'D', home.string(), DRIVE_FIXED, "HOME", 2 } });
        const std::string pixmill = c + "/Program Files/Tarvik/Pixmill";
        std::filesystem::copy_file(std::string(PIXMILL_ART) + "/zy_tn.txt", pixmill + "/zy_tn.txt");
        if (!PixmillAddResources(PIXMILL_ART) || !::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"))
            std::abort();
    }
    ~ScanBenchHome() { std::filesystem::remove_all(folder); }

    void ForgetEarlierScan() const
    {
        FileSystemRoot::ForgetFirstRoot();
        for (const char* name : { "FileSystem.zydb", "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            std::filesystem::remove(folder / "C" / "Program Files" / "Tarvik" / "Common Files" / name);
    }
};

ScanBenchHome& Home()
{
    static ScanBenchHome home;
    return home;
}

// `find` over the tree, its processor time and the wall time it took; `details` has it print each
// entry's size and time as well, which it reads for that.
struct FindSpent {
    double processor = 0;
    double wall = 0;
};

double WallSeconds();

FindSpent FindOver(const std::filesystem::path& tree, bool details = false)
{
    std::string const program = "/usr/bin/find";
    std::string const root = tree.string();
    std::string printOption = "-printf";
    std::string format = "%s %T@ %p\n";
    std::vector<char*> arguments { const_cast<char*>(program.c_str()), const_cast<char*>(root.c_str()) };
    if (details) {
        arguments.push_back(printOption.data());
        arguments.push_back(format.data());
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    double const started = WallSeconds();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ) != 0)
        std::abort();
    int status = 0;
    rusage used {};
    ::wait4(child, &status, 0, &used);
    double const wall = WallSeconds() - started;
    posix_spawn_file_actions_destroy(&actions);
    return { double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6,
        wall };
}

double FindSeconds(const std::filesystem::path& tree)
{
    return FindOver(tree).processor;
}

// The processor time of the calling thread: the machine may be shared, so neither side is timed
// by the wall clock.
double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double ProcessSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Spent {
    double processor = 0;
    double wall = 0;
    Spent& operator+=(const Spent& more)
    {
        processor += more.processor;
        wall += more.wall;
        return *this;
    }
};

// The time of one plain `stat` of each file.
Spent StatSeconds(const std::vector<std::string>& paths)
{
    double const start = ThreadSeconds();
    double const startWall = WallSeconds();
    struct stat info { };
    for (const std::string& path : paths)
        ::stat(path.c_str(), &info);
    return { ThreadSeconds() - start, WallSeconds() - startWall };
}

// The disk paths of the files of a scanned tree that the scan takes (its filter accepts them).
class TakenFiles : public CDoItAction {
public:
    explicit TakenFiles(const CFileFilter& filter)
        : m_filter(filter)
    {
    }
    int DescendFolders() override { return 1; }
    int Action(CFileElement* element) override
    {
        if (element == nullptr)
            return 0;
        int const kind = element->GetKind();
        if (kind == kKindCategorised || kind == kKindVirtual)
            return 1;
        if (kind == kKindDrive || element->IsDirectory())
            return 0;
        CString const path = element->GetPath();
        if (m_filter.Accepts(path))
            if (auto host = win32::HostPathOf(path.view()))
                paths.push_back(std::move(*host));
        return 0;
    }
    std::vector<std::string> paths;

private:
    const CFileFilter& m_filter;
};

std::vector<std::string> TakenFilePaths(FileSystemRoot& root)
{
    TakenFiles taken(*root.GetFilter());
    root.Command(fslib::Cmd::DoIt, reinterpret_cast<INT_PTR>(&taken), 0);
    return taken.paths;
}

// The dialog with the moments (in its thread's processor time) its phases began.
class TimedScanDialog : public CFesk2Dlg {
public:
    using CFesk2Dlg::CFesk2Dlg;
    void ShowStatus(const CString& text) override
    {
        CFesk2Dlg::ShowStatus(text);
        marks.push_back({ text.str(), ThreadSeconds(), WallSeconds(), ProcessSeconds() });
        // The files the preview pass took, once it is over (the tree goes with the dialog).
        if (text.str() == "Removing redundant entries..." && GetRoot() != nullptr) {
            takenFiles = TakenFilePaths(*GetRoot());
            takenCount = GetAcceptedFiles();
        }
    }
    double SecondsBetween(std::string_view from, std::string_view to) const { return SpentBetween(from, to).processor; }
    // In the dialog thread's processor time, or the whole process's (a compaction has a thread of
    // its own).
    Spent SpentBetween(std::string_view from, std::string_view to, bool wholeProcess = false) const
    {
        const Mark* begin = nullptr;
        for (const Mark& mark : marks) {
            if (mark.status == from)
                begin = &mark;
            else if (mark.status == to && begin != nullptr)
                return { wholeProcess ? mark.process - begin->process : mark.processor - begin->processor,
                    mark.wall - begin->wall };
        }
        return {};
    }
    struct Mark {
        std::string status;
        double processor;
        double wall;
        double process;
    };
    std::vector<Mark> marks;
    std::vector<std::string> takenFiles;
    int takenCount = 0;
};

// Runs the dialog through one scan and closes it.
void RunOneScan(TimedScanDialog& dialog)
{
    // The dialog runs on its own; a box would be answered by the scan's defaults (none comes).
    ui::SetModalResponder([](const ui::ModalRequest&) -> std::optional<int> { return std::nullopt; });
    bool started = false;
    ui::SetIdleHook([&] {
        if (dialog.m_hWnd == nullptr || !dialog.IsIdle())
            return;
        if (!started) {
            started = true;
            ::PostMessage(dialog.m_hWnd, WM_COMMAND, CFesk2Dlg::kScanButton, 0);
        } else if (!dialog.marks.empty()) {
            ::PostMessage(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        }
    });
    dialog.DoModal();
    ui::SetIdleHook(nullptr);
    ui::SetModalResponder(nullptr);
}

class RoomyPorts : public ScanPorts {
public:
    std::optional<std::uint64_t> StoreDiskFreeBytes() override { return std::uint64_t { 1 } << 40; }
};

void BM_PixmillScanOfALargeHome(benchmark::State& state)
{
    ScanBenchHome& home = Home();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    double walk = 0;
    double find = 0;
    double rendering = 0;
    Spent unchanged;
    Spent rescan;
    Spent findDetails;
    Spent stats;
    double taken = 0;
    int previews = 0;
    int renderedAgain = 0;
    int skipped = 0;
    for (auto _ : state) {
        double best = 1e9;
        for (int run = 0; run < kFindRuns; ++run)
            best = std::min(best, FindSeconds(home.home));
        find += best;

        home.ForgetEarlierScan();
        RoomyPorts ports;
        {
            TimedScanDialog dialog(
                ScanDialogSetup { nullptr, &ports, [] { return HANDLE(nullptr); }, "qmz-pixmill-scan-bench" });
            RunOneScan(dialog);
            walk += dialog.SecondsBetween("Searching for folders...", "Generating Previews...");
            rendering += dialog.SecondsBetween("Generating Previews...", "Removing redundant entries...");
            previews += dialog.GetAddedPreviews();
            skipped += dialog.SkippedFiles();
        }
        // Again, as the user starts it the next time: every preview is up to date.
        FileSystemRoot::ForgetFirstRoot();
        TimedScanDialog again(ScanDialogSetup { nullptr, &ports, [] { return HANDLE(nullptr); }, "qmz-pixmill-scan-bench" });
        RunOneScan(again);
        unchanged += again.SpentBetween("Generating Previews...", "Removing redundant entries...");
        rescan += again.SpentBetween("Searching for folders...", "Finished.", true);
        // Its anchor right after it, best of a few like the walk's.
        FindSpent bestDetails { 1e9, 1e9 };
        for (int run = 0; run < kFindRuns; ++run) {
            FindSpent const one = FindOver(home.home, true);
            bestDetails = { std::min(bestDetails.processor, one.processor), std::min(bestDetails.wall, one.wall) };
        }
        findDetails += Spent { bestDetails.processor, bestDetails.wall };
        renderedAgain += again.GetAddedPreviews();
        taken += again.takenCount;
        // The anchor: a plain stat of each file that pass took, read from the tree it walked.
        if (int(again.takenFiles.size()) != again.takenCount)
            state.SkipWithError("the files listed are not the files the scan took");
        stats += StatSeconds(again.takenFiles);
    }
    double const rounds = double(state.iterations());
    state.counters["walk s"] = walk / rounds;
    state.counters["find s"] = find / rounds;
    state.counters["walk/find"] = walk / find;
    state.counters["previews"] = previews / rounds;
    state.counters["previews/s"] = rendering > 0 ? previews / rendering : 0;
    state.counters["text documents"] = home.textDocuments;
    state.counters["skipped"] = skipped / rounds;
    // The second scan: its whole preview pass (the walk included) per file taken and per text
    // document, beside a plain stat of each file taken.
    double const documents = std::max(1, home.textDocuments) * rounds;
    double const files = std::max(1.0, taken);
    state.counters["files taken"] = taken / rounds;
    state.counters["no-change ms/file"] = unchanged.processor * 1000 / files;
    state.counters["stat ms/file"] = stats.processor * 1000 / files;
    state.counters["no-change/stat"] = stats.processor > 0 ? unchanged.processor / stats.processor : 0;
    state.counters["no-change/stat wall"] = stats.wall > 0 ? unchanged.wall / stats.wall : 0;
    state.counters["no-change ms/doc"] = unchanged.processor * 1000 / documents;
    state.counters["no-change/walk"] = walk > 0 ? unchanged.processor / walk : 0;
    state.counters["rendered again"] = renderedAgain / rounds;
    // The whole second scan beside find -printf over the same home.
    state.counters["rescan s"] = rescan.wall / rounds;
    state.counters["find -printf s"] = findDetails.wall / rounds;
    state.counters["rescan/find"] = findDetails.wall > 0 ? rescan.wall / findDetails.wall : 0;
    state.counters["rescan/find cpu"] = findDetails.processor > 0 ? rescan.processor / findDetails.processor : 0;
}
BENCHMARK(BM_PixmillScanOfALargeHome)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
