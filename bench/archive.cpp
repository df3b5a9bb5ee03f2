// Archive write and read of 1,000,000 short texts and 1,000,000 words, interleaved, through a
// memory file. Each benchmark reports its bytes per second and "x_memcpy": its time divided by
// the time of one memcpy of the same bytes (the goal is at most 4).

#include "platform/core/CArchive.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kItems = 1000000;

struct Data {
    std::vector<CString> texts;
    std::vector<DWORD> words;
    std::vector<BYTE> stored;
};

const Data& TheData()
{
    static const Data data = [] {
        Data d;
        d.texts.reserve(kItems);
        d.words.reserve(kItems);
        std::uint32_t x = 12345;
        for (int i = 0; i < kItems; ++i) {
            x = x * 1103515245u + 12345u;
            int length = 4 + static_cast<int>((x >> 16) % 12); // 4 to 15 bytes, like file names
            std::string text(static_cast<size_t>(length), 'a');
            for (int k = 0; k < length; ++k)
                text[static_cast<size_t>(k)] = static_cast<char>('a' + (x >> (k % 24)) % 26);
            d.texts.emplace_back(text);
            d.words.push_back(x);
        }
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            for (int i = 0; i < kItems; ++i)
                ar << d.texts[static_cast<size_t>(i)] << d.words[static_cast<size_t>(i)];
        }
        auto bytes = file.Data();
        d.stored.assign(bytes.begin(), bytes.end());
        return d;
    }();
    return data;
}

// Seconds for one memcpy of n bytes (best of a few, warm buffers).
double MemcpySeconds(size_t n)
{
    std::vector<BYTE> from(n, 1);
    std::vector<BYTE> to(n);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Report(benchmark::State& state, double seconds)
{
    const Data& d = TheData();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.stored.size()));
    state.counters["x_memcpy"] = seconds / static_cast<double>(state.iterations()) / MemcpySeconds(d.stored.size());
}

void BM_ArchiveWrite(benchmark::State& state)
{
    const Data& d = TheData();
    CMemFile file(static_cast<UINT>(d.stored.size()));
    double seconds = 0;
    for (auto _ : state) {
        file.SetLength(0);
        file.SeekToBegin();
        auto start = std::chrono::steady_clock::now();
        {
            CArchive ar(&file, CArchive::store);
            for (int i = 0; i < kItems; ++i)
                ar << d.texts[static_cast<size_t>(i)] << d.words[static_cast<size_t>(i)];
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(file.Data().data());
    }
    if (file.GetLength() != d.stored.size())
        state.SkipWithError("wrong size written");
    Report(state, seconds);
}

void BM_ArchiveRead(benchmark::State& state)
{
    const Data& d = TheData();
    double seconds = 0;
    for (auto _ : state) {
        CMemFile file(std::span<const BYTE>(d.stored));
        auto start = std::chrono::steady_clock::now();
        CArchive ar(&file, CArchive::load);
        CString text;
        DWORD word = 0;
        size_t total = 0;
        for (int i = 0; i < kItems; ++i) {
            ar >> text >> word;
            total += static_cast<size_t>(text.GetLength()) + word;
        }
        benchmark::DoNotOptimize(total);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (ar.Failed())
            state.SkipWithError("read failed");
    }
    Report(state, seconds);
}

void BM_Memcpy(benchmark::State& state)
{
    const Data& d = TheData();
    std::vector<BYTE> to(d.stored.size());
    for (auto _ : state) {
        std::memcpy(to.data(), d.stored.data(), d.stored.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.stored.size()));
}

} // namespace

BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
