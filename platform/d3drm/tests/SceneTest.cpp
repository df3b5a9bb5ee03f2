// A whole scene: a textured box in a lit room, rendered at 320 by 240 in 5:6:5 with depth buffer,
// Gouraud shading and bilinear filtering, saved as PNG and probed at known pixels.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "platform/d3drm/RenderThreads.h"
#include "platform/d3drm/tests/SceneFixture.h"
#include "testkit/Png.h"

namespace d3drm::test {
namespace {

// The surface as RGBA rows, top row first, for the PNG helpers.
std::vector<std::uint8_t> SurfaceRgba(const MemoryRenderSurface& s)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(s.Width()) * static_cast<std::size_t>(s.Height()) * 4);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const std::uint32_t c = s.ColorAt(x, y);
            rgba.insert(rgba.end(), { static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c), 255 });
        }
    return rgba;
}

// A square of side 2*half facing -z in its frame, cut into n by n quads so that vertex lighting
// shows the fall-off of point and spot lights.
com::Ptr<IDirect3DRMMesh> MakeGrid(IDirect3DRM3* rm, float half, int n, D3DCOLOR color)
{
    IDirect3DRMMesh* mesh = nullptr;
    rm->CreateMesh(&mesh);
    std::vector<unsigned> faces;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            unsigned a = j * (n + 1) + i;
            faces.insert(faces.end(), { a, a + n + 1, a + n + 2, a + 1 });
        }
    D3DRMGROUPINDEX g;
    mesh->AddGroup((n + 1) * (n + 1), n * n, 4, faces.data(), &g);
    std::vector<D3DRMVERTEX> v((n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            D3DRMVERTEX& p = v[j * (n + 1) + i];
            p.position = { -half + 2 * half * i / n, -half + 2 * half * j / n, 0 };
            p.normal = { 0, 0, -1 };
        }
    mesh->SetVertices(g, 0, static_cast<unsigned>(v.size()), v.data());
    mesh->SetGroupColor(g, color);
    mesh->SetGroupQuality(g, D3DRMRENDER_GOURAUD);
    return com::Ptr<IDirect3DRMMesh>(mesh);
}

