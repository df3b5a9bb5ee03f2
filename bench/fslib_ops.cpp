// Scanning a generated tree of 100,000 files in 5,000 folders into the element tree (every folder
// expanded, as a full walk does) against `find -printf` of the same fields, and copying one large
// file (1 GB; FSLIB_BENCH_COPY_MB changes it) through the file-operation engine against `cp`.
// "Scan/Ratio" is scan time over find time (goal at most 1.5); "Copy/Speed" is cp's time over the
// engine's (goal at least 0.8). Best of several rounds each, alternating.

#include "fslib/PlatformTypes.h"

#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"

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
#include <vector>

extern char** environ;

namespace {

constexpr int kTopFolders = 50;
constexpr int kSubFolders = 99; // 5,000 folders
constexpr int kFilesPerFolder = 20; // 100,000 files

// The folder name is kept in a plain char array because the static string `base` in `Base()` is
// destroyed before `RemoveBase` runs. Its destructor is registered after `atexit(RemoveBase)`, so
// it runs first at exit.
char g_base[4096];

// Callback for `nftw`. Directories arrive as `FTW_DP` only after their contents, so `rmdir` meets
// an empty folder, and every other entry is unlinked.
int RemoveEntry(const char* path, const struct stat*, int flag, FTW*)
{
    return flag == FTW_DP ? rmdir(path) : unlink(path);
}

void RemoveBase()
{
    // `FTW_DEPTH` gives the contents-first order that `RemoveEntry` relies on, `FTW_PHYS` keeps
    // the walk from following symbolic links, and 32 caps the descriptors `nftw` holds open.
    nftw(g_base, RemoveEntry, 32, FTW_DEPTH | FTW_PHYS);
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// C: is the generated tree, D: holds the file to copy and the copies.
const std::string& Base()
{
    static std::string base = [] {
        const char* tmp = std::getenv("TMPDIR");
        // `TMPDIR` is used only when it is an absolute path; otherwise the folder goes under /tmp.
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/fslib-ops-XXXXXX";
        // `mkdtemp` rewrites the trailing XXXXXX in place, so from here on `pattern` holds the
        // real folder name.
        if (!mkdtemp(pattern.data()))
            std::abort();
        std::snprintf(g_base, sizeof g_base, "%s", pattern.c_str());
        std::atexit(RemoveBase);
        std::string tree = pattern + "/c", data = pattern + "/d";
        mkdir(tree.c_str(), 0755);
        mkdir(data.c_str(), 0755);
        mkdir((data + "/in").c_str(), 0755);
        mkdir((data + "/out").c_str(), 0755);
        for (int top = 0; top < kTopFolders; ++top) {
            // Each top folder is the first entry and its 99 subfolders sit directly inside it,
            // giving 100 folders per top folder. The top folder is first in the list, so it is
            // created before its children.
            std::vector<std::string> folders { tree + "/folder" + std::to_string(top) };
            for (int sub = 0; sub < kSubFolders; ++sub)
                folders.push_back(folders.front() + "/sub" + std::to_string(sub));
            for (const auto& folder : folders) {
                mkdir(folder.c_str(), 0755);
                for (int i = 0; i < kFilesPerFolder; ++i) {
                    std::string path = folder + "/file" + std::to_string(i) + ".txt";
                    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                    // The files are left empty; only their entries matter to the scan.
                    if (fd >= 0)
                        close(fd);
                }
            }
        }
        // Maps drive letters to the two host folders, so the library's paths "C:\\" and "D:\\..."
        // resolve into this temporary tree.
        win32::SetDriveTable({ win32::DriveInfo { 'C', tree, DRIVE_FIXED, "", 0 },
            win32::DriveInfo { 'D', data, DRIVE_FIXED, "", 0 } });
        return pattern;
    }();
    return base;
}

// Counts the element itself plus every descendant, recursing only through directories; for
// example, a folder holding 20 files returns 21.
long ExpandAll(CFileElement* element)
{
    long count = 1;
    if (!element->IsDirectory())
        return count;
    FileElementList* children = element->GetChildren();
    for (POSITION pos = children->GetHeadPosition(); pos;)
        count += ExpandAll(children->GetNext(pos));
    return count;
}

double ScanSeconds(long& elements)
{
    auto start = std::chrono::steady_clock::now();
    // A new root is built on each call, inside the timed span, so building it counts as part of
    // the scan.
    auto root = FileSystemRoot::FromBytes(kListDrives, {});
    // Every entry must pass the filter for the count checked in `BM_ScanRatio` to match the
    // generated tree.
    root->GetFilter()->SetAcceptAll(1);
    CFileElement* drive = nullptr;
    root->FindPath("C:\\", drive);
    // The minus one drops the drive element itself. A drive that is not found gives 0, which then
    // fails the entry check.
    elements = drive ? ExpandAll(drive) - 1 : 0;
    double seconds = Seconds(start);
    return seconds; // the tree's destruction is not part of the scan
}

// The arguments are taken by value so that `data()` yields the mutable `char*` that `argv` needs.
// The timing covers the spawn, the run and the wait.
double RunTool(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output is reopened on /dev/null, so the tool's output costs a write
    // but no terminal or pipe.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = Seconds(start);
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

double FindSeconds()
{
    // `-mindepth 1` leaves out the starting folder, matching the minus one in `ScanSeconds`. The
    // format prints the type, mode, size, three timestamps and the name of each entry.
    return RunTool({ "find", Base() + "/c", "-mindepth", "1", "-printf", "%y %m %s %A@ %T@ %B@ %f\\n" });
}

void BM_ScanRatio(benchmark::State& state)
{
    Base();
    // Starting at 1e9 seconds lets the first round's times become the minimum.
    double scan = 1e9, find = 1e9;
    long elements = 0;
    for (auto _ : state) {
        // The scan and `find` alternate, so both run under similar cache conditions, and the best
        // of three rounds is kept.
        for (int round = 0; round < 3; ++round) {
            scan = std::min(scan, ScanSeconds(elements));
            find = std::min(find, FindSeconds());
        }
    }
    // The expected count is 50 × 100 folders × (20 files + the folder itself) = 105,000 entries.
    if (elements != kTopFolders * (kSubFolders + 1) * (kFilesPerFolder + 1))
        state.SkipWithError("the scan missed entries");
    state.counters["elements"] = double(elements);
    state.counters["scan_ms"] = scan * 1000;
    state.counters["find_ms"] = find * 1000;
    state.counters["ratio"] = scan / find;
}
// A single iteration, because the three rounds inside it already give the best-of timing.
BENCHMARK(BM_ScanRatio)->Name("Scan/Ratio")->Unit(benchmark::kMillisecond)->Iterations(1);

std::string BigFile()
{
    static std::string path = [] {
        long megabytes = 1024;
        if (const char* given = std::getenv("FSLIB_BENCH_COPY_MB"))
            megabytes = std::max(1L, std::atol(given));
        std::string file = Base() + "/d/in/big.bin";
        int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // One 1 MiB block, filled with a varying byte pattern, is written `megabytes` times.
        std::vector<char> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = char(i * 131 + 7);
        for (long i = 0; i < megabytes; ++i) {
            // A short or failed write aborts the run rather than leaving a file of the wrong size.
            if (write(fd, block.data(), block.size()) != ssize_t(block.size()))
                std::abort();
        }
        close(fd);
        return file;
    }();
    return path;
}

double EngineCopySeconds()
{
    // The tree is rebuilt on each call; looking up the two paths happens before the clock starts.
    auto root = FileSystemRoot::FromBytes(kListDrives, {});
    root->GetFilter()->SetAcceptAll(1);
    CFileElement* source = nullptr;
    CFileElement* target = nullptr;
    root->FindPath("D:\\in\\big.bin", source);
    root->FindPath("D:\\out", target);
    if (!source || !target)
        std::abort();
    int state = kAnswerStateDontAsk;
    BeginFileOperationGroup(1);
    // Only `PerformFileOperation` is timed; the group begin and end calls fall outside the timed
    // span.
    auto start = std::chrono::steady_clock::now();
    int result = PerformFileOperation(&state, kOpCopy, source, target);
    double seconds = Seconds(start);
    EndFileOperationGroup();
    if (result != kOpDone)
        std::abort();
    // The copy is removed so that the next round writes a fresh file, just as `CpSeconds` does for
    // `cp`.
    unlink((Base() + "/d/out/big.bin").c_str());
    return seconds;
}

double CpSeconds()
{
    double seconds = RunTool({ "cp", BigFile(), Base() + "/d/out/cp.bin" });
    unlink((Base() + "/d/out/cp.bin").c_str());
    return seconds;
}

void BM_CopySpeed(benchmark::State& state)
{
    // The source file is written before the loop, so creating it is never timed.
    BigFile();
    double engine = 1e9, cp = 1e9;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            engine = std::min(engine, EngineCopySeconds());
            cp = std::min(cp, CpSeconds());
        }
    }
    state.counters["engine_ms"] = engine * 1000;
    state.counters["cp_ms"] = cp * 1000;
    // A value above 1 means the engine copied faster than `cp`.
    state.counters["speed_vs_cp"] = cp / engine;
}
BENCHMARK(BM_CopySpeed)->Name("Copy/Speed")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
