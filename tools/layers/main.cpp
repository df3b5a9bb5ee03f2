// layercheck: checks the layer rule of a source tree.
//   layercheck <tree root>     lists each include that breaks the rule; exit status 1 if any
#include "tools/layers/LayerCheck.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: layercheck <tree root>\n");
        return 2;
    }
    const auto result = layers::CheckTree(argv[1]);
    if (!result.error.empty()) {
        std::fprintf(stderr, "layercheck: %s\n", result.error.c_str());
        return 2;
    }
    for (const auto& violation : result.violations)
        std::printf("%s\n", layers::Describe(violation).c_str());
    std::printf("%d files checked, %zu includes break the layer rule\n", result.filesChecked, result.violations.size());
    return result.ok ? 0 : 1;
}
