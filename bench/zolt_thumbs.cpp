// Thumbnail store: storing 1,000 thumbnails of 256 x 256 pixels at 16 bits and reading them back
// through zoltThumbDatabase, against raw gdbm_store/gdbm_fetch plus deflate/inflate (level 1) of
// the same DIB bytes in the same run (target: at most 1.2 times the raw time); and finding a
// thumbnail by path in a name index of 100,000 entries (target: under 5 microseconds). The kit's
// DIB conversions alone are timed too, to show its share.
#include "fslib/PlatformTypes.h"

#include "suite/thumbs/ThumbDatabase.h"
#include "suite/thumbs/ThumbIndex.h"

#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gdbm.h>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Each benchmark iteration handles this many thumbnails, and the fixture makes one photo file for
// each.
constexpr int kThumbnails = 1000;
constexpr int kSide = 256;
// Thumbnail i uses picture i % 16, so thumbnail 35 shows picture 3, and each picture is stored 62
// or 63 times.
constexpr int kPictures = 16; // distinct pictures, used in turn

// Shared state: a temporary folder mapped as drive C:, the tree's elements for the 1,000 photo
// files, and the 16 pictures both as kit bitmaps and as the DIB bytes the raw benchmark
// compresses.
struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<FileSystemRoot> root;
    // Pointers into the tree held by root, in the order Photo0 to Photo999, so files[i] belongs to
    // thumbnail i.
    std::vector<CFileElement*> files;
    std::vector<BITMAPHANDLE> pictures;
    std::vector<std::vector<std::uint8_t>> dibs; // the same pictures as 16-bit packed DIBs

    Fixture()
    {
        // mkdtemp fills in the trailing XXXXXX in place, so pattern then names the created folder;
        // nothing can be staged without it, hence the abort.
        std::string pattern = (std::filesystem::temp_directory_path() / "zolt-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        std::filesystem::create_directories(folder / "C" / "Pics");
        std::filesystem::create_directories(folder / "C" / "Common");
        // Each photo file holds only its index as text; the stored pixels come from pictures, not
        // from these files.
        for (int i = 0; i < kThumbnails; ++i)
            std::ofstream(folder / "C" / "Pics" / ("Photo" + std::to_string(i) + ".jpg")) << i;
        // C: becomes the folder's C subfolder; with the current directory at C:\Common, the
        // store's relative file names land where RemoveStore deletes them.
        win32::SetDriveTable({ win32::DriveInfo { 'C', (folder / "C").string(), DRIVE_FIXED, "BENCH", 1 } });
        ::SetCurrentDirectory("C:\\Common");
        root = std::make_unique<FileSystemRoot>(kListDrives, "BenchTree");
        for (int i = 0; i < kThumbnails; ++i) {
            CFileElement* file = nullptr;
            // Every path must resolve to an element, otherwise the run aborts rather than time a
            // store with missing files.
            root->FindPath(CString("C:\\Pics\\Photo") + std::to_string(i).c_str() + ".jpg", file);
            if (!file)
                std::abort();
            files.push_back(file);
        }
        // Picture-like pixels: gradients with a little noise.
        std::uint32_t seed = 1;
        std::vector<std::uint8_t> row(kSide * 3);
        for (int p = 0; p < kPictures; ++p) {
            BITMAPHANDLE bitmap {};
            L_CreateBitmap(&bitmap, 0, kSide, kSide, 24, ORDER_BGR, nullptr, 0);
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide * 3; ++x) {
                    // A linear congruential step; bits 16 to 18 of the seed add noise of 0 to 7.
                    seed = seed * 1103515245 + 12345;
                    // x / 3 gives all three channels of a pixel the same base: pixel 10 of row 5
                    // in picture 2 is 10 + 5 + 18 = 33 plus noise, and sums past 255 wrap in the
                    // cast.
                    row[std::size_t(x)] = std::uint8_t(x / 3 + y + p * 9 + ((seed >> 16) & 7));
                }
                L_PutBitmapRow(&bitmap, row.data(), y, std::uint32_t(row.size()));
            }
            // The reduction happens in place, so pictures and dibs both hold the 16-bit form.
            L_ColorResBitmap(&bitmap, &bitmap, 16, 0x10002, nullptr, nullptr, 0, nullptr);
            // The DIB bytes are copied out of the global block and the block is freed at once, so
            // dibs owns plain bytes.
            HGLOBAL dib = L_ConvertToDIB(&bitmap);
            auto const* bytes = static_cast<const std::uint8_t*>(GlobalLock(dib));
            dibs.emplace_back(bytes, bytes + GlobalSize(dib));
            GlobalUnlock(dib);
            GlobalFree(dib);
            pictures.push_back(bitmap);
        }
    }
    ~Fixture()
    {
        for (auto& bitmap : pictures)
            L_FreeBitmap(&bitmap);
        // The tree goes before the folder is removed; removal errors are ignored.
        root.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& TheFixture()
{
    // Built on the first benchmark's first call, before its timed loop, then shared by every later
    // benchmark.
    static Fixture fixture;
    return fixture;
}

// Deleting both files makes each iteration start from an empty store.
void RemoveStore(const std::filesystem::path& folder)
{
    std::filesystem::remove(folder / "C" / "Common" / "Thumbs.zydb");
    std::filesystem::remove(folder / "C" / "Common" / "Thumbs.idx");
}

void BM_ThumbStorePutAndLoad(benchmark::State& state)
{
    auto& fixture = TheFixture();
    for (auto _ : state) {
        RemoveStore(fixture.folder);
        zoltThumbDatabase store("Thumbs");
        // Open must return 1, while PutThumbnail and LoadThumbnail below count 0 as success.
        if (store.Open("Thumbs.zydb") != 1)
            std::abort();
        for (int i = 0; i < kThumbnails; ++i) {
            if (store.PutThumbnail(nullptr, &fixture.pictures[std::size_t(i % kPictures)], fixture.files[std::size_t(i)], nullptr, 0) != 0)
                std::abort();
        }
        for (int i = 0; i < kThumbnails; ++i) {
            BITMAPHANDLE loaded {};
            if (store.LoadThumbnail(fixture.files[std::size_t(i)], &loaded) != 0)
                std::abort();
            L_FreeBitmap(&loaded);
        }
        store.Close();
    }
    // An item is a thumbnail, counted once even though it is both stored and loaded.
    state.SetItemsProcessed(state.iterations() * kThumbnails);
}
BENCHMARK(BM_ThumbStorePutAndLoad)->Unit(benchmark::kMillisecond);

void BM_RawGdbmAndZlib(benchmark::State& state)
{
    auto& fixture = TheFixture();
    // A file of its own, so the raw store never touches the zoltThumbDatabase files.
    std::string const path = (fixture.folder / "C" / "Common" / "Raw.zydb").string();
    for (auto _ : state) {
        std::filesystem::remove(path);
        GDBM_FILE db = gdbm_open(path.c_str(), 512, GDBM_WRCREAT, 0664, nullptr);
        for (int i = 0; i < kThumbnails; ++i) {
            auto const& dib = fixture.dibs[std::size_t(i % kPictures)];
            std::vector<std::uint8_t> plain = dib;
            // Each DIB is padded with 44 zero bytes before compressing, and the read side sizes
            // its buffer the same way.
            plain.resize(plain.size() + 44, 0);
            uLongf size = uLongf(plain.size());
            std::vector<std::uint8_t> packed(plain.size());
            // The output buffer is as large as the input; compress2 sets size to the packed
            // length, which is what gets stored.
            compress2(packed.data(), &size, plain.data(), uLong(plain.size()), 1);
            char key[10] = {};
            // The key is 10 bytes, 8 hex digits and two zero bytes: i = 255 gives 000000ff and two
            // zeros. Store and fetch build it alike.
            std::snprintf(key, sizeof key, "%08x", unsigned(i));
            gdbm_store(db, datum { key, 10 }, datum { reinterpret_cast<char*>(packed.data()), int(size) }, GDBM_REPLACE);
        }
        for (int i = 0; i < kThumbnails; ++i) {
            char key[10] = {};
            std::snprintf(key, sizeof key, "%08x", unsigned(i));
            datum value = gdbm_fetch(db, datum { key, 10 });
            std::vector<std::uint8_t> plain(fixture.dibs[std::size_t(i % kPictures)].size() + 44);
            uLongf size = uLongf(plain.size());
            // uncompress writes at most the DIB size plus 44 bytes; DoNotOptimize keeps the result
            // from being dropped.
            uncompress(plain.data(), &size, reinterpret_cast<const Bytef*>(value.dptr), uLong(value.dsize));
            benchmark::DoNotOptimize(plain.data());
            // gdbm_fetch returns a malloc'd copy, so each fetched value is freed here.
            std::free(value.dptr);
        }
        gdbm_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kThumbnails);
}
BENCHMARK(BM_RawGdbmAndZlib)->Unit(benchmark::kMillisecond);

// The imaging kit's share of the store's time: the same 1,000 pictures turned into packed DIBs and
// back into kit bitmaps, as PutThumbnail and LoadThumbnail have the kit do.
void BM_KitDibConversions(benchmark::State& state)
{
    auto& fixture = TheFixture();
    for (auto _ : state) {
        for (int i = 0; i < kThumbnails; ++i) {
            HGLOBAL dib = L_ConvertToDIB(&fixture.pictures[std::size_t(i % kPictures)]);
            auto const* info = static_cast<const BITMAPINFO*>(GlobalLock(dib));
            BITMAPHANDLE loaded {};
            // The pixel bits are taken to start right after the BITMAPINFOHEADER in the locked
            // block.
            L_ConvertFromDIB(&loaded, info, reinterpret_cast<const std::uint8_t*>(info) + sizeof(BITMAPINFOHEADER));
            L_FreeBitmap(&loaded);
            GlobalUnlock(dib);
            GlobalFree(dib);
        }
    }
    state.SetItemsProcessed(state.iterations() * kThumbnails);
}
BENCHMARK(BM_KitDibConversions)->Unit(benchmark::kMillisecond);

void BM_IndexLookup100k(benchmark::State& state)
{
    zoltThumbIndex index;
    std::vector<std::string> paths;
    // Folder%03d cycles through 500 folders of 200 files each, and the %05d index makes all
    // 100,000 paths distinct.
    for (int i = 0; i < 100000; ++i) {
        char path[128];
        std::snprintf(path, sizeof path, "C:\\Documents and Settings\\Photos\\Folder%03d\\Holiday Picture %05d.JPG", i % 500, i);
        index.Add(path, std::uint32_t(i));
        paths.emplace_back(path);
    }
    // Steps of 7,919 share no factor with 100,000, so 0, 7919, 15838 and onward reach every path
    // once before any repeats. Only Lookup is in the timed loop.
    std::size_t next = 0;
    for (auto _ : state) {
        std::uint32_t id = 0;
        benchmark::DoNotOptimize(index.Lookup(paths[next], id));
        next = (next + 7919) % paths.size();
    }
}
BENCHMARK(BM_IndexLookup100k);

} // namespace
