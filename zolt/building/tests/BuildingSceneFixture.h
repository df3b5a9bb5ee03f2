#pragma once

// The building's 3D ground: the world kit's headless scene fixture with the generated artwork in
// the program's folder ("Artwork" store and model files) and its prop groups and models loaded
// into the resources, as the program has them after its start-up load. Tests skip when the
// build has no artwork generator.

#include "zolt/world/testing/SceneKitFixture.h"

namespace zolt::test {

class BuildingSceneFixture : public SceneKitFixture {
protected:
    void SetUp() override;
};

} // namespace zolt::test
