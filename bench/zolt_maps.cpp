// The map panel over the generated artwork, on a drive of 1,000 folders (ten of a hundred
// sub-folders each) and a folder of 500 files. A frame of the panel at rest costs one copy per
// map and the arrows (target: under 1 ms); a frame while a map slides draws that map's view again
// (target: under 5 ms, a fifth of the 25 ms tick); a click on the drive follows it in the folder
// and corridor maps, reading the whole folder tree (reported, no target: it happens on a click).
#include "fslib/PlatformTypes.h"

#include "bench/stage/HeadlessStage.h"

#include "zolt/building/MapControl.h"
#include "zolt/building/MapResources.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/WorldResources.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"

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
    bench::HeadlessStage stage { "zolt_maps_bench" };
    std::unique_ptr<zoltMapControl> map;
    CFileElement* drive = nullptr;
    LONG filesKey = -1;
    bool ok = false;

    Panel()
    {
        const std::filesystem::path& folder = stage.Folder();
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 100; ++j)
                std::filesystem::create_directories(
                    folder / "D" / ("Folder " + std::to_string(i)) / ("Sub folder " + std::to_string(j)));
        std::filesystem::create_directories(folder / "D" / "Files");
        for (int i = 0; i < 500; ++i)
            std::ofstream(folder / "D" / "Files" / ("A document of mine " + std::to_string(i) + ".txt")) << "x";
        if (!stage.StartDevice({ win32::DriveInfo { 'D', (folder / "D").string(), DRIVE_FIXED, "DATA", 2 } })
            || !stage.MakeBackSurface() || !stage.LoadArtwork([] { zoltAddMapResources(ZOLT_ARTWORK_DIR); }))
            return;
        stage.OpenDatabase();
        drive = TheDatabaseManager().GetDrive(1);
        CFileElement* files = nullptr;
        if (drive == nullptr || TheDatabaseManager().GetRoot()->FindPath("D:\\Files", files) != 0 || !files)
            return;
        filesKey = files->GetKey();
        map = std::make_unique<zoltMapControl>();
        if (!map->Create(nullptr, stage.directDraw.get()))
            return;
        map->SetShown(true);
        for (int i = 0; i < 40; ++i)
            map->Draw(stage.back.get(), 0, 0);
        ok = map->y == zoltMapControl::kShownY;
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
    panel.map->Draw(panel.stage.back.get(), 0, 0);
    for (auto _ : state)
        panel.map->Draw(panel.stage.back.get(), 0, 0);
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
        panel.map->Draw(panel.stage.back.get(), 0, 0);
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
