/*
 * Extends the world fixture with a 3D test ground and helpers that write artwork and model files
 * into the program's folder, build a rendering view and read back the rendered back buffer. SetUp
 * installs a headless display and initialises the library. BuildView then creates the DirectDraw
 * object, the device chain, a scene, a camera and a viewport, in that order, and hands the
 * viewport to the shared resources. TearDown clears the shared resources first, because they point
 * into objects the fixture owns, and then releases the objects in reverse order of creation.
 */
#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/world/Resourcer.h"

#include "rtzy/ZyModelDescription.h"
#include "rtzy/ZyStoreBuilder.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyPlatform.h"

#include "platform/d3drm/D3DRM.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Png.h"
#include "platform/gdi/PixelFormat.h"

#include "testkit/Png.h"

#include <fstream>
#include <vector>

namespace zolt::test {

void SceneKitFixture::SetUp()
{
    WorldFixture::SetUp();
    display::Install(std::make_unique<display::HeadlessBackend>());
    RtzyResetPlatform();
    rtzyLog::Library().SetFolder((m_temp / "log").string());
    m_library = std::make_unique<rtzyDirectX>();
    ASSERT_TRUE(m_library->Initialise());
    TheResourcer().textures.SetStoreName("Artwork");
}

void SceneKitFixture::TearDown()
{
    zoltResourcer& resources = TheResourcer();
    // The resources hold a raw pointer to m_viewport, set in BuildView, so it is cleared before
    // the viewport is destroyed below.
    resources.viewport = nullptr;
    // The lists are emptied while the library and the device chain still exist; after that the
    // objects go in reverse order of creation, with the library last.
    resources.elements.RemoveAll();
    resources.models.DeleteAll();
    resources.groups.DeleteAll();
    resources.textures.DeleteAll();
    m_viewport.reset();
    m_camera.reset();
    m_world.reset();
    ResetDeviceChain();
    m_directDraw.reset();
    m_library.reset();
    d3drm::SetSimulatedDrivers({});
    RtzyResetPlatform();
    rtzyLog::Library().SetFolder({});
    WorldFixture::TearDown();
}

void SceneKitFixture::WriteArtwork(const std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>& textures)
{
    const std::filesystem::path folder = m_temp / "art";
    std::filesystem::create_directories(folder);
    for (const auto& [name, colors] : textures) {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The colour is chosen per 4x4 block: pixel (5,0) gives 1 + 0 = 1, so the second
                // colour; pixel (5,4) gives 1 + 1 = 2, which is even, so the first.
                const std::uint32_t c = ((x / 4 + y / 4) % 2) ? colors.second : colors.first;
                // Colours are read as 0xRRGGBB and stored as R, G and B bytes with full alpha.
                rgba.insert(rgba.end(), { std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255 });
            }
        // The file is named after the part before the first dot, so "wall.bmp" becomes wall.png; a
        // name without a dot is used whole.
        const std::string base = name.substr(0, name.find('.'));
        ASSERT_TRUE(testkit::WritePng(folder / (base + ".png"), rgba, 16, 16));
    }
    // Every picture is written first, and the store is then built once from the whole folder.
    const ZyStoreBuildResult built = BuildZyStore(folder.string(), (ProgramFolder() / "Artwork").string());
    ASSERT_TRUE(built.ok) << built.error;
}

void SceneKitFixture::WriteModel(const std::string& file, const std::string& description)
{
    rtzyModel model;
    std::string error;
    ASSERT_TRUE(ParseModelDescription(description, model, error)) << error;
    const std::vector<BYTE> bytes = model.Save();
    std::ofstream(ProgramFolder() / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string SceneKitFixture::SquareModel(const std::string& model, const std::string& mesh, const std::string& texture)
{
    // Each corner is followed by its texture coordinate, and v runs against y: the corners at y =
    // 0 take v = 1 and those at y = 100 take v = 0.
    return "model " + model + "\nmesh " + mesh + "\ntexture " + texture
        + "\nv 0 0 0\nvt 0 1\nv 0 100 0\nvt 0 0\nv 100 100 0\nvt 1 0\nv 100 0 0\nvt 1 1\nquad 0 1 2 3\n";
}

bool SceneKitFixture::BuildView()
{
    m_directDraw = m_library->CreateDirectDraw(0);
    // A non-empty result from BuildDeviceChain counts as failure; m_rmDevice is used only after
    // the chain has been built.
    if (!m_directDraw || !BuildDeviceChain(*m_library, *m_directDraw).empty())
        return false;
    m_rmDevice->SetBufferCount(2);
    m_rmDevice->SetQuality(D3DRMRENDER_GOURAUD);
    m_rmDevice->SetTextureQuality(D3DRMTEXTURE_NEAREST);
    m_rmDevice->SetDither(false);
    m_world = m_library->CreateScene();
    // Each object is created only if the one before it exists, so the single check of m_viewport
    // below covers the scene, the camera and the viewport.
    m_camera = m_world ? m_library->CreateCamera(*m_world) : nullptr;
    m_viewport = m_camera ? m_library->CreateViewport(*m_rmDevice, *m_camera, 0, 0, kWidth, kHeight) : nullptr;
    if (!m_viewport)
        return false;
    if (m_zbuffer)
        m_world->SetZbufferMode(D3DRMZBUFFER_ENABLE);
    m_viewport->SetFront(0.1f);
    m_viewport->SetBack(100.0f);
    // 0.8391 is tan 40°, so at the front distance of 0.1 the half-width is 0.1 × 0.8391, which
    // gives 80 degrees across the view.
    m_viewport->SetField(0.1f * 0.8391f); // 80 degrees across
    TheResourcer().viewport = m_viewport.get();
    return true;
}

std::uint32_t SceneKitFixture::ColorAt(int x, int y)
{
    const gdi::PixelView view = m_back->GetInterface()->View();
    const COLORREF c = gdi::ColorFromPixel(view.format, view.palette, gdi::ReadPixel(view, x, y));
    // COLORREF keeps red in its low byte; swapping the outer bytes gives 0xRRGGBB, so 0x00336699
    // becomes 0x996633.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

bool SceneKitFixture::SavePng(const std::filesystem::path& path)
{
    const gdi::PixelView view = m_back->GetInterface()->View();
    std::vector<std::uint32_t> colors;
    // Pixels are collected row by row from the top-left, the order in which the PNG writer
    // receives them.
    colors.reserve(std::size_t(view.width) * std::size_t(view.height));
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            colors.push_back(ColorAt(x, y));
    return display::WritePng(path.string(), colors.data(), view.width, view.height);
}

} // namespace zolt::test
