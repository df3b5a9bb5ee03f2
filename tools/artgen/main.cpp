// artgen: generates the suite's artwork.
//   artgen <output folder> [--sheets <folder>]
// Each part writes its files: model files and pictures into <output>/Zolt/, store sources into
// <output>/stores/<store>/; then every store source folder is packed into <output>/Zolt/<store>.
// With --sheets, contact sheets of the 2D art are written to that folder for a person to look at.
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Building3D.h"
#include "tools/artgen/programs/ProgramArt.h"
#include "rtzy/ZyStoreBuilder.h"

#include "platform/win32/StaleTemporaries.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Part {
    const char* what;
    bool (*write)(const std::string& programFolder, const std::string& storeSources, std::string& error);
};

constexpr Part kParts[] = {
    { "3D building", artgen::WriteBuilding3D },
    { "2D artwork and sounds", artgen::flat::Write2dArt },
    { "the other programs' artwork", artgen::flat::WriteProgramArt },
};

}

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--sheets")) {
        std::fprintf(stderr, "usage: artgen <output folder> [--sheets <folder>]\n");
        return 2;
    }
    // The build runs it with the user's home: it writes into its output folder only, nothing
    // under the suite's data root.
    win32::KeepNoTemporaryRecords();
    if (argc == 4)
        artgen::flat::SetContactSheetFolder(argv[3]);
    const std::string out = argv[1];
    const std::string program = out + "/Zolt";
    const std::string stores = out + "/stores";
    std::error_code ec;
    std::filesystem::remove_all(stores, ec); // no stale source survives a run
    for (const Part& part : kParts) {
        std::string error;
        if (!part.write(program, stores, error)) {
            std::fprintf(stderr, "artgen: %s: %s\n", part.what, error.c_str());
            return 1;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(stores)) {
        const auto result = BuildZyStore(entry.path().string(), program + "/" + entry.path().filename().string());
        if (!result.ok) {
            std::fprintf(stderr, "artgen: %s\n", result.error.c_str());
            return 1;
        }
    }
    return 0;
}