struct Room : SceneFixture {
    explicit Room(PixelLayout layout = PixelLayout::RGB565, int depthBits = 16)
        : SceneFixture(320, 240, layout, depthBits)
        , checker(64, 8, 0xC02020, 0xF0F0F0)
    {
        device->SetQuality(D3DRMRENDER_GOURAUD);
        device->SetTextureQuality(D3DRMTEXTURE_LINEAR);
        viewport->SetFront(0.2f);
        viewport->SetBack(50);
        viewport->SetField(0.2f * 0.7f);
        // walls: each grid faces the room's inside (its frame's z axis points outwards)
        struct Wall {
            float x, y, z, dx, dy, dz, ux, uy, uz;
            D3DCOLOR color;
        };
        const Wall walls[] = {
            { 0, -3, 0, 0, -1, 0, 0, 0, 1, 0xFF8A6A48 }, // floor
            { 0, 3, 0, 0, 1, 0, 0, 0, 1, 0xFFE8E8E0 }, // ceiling
            { 0, 0, 5, 0, 0, 1, 0, 1, 0, 0xFF5070B0 }, // back wall
            { -5, 0, 0, -1, 0, 0, 0, 1, 0, 0xFF60A060 }, // left wall
            { 5, 0, 0, 1, 0, 0, 0, 1, 0, 0xFFB06060 }, // right wall
            { 0, 0, -5, 0, 0, -1, 0, 1, 0, 0xFFA0A0A0 }, // wall behind the camera
        };
        for (const Wall& w : walls) {
            IDirect3DRMFrame3* f = AddFrame(scene.get(), w.x, w.y, w.z);
            f->SetOrientation(nullptr, w.dx, w.dy, w.dz, w.ux, w.uy, w.uz);
            f->AddVisual(MakeGrid(rm.get(), 5, 12, w.color).get());
        }
        // the box: textured, turned, resting on the floor
        IDirect3DRMTexture3* t = nullptr;
        rm->CreateTexture(&checker.image, &t);
        texture = com::Ptr<IDirect3DRMTexture3>(t);
        // six faces with four corners each, so that every face shows the whole texture
        IDirect3DRMMeshBuilder3* b = nullptr;
        rm->CreateMeshBuilder(&b);
        com::Ptr<IDirect3DRMMeshBuilder3> builder(b);
        const D3DVECTOR c[8] = { { -1, -1, -1 }, { -1, -1, 1 }, { 1, -1, 1 }, { 1, -1, -1 },
            { -1, 1, -1 }, { -1, 1, 1 }, { 1, 1, 1 }, { 1, 1, -1 } };
        const int quads[6][4] = { { 0, 3, 2, 1 }, { 3, 7, 6, 2 }, { 4, 5, 6, 7 }, { 1, 5, 4, 0 }, { 0, 4, 7, 3 }, { 2, 6, 5, 1 } };
        const float uv[4][2] = { { 0, 1 }, { 0, 0 }, { 1, 0 }, { 1, 1 } };
        for (const auto& q : quads) {
            const D3DVECTOR v[4] = { c[q[0]], c[q[1]], c[q[2]], c[q[3]] };
            const std::uint32_t face[] = { 4, 0, 1, 2, 3, 0 };
            const std::uint32_t first = builder->GetVertexCount();
            builder->AddFaces(4, v, 0, nullptr, face, nullptr);
            for (int i = 0; i < 4; ++i)
                builder->SetTextureCoordinates(first + i, uv[i][0], uv[i][1]);
        }
        builder->SetTexture(texture.get());
        builder->SetPerspective(1);
        box = AddFrame(scene.get(), 0.5f, -2, 1);
        box->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, 0.6f);
        IDirect3DRMMesh* mesh = nullptr;
        builder->CreateMesh(&mesh);
        box->AddVisual(mesh);
        mesh->Release();
        // lights: a dim ambient, a warm lamp under the ceiling, a spot on the box from the left
        AddLight(scene.get(), D3DRMLIGHT_AMBIENT, 0.25f, 0.25f, 0.25f);
        IDirect3DRMFrame3* lamp = AddFrame(scene.get(), 0, 1.5f, 0);
        IDirect3DRMLight* point = AddLight(lamp, D3DRMLIGHT_POINT, 1.0f, 0.9f, 0.7f);
        point->SetLinearAttenuation(0.15f);
        IDirect3DRMFrame3* spotFrame = AddFrame(scene.get(), -4, 2, -2);
        spotFrame->SetOrientation(nullptr, 4.5f, -4, 3, 0, 1, 0);
        IDirect3DRMLight* spot = AddLight(spotFrame, D3DRMLIGHT_SPOT, 0.6f, 0.6f, 0.8f);
        spot->SetUmbra(0.25f);
        spot->SetPenumbra(0.45f);
        // the camera stands near the wall behind it, looking slightly down
        camera->SetPosition(nullptr, 0, 0.5f, -4.5f);
        camera->SetOrientation(nullptr, 0, -0.25f, 1, 0, 1, 0);
    }
    IDirect3DRMLight* AddLight(IDirect3DRMFrame3* holder, D3DRMLIGHTTYPE type, float r, float g, float b)
    {
        IDirect3DRMLight* l = nullptr;
        rm->CreateLightRGB(type, r, g, b, &l);
        holder->AddLight(l);
        l->Release();
        return l;
    }
    CheckerImage checker;
    com::Ptr<IDirect3DRMTexture3> texture;
    IDirect3DRMFrame3* box;
};

