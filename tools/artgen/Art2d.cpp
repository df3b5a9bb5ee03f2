/*
 * Each call to Write2dArt rebuilds the program's res folder and fills the store source folders;
 * contact sheets and scenes are written only when SetContactSheetFolder has been given a non-empty
 * folder beforehand.
 */
#include "tools/artgen/Art2d.h"
#include "tools/artgen/ArtOutput.h"

#include <filesystem>

namespace artgen::flat {

namespace {

std::string& SheetFolder()
{
    // A function-local static, so it is set up on first use.
    static std::string folder;
    return folder;
}

} // namespace

void SetContactSheetFolder(std::string folder)
{
    SheetFolder() = std::move(folder);
}

std::string const& ContactSheetFolder()
{
    return SheetFolder();
}

bool Write2dArt(std::string const& programFolder, std::string const& storeSources, std::string& error)
{
    std::error_code ec;
    // The error code keeps a missing or unremovable folder from throwing.
    std::filesystem::remove_all(std::filesystem::path(programFolder) / "res", ec); // no stale resource survives
    ArtOutput out(storeSources, programFolder);
    Make2dArt(out);
    // Each store folder is made even when no sheet went into it.
    for (char const* store : { "Artwork", "Artwork1", "Sounds" })
        std::filesystem::create_directories(out.StoreFolder(store), ec);
    if (!SheetFolder().empty()) {
        WriteContactSheets(out, SheetFolder().c_str());
        WriteScenes(out, SheetFolder().c_str());
    }
    error.clear();
    // Always succeeds; error is only cleared.
    return true;
}

} // namespace artgen::flat
