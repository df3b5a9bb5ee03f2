/*
 * Writes each building model as "<name>.model" into the program folder, then each painted texture
 * as a BMP file into the store source folder it names. Every file is written through
 * ZyWriteFileAtomically. Writing stops at the first failure, with error naming that file's path,
 * so a failed model leaves no textures written.
 */
#include "tools/artgen/Building3D.h"

#include "rtzy/store/ZyFiles.h"
#include "tools/artgen/Models.h"
#include "tools/artgen/Textures.h"

#include <filesystem>

namespace artgen {

ModelList MakeBuildingModels()
{
    ModelList models;
    MakeCorridorModels(models);
    MakeDoorModels(models);
    MakeHallModels(models);
    MakeLiftModels(models);
    MakeFoyerModels(models);
    return models;
}

bool WriteBuilding3D(const std::string& programFolder, const std::string& storeSources, std::string& error)
{
    std::error_code ec;
    // Errors here are ignored; a folder that cannot be made shows up as a failed write below.
    std::filesystem::create_directories(programFolder, ec);
    for (const auto& model : MakeBuildingModels()) {
        const std::string path = programFolder + "/" + std::string(model->m_name.view()) + ".model";
        if (!ZyWriteFileAtomically(path, model->Save())) {
            error = path + ": cannot write";
            return false;
        }
    }
    for (const auto& texture : PaintBuildingTextures()) {
        const std::string folder = storeSources + "/" + texture.store;
        std::filesystem::create_directories(folder, ec);
        const std::string path = folder + "/" + texture.name;
        if (!ZyWriteFileAtomically(path, BmpFile(texture.image))) {
            error = path + ": cannot write";
            return false;
        }
    }
    return true;
}

}
