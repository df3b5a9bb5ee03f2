/*
 * Wraps the headless device chain and one retained scene for rendering artwork. The constructor
 * builds library, DirectDraw, device chain, scene, camera, lights, texture list and viewport in
 * that order, returning early if the library, DirectDraw, chain or camera fails, so Ready is false
 * whenever no viewport was made. AddModel and AddGroup load .model files from the program folder,
 * scale them by kScale and add them to the scene while the Stage owns them; Render aims the
 * camera, draws, counts background pixels and writes a PNG; Clear removes everything placed.
 */
#include "tools/artgen/views/Stage.h"

#include "platform/d3drm/D3DRM.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/Png.h"
#include "platform/gdi/PixelFormat.h"
#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyModel.h"
#include "rtzy/rtzyPlatform.h"

#include <cctype>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

// Every model is scaled by this on all three axes, so 250 model units become 2.5 world units.
constexpr float kScale = 0.01f;

}

Stage::Stage(std::string programFolder, const std::string& logFolder)
    : m_folder(std::move(programFolder))
{
    rtzyLog::Library().SetFolder(logFolder);
    display::Install(std::make_unique<display::HeadlessBackend>());
    RtzyResetPlatform();
    m_library = std::make_unique<rtzyDirectX>();
    if (!m_library->Initialise())
        return;
    m_directDraw = m_library->CreateDirectDraw(0);
    // BuildDeviceChain, from the HeadlessChain base, returns an empty string on success;
    // m_rmDevice and m_back used below and in Render belong to that base.
    if (!m_directDraw || !BuildDeviceChain(*m_library, *m_directDraw).empty())
        return;
    m_rmDevice->SetQuality(D3DRMRENDER_GOURAUD);
    m_rmDevice->SetTextureQuality(D3DRMTEXTURE_LINEAR);
    m_rmDevice->SetDither(true);
    m_scene = m_library->CreateScene();
    m_camera = m_scene ? m_library->CreateCamera(*m_scene) : nullptr;
    if (!m_camera)
        return;
    m_scene->SetZbufferMode(D3DRMZBUFFER_ENABLE);
    // Render counts pixels whose red, green and blue equal this colour's (0xFF00FF) as gaps, so
    // the two values must stay in step.
    m_scene->GetFrame()->SetSceneBackground(0xFFFF00FF);
    m_ambient = m_library->CreateLight(D3DRMLIGHT_AMBIENT, 0xFF7A7A72);
    m_sun = m_library->CreateLight(D3DRMLIGHT_DIRECTIONAL, 0xFF8A8A80);
    m_sunFrame = std::make_unique<rtzyFrame>();
    m_scene->AddChild(m_sunFrame.get());
    m_sunFrame->SetOrientation(0.35f, -1.0f, 0.55f, 0, 0, 1);
    m_scene->AddLight(m_ambient.get());
    m_sunFrame->AddLight(m_sun.get());
    // As the program does: the second store's textures loaded first, the rest on demand.
    m_textures.SetStoreName(m_folder + "/Artwork1");
    for (const char* name : { "mall_exit_1.bmp", "mall_exit_2.bmp", "mall_exit_3.bmp", "mall_exit_4.bmp", "prevpack_quib.bmp" })
        m_textures.Find(name, true);
    // Lookups from here on read the Artwork store until UseStore changes it.
    m_textures.SetStoreName(m_folder + "/Artwork");
    // The program's transparent colours: the lift's floor display and the map arrows.
    auto decal = [this](const char* name, D3DCOLOR colour) {
        // A texture that is not found is skipped without error.
        if (rtzyTexture* texture = m_textures.Find(name, true)) {
            texture->SetDecalTransparency(true);
            texture->GetTexture()->SetDecalTransparentColor(colour);
        }
    };
    decal("el_door1.bmp", 0xFFFFFFFF);
    for (const char* name : { "3d_arr_off.bmp", "3d_arr_on.bmp", "3d_cen_off.bmp", "3d_cen_on.bmp" })
        decal(name, 0xFF8C8484);
    m_viewport = m_library->CreateViewport(*m_rmDevice, *m_camera, 0, 0, kWidth, kHeight);
    if (m_viewport) {
        // Anything nearer than 0.1 or farther than 100 world units from the camera is clipped.
        m_viewport->SetFront(0.1f);
        m_viewport->SetBack(100.0f);
        m_viewport->SetField(0.1f * 0.7f); // a wide view, about as the browser shows it
    }
}