TEST(SceneTest, TexturedBoxInALitRoom)
{
    Room room;
    room.Render();
    std::filesystem::create_directories(D3DRM_PICTURES_DIR);
    const std::string path = D3DRM_PICTURES_DIR "/room.png";
    ASSERT_TRUE(testkit::WritePng(path, SurfaceRgba(*room.surface), room.surface->Width(), room.surface->Height()));
    std::printf("scene written to %s\n", path.c_str());

    auto hue = [](std::uint32_t c) { return std::array<int, 3> { Channel(c, 16), Channel(c, 8), Channel(c, 0) }; };
    // the ceiling, brightest right above under the lamp
    auto ceiling = hue(room.Pixel(160, 2));
    EXPECT_GT(ceiling[0], 150);
    // the floor: brown (red over blue)
    auto floor = hue(room.Pixel(160, 236));
    EXPECT_GT(floor[0], floor[2] + 20);
    // the left wall green, the right wall red, the back wall blue
    auto left = hue(room.Pixel(4, 110));
    EXPECT_GT(left[1], left[0] + 10);
    auto right = hue(room.Pixel(315, 110));
    EXPECT_GT(right[0], right[1] + 10);
    auto back = hue(room.Pixel(160, 60));
    EXPECT_GT(back[2], back[0] + 20);
    // the box in the middle shows its red and white checks
    int redChecks = 0, whiteChecks = 0;
    for (int x = 150; x < 230; x += 2) {
        auto c = hue(room.Pixel(x, 175));
        if (c[0] > c[1] + 40)
            ++redChecks;
        if (c[1] > 150 && std::abs(c[0] - c[1]) < 40)
            ++whiteChecks;
    }
    EXPECT_GT(redChecks, 5);
    EXPECT_GT(whiteChecks, 5);
}

// The room drawn now against the pictures kept in fixtures/, pixel for pixel: any change of the
// rasteriser's output shows here. TARVIK_UPDATE_GOLDEN=1 writes the pictures instead; look at them
// before committing.
TEST(SceneTest, RoomMatchesItsReferencePictures)
{
    struct Case {
        const char* name;
        PixelLayout layout;
        int depthBits;
        D3DRMTEXTUREQUALITY filter;
    };
    const Case cases[] = {
        { "room_565_bilinear", PixelLayout::RGB565, 16, D3DRMTEXTURE_LINEAR },
        { "room_888_nearest", PixelLayout::XRGB8888, 32, D3DRMTEXTURE_NEAREST },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room room(c.layout, c.depthBits);
        room.device->SetTextureQuality(c.filter);
        room.Render();
        const std::vector<std::uint8_t> rgba = SurfaceRgba(*room.surface);
        const std::string fixture = std::string("fixtures/") + c.name + ".png";
        if (std::getenv("TARVIK_UPDATE_GOLDEN")) {
            ASSERT_TRUE(testkit::WritePng(fixture, rgba, 320, 240));
            continue;
        }
        auto result = testkit::CompareRgbaToPng(rgba, 320, 240, fixture, 0, ::testing::TempDir() + c.name + "_diff.png");
        EXPECT_TRUE(result) << result.message;
    }
}

// Bands on several threads draw the same bytes, colour and depth, as one thread drawing it all:
// for band splits that cut through triangles anywhere, a viewport set off the device's corner, and
// each pixel layout.
TEST(SceneTest, BandsDrawTheSamePictureAsOneThread)
{
    struct Case {
        const char* name;
        PixelLayout layout;
        int depthBits;
        int x, y, w, h; // viewport
    };
    const Case cases[] = {
        { "565 whole device", PixelLayout::RGB565, 16, 0, 0, 320, 240 },
        { "555 viewport set off", PixelLayout::RGB555, 16, 7, 5, 301, 223 },
        { "8888 viewport set off", PixelLayout::XRGB8888, 32, 13, 3, 290, 231 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](int threads) {
            SetRenderThreads(threads);
            Room room(c.layout, c.depthBits);
            room.MakeViewport(c.x, c.y, c.w, c.h);
            room.viewport->SetFront(0.2f);
            room.viewport->SetBack(50);
            room.viewport->SetField(0.2f * 0.7f);
            room.Render();
            std::vector<std::uint8_t> bytes(room.surface->Pixels(),
                room.surface->Pixels() + static_cast<std::size_t>(room.surface->Pitch()) * 240);
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    for (int k = 0; k < c.depthBits; k += 8)
                        bytes.push_back(static_cast<std::uint8_t>(room.surface->DepthAt(x, y) >> k));
            return bytes;
        };
        const std::vector<std::uint8_t> one = draw(1);
        for (int threads : { 2, 3, 8, 13 })
            EXPECT_TRUE(draw(threads) == one) << threads << " threads";
    }
    SetRenderThreads(0);
}

} // namespace
} // namespace d3drm::test
