// The anterooms (250 by 500, a doorway at each end) and the lobby: a hall of two storeys
// (x 0 to 1500, z -61.25 to 1556.25) with a gallery at the upper storey.
#include "tools/artgen/ModelParts.h"
#include "tools/artgen/TextureNames.h"

#include <string>

namespace artgen {

namespace {

// Anterooms: the doorways' jambs go with the walls of their side, the lintels with the +x wall.
std::unique_ptr<rtzyModel> AnteroomWall(const std::string& name, bool west)
{
    ModelMaker model(name);
    const float x = west ? 0 : 250;
    model.Add(west ? "wall_w" : "wall_e", kWallTextures[0]).WallRun({ x, 0, 0 }, { x, 0, 500 }, kCeiling, west ? kEast : kWest);
    const float a = west ? 0 : 225;
    const float b = west ? 25 : 250;
    for (auto [z, facing] : { std::pair { 0.0f, kNorth }, { 500.0f, kSouth } }) {
        model.Add("jamb", kWallTextures[0]).WallPart({ a, 0, z }, { b, 0, z }, kCeiling, facing, 0, kCeiling);
        if (!west)
            model.Add("lintel", kWallTextures[0]).WallPart({ 25, 0, z }, { 225, 0, z }, kCeiling, facing, kDoorTop, kCeiling);
    }
    return model.Take();
}

// The lobby.
constexpr float kLobbyX0 = 0;
constexpr float kLobbyX1 = 1500;
constexpr float kLobbyZ0 = -61.25f;
constexpr float kLobbyZ1 = 1556.25f;
constexpr float kHall = 2 * kLevel; // two storeys
constexpr float kGallery = 150; // depth of the upper walkway
constexpr float kLiftDoorZ = 625; // the lift lobby's entrance (centre)
constexpr float kRevealX = 1561.25f; // the lift lobby's west wall

// Wall pieces between doorways as separate elements, so doorways stay passable.
void HallWall(ModelMaker& model, const std::string& name, Vec3 start, Vec3 end, Vec3 facing,
    const std::vector<std::pair<float, float>>& doorways, float top)
{
    const bool alongX = start.z == end.z;
    auto point = [&](float s) { return alongX ? Vec3 { s, start.y, start.z } : Vec3 { start.x, start.y, s }; };
    const float s0 = alongX ? start.x : start.z;
    const float s1 = alongX ? end.x : end.z;
    float s = s0;
    int piece = 0;
    for (const auto& [from, to] : doorways) {
        model.Add(name + std::to_string(piece++), kWallTextures[0]).WallPart(point(s), point(from), kHall, facing, 0, kHall);
        model.Add(name + std::to_string(piece++), kWallTextures[0]).WallPart(point(from), point(to), kHall, facing, top, kHall);
        s = to;
    }
    model.Add(name + std::to_string(piece), kWallTextures[0]).WallPart(point(s), point(s1), kHall, facing, 0, kHall);
}

std::unique_ptr<rtzyModel> LobbyWalls()
{
    ModelMaker model("gnd_882");
    // North: the doorways of doors 1 and 2; south: doors 4 and 3.
    HallWall(model, "wall_n", { kLobbyX0, 0, kLobbyZ1 }, { kLobbyX1, 0, kLobbyZ1 }, kSouth, { { 275, 475 }, { 1025, 1225 } }, kDoorTop);
    HallWall(model, "wall_s", { kLobbyX0, 0, kLobbyZ0 }, { kLobbyX1, 0, kLobbyZ0 }, kNorth, { { 275, 475 }, { 1025, 1225 } }, kDoorTop);
    // The north anterooms stand 3.75 beyond the north wall: reveals and a sill close the gap.
    constexpr float kAnteroomZ = 1560;
    for (float x : { 275.0f, 1025.0f }) {
        model.Add("reveal_w", kWallTextures[0]).WallPart({ x, 0, kLobbyZ1 }, { x, 0, kAnteroomZ }, kDoorTop, kEast, 0, kDoorTop);
        model.Add("reveal_e", kWallTextures[0]).WallPart({ x + 200, 0, kLobbyZ1 }, { x + 200, 0, kAnteroomZ }, kDoorTop, kWest, 0, kDoorTop);
        model.Add("reveal_top", kWallTextures[0]).Flat(x, kLobbyZ1, x + 200, kAnteroomZ, kDoorTop, kDown, 125);
    }
    // East: the lift lobby's entrance on the ground storey, its upper one above.
    const float d0 = kLiftDoorZ - 100;
    const float d1 = kLiftDoorZ + 100;
    model.Add("wall_e0", kWallTextures[0]).WallPart({ kLobbyX1, 0, kLobbyZ0 }, { kLobbyX1, 0, d0 }, kHall, kWest, 0, kHall);
    model.Add("wall_e1", kWallTextures[0]).WallPart({ kLobbyX1, 0, d1 }, { kLobbyX1, 0, kLobbyZ1 }, kHall, kWest, 0, kHall);
    model.Add("wall_e2", kWallTextures[0]).WallPart({ kLobbyX1, 0, d0 }, { kLobbyX1, 0, d1 }, kHall, kWest, kDoorTop, kLevel);
    model.Add("wall_e3", kWallTextures[0]).WallPart({ kLobbyX1, 0, d0 }, { kLobbyX1, 0, d1 }, kHall, kWest, kLevel + kDoorTop, kHall);
    // The entrance's reveal through to the lift lobby.
    // (one element a side, so the doorway between them stays passable)
    for (float base : { 0.0f, kLevel }) {
        model.Add("reveal_s", kWallTextures[0]).WallPart({ kLobbyX1, base, d0 }, { kRevealX, base, d0 }, kDoorTop, kNorth, 0, kDoorTop);
        model.Add("reveal_n", kWallTextures[0]).WallPart({ kLobbyX1, base, d1 }, { kRevealX, base, d1 }, kDoorTop, kSouth, 0, kDoorTop);
        model.Add("reveal_top", kWallTextures[0]).Flat(kLobbyX1, d0, kRevealX, d1, base + kDoorTop, kDown, 125);
    }
    // West: two windows onto the garden, the map between them.
    const std::vector<std::pair<float, float>> windows { { 100, 500 }, { 1000, 1400 } };
    HallWall(model, "wall_w", { kLobbyX0, 0, kLobbyZ0 }, { kLobbyX0, 0, kLobbyZ1 }, kEast, windows, kHall);
    int i = 0;
    for (const auto& [from, to] : windows) {
        const std::string name = i == 1 ? "glass2a" : "GLASS" + std::to_string(i + 1);
        MeshMaker& glass = model.Add(name, tex::kWindow);
        glass.Panel({ kLobbyX0, 50 + 240 / 2.0f, (from + to) / 2 }, to - from, 240, kEast);
        MeshMaker& above = model.Add("wall_wg" + std::to_string(i), kWallTextures[0]);
        above.WallPart({ kLobbyX0, 0, from }, { kLobbyX0, 0, to }, kHall, kEast, 290, kHall);
        above.WallPart({ kLobbyX0, 0, from }, { kLobbyX0, 0, to }, kHall, kEast, 0, 50);
        ++i;
    }
    return model.Take();
}

// Floor tiles, ceiling, columns at the gallery's inner corners, the video wall and the posters.
std::unique_ptr<rtzyModel> LobbyFittings()
{
    ModelMaker model("gnd_8j7");
    model.Add("floor", tex::kTiles).Flat(kLobbyX0, kLobbyZ0, kLobbyX1, kLobbyZ1, 0, kUp, 125);
    for (float x : { 275.0f, 1025.0f })
        model.Add("sill", tex::kMarble).Flat(x, kLobbyZ1, x + 200, 1560, 0, kUp, 125);
    // The floors of the lift lobby's entrances, through the wall's thickness.
    for (float y : { 0.0f, kLevel })
        model.Add("floor_in", tex::kTiles).Flat(kLobbyX1, kLiftDoorZ - 100, kRevealX, kLiftDoorZ + 100, y, kUp, 125);
    AddCeiling(model, kLobbyX0, kLobbyZ0, kLobbyX1, kLobbyZ1, kHall, 400);
    // Each column its own element: the user collides with an element's box.
    for (float x : { kLobbyX0 + kGallery, kLobbyX1 - kGallery })
        for (float z : { kLobbyZ0 + kGallery, kLobbyZ1 - kGallery })
            model.Add("column", tex::kMarble).Box({ x - 20, 0, z - 20 }, { x + 20, kLevel - 20, z + 20 }, {}, 80, true, true);
    AddFramedPicture(model, "1vidsc", "Tarvik video wall.bmp", { 750, 170, kLobbyZ1 - 1 }, kSouth, 240, 180, tex::kSteel);
    AddFramedPicture(model, "1pst_l1", "pic_l1.bmp", { 620, 160, kLobbyZ0 + 1 }, kNorth, 160, 80);
    AddFramedPicture(model, "1pst_l2", "pic_l2.bmp", { 880, 160, kLobbyZ0 + 1 }, kNorth, 160, 80);
    return model.Take();
}

// The gallery round the upper storey: its floor, underside, edge and a railing.
std::unique_ptr<rtzyModel> Gallery()
{
    ModelMaker model("gnd_az0a");
    const float t = 25; // the floor's thickness, below its top at 0
    const float ix0 = kLobbyX0 + kGallery;
    const float ix1 = kLobbyX1 - kGallery;
    const float iz0 = kLobbyZ0 + kGallery;
    const float iz1 = kLobbyZ1 - kGallery;
    struct Strip {
        float x0, z0, x1, z1;
    };
    const Strip strips[4] = { { kLobbyX0, kLobbyZ0, kLobbyX1, iz0 }, { kLobbyX0, iz1, kLobbyX1, kLobbyZ1 }, { kLobbyX0, iz0, ix0, iz1 }, { ix1, iz0, kLobbyX1, iz1 } };
    MeshMaker& floor = model.Add("gallery_floor", tex::kTiles);
    MeshMaker& under = model.Add("gallery_under", tex::kCeiling);
    for (const Strip& s : strips) {
        floor.Flat(s.x0, s.z0, s.x1, s.z1, 0, kUp, 125);
        under.Flat(s.x0, s.z0, s.x1, s.z1, -t, kDown, 125);
    }
    MeshMaker& edge = model.Add("gallery_edge", tex::kOak);
    edge.Quad({ ix0, -t, iz0 }, { ix1, -t, iz0 }, { ix1, 0, iz0 }, { ix0, 0, iz0 }, { 0, 1 }, { 8, 1 }, { 8, 0 }, { 0, 0 }, kNorth);
    edge.Quad({ ix0, -t, iz1 }, { ix1, -t, iz1 }, { ix1, 0, iz1 }, { ix0, 0, iz1 }, { 0, 1 }, { 8, 1 }, { 8, 0 }, { 0, 0 }, kSouth);
    edge.Quad({ ix0, -t, iz0 }, { ix0, -t, iz1 }, { ix0, 0, iz1 }, { ix0, 0, iz0 }, { 0, 1 }, { 8, 1 }, { 8, 0 }, { 0, 0 }, kEast);
    edge.Quad({ ix1, -t, iz0 }, { ix1, -t, iz1 }, { ix1, 0, iz1 }, { ix1, 0, iz0 }, { 0, 1 }, { 8, 1 }, { 8, 0 }, { 0, 0 }, kWest);
    MeshMaker& rail = model.Add("railing", tex::kBrass);
    rail.Box({ ix0 - 4, 95, iz0 - 4 }, { ix1 + 4, 100, iz0 + 4 }, {}, 50);
    rail.Box({ ix0 - 4, 95, iz1 - 4 }, { ix1 + 4, 100, iz1 + 4 }, {}, 50);
    rail.Box({ ix0 - 4, 95, iz0 }, { ix0 + 4, 100, iz1 }, {}, 50);
    rail.Box({ ix1 - 4, 95, iz0 }, { ix1 + 4, 100, iz1 }, {}, 50);
    for (float x = ix0; x <= ix1 + 1; x += 100) {
        rail.Box({ x - 2, 0, iz0 - 2 }, { x + 2, 95, iz0 + 2 }, {}, 50);
        rail.Box({ x - 2, 0, iz1 - 2 }, { x + 2, 95, iz1 + 2 }, {}, 50);
    }
    return model.Take();
}

// Models of a fuller two-storey lobby that the lobby loads but places nowhere: the upper storey's
// rugs, plugs, posters, sign and map, and plugs for the lobby's east doorway.
void MakeUpperHallModels(ModelList& out)
{
    AddCarpetModels(out, { "2nd_ad1a", "2nd_ad1c", "2nd_ad1d", "2nd_ad1e", "2nd_ad1f" },
        [](MeshMaker& carpet) { carpet.Flat(kLobbyX1 - kGallery + 10, 200, kLobbyX1 - 10, 1300, 1, kUp, kCarpetRepeat); });
    {
        ModelMaker model("2nd_a93");
        model.Add("plug", kWallTextures[0]).WallPart({ kLobbyX1, 0, kLiftDoorZ - 100 }, { kLobbyX1, 0, kLiftDoorZ + 100 }, kLevel, kWest, 0, kDoorTop);
        out.push_back(model.Take());
    }
    {
        ModelMaker model("2nd_aj8");
        AddFramedPicture(model, "1pst_l1", "pic_l3.bmp", { 620, 160, kLobbyZ0 + 1 }, kNorth, 160, 80);
        AddFramedPicture(model, "1pst_l2", "pic_l4.bmp", { 880, 160, kLobbyZ0 + 1 }, kNorth, 160, 80);
        out.push_back(model.Take());
    }
    out.push_back(SignGroup("2nd_sign_drv", tex::kSignBlank, { 750, 250, kLobbyZ1 - 3 }, kSouth, 200, 50));
    {
        ModelMaker model("2nd_map2");
        AddMapCarrier(model, { kLobbyX0 + 1, 140, 750 }, kEast, 120, { "2dr_", "2fo_", "2fi_" }, false);
        out.push_back(model.Take());
    }
    for (const char* name : { "lplug_foy", "lplug_re" }) {
        ModelMaker model(name);
        model.Add("plug", kWallTextures[0]).WallPart({ kLobbyX1, 0, kLiftDoorZ - 100 }, { kLobbyX1, 0, kLiftDoorZ + 100 }, kHall, kWest, 0, kDoorTop);
        out.push_back(model.Take());
    }
}

}

void MakeHallModels(ModelList& out)
{
    out.push_back(AnteroomWall("f00", true));
    out.push_back(AnteroomWall("f10", false));
    AddCarpetModels(out, CarpetNames("f22", "f20"), [](MeshMaker& carpet) { carpet.Flat(0, 0, 250, 500, 0, kUp, kCarpetRepeat); });
    {
        ModelMaker model("f30");
        AddCeiling(model, 0, 0, 250, 500, kCeiling, 250);
        out.push_back(model.Take());
    }

    out.push_back(LobbyWalls());
    out.push_back(LobbyFittings());
    out.push_back(Gallery());
    // The rug in the carpet style, a little above the tiles.
    AddCarpetModels(out, { "gnd_824a", "gnd_824c", "gnd_824d", "gnd_824e", "gnd_824f" },
        [](MeshMaker& carpet) { carpet.Flat(300, 250, 1200, 1250, 2, kUp, kCarpetRepeat); });
    {
        ModelMaker model("gnd_map2");
        AddMapCarrier(model, { kLobbyX0 + 1, 140, 750 }, kEast, 120, { "1dr_", "1fo_", "1fi_" }, false);
        out.push_back(model.Take());
    }
    out.push_back(SignGroup("gnd_sign_drv", tex::kSignBlank, { 750, 300, kLobbyZ1 - 3 }, kSouth, 200, 50));
    {
        // With one floor the upper entrance to the lift lobby is walled up (placed at y 330).
        ModelMaker model("2nd_a31");
        model.Add("plug", kWallTextures[0])
            .WallPart({ kLobbyX1, 0, kLiftDoorZ - 100 }, { kLobbyX1, 0, kLiftDoorZ + 100 }, kLevel, kWest, 0, kDoorTop);
        out.push_back(model.Take());
    }
    MakeUpperHallModels(out);
}

}
