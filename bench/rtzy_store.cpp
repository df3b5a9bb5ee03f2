// Artwork store: 1,000 records of 64 KB fetched and inflated through ZyDataStore, against raw
// gdbm_fetch plus inflate of the same records; and loading a model file of about 1 MB.
#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyModel.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gdbm.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

constexpr int kRecords = 1000;
constexpr std::size_t kPayloadSize = 64 * 1024;

// A temporary folder holding the store and the model file for the whole run.
struct Fixture {
    std::string folder;
    std::string storeBase;
    std::string modelPath;
    std::vector<std::string> names;

    Fixture()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern's own buffer is passed and
        // then kept as the folder. Without the folder no benchmark can run, so failure aborts.
        std::string pattern = (std::filesystem::temp_directory_path() / "rtzy-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        // storeBase has no extension: the records go to storeBase + ".zybf", and the name index is
        // saved under the bare base.
        storeBase = folder + "/Artwork";
        modelPath = folder + "/big.model";
        // Both files are built in the constructor, so they exist before any benchmark starts
        // timing.
        BuildStore();
        BuildModel();
    }
    ~Fixture()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void BuildStore()
    {
        const std::string path = storeBase + ".zybf";
        // GDBM_NEWDB makes a fresh database each run, with a block size of 512.
        GDBM_FILE file = gdbm_open(path.c_str(), 512, GDBM_NEWDB, 0664, nullptr);
        ZyNameIndex index;
        std::vector<std::uint8_t> payload(kPayloadSize);
        std::uint32_t seed = 1;
        for (int r = 0; r < kRecords; ++r) {
            // Picture-like bytes: smooth gradients with a little noise, compressing about 3:1.
            for (std::size_t i = 0; i < payload.size(); ++i) {
                // The generator's state carries across records, so each record gets different
                // noise. The byte is (i / 3 + r) plus 0 to 7 of noise, cut to 8 bits. For example,
                // i = 300 and r = 2 gives 102 plus the noise.
                seed = seed * 1103515245 + 12345;
                payload[i] = std::uint8_t((i / 3 + r) + ((seed >> 16) & 7));
            }
            // compressBound is the worst case, so compress2 cannot run out of room. compress2 then
            // writes the real length back into size, and the resize trims the tail to it.
            uLongf size = compressBound(uLong(payload.size()));
            std::vector<std::uint8_t> value(kZyRecordHeaderSize + size);
            compress2(value.data() + kZyRecordHeaderSize, &size, payload.data(), uLong(payload.size()), 6);
            value.resize(kZyRecordHeaderSize + size);
            ZyRecordHeader header;
            // fullSize counts the header as well as the 65,536 payload bytes. ReadAllRaw relies on
            // this: it allocates fullSize and inflates into the space after a header-sized prefix.
            header.fullSize = std::uint32_t(kZyRecordHeaderSize + payload.size());
            header.storedSize = std::uint32_t(size);
            header.compressed = 1;
            const auto head = WriteZyRecordHeader(header);
            // The header goes over the front that was held free, only after compressing, because
            // storedSize is known only then.
            std::copy(head.begin(), head.end(), value.begin());

            // Record r lives at key r + 1. The name index and ReadAllRaw use the same numbering,
            // so both benchmarks read the same 1,000 values.
            auto key = MakeZyRecordKey(std::uint32_t(r + 1));
            const datum k { key.data(), int(key.size()) };
            const datum v { reinterpret_cast<char*>(value.data()), int(value.size()) };
            gdbm_store(file, k, v, GDBM_REPLACE);
            names.push_back("texture" + std::to_string(r));
            // names[r] is mapped to key r + 1. The index is saved once, after the database is
            // closed.
            index.SetAt(names.back(), std::uint32_t(r + 1));
        }
        gdbm_close(file);
        index.Save(storeBase);
    }

