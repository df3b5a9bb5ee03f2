/*
 * Fits each painted building texture into a 160-pixel cell, ten cells to a row, with its name in a
 * 14-pixel strip beneath, and writes the whole grid as one PNG.
 */
#include "tools/artgen/views/ContactSheet.h"

#include "platform/display/Png.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Textures.h"

#include <algorithm>

namespace artgen {

bool WriteTextureSheet(const std::string& path)
{
    const auto textures = PaintBuildingTextures();
    const int cell = 160;
    const int label = 14;
    const int columns = 10;
    // Rounded-up division, so 23 textures take 3 rows.
    const int rows = int((textures.size() + columns - 1) / columns);
    Image sheet(columns * cell, rows * (cell + label), MakeRgb(60, 60, 64));
    TextStyle style;
    style.height = 11;
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const Image& image = textures[i].image;
        const int x = int(i % columns) * cell;
        const int y = int(i / columns) * (cell + label);
        // The smaller ratio keeps the aspect and a 4-pixel margin: a 256×128 image scales by
        // 0.59375 to 152×76 and is pasted at offsets 4 and 42 within its cell.
        const float scale = std::min(float(cell - 8) / float(image.width), float(cell - 8) / float(image.height));
        const int w = int(float(image.width) * scale);
        const int h = int(float(image.height) * scale);
        sheet.Paste(image, x + (cell - w) / 2, y + (cell - h) / 2, w, h);
        DrawText(sheet, x + 4, y + cell, textures[i].name, style);
    }
    return display::WritePng(path, sheet.pixels.data(), sheet.width, sheet.height);
}

}
