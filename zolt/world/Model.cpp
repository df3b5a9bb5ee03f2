/*
 * Loads a model file into a master model, and finds a model by name in a list of models.
 */
#include "zolt/world/Model.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyModel.h"

#include "platform/core/CList.h"

#include <string>

namespace {

constexpr float kModelScale = 0.01f;

}

bool zoltModel::Load(std::string_view fileName)
{
    const std::string path(fileName);
    DebugLog("\r\nTrying to load model: %s ...", path.c_str());
    rtzyModel file;
    // A failed read returns before anything of this model is touched.
    if (!file.Load(path.c_str())) {
        DebugLog("failed.");
        return false;
    }
    // Textures are found when a place clones the model.
    if ((GetMesh() == nullptr && !CreateMesh()) || !CreateFromMeshList(file, nullptr, false)) {
        DebugLog("FATAL: Couldn't create props from meshlist!.\r\n");
        return false;
    }
    SetName(std::string(file.m_name));
    // Scales 0.01 on each axis: a mesh 100 units wide in the file becomes 1 unit wide.
    Scale(kModelScale, kModelScale, kModelScale);
    DebugLog("okay.");
    return true;
}

zoltModel* FindModel(const CObList& models, std::string_view name)
{
    for (POSITION position = models.GetHeadPosition(); position;) {
        auto* model = static_cast<zoltModel*>(models.GetNext(position));
        // Null entries are skipped, and the name must match exactly.
        if (model != nullptr && model->GetName() == name)
            return model;
    }
    DebugLog("\r\nModelList::Find error -- couldn't find model '%.*s'", int(name.size()), name.data());
    return nullptr;
}
