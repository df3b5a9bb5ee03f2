// The 3D browser's file-system database and map panel on a generated home of 200,000 files in
// 20,000 folders (bench/stage/HomeTree), each step beside `find` over the same tree in the same
// run, and beside `find -printf` reading each entry's size and date too. The tree is read as
// the program reads it (a folder's entries at its first expansion):
//  - the whole home read into a new database (target: at most 1.1x `find -printf`, which reads
//    what the database keeps of each entry, where plain find reads names alone; the heap under
//    300 bytes an element), once with every file type and once with the inclusion list a new
//    database starts with, which keeps every folder but only the files of the listed types
//    (about 100,000 of the 220,000 entries find lists here). Each read follows a `find -printf`
//    of its own and the best of each is compared, in wall time (x_find_with_details) and in
//    processor time (x_find_with_details_cpu: this process's beside find's, which a shared
//    machine inflates far less),
//  - the database saved, and loaded as a later start loads it (target: under 0.25 s a million),
//  - every read folder checked for changes (target: under 1.0x find; `folders_listed_again`
//    counts the folders that may have changed since they were read and were read again),
//  - the map panel made and shown on the home with the big folder picked (target: under 50 ms),
//    once on a home nothing of which was read yet (as after a first start: the maps read only
//    what they show) and once with every folder read, and a frame redrawing the folder map and a
//    frame of its scrolling a row at a time (target: under 2 ms).
// TARVIK_HOME_SCALE=0.1 runs on a tenth of the home.
#include "fslib/PlatformTypes.h"

#include "bench/stage/FolderReads.h"
#include "bench/stage/HeadlessStage.h"
#include "bench/stage/HomeTree.h"

#include "zolt/building/MapControl.h"
#include "zolt/building/MapResources.h"

#include "zolt/common/CmdMsg.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/scan/FolderListing.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"

#include "platform/win32/Drives.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using HomeClock = std::chrono::steady_clock;

double SecondsSince(HomeClock::time_point started)
{
    return std::chrono::duration<double>(HomeClock::now() - started).count();
}

struct Home {
    bench::HeadlessStage stage { "zolt_home_bench" };
    bench::HomeShape shape = bench::HomeShapeFromEnvironment();
    std::filesystem::path root;
    double findSeconds = 0;
    double findWithDetailsSeconds = 0;
    // The processor time (user and system) of the last `find -printf`.
    double findWithDetailsCpuSeconds = 0;
    std::size_t elements = 0;
    // What find lists below the home, and what of it the drives tree keeps with the filter a new
    // database starts with (every folder, and the files whose type is on the inclusion list).
    std::size_t entriesOnDisk = 0;
    std::size_t entriesFilterTakes = 0;
    bool ok = false;

    Home()
    {
        root = stage.Folder() / "D";
        const std::vector<bench::HomeEntry> entries = bench::HomeEntries(shape);
        if (!bench::WriteHome(root, entries))
            return;
        if (!stage.StartDevice({ win32::DriveInfo { 'D', root.string(), DRIVE_FIXED, "HOME", 2 } })
            || !stage.MakeBackSurface() || !stage.LoadArtwork([] { zoltAddMapResources(ZOLT_ARTWORK_DIR); }))
            return;
        stage.OpenDatabase();
        ok = TheDatabaseManager().GetDrive(1) != nullptr;
        const CFileFilter defaultFilter;
        entriesOnDisk = entries.size();
        entriesFilterTakes = std::size_t(std::count_if(entries.begin(), entries.end(), [&](const bench::HomeEntry& entry) {
            return entry.folder || defaultFilter.Accepts(CString(entry.path.substr(entry.path.rfind('/') + 1).c_str())) != 0;
        }));
    }

    // `find` over the home, its names to nowhere, as a shell runs it.
    double Find()
    {
        findSeconds = TimeCommand("find '" + root.string() + "' > /dev/null");
        return findSeconds;
    }

    // `find` printing each entry's size and time: it reads the details the tree keeps, which
    // plain find never reads. A second anchor beside the first, to tell that cost apart.
    double FindWithDetails()
    {
        const double cpuBefore = ChildrenCpuSeconds();
        findWithDetailsSeconds = TimeCommand("find '" + root.string() + "' -printf '%s %T@\\n' > /dev/null");
        findWithDetailsCpuSeconds = ChildrenCpuSeconds() - cpuBefore;
        return findWithDetailsSeconds;
    }

