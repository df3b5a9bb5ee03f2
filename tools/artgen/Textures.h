#pragma once

// The building's textures, painted from code.

#include "tools/artgen/Image.h"

#include <string>
#include <vector>

namespace artgen {

struct TextureArt {
    std::string store; // "Artwork" or "Artwork1"
    std::string name; // the name the programs and the models use, e.g. "wall1.bmp"
    Image image;
};

// Wall papers and plasters, carpets, wood, metal, stone, ceiling and glass.
void PaintSurfaces(std::vector<TextureArt>& out);
// Doors, lift fittings, signs, screens, map arrows, fire and exit-sign frames.
void PaintFittings(std::vector<TextureArt>& out);
// Posters, wall pictures, the video wall's sponsor pictures and the no-preview pictures.
void PaintPictures(std::vector<TextureArt>& out);

// Every texture of the 3D building, in a fixed order.
std::vector<TextureArt> PaintBuildingTextures();

}
