#pragma once

// A headless 3D stage for looking at the artwork: the device chain a program builds, a scene
// lit by an ambient and a directional light, and the building's model files placed as the places
// place them (scaled by 0.01, textures from the "Artwork" store).

#include "rtzy/rtzyProp.h"
#include "rtzy/rtzyPropSet.h"
#include "rtzy/rtzyTexture.h"
#include "rtzy/rtzyViewport.h"
#include "rtzy/testing/HeadlessChain.h"

#include <memory>
#include <string>
#include <vector>

namespace artgen {

class Stage : private rtzy::test::HeadlessChain {
public:
    // programFolder holds the model files and the "Artwork" store; the library's log goes to
    // logFolder.
    Stage(std::string programFolder, const std::string& logFolder);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool Ready() const { return m_viewport != nullptr; }
    // Textures come from this store of the program folder from now on.
    void UseStore(const std::string& store);
    // A model at a world position; with a texture, every element takes it (as AddModel does).
    bool AddModel(const std::string& name, float x, float y, float z, const std::string& texture = {});
    // A prop group (door leaves, sign boards) at a world position.
    bool AddGroup(const std::string& name, float x, float y, float z, const std::string& texture = {});
    // Renders from eye towards target and writes the picture.
    bool Render(float ex, float ey, float ez, float tx, float ty, float tz, const std::string& png);
    // Pixels of the last picture where nothing was drawn: the background (magenta) shows through
    // a gap between pieces.
    int LastBackgroundPixels() const { return m_backgroundPixels; }
    // Everything placed so far leaves the scene.
    void Clear();

private:
    std::string m_folder;
    std::unique_ptr<rtzyDirectX> m_library;
    std::unique_ptr<rtzyDirectDraw4> m_directDraw;
    std::unique_ptr<rtzyScene> m_scene;
    std::unique_ptr<rtzyCamera> m_camera;
    std::unique_ptr<rtzyViewport> m_viewport;
    std::unique_ptr<rtzyDirect3DRMLight> m_ambient;
    std::unique_ptr<rtzyDirect3DRMLight> m_sun;
    std::unique_ptr<rtzyFrame> m_sunFrame;
    rtzyTextureList m_textures;
    std::vector<std::unique_ptr<rtzyPropSet>> m_sets;
    std::vector<std::unique_ptr<rtzyProp>> m_props;
    int m_backgroundPixels { 0 };
};

}
