/*
 * Builds and tears down a headless device chain for scene tests. BuildChain gets a device from
 * HeadlessChain, sets its render options, then makes a scene, a camera in it and a viewport over
 * kWidth by kHeight. The destructor frees these in reverse before resetting the chain and clearing
 * the simulated drivers.
 */
#include "SceneFixture.h"

#include "platform/d3drm/D3DRM.h"

SceneTest::~SceneTest()
{
    // Released in reverse order of creation, and all before ResetDeviceChain, because each was
    // made from the device or scene before it.
    m_viewport.reset();
    m_camera.reset();
    m_scene.reset();
    ResetDeviceChain();
    d3drm::SetSimulatedDrivers({});
}

bool SceneTest::BuildChain(int deviceIndex)
{
    const std::string_view failed = BuildDeviceChain(Library(), DirectDraw(), deviceIndex);
    if (failed == kNoSuchDevice)
        return false; // the program logs "no such Direct3DDevice" and stops here
    if (!failed.empty()) {
        ADD_FAILURE() << failed;
        return false;
    }
    m_rmDevice->SetBufferCount(2);
    m_rmDevice->SetQuality(D3DRMRENDER_GOURAUD);
    m_rmDevice->SetTextureQuality(D3DRMTEXTURE_NEAREST);
    m_rmDevice->SetDither(false);
    m_scene = Library().CreateScene();
    // Each step runs only if the one before it succeeded, so the single null check on m_viewport
    // covers all three.
    m_camera = m_scene ? Library().CreateCamera(*m_scene) : nullptr;
    m_viewport = m_camera ? Library().CreateViewport(*m_rmDevice, *m_camera, 0, 0, kWidth, kHeight) : nullptr;
    if (!m_viewport) {
        ADD_FAILURE() << "scene, camera and viewport";
        return false;
    }
    if (m_zbuffer)
        m_scene->SetZbufferMode(D3DRMZBUFFER_ENABLE);
    m_viewport->SetFront(0.2f);
    m_viewport->SetBack(100.0f);
    m_viewport->SetField(0.2f * 0.8391f); // tan(40 degrees) at the front distance
    return true;
}
