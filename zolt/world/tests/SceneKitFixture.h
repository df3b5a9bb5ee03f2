#pragma once

// The world kit's 3D ground for the prop, model and scene tests: the library object over a
// headless display, an artwork store "Artwork" of small textures and model files in the
// program's folder, and the resources' lists emptied again after each test. BuildView makes
// the device chain of a 640x480 16-bit screen with a scene, the user's camera and a viewport
// that is deposited with the resources.

#include "WorldFixture.h"

#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyViewport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zolt::test {

class SceneKitFixture : public WorldFixture {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override;
    void TearDown() override;

    // Writes the store "Artwork" into the program's folder: each name a 16x16 picture of two
    // colours in a check of 4 pixels.
    void WriteArtwork(const std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>& textures);
    // Writes "<file>" in the program's folder from a model description.
    void WriteModel(const std::string& file, const std::string& description);
    // The program's folder on the host.
    std::filesystem::path ProgramFolder() const { return Host("C:\\Program Files\\Tarvik\\Zolt"); }

    bool BuildView();
    // The back buffer's colour at a pixel as 0xRRGGBB, and the whole of it as a PNG.
    std::uint32_t ColorAt(int x, int y);
    bool SavePng(const std::filesystem::path& path);

    std::unique_ptr<rtzyDirectX> m_library;
    std::unique_ptr<rtzyDirectDraw4> m_directDraw;
    std::unique_ptr<rtzyDirect3D3> m_d3d;
    std::unique_ptr<rtzyDirectDrawSurface4> m_primary;
    std::unique_ptr<rtzyDirectDrawSurface4> m_back;
    std::unique_ptr<rtzyDirectDrawSurface4> m_zbuffer;
    std::unique_ptr<rtzyDirect3DDevice3> m_device;
    std::unique_ptr<rtzyDirect3DRMDevice3> m_rmDevice;
    std::unique_ptr<rtzyScene> m_world;
    std::unique_ptr<rtzyCamera> m_camera;
    std::unique_ptr<rtzyViewport> m_viewport;
};

} // namespace zolt::test
