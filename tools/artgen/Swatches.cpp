// The samples the panel's lists show above the LCD: each is the building's own texture or poster,
// shrunk, so what the user points at is what gets laid or hung. Also the sponsor cards, which
// show the lobby video wall's pictures full size.
#include "tools/artgen/ArtOutput.h"
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/TextureNames.h"
#include "tools/artgen/Textures.h"

#include <map>

namespace artgen::flat {

namespace {

using namespace colour;

constexpr int kSwatchSide = 48;

Canvas FromImage(Image const& image)
{
    Canvas c(image.width, image.height);
    c.Pixels() = image.pixels;
    return c;
}

class Textures {
public:
    Textures()
    {
        std::vector<TextureArt> all;
        PaintSurfaces(all);
        PaintPictures(all);
        for (auto& t : all)
            m_byName.emplace(t.name, FromImage(t.image));
    }
    Canvas const& operator[](std::string const& name) const { return m_byName.at(name); }

private:
    std::map<std::string, Canvas> m_byName;
};

// A strip of samples: each texture shrunk into a framed square, or a poster at its own shape.
Canvas Samples(Textures const& textures, std::vector<std::string> const& names, int sampleW, int sampleH,
    int repeat)
{
    Canvas sheet(kSwatchSide, kSwatchSide * int(names.size()), kKeyBlack);
    for (std::size_t i = 0; i < names.size(); ++i) {
        int const top = int(i) * kSwatchSide;
        sheet.Rect(0, top, kSwatchSide, kSwatchSide, 0x303840);
        Canvas const& texture = textures[names[i]];
        // A carpet or paper shows two repeats, so its pattern reads.
        Canvas tiled(texture.Width() * repeat, texture.Height() * repeat);
        for (int ty = 0; ty < repeat; ++ty)
            for (int tx = 0; tx < repeat; ++tx)
                tiled.Blit(texture, tx * texture.Width(), ty * texture.Height());
        Canvas const sample = Shrink(tiled, sampleW, sampleH);
        int const x = (kSwatchSide - sampleW) / 2, y = top + (kSwatchSide - sampleH) / 2;
        sheet.Frame(x - 1, y - 1, sampleW + 2, sampleH + 2, kOutline);
        sheet.Blit(sample, x, y);
    }
    return sheet;
}

std::vector<std::string> Numbered(char const* stem, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(stem + std::to_string(i) + ".bmp");
    return names;
}

Canvas SponsorCard(Canvas const& picture, std::string_view caption)
{
    int const w = 280, h = 300;
    Canvas c(w, h, kKeyBlack);
    DialogCard(c, 0, 0, w, h);
    c.Blit(picture, (w - picture.Width()) / 2, 8);
    c.Rect((w - picture.Width()) / 2, 8 + picture.Height(), picture.Width(), 1, kBrass);
    c.Text(w / 2, h - 28, caption, Sans(13, true), kNavy, Align::Centre);
    return c;
}

} // namespace

void MakeSwatchArt(ArtOutput& out)
{
    Textures const textures;
    std::vector<std::string> carpets(kCarpetTextures.begin(), kCarpetTextures.end());
    std::vector<std::string> walls(kWallTextures.begin(), kWallTextures.end());
    out.Sheet("swatches", "Artwork", "CarpetSwatches.bmp", 5, kKeyBlack, Samples(textures, carpets, 44, 44, 2));
    out.Sheet("swatches", "Artwork", "WallSwatches.bmp", 5, kKeyBlack, Samples(textures, walls, 44, 44, 1));
    out.Sheet("swatches", "Artwork", "PosterLSwatches.bmp", 12, kKeyBlack,
        Samples(textures, Numbered("pic_l", kLandscapePosters), 44, 22, 1));
    out.Sheet("swatches", "Artwork", "PosterPSwatches.bmp", 18, kKeyBlack,
        Samples(textures, Numbered("pic_p", kPortraitPosters), 22, 44, 1));
    for (int n = 0; n < 5; ++n)
        out.Sheet("sponsors", "Artwork", "sponsor" + std::to_string(n + 1) + ".bmp", 1, kKeyBlack,
            SponsorCard(textures[kVideoWallPictures[std::size_t(n)]], "Proud to support Hotel Quib"));
}

} // namespace artgen::flat
