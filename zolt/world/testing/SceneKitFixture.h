#pragma once

// The world kit's 3D ground for the prop, model and scene tests: the library object over a
// headless display, an artwork store "Artwork" of small textures and model files in the
// program's folder, and the resources' lists emptied again after each test. BuildView makes
// the device chain of a 640x480 16-bit screen with a scene, the user's camera and a viewport
// that is deposited with the resources.

#include "zolt/world/testing/WorldFixture.h"

#include "rtzy/rtzyViewport.h"
#include "rtzy/testing/HeadlessChain.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zolt::test {

class SceneKitFixture : public WorldFixture, protected rtzy::test::HeadlessChain {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the store "Artwork" into the program's folder: each name a 16x16 picture of two
    // colours in a check of 4 pixels.
    void WriteArtwork(const std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>& textures);
    // Writes "<file>" in the program's folder from a model description.
    void WriteModel(const std::string& file, const std::string& description);
    // The description of a model of one mesh: a 100 x 100 square at z = 0 with the texture once
    // across it.
    static std::string SquareModel(const std::string& model, const std::string& mesh, const std::string& texture);
    // The program's folder on the host.
    std::filesystem::path ProgramFolder() const { return Host("C:\\Program Files\\Tarvik\\Zolt"); }

    bool BuildView();
    // The back buffer's colour at a pixel as 0xRRGGBB, and the whole of it as a PNG.
    std::uint32_t ColorAt(int x, int y);
    bool SavePng(const std::filesystem::path& path);

    std::unique_ptr<rtzyDirectX> m_library;
    std::unique_ptr<rtzyDirectDraw4> m_directDraw;
    std::unique_ptr<rtzyScene> m_world;
    std::unique_ptr<rtzyCamera> m_camera;
    std::unique_ptr<rtzyViewport> m_viewport;
};

} // namespace zolt::test