    static double TimeCommand(const std::string& command)
    {
        const auto started = HomeClock::now();
        if (std::system(command.c_str()) != 0)
            return -1;
        return SecondsSince(started);
    }

    // The processor time of the commands run and waited for so far.
    static double ChildrenCpuSeconds()
    {
        struct rusage usage { };
        ::getrusage(RUSAGE_CHILDREN, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
};

Home& TheHome()
{
    static Home home;
    return home;
}

// The memory in use: the heap, and the resident pages (the elements come from blocks of their
// own mapped outside the heap).
std::size_t HeapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}
std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(::sysconf(_SC_PAGESIZE));
}

// This process's processor time, all its threads.
double ProcessCpuSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Every folder already read, checked against the drive again.
void RefreshAll(CFileElement* drive)
{
    std::vector<CFileElement*> pending { drive };
    while (!pending.empty()) {
        CFileElement* folder = pending.back();
        pending.pop_back();
        folder->Refresh();
        FileElementList* children = folder->GetChildList();
        if (children == nullptr)
            continue;
        for (POSITION pos = children->GetHeadPosition(); pos;) {
            CFileElement* child = children->GetNext(pos);
            if (child->IsDirectory() && child->GetChildList() != nullptr)
                pending.push_back(child);
        }
    }
}

// The big folder's key, read into the database on the way down when it was not yet; -1 when it
// is not found.
LONG BigFolderKey()
{
    std::string path = std::string("D:\\") + bench::kHomeBigFolder;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    CFileElement* big = nullptr;
    if (TheDatabaseManager().GetRoot()->FindPath(path.c_str(), big) != 0 || big == nullptr)
        return -1;
    return big->GetKey();
}

// The map panel made, shown and drawn once with `key` picked, as on the first click of its button.
bool OpenMapPanel(zoltMapControl& map, LONG key)
{
    if (!map.Create(nullptr, TheHome().stage.directDraw.get()))
        return false;
    map.SetShown(true);
    map.SetElement(key, true);
    map.Draw(TheHome().stage.back.get(), 0, 0);
    return true;
}

bool Ready(benchmark::State& state)
{
    if (!TheHome().ok)
        state.SkipWithError("the home or the stage could not be made");
    return TheHome().ok;
}

