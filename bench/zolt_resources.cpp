// The 3D browser's start-up load of the generated artwork (two stores, 96 sprite sheets, 19 prop
// groups, 149 models; target: under 1.5 s on one core), and a preview frame for a 12-megapixel
// JPEG photo: rendered at a reduced decode scale and stored as a thumbnail (target: under 60 ms),
// then served from the thumbnail store on the next visit.
#include "fslib/PlatformTypes.h"

#include "bench/stage/HeadlessStage.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Sign.h"
#include "suite/thumbs/ThumbDatabase.h"
#include "zolt/world/WorldResources.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyDirectDraw4.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A photo-like picture: smooth gradients with some texture, so it compresses like a photo.
void WriteJpeg(const std::string& path, int width, int height)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 88, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[std::size_t(x) * 3] = std::uint8_t(x * 255 / width);
            row[std::size_t(x) * 3 + 1] = std::uint8_t(y * 255 / height);
            row[std::size_t(x) * 3 + 2] = std::uint8_t(((x / 7) ^ (y / 5)) * 3);
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

struct World {
    bench::HeadlessStage stage { "zolt_resources_bench" };
    LONG photoKey = -1;
    bool ok = false;

    World()
    {
        // Made first, the database manager outlives this world, whose stage closes it at exit.
        TheDatabaseManager();
        const std::filesystem::path& folder = stage.Folder();
        std::filesystem::create_directories(folder / "D");
        WriteJpeg((folder / "D" / "photo.jpg").string(), 4000, 3000);
        if (!stage.StartDevice({ win32::DriveInfo { 'D', (folder / "D").string(), DRIVE_FIXED, "PHOTOS", 2 } }))
            return;
        zoltAddWorldResources(ZOLT_ARTWORK_DIR);
        TheResourcer().ReadSettings();
        TheResourcer().directDraw = stage.directDraw.get();
        ok = true;
    }

    ~World() { TheThumbDatabase().Close(); }

    bool Load()
    {
        ::SetCurrentDirectory("E:\\");
        return TheResourcer().Load();
    }

    // The loaded artwork, then the suite's folders for the database and the thumbnail store.
    bool PrepareSigns()
    {
        if (TheResourcer().groups.IsEmpty() && !Load())
            return false;
        ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
        TheDatabaseManager().Init();
        CFileElement* photo = nullptr;
        if (TheDatabaseManager().GetRoot()->FindPath("D:\\photo.jpg", photo) != 0 || !photo)
            return false;
        photoKey = photo->GetKey();
        return TheThumbDatabase().Open(zoltThumbDatabase::kStorePath) == 1;
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

void BM_LoadGeneratedArtwork(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.ok) {
        state.SkipWithError("no display or library");
        return;
    }
    for (auto _ : state) {
        if (!world.Load()) {
            state.SkipWithError("load failed");
            return;
        }
        state.PauseTiming();
        TheResourcer().Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGeneratedArtwork)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void PreviewSign(benchmark::State& state, bool stored)
{
    World& world = TheWorld();
    if (!world.ok || !world.PrepareSigns()) {
        state.SkipWithError("set-up failed");
        return;
    }
    zoltPreviewSign sign;
    int key = world.photoKey;
    sign.Create(0, &key);
    if (stored)
        sign.Show();
    for (auto _ : state) {
        state.PauseTiming();
        sign.Hide();
        if (!stored)
            TheThumbDatabase().Empty();
        state.ResumeTiming();
        if (!sign.Show() || sign.texture == nullptr) {
            state.SkipWithError("no preview");
            return;
        }
    }
}

void BM_PreviewSignRendered12Mp(benchmark::State& state)
{
    PreviewSign(state, false);
}
BENCHMARK(BM_PreviewSignRendered12Mp)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PreviewSignFromStore(benchmark::State& state)
{
    PreviewSign(state, true);
}
BENCHMARK(BM_PreviewSignFromStore)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace
