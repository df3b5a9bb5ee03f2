#pragma once

// The device chain a 3D program builds, headless, on the library object, with a scene, a camera
// and a viewport over the whole device.

#include "GraphicsFixture.h"

#include "rtzy/rtzyViewport.h"
#include "rtzy/testing/HeadlessChain.h"

#include <memory>

class SceneTest : public GraphicsTest, protected rtzy::test::HeadlessChain {
protected:
    ~SceneTest() override;

    // False (with a failed expectation naming the step) when a step of the chain fails.
    bool BuildChain(int deviceIndex = 0);

    std::unique_ptr<rtzyScene> m_scene;
    std::unique_ptr<rtzyCamera> m_camera;
    std::unique_ptr<rtzyViewport> m_viewport;
};
