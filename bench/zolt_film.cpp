// The film strip over the generated artwork, open to paste with ten clips. A frame at rest is one
// colour-keyed copy of the strip and its six buttons (target: under 1 ms); a frame after a click,
// a scroll step or a new clip paints the frames and clips into the strip again (target: under
// 5 ms, a fifth of the 25 ms tick).
#include "fslib/PlatformTypes.h"

#include "zolt/building/FilmControl.h"

#include "zolt/common/DebugLog.h"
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
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/display/Headless.h"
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
    std::filesystem::path folder;
    std::unique_ptr<rtzyDirectX> library;
    std::unique_ptr<rtzyDirectDraw4> directDraw;
    std::unique_ptr<rtzyDirectDrawSurface4> back;
    zoltCursor pointer;
    SilentSounds sounds;
    std::unique_ptr<zoltFilmControl> film;
    bool ok = false;

    Strip()
    {
        folder = std::filesystem::temp_directory_path() / ("zolt_film_bench_" + std::to_string(::getpid()));
        win32::MakeSuiteDriveLayout((folder / "C").string());
        std::filesystem::create_directories(folder / "D" / "Files");
        for (int i = 0; i < 10; ++i)
            std::ofstream(folder / "D" / "Files" / ("A letter to a friend " + std::to_string(i) + ".txt")) << "x";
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
        TheResourcer().ReadSettings();
        TheResourcer().directDraw = directDraw.get();
        ::SetCurrentDirectory("E:\\");
        if (!back || !TheResourcer().Load())
            return;
        ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
        zoltConfig.Reset();
        TheDatabaseManager().Init();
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
        back->FillRect(0x123456, 0, 0, 640, 480);
        const COLORREF before = PixelAt(45, film->y + 50);
        film->Draw(back.get(), 0, 0);
        ok = film->x == 0 && !film->IsScrolling() && PixelAt(45, film->y + 50) != before;
    }

    COLORREF PixelAt(int x, int y)
    {
        HDC dc = nullptr;
        if (!back->GetDC(&dc))
            return CLR_INVALID;
        const COLORREF colour = GetPixel(dc, x, y);
        back->ReleaseDC(dc);
        return colour;
    }

    ~Strip()
    {
        film.reset();
        TheDatabaseManager().Close();
        TheResourcer().Close();
        TheResourcer().directDraw = nullptr;
        back.reset();
        directDraw.reset();
        library.reset();
        std::filesystem::remove_all(folder);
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
    strip.film->Draw(strip.back.get(), 0, 0);
    for (auto _ : state)
        strip.film->Draw(strip.back.get(), 0, 0);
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
        strip.film->Draw(strip.back.get(), 0, 0);
    }
}
BENCHMARK(BM_FilmFrameRendered)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
