// The film strip over the generated artwork, open to paste with ten clips. A frame at rest is one
// colour-keyed copy of the strip and its six buttons (target: under 1 ms); a frame after a click,
// a scroll step or a new clip paints the frames and clips into the strip again (target: under
// 5 ms, a fifth of the 25 ms tick).
#include "fslib/PlatformTypes.h"

#include "bench/stage/HeadlessStage.h"

#include "zolt/building/FilmControl.h"

#include "zolt/shell/Cursor.h"
#include "zolt/shell/PanelSounds.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/WorldResources.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"

#include "platform/gdi/Gdi.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class SilentSounds final : public zoltPanelSounds {
public:
    void Play(std::string_view, zoltMessageTarget*, int, bool) override { }
    void Stop(std::string_view) override { }
    void Release(MsgObject) override { }
};

struct Strip {
    bench::HeadlessStage stage { "zolt_film_bench" };
    zoltCursor pointer;
    SilentSounds sounds;
    std::unique_ptr<zoltFilmControl> film;
    bool ok = false;

    Strip()
    {
        const std::filesystem::path& folder = stage.Folder();
        std::filesystem::create_directories(folder / "D" / "Files");
        for (int i = 0; i < 10; ++i)
            std::ofstream(folder / "D" / "Files" / ("A letter to a friend " + std::to_string(i) + ".txt")) << "x";
        if (!stage.StartDevice({ win32::DriveInfo { 'D', (folder / "D").string(), DRIVE_FIXED, "DATA", 2 } })
            || !stage.MakeBackSurface() || !stage.LoadArtwork())
            return;
        stage.OpenDatabase();
        // The archive lives beside the program; the film picture comes from the artwork's folder.
        film = std::make_unique<zoltFilmControl>();
        ::SetCurrentDirectory("E:\\");
        const bool created = film->Create(nullptr, &pointer, &sounds);
        ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
        if (!created)
            return;
        film->Open(zoltFilmControl::kModeCopy);
        for (int i = 0; i < 10; ++i) {
            CFileElement* file = nullptr;
            const CString path = ("D:\\Files\\A letter to a friend " + std::to_string(i) + ".txt").c_str();
            if (TheDatabaseManager().GetRoot()->FindPath(path, file) != 0 || file == nullptr
                || !film->AddToFilm(file->GetKey()))
                return;
        }
        film->Open(zoltFilmControl::kModePaste);
        for (int i = 0; i < 100; ++i)
            film->Tick();
        // The strip must really reach the screen for the timings to mean anything.
        stage.back->FillRect(0x123456, 0, 0, 640, 480);
        const COLORREF before = PixelAt(45, film->y + 50);
        film->Draw(stage.back.get(), 0, 0);
        ok = film->x == 0 && !film->IsScrolling() && PixelAt(45, film->y + 50) != before;
    }

    COLORREF PixelAt(int x, int y)
    {
        HDC dc = nullptr;
        if (!stage.back->GetDC(&dc))
            return CLR_INVALID;
        const COLORREF colour = GetPixel(dc, x, y);
        stage.back->ReleaseDC(dc);
        return colour;
    }
};

Strip& TheStrip()
{
    static Strip strip;
    return strip;
}

void BM_FilmFrameAtRest(benchmark::State& state)
{
    Strip& strip = TheStrip();
    if (!strip.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    strip.film->Draw(strip.stage.back.get(), 0, 0);
    for (auto _ : state)
        strip.film->Draw(strip.stage.back.get(), 0, 0);
}
BENCHMARK(BM_FilmFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_FilmFrameRendered(benchmark::State& state)
{
    Strip& strip = TheStrip();
    if (!strip.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        strip.film->Invalidate();
        strip.film->Draw(strip.stage.back.get(), 0, 0);
    }
}
BENCHMARK(BM_FilmFrameRendered)->Unit(benchmark::kMicrosecond);

} // namespace
