// Runs the display benchmark as the settings program does and prints its answer.
//   tarvik-pivmark-run [--folder F] [--single DD D3D WIDTH HEIGHT BILINEAR] [--shots FOLDER] [--windowed]
// F holds "Artwork_pivmark" and "lj1_mockup.model" (build/art/Pivmark; the current folder when
// not given). The logs go where the programs keep theirs, the browser's folder on the suite's
// drive, as when the settings program runs the benchmark. --single measures one configuration
// for one turn of the camera (a key, a click or a request to end stops it sooner). --shots saves
// a picture of the screen each second. TARVIK_DISPLAY=headless runs without a screen.

#include "pivmark/Pivmark.h"

#include "pivmark/BenchmarkLog.h"
#include "pivmark/BenchmarkWnd.h"

#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The folder the settings program and the benchmark write their logs into.
constexpr const char* kProgramFolder = "C:\\Program Files\\Tarvik\\Zolt";
constexpr double kFullTurn = 6.2831853;

// The logs go to the programs' folder (made when the suite is not staged yet); nothing changes
// when the suite's drive cannot be reached, and they stay in the current folder.
void LogWhereTheProgramsLog()
{
    const auto folder = win32::HostPathOf(kProgramFolder, win32::PathAccess::Write);
    if (!folder)
        return;
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error)
        return;
    TheBenchmarkLog().SetFolder(*folder);
    rtzyLog::Library().SetFolder(*folder);
}

int Usage(const char* program)
{
    std::fprintf(stderr,
        "usage: %s [--folder F] [--single DD D3D WIDTH HEIGHT BILINEAR] [--shots FOLDER] [--windowed]\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    std::string shots;
    bool single = false;
    int settings[5] = {};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc)
            folder = argv[++i];
        else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
            shots = argv[++i];
        else if (std::strcmp(argv[i], "--windowed") == 0)
            setenv("TARVIK_WINDOWED", "1", 1);
        else if (std::strcmp(argv[i], "--single") == 0 && i + 5 < argc) {
            single = true;
            for (int& value : settings)
                value = std::atoi(argv[++i]);
        } else
            return Usage(argv[0]);
    }
    std::error_code error;
    if (!folder.empty())
        std::filesystem::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "pivmark: cannot reach %s\n", folder.c_str());
        return 1;
    }
    const char* choice = std::getenv("TARVIK_DISPLAY");
    if ((choice == nullptr || std::strcmp(choice, "headless") != 0) && !display::InstallWindow()) {
        std::fprintf(stderr, "pivmark: no display can be opened here\n");
        return 1;
    }

    LogWhereTheProgramsLog();
    CBenchmarkWnd* const benchmark = InitialisePivmark();
    if (benchmark == nullptr) {
        std::fprintf(stderr, "pivmark: the benchmark's window cannot be made\n");
        return 1;
    }
    if (single)
        Start(settings[0], settings[1], settings[2], settings[3], 16, settings[4] != 0);
    else
        Start();
    const DWORD started = timeGetTime();
    int shot = 0;
    bool quit = false;
    while (!quit) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The window closed by the system, or the process asked to end.
            if (msg.message == WM_QUIT)
                quit = true;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (Idle())
            break;
        // One configuration is measured over one turn, as each test of an automatic run is.
        if (single && benchmark->TurnAngle() > kFullTurn)
            benchmark->StopTest();
        if (!shots.empty() && timeGetTime() - started >= DWORD(shot + 1) * 1000) {
            ++shot;
            char name[64];
            std::snprintf(name, sizeof name, "/pivmark_%02d.png", shot);
            display::Get().Screenshot(shots + name);
        }
    }
    int dd = 0, d3d = 0, width = 0, height = 0, bpp = 0;
    bool bilinear = false, hardware = false;
    double fps = 0;
    const bool answered = GetConfiguration(dd, d3d, width, height, bpp, bilinear, hardware, fps);
    CleanUp();
    if (!answered) {
        std::printf("no configuration\n");
        return 3;
    }
    std::printf("DirectDraw %d, Direct3D %d, %dx%d %dbit, bilinear %s, hardware %s, %.2f frames/second\n", dd, d3d,
        width, height, bpp, bilinear ? "on" : "off", hardware ? "yes" : "no", fps);
    // The gauge shows the rate of each moment; the answer is the average, which the benchmark
    // never lets go above its cap, so a faster display reads as the cap.
    if (fps >= kBenchmarkFpsCap)
        std::printf("(the benchmark counts at most %.0f frames/second: this display is at least that fast)\n",
            kBenchmarkFpsCap);
    return 0;
}
