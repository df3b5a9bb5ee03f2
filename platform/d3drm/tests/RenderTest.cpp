/*
 * Drives the software renderer through a 64 by 64 memory surface and checks single pixels, depth
 * values and the viewport's render statistics. Stage adds a grey background and a Square builder
 * to SceneFixture. Textured puts a checker texture on one square, and FlippingSurface puts two
 * alternating buffers behind one device. Most tests build a scene, call Render (a full clear, then
 * the draw) and read colours back as 0xRRGGBB through Pixel. The reuse tests use LastRenderReused
 * and LastRenderDrawn to see whether the last render redrew the view or showed the previous
 * picture again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstring>
#include <functional>
#include <numbers>

#include "platform/d3drm/tests/SceneFixture.h"

namespace d3drm::test {
namespace {

// Both have channels that are all or nothing, so they pass through 5:6:5 unchanged and compare
// exactly.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;
// grey as a 5:6:5 surface gives it back
constexpr std::uint32_t kGrey = 0x424142;

// A 64 by 64 device, camera at the origin looking along +z; one unit at depth 1 is 32 pixels.
struct Stage : SceneFixture {
    // The default is a 16-bit 5:6:5 surface with 16-bit depth; tests that need unrounded channels
    // pass XRGB8888 and 32.
    explicit Stage(PixelLayout layout = PixelLayout::RGB565, int depth = 16)
        : SceneFixture(64, 64, layout, depth)
    {
        // The alpha byte is set opaque; every Clear fills the viewport with this colour, so pixels
        // that nothing covers read kGrey.
        scene->SetSceneBackground(0xFF000000 | kGrey);
    }
    // Half-size half at depth z projects to 32*half/z pixels on each side of centre 32; for
    // example, half 1 at z 5 gives 25.6 to 38.4. Returns the frame so tests can move or turn it.
    IDirect3DRMFrame3* Square(float half, D3DCOLOR color, float z, IDirect3DRMFrame3* parent = nullptr)
    {
        // AddFrame keeps a reference in the fixture, so the raw pointer stays valid for the whole
        // test.
        IDirect3DRMFrame3* f = AddFrame(parent ? parent : scene.get(), 0, 0, z);
        auto mesh = MakeSquare(rm.get(), half, 0xFF000000 | color);
        f->AddVisual(mesh.get());
        return f;
    }
};

TEST(RenderTest, ClearFillsOnlyTheViewportRectangle)
{
    Stage s;
    s.viewport->Clear(D3DRMCLEAR_ALL);
    EXPECT_EQ(s.Pixel(0, 0), kGrey);
    // After a full clear, 16-bit depth holds its farthest value, so any face drawn next passes the
    // depth test.
    EXPECT_EQ(s.surface->DepthAt(5, 5), 0xFFFFu);
    s.scene->SetSceneBackground(0xFF00FF00);
    // The new viewport covers pixels 16 to 47 on each axis; its clear leaves 15 and 48 at the
    // earlier grey.
    s.MakeViewport(16, 16, 32, 32);
    s.viewport->Clear(D3DRMCLEAR_TARGET);
    EXPECT_EQ(s.Pixel(16, 16), 0x00FF00u);
    EXPECT_EQ(s.Pixel(47, 47), 0x00FF00u);
    EXPECT_EQ(s.Pixel(15, 16), kGrey);
    EXPECT_EQ(s.Pixel(48, 47), kGrey);
}

TEST(RenderTest, CoverageFollowsPixelCentres)
{
    Stage s;
    s.Square(1, kRed, 5); // spans 25.6 to 38.4 pixels on both axes
    s.Render();
    // A pixel i is covered when its centre i+0.5 lies within 25.6 to 38.4: 26.5 and 37.5 are
    // inside, while 25.5 and 38.5 fall just outside.
    for (int i : { 26, 32, 37 }) {
        EXPECT_EQ(s.Pixel(i, 32), kRed) << i;
        EXPECT_EQ(s.Pixel(32, i), kRed) << i;
    }
    for (int i : { 25, 38 }) {
        EXPECT_EQ(s.Pixel(i, 32), kGrey) << i;
        EXPECT_EQ(s.Pixel(32, i), kGrey) << i;
    }
    // The one square face is drawn as two triangles.
    EXPECT_EQ(s.viewport->LastTriangleCount(), 2u);
}

TEST(RenderTest, NearerSurfaceWinsWhateverTheOrder)
{
    // Both submission orders are tried, so only depth can decide the winner.
    for (bool nearFirst : { true, false }) {
        SCOPED_TRACE(nearFirst);
        Stage s;
        if (nearFirst) {
            s.Square(1, kRed, 5);
            s.Square(3, kBlue, 10);
        } else {
            s.Square(3, kBlue, 10);
            s.Square(1, kRed, 5);
        }
        s.Render();
        EXPECT_EQ(s.Pixel(32, 32), kRed);
        // Blue reaches 9.6 pixels from centre (22.4 to 41.6); the centre of pixel 24, at 24.5, is
        // inside blue but left of red's 25.6.
        EXPECT_EQ(s.Pixel(24, 32), kBlue); // only the far square covers this
    }
}

TEST(RenderTest, FramesWithoutDepthBufferAreDrawnFarthestFirstOnTop)
{
    Stage s;
    // At the origin, so the overlay's children keep the z they are given.
    IDirect3DRMFrame3* overlay = s.AddFrame(s.scene.get(), 0, 0, 0);
    overlay->SetZbufferMode(D3DRMZBUFFER_DISABLE);
    s.Square(1, kRed, 5, overlay);
    s.Square(2, 0x00FF00, 8, overlay);
    s.Square(3, kBlue, 2); // depth-buffered and nearer, but drawn before the overlay
    s.Render();
    // Green at z 8 spans 24 to 40 pixels and is drawn first; red at z 5 is drawn over it. Blue at
    // z 2 spans 48 pixels each way, covering the whole surface, and lies underneath both.
    EXPECT_EQ(s.Pixel(32, 32), kRed);
    EXPECT_EQ(s.Pixel(24, 32), 0x00FF00u);
}

TEST(RenderTest, BackFacesAreNotDrawn)
{
    Stage s;
    IDirect3DRMFrame3* f = s.Square(1, kRed, 5);
    // A half turn about y points the face along +z, away from the camera, so no triangle reaches
    // the rasteriser.
    f->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, std::numbers::pi_v<float>);
    s.Render();
    EXPECT_EQ(s.Pixel(32, 32), kGrey);
    EXPECT_EQ(s.viewport->LastTriangleCount(), 0u);
}

TEST(RenderTest, GeometryAcrossTheClippingPlanesIsCut)
{
    Stage s;
    // a floor from behind the camera to beyond the back plane
    IDirect3DRMFrame3* floor = s.Square(500, kRed, 0);
    floor->AddRotation(D3DRMCOMBINE_BEFORE, 1, 0, 0, std::numbers::pi_v<float> / 2); // face up
    floor->SetPosition(nullptr, 0, -1, 0);
    // The front plane stays at 0.5 and cuts the part of the floor behind the camera.
    s.viewport->SetBack(50);
    s.Render();
    // Row r shows the floor (one unit down) at depth 32/(r+0.5-32): row 63 gives about 1.02, row
    // 33 about 21.3, and row 32 gives 64, past the back plane of 50.
    EXPECT_EQ(s.Pixel(32, 63), kRed); // just in front of the camera
    EXPECT_EQ(s.Pixel(32, 33), kRed); // 21 units away
    EXPECT_EQ(s.Pixel(32, 31), kGrey); // above the horizon
    EXPECT_EQ(s.Pixel(32, 32), kGrey); // 64 units away: beyond the back plane the floor is cut
}

TEST(RenderTest, ASmallerViewportDrawsOnlyInsideItsRectangle)
{
    Stage s;
    // This clear runs while the viewport still spans the surface, so everything outside the later
    // 32 by 32 rectangle stays grey; Render's own clear covers only the new rectangle.
    s.viewport->Clear(D3DRMCLEAR_ALL);
    s.MakeViewport(0, 0, 32, 32);
    s.Square(1, kRed, 1); // far larger than the viewport
    s.Render();
    EXPECT_EQ(s.Pixel(0, 0), kRed);
    EXPECT_EQ(s.Pixel(31, 31), kRed);
    EXPECT_EQ(s.Pixel(32, 31), kGrey);
    EXPECT_EQ(s.Pixel(31, 32), kGrey);
}

TEST(RenderTest, LightsShadeFacingSurfaces)
{
    struct Case {
        const char* name;
        D3DRMLIGHTTYPE type;
        float z; // light position (on the camera axis)
        float linear; // attenuation
        float umbra, penumbra;
        float pointAngle; // turn of the light about y, radians
        std::uint32_t expected;
    };
    // A light of 0.5 on a white square gives about 0x80 per channel. In the attenuated case the
    // square is 2 units from the light and expected at half that. Turned 1 radian, the spot's
    // penumbra of 0.5 misses the centre, which stays black.
    const Case cases[] = {
        { "directional", D3DRMLIGHT_DIRECTIONAL, 0, 0, 0, 0, 0, 0x808080 },
        { "point", D3DRMLIGHT_POINT, 3, 0, 0, 0, 0, 0x808080 },
        { "point attenuated", D3DRMLIGHT_POINT, 3, 0.5f, 0, 0, 0, 0x404040 },
        { "spot inside", D3DRMLIGHT_SPOT, 3, 0, 0.3f, 0.5f, 0, 0x808080 },
        { "spot outside", D3DRMLIGHT_SPOT, 3, 0, 0.3f, 0.5f, 1.0f, 0x000000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        IDirect3DRMFrame3* f = s.Square(1, 0xFFFFFF, 5);
        IDirect3DRMMesh* mesh = nullptr;
        std::uint32_t count = 1;
        IUnknown* visual = nullptr;
        // With count 1 this fetches the square's only visual. The cast through IDirect3DRMVisual
        // reaches the mesh, and the reference is released once the quality is set.
        f->GetVisuals(&count, &visual);
        mesh = static_cast<IDirect3DRMMesh*>(static_cast<IDirect3DRMVisual*>(visual));
        mesh->SetGroupQuality(0, D3DRMRENDER_FLAT);
        visual->Release();
        // Group and device are both flat, so one lit colour covers the face and the centre pixel
        // stands for it.
        s.device->SetQuality(D3DRMRENDER_FLAT);
        IDirect3DRMLight* light = nullptr;
        s.rm->CreateLightRGB(c.type, 0.5f, 0.5f, 0.5f, &light);
        light->SetLinearAttenuation(c.linear);
        light->SetUmbra(c.umbra);
        light->SetPenumbra(c.penumbra);
        // The light's own frame sits on the camera axis; its rotation aims the directional and
        // spot lights.
        IDirect3DRMFrame3* holder = s.AddFrame(s.scene.get(), 0, 0, c.z);
        holder->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, c.pointAngle);
        holder->AddLight(light);
        light->Release();
        s.Render();
        // A tolerance of 10 per channel absorbs 5:6:5 rounding.
        EXPECT_TRUE(Near(s.Pixel(32, 32), c.expected, 10)) << std::hex << s.Pixel(32, 32);
    }
}

TEST(RenderTest, GouraudBlendsVertexLightingAndFlatDoesNot)
{
    for (bool gouraud : { false, true }) {
        SCOPED_TRACE(gouraud);
        Stage s(PixelLayout::XRGB8888, 32);
        IDirect3DRMFrame3* f = s.AddFrame(s.scene.get(), 0, 0, 5);
        auto mesh = MakeSquare(s.rm.get(), 1, 0xFFFFFFFF);
        D3DRMVERTEX v[4];
        mesh->GetVertices(0, 0, 4, v);
        // By MakeSquare's vertex order, v0 and v1 lie on the left edge (x -1) and v2 and v3 on the
        // right (x +1).
        v[0].normal = v[1].normal = { 0, 0, -1 }; // left edge faces the light, right edge turns away
        v[2].normal = v[3].normal = { 1, 0, 0 };
        mesh->SetVertices(0, 0, 4, v);
        // The group asks for Gouraud in both passes, so only the device quality differs.
        mesh->SetGroupQuality(0, D3DRMRENDER_GOURAUD);
        f->AddVisual(mesh.get());
        s.device->SetQuality(gouraud ? D3DRMRENDER_GOURAUD : D3DRMRENDER_FLAT);
        IDirect3DRMLight* light = nullptr;
        s.rm->CreateLightRGB(D3DRMLIGHT_DIRECTIONAL, 1, 1, 1, &light);
        s.camera->AddLight(light);
        light->Release();
        s.Render();
        // Shift 0 reads blue. Pixel 27's centre is about 15% across 25.6 to 38.4, so a blend gives
        // about 217; pixel 37 is 93% across, giving about 18.
        int left = Channel(s.Pixel(27, 32), 0), right = Channel(s.Pixel(37, 32), 0);
        if (gouraud) {
            EXPECT_GT(left, 200);
            EXPECT_LT(right, 60);
        } else {
            EXPECT_EQ(left, 255); // flat uses the face normal
            EXPECT_EQ(right, 255);
        }
    }
}

TEST(RenderTest, PixelLayoutsAgree)
{
    for (PixelLayout layout : { PixelLayout::RGB565, PixelLayout::RGB555, PixelLayout::XRGB8888 }) {
        Stage s(layout, layout == PixelLayout::XRGB8888 ? 32 : 16);
        // With dither off, each pixel is the plain rounding of the colour; a tolerance of 8 covers
        // one 5-bit step.
        s.device->SetDither(0);
        s.Square(1, 0x80C040, 5);
        s.Render();
        EXPECT_TRUE(Near(s.Pixel(32, 32), 0x80C040, 8)) << std::hex << s.Pixel(32, 32);
    }
}

// A 2 by 2 texture of black and white checks over the square.
struct Textured : Stage {
    // Two by two with one-texel cells: texels (0,0) and (1,1) are black, and (1,0) and (0,1) are
    // white.
    Textured()
        : img(2, 1, 0x000000, 0xFFFFFF)
    {
        frame = Square(1, 0xFFFFFF, 5);
        rm->CreateTexture(&img.image, &texture);
        std::uint32_t count = 1;
        IUnknown* visual = nullptr;
        frame->GetVisuals(&count, &visual);
        // The texture goes on group 0, the square's only group.
        static_cast<IDirect3DRMMesh*>(static_cast<IDirect3DRMVisual*>(visual))->SetGroupTexture(0, texture);
        visual->Release();
    }
    // Releases the reference CreateTexture handed out.
    ~Textured() { texture->Release(); }
    CheckerImage img;
    IDirect3DRMTexture3* texture = nullptr;
    // The square's frame, for tests that move it or set its material.
    IDirect3DRMFrame3* frame;
};

TEST(RenderTest, NearestAndBilinearFiltering)
{
    Textured s;
    s.device->SetDither(0);
    s.Render();
    // the square spans pixels 26 to 37: top-left check is black, top-right white
    EXPECT_EQ(s.Pixel(27, 27), 0x000000u);
    EXPECT_EQ(s.Pixel(36, 27), 0xFFFFFFu);
    s.device->SetTextureQuality(D3DRMTEXTURE_LINEAR);
    s.Render();
    // Column 32 sits on the line between the black and white checks, so bilinear filtering mixes
    // them into a middle value.
    int mid = Channel(s.Pixel(32, 27), 0);
    EXPECT_GT(mid, 60);
    EXPECT_LT(mid, 200);
}

TEST(RenderTest, DecalTransparencySkipsTheTransparentColour)
{
    Textured s;
    s.texture->SetDecalTransparency(1); // black is the transparent colour
    s.Render();
    EXPECT_EQ(s.Pixel(27, 27), kGrey);
    EXPECT_EQ(s.Pixel(36, 27), 0xFFFFFFu);
    // Keying white instead swaps which check shows background, and this also holds with bilinear
    // filtering.
    s.texture->SetDecalTransparentColor(0xFFFFFF);
    s.device->SetTextureQuality(D3DRMTEXTURE_LINEAR);
    s.Render();
    EXPECT_EQ(s.Pixel(27, 27), 0x000000u);
    EXPECT_EQ(s.Pixel(36, 27), kGrey);
}

// A render that would draw exactly what the render before drew into its cleared viewport shows
// that picture again; any change to what is drawn (or how) draws anew.
TEST(RenderTest, AViewAtRestIsShownAgainAndAnyChangeDrawsItAnew)
{
    struct Case {
        const char* change;
        std::function<void(Textured&)> make;
        bool clears; // the render after the change clears the viewport first
        bool reused;
        std::uint32_t topLeft; // at pixel (27, 27) afterwards
    };
    // Moved to x 1, the square spans 32 to 44.8 pixels, so pixel 27 turns grey. A new background
    // leaves pixel 27 covered but changes what the clear draws. The square at z -5 lies behind the
    // camera and adds nothing, so reuse still holds.
    const Case cases[] {
        { "nothing", [](Textured&) {}, true, true, 0x000000 },
        { "the frame moved", [](Textured& s) { s.frame->SetPosition(s.scene.get(), 1, 0, 5); }, true, false, kGrey },
        { "the texels changed",
            [](Textured& s) {
                std::fill(s.img.pixels.begin(), s.img.pixels.end(), std::uint8_t(0xFF));
                // Changed reports the new, all-white texels to the texture.
                s.texture->Changed(0, 0, nullptr);
            },
            true, false, 0xFFFFFF },
        { "transparency on", [](Textured& s) { s.texture->SetDecalTransparency(1); }, true, false, kGrey },
        { "another background", [](Textured& s) { s.scene->SetSceneBackground(0xFF000000 | kRed); }, true, false, 0x000000 },
        { "no clear before", [](Textured&) {}, false, false, 0x000000 },
        { "a face behind the camera added", [](Textured& s) { s.Square(1, kRed, -5); }, true, true, 0x000000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Textured s;
        s.Render();
        // A new viewport has no earlier picture to show again.
        EXPECT_FALSE(s.viewport->LastRenderReused());
        // Something drawn over the picture after the render (as the overlays are) does not stay.
        RenderTarget target;
        ASSERT_TRUE(s.surface->Lock(target));
        // Overwrites pixel (27,27) at 2 bytes per pixel in the 16-bit layout.
        std::memset(target.color + 27 * target.colorPitch + 27 * 2, 0xFF, 2);
        s.surface->Unlock();
        s.Render();
        EXPECT_TRUE(s.viewport->LastRenderReused());
        // The render was reused, yet the pixel is black again: reuse writes the stored picture
        // back rather than leaving the surface as it stands.
        EXPECT_EQ(s.Pixel(27, 27), 0x000000u);
        c.make(s);
        if (c.clears)
            s.viewport->Clear(D3DRMCLEAR_ALL);
        // Called directly so each case decides whether a clear comes first.
        s.viewport->Render(s.scene.get());
        EXPECT_EQ(s.viewport->LastRenderReused(), c.reused);
        EXPECT_EQ(s.Pixel(27, 27), c.topLeft);
        // At rest again (after a render over an uncleared view, from the next cleared one on).
        s.Render();
        s.Render();
        EXPECT_TRUE(s.viewport->LastRenderReused());
        EXPECT_EQ(s.Pixel(27, 27), c.topLeft);
    }
}

// A view at rest where only a texture's texels change (an animation on a face) draws again only
// around the faces that show it, and the picture is the one a whole render of the scene gives.
TEST(RenderTest, AViewWhoseTexelsAloneChangedDrawsAgainOnlyTheFacesThatShowThem)
{
    // The checked square, a red one in front of part of it and a blue one behind both.
    struct Case {
        const char* change;
        bool bilinear;
        bool keyed; // black is the transparent colour
        std::function<void(Textured&, IDirect3DRMTexture3*)> make;
    };
    // Red, half 0.6 at (0.8, 0.3, 4), spans about 33.6 to 43.2 pixels across and 24.8 to 34.4
    // down, in front of the checked square's right part. Blue spans 22.4 to 41.6 behind both.
    const auto build = [](Textured& s, const Case& c) {
        IDirect3DRMFrame3* red = s.Square(0.6f, kRed, 4);
        red->SetPosition(s.scene.get(), 0.8f, 0.3f, 4);
        s.Square(3, kBlue, 10);
        if (c.bilinear)
            s.device->SetTextureQuality(D3DRMTEXTURE_LINEAR);
        if (c.keyed)
            s.texture->SetDecalTransparency(1);
    };
    const Case cases[] {
        { "the texels changed", false, false,
            [](Textured& s, IDirect3DRMTexture3*) {
                std::fill(s.img.pixels.begin(), s.img.pixels.end(), std::uint8_t(0xFF));
                s.texture->Changed(0, 0, nullptr);
            } },
        { "the texels changed, filtered", true, false,
            [](Textured& s, IDirect3DRMTexture3*) {
                // The 12 bytes hold two rows of two texels; the first 6 are the top row, set to
                // mid grey.
                std::fill(s.img.pixels.begin(), s.img.pixels.size() / 2 + s.img.pixels.begin(), std::uint8_t(0x80));
                s.texture->Changed(0, 0, nullptr);
            } },
        { "the texels turned transparent", false, true,
            [](Textured& s, IDirect3DRMTexture3*) {
                // All texels become black, the keyed colour, so the blue square shows through.
                std::fill(s.img.pixels.begin(), s.img.pixels.end(), std::uint8_t(0));
                s.texture->Changed(0, 0, nullptr);
            } },
        { "another texture", false, false,
            [](Textured& s, IDirect3DRMTexture3* other) {
                std::uint32_t count = 1;
                IUnknown* visual = nullptr;
                s.frame->GetVisuals(&count, &visual);
                static_cast<IDirect3DRMMesh*>(static_cast<IDirect3DRMVisual*>(visual))->SetGroupTexture(0, other);
                visual->Release();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        CheckerImage otherImage(2, 1, 0x00FF00, 0xFF00FF);
        Textured s;
        build(s, c);
        IDirect3DRMTexture3* other = nullptr;
        ASSERT_EQ(s.rm->CreateTexture(&otherImage.image, &other), D3DRM_OK);
        s.Render();
        // Two renders bring the view to rest, so the next one redraws only because of the change.
        s.Render();
        ASSERT_TRUE(s.viewport->LastRenderReused());
        c.make(s, other);
        s.Render();
        EXPECT_FALSE(s.viewport->LastRenderReused());
        // the checked square spans pixels 26 to 37
        const raster::Rect drawn = s.viewport->LastRenderDrawn();
        EXPECT_GE(drawn.x0, 20);
        EXPECT_GE(drawn.y0, 20);
        EXPECT_LE(drawn.x1, 44);
        EXPECT_LE(drawn.y1, 44);

        // A fresh fixture gets the change before its first render, so its picture is a full
        // render; colour and depth must match at every pixel.
        Textured whole;
        build(whole, c);
        c.make(whole, other);
        whole.Render();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(s.Pixel(x, y), whole.Pixel(x, y)) << x << ", " << y;
                ASSERT_EQ(s.surface->DepthAt(x, y), whole.surface->DepthAt(x, y)) << x << ", " << y;
            }
        s.Render();
        EXPECT_TRUE(s.viewport->LastRenderReused());
        other->Release();
    }
}

// Two buffers drawn into in turn, as a flipping device draws into its front and back buffers.
class FlippingSurface : public RenderSurface {
public:
    FlippingSurface(int width, int height)
        : m_buffers { MemoryRenderSurface(width, height, PixelLayout::RGB565, 16),
            MemoryRenderSurface(width, height, PixelLayout::RGB565, 16) }
    {
    }
    int Width() const override { return m_buffers[0].Width(); }
    int Height() const override { return m_buffers[0].Height(); }
    bool Lock(RenderTarget& target) override { return m_buffers[m_current].Lock(target); }
    void Unlock() override { }
    void Flip() { m_current = 1 - m_current; }
    const MemoryRenderSurface& Current() const { return m_buffers[m_current]; }

private:
    MemoryRenderSurface m_buffers[2];
    int m_current = 0;
};

TEST(RenderTest, AViewAtRestIsShownAgainOnADeviceThatDrawsIntoEachOfItsBuffersInTurn)
{
    Textured s;
    auto flipping = std::make_shared<FlippingSurface>(64, 64);
    IDirect3DRMDevice3* device = nullptr;
    ASSERT_EQ(s.rm->CreateDeviceFromRenderSurface(flipping, &device), D3DRM_OK);
    // The fixture's device is replaced, and the viewport is remade so that it draws through the
    // new device.
    s.device = com::Ptr<IDirect3DRMDevice3>(device);
    s.MakeViewport(0, 0, 64, 64);
    // Frame 1 is the first draw into buffer 1, yet it is expected to be reused, so a reused
    // picture must reach whichever buffer is locked.
    for (int frame = 0; frame < 4; ++frame) {
        s.Render();
        EXPECT_EQ(s.viewport->LastRenderReused(), frame > 0) << frame;
        EXPECT_EQ(flipping->Current().ColorAt(27, 27), 0x000000u) << frame;
        EXPECT_EQ(flipping->Current().ColorAt(36, 27), 0xFFFFFFu) << frame;
        flipping->Flip();
    }
}

TEST(RenderTest, FrameTextureAndColourReplaceTheGroupsInFromFrameMode)
{
    Textured s;
    s.frame->SetMaterialMode(D3DRMMATERIAL_FROMFRAME);
    s.frame->SetColor(0xFF0000FF); // no frame texture: the group's texture is not used either
    s.Render();
    EXPECT_EQ(s.Pixel(27, 27), kBlue);
    EXPECT_EQ(s.Pixel(36, 27), kBlue);
    s.frame->SetColor(0xFFFFFFFF);
    // White frame colour leaves the texels as they are, so the black check shows.
    s.frame->SetTexture(s.texture);
    s.Render();
    EXPECT_EQ(s.Pixel(27, 27), 0x000000u);
}

TEST(RenderTest, TransformAndInverseTransformMeet)
{
    Stage s;
    // A 48 by 40 rectangle at (8,4), centred on (32,24).
    s.MakeViewport(8, 4, 48, 40);
    s.camera->SetPosition(nullptr, 1, 2, -3);
    s.camera->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, 0.3f);
    D3DVECTOR world { 2, 1, 6 }, back;
    D3DRMVECTOR4D screen;
    ASSERT_EQ(s.viewport->Transform(&screen, &world), D3DRM_OK);
    // Transform returns homogeneous screen coordinates, and InverseTransform must give the world
    // point back within 1e-3.
    ASSERT_EQ(s.viewport->InverseTransform(&back, &screen), D3DRM_OK);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
    // the camera's own axis lands on the viewport's centre
    s.camera->SetPosition(nullptr, 0, 0, 0);
    s.camera->SetOrientation(nullptr, 0, 0, 1, 0, 1, 0);
    D3DVECTOR ahead { 0, 0, 10 };
    s.viewport->Transform(&screen, &ahead);
    // Dividing by w gives pixel coordinates: 8+24 and 4+20 are the rectangle's centre.
    EXPECT_FLOAT_EQ(screen.x / screen.w, 8 + 24);
    EXPECT_FLOAT_EQ(screen.y / screen.w, 4 + 20);
}

} // namespace
} // namespace d3drm::test
