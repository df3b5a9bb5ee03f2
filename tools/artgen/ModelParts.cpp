/*
 * Builds parts of the building's models out of MeshKit primitives: a board carrying up to three
 * sliced maps with arrow buttons, framed pictures, single-panel signs, hanging sign boards on
 * rods, ceilings with light panels, and sets of carpet models. Each function adds named meshes to
 * a ModelMaker, or makes and takes its own. Parts are placed relative to a centre point and an
 * outward facing, with PartRightOf giving the viewer's right. Parts that show over a backing are
 * moved a few units along facing so they stand in front of it.
 */
#include "tools/artgen/ModelParts.h"

#include "tools/artgen/TextureNames.h"

#include <cmath>

namespace artgen {

namespace {

Vec3 PartRightOf(Vec3 facing)
{
    // This gives the same result as MeshKit's RightOf: kNorth gives (-1, 0, 0).
    return { -facing.z, 0, facing.x };
} // up x (-facing)

// A square part whose texture is turned by quarter turns clockwise (0: upright).
void TurnedPanel(MeshMaker& mesh, Vec3 centre, float size, Vec3 facing, int quarterTurns)
{
    const Vec3 right = PartRightOf(facing) * (size / 2);
    const Vec3 up { 0, size / 2, 0 };
    const Vec3 corners[4] = { centre - right + up, centre + right + up, centre + right - up, centre - right - up };
    const UV uv[4] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    // Each corner takes the texture corner quarterTurns places before it. With 1 turn the top-left
    // corner shows uv (0, 1), so the texture's top edge runs down the right side, which is a
    // clockwise quarter turn.
    auto t = [&](int i) { return uv[(i + 4 - quarterTurns % 4) % 4]; };
    mesh.Quad(corners[0], corners[1], corners[2], corners[3], t(0), t(1), t(2), t(3), facing);
}

// One map: a part per row (two per row in columns when split), then the arrows below.
struct MapShape {
    float width; // in file units
    int rowPixels; // texture rows per part
    int rows;
    bool columns; // the corridor map: a left and a right part per row, the right one named "...r"
    const char* arrows; // last letters of its arrows
};

void AddMap(ModelMaker& model, const std::string& prefix, const MapShape& shape, Vec3 topLeft, Vec3 facing, float height)
{
    const Vec3 right = PartRightOf(facing);
    for (int row = 0; row < shape.rows; ++row) {
        // Rows are cut from a 256-row texture, rowPixels at a time. The last row always reaches v
        // 1, so the parts cover the whole texture even when rows × rowPixels isn't 256. For the
        // drive map, 9 × 29 = 261, so its last row runs from 232/256 to 1.
        const float v0 = float(row * shape.rowPixels) / 256.0f;
        const float v1 = row == shape.rows - 1 ? 1.0f : std::min(1.0f, float((row + 1) * shape.rowPixels) / 256.0f);
        // Row numbers are two digits. With columns the left part is prefix + "c" + digits and the
        // right part is prefix + "c" + the unpadded row + "r", so row 3 gives "c03" and "c3r".
        const std::string digits = (row < 10 ? "0" : "") + std::to_string(row);
        const int parts = shape.columns ? 2 : 1;
        for (int c = 0; c < parts; ++c) {
            const float u0 = shape.columns ? 0.5f * float(c) : 0.0f;
            const float u1 = shape.columns ? u0 + 0.5f : 1.0f;
            std::string name = prefix;
            if (shape.columns)
                name += c == 0 ? "c" + digits : "c" + std::to_string(row) + "r";
            else
                name += digits;
            MeshMaker& part = model.Add(name, tex::kMapBlank);
            // Each part is centred on its texture slice scaled to the map's width and height, so
            // the parts tile the map rectangle hanging down from topLeft with no gaps.
            const Vec3 centre = topLeft + right * (shape.width * (u0 + u1) / 2) + Vec3 { 0, -height * (v0 + v1) / 2, 0 };
            part.Panel(centre, shape.width * (u1 - u0), height * (v1 - v0), facing, { u0, v0, u1, v1 });
        }
    }
    // Arrows in a row below the map, pointing the way they scroll.
    const std::string letters = shape.arrows;
    // Arrows are spread evenly across the width, each at most 14 units square and below width /
    // (count + 1), with their tops 4 units under the map. Width 100 with five letters gives size
    // min(14, 16.7) = 14 and a centre every 20 units.
    const float size = std::min(14.0f, shape.width / float(letters.size() + 1));
    const float step = shape.width / float(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char letter = letters[i];
        // The quarter turns are 'u' 0, 'r' 1, 'd' 2 and 'l' 3; any other letter, such as 't',
        // stays upright, and only 't' takes the centre texture.
        const int turns = letter == 'u' ? 0 : letter == 'r' ? 1
            : letter == 'd'                                 ? 2
            : letter == 'l'                                 ? 3
                                                            : 0;
        MeshMaker& arrow = model.Add(prefix + letter, letter == 't' ? tex::kCentreOff : tex::kArrowOff);
        const Vec3 centre = topLeft + right * (step * (float(i) + 0.5f)) + Vec3 { 0, -height - size * 0.5f - 4, 0 };
        TurnedPanel(arrow, centre, size, facing, turns);
    }
}

}

void AddMapCarrier(ModelMaker& model, Vec3 centre, Vec3 facing, float height, const MapPrefixes& p, bool driveOnly)
{
    const float gap = 10;
    // The drive map is half as wide as it is tall, and the other two maps are as wide as they are
    // tall, laid left to right with 10-unit gaps. Height 100 gives a total width of 50 + 2 × 100 +
    // 20 = 270.
    const float driveW = height / 2;
    const float bigW = height;
    const float width = driveOnly ? driveW : driveW + 2 * bigW + 2 * gap;
    const float margin = 8;
    const float arrowRow = 22;
    const Vec3 right = PartRightOf(facing);
    const Vec3 face = centre + facing * 2.5f; // the maps stand proud of the board (clear of its depth)
    // topLeft sits half the map height plus half the 22-unit arrow row above centre, so the maps
    // and arrows together are centred vertically on centre.
    const Vec3 topLeft = face - right * (width / 2) + Vec3 { 0, height / 2 + arrowRow / 2, 0 };

    // The board: a wooden box behind the maps and arrows, its back against the wall.
    MeshMaker& board = model.Add("map_board", tex::kOak);
    // The board reaches 8 units past the maps and arrows on every side, and from 4 units behind
    // centre up to centre along facing. min and max order the corners for Box whatever the facing,
    // and both top and bottom faces are drawn.
    const float top = topLeft.y + margin;
    const float bottom = topLeft.y - height - arrowRow - margin;
    const Vec3 a = centre - right * (width / 2 + margin) - facing * 4.0f;
    const Vec3 b = centre + right * (width / 2 + margin);
    board.Box({ std::min(a.x, b.x), bottom, std::min(a.z, b.z) }, { std::max(a.x, b.x), top, std::max(a.z, b.z) }, {}, 60,
        false, false);

    AddMap(model, p.drive, { driveW, 29, 9, false, "ludtr" }, topLeft, facing, height);
    if (driveOnly)
        return;
    // The second map starts after the drive map and one gap, and the third starts after the second
    // map and another gap.
    AddMap(model, p.folder, { bigW, 18, 14, false, "ludtr" }, topLeft + right * (driveW + gap), facing, height);
    AddMap(model, p.corridor, { bigW, 43, 6, true, "udt" }, topLeft + right * (driveW + gap + bigW + gap), facing, height);
}

void AddFramedPicture(ModelMaker& model, const std::string& element, const std::string& texture, Vec3 centre,
    Vec3 facing, float width, float height, const std::string& frameTexture)
{
    MeshMaker& frame = model.Add(element + "_frame", frameTexture);
    const Vec3 right = PartRightOf(facing);
    const float t = 6; // frame width
    // Each bar is a box reaching from 0.5 units behind centre to 3 in front along facing, with its
    // corners ordered by min and max.
    auto bar = [&](Vec3 c, float w, float h) {
        const Vec3 a = c - right * (w / 2) - facing * 0.5f;
        const Vec3 b = c + right * (w / 2) + facing * 3.0f;
        frame.Box({ std::min(a.x, b.x), c.y - h / 2, std::min(a.z, b.z) }, { std::max(a.x, b.x), c.y + h / 2, std::max(a.z, b.z) },
            {}, 40, false, false);
    };
    // The top and bottom bars span the picture plus both side bars, which covers the corners,
    // while the side bars span only the picture's height.
    bar(centre + Vec3 { 0, height / 2 + t / 2, 0 }, width + 2 * t, t);
    bar(centre - Vec3 { 0, height / 2 + t / 2, 0 }, width + 2 * t, t);
    bar(centre - right * (width / 2 + t / 2), t, height);
    bar(centre + right * (width / 2 + t / 2), t, height);
    MeshMaker& picture = model.Add(element, texture);
    // The picture stands 2.5 units forward, half a unit behind the bars' front faces, so it sits
    // inside the frame.
    picture.Panel(centre + facing * 2.5f, width, height, facing);
}

std::unique_ptr<rtzyModel> SignGroup(const std::string& name, const std::string& texture, Vec3 centre, Vec3 facing,
    float width, float height)
{
    ModelMaker model(name);
    // The panel's texture rectangle defaults to the whole texture.
    model.Add("board", texture).Panel(centre, width, height, facing);
    return model.Take();
}

void AddHangingBoard(ModelMaker& model, Vec3 centre, Vec3 facing, float width, float height, float top)
{
    // The back board reaches 3 units past the given size on every side and spans from 2 to 4 units
    // behind centre along facing.
    const Vec3 right = PartRightOf(facing) * (width / 2 + 3);
    const Vec3 a = centre - right - facing * 2.0f;
    const Vec3 b = centre + right - facing * 4.0f;
    const float y0 = centre.y - height / 2 - 3;
    const float y1 = centre.y + height / 2 + 3;
    model.Add("signback", tex::kWood)
        .Box({ std::min(a.x, b.x), y0, std::min(a.z, b.z) }, { std::max(a.x, b.x), y1, std::max(a.z, b.z) }, {}, 40, false, false);
    MeshMaker& rods = model.Add("signrods", tex::kBrass);
    // Two 2 × 2 rods stand at 35% of the width either side of centre, in the middle of the board's
    // depth, and run from the board's top up to top. Both ends of each rod are left out.
    for (float side : { -0.35f, 0.35f }) {
        const Vec3 c = centre + PartRightOf(facing) * (width * side) - facing * 3.0f;
        rods.Box({ c.x - 1, y1, c.z - 1 }, { c.x + 1, top, c.z + 1 }, {}, 20, true, true);
    }
}

void AddCeiling(ModelMaker& model, float x0, float z0, float x1, float z1, float y, float spacing)
{
    model.Add("ceiling", tex::kCeiling).Flat(x0, z0, x1, z1, y, kDown, 125);
    MeshMaker& lights = model.Add("lights", tex::kCeilingLight);
    // Lights go in a grid, each centred in its cell. They are spread across x only when the span
    // is wider than 400, with that count truncated; along z the count is rounded and at least 1. A
    // 600 × 1000 area with spacing 250 gives 2 × 4 lights at x0 + 150, x0 + 450 and z0 + 125, 375,
    // 625, 875.
    const int across = (x1 - x0) > 400 ? int((x1 - x0) / spacing) : 1;
    const int along = std::max(1, int(std::lround((z1 - z0) / spacing)));
    for (int i = 0; i < across; ++i) {
        const float cx = x0 + (x1 - x0) * (float(i) + 0.5f) / float(across);
        for (int j = 0; j < along; ++j) {
            const float cz = z0 + (z1 - z0) * (float(j) + 0.5f) / float(along);
            // Each light is a 60 × 120 quad 1 unit below the ceiling, long along z, with texture
            // row 0 at its +z end.
            lights.Quad({ cx - 30, y - 1, cz - 60 }, { cx + 30, y - 1, cz - 60 }, { cx + 30, y - 1, cz + 60 },
                { cx - 30, y - 1, cz + 60 }, { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 }, kDown);
        }
    }
}

void AddCarpetModels(ModelList& out, const std::array<std::string, 5>& names, const std::function<void(MeshMaker&)>& fill)
{
    // Each name gets its own model with one "carpet" mesh, textured with the matching
    // kCarpetTextures entry and filled by the callback, and the models are appended to out in
    // order.
    for (std::size_t i = 0; i < names.size(); ++i) {
        ModelMaker model(names[i]);
        fill(model.Add("carpet", kCarpetTextures[i]));
        out.push_back(model.Take());
    }
}

std::array<std::string, 5> CarpetNames(const std::string& first, const std::string& base)
{
    std::array<std::string, 5> names;
    // The first name is built on first and the rest on base, each followed by the suffix at its
    // index.
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = (i == 0 ? first : base) + kCarpetSuffixes[i];
    return names;
}

}
