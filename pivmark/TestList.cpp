/*
 * Finds candidate configurations and turns them into tests. BuildTestList enumerates each
 * DirectDraw device in turn into the shared candidate list. It then notes that device's last
 * software and hardware candidates at 640 x 480 and at 800 x 600 and appends their tests in that
 * order. ConsiderMode reopens the device for every mode it judges. It drops modes that are not
 * 16-bit, fall outside 640 to 800 by 480 to 600, or are too large for a hardware device's memory.
 */
#include "pivmark/TestList.h"

#include "pivmark/BenchmarkLog.h"
#include "pivmark/VideoBudget.h"

#include "platform/d3drm/D3D.h"

#include <cstddef>

namespace {

// One mode of device (dd, d3d); false stops the enumeration of the device's modes.
bool ConsiderMode(BenchmarkDevices& devices, int dd, std::size_t d3d, const DisplayModeFacts& mode,
    std::vector<BenchmarkConfig>& candidates)
{
    BenchmarkLog("\r\nStart EnumModesCallback...");
    DirectDrawFacts facts;
    // Opened again for each mode; a failure stops this Direct3D device's modes, and the outer loop
    // moves on to the next.
    const DeviceOpening opening = devices.Open(dd, facts);
    if (opening == DeviceOpening::NoDirectDraw) {
        BenchmarkLog("\r\nCan't create DD4");
        return false;
    }
    if (opening == DeviceOpening::NoDirect3D || d3d >= facts.devices.size()) {
        BenchmarkLog("\r\nCan't create D3D");
        return false;
    }
    const Direct3DFacts& device = facts.devices[d3d];
    const int zDepth = ZDepthOf(device.zBufferDepths);
    BenchmarkLog("\r\nZDepth=%d", zDepth);
    const std::int64_t budget = TextureBudget(facts.primary && device.hardware, devices.Screen(), facts.textureMemory);
    const std::int64_t needed = NeededVideoMemory(zDepth, mode);
    BenchmarkLog("\r\nVideo Mem=%d, Total=%d", int(needed), int(budget));
    // Only hardware devices are held to the memory budget; a software device passes whatever its
    // mode needs.
    if (device.hardware && needed > budget)
        return true;
    BenchmarkLog("\r\nVideo Memory OK");
    if (mode.bpp != 16)
        return true;
    BenchmarkLog("\r\n16 bpp OK");
    if (mode.width < 640 || mode.width > 800 || mode.height < 480 || mode.height > 600)
        return true;
    BenchmarkLog("\r\nDimensions etc OK");
    BenchmarkConfig candidate { dd, int(d3d), 0, mode.width, mode.height, 16, 0.0 };
    // Any line filtering capability counts as bilinear support.
    if (device.lineFilterCaps != 0)
        candidate.flags |= kBenchmarkFiltering;
    if (device.lineRasterCaps & D3DPRASTERCAPS_DITHER)
        candidate.flags |= kBenchmarkDither;
    if (device.hardware)
        candidate.flags |= kBenchmarkHardware;
    candidates.push_back(candidate);
    return true;
}

// The tests of one noted candidate: bilinear off, then on where the device filters.
void AppendTests(const BenchmarkConfig* candidate, std::vector<BenchmarkConfig>& tests)
{
    if (candidate == nullptr)
        return;
    BenchmarkConfig test = *candidate;
    // Only the hardware bit is kept, so the filtering and dither bits are cleared and each
    // candidate's first test runs with filtering off.
    test.flags &= kBenchmarkHardware;
    test.fps = 0.0;
    tests.push_back(test);
    if (candidate->flags & kBenchmarkFiltering) {
        test.flags |= kBenchmarkFiltering;
        tests.push_back(test);
    }
}

} // namespace

void EnumerateDevice(BenchmarkDevices& devices, int dd, std::vector<BenchmarkConfig>& candidates)
{
    DirectDrawFacts facts;
    if (devices.Open(dd, facts) != DeviceOpening::Opened)
        return;
    for (std::size_t d3d = 0; d3d < facts.devices.size(); ++d3d) {
        BenchmarkLog("\r\nMode = %d, %d", dd, int(d3d));
        for (const DisplayModeFacts& mode : facts.modes)
            if (!ConsiderMode(devices, dd, d3d, mode, candidates))
                break;
    }
}

std::vector<BenchmarkConfig> BuildTestList(BenchmarkDevices& devices, std::vector<BenchmarkConfig>& candidates)
{
    std::vector<BenchmarkConfig> tests;
    const int count = devices.DirectDrawCount();
    for (int dd = 0; dd < count; ++dd) {
        EnumerateDevice(devices, dd, candidates);
        const BenchmarkConfig* software640 = nullptr;
        const BenchmarkConfig* software800 = nullptr;
        const BenchmarkConfig* hardware640 = nullptr;
        const BenchmarkConfig* hardware800 = nullptr;
        // The list holds every device enumerated so far, so other devices' candidates are skipped;
        // when two candidates share a size, the later one is noted.
        for (const BenchmarkConfig& c : candidates) {
            BenchmarkLog("\r\nDD=%d, D3D=%d, width=%d, Hardware=%d, bpp=%d, Bi-Linear=%d", c.dd, c.d3d, c.width,
                (c.flags & kBenchmarkHardware) ? 1 : 0, c.bpp, (c.flags & kBenchmarkFiltering) ? 1 : 0);
            if (c.dd != dd)
                continue;
            const bool hardware = (c.flags & kBenchmarkHardware) != 0;
            if (c.width == 640 && c.height == 480)
                (hardware ? hardware640 : software640) = &c;
            else if (c.width == 800 && c.height == 600)
                (hardware ? hardware800 : software800) = &c;
        }
        // The pointers are used before the next enumeration can grow the vector. For example,
        // software 640 and 800 with filtering and hardware 640 without give five tests: software
        // 640 off and on, 800 off and on, then hardware 640 off.
        for (const BenchmarkConfig* noted : { software640, software800, hardware640, hardware800 })
            AppendTests(noted, tests);
    }
    return tests;
}
