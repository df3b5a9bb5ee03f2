// The map panel over the generated artwork, on a drive of 1,000 folders (ten of a hundred
// sub-folders each) and a folder of 500 files. A frame of the panel at rest costs one copy per
// map and the arrows (target: under 1 ms); a frame while a map slides draws that map's view again
// (target: under 5 ms, a fifth of the 25 ms tick); a click on the drive follows it in the folder
// and corridor maps, reading the whole folder tree (reported, no target: it happens on a click).
#include "fslib/PlatformTypes.h"

#include "zolt/building/MapControl.h"
#include "zolt/building/MapResources.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/WorldResources.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct Panel {
    std::filesystem::path folder;
    std::unique_ptr<rtzyDirectX> library;
    std::unique_ptr<rtzyDirectDraw4> directDraw;
    std::unique_ptr<rtzyDirectDrawSurface4> back;
    std::unique_ptr<zoltMapControl> map;
    CFileElement* drive = nullptr;
    LONG filesKey = -1;
    bool ok = false;

    Panel()
    {
        folder = std::filesystem::temp_directory_path() / ("zolt_maps_bench_" + std::to_string(::getpid()));
        win32::MakeSuiteDriveLayout((folder / "C").string());
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 100; ++j)
                std::filesystem::create_directories(
                    folder / "D" / ("Folder " + std::to_string(i)) / ("Sub folder " + std::to_string(j)));
        std::filesystem::create_directories(folder / "D" / "Files");
        for (int i = 0; i < 500; ++i)
            std::ofstream(folder / "D" / "Files" / ("A document of mine " + std::to_string(i) + ".txt")) << "x";
        win32::SetDriveTable({ win32::DriveInfo { 'C', (folder / "C").string(), DRIVE_FIXED, "HARD DISK", 1 },
            win32::DriveInfo { 'D', (folder / "D").string(), DRIVE_FIXED, "DATA", 2 },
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
        DDSURFACEDESC2 desc {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 640;
        desc.dwHeight = 480;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        back = directDraw->CreateSurface(desc);
        zoltAddWorldResources(ZOLT_ARTWORK_DIR);
        zoltAddMapResources(ZOLT_ARTWORK_DIR);
        TheResourcer().ReadSettings();
        TheResourcer().directDraw = directDraw.get();
        ::SetCurrentDirectory("E:\\");
        if (!back || !TheResourcer().Load())
            return;
        ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
        zoltConfig.Reset();
        TheDatabaseManager().Init();
        drive = TheDatabaseManager().GetDrive(1);
        CFileElement* files = nullptr;
        if (drive == nullptr || TheDatabaseManager().GetRoot()->FindPath("D:\\Files", files) != 0 || !files)
            return;
        filesKey = files->GetKey();
        map = std::make_unique<zoltMapControl>();
        if (!map->Create(nullptr, directDraw.get()))
            return;
        map->SetShown(true);
        for (int i = 0; i < 40; ++i)
            map->Draw(back.get(), 0, 0);
        ok = map->y == zoltMapControl::kShownY;
    }

    ~Panel()
    {
        map.reset();
        TheDatabaseManager().Close();
        TheResourcer().Close();
        TheResourcer().directDraw = nullptr;
        back.reset();
        directDraw.reset();
        library.reset();
        std::filesystem::remove_all(folder);
    }
};

Panel& ThePanel()
{
    static Panel panel;
    return panel;
}

void BM_MapPanelFrameAtRest(benchmark::State& state)
{
    Panel& panel = ThePanel();
    if (!panel.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    panel.map->SetElement(panel.filesKey, true);
    panel.map->Draw(panel.back.get(), 0, 0);
    for (auto _ : state)
        panel.map->Draw(panel.back.get(), 0, 0);
}
BENCHMARK(BM_MapPanelFrameAtRest)->Unit(benchmark::kMicrosecond);

// Every frame one map is dirty: the folder tree, or the corridor of 500 files.
void BM_MapPanelFrameRedrawn(benchmark::State& state)
{
    Panel& panel = ThePanel();
    if (!panel.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    panel.map->SetElement(panel.filesKey, true);
    zoltMap2D& map = state.range(0) == 0 ? static_cast<zoltMap2D&>(panel.map->folderMap)
                                         : static_cast<zoltMap2D&>(panel.map->corridorMap);
    for (auto _ : state) {
        map.dirty = true;
        panel.map->Draw(panel.back.get(), 0, 0);
    }
}
BENCHMARK(BM_MapPanelFrameRedrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A click on the drive: its 1,010 folders listed for the folder map, its files for the corridor.
void BM_MapPanelFollowDrive(benchmark::State& state)
{
    Panel& panel = ThePanel();
    if (!panel.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state)
        panel.map->MessagePump(CMDMSG_DRIVEMAP, CMDDATA_MAP_PICK, panel.drive);
    state.counters["folders"] = panel.map->folderMap.view.GetCount();
}
BENCHMARK(BM_MapPanelFollowDrive)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
