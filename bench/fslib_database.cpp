/*
 * Times building, saving, loading and appending to a fslib file tree of 1,000,000 elements, with
 * folder sizes from 100 to 100,000 files, on a temporary drive C: mapped to a folder under /tmp.
 * Each benchmark gets a fresh root from NewRoot, which forgets the previous first root and deletes
 * the named .zydb file so nothing earlier is loaded. FillTree then hangs folders of fanout files
 * under the root's drive element. BM_Build also reports bytes per element from the element
 * allocator, the key table and the malloc counters. The save and load benchmarks check that the
 * file was written, left alone or loaded whole.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/database/LargeBlocks.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kElements = 1'000'000;

// A temporary drive C: that the databases are written to, current folder on it.
class BenchDrive {
public:
    BenchDrive()
    {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/fslib-bench-XXXXXX";
        m_folder = ::mkdtemp(pattern);
        std::filesystem::create_directories(m_folder / "C");
        // Maps drive letter C to the new folder's C subfolder, so "C:\\" paths land under /tmp.
        win32::SetDriveTable({ win32::DriveInfo { 'C', (m_folder / "C").string(), DRIVE_FIXED, "BENCH", 1 } });
        ::SetCurrentDirectory("C:\\");
    }
    // Deletes the folder and every database written into it.
    ~BenchDrive() { std::filesystem::remove_all(m_folder); }

private:
    std::filesystem::path m_folder;
};

BenchDrive& Drive()
{
    // Created on first use and removed at program exit.
    static BenchDrive drive;
    return drive;
}

WIN32_FIND_DATA Find(const char* name, DWORD attributes, int serial)
{
    WIN32_FIND_DATA find {};
    find.dwFileAttributes = attributes;
    // Each serial adds one second (10,000,000 ticks of 100 ns) to a fixed base time.
    ULONGLONG time = 0x01D0000000000000ULL + ULONGLONG(serial) * 10'000'000ULL;
    find.ftCreationTime = find.ftLastAccessTime = find.ftLastWriteTime = FILETIME { DWORD(time), DWORD(time >> 32) };
    // Size is 37 bytes per serial, so serial 3 gives 111.
    find.nFileSizeLow = DWORD(serial * 37);
    // The struct starts zeroed and at most size - 1 bytes are copied, so the name stays
    // terminated.
    std::strncpy(find.cFileName, name, sizeof find.cFileName - 1);
    return find;
}

// One drive with folders of `fanout` files each, 1,000,000 files in all.
void FillTree(FileSystemRoot& root, int fanout)
{
    // The root's first element is the drive, and everything is added under it.
    CFileElement* drive = root.GetAt(root.GetHeadPosition());
    FileElementList* top = drive->MakeChildList();
    char name[32];
    int made = 0;
    // Folders are added until 1,000,000 files exist: a fanout of 100 makes 10,000 folders, and
    // 100,000 makes 10.
    for (int folderIndex = 0; made < kElements; ++folderIndex) {
        std::snprintf(name, sizeof name, "Folder%06d", folderIndex);
        auto* folder = new CFileElement(Find(name, FILE_ATTRIBUTE_DIRECTORY, folderIndex), drive, &root);
        top->Append(folder);
        FileElementList* files = folder->MakeChildList();
        for (int i = 0; i < fanout && made < kElements; ++i, ++made) {
            // File numbers run through the whole tree, so every name is unique.
            std::snprintf(name, sizeof name, "file%07d.txt", made);
            files->InsertChild(-1, new CFileElement(Find(name, FILE_ATTRIBUTE_ARCHIVE, made), folder, &root));
        }
    }
}

std::unique_ptr<FileSystemRoot> NewRoot(const char* name)
{
    Drive();
    FileSystemRoot::ForgetFirstRoot();
    // A new tree each time: a file left by an earlier run would be loaded and added to.
    std::remove((std::string(name) + ".zydb").c_str());
    return std::make_unique<FileSystemRoot>(kListDrives, name);
}

void BM_Build(benchmark::State& state)
{
    int fanout = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto root = NewRoot("BuildTree");
        // uordblks is the heap's bytes in use, read before and after the fill so the difference is
        // what the tree took.
        std::size_t before = mallinfo2().uordblks;
        std::size_t elementsBefore = fslib::ElementBytesInUse();
        state.ResumeTiming();
        FillTree(*root, fanout);
        state.PauseTiming();
        // Pausing first keeps the counting and the teardown below out of the measured time.
        std::size_t elements = root->GetRegisteredCount();
        state.counters["elements"] = double(elements);
        // The elements' blocks, the key table, and what else the tree took from the heap
        // (children containers, names too long to be kept inside their text objects).
        double bytes = double(fslib::ElementBytesInUse() - elementsBefore) + double(root->GetKeyTableBytes())
            + double(mallinfo2().uordblks - before);
        state.counters["bytes_per_element"] = bytes / double(elements);
        state.counters["elements_per_s"] = benchmark::Counter(double(elements), benchmark::Counter::kIsRate);
        root.reset();
        // The database written when the root is reset is deleted so the next iteration starts
        // empty.
        std::remove("BuildTree.zydb");
        state.ResumeTiming();
    }
}

void BM_Save(benchmark::State& state)
{
    int fanout = int(state.range(0));
    auto root = NewRoot("SaveTree");
    FillTree(*root, fanout);
    for (auto _ : state) {
        // A change each time: a tree that writes what the file holds already writes nothing.
        root->SetUserLevel(1 - root->GetUserLevel());
        if (!root->SaveDatabase())
            state.SkipWithError("save failed");
    }
    state.counters["elements_per_s"]
        = benchmark::Counter(double(root->GetRegisteredCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
    // File size per element after the last save.
    state.counters["file_bytes_per_element"]
        = double(std::filesystem::file_size("SaveTree.zydb")) / double(root->GetRegisteredCount());
}

// The save of a tree that has not changed since the file was written: it is compared with the
// file and nothing is written.
void BM_SaveUnchanged(benchmark::State& state)
{
    int fanout = int(state.range(0));
    auto root = NewRoot("SaveTree");
    FillTree(*root, fanout);
    if (!root->SaveDatabase())
        state.SkipWithError("save failed");
    // The timestamp of the first save; an unchanged tree saved again must leave it as it is.
    const auto written = std::filesystem::last_write_time("SaveTree.zydb");
    for (auto _ : state) {
        if (!root->SaveDatabase())
            state.SkipWithError("save failed");
    }
    // A changed timestamp means the file was rewritten.
    if (std::filesystem::last_write_time("SaveTree.zydb") != written)
        state.SkipWithError("an unchanged tree was written");
    state.counters["elements_per_s"]
        = benchmark::Counter(double(root->GetRegisteredCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Load(benchmark::State& state)
{
    int fanout = int(state.range(0));
    std::size_t elements = 0;
    {
        auto root = NewRoot("LoadTree");
        FillTree(*root, fanout);
        elements = root->GetRegisteredCount();
    } // saved here
    for (auto _ : state) {
        FileSystemRoot::ForgetFirstRoot();
        // Constructing the root loads LoadTree.zydb, so the load is what this line times.
        auto root = std::make_unique<FileSystemRoot>(kListDrives, "LoadTree");
        // Fails the run unless the whole tree, with every element, was loaded.
        if (root->GetLoadState() != FileSystemRoot::LoadState::Loaded || root->GetRegisteredCount() != elements)
            state.SkipWithError("load failed");
        state.PauseTiming();
        root.reset(); // saves again, outside the measurement
        state.ResumeTiming();
    }
    state.counters["elements_per_s"]
        = benchmark::Counter(double(elements) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Appending 100,000 children to one folder, the elements made as a scan makes them.
void BM_Insert100k(benchmark::State& state)
{
    char name[32];
    for (auto _ : state) {
        state.PauseTiming();
        auto root = NewRoot("InsertTree");
        CFileElement* drive = root->GetAt(root->GetHeadPosition());
        auto* folder = new CFileElement(Find("Big", FILE_ATTRIBUTE_DIRECTORY, 0), drive, root.get());
        drive->MakeChildList()->Append(folder);
        FileElementList* files = folder->MakeChildList();
        state.ResumeTiming();
        // Names are upper case and appended at the end, and the sort by name is timed with them.
        for (int i = 0; i < 100'000; ++i) {
            std::snprintf(name, sizeof name, "FILE%07d.TXT", i);
            files->InsertChild(-1, new CFileElement(Find(name, FILE_ATTRIBUTE_ARCHIVE, i), folder, root.get()));
        }
        files->Sort(kSortByName);
        state.PauseTiming();
        // The reset and file removal are kept outside the measurement.
        root.reset();
        std::remove("InsertTree.zydb");
        state.ResumeTiming();
    }
    state.counters["elements_per_s"] = benchmark::Counter(100'000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Each case runs a fixed two iterations of the full million-element tree.
BENCHMARK(BM_Build)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
// Real time is used so that time spent waiting on file writes counts.
BENCHMARK(BM_Save)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SaveUnchanged)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Load)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Insert100k)->Unit(benchmark::kMillisecond)->Iterations(3);
