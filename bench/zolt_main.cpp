// The main loop of the 3D browser rendering the foyer on a 640 x 480 16-bit headless screen with
// the software device, the user walking forward and turning (target: at least 60 passes a second,
// the 99th percentile of a pass under 25 ms). The main object starts as the program starts it, on
// the generated artwork staged into the program's folder; the foyer is the building's own, the
// other places are the shell's fakes. Two viewports: the software device's own 320 x 240 and the
// whole screen. ZOLT_MAIN_PICTURE=<file.png> keeps the last frame shown,
// ZOLT_MAIN_FIRST_PICTURE=<file.png> the first, where the program starts.
#include "zolt/building/Foyer.h"
#include "zolt/shell/Main.h"
#include "zolt/shell/testing/FakePlaces.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/WorldResources.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Png.h"
#include "platform/display/VirtualKeys.h"
#include "platform/dsound/DSound.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// The settings a first run of the suite is staged with.
constexpr const char* kSettings = R"([Render]
BackClip=60.0
DirectDrawDevice=0
Direct3DDevice=0
DisplayWidth=640
DisplayHeight=480
DisplayBitDepth=16
Shading=0
BilinearFiltering=0
Dithering=0
Sound=1
[Debug]
UserAltitude=0.3
CameraAltitude=1.2
Brightness=255
[Browser]
Speed1=3.129272
Accel1=18.775632
Speed2=4.470389
Accel2=26.822334
Speed3=5.364467
Accel3=32.186802
Speed4=6.258544
Accel4=37.551264
Speed5=8.940778
Accel5=53.644668
MoveTo=5.0
Friction=1.0
)";

// Holds the walking keys: forward all the time, turning left for a while in every three seconds.
class WalkingHost final : public zoltMainHost {
public:
    bool KeyDown(int key) override
    {
        if (standing)
            return false;
        if (key == int(VK_UP))
            return true;
        return key == int(VK_LEFT) && (pass / 40) % 3 == 0;
    }
    bool FreeDiskBytes(std::uint64_t& bytes) override
    {
        bytes = 1ull << 40;
        return true;
    }
    int pass = 0;
    bool standing = false;
};

struct Browser {
    std::filesystem::path folder;
    std::unique_ptr<rtzyDirectX> library;
    zolt::testing::FakePlaceFactory places;
    WalkingHost host;
    std::unique_ptr<zoltMain> main;
    zoltFoyer* foyer = nullptr;
    DWORD now = 100000;
    bool ok = false;

    Browser()
    {
        folder = std::filesystem::temp_directory_path() / ("zolt_main_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "D" / "docs");
        win32::MakeSuiteDriveLayout((folder / "C").string());
        std::ofstream(folder / "C" / "Windows" / "zolt.ini") << kSettings;
        const std::filesystem::path program = folder / "C" / "Program Files" / "Tarvik" / "Zolt";
        std::filesystem::copy(ZOLT_ARTWORK_DIR, program,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        win32::SetDriveTable({ win32::DriveInfo { 'C', (folder / "C").string(), DRIVE_FIXED, "HARD DISK", 1 },
            win32::DriveInfo { 'D', (folder / "D").string(), DRIVE_FIXED, "HOME", 2 } });
        ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
        zolt::DebugLogFile::Process().SetFolder(folder.string());
        rtzyLog::Library().SetFolder(folder.string());
        display::Install(std::make_unique<display::HeadlessBackend>());
        dsound::SetOutput(dsound::Output::Null);
        SetTimeSource([this] { return now; });
        library = std::make_unique<rtzyDirectX>();
        zoltAddWorldResources(program.string());
        zoltResourcer& resources = TheResourcer();
        resources.ReadSettings();
        TheDatabaseManager().Init();
        main = std::make_unique<zoltMain>(places, host);
        main->library = library.get();
        if (main->Start(reinterpret_cast<HWND>(std::uintptr_t(0x1000))) != kStartOk)
            return;
        // The building's foyer in place of the fake one.
        auto made = std::make_unique<zoltFoyer>();
        if (!made->Create(main.get(), 22.4375f, 0.0f, 2.5f))
            return;
        made->Show();
        foyer = made.get();
        main->AddScene(made.release());
        // No first-run dialog over the view.
        main->overlayState.skillModeDialogPending = false;
        ok = true;
        if (const char* picture = std::getenv("ZOLT_MAIN_FIRST_PICTURE")) {
            host.standing = true;
            Pass();
            host.standing = false;
            const display::Display& screen = display::Get();
            display::WritePng(picture, screen.LastFrame().data(), screen.LastFrameWidth(), screen.LastFrameHeight());
        }
    }

    ~Browser()
    {
        if (const char* picture = std::getenv("ZOLT_MAIN_PICTURE")) {
            const display::Display& screen = display::Get();
            display::WritePng(picture, screen.LastFrame().data(), screen.LastFrameWidth(), screen.LastFrameHeight());
        }
        if (main)
            main->Close();
        main.reset();
        TheSoundManager().Close();
        TheDatabaseManager().Close();
        library.reset();
        SetTimeSource(nullptr);
        if (!std::getenv("ZOLT_MAIN_KEEP"))
            std::filesystem::remove_all(folder);
    }

    // One pass: the clock moves on by the loop's interval so that every call is a pass.
    void Pass()
    {
        now += zoltMain::kTickInterval;
        ++host.pass;
        main->Tick();
    }
};

Browser& TheBrowser()
{
    static Browser browser;
    return browser;
}

void RunPasses(benchmark::State& state, int viewportSize)
{
    Browser& browser = TheBrowser();
    if (!browser.ok) {
        state.SkipWithError("the main object did not start");
        return;
    }
    browser.main->SetViewport(viewportSize);
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        browser.Pass();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double p99 = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
    state.counters["passes_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p99_ms"] = p99;
}

void BM_MainLoopFoyerSoftwareViewport(benchmark::State& state)
{
    RunPasses(state, 2);
}
void BM_MainLoopFoyerFullScreen(benchmark::State& state)
{
    RunPasses(state, 0);
}

} // namespace

BENCHMARK(BM_MainLoopFoyerSoftwareViewport)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_MainLoopFoyerFullScreen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
