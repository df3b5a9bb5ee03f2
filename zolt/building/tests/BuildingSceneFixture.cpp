/*
 * Prepares the building's 3D scene tests. After the scene kit's own set-up, it copies the
 * generated artwork store, every prop group file and every model file into the program folder.
 * Each group and model is loaded and added to the shared resourcer.
 */
#include "BuildingSceneFixture.h"

#include "zolt/world/Model.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/ResourceNames.h"
#include "zolt/world/Resourcer.h"

#include <filesystem>
#include <memory>

namespace zolt::test {

void BuildingSceneFixture::SetUp()
{
    SceneKitFixture::SetUp();
    // A fatal failure in the base set-up stops here, before anything is copied.
    if (HasFatalFailure())
        return;
#ifndef ZOLT_ARTWORK_DIR
    GTEST_SKIP() << "built without the artwork generator";
#else
    const std::filesystem::path art = ZOLT_ARTWORK_DIR;
    ASSERT_TRUE(std::filesystem::exists(art / "Artwork.zybf")) << art;
    // With overwrite, copy_file does not throw when a file is already in the program folder.
    const auto options = std::filesystem::copy_options::overwrite_existing;
    for (const char* file : { "Artwork.zybf", "Artwork.idx" })
        std::filesystem::copy_file(art / file, ProgramFolder() / file, options);
    zoltResourcer& resources = TheResourcer();
    for (const char* file : zolt::PropGroupFiles()) {
        std::filesystem::copy_file(art / file, ProgramFolder() / file, options);
        // The unique_ptr owns each group until it has loaded: a failed load returns through ASSERT
        // and frees it, and only release hands it to the resourcer's list.
        auto group = std::make_unique<zoltPropGroup>();
        ASSERT_TRUE(group->Load(file)) << file;
        resources.groups.AddTail(group.release());
    }
    for (const char* file : zolt::ModelFiles()) {
        std::filesystem::copy_file(art / file, ProgramFolder() / file, options);
        auto model = std::make_unique<zoltModel>();
        ASSERT_TRUE(model->Load(file)) << file;
        resources.models.AddTail(model.release());
    }
#endif
}

} // namespace zolt::test