void BM_FindOverHome(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Home& home = TheHome();
    home.Find(); // the tree in the page cache for every step alike
    for (auto _ : state) {
        const double seconds = home.Find();
        state.SetIterationTime(seconds);
    }
    state.counters["entries"] = double(home.shape.files + home.shape.folders);
}
BENCHMARK(BM_FindOverHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_FindWithDetailsOverHome(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Home& home = TheHome();
    for (auto _ : state) {
        const double seconds = home.FindWithDetails();
        state.SetIterationTime(seconds);
    }
    state.counters["x_find"] = home.findWithDetailsSeconds / (home.findSeconds > 0 ? home.findSeconds : home.Find());
}
BENCHMARK(BM_FindWithDetailsOverHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The map panel opened on a home of which only the way to the big folder was read: the maps
// read what they show and no more. `elements_read` counts what the database holds after it.
void BM_OpenMapPanelOnUnreadHome(benchmark::State& state)
{
    if (!Ready(state))
        return;
    double registered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TheDatabaseManager().Reset();
        TheDatabaseManager().GetRoot()->SetUserLevel(0);
        const LONG bigKey = BigFolderKey();
        auto map = std::make_unique<zoltMapControl>();
        state.ResumeTiming();
        if (bigKey == -1 || !OpenMapPanel(*map, bigKey)) {
            state.SkipWithError("the big folder or the map panel could not be made");
            return;
        }
        state.PauseTiming();
        registered = double(TheDatabaseManager().GetRoot()->GetRegisteredCount());
        map.reset();
        state.ResumeTiming();
    }
    state.counters["elements_read"] = registered;
    state.counters["elements_on_disk"] = double(TheHome().shape.files + TheHome().shape.folders);
}
BENCHMARK(BM_OpenMapPanelOnUnreadHome)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole home read into a new database; `everyType` sets the filter to accept every file, so
// the scan keeps all that find lists and the two compare like for like.
void ReadWholeHome(benchmark::State& state, bool everyType)
{
    if (!Ready(state))
        return;
    Home& home = TheHome();
    double seconds = 0;
    double bestSeconds = 1e9;
    double bestCpuSeconds = 1e9;
    double bestFindSeconds = 1e9;
    double bestFindCpuSeconds = 1e9;
    double bytesPerElement = 0;
    double residentPerElement = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The anchor just before, so both meet the machine as it is now.
        bestFindSeconds = std::min(bestFindSeconds, home.FindWithDetails());
        bestFindCpuSeconds = std::min(bestFindCpuSeconds, home.findWithDetailsCpuSeconds);
        TheDatabaseManager().Reset();
        // The level that shows hidden entries too (the dot-folders).
        TheDatabaseManager().GetRoot()->SetUserLevel(0);
        TheDatabaseManager().GetRoot()->GetFilter()->SetAcceptAll(everyType ? 1 : 0);
        ::malloc_trim(0);
        const std::size_t heapBefore = HeapInUse();
        const std::size_t residentBefore = ResidentBytes();
        state.ResumeTiming();
        const double cpuStarted = ProcessCpuSeconds();
        const auto started = HomeClock::now();
        home.elements = bench::ReadEveryFolder(TheDatabaseManager().GetDrive(1));
        seconds = SecondsSince(started);
        bestCpuSeconds = std::min(bestCpuSeconds, ProcessCpuSeconds() - cpuStarted);
        bestSeconds = std::min(bestSeconds, seconds);
        state.SetIterationTime(seconds);
        // The first tree only: later ones reuse the pages the one before left.
        if (bytesPerElement != 0)
            continue;
        const double elements = double(std::max<std::size_t>(home.elements, 1));
        bytesPerElement = double(HeapInUse() - heapBefore) / elements;
        residentPerElement = (double(ResidentBytes()) - double(residentBefore)) / elements;
    }
    const std::size_t expected = everyType ? home.entriesOnDisk : home.entriesFilterTakes;
    state.counters["elements"] = double(home.elements);
    state.counters["entries_find_lists"] = double(home.entriesOnDisk);
    state.counters["entries_filter_takes"] = double(expected);
    state.counters["heap_per_element"] = bytesPerElement;
    state.counters["resident_per_element"] = residentPerElement;
    state.counters["x_find"] = seconds / (home.findSeconds > 0 ? home.findSeconds : home.Find());
    if (bestFindSeconds > 0)
        state.counters["x_find_with_details"] = bestSeconds / bestFindSeconds;
    if (bestFindCpuSeconds > 0)
        state.counters["x_find_with_details_cpu"] = bestCpuSeconds / bestFindCpuSeconds;
    if (home.elements != expected)
        state.SkipWithError("the scan kept a different number of entries than the filter takes");
}

