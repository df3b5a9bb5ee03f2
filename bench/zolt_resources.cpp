// The 3D browser's start-up load of the generated artwork (two stores, 96 sprite sheets, 19 prop
// groups, 149 models; target: under 1.5 s on one core), and a preview frame for a 12-megapixel
// JPEG photo: rendered at a reduced decode scale and stored as a thumbnail (target: under 60 ms),
// then served from the thumbnail store on the next visit.
#include "fslib/PlatformTypes.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Sign.h"
#include "zolt/world/ThumbDatabase.h"
#include "zolt/world/WorldResources.h"

#include "zolt/common/DebugLog.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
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
    std::filesystem::path folder;
    std::unique_ptr<rtzyDirectX> library;
    std::unique_ptr<rtzyDirectDraw4> directDraw;
    LONG photoKey = -1;
    bool ok = false;

    World()
    {
        folder = std::filesystem::temp_directory_path() / ("zolt_resources_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "D");
        win32::MakeSuiteDriveLayout((folder / "C").string());
        WriteJpeg((folder / "D" / "photo.jpg").string(), 4000, 3000);
        win32::SetDriveTable({ win32::DriveInfo { 'C', (folder / "C").string(), DRIVE_FIXED, "HARD DISK", 1 },
            win32::DriveInfo { 'D', (folder / "D").string(), DRIVE_FIXED, "PHOTOS", 2 },
            win32::DriveInfo { 'E', ZOLT_ARTWORK_DIR, DRIVE_FIXED, "ART", 3 } });
        zolt::DebugLogFile::Process().SetFolder(folder.string());
        rtzyLog::Library().SetFolder(folder.string());
        display::Install(std::make_unique<display::HeadlessBackend>());
        library = std::make_unique<rtzyDirectX>();
        if (!library->Initialise())
            return;
        directDraw = library->CreateDirectDraw(0);
        const HWND window = reinterpret_cast<HWND>(std::uintptr_t(0x1000));
        if (!directDraw || !directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)
            || !directDraw->SetDisplayMode(640, 480, 16, 0, 0))
            return;
        zoltAddWorldResources(ZOLT_ARTWORK_DIR);
        zoltResourcer& resources = TheResourcer();
        resources.ReadSettings();
        resources.directDraw = directDraw.get();
        ok = true;
    }

    ~World()
    {
        TheThumbDatabase().Close();
        TheDatabaseManager().Close();
        TheResourcer().Close();
        TheResourcer().directDraw = nullptr;
        directDraw.reset();
        library.reset();
        std::filesystem::remove_all(folder);
    }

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

BENCHMARK_MAIN();
