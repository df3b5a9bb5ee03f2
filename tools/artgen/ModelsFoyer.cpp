// The foyer: x -61.25 to 806.25, z 0 to 750, 320 high; the door to the lift lobby in the west
// wall, the exit door in the east wall, windows onto the night garden in the south wall.
#include "tools/artgen/ModelParts.h"
#include "tools/artgen/TextureNames.h"

#include <string>

namespace artgen {

namespace {

constexpr float kX0 = -61.25f;
constexpr float kX1 = 806.25f;
constexpr float kZ1 = 750;
constexpr float kHeight = 320;

// Builds the walls. The north wall is full height. The west and east walls each have two
// full-height pieces plus a piece above kDoorTop over the 200-wide doorway at z 275 to 475. The
// south wall carries four windows.
std::unique_ptr<rtzyModel> FoyerWalls()
{
    ModelMaker model("980");
    model.Add("wall_n", kWallTextures[0]).WallRun({ kX0, 0, kZ1 }, { kX1, 0, kZ1 }, kHeight, kSouth);
    for (auto [x, facing, name] : { std::tuple { kX0, kEast, "wall_w" }, { kX1, kWest, "wall_e" } }) {
        model.Add(std::string(name) + "a", kWallTextures[0]).WallPart({ x, 0, 0 }, { x, 0, 275 }, kHeight, facing, 0, kHeight);
        model.Add(std::string(name) + "b", kWallTextures[0]).WallPart({ x, 0, 475 }, { x, 0, kZ1 }, kHeight, facing, 0, kHeight);
        model.Add(std::string(name) + "c", kWallTextures[0]).WallPart({ x, 0, 275 }, { x, 0, 475 }, kHeight, facing, kDoorTop, kHeight);
    }
    // South: four windows, wall round them.
    const float centres[4] = { 60, 280, 500, 720 };
    const float half = 70;
    MeshMaker& wall = model.Add("wall_s", kWallTextures[0]);
    float s = kX0;
    // The openings are 140 wide: centre 60 spans -10 to 130, on up to 650 to 790. Each gets a sill
    // piece up to 70 and a head piece from 270. s tracks the end of the last opening, so the solid
    // pieces fill the gaps, the last one running 790 to 806.25.
    for (float c : centres) {
        wall.WallPart({ s, 0, 0 }, { c - half, 0, 0 }, kHeight, kNorth, 0, kHeight);
        wall.WallPart({ c - half, 0, 0 }, { c + half, 0, 0 }, kHeight, kNorth, 0, 70);
        wall.WallPart({ c - half, 0, 0 }, { c + half, 0, 0 }, kHeight, kNorth, 270, kHeight);
        s = c + half;
    }
    wall.WallPart({ s, 0, 0 }, { kX1, 0, 0 }, kHeight, kNorth, 0, kHeight);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "WINDOWS.0" + std::to_string(2 * i + 1);
        // Each pane is 140 wide and 200 high, centred at 170, so it fills exactly 70 to 270
        // between sill and head; the names take the odd numbers 01, 03, 05 and 07.
        model.Add(name, tex::kWindow).Panel({ centres[i], 170, 0 }, 2 * half, 200, kNorth);
    }
    return model.Take();
}

// The fireplace on the north wall; with fittings, the foyer's fire model.
std::unique_ptr<rtzyModel> Fireplace(const std::string& name, bool fittings)
{
    ModelMaker model(name);
    // The surround centres on x 180 against the north wall. The hearth spans 50 to 310, and the
    // 30-wide jambs end at x 90 and x 270. This leaves an opening 90 to 270 wide and 8 to 118
    // high, closed by the brick back one unit off the wall.
    const float cx = 180;
    MeshMaker& surround = model.Add("surround", tex::kMarble);
    surround.Box({ cx - 130, 0, kZ1 - 70 }, { cx + 130, 8, kZ1 }, {}, 60); // hearth
    surround.Box({ cx - 120, 8, kZ1 - 22 }, { cx - 90, 140, kZ1 }, {}, 60);
    surround.Box({ cx + 90, 8, kZ1 - 22 }, { cx + 120, 140, kZ1 }, {}, 60);
    surround.Box({ cx - 140, 140, kZ1 - 30 }, { cx + 140, 154, kZ1 }, {}, 60, false, false); // mantel
    surround.Box({ cx - 90, 118, kZ1 - 22 }, { cx + 90, 140, kZ1 }, {}, 60, false, false);
    MeshMaker& back = model.Add("hearth_back", tex::kBrick);
    back.Quad({ cx - 90, 8, kZ1 - 1 }, { cx + 90, 8, kZ1 - 1 }, { cx + 90, 118, kZ1 - 1 }, { cx - 90, 118, kZ1 - 1 },
        { 0, 1 }, { 1.5f, 1 }, { 1.5f, 0 }, { 0, 0 }, kSouth);
    // The fire panel, 150 by 100 centred at y 60, spans x 105 to 255 and y 10 to 110, inside the
    // opening and 12 in front of the wall.
    model.Add("fire_FRO10", tex::kFire).Panel({ cx, 60, kZ1 - 12 }, 150, 100, kSouth);
    if (!fittings)
        return model.Take();
    AddFramedPicture(model, "pstr_p", "pic_p1.bmp", { kX0 + 1, 150, 620 }, kEast, 60, 120);
    // The information screen and the exit sign over the exit door, on the east wall.
    AddFramedPicture(model, "f_vidsc", tex::kScreenOff, { kX1 - 1, 170, 620 }, kWest, 128, 64, tex::kSteel);
    // Centres the exit sign at z 375 over the east doorway (z 275 to 475); 32 high at y 255, it
    // spans 239 to 271, above the door top at 220.
    model.Add("f_sign2", tex::kExitSign).Panel({ kX1 - 3, 255, 375 }, 64, 32, kWest);
    model.Add("liftsign", tex::kLiftsSign).Panel({ kX0 + 3, 252, 375 }, 112, 28, kEast);
    return model.Take();
}

}

void MakeFoyerModels(ModelList& out)
{
    out.push_back(FoyerWalls());
    out.push_back(Fireplace("9j3", true));
    out.push_back(Fireplace("9j1_fireplace", false));
    {
        ModelMaker model("930");
        AddCeiling(model, kX0, 0, kX1, kZ1, kHeight, 250);
        out.push_back(model.Take());
    }
    AddCarpetModels(out, { "921a", "920c", "920d", "920e", "920f" },
        [](MeshMaker& carpet) { carpet.Flat(kX0, 0, kX1, kZ1, 0, kUp, kCarpetRepeat); });
    {
        ModelMaker model("9j3_map3");
        // Hangs the carrier one unit in front of the north wall, facing into the room.
        AddMapCarrier(model, { 560, 140, kZ1 - 1 }, kSouth, 110, { "drv_", "fold_", "file_" }, false);
        out.push_back(model.Take());
    }
}

}
