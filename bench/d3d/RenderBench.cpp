// A corridor of about 5,000 textured, lit triangles filling a 640 by 480 viewport of 16 bits with
// bilinear filtering: frames per second on one core, and the time of one pick.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/d3drm/D3DRM.h"

namespace {

using d3drm::Ref;

struct Image {
    Image(int size, std::uint32_t a, std::uint32_t b)
        : pixels(static_cast<std::size_t>(size) * size * 4)
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // boards with a darker seam, so that filtering has edges to work on
                std::uint32_t c = ((x / 16 + y / 16) & 1) ? a : b;
                if (x % 16 == 0 || y % 16 == 0)
                    c = (c >> 1) & 0x7F7F7F;
                std::memcpy(&pixels[(static_cast<std::size_t>(y) * size + x) * 4], &c, 4);
            }
        image.width = image.height = size;
        image.depth = 32;
        image.rgb = 1;
        image.bytes_per_line = size * 4;
        image.buffer1 = pixels.data();
        image.red_mask = 0xFF0000, image.green_mask = 0xFF00, image.blue_mask = 0xFF;
    }
    std::vector<std::uint8_t> pixels;
    D3DRMIMAGE image;
};

// One wall of the corridor: a grid of nx by ny quads in the frame's xy plane, facing -z.
Ref<IDirect3DRMMesh> Grid(IDirect3DRM3* rm, float w, float h, int nx, int ny, float tile, IDirect3DRMTexture3* tex)
{
    IDirect3DRMMesh* mesh = nullptr;
    rm->CreateMesh(&mesh);
    std::vector<unsigned> faces;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            unsigned a = j * (nx + 1) + i;
            faces.insert(faces.end(), { a, a + nx + 1, a + nx + 2, a + 1 });
        }
    D3DRMGROUPINDEX g;
    mesh->AddGroup((nx + 1) * (ny + 1), nx * ny, 4, faces.data(), &g);
    std::vector<D3DRMVERTEX> v((nx + 1) * (ny + 1));
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            D3DRMVERTEX& p = v[j * (nx + 1) + i];
            p.position = { -w / 2 + w * i / nx, -h / 2 + h * j / ny, 0 };
            p.normal = { 0, 0, -1 };
            p.tu = w * i / nx / tile;
            p.tv = h * (ny - j) / ny / tile;
        }
    mesh->SetVertices(g, 0, static_cast<unsigned>(v.size()), v.data());
    mesh->SetGroupTexture(g, tex);
    mesh->SetGroupQuality(g, D3DRMRENDER_GOURAUD);
    return Ref<IDirect3DRMMesh>(mesh, false);
}

