/*
 * Holds one benchmark window object in a function-local static and forwards the host's calls to
 * it; every call tolerates the object being absent.
 */
#include "pivmark/Pivmark.h"

#include "pivmark/BenchmarkTestScene.h"
#include "pivmark/BenchmarkWnd.h"
#include "pivmark/LibraryDevices.h"

#include "rtzy/rtzyDirectX.h"

#include <memory>

namespace {

std::unique_ptr<CBenchmarkWnd>& TheBenchmarkWindow()
{
    static std::unique_ptr<CBenchmarkWnd> window;
    return window;
}

} // namespace

CBenchmarkWnd* InitialisePivmark()
{
    // The object before this one gives the display back first.
    TheBenchmarkWindow().reset();
    // A library that is already current is used; otherwise the global theDirectX.
    rtzyDirectX* library = rtzyDirectX::Current() != nullptr ? rtzyDirectX::Current() : &theDirectX;
    library->Initialise();
    auto window = std::make_unique<CBenchmarkWnd>(std::make_unique<LibraryDevices>(*library),
        std::make_unique<BenchmarkTestScene>(*library));
    // Without its window the benchmark cannot run; the host learns it from the null answer.
    if (!window->CreateBenchmarkWindow())
        return nullptr;
    // Stored only once its window exists, so after a failed initialisation the slot stays empty
    // and the other calls do nothing.
    TheBenchmarkWindow() = std::move(window);
    return TheBenchmarkWindow().get();
}

void Start()
{
    if (auto& window = TheBenchmarkWindow())
        window->StartAll();
}

void Start(int dd, int d3d, int width, int height, int bpp, bool bilinear)
{
    if (auto& window = TheBenchmarkWindow())
        window->StartMode(dd, d3d, width, height, bpp, bilinear);
}

bool Idle()
{
    auto& window = TheBenchmarkWindow();
    // With no object Idle answers true at once, so a host's idle loop ends rather than waiting.
    return window == nullptr || window->IdleStep();
}

bool GetConfiguration(int& dd, int& d3d, int& width, int& height, int& bpp, bool& bilinear, bool& hardware,
    double& fps)
{
    auto& window = TheBenchmarkWindow();
    const auto result = window ? window->GetResult() : std::nullopt;
    if (!result)
        return false;
    dd = result->dd;
    d3d = result->d3d;
    width = result->width;
    height = result->height;
    bpp = result->bpp;
    // The flags word is split into the host's two booleans; the dither flag is not passed on.
    bilinear = (result->flags & kBenchmarkFiltering) != 0;
    hardware = (result->flags & kBenchmarkHardware) != 0;
    fps = result->fps;
    return true;
}

void CleanUp()
{
    TheBenchmarkWindow().reset();
}
