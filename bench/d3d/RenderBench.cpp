// The corridor (bench/d3d/Corridor.h: about 5,000 textured, lit triangles, 16-bit frame and depth
// buffer, bilinear filtering) drawn by the project's renderer at three display sizes on one and on
// several render threads, against Mesa's llvmpipe with one raster thread (ours on one) in the same
// run; and the time of one pick.

#include "bench/stage/RunBenchmarks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/d3d/Corridor.h"
#include "platform/d3drm/D3DRM.h"
#include "platform/d3drm/RenderThreads.h"
#ifdef TARVIK_BENCH_LLVMPIPE
#include "bench/d3d/LlvmpipeCorridor.h"
#endif

namespace {

// Wraps Boards pixels in a D3DRMIMAGE. buffer1 points into pixels, so a copied Image would still
// point at the source's pixels.
struct Image {
    explicit Image(const std::uint32_t colours[2])
        : pixels(corridor::Boards(corridor::kTextureSize, colours[0], colours[1]))
    {
        image.width = image.height = corridor::kTextureSize;
        image.depth = 32;
        image.rgb = 1;
        // 32-bit pixels: 128 * 4 = 512 bytes per row; the masks read 0x00RRGGBB words.
        image.bytes_per_line = corridor::kTextureSize * 4;
        image.buffer1 = pixels.data();
        image.red_mask = 0xFF0000, image.green_mask = 0xFF00, image.blue_mask = 0xFF;
    }
    std::vector<std::uint32_t> pixels;
    D3DRMIMAGE image;
};

// Builds one mesh group of quads in the side's own plane; the side's frame later places it in the
// scene.
com::Ptr<IDirect3DRMMesh> Grid(IDirect3DRM3* rm, const corridor::Side& s, IDirect3DRMTexture3* tex)
{
    IDirect3DRMMesh* mesh = nullptr;
    rm->CreateMesh(&mesh);
    std::vector<unsigned> quads = corridor::GridQuads(s);
    std::vector<corridor::GridVertex> grid = corridor::GridVertices(s);
    D3DRMGROUPINDEX g;
    // For the floor (nx 8, ny 80) this is 9 * 81 = 729 vertices and 640 faces of 4 corners; the
    // four sides give 2,560 quads, or 5,120 triangles.
    mesh->AddGroup(static_cast<unsigned>(grid.size()), static_cast<unsigned>(quads.size() / 4), 4, quads.data(), &g);
    std::vector<D3DRMVERTEX> v(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        v[i].position = { grid[i].x, grid[i].y, 0 };
        // Every vertex has the -z normal, the same normal the llvmpipe version gives its surfaces.
        v[i].normal = { 0, 0, -1 };
        v[i].tu = grid[i].u;
        v[i].tv = grid[i].v;
    }
    mesh->SetVertices(g, 0, static_cast<unsigned>(v.size()), v.data());
    mesh->SetGroupTexture(g, tex);
    mesh->SetGroupQuality(g, D3DRMRENDER_GOURAUD);
    return com::Ptr<IDirect3DRMMesh>(mesh);
}

// The same corridor built through the retained-mode interfaces. Members are destroyed in reverse
// order, so the textures, viewport and rm go before the Images whose pixels the textures were made
// from.
struct Corridor {
    Corridor(int width, int height)
        : wall(corridor::kWall)
        , floorArt(corridor::kFloor)
    {
        IDirect3DRM* base = nullptr;
        Direct3DRMCreate(&base);
        void* p = nullptr;
        base->QueryInterface(IID_IDirect3DRM3, &p);
        base->Release();
        rm = com::Ptr<IDirect3DRM3>(static_cast<IDirect3DRM3*>(p));
        // 5:6:5 pixels with a 16-bit depth buffer, the same formats as the OSMesa context.
        surface = std::make_shared<d3drm::MemoryRenderSurface>(width, height, d3drm::PixelLayout::RGB565, 16);
        IDirect3DRMDevice3* d = nullptr;
        rm->CreateDeviceFromRenderSurface(surface, &d);
        device = com::Ptr<IDirect3DRMDevice3>(d);
        device->SetQuality(D3DRMRENDER_GOURAUD);
        device->SetTextureQuality(D3DRMTEXTURE_LINEAR);
        IDirect3DRMFrame3* f = nullptr;
        rm->CreateFrame(nullptr, &f);
        scene = com::Ptr<IDirect3DRMFrame3>(f);
        // The camera is a child of scene, so its position is given in scene coordinates.
        rm->CreateFrame(scene.get(), &f);
        camera = com::Ptr<IDirect3DRMFrame3>(f);
        camera->SetPosition(nullptr, corridor::kCamera[0], corridor::kCamera[1], corridor::kCamera[2]);
        IDirect3DRMViewport2* v = nullptr;
        rm->CreateViewport(device.get(), camera.get(), 0, 0, width, height, &v);
        viewport = com::Ptr<IDirect3DRMViewport2>(v);
        viewport->SetFront(corridor::kFront);
        viewport->SetBack(corridor::kBack);
        // Front, back and field use the same constants as glFrustum in the llvmpipe version, so
        // both draw the same view.
        viewport->SetField(corridor::kField);
        IDirect3DRMTexture3* t = nullptr;
        rm->CreateTexture(&wall.image, &t);
        wallTex = com::Ptr<IDirect3DRMTexture3>(t);
        rm->CreateTexture(&floorArt.image, &t);
        floorTex = com::Ptr<IDirect3DRMTexture3>(t);
        for (const corridor::Side& s : corridor::kSides) {
            IDirect3DRMFrame3* side = nullptr;
            rm->CreateFrame(scene.get(), &side);
            side->SetPosition(nullptr, s.x, s.y, 0);
            // Direction (dx, dy, 0) and up (ux, uy, uz) are the z and y axes the llvmpipe version
            // builds its surfaces from.
            side->SetOrientation(nullptr, s.dx, s.dy, 0, s.ux, s.uy, s.uz);
            side->AddVisual(Grid(rm.get(), s, s.floor ? floorTex.get() : wallTex.get()).get());
            side->Release();
        }
        IDirect3DRMLight* l = nullptr;
        // Ambient light of 0.3 per channel, attached to the whole scene.
        rm->CreateLightRGB(D3DRMLIGHT_AMBIENT, corridor::kAmbient, corridor::kAmbient, corridor::kAmbient, &l);
        scene->AddLight(l);
        l->Release();
        for (float z : corridor::kLampZ) {
            IDirect3DRMFrame3* lamp = nullptr;
            rm->CreateFrame(scene.get(), &lamp);
            // One point lamp per kLampZ entry at ceiling height, each with the same linear falloff
            // as GL_LINEAR_ATTENUATION.
            lamp->SetPosition(nullptr, 0, corridor::kLampY, z);
            rm->CreateLightRGB(D3DRMLIGHT_POINT, corridor::kLamp[0], corridor::kLamp[1], corridor::kLamp[2], &l);
            l->SetLinearAttenuation(corridor::kLampLinear);
            lamp->AddLight(l);
            l->Release();
            lamp->Release();
        }
    }
    // Every other frame's camera stands a millimetre aside, as while walking: a view at rest would
    // be shown again without being drawn. The first frame, and every other one after it, is seen
    // from the corridor's camera.
    void Draw()
    {
        // aside starts true, so the first call flips it to false and draws from the corridor's own
        // camera.
        aside = !aside;
        camera->SetPosition(nullptr, corridor::kCamera[0] + (aside ? kAside : 0.0f), corridor::kCamera[1],
            corridor::kCamera[2]);
        viewport->Clear(D3DRMCLEAR_ALL);
        viewport->Render(scene.get());
        // Update presents the frame to the memory surface.
        device->Update();
    }
    static constexpr float kAside = 0.001f;
    bool aside = true;
    Image wall, floorArt;
    com::Ptr<IDirect3DRM3> rm;
    std::shared_ptr<d3drm::MemoryRenderSurface> surface;
    com::Ptr<IDirect3DRMDevice3> device;
    com::Ptr<IDirect3DRMFrame3> scene, camera;
    com::Ptr<IDirect3DRMViewport2> viewport;
    com::Ptr<IDirect3DRMTexture3> wallTex, floorTex;
};

// Arguments: width, height, render threads.
void BM_RenderCorridor(benchmark::State& state)
{
    // Sets the process-wide render thread count before the renderer is built; it is reset to 1 at
    // the end so later benchmarks run on one thread.
    d3drm::SetRenderThreads(static_cast<int>(state.range(2)));
    Corridor c(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        c.Draw();
    // kIsRate divides the iteration count by elapsed time, giving frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = c.viewport->LastTriangleCount();
    // If the alternating camera did not force a fresh render, the timing would not measure
    // drawing, so the run is marked failed.
    if (c.viewport->LastRenderReused())
        state.SkipWithError("the view was shown again instead of drawn");
    d3drm::SetRenderThreads(1);
}
// Nine cases: 640 by 480 on 1, 2, 4 and 8 threads, plus two sizes at 1024 by 768 and three at 1920
// by 1080. Real time is used because CPU time of the calling thread would miss work done on render
// threads.
BENCHMARK(BM_RenderCorridor)
    ->ArgsProduct({ { 640 }, { 480 }, { 1, 2, 4, 8 } })
    ->Args({ 1024, 768, 1 })
    ->Args({ 1024, 768, 8 })
    ->Args({ 1920, 1080, 1 })
    ->Args({ 1920, 1080, 4 })
    ->Args({ 1920, 1080, 8 })
    ->ArgNames({ "w", "h", "threads" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef TARVIK_BENCH_LLVMPIPE
// Both renderers take turns frame by frame, so that a busy machine slows both alike.
void BM_CorridorVsLlvmpipe(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    // One thread for ours, to match llvmpipe's single raster thread.
    d3drm::SetRenderThreads(1);
    Corridor ours(w, h);
    LlvmpipeCorridor mesa(w, h);
    // Without the 5:6:5 OSMesa context there is nothing to compare against.
    if (!mesa.Ok()) {
        state.SkipWithError("OSMesa with a 5:6:5 buffer is not available");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime {}, mesaTime {};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.Draw();
        auto t1 = Clock::now();
        mesa.Draw();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        mesaTime += t2 - t1;
        // The manual iteration time covers both renderers; the two sums below split it per
        // renderer.
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    // If the last frame was drawn from the shifted camera, one more draw puts ours back at the
    // corridor's camera, the view llvmpipe drew.
    if (ours.aside)
        ours.Draw();
    const double n = static_cast<double>(state.iterations());
    const double oursFps = n / std::chrono::duration<double>(oursTime).count();
    const double mesaFps = n / std::chrono::duration<double>(mesaTime).count();
    state.counters["ours_fps"] = oursFps;
    state.counters["llvmpipe_fps"] = mesaFps;
    state.counters["ratio"] = oursFps / mesaFps;
    // the share of pixels where the two pictures differ by more than a few steps, to show that both
    // drew the same scene
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both are 5:6:5 words, compared per channel: red and blue have 5 bits, green 6, so
            // green gets twice the tolerance. A red of 20 against 23 differs by 3 and counts.
            std::uint32_t a = ours.surface->RawAt(x, y), b = mesa.Pixels()[static_cast<std::size_t>(y) * w + x];
            int dr = std::abs(static_cast<int>(a >> 11) - static_cast<int>(b >> 11));
            int dg = std::abs(static_cast<int>((a >> 5) & 63) - static_cast<int>((b >> 5) & 63));
            int db = std::abs(static_cast<int>(a & 31) - static_cast<int>(b & 31));
            differ += (dr > 2 || dg > 4 || db > 2);
        }
    // The share runs from 0 (all pixels alike) to 1 (all differ).
    state.counters["differing"] = static_cast<double>(differ) / (static_cast<double>(w) * h);
}
// UseManualTime makes the reported time the sum of SetIterationTime values.
BENCHMARK(BM_CorridorVsLlvmpipe)
    ->Args({ 640, 480 })
    ->Args({ 1024, 768 })
    ->Args({ 1920, 1080 })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

void BM_PickCorridor(benchmark::State& state)
{
    Corridor c(640, 480);
    // One render before the loop, so that only picks are timed.
    c.viewport->Render(c.scene.get());
    std::size_t hits = 0;
    for (auto _ : state) {
        IDirect3DRMPickedArray* picked = nullptr;
        // Picks at the centre of the 640 by 480 viewport.
        c.viewport->Pick(320, 240, &picked);
        // Summing the hit counts keeps each pick's result in use.
        hits += picked->GetSize();
        picked->Release();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PickCorridor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // llvmpipe: rasterise on the calling thread only
    setenv("LP_NUM_THREADS", "0", 1);
    // Both variables are set before any benchmark runs, so Mesa reads them when the first context
    // is created.
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    return bench::RunBenchmarks(argc, argv);
}
