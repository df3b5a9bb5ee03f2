/*
 * Renders the benchmark's mock-up room from one fixed eye point four times, a quarter turn apart,
 * into benchmark_<name>.png files, and returns false at the first step that fails.
 */
#include "tools/artgen/views/PlaceViews.h"
#include "tools/artgen/views/Stage.h"

#include <filesystem>

namespace artgen {

bool WriteBenchmarkViews(const std::string& artFolder, const std::string& pngFolder)
{
    std::filesystem::create_directories(pngFolder);
    Stage stage(artFolder + "/Pivmark", pngFolder);
    if (!stage.Ready())
        return false;
    stage.UseStore("Artwork_pivmark");
    if (!stage.AddModel("lj1_mockup", 0, 0, 0))
        return false;
    // The camera stands at (2, 1.2, 2) with its eye 0.4 higher and turns round once.
    struct Look {
        float dx, dz;
        const char* name;
    };
    // Each target is one unit from the eye across the floor and 0.1 lower, so "window" looks from
    // (2, 1.6, 2) to (3, 1.5, 2).
    for (const Look& look : { Look { 0, -1, "door" }, Look { 1, 0, "window" }, Look { 0, 1, "picture" }, Look { -1, 0, "glass" } }) {
        if (!stage.Render(2, 1.6f, 2, 2 + look.dx, 1.5f, 2 + look.dz, pngFolder + "/benchmark_" + look.name + ".png"))
            return false;
    }
    return true;
}

}
