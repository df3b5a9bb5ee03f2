/*
 * Sets up and tears down the benchmark fixture. The constructor installs a headless display
 * backend, hands the library a clock that reads m_now, makes the temporary folder current and
 * points both logs at it. The destructor destroys every top-level window and runs the messages
 * that leaves before it clears the simulated drivers and the time source and restores the previous
 * folder. The three free functions build the device tables that FakeDevices answers from.
 */
#include "PivmarkFixture.h"

#include "pivmark/BenchmarkLog.h"

#include "rtzy/rtzyLog.h"

#include "platform/d3drm/D3D.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/win32/Time.h"

#include <cstdlib>

PivmarkTest::PivmarkTest()
{
    // The folder is static, so one runtime folder serves every test in the process.
    static testkit::TempFolder runtime("pivmark-runtime");
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    auto backend = std::make_unique<display::HeadlessBackend>();
    m_headless = backend.get();
    display::Install(std::move(backend));
    m_headless->SetTime(m_now);
    // The lambda captures this and reads m_now at each call, so moving m_now moves the library's
    // clock; the destructor removes it before the fixture goes away.
    SetTimeSource([this] { return m_now; });
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.Path());
    TheBenchmarkLog().SetFolder(m_folder.Path().string());
    rtzyLog::Library().SetFolder(m_folder.Path().string());
}

PivmarkTest::~PivmarkTest()
{
    // GetTopWindow is asked again after each DestroyWindow, so the loop ends only when no
    // top-level window is left.
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetTopWindow(nullptr))
        DestroyWindow(w);
    // The messages the destructions left are run while the time source and folders are still in
    // place.
    Pump();
    d3drm::SetSimulatedDrivers({});
    SetTimeSource(nullptr);
    TheBenchmarkLog().SetFolder(m_folder.Path().string());
    rtzyLog::Library().SetFolder(m_folder.Path().string());
    std::filesystem::current_path(m_previousFolder);
}

std::string PivmarkTest::LogText() const
{
    const auto bytes = m_folder.ReadFile("Mirrin.log");
    // A missing log file gives an empty string instead of failing, so a test can search the log
    // before anything was written.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void PivmarkTest::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

DirectDrawFacts MakeDirectDraw(bool primary, DWORD textureMemory, std::vector<Direct3DFacts> devices,
    std::vector<DisplayModeFacts> modes)
{
    return DirectDrawFacts { primary, textureMemory, std::move(devices), std::move(modes) };
}

Direct3DFacts SoftwareDevice(bool filtering)
{
    // Offers 16- and 32-bit depth formats and dithering, with linear filtering only when asked;
    // the final false is the field HardwareDevice sets to true.
    return { DDBD_16 | DDBD_32, filtering ? D3DPTFILTERCAPS_LINEAR : 0u, D3DPRASTERCAPS_DITHER, false };
}

Direct3DFacts HardwareDevice(bool filtering, DWORD depths)
{
    return { depths, filtering ? D3DPTFILTERCAPS_LINEAR : 0u, D3DPRASTERCAPS_DITHER, true };
}