// First, so the steps after the default one below go on with the tree a new database holds.
void BM_ReadWholeHomeEveryFileType(benchmark::State& state)
{
    ReadWholeHome(state, true);
}
BENCHMARK(BM_ReadWholeHomeEveryFileType)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ReadWholeHome(benchmark::State& state)
{
    ReadWholeHome(state, false);
}
BENCHMARK(BM_ReadWholeHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_CheckWholeHomeForChanges(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Home& home = TheHome();
    double seconds = 0;
    std::uint64_t listedAgain = 0;
    for (auto _ : state) {
        const std::uint64_t listingsBefore = fslib::FolderListingsRead();
        const auto started = HomeClock::now();
        RefreshAll(TheDatabaseManager().GetDrive(1));
        seconds = SecondsSince(started);
        listedAgain = fslib::FolderListingsRead() - listingsBefore;
        state.SetIterationTime(seconds);
    }
    state.counters["x_find"] = seconds / (home.findSeconds > 0 ? home.findSeconds : home.Find());
    // The folders whose entries were read again: those that may have changed since they were read.
    state.counters["folders_listed_again"] = double(listedAgain);
}
BENCHMARK(BM_CheckWholeHomeForChanges)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The database closed (saved) and opened again as a later start opens it.
void BM_SaveAndLoadHomeDatabase(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Home& home = TheHome();
    double saveSeconds = 0;
    double loadSeconds = 0;
    for (auto _ : state) {
        auto started = HomeClock::now();
        TheDatabaseManager().Close();
        saveSeconds = SecondsSince(started);
        started = HomeClock::now();
        TheDatabaseManager().Init();
        loadSeconds = SecondsSince(started);
        state.SetIterationTime(saveSeconds + loadSeconds);
    }
    state.counters["save_ms"] = saveSeconds * 1000;
    state.counters["load_ms"] = loadSeconds * 1000;
    state.counters["load_s_per_million"] = loadSeconds * 1e6 / double(std::max<std::size_t>(home.elements, 1));
    state.counters["elements_loaded"] = double(TheDatabaseManager().GetRoot()->GetRegisteredCount());
}
BENCHMARK(BM_SaveAndLoadHomeDatabase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The map panel made and shown on the home whose every folder was read, the big folder picked.
void BM_OpenMapPanelOnHome(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const LONG bigKey = BigFolderKey();
    if (bigKey == -1) {
        state.SkipWithError("the big folder is not in the database");
        return;
    }
    for (auto _ : state) {
        auto map = std::make_unique<zoltMapControl>();
        if (!OpenMapPanel(*map, bigKey)) {
            state.SkipWithError("the map panel could not be made");
            return;
        }
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMapPanelOnHome)->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame that draws the folder map of the home again (it lists the drive's folders).
void BM_FolderMapFrameOnHome(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Home& home = TheHome();
    zoltMapControl map;
    if (!map.Create(nullptr, home.stage.directDraw.get())) {
        state.SkipWithError("the map panel could not be made");
        return;
    }
    map.SetShown(true);
    map.SetElement(TheDatabaseManager().GetDrive(1)->GetKey(), true);
    for (int i = 0; i < 40; ++i)
        map.Draw(home.stage.back.get(), 0, 0);
    for (auto _ : state) {
        map.folderMap.dirty = true;
        map.Draw(home.stage.back.get(), 0, 0);
    }
    state.counters["folders_listed"] = map.folderMap.view.GetCount();
}
BENCHMARK(BM_FolderMapFrameOnHome)->Unit(benchmark::kMicrosecond);

// The folder map of the home scrolled as its up and down arrows scroll it, a row's slide at a
// time, each frame drawn again; at either end of the list the other way. Opened on the big
// folder, so the way down to it is open among the drive's folders.
void BM_FolderMapScrollFrameOnHome(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const LONG bigKey = BigFolderKey();
    zoltMapControl map;
    if (bigKey == -1 || !OpenMapPanel(map, bigKey)) {
        state.SkipWithError("the big folder or the map panel could not be made");
        return;
    }
    zoltFolderView& view = map.folderMap.view;
    // The panel slid down first: its first frames make what the maps keep between frames.
    for (int i = 0; i < 40; ++i)
        map.Draw(TheHome().stage.back.get(), 0, 0);
    int direction = CMDDATA_SCROLL_UP;
    std::vector<double> frames;
    for (auto _ : state) {
        const auto started = HomeClock::now();
        if (view.verticalSlide == 0) {
            if (direction == CMDDATA_SCROLL_UP && view.bottomIndex <= 0)
                direction = CMDDATA_SCROLL_DOWN;
            else if (direction == CMDDATA_SCROLL_DOWN && view.bottomIndex + 1 >= view.GetCount())
                direction = CMDDATA_SCROLL_UP;
            map.folderMap.MessagePump(0, direction, nullptr);
        }
        // A frame of the slide: the map drawn again wherever the slide stands.
        map.folderMap.dirty = true;
        map.Draw(TheHome().stage.back.get(), 0, 0);
        frames.push_back(SecondsSince(started));
    }
    // The slowest frames beside the mean: a scroll that stutters is seen in them.
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100] * 1000;
        state.counters["slowest_frame_ms"] = frames.back() * 1000;
    }
    state.counters["folders_listed"] = view.GetCount();
}
BENCHMARK(BM_FolderMapScrollFrameOnHome)->Unit(benchmark::kMicrosecond);

} // namespace
