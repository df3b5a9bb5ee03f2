// Corridor segments: 250 units wide (x 0 to 250) and 500 long (z 0 to 500), walls 275 high.
#include "tools/artgen/ModelParts.h"
#include "tools/artgen/TextureNames.h"

#include <string>

namespace artgen {

namespace {

// The corridor's floor plan: the walls stand at x 0 and x 250, and each segment runs from z 0 to z
// 500; every part below is placed in this frame.
constexpr float kWidth = 250;
constexpr float kLength = 500;

// File doors: doors 1 and 3 in the -x wall, 2 and 4 in the +x wall.
constexpr float kFileDoorTop = 215;
// Each file doorway is centred on DoorZ: doors 1 and 2 span z 50 to 150, doors 3 and 4 span z 280
// to 380.
constexpr float kFileDoorWidth = 100;
// Doors 1 and 2 face each other at z 100, and doors 3 and 4 at z 330, so both walls use the same
// two positions.
float DoorZ(int door)
{
    return door <= 2 ? 100.0f : 330.0f;
}
// The preview frame sits 105 beyond its door along +z: at 205 for doors 1 and 2, and at 435 for
// doors 3 and 4.
float PreviewZ(int door)
{
    return door <= 2 ? 205.0f : 435.0f;
}
// WallX and WallFacing pick by parity: an odd door sits at x 0 facing kEast, an even one at x 250
// facing kWest, so each faces into the corridor.
float WallX(int door)
{
    return door % 2 == 1 ? 0.0f : kWidth;
}
Vec3 WallFacing(int door)
{
    return door % 2 == 1 ? kEast : kWest;
}

// Builds one model holding the wall at x 0 (facing kEast), the wall at x 250 (facing kWest), or
// both. Each is a full-length run 275 high with the given openings cut into it. The segments call
// this once per side, so each side gets its own model.
std::unique_ptr<rtzyModel> Walls(const std::string& name, bool west, bool east,
    const std::vector<Opening>& westOpenings = {}, const std::vector<Opening>& eastOpenings = {})
{
    ModelMaker model(name);
    if (west)
        model.Add("wall_w", kWallTextures[0]).WallRun({ 0, 0, 0 }, { 0, 0, kLength }, kCeiling, kEast, westOpenings);
    if (east)
        model.Add("wall_e", kWallTextures[0]).WallRun({ kWidth, 0, 0 }, { kWidth, 0, kLength }, kCeiling, kWest, eastOpenings);
    return model.Take();
}

// Panels every 250 along z give two rows over a 500-long segment. With passage set, it also roofs
// the branch room (x 250 to 1000) and adds two 120 by 60 light panels centred at x 500 and x 800
// over z 220 to 280. These sit one unit below the ceiling, so they lie in front of it.
std::unique_ptr<rtzyModel> Ceiling(const std::string& name, bool passage = false)
{
    ModelMaker model(name);
    AddCeiling(model, 0, 0, kWidth, kLength, kCeiling, 250);
    if (passage) {
        model.Add("ceiling_p", tex::kCeiling).Flat(kWidth, 0, 1000, kLength, kCeiling, kDown, 125);
        MeshMaker& lights = model.Add("lights_p", tex::kCeilingLight);
        for (float cx : { 500.0f, 800.0f })
            lights.Quad({ cx - 60, kCeiling - 1, 220 }, { cx + 60, kCeiling - 1, 220 }, { cx + 60, kCeiling - 1, 280 },
                { cx - 60, kCeiling - 1, 280 }, { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 }, kDown);
    }
    return model.Take();
}

// Lays one carpet floor over the whole 250 by 500 segment at y 0, repeating every kCarpetRepeat
// units; AddCarpetModels calls it once per carpet style.
void CorridorFloor(MeshMaker& carpet)
{
    carpet.Flat(0, 0, kWidth, kLength, 0, kUp, kCarpetRepeat);
}

// A partition across the corridor at z with a doorway from x 25 to 225, as three elements (so
// the doorway stays passable), facing along facing.
void Partition(ModelMaker& model, float z, Vec3 facing, bool left, bool right, bool lintel)
{
    if (left)
        model.Add("jamb_l", kWallTextures[0]).WallPart({ 0, 0, z }, { 25, 0, z }, kCeiling, facing, 0, kCeiling);
    if (right)
        model.Add("jamb_r", kWallTextures[0]).WallPart({ 225, 0, z }, { kWidth, 0, z }, kCeiling, facing, 0, kCeiling);
    if (lintel)
        model.Add("lintel", kWallTextures[0]).WallPart({ 25, 0, z }, { 225, 0, z }, kCeiling, facing, kDoorTop, kCeiling);
}

// Builds one side of a segment with a partition at z. The west model carries the west wall and the
// left jamb; the east model carries the east wall, the right jamb and the lintel. A west and an
// east model together therefore hold each partition piece exactly once.
std::unique_ptr<rtzyModel> PartitionWalls(const std::string& name, bool west, float z, Vec3 facing)
{
    ModelMaker model(name);
    if (west)
        model.Add("wall_w", kWallTextures[0]).WallRun({ 0, 0, 0 }, { 0, 0, kLength }, kCeiling, kEast);
    else
        model.Add("wall_e", kWallTextures[0]).WallRun({ kWidth, 0, 0 }, { kWidth, 0, kLength }, kCeiling, kWest);
    Partition(model, z, facing, west, !west, !west);
    return model.Take();
}

// The frame, closed leaf, name-board rim and preview frame of file door i; the whole model takes
// the door texture, so each part maps its own region of it.
std::unique_ptr<rtzyModel> FileDoor(int door)
{
    ModelMaker model("cdoor_" + std::to_string(door));
    const float x = WallX(door);
    const Vec3 facing = WallFacing(door);
    const float into = facing.x; // +1: the room is towards +x
    const float z = DoorZ(door);
    const float half = kFileDoorWidth / 2;
    const UVRect leaf { 0, 0, kDoorLeafU, 1 };
    const UVRect wood { kDoorLeafU, 0, kDoorFrameU, 1 };
    const UVRect brass { kDoorFrameU, 0, 1, 1 };
    // The leaf, set back 6 units into the wall; the handle side is towards +z on both walls.
    const UVRect face = facing.x > 0 ? leaf : UVRect { kDoorLeafU, 0, 0, 1 };
    // The panel's centre is at half the door's height, so the leaf stands from y 0 to 215; for
    // door 1 it lies at x -6, and for door 2 at x 256.
    model.Add("FILEDOOR0" + std::to_string(door), tex::kDoorWood)
        .Panel({ x - into * 6, kFileDoorTop / 2, z }, kFileDoorWidth, kFileDoorTop, facing, face);
    MeshMaker& frame = model.Add("doorframe", tex::kDoorWood);
    // Reveals: the opening's sides and head, 6 deep.
    const float x0 = std::min(x, x - into * 6);
    const float x1 = std::max(x, x - into * 6);
    // Each reveal faces into the opening: the -z side faces kNorth and the +z side faces kSouth.
    // The head faces down and maps only v 0 to 0.3 of the wood strip.
    frame.Quad({ x0, 0, z - half }, { x1, 0, z - half }, { x1, kFileDoorTop, z - half }, { x0, kFileDoorTop, z - half },
        { wood.u0, wood.v1 }, { wood.u1, wood.v1 }, { wood.u1, wood.v0 }, { wood.u0, wood.v0 }, kNorth);
    frame.Quad({ x0, 0, z + half }, { x1, 0, z + half }, { x1, kFileDoorTop, z + half }, { x0, kFileDoorTop, z + half },
        { wood.u0, wood.v1 }, { wood.u1, wood.v1 }, { wood.u1, wood.v0 }, { wood.u0, wood.v0 }, kSouth);
    frame.Quad({ x0, kFileDoorTop, z - half }, { x1, kFileDoorTop, z - half }, { x1, kFileDoorTop, z + half },
        { x0, kFileDoorTop, z + half }, { wood.u0, 0 }, { wood.u1, 0 }, { wood.u1, 0.3f }, { wood.u0, 0.3f }, kDown);
    // The threshold, in brass.
    frame.Quad({ x0, 0, z - half }, { x1, 0, z - half }, { x1, 0, z + half }, { x0, 0, z + half }, { brass.u0, 0 },
        { brass.u1, 0 }, { brass.u1, 0.4f }, { brass.u0, 0.4f }, kUp);
    // Casings proud of the wall.
    auto casing = [&](float za, float zb, float ya, float yb) {
        // Each casing runs from the wall face 2 units into the room. The side casings are 9 wide
        // and rise 9 above the door top; the head spans both of them, so the corners are covered.
        frame.Box({ std::min(x, x + into * 2), ya, za }, { std::max(x, x + into * 2), yb, zb }, wood, 0, true, false);
    };
    casing(z - half - 9, z - half, 0, kFileDoorTop + 9);
    casing(z + half, z + half + 9, 0, kFileDoorTop + 9);
    casing(z - half - 9, z + half + 9, kFileDoorTop, kFileDoorTop + 9);
    // A brass rim round the name board above the door, and a wooden frame round the preview.
    MeshMaker& rims = model.Add("signframes", tex::kDoorWood);
    // Four 1.5-deep boxes frame a w by h window with bars t thick. The top and bottom bars run t
    // past each side to fill the corners, while the side bars span only the inner height.
    auto rim = [&](float zc, float yc, float w, float h, float t, UVRect uv) {
        const float xa = std::min(x, x + into * 1.5f);
        const float xb = std::max(x, x + into * 1.5f);
        rims.Box({ xa, yc + h / 2, zc - w / 2 - t }, { xb, yc + h / 2 + t, zc + w / 2 + t }, uv);
        rims.Box({ xa, yc - h / 2 - t, zc - w / 2 - t }, { xb, yc - h / 2, zc + w / 2 + t }, uv);
        rims.Box({ xa, yc - h / 2, zc - w / 2 - t }, { xb, yc + h / 2, zc - w / 2 }, uv);
        rims.Box({ xa, yc - h / 2, zc + w / 2 }, { xb, yc + h / 2, zc + w / 2 + t }, uv);
    };
    // The brass rim encloses the 96 by 24 name board at y 243 that MakeCorridorModels places over
    // each door. The wooden rim encloses the 50 by 50 preview at y 150 and PreviewZ.
    rim(z, 243, 96, 24, 2, brass);
    rim(PreviewZ(door), 150, 50, 50, 5, wood);
    return model.Take();
}

// Builds a wall piece that exactly fills file door i's opening: 100 wide around DoorZ, from the
// floor to kFileDoorTop, in the door's wall and facing the same way.
std::unique_ptr<rtzyModel> FilePlug(int door)
{
    ModelMaker model("cplug_" + std::to_string(door));
    const float x = WallX(door);
    const float z = DoorZ(door);
    model.Add("plug", kWallTextures[0])
        .WallPart({ x, 0, z - kFileDoorWidth / 2 }, { x, 0, z + kFileDoorWidth / 2 }, kCeiling, WallFacing(door), 0,
            kFileDoorTop);
    return model.Take();
}

// The plain segment's poster: a landscape picture on the +x wall.
std::unique_ptr<rtzyModel> PlainSigns()
{
    ModelMaker model("0j0_signs");
    // Placed at x 249, one unit in front of the east wall, centred along the segment at z 250 and
    // 150 up.
    AddFramedPicture(model, "pstr_l", "pic_l1.bmp", { kWidth - 1, 150, 250 }, kWest, 120, 60);
    return model.Take();
}

// The branch: a passage room beside the corridor (x 250 to 1000) reached through an opening in
// the +x wall (z 125 to 375); its far end (x 750 to 1000) opens at z 500 into the divider.
constexpr float kPassageFrom = 125;
constexpr float kPassageTo = 375;
constexpr float kPassageTop = 230;

// Builds the east wall around the passage opening: full-height pieces below z 125 and above z 375.
// The lintel, from kPassageTop to the ceiling, is added twice, facing west and east, so it shows
// from both the corridor and the passage.
std::unique_ptr<rtzyModel> BranchEastWall()
{
    ModelMaker model("410");
    auto& a = model.Add("wall_e1", kWallTextures[0]);
    a.WallPart({ kWidth, 0, 0 }, { kWidth, 0, kPassageFrom }, kCeiling, kWest, 0, kCeiling);
    auto& b = model.Add("wall_e2", kWallTextures[0]);
    b.WallPart({ kWidth, 0, kPassageTo }, { kWidth, 0, kLength }, kCeiling, kWest, 0, kCeiling);
    auto& lintel = model.Add("lintel", kWallTextures[0]);
    lintel.WallPart({ kWidth, 0, kPassageFrom }, { kWidth, 0, kPassageTo }, kCeiling, kWest, kPassageTop, kCeiling);
    lintel.WallPart({ kWidth, 0, kPassageFrom }, { kWidth, 0, kPassageTo }, kCeiling, kEast, kPassageTop, kCeiling);
    return model.Take();
}

// Builds the passage's south wall along z 0, plus the back of the east wall's first piece as seen
// from inside the passage (facing kEast).
std::unique_ptr<rtzyModel> PassageSouth()
{
    ModelMaker model("450");
    model.Add("wall_s", kWallTextures[0]).WallRun({ kWidth, 0, 0 }, { 1000, 0, 0 }, kCeiling, kNorth);
    model.Add("stub_s", kWallTextures[0]).WallPart({ kWidth, 0, 0 }, { kWidth, 0, kPassageFrom }, kCeiling, kEast, 0, kCeiling);
    return model.Take();
}

// The north wall stops at x 750, leaving x 750 to 1000 open towards the divider; the stub backs
// the east wall's second piece, z 375 to 500.
std::unique_ptr<rtzyModel> PassageNorth()
{
    ModelMaker model("460");
    model.Add("wall_n", kWallTextures[0]).WallRun({ kWidth, 0, kLength }, { 750, 0, kLength }, kCeiling, kSouth);
    model.Add("wall_end", kWallTextures[0]).WallRun({ 1000, 0, 0 }, { 1000, 0, kLength }, kCeiling, kWest);
    model.Add("stub_n", kWallTextures[0]).WallPart({ kWidth, 0, kPassageTo }, { kWidth, 0, kLength }, kCeiling, kEast, 0, kCeiling);
    return model.Take();
}

std::unique_ptr<rtzyModel> BranchFittings()
{
    ModelMaker model("4j2_misc");
    AddFramedPicture(model, "pstr_p", "pic_p1.bmp", { 500, 150, 1 }, kNorth, 50, 100);
    AddFramedPicture(model, "pstr_l", "pic_l1.bmp", { 500, 150, kLength - 1 }, kSouth, 120, 60);
    // A bench under the portrait.
    MeshMaker& bench = model.Add("bench", tex::kOak);
    // The seat spans x 420 to 580 at a height of 40 to 46, starting 8 units out from the south
    // wall; the two 10-wide legs stand 5 in from each end.
    bench.Box({ 420, 40, 8 }, { 580, 46, 48 }, {}, 60, false, false);
    bench.Box({ 425, 0, 12 }, { 435, 40, 44 }, {}, 60);
    bench.Box({ 565, 0, 12 }, { 575, 40, 44 }, {}, 60);
    return model.Take();
}

std::unique_ptr<rtzyModel> BranchMap()
{
    ModelMaker model("4j2_map3");
    // Hangs the carrier one unit in front of the passage's far end wall at x 1000, facing back
    // along the passage.
    AddMapCarrier(model, { 999, 135, 250 }, kWest, 110, { "drv_", "fold_", "file_" }, false);
    return model.Take();
}

}

void MakeCorridorModels(ModelList& out)
{
    // 0 plain
    out.push_back(Walls("000", true, false));
    out.push_back(Walls("010", false, true));
    AddCarpetModels(out, CarpetNames("021", "020"), CorridorFloor);
    out.push_back(Ceiling("030"));
    out.push_back(PlainSigns());
    // 1 file
    const std::vector<Opening> westDoors { { DoorZ(1) - 50, DoorZ(1) + 50, kFileDoorTop }, { DoorZ(3) - 50, DoorZ(3) + 50, kFileDoorTop } };
    out.push_back(Walls("104", true, false, westDoors));
    out.push_back(Walls("114", false, true, {}, westDoors));
    AddCarpetModels(out, CarpetNames("122", "122"), CorridorFloor);
    {
        // The file segment's ceiling carries the hanging board of the folder's name sign.
        auto ceiling = Ceiling("131");
        // Builds the hanging board in a scratch model and moves its meshes into the ceiling's, so
        // the ceiling model carries the board and rods. The board has the same centre and size as
        // sign 1j4_sign5.
        ModelMaker board("131");
        AddHangingBoard(board, { 125, 243, 12 }, kSouth, 120, 30, kCeiling);
        const auto hanging = board.Take();
        for (auto& mesh : hanging->m_meshes)
            ceiling->m_meshes.push_back(std::move(mesh));
        out.push_back(std::move(ceiling));
    }
    // Adds a door model and a plug model for each door, in door order.
    for (int door = 1; door <= 4; ++door) {
        out.push_back(FileDoor(door));
        out.push_back(FilePlug(door));
    }
    // Name boards above the doors, the folder's name hanging at the segment's start, previews.
    for (int door = 1; door <= 4; ++door)
        out.push_back(SignGroup("1j4_sign" + std::to_string(door), tex::kSignBlank,
            { WallX(door) + WallFacing(door).x * 3, 243, DoorZ(door) }, WallFacing(door), 96, 24));
    {
        // The folder's sign is a plain panel rather than a SignGroup; it shares the hanging
        // board's centre (125, 243, 12) and its 120 by 30 size.
        ModelMaker sign("1j4_sign5");
        MeshMaker& board = sign.Add("board", tex::kSignBlank);
        board.Panel({ 125, 243, 12 }, 120, 30, kSouth);
        out.push_back(sign.Take());
    }
    // The preview boards take the numbers 6 to 9 (door + 5) and sit inside FileDoor's wooden
    // frames.
    for (int door = 1; door <= 4; ++door)
        out.push_back(SignGroup("1j4_sign" + std::to_string(door + 5), tex::kNoPreview,
            { WallX(door) + WallFacing(door).x * 3, 150, PreviewZ(door) }, WallFacing(door), 50, 50));
    // 2 branch
    out.push_back(Walls("400", true, false));
    out.push_back(BranchEastWall());
    // The branch carpet covers the corridor and also the passage room, x 250 to 1000.
    AddCarpetModels(out, CarpetNames("420", "420"), [](MeshMaker& carpet) {
        CorridorFloor(carpet);
        carpet.Flat(kWidth, 0, 1000, kLength, 0, kUp, kCarpetRepeat);
    });
    out.push_back(Ceiling("430", true));
    out.push_back(PassageSouth());
    out.push_back(PassageNorth());
    out.push_back(BranchFittings());
    out.push_back(BranchMap());
    // Centres the sign on the lintel over the passage opening: 25 high at y 252, it spans 239.5 to
    // 264.5, inside the lintel's 230 to 275.
    out.push_back(SignGroup("4j2_branchsign", tex::kSignBlank, { kWidth - 3, 252, 250 }, kWest, 100, 25));
    // 3 batch door: a partition across the middle with a doorway for the style-0 door
    out.push_back(Walls("202", true, false));
    out.push_back(Walls("212", false, true));
    AddCarpetModels(out, CarpetNames("221", "221"), CorridorFloor);
    out.push_back(Ceiling("231"));
    {
        ModelMaker model("242");
        // Adds each partition piece once per facing, so the partition shows from both halves of
        // the segment; unlike PartitionWalls, all the pieces go into one model.
        for (Vec3 facing : { kSouth, kNorth }) {
            model.Add("jamb_l", kWallTextures[0]).WallPart({ 0, 0, 250 }, { 25, 0, 250 }, kCeiling, facing, 0, kCeiling);
            model.Add("jamb_r", kWallTextures[0]).WallPart({ 225, 0, 250 }, { kWidth, 0, 250 }, kCeiling, facing, 0, kCeiling);
            model.Add("lintel", kWallTextures[0]).WallPart({ 25, 0, 250 }, { 225, 0, 250 }, kCeiling, facing, kDoorTop, kCeiling);
        }
        out.push_back(model.Take());
    }
    // 5 start: the doorway the corridor is entered by, at z 0
    out.push_back(PartitionWalls("g00", true, 0, kNorth));
    out.push_back(PartitionWalls("g10", false, 0, kNorth));
    AddCarpetModels(out, CarpetNames("g21", "g20"), CorridorFloor);
    out.push_back(Ceiling("g30"));
    // 4 divider: the doorway of the branch door at z 500
    out.push_back(PartitionWalls("h00", true, kLength, kSouth));
    out.push_back(PartitionWalls("h10", false, kLength, kSouth));
    AddCarpetModels(out, CarpetNames("h21", "h20"), CorridorFloor);
    out.push_back(Ceiling("h30"));
    // 6 end
    out.push_back(Walls("300", true, false));
    out.push_back(Walls("310", false, true));
    AddCarpetModels(out, CarpetNames("320", "320"), CorridorFloor);
    out.push_back(Ceiling("330"));
    {
        ModelMaker model("360");
        // Closes the end segment across z 500, facing back into it.
        model.Add("wall_end", kWallTextures[0]).WallRun({ 0, 0, kLength }, { kWidth, 0, kLength }, kCeiling, kSouth);
        out.push_back(model.Take());
    }
}

}
