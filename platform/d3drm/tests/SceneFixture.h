/*
 * Sets up, in dependency order, a Direct3DRM object, a memory surface, a device over it, a root
 * scene frame, a camera frame under it and a full-surface viewport. Tests then add frames and
 * meshes and call Render, which clears before drawing. MakeViewport may be called again to replace
 * the viewport, and each frame made through AddFrame stays referenced by the fixture. Free
 * builders make a one-face square mesh, a six-face box and a 24-bit checker image, and Channel and
 * Near compare 0xRRGGBB colours.
 */
#pragma once
// A device, scene, camera and viewport over a memory surface, and small builders for test geometry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/d3drm/D3DRM.h"

namespace d3drm::test {

class SceneFixture {
public:
    SceneFixture(int width, int height, PixelLayout layout = PixelLayout::RGB565, int depthBits = 16)
    {
        IDirect3DRM* base = nullptr;
        Direct3DRMCreate(&base);
        void* p = nullptr;
        // QueryInterface fills p with its own reference, so base can be released at once.
        base->QueryInterface(IID_IDirect3DRM3, &p);
        base->Release();
        rm = com::Ptr<IDirect3DRM3>(static_cast<IDirect3DRM3*>(p));
        surface = std::make_shared<MemoryRenderSurface>(width, height, layout, depthBits);
        IDirect3DRMDevice3* d = nullptr;
        rm->CreateDeviceFromRenderSurface(surface, &d);
        device = com::Ptr<IDirect3DRMDevice3>(d);
        IDirect3DRMFrame3* f = nullptr;
        rm->CreateFrame(nullptr, &f);
        scene = com::Ptr<IDirect3DRMFrame3>(f);
        rm->CreateFrame(scene.get(), &f);
        camera = com::Ptr<IDirect3DRMFrame3>(f);
        // The viewport comes last because it needs both the device and the camera.
        MakeViewport(0, 0, width, height);
    }

    // Each new viewport gets front 0.5, back 100 and field 0.5; tests that want another back plane
    // call SetBack after this.
    void MakeViewport(int x, int y, int w, int h)
    {
        IDirect3DRMViewport2* v = nullptr;
        EXPECT_EQ(rm->CreateViewport(device.get(), camera.get(), x, y, w, h, &v), D3DRM_OK);
        viewport = com::Ptr<IDirect3DRMViewport2>(v);
        viewport->SetBack(100.0f);
        viewport->SetFront(0.5f);
        viewport->SetField(0.5f);
    }

    // The position is given relative to the parent; the reference kept in frames keeps the frame
    // alive as long as the fixture.
    IDirect3DRMFrame3* AddFrame(IDirect3DRMFrame3* parent, float x, float y, float z)
    {
        IDirect3DRMFrame3* f = nullptr;
        rm->CreateFrame(parent, &f);
        f->SetPosition(parent, x, y, z);
        frames.emplace_back(f);
        return f;
    }

    // The full clear first means each render starts from the background colour and the farthest
    // depth.
    void Render()
    {
        viewport->Clear(D3DRMCLEAR_ALL);
        viewport->Render(scene.get());
    }

    // Tests compare the result directly with 0xRRGGBB values in every layout.
    std::uint32_t Pixel(int x, int y) const { return surface->ColorAt(x, y); }