    void BuildModel()
    {
        rtzyModel model;
        model.m_name = "big";
        for (int m = 0; m < 4; ++m) {
            auto mesh = std::make_unique<rtzyMesh>();
            mesh->m_name = CString(("element" + std::to_string(m)).c_str());
            mesh->m_textureName = "wall1.bmp";
            // Each step adds 3 floats, 2 floats and 3 uint32 values, 32 bytes in all. Over 4
            // meshes that is 4 × 8000 × 32 = 1,024,000 bytes of array data.
            for (std::uint32_t i = 0; i < 8000; ++i) {
                mesh->m_vertices.push_back({ float(i), float(i % 7), float(m) });
                mesh->m_texCoords.push_back({ float(i % 2), float(i % 3) });
                // The modulo wraps the last two triangles back to vertices 0 and 1, so every index
                // stays below 8000.
                mesh->m_triangles.push_back({ i, (i + 1) % 8000, (i + 2) % 8000 });
            }
            model.m_meshes.push_back(std::move(mesh));
        }
        const auto bytes = model.Save();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any benchmark loads it.
        std::ofstream(modelPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

Fixture& TheFixture()
{
    // The fixture is built on first use by whichever benchmark runs first and shared by all of
    // them. It is destroyed at exit, which removes the folder.
    static Fixture fixture;
    return fixture;
}

std::size_t ReadAllThroughStore(ZyDataStore& store, const Fixture& f)
{
    std::size_t total = 0;
    for (const auto& name : f.names) {
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        // A nonzero result is a failed read. Aborting keeps a failure from being timed as a fast
        // pass.
        if (store.Get(name, data, size) != 0)
            std::abort();
        // Reading one inflated byte ties the sum to the data, so the inflate cannot be dropped as
        // unused work.
        total += size + data[size / 2];
        store.Free(data);
    }
    return total;
}

std::size_t ReadAllRaw(GDBM_FILE file)
{
    std::size_t total = 0;
    for (int r = 0; r < kRecords; ++r) {
        auto key = MakeZyRecordKey(std::uint32_t(r + 1));
        // gdbm_fetch hands back its own buffer, which the loop releases with std::free after
        // inflating.
        const datum fetched = gdbm_fetch(file, { key.data(), int(key.size()) });
        const auto header = ReadZyRecordHeader({ reinterpret_cast<std::uint8_t*>(fetched.dptr), std::size_t(fetched.dsize) });
        auto* out = static_cast<std::uint8_t*>(std::calloc(header->fullSize, 1));
        z_stream stream {};
        inflateInit(&stream);
        stream.next_in = reinterpret_cast<Bytef*>(fetched.dptr) + kZyRecordHeaderSize;
        stream.avail_in = header->storedSize;
        stream.next_out = out + kZyRecordHeaderSize;
        stream.avail_out = header->fullSize - kZyRecordHeaderSize;
        // All input and exactly the payload's room are given in one call, so anything short of
        // Z_STREAM_END means the record did not inflate whole.
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
            std::abort();
        total += stream.total_out + out[kZyRecordHeaderSize + stream.total_out / 2];
        inflateEnd(&stream);
        std::free(fetched.dptr);
        std::free(out);
    }
    return total;
}

void BM_StoreGet1000(benchmark::State& state)
{
    auto& f = TheFixture();
    ZyDataStore store;
    store.Open(f.storeBase, true);
    // The store is opened once outside the loop, so only the reads are timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAllThroughStore(store, f));
    store.Close();
}
BENCHMARK(BM_StoreGet1000)->Unit(benchmark::kMillisecond);

void BM_RawGdbmInflate1000(benchmark::State& state)
{
    auto& f = TheFixture();
    const std::string path = f.storeBase + ".zybf";
    GDBM_FILE file = gdbm_open(path.c_str(), 512, GDBM_READER, 0664, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAllRaw(file));
    gdbm_close(file);
}
BENCHMARK(BM_RawGdbmInflate1000)->Unit(benchmark::kMillisecond);

// Both paths in one iteration, after one warm-up pass of each, taking turns at going first, so
// the ratio compares like with like.
void BM_StoreVsRawRatio(benchmark::State& state)
{
    auto& f = TheFixture();
    ZyDataStore store;
    store.Open(f.storeBase, true);
    const std::string path = f.storeBase + ".zybf";
    GDBM_FILE file = gdbm_open(path.c_str(), 512, GDBM_READER, 0664, nullptr);
    using Clock = std::chrono::steady_clock;
    // Both durations add up over all iterations, and the ratio is taken from the totals.
    Clock::duration storeTime {}, rawTime {};
    auto timeStore = [&] {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ReadAllThroughStore(store, f));
        storeTime += Clock::now() - start;
    };
    auto timeRaw = [&] {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ReadAllRaw(file));
        rawTime += Clock::now() - start;
    };
    // These untimed warm-up passes put first-use costs outside both totals.
    ReadAllThroughStore(store, f);
    ReadAllRaw(file);
    bool storeFirst = true;
    for (auto _ : state) {
        if (storeFirst) {
            timeStore();
            timeRaw();
        } else {
            timeRaw();
            timeStore();
        }
        // Alternating the order means that with 6 iterations each path goes first three times.
        storeFirst = !storeFirst;
    }
    // Above 1 means the store is slower. For example, 1,200 ms through the store against 1,000 ms
    // raw gives 1.2.
    state.counters["ratio"] = double(storeTime.count()) / double(rawTime.count());
    gdbm_close(file);
    store.Close();
}
BENCHMARK(BM_StoreVsRawRatio)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_ModelLoad1MB(benchmark::State& state)
{
    auto& f = TheFixture();
    // The file size is read once, outside the timed loop.
    state.counters["bytes"] = double(std::filesystem::file_size(f.modelPath));
    for (auto _ : state) {
        // A new model each iteration means every Load starts from an empty object.
        rtzyModel model;
        if (model.Load(f.modelPath.c_str()) != 1)
            std::abort();
        benchmark::DoNotOptimize(model.m_meshes.size());
    }
}
BENCHMARK(BM_ModelLoad1MB)->Unit(benchmark::kMillisecond);

}
