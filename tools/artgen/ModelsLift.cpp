// The lift lobby (a passage x -60 to 561.25, z 0 to 250, with the lift's alcove x 0 to 250 reaching
// back to the landing door at z -311.25) and the lift car, modelled about the landing door's centre.
#include "tools/artgen/ModelParts.h"
#include "tools/artgen/TextureNames.h"

namespace artgen {

namespace {

// The passage's west and east ends. The side walls standing here each get a doorway of half width
// 100 centred at z 125, so z 25 to 225 is open.
constexpr float kWestX = -60;
constexpr float kEastX = 561.25f;
constexpr float kLandingZ = -311.25f;
// In the lobby the landing doorway is centred at x 125 and spans x 60 to 190. In the frame and car
// models it is centred on 0 and spans -65 to 65.
constexpr float kLiftOpening = 65; // half the landing doorway's width
// Lintel height. With the car 260 high, this leaves a 45-high strip above the car's doorway.
constexpr float kLiftDoorTop = 215;

// The car, about the landing door's centre: inside x -110 to 110, z -250 to -12, 260 high.
constexpr float kCarX = 110;
constexpr float kCarBack = -250;
constexpr float kCarFront = -12;
constexpr float kCarHeight = 260;
// Height where the car's steel lower panels meet the wall texture above them.
constexpr float kPanelTop = 100;

// A wall with one doorway of the given half width round centre, as three elements.
void WallWithDoorway(ModelMaker& model, const std::string& name, Vec3 start, Vec3 end, Vec3 facing, float centre,
    float halfWidth, float top, float height)
{
    // Ends that share z make a run along x; anything else is taken as a run along z, so only
    // axis-aligned walls come out right. centre and halfWidth are measured on that same axis, and
    // start must be the low end for the three pieces to lie in order.
    const bool alongX = start.z == end.z;
    auto point = [&](float s) { return alongX ? Vec3 { s, start.y, start.z } : Vec3 { start.x, start.y, s }; };
    const float s0 = alongX ? start.x : start.z;
    const float s1 = alongX ? end.x : end.z;
    // Pieces a and b run full height from start to the doorway's near edge and from its far edge
    // to end; c spans the opening from top up to height. For the landing wall (centre 125, half
    // 65): a covers 0 to 60, b 190 to 250, and c 60 to 190 from 215 up.
    model.Add(name + "_a", kWallTextures[0]).WallPart(point(s0), point(centre - halfWidth), height, facing, 0, height);
    model.Add(name + "_b", kWallTextures[0]).WallPart(point(centre + halfWidth), point(s1), height, facing, 0, height);
    model.Add(name + "_c", kWallTextures[0]).WallPart(point(centre - halfWidth), point(centre + halfWidth), height, facing, top, height);
}

std::unique_ptr<rtzyModel> LiftLobbyWalls()
{
    ModelMaker model("i80");
    model.Add("wall_n", kWallTextures[0]).WallRun({ kWestX, 0, 250 }, { kEastX, 0, 250 }, kCeiling, kSouth);
    // The south wall is split at x 0 and 250 so the alcove opens off the passage. The alcove's
    // side walls then carry it back to the landing wall.
    model.Add("wall_s1", kWallTextures[0]).WallRun({ kWestX, 0, 0 }, { 0, 0, 0 }, kCeiling, kNorth);
    model.Add("wall_s2", kWallTextures[0]).WallRun({ 250, 0, 0 }, { kEastX, 0, 0 }, kCeiling, kNorth);
    model.Add("alcove_w", kWallTextures[0]).WallRun({ 0, 0, kLandingZ }, { 0, 0, 0 }, kCeiling, kEast);
    model.Add("alcove_e", kWallTextures[0]).WallRun({ 250, 0, kLandingZ }, { 250, 0, 0 }, kCeiling, kWest);
    WallWithDoorway(model, "landing", { 0, 0, kLandingZ }, { 250, 0, kLandingZ }, kNorth, 125, kLiftOpening, kLiftDoorTop, kCeiling);
    WallWithDoorway(model, "wall_w", { kWestX, 0, 0 }, { kWestX, 0, 250 }, kEast, 125, 100, kDoorTop, kCeiling);
    WallWithDoorway(model, "wall_e", { kEastX, 0, 0 }, { kEastX, 0, 250 }, kWest, 125, 100, kDoorTop, kCeiling);
    return model.Take();
}

std::unique_ptr<rtzyModel> LiftLobbyFittings()
{
    ModelMaker model("ij1");
    // The picture hangs 1 in front of the north wall at z 250, centred on the alcove at x 125.
    AddFramedPicture(model, "1pst_l1", "pic_l1.bmp", { 125, 160, 249 }, kSouth, 140, 70);
    // A call button a hand's width across on its plate, large enough to be seen and clicked from
    // the middle of the lobby.
    MeshMaker& plate = model.Add("callplate", tex::kSteel);
    // The plate spans x 208 to 247, east of the doorway's edge at 190 and inside the alcove wall
    // at 250. It covers y 75 to 145 and stands 1.5 off the landing wall.
    plate.Box({ 208, 75, kLandingZ }, { 247, 145, kLandingZ + 1.5f }, {}, 0, true, false);
    // The button is centred on the plate, at (208 + 247) / 2 = 227.5 and (75 + 145) / 2 = 110. It
    // is set 2 in front of the plate's face.
    model.Add("el_call", tex::kCallOff).Panel({ 227.5f, 110, kLandingZ + 3.5f }, 32, 32, kNorth);
    return model.Take();
}

std::unique_ptr<rtzyModel> LiftFrame()
{
    ModelMaker model("lift_br0");
    // Each jamb with its reveal back to the car's front, the head with its soffit and the sill are
    // elements of their own (the doorway between them stays passable); no gap shows between
    // landing and car.
    const float back = kCarFront;
    MeshMaker& left = model.Add("liftframe_l", tex::kSteel);
    // Each jamb is 10 wide outside the opening and 3 deep, and rises 10 above the lintel to 225.
    left.Box({ -kLiftOpening - 10, 0, 0 }, { -kLiftOpening, kLiftDoorTop + 10, 3 }, {}, 40);
    // The reveal lines the opening's side from the landing plane back to the car's front at -12,
    // covering the 12-deep gap; its u runs only 0 to 0.1 across this narrow face.
    left.Quad({ -kLiftOpening, 0, back }, { -kLiftOpening, 0, 0 }, { -kLiftOpening, kLiftDoorTop, 0 },
        { -kLiftOpening, kLiftDoorTop, back }, { 0, 1 }, { 0.1f, 1 }, { 0.1f, 0 }, { 0, 0 }, kEast);
    MeshMaker& right = model.Add("liftframe_r", tex::kSteel);
    right.Box({ kLiftOpening, 0, 0 }, { kLiftOpening + 10, kLiftDoorTop + 10, 3 }, {}, 40);
    right.Quad({ kLiftOpening, 0, back }, { kLiftOpening, 0, 0 }, { kLiftOpening, kLiftDoorTop, 0 },
        { kLiftOpening, kLiftDoorTop, back }, { 0, 1 }, { 0.1f, 1 }, { 0.1f, 0 }, { 0, 0 }, kWest);
    MeshMaker& head = model.Add("liftframe_top", tex::kSteel);
    head.Box({ -kLiftOpening, kLiftDoorTop, 0 }, { kLiftOpening, kLiftDoorTop + 10, 3 }, {}, 40);
    head.Flat(-kLiftOpening, back, kLiftOpening, 0, kLiftDoorTop, kDown, 40);
    // The sill reaches from the car's front to 3 past the landing plane, level with the jambs'
    // front, 0.5 above the floor.
    model.Add("sill", tex::kSteel).Flat(-kLiftOpening, back, kLiftOpening, 3, 0.5f, kUp, 40);
    // The sign sits at y 245, above the head's top at 225, on the frame's front face.
    model.Add("liftsign", tex::kLiftSign).Panel({ 0, 245, 3 }, 48, 24, kNorth);
    return model.Take();
}

// The shaft seen from the car: the landing doorway closed with concrete, and slabs.
std::unique_ptr<rtzyModel> ShaftPlug(const std::string& name, int kind)
{
    ModelMaker model(name);
    MeshMaker& plug = model.Add("shaft", tex::kConcrete);
    // Unlike the frame, these use lobby x 0 to 250. Kind 0 closes the landing doorway 1 behind the
    // landing wall, up one level. Kind 1 is a slab 3 below the next level facing down. Any other
    // kind is a slab 3 below this floor facing up. Both slabs reach 260 back from the landing.
    if (kind == 0) {
        plug.Quad({ 0, 0, kLandingZ - 1 }, { 250, 0, kLandingZ - 1 }, { 250, kLevel, kLandingZ - 1 }, { 0, kLevel, kLandingZ - 1 },
            { 0, 4 }, { 3, 4 }, { 3, 0 }, { 0, 0 }, kSouth);
    } else {
        const float y = kind == 1 ? kLevel - 3 : -3;
        plug.Flat(0, kLandingZ - 260, 250, kLandingZ, y, kind == 1 ? kDown : kUp, 100);
    }
    return model.Take();
}

std::unique_ptr<rtzyModel> LiftCar()
{
    ModelMaker model("lift_bj2");
    struct Side {
        const char* name;
        Vec3 a, b, facing;
    };
    // Each side faces into the car: east for the left wall at x -110, west for the right, north
    // for the back.
    const Side sides[3] = { { "l", { -kCarX, 0, kCarFront }, { -kCarX, 0, kCarBack }, kEast },
        { "r", { kCarX, 0, kCarBack }, { kCarX, 0, kCarFront }, kWest },
        { "b", { -kCarX, 0, kCarBack }, { kCarX, 0, kCarBack }, kNorth } };
    for (const Side& s : sides) {
        // Wall texture covers only 100 to 260; the steel quad below fills 0 to 100, its u running
        // 0 to 2 along the side.
        model.Add(std::string("WALL_") + s.name, kWallTextures[0]).WallPart(s.a, s.b, kCarHeight, s.facing, kPanelTop, kCarHeight);
        MeshMaker& panel = model.Add(std::string("panel_") + s.name, tex::kSteel);
        panel.Quad(s.a, s.b, s.b + Vec3 { 0, kPanelTop, 0 }, s.a + Vec3 { 0, kPanelTop, 0 }, { 0, 1 }, { 2, 1 }, { 2, 0 }, { 0, 0 },
            s.facing);
    }
    // The front pieces run from each side wall to the doorway's edge, ±110 to ±65, leaving the
    // 130-wide doorway open.
    model.Add("front_l", tex::kSteel).WallPart({ -kCarX, 0, kCarFront }, { -kLiftOpening, 0, kCarFront }, kCarHeight, kSouth, 0, kCarHeight);
    model.Add("front_r", tex::kSteel).WallPart({ kLiftOpening, 0, kCarFront }, { kCarX, 0, kCarFront }, kCarHeight, kSouth, 0, kCarHeight);
    // The strip over the doorway is centred at (215 + 260) / 2 = 237.5, 130 wide and 45 high, 0.5
    // inside the front.
    model.Add("el_door_i", tex::kSteel).Panel({ 0, (kLiftDoorTop + kCarHeight) / 2, kCarFront - 0.5f }, 2 * kLiftOpening, kCarHeight - kLiftDoorTop, kSouth);
    // The button panel spans x 76 to 100, between the doorway's edge at 65 and the right wall at
    // 110.
    model.Add("buttons", tex::kLiftPanel).Panel({ 88, 130, kCarFront - 1 }, 24, 48, kSouth);
    MeshMaker& rail = model.Add("rail", tex::kBrass);
    // The brass rail is 4 thick at y 88 to 92 and held 4 off the left, right and back walls.
    rail.Box({ -kCarX + 4, 88, kCarBack + 4 }, { -kCarX + 8, 92, kCarFront - 4 }, {}, 30);
    rail.Box({ kCarX - 8, 88, kCarBack + 4 }, { kCarX - 4, 92, kCarFront - 4 }, {}, 30);
    rail.Box({ -kCarX + 4, 88, kCarBack + 4 }, { kCarX - 4, 92, kCarBack + 8 }, {}, 30);
    return model.Take();
}

std::unique_ptr<rtzyModel> LiftCaps()
{
    ModelMaker model("el_caps");
    // Ceiling and roof both cover the car's floor plan, the roof 5 above the ceiling. The 120 by
    // 140 light hangs 1 below the ceiling.
    model.Add("ceiling", tex::kSteel).Flat(-kCarX, kCarBack, kCarX, kCarFront, kCarHeight, kDown, 60);
    model.Add("light", tex::kCeilingLight).Flat(-60, -200, 60, -60, kCarHeight - 1, kDown, 120);
    model.Add("roof", tex::kConcrete).Flat(-kCarX, kCarBack, kCarX, kCarFront, kCarHeight + 5, kUp, 100);
    return model.Take();
}

}

void MakeLiftModels(ModelList& out)
{
    out.push_back(LiftLobbyWalls());
    out.push_back(LiftLobbyFittings());
    out.push_back(LiftFrame());
    {
        ModelMaker model("i30");
        // The shared ceiling covers only the passage; the alcove back to the landing wall gets its
        // own piece.
        AddCeiling(model, kWestX, 0, kEastX, 250, kCeiling, 250);
        model.Add("ceiling_a", tex::kCeiling).Flat(0, kLandingZ, 250, 0, kCeiling, kDown, 125);
        out.push_back(model.Take());
    }
    // Each carpet gets both the passage and the alcove floors, matching the two ceilings above.
    AddCarpetModels(out, CarpetNames("i21", "i20"), [](MeshMaker& carpet) {
        carpet.Flat(kWestX, 0, kEastX, 250, 0, kUp, kCarpetRepeat);
        carpet.Flat(0, kLandingZ, 250, 0, 0, kUp, kCarpetRepeat);
    });
    {
        // Closes the passage to the foyer on every floor but the first.
        ModelMaker model("eplug_foy");
        // Standing at x 250, the plug cuts off the passage east of the alcove.
        model.Add("plug", kWallTextures[0]).WallRun({ 250, 0, 0 }, { 250, 0, 250 }, kCeiling, kWest);
        out.push_back(model.Take());
    }
    {
        ModelMaker model("ij1_foysign");
        MeshMaker& sign = model.Add("foysign", tex::kFoyerSign);
        sign.Panel({ 300, 240, 125 }, 120, 30, kWest);
        AddHangingBoard(model, { 300, 240, 125 }, kWest, 120, 30, kCeiling);
        out.push_back(model.Take());
    }
    // Three plugs close the shaft around the car: the landing doorway, the slab above and the slab
    // below.
    out.push_back(ShaftPlug("el_doorplug", 0));
    out.push_back(ShaftPlug("el_ceilplug", 1));
    out.push_back(ShaftPlug("el_floorplug", 2));

    out.push_back(LiftCar());
    out.push_back(LiftCaps());
    AddCarpetModels(out, CarpetNames("b20", "b20"), [](MeshMaker& carpet) {
        carpet.Flat(-kCarX, kCarBack, kCarX, kCarFront, 0, kUp, kCarpetRepeat);
    });
    {
        ModelMaker model("el_map1");
        // The map carrier sits 1 inside the car's right wall at x 109, facing into the car, at z
        // -110.
        AddMapCarrier(model, { kCarX - 1, 150, -110 }, kWest, 70, { "edr_", "", "" }, true);
        out.push_back(model.Take());
    }
}

}
