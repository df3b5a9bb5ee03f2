// Fuzz entry for the model file reader: any bytes either load completely or leave the model empty.
#include "rtzy/rtzyModel.h"

#include <cstdlib>

int RtzyFuzzModel(const std::uint8_t* data, std::size_t size)
{
    rtzyModel model;
    const bool loaded = model.LoadFromBytes({ data, size });
    if (!loaded && (!model.m_meshes.empty() || !model.m_name.IsEmpty()))
        std::abort();
    if (loaded) {
        for (const auto& mesh : model.m_meshes) {
            if (mesh->m_texCoords.size() > mesh->m_vertices.size())
                std::abort();
            for (const auto& t : mesh->m_triangles) {
                if (t.v0 >= mesh->m_vertices.size() || t.v1 >= mesh->m_vertices.size() || t.v2 >= mesh->m_vertices.size())
                    std::abort();
            }
        }
        // What was read writes back to a model that reads the same.
        rtzyModel again;
        if (!again.LoadFromBytes(model.Save()) || again.m_meshes.size() != model.m_meshes.size())
            std::abort();
    }
    return 0;
}

#ifndef RTZY_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RtzyFuzzModel(data, size);
}
#endif
