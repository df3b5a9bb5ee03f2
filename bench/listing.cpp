// Lists a generated tree of 100,000 files in 5,000 folders with FindFirstFile/FindNextFile
// (attributes, three times, 64-bit size, name) and with `find -printf` of the same fields, in
// the same run on the same tree. "Listing/Ratio" reports the listing's time over find's time
// (best of five each); the goal is at most 1.3.

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kTopFolders = 50;
constexpr int kSubFolders = 99; // 50 + 50 * 99 = 5,000 folders
constexpr int kFilesPerFolder = 20; // 5,000 * 20 = 100,000 files

// Counts only entries that were actually created. The listing is checked against these counts.
struct Tree {
    std::string root;
    long files { 0 };
    long folders { 0 };
};

// With FTW_DEPTH, a folder is reported as FTW_DP after its contents, so rmdir finds it empty;
// anything else is unlinked. A nonzero return stops the walk.
int RemoveEntry(const char* path, const struct stat*, int flag, FTW*)
{
    return flag == FTW_DP ? rmdir(path) : unlink(path);
}

void MakeFiles(const std::string& folder, Tree& tree)
{
    // Every fourth file, at indices 0, 4, 8, 12 and 16, gets four bytes. That makes five files of
    // size 4 and fifteen empty ones per folder.
    for (int i = 0; i < kFilesPerFolder; ++i) {
        std::string path = folder + "/file" + std::to_string(i) + (i % 3 == 0 ? ".txt" : ".dat");
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            if (i % 4 == 0 && write(fd, "data", 4) != 4)
                std::abort();
            close(fd);
            // A file counts only if it could be opened.
            ++tree.files;
        }
    }
}

// The tree's folder, kept apart from the tree so it can still be removed while the program
// ends (after the tree object itself is gone).
char g_treeRoot[4096];

void RemoveTree()
{
    // FTW_PHYS keeps the walk from following symbolic links. 32 caps the descriptors nftw holds
    // open at once.
    nftw(g_treeRoot, RemoveEntry, 32, FTW_DEPTH | FTW_PHYS);
}

const Tree& TheTree()
{
    // The static is built once, on first call. The tree is made, C: is mapped to it, and its
    // removal is registered at exit.
    static Tree tree = [] {
        Tree t;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/win32-listing-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        t.root = pattern;
        for (int top = 0; top < kTopFolders; ++top) {
            std::string topFolder = t.root + "/folder" + std::to_string(top);
            mkdir(topFolder.c_str(), 0755);
            ++t.folders;
            MakeFiles(topFolder, t);
            for (int sub = 0; sub < kSubFolders; ++sub) {
                std::string subFolder = topFolder + "/sub" + std::to_string(sub);
                mkdir(subFolder.c_str(), 0755);
                ++t.folders;
                MakeFiles(subFolder, t);
            }
        }
        win32::SetDriveTable({ win32::DriveInfo { 'C', t.root, DRIVE_FIXED, "", 0 } });
        // The root is copied into the global buffer so RemoveTree can still use it at exit.
        std::snprintf(g_treeRoot, sizeof g_treeRoot, "%s", t.root.c_str());
        std::atexit(RemoveTree);
        return t;
    }();
    return tree;
}

// The sizes and times are folded into totals so that every field the listing reads is used.
struct Totals {
    long entries { 0 };
    ULONGLONG bytes { 0 };
    ULONGLONG times { 0 };
};

// Recurses depth-first through a folder and skips the "." and ".." entries. It does not descend
// into reparse points. A folder that cannot be opened adds nothing.
void Walk(const std::string& folder, Totals& totals)
{
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile((folder + "\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (data.cFileName[0] == '.' && (data.cFileName[1] == '\0' || (data.cFileName[1] == '.' && data.cFileName[2] == '\0')))
            continue;
        ++totals.entries;
        // The size is built from its high and low 32-bit halves: high 1 and low 0 give
        // 4,294,967,296.
        totals.bytes += (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        // The low words of the three times are xored and added, so all three are read, as find
        // reads its three times.
        totals.times += data.ftCreationTime.dwLowDateTime ^ data.ftLastAccessTime.dwLowDateTime
            ^ data.ftLastWriteTime.dwLowDateTime;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            Walk(folder + "\\" + data.cFileName, totals);
    } while (FindNextFile(find, &data));
    FindClose(find);
}

double ListingSeconds(Totals& totals)
{
    auto start = std::chrono::steady_clock::now();
    // The drive table maps C: to the tree's root, so Walk lists the whole tree starting from
    // "C:\*.*".
    Walk("C:", totals);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double FindSeconds()
{
    const Tree& tree = TheTree();
    std::string root = tree.root;
    // Prints type, mode, size, the access, change and birth times as seconds, and the base name.
    // The C++ "\\n" reaches find as backslash-n, which find prints as a newline.
    std::string format = "%y %m %s %A@ %T@ %B@ %f\\n";
    // -mindepth 1 leaves out the root itself, just as Walk lists only what is inside C:.
    char* argv[] = { const_cast<char*>("find"), root.data(), const_cast<char*>("-mindepth"), const_cast<char*>("1"),
        const_cast<char*>("-printf"), format.data(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The clock starts right before the spawn, so process start-up is timed, as it is for ls.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

void BM_FindFirstFile(benchmark::State& state)
{
    const Tree& tree = TheTree();
    Totals totals;
    for (auto _ : state) {
        totals = {};
        ListingSeconds(totals);
        benchmark::DoNotOptimize(totals);
    }
    // The listing must find every created file and folder: 100,000 + 5,000 = 105,000 entries.
    if (totals.entries != tree.files + tree.folders)
        state.SkipWithError("the listing missed entries");
    state.counters["entries"] = static_cast<double>(totals.entries);
}
BENCHMARK(BM_FindFirstFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindPrintf(benchmark::State& state)
{
    // Builds the tree before the timed loop, so its creation is never part of find's time.
    TheTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindSeconds());
}
BENCHMARK(BM_FindPrintf)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both, alternating, best of five each.
void BM_ListingRatio(benchmark::State& state)
{
    TheTree();
    double listing = 1e9, find = 1e9;
    for (auto _ : state) {
        // The listing and find alternate in each round, so both run against the same cache state.
        for (int round = 0; round < 5; ++round) {
            Totals totals;
            listing = std::min(listing, ListingSeconds(totals));
            find = std::min(find, FindSeconds());
        }
    }
    state.counters["listing_ms"] = listing * 1000;
    state.counters["find_ms"] = find * 1000;
    // For example, a best listing of 130 ms over a best find of 100 ms gives 1.3, exactly at the
    // goal.
    state.counters["ratio"] = listing / find;
}
BENCHMARK(BM_ListingRatio)->Name("Listing/Ratio")->Unit(benchmark::kMillisecond)->Iterations(1);

}