    com::Ptr<IDirect3DRM3> rm;
    std::shared_ptr<MemoryRenderSurface> surface;
    com::Ptr<IDirect3DRMDevice3> device;
    com::Ptr<IDirect3DRMFrame3> scene, camera;
    com::Ptr<IDirect3DRMViewport2> viewport;
    std::vector<com::Ptr<IDirect3DRMFrame3>> frames;
};

// A mesh with one square face of side 2*half in the plane z = 0, facing -z (towards a camera at the
// origin looking along +z), optionally with texture coordinates 0..1 over the face.
inline com::Ptr<IDirect3DRMMesh> MakeSquare(IDirect3DRM3* rm, float half, D3DCOLOR color)
{
    IDirect3DRMMesh* mesh = nullptr;
    rm->CreateMesh(&mesh);
    const unsigned faces[] = { 0, 1, 2, 3 };
    D3DRMGROUPINDEX g = 0;
    // Four vertices and one face of four vertex indices, 0 to 3.
    mesh->AddGroup(4, 1, 4, faces, &g);
    D3DRMVERTEX v[4];
    // Seen from the camera (x right, y up), the vertices run bottom-left, top-left, top-right,
    // bottom-right, the winding drawn as front-facing.
    const float xs[4] = { -half, -half, half, half }, ys[4] = { -half, half, half, -half };
    // tu 0 is the left edge and tv 0 the top, so texel (0,0) lands top-left.
    const float us[4] = { 0, 0, 1, 1 }, vs[4] = { 1, 0, 0, 1 };
    for (int i = 0; i < 4; ++i) {
        v[i].position = { xs[i], ys[i], 0 };
        v[i].normal = { 0, 0, -1 };
        v[i].tu = us[i];
        v[i].tv = vs[i];
    }
    mesh->SetVertices(g, 0, 4, v);
    mesh->SetGroupColor(g, color);
    // Unlit, so the group colour shows as given; the lighting tests override this.
    mesh->SetGroupQuality(g, D3DRMRENDER_UNLITFLAT);
    return com::Ptr<IDirect3DRMMesh>(mesh);
}

// A box centred on the origin, faces outwards, built the way the 3D programs build boxes.
inline com::Ptr<IDirect3DRMMeshBuilder3> MakeBoxBuilder(IDirect3DRM3* rm, float w, float h, float d)
{
    IDirect3DRMMeshBuilder3* b = nullptr;
    rm->CreateMeshBuilder(&b);
    const D3DVECTOR v[8] = { { -w, -h, -d }, { -w, -h, d }, { w, -h, d }, { w, -h, -d },
        { -w, h, -d }, { -w, h, d }, { w, h, d }, { w, h, -d } };
    const D3DVECTOR n[6] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 } };
    // Face data for AddFaces: for each face, a count of 4 and then four vertex-and-normal index
    // pairs, with 0 closing the list. The first face uses vertices 0, 3, 2, 1 with normal 4,
    // (0,-1,0); six faces of 9 values plus the 0 make 55.
    const std::uint32_t faces[] = { 4, 0, 4, 3, 4, 2, 4, 1, 4, 4, 3, 0, 7, 0, 6, 0, 2, 0, 4, 4, 1, 5, 1, 6, 1, 7, 1,
        4, 0, 3, 1, 3, 5, 3, 4, 3, 4, 0, 5, 4, 5, 7, 5, 3, 5, 4, 2, 2, 6, 2, 5, 2, 1, 2, 0 };
    b->AddFaces(8, v, 6, n, faces, nullptr);
    return com::Ptr<IDirect3DRMMeshBuilder3>(b);
}

// A square texture of checks of two colours, each check cell pixels wide, 24 bits per pixel.
struct CheckerImage {
    CheckerImage(int size, int cell, std::uint32_t a, std::uint32_t b)
        : pixels(static_cast<std::size_t>(size) * size * 3)
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Cell parity picks the colour: with cell 1, (0,0) gets a and (1,0) gets b.
                std::uint32_t c = ((x / cell + y / cell) & 1) ? b : a;
                std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 3];
                // Bytes run blue, green, red, matching the masks read as a little-endian 24-bit
                // value.
                p[0] = c & 255, p[1] = (c >> 8) & 255, p[2] = (c >> 16) & 255;
            }
        image.width = image.height = size;
        image.depth = 24;
        image.rgb = 1;
        image.bytes_per_line = size * 3;
        // buffer1 points into this object's own pixels, so filling pixels and calling Changed
        // alters the texture's texels. A copy would still point at the source's bytes.
        image.buffer1 = pixels.data();
        image.red_mask = 0xFF0000, image.green_mask = 0xFF00, image.blue_mask = 0xFF;
    }
    std::vector<std::uint8_t> pixels;
    D3DRMIMAGE image;
};

inline int Channel(std::uint32_t rgb, int shift)
{
    // Shift 0 gives blue, 8 gives green and 16 gives red.
    return static_cast<int>((rgb >> shift) & 255);
}

// True when every channel of a is within tolerance of b.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    // The top byte is not compared.
    for (int s : { 0, 8, 16 })
        if (std::abs(Channel(a, s) - Channel(b, s)) > tolerance)
            return false;
    return true;
}

} // namespace d3drm::test
