#pragma once

// The device chain a 3D program builds, headless: the library object, DirectDraw in a 16-bit
// full-screen mode, the Direct3D object, a flipping primary surface and its back buffer, a depth
// buffer of the first plain depth format when the device has one, the devices, a scene with a
// camera, and a viewport over the whole device.

#include "GraphicsFixture.h"

#include "rtzy/rtzyDirect3D3.h"
#include "rtzy/rtzyDirect3DRMObject.h"
#include "rtzy/rtzyViewport.h"

#include <memory>

class SceneTest : public GraphicsTest {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    ~SceneTest() override;

    // False (with a failed expectation naming the step) when a step of the chain fails.
    bool BuildChain(int deviceIndex = 0);

    std::unique_ptr<rtzyDirect3D3> m_d3d;
    std::unique_ptr<rtzyDirectDrawSurface4> m_primary;
    std::unique_ptr<rtzyDirectDrawSurface4> m_back;
    std::unique_ptr<rtzyDirectDrawSurface4> m_zbuffer;
    std::unique_ptr<rtzyDirect3DDevice3> m_device;
    std::unique_ptr<rtzyDirect3DRMDevice3> m_rmDevice;
    std::unique_ptr<rtzyScene> m_scene;
    std::unique_ptr<rtzyCamera> m_camera;
    std::unique_ptr<rtzyViewport> m_viewport;
};
