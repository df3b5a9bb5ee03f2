#pragma once

// A model: a set of mesh elements sharing one frame. A loaded model is the master that the
// resources keep; places clone it (zoltScene::AddModel) into models of their own that share the
// master's mesh. A model owns its elements.

#include "rtzy/rtzyPropSet.h"

#include <string_view>

#include "platform/core/Forward.h"
#include "zolt/world/Forward.h"

class zoltModel : public rtzyPropSet {
public:
    zoltModel() = default;

    // Reads the model file (from the program's folder), makes one element per mesh without
    // textures (a clone finds them), takes the file's model name and scales by 0.01. True when
    // loaded; each step is logged.
    bool Load(std::string_view fileName);

    bool attached = false;
};

// The first model of exactly that name in a list of models, else null (logged).
zoltModel* FindModel(const CObList& models, std::string_view name);