struct Corridor {
    Corridor()
        : wall(128, 0xB09070, 0x987858)
        , floorArt(128, 0x8A3030, 0x702828)
    {
        IDirect3DRM* base = nullptr;
        Direct3DRMCreate(&base);
        void* p = nullptr;
        base->QueryInterface(IID_IDirect3DRM3, &p);
        base->Release();
        rm = Ref<IDirect3DRM3>(static_cast<IDirect3DRM3*>(p), false);
        surface = std::make_shared<d3drm::MemoryRenderSurface>(640, 480, d3drm::PixelLayout::RGB565, 16);
        IDirect3DRMDevice3* d = nullptr;
        rm->CreateDeviceFromRenderSurface(surface, &d);
        device = Ref<IDirect3DRMDevice3>(d, false);
        device->SetQuality(D3DRMRENDER_GOURAUD);
        device->SetTextureQuality(D3DRMTEXTURE_LINEAR);
        IDirect3DRMFrame3* f = nullptr;
        rm->CreateFrame(nullptr, &f);
        scene = Ref<IDirect3DRMFrame3>(f, false);
        rm->CreateFrame(scene.get(), &f);
        camera = Ref<IDirect3DRMFrame3>(f, false);
        camera->SetPosition(nullptr, 0, 0.2f, -19);
        IDirect3DRMViewport2* v = nullptr;
        rm->CreateViewport(device.get(), camera.get(), 0, 0, 640, 480, &v);
        viewport = Ref<IDirect3DRMViewport2>(v, false);
        viewport->SetFront(0.2f);
        viewport->SetBack(60);
        viewport->SetField(0.2f * 0.84f); // about 80 degrees
        IDirect3DRMTexture3* t = nullptr;
        rm->CreateTexture(&wall.image, &t);
        wallTex = Ref<IDirect3DRMTexture3>(t, false);
        rm->CreateTexture(&floorArt.image, &t);
        floorTex = Ref<IDirect3DRMTexture3>(t, false);
        // 40 units long, 4 wide, 3 high: 4 surfaces of 80 by 8 quads = 5,120 triangles
        struct Side {
            float x, y, dx, dy, ux, uy, w, h;
            IDirect3DRMTexture3* tex;
        };
        const Side sides[] = {
            { 0, -1.5f, 0, -1, 0, 0, 4, 40, floorTex.get() },
            { 0, 1.5f, 0, 1, 0, 0, 4, 40, wallTex.get() },
            { -2, 0, -1, 0, 0, 1, 40, 3, wallTex.get() },
            { 2, 0, 1, 0, 0, 1, 40, 3, wallTex.get() },
        };
        for (const Side& s : sides) {
            IDirect3DRMFrame3* side = nullptr;
            rm->CreateFrame(scene.get(), &side);
            side->SetPosition(nullptr, s.x, s.y, 0);
            side->SetOrientation(nullptr, s.dx, s.dy, 0, s.ux, s.uy, s.ux == 0 && s.uy == 0 ? 1.0f : 0.0f);
            bool horizontal = s.dy != 0;
            auto mesh = horizontal ? Grid(rm.get(), s.w, s.h, 8, 80, 2, s.tex) : Grid(rm.get(), s.w, s.h, 80, 8, 2, s.tex);
            side->AddVisual(mesh.get());
            side->Release();
        }
        IDirect3DRMLight* l = nullptr;
        rm->CreateLightRGB(D3DRMLIGHT_AMBIENT, 0.3f, 0.3f, 0.3f, &l);
        scene->AddLight(l);
        l->Release();
        for (float z : { -12.0f, 0.0f, 12.0f }) {
            IDirect3DRMFrame3* lamp = nullptr;
            rm->CreateFrame(scene.get(), &lamp);
            lamp->SetPosition(nullptr, 0, 1.2f, z);
            rm->CreateLightRGB(D3DRMLIGHT_POINT, 0.9f, 0.85f, 0.7f, &l);
            l->SetLinearAttenuation(0.2f);
            lamp->AddLight(l);
            l->Release();
            lamp->Release();
        }
    }
    Image wall, floorArt;
    Ref<IDirect3DRM3> rm;
    std::shared_ptr<d3drm::MemoryRenderSurface> surface;
    Ref<IDirect3DRMDevice3> device;
    Ref<IDirect3DRMFrame3> scene, camera;
    Ref<IDirect3DRMViewport2> viewport;
    Ref<IDirect3DRMTexture3> wallTex, floorTex;
};

void BM_RenderCorridor(benchmark::State& state)
{
    Corridor c;
    for (auto _ : state) {
        c.viewport->Clear(D3DRMCLEAR_ALL);
        c.viewport->Render(c.scene.get());
        c.device->Update();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = c.viewport->LastTriangleCount();
}
BENCHMARK(BM_RenderCorridor)->Unit(benchmark::kMillisecond);

void BM_PickCorridor(benchmark::State& state)
{
    Corridor c;
    c.viewport->Render(c.scene.get());
    std::size_t hits = 0;
    for (auto _ : state) {
        IDirect3DRMPickedArray* picked = nullptr;
        c.viewport->Pick(320, 240, &picked);
        hits += picked->GetSize();
        picked->Release();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PickCorridor)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
