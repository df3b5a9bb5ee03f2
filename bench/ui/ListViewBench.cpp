// The report list view with 100,000 rows: inserted one by one into an auto-sorted list (target
// under 200 ms), sorted by a size callback (under 60 ms), one repaint of the visible page (under
// 2 ms), and the memory per row beyond the caller's text (under 200 bytes). The times are the
// processor time (the CPU column) on a quiet machine: the sorted inserts compare labels spread
// over the heap, and on a machine whose caches other programs share, even their processor time
// grows by half or more.

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kBenchListRows = 100000;

struct BenchRow {
    std::string name;
    std::uint32_t size;
};

const std::vector<BenchRow>& BenchRows()
{
    static const std::vector<BenchRow> rows = [] {
        std::mt19937 random(44);
        std::vector<BenchRow> out;
        out.reserve(kBenchListRows);
        for (int i = 0; i < kBenchListRows; ++i) {
            std::string name;
            for (int k = 0; k < 12; ++k)
                name += static_cast<char>('a' + random() % 26);
            out.push_back({ name + ".txt", static_cast<std::uint32_t>(random()) });
        }
        return out;
    }();
    return rows;
}

int CompareBenchSizes(LPARAM a, LPARAM b, LPARAM)
{
    const std::uint32_t x = BenchRows()[static_cast<std::size_t>(a)].size;
    const std::uint32_t y = BenchRows()[static_cast<std::size_t>(b)].size;
    return (x > y) - (x < y);
}

// A 640 x 480 window holding a report list view of four columns, as the explorer's file pane.
struct BenchList {
    explicit BenchList(DWORD style)
    {
        static bool installed = [] {
            display::Install(std::make_unique<display::HeadlessBackend>());
            return true;
        }();
        (void)installed;
        frame = CreateWindowExA(0, "#32770", "Files", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
            nullptr, nullptr);
        list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 0, 0, 620, 440, frame,
            reinterpret_cast<HMENU>(1), nullptr, nullptr);
        const char* names[] = { "Name", "Size", "Description", "Modified" };
        for (int c = 0; c < 4; ++c) {
            std::string text = names[c];
            LVCOLUMNA column;
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            column.pszText = text.data();
            column.cx = c == 0 ? 200 : 120;
            column.iSubItem = c;
            SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        }
    }
    ~BenchList() { DestroyWindow(frame); }

    void Fill(bool withSubItems)
    {
        const auto& rows = BenchRows();
        for (int i = 0; i < kBenchListRows; ++i) {
            LVITEMA item;
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = i;
            item.pszText = const_cast<char*>(rows[static_cast<std::size_t>(i)].name.c_str());
            item.lParam = i;
            const auto at = SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            if (withSubItems) {
                std::string size = std::to_string(rows[static_cast<std::size_t>(i)].size) + " bytes";
                LVITEMA sub;
                sub.iSubItem = 1;
                sub.pszText = size.data();
                SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
            }
        }
    }

    HWND frame { nullptr };
    HWND list { nullptr };
};

void BM_ListViewAutoSortInsert100k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchList>(LVS_SORTASCENDING);
        state.ResumeTiming();
        bench->Fill(false);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListViewAutoSortInsert100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListViewSortBySize100k(benchmark::State& state)
{
    BenchList bench(0);
    bench.Fill(false);
    for (auto _ : state)
        SendMessageA(bench.list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareBenchSizes));
}
BENCHMARK(BM_ListViewSortBySize100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListViewRepaintPage(benchmark::State& state)
{
    BenchList bench(LVS_SORTASCENDING);
    bench.Fill(true);
    SendMessageA(bench.list, LVM_ENSUREVISIBLE, kBenchListRows / 2, FALSE);
    for (auto _ : state)
        RedrawWindow(bench.list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    state.counters["rows_per_page"] = static_cast<double>(SendMessageA(bench.list, LVM_GETCOUNTPERPAGE, 0, 0));
}
BENCHMARK(BM_ListViewRepaintPage)->Unit(benchmark::kMicrosecond);

void BM_ListViewBytesPerRow(benchmark::State& state)
{
    for (auto _ : state) {
        BenchList bench(LVS_SORTASCENDING);
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        bench.Fill(true);
        const std::size_t after = mallinfo2().uordblks;
        // The caller's text: each label and size sub-item with its end.
        std::size_t text = 0;
        for (const BenchRow& row : BenchRows())
            text += row.name.size() + 1 + std::to_string(row.size).size() + 7;
        state.counters["bytes_per_row_beyond_text"]
            = (static_cast<double>(after - before) - static_cast<double>(text)) / kBenchListRows;
    }
}
BENCHMARK(BM_ListViewBytesPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
