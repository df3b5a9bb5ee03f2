// The preview generator's writer: 10,000 previews of 64 x 64 pixels at 16 bits written through
// ZyThumbnail (deflate, record, gdbm, index journal, the index saved at the end), against storing
// the same records with raw gdbm calls, the two passes taking turns in the same run (target: the
// writer at least 0.9 times as fast; the raw side deflates its records too). And the watchdog:
// its share of a core over five seconds while it watches a program beating twice a second
// (target: under 0.1 %).
#include "fslib/PlatformTypes.h"

#include "ostrel/Watchdog.h"
#include "pixmill/ZyThumbnail.h"

#include "suite/thumbs/ThumbRecord.h"

#include "platform/imaging/Kit.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Threads.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <gdbm.h>
#include <string>
#include <vector>

namespace {

constexpr int kPreviews = 10000;
constexpr int kDistinct = 32;

struct PixmillBench {
    std::filesystem::path folder;
    std::vector<std::vector<std::uint8_t>> dibs;

    PixmillBench()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pixmill-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        std::filesystem::create_directories(folder / "C" / "Common");
        std::filesystem::create_directories(folder / "run");
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        win32::SetDriveTable({ win32::DriveInfo { 'C', (folder / "C").string(), DRIVE_FIXED, "BENCH", 1 } });
        ::SetCurrentDirectory("C:\\Common");
        // Document pages: white with lines of dark text-like runs.
        for (int p = 0; p < kDistinct; ++p) {
            BITMAPINFOHEADER header {};
            header.biSize = sizeof header;
            header.biWidth = 64;
            header.biHeight = 64;
            header.biPlanes = 1;
            header.biBitCount = 16;
            std::vector<std::uint8_t> dib(sizeof header + 64 * 64 * 2, 0xFF);
            std::memcpy(dib.data(), &header, sizeof header);
            for (int y = 4 + p % 3; y < 60; y += 6)
                for (int x = 4; x < 60; ++x)
                    if ((x * 7 + y * 3 + p) % 11 < 6)
                        dib[sizeof header + std::size_t(y * 128 + x * 2)] = dib[sizeof header + std::size_t(y * 128 + x * 2 + 1)] = 0x10;
            dibs.push_back(std::move(dib));
        }
        // The allocator settles on its thresholds for the deflate state before either side runs,
        // so that neither pays for the first one's heap growth.
        for (int i = 0; i < 200; ++i) {
            suite::ThumbHeader header;
            header.compressed = 1;
            benchmark::DoNotOptimize(suite::BuildThumbRecord(header, dibs[std::size_t(i) % dibs.size()]));
        }
    }
    ~PixmillBench() { std::filesystem::remove_all(folder); }
};

PixmillBench& Bench()
{
    static PixmillBench bench;
    return bench;
}

void WriterPass(PixmillBench& bench)
{
    std::filesystem::remove(bench.folder / "C" / "Common" / "Thumbs.zydb");
    std::filesystem::remove(bench.folder / "C" / "Common" / "Thumbs.idx");
    ZyThumbnail store("Thumbs");
    if (store.Open("Thumbs.zydb") != 1)
        std::abort();
    store.compression = 1;
    store.colours = 65536;
    for (int i = 0; i < kPreviews; ++i) {
        std::string const path = "C:\\Docs\\Page " + std::to_string(i) + ".txt";
        if (store.StoreDib(std::uint32_t(i + 1), path, FILETIME { std::uint32_t(i), 1 }, bench.dibs[std::size_t(i % kDistinct)], 0) != 0)
            std::abort();
    }
    store.Close();
}

void RawPass(PixmillBench& bench)
{
    std::string const host = (bench.folder / "C" / "Common" / "Raw.zydb").string();
    std::filesystem::remove(host);
    GDBM_FILE raw = gdbm_open(host.c_str(), 512, GDBM_WRCREAT | GDBM_FAST, 0664, nullptr);
    if (!raw)
        std::abort();
    // The store's own options, as the writer opens it.
    std::size_t cache = 1000;
    gdbm_setopt(raw, GDBM_CACHESIZE, &cache, sizeof cache);
    for (int i = 0; i < kPreviews; ++i) {
        suite::ThumbHeader header;
        header.id = std::uint32_t(i + 1);
        header.compressed = 1;
        header.writeTime = FILETIME { std::uint32_t(i), 1 };
        std::vector<std::uint8_t> record = suite::BuildThumbRecord(header, bench.dibs[std::size_t(i % kDistinct)]);
        ZyRecordKey key = suite::ThumbKey(std::uint32_t(i + 1));
        if (gdbm_store(raw, datum { key.data(), int(key.size()) },
                datum { reinterpret_cast<char*>(record.data()), int(record.size()) }, GDBM_REPLACE)
            != 0)
            std::abort();
    }
    gdbm_close(raw);
}

double Seconds(void (*pass)(PixmillBench&), PixmillBench& bench)
{
    auto const start = std::chrono::steady_clock::now();
    pass(bench);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both sides in turn, after one untimed pass of each: the allocator's state after one side's heap
// growth would otherwise favour whichever runs second.
void BM_PixmillWriterAgainstRawGdbm(benchmark::State& state)
{
    PixmillBench& bench = Bench();
    RawPass(bench);
    WriterPass(bench);
    double writer = 0;
    double raw = 0;
    for (auto _ : state) {
        raw += Seconds(RawPass, bench);
        writer += Seconds(WriterPass, bench);
    }
    double const rounds = double(state.iterations());
    state.counters["writer previews/s"] = kPreviews * rounds / writer;
    state.counters["raw previews/s"] = kPreviews * rounds / raw;
    state.counters["writer/raw speed"] = raw / writer;
}
BENCHMARK(BM_PixmillWriterAgainstRawGdbm)->Unit(benchmark::kMillisecond)->Iterations(6);

double ProcessCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_WatchdogShareOfACoreWhileWatching(benchmark::State& state)
{
    Bench();
    for (auto _ : state) {
        Watchdog watchdog;
        if (!watchdog.Attach())
            std::abort();
        watchdog.CountDialog();
        suite::WatchdogSlot slot = watchdog.Block().Slot(0);
        slot.SetTitle("Pixmill Application");
        slot.SetProgram("Pixmill.exe");
        slot.Store(suite::SlotWord::NewRegistration, 1);
        watchdog.StartNewWatches();
        ::Sleep(100);
        slot.Store(suite::SlotWord::Monitoring, 1);
        double const cpu = ProcessCpuSeconds();
        // The program's side: a beat every 500 ms, as its dialog's timer gives it.
        for (int beat = 0; beat < 10; ++beat) {
            slot.Store(suite::SlotWord::Heartbeat, 1);
            watchdog.StartNewWatches(); // the dialog's tick
            ::Sleep(500);
        }
        double const used = ProcessCpuSeconds() - cpu;
        state.counters["core %"] = used / 5.0 * 100.0;
        slot.Store(suite::SlotWord::Monitoring, 0);
        watchdog.Stop();
    }
}
BENCHMARK(BM_WatchdogShareOfACoreWhileWatching)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
