// Archive write and read of 1,000,000 short texts and 1,000,000 words, interleaved, through a
// memory file. Each benchmark reports its bytes per second, "x_memcpy" (its time over one memcpy
// of the same bytes, for scale) and "x_plain_loop": its time over a plain loop that stores or
// reads the same fields in the same layout with no checks at all (the goal is at most 2). A
// memcpy moves the 14 MB at the memory's speed, while any format written field by field pays a
// few nanoseconds for each of its 2,000,000 fields of 7 bytes on average: a plain loop alone is
// about 10x memcpy. Best iterations are compared, so a busy machine's slow ones count less.

#include "platform/core/CArchive.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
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

// Seconds of the fastest of a few runs of `work`.
template<class Work>
double BestSeconds(Work&& work)
{
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The fields stored in the archive's layout (a length byte and the text, then the word) by a loop
// that knows the buffer is large enough.
double PlainWriteSeconds()
{
    const Data& d = TheData();
    std::vector<BYTE> to(d.stored.size());
    return BestSeconds([&] {
        BYTE* at = to.data();
        for (int i = 0; i < kItems; ++i) {
            const CString& text = d.texts[static_cast<size_t>(i)];
            const size_t n = text.str().size();
            *at = static_cast<BYTE>(n);
            std::memcpy(at + 1, text.c_str(), n);
            at += n + 1;
            std::memcpy(at, &d.words[static_cast<size_t>(i)], sizeof(DWORD));
            at += sizeof(DWORD);
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
}

// The same fields read back into a text and a word by a loop that trusts the bytes.
double PlainReadSeconds()
{
    const Data& d = TheData();
    return BestSeconds([&] {
        const BYTE* at = d.stored.data();
        CString text;
        DWORD word = 0;
        size_t total = 0;
        for (int i = 0; i < kItems; ++i) {
            const size_t n = *at;
            text = std::string_view(reinterpret_cast<const char*>(at + 1), n);
            at += n + 1;
            std::memcpy(&word, at, sizeof(DWORD));
            at += sizeof(DWORD);
            total += static_cast<size_t>(text.GetLength()) + word;
        }
        benchmark::DoNotOptimize(total);
    });
}

void Report(benchmark::State& state, double bestSeconds, double plainSeconds)
{
    const Data& d = TheData();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.stored.size()));
    state.counters["x_memcpy"] = bestSeconds / MemcpySeconds(d.stored.size());
    state.counters["x_plain_loop"] = bestSeconds / plainSeconds;
}

void BM_ArchiveWrite(benchmark::State& state)
{
    const Data& d = TheData();
    CMemFile file(static_cast<UINT>(d.stored.size()));
    double best = 1e9;
    for (auto _ : state) {
        file.SetLength(0);
        file.SeekToBegin();
        auto start = std::chrono::steady_clock::now();
        {
            CArchive ar(&file, CArchive::store);
            for (int i = 0; i < kItems; ++i)
                ar << d.texts[static_cast<size_t>(i)] << d.words[static_cast<size_t>(i)];
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(file.Data().data());
    }
    if (file.GetLength() != d.stored.size())
        state.SkipWithError("wrong size written");
    Report(state, best, PlainWriteSeconds());
}

void BM_ArchiveRead(benchmark::State& state)
{
    const Data& d = TheData();
    double best = 1e9;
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
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (ar.Failed())
            state.SkipWithError("read failed");
    }
    Report(state, best, PlainReadSeconds());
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