// Only lookups after the call use the new store; textures already in the list stay.
void Stage::UseStore(const std::string& store)
{
    m_textures.SetStoreName(m_folder + "/" + store);
}

// Placed objects are detached while the scene still exists, and textures are freed before the
// device chain is reset and the library released.
Stage::~Stage()
{
    Clear();
    m_textures.DeleteAll();
    m_viewport.reset();
    m_sunFrame.reset();
    m_camera.reset();
    m_scene.reset();
    ResetDeviceChain();
    m_directDraw.reset();
    m_library.reset();
}

// Nothing is added when loading or building fails; on success the scene holds the set while m_sets
// owns it until Clear.
bool Stage::AddModel(const std::string& name, float x, float y, float z, const std::string& texture)
{
    rtzyModel model;
    if (!model.Load((m_folder + "/" + name + ".model").c_str()))
        return false;
    auto set = std::make_unique<rtzyPropSet>();
    set->SetName(name);
    if (!set->CreateMesh() || !set->CreateFromMeshList(model, &m_textures, true) || !set->Scale(kScale, kScale, kScale))
        return false;
    // As a place's wall style does: glass and windows keep their own texture.
    if (!texture.empty())
        if (rtzyTexture* t = m_textures.Find(texture, true))
            for (POSITION p = set->GetElements().GetHeadPosition(); p;) {
                auto* element = static_cast<rtzyPropElement*>(set->GetElements().GetNext(p));
                // Names are upper-cased first, so "Window_frame" and "sideGlass" both keep their
                // own texture.
                std::string name = element->GetName();
                for (char& c : name)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                if (name.find("GLASS") == std::string::npos && name.find("WINDOW") == std::string::npos)
                    element->SetTexture(t);
            }
    set->SetPosition(x, y, z);
    m_scene->AddChild(set.get());
    m_sets.push_back(std::move(set));
    return true;
}

// Each mesh becomes its own prop, moved by (x, y, z) from the position it has after scaling: a
// prop at (1, 0, 2) placed at (2.5, 0, 15.6) ends at (3.5, 0, 17.6). A failure part way leaves the
// props already added in the scene and returns false.
bool Stage::AddGroup(const std::string& name, float x, float y, float z, const std::string& texture)
{
    rtzyModel model;
    if (!model.Load((m_folder + "/" + name + ".model").c_str()))
        return false;
    for (const auto& record : model.m_meshes) {
        auto prop = std::make_unique<rtzyProp>();
        if (!prop->CreateFromMesh(*record, &m_textures, true) || !prop->Scale(kScale, kScale, kScale))
            return false;
        D3DVECTOR local {};
        prop->GetPosition(&local);
        prop->SetPosition(local.x + x, local.y + y, local.z + z);
        if (!texture.empty())
            if (rtzyTexture* t = m_textures.Find(texture, true))
                prop->SetTexture(t);
        m_scene->AddChild(prop.get());
        m_props.push_back(std::move(prop));
    }
    return true;
}

bool Stage::Render(float ex, float ey, float ez, float tx, float ty, float tz, const std::string& png)
{
    m_camera->SetPosition(ex, ey, ez);
    // The camera looks along target minus eye, with +y as up.
    m_camera->SetOrientation(tx - ex, ty - ey, tz - ez, 0, 1, 0);
    if (!m_viewport->Clear(D3DRMCLEAR_ALL) || !m_viewport->Render(m_scene.get()))
        return false;
    const gdi::PixelView view = m_back->GetInterface()->View();
    std::vector<std::uint32_t> colours;
    colours.reserve(std::size_t(view.width) * std::size_t(view.height));
    m_backgroundPixels = 0;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            const COLORREF c = gdi::ColorFromPixel(view.format, view.palette, gdi::ReadPixel(view, x, y));
            // COLORREF keeps red in the low byte; the swap gives 0xRRGGBB for the PNG, so red
            // 0x40, green 0x80, blue 0xFF becomes 0x4080FF.
            colours.push_back(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
            m_backgroundPixels += colours.back() == 0xFF00FF;
        }
    return display::WritePng(png, colours.data(), view.width, view.height);
}

// Textures stay loaded, so the next place reuses them; only the placed sets and props go.
void Stage::Clear()
{
    for (auto& set : m_sets)
        m_scene->DeleteChild(set.get());
    for (auto& prop : m_props)
        m_scene->DeleteChild(prop.get());
    m_sets.clear();
    m_props.clear();
}

}
