// artview: pictures of the generated artwork for a person to look at.
//   artview sheet <png>                      every texture on one sheet
//   artview places <art folder> <png folder> a view of each place, rendered from the model files
//   artview benchmark <art folder> <png folder> the benchmark's mock-up room from its camera
#include "tools/artgen/views/ContactSheet.h"
#include "tools/artgen/views/PlaceViews.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "sheet" && argc == 3)
        return artgen::WriteTextureSheet(argv[2]) ? 0 : 1;
    if (command == "places" && argc == 4)
        return artgen::WritePlaceViews(argv[2], argv[3]) ? 0 : 1;
    if (command == "benchmark" && argc == 4)
        return artgen::WriteBenchmarkViews(argv[2], argv[3]) ? 0 : 1;
    std::fprintf(stderr, "usage: artview sheet <png> | artview places|benchmark <art folder> <png folder>\n");
    return 2;
}
