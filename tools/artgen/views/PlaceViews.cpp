/*
 * Builds each place of the building on a Stage from its model files, renders it from chosen eye
 * and target points into PNG files, and can record how many background pixels each picture shows.
 * The helpers in the anonymous namespace each add one place's models and prop groups at fixed
 * world offsets, with a style of 0 to 4 choosing wall texture and carpet. WritePlaceViews calls
 * them for one place, takes its shots, then clears the stage before the next place.
 */
#include "tools/artgen/views/PlaceViews.h"

#include "tools/artgen/TextureNames.h"
#include "tools/artgen/views/Stage.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace artgen {

namespace {

// Style 0 uses first, any other style uses base, and both take the suffix kCarpetSuffixes[style];
// Carpet("021", "020", 2) is "020" followed by the third suffix.
std::string Carpet(const std::string& first, const std::string& base, int style)
{
    return (style == 0 ? first : base) + kCarpetSuffixes[std::size_t(style)];
}

// The models of a corridor segment of the given kind at its origin, as the segment adds them.
void Segment(Stage& stage, int kind, float x, float y, float z, int style, int files = 4)
{
    // Walls take the style's wall texture; pieces added without a texture keep what their models
    // carry.
    const std::string wall = kWallTextures[std::size_t(style)];
    // Kinds 0, 1, 2, 3 and 5 have their own pieces, and any other kind, such as the 6
    // WritePlaceViews passes, gets the default set; AddModel and AddGroup results are not checked,
    // so a model that fails to load is just missing from the picture.
    switch (kind) {
    case 0:
        stage.AddModel("000", x, y, z, wall);
        stage.AddModel("010", x, y, z, wall);
        stage.AddModel(Carpet("021", "020", style), x, y, z);
        stage.AddModel("030", x, y, z);
        stage.AddModel("0j0_signs", x, y, z);
        break;
    case 1:
        stage.AddModel("104", x, y, z, wall);
        stage.AddModel("114", x, y, z, wall);
        stage.AddModel(Carpet("122", "122", style), x, y, z);
        stage.AddModel("131", x, y, z);
        // files says how many of the four doors are real: with files 3, doors 1 to 3 get a wooden
        // leaf and two sign groups and door 4 is closed with a plug in the wall texture.
        for (int door = 1; door <= 4; ++door) {
            const std::string n = std::to_string(door);
            if (door > files) {
                stage.AddModel("cplug_" + n, x, y, z, wall);
                continue;
            }
            stage.AddModel("cdoor_" + n, x, y, z, tex::kDoorWood);
            stage.AddGroup("1j4_sign" + n, x, y, z);
            // The second sign of a door is number door + 5 and shows picture door + 2, so door 1
            // gets 1j4_sign6 with pic_p3.bmp.
            stage.AddGroup("1j4_sign" + std::to_string(door + 5), x, y, z, "pic_p" + std::to_string(door + 2) + ".bmp");
        }
        stage.AddGroup("1j4_sign5", x, y, z);
        break;
    case 2:
        stage.AddModel("400", x, y, z, wall);
        stage.AddModel("410", x, y, z, wall);
        stage.AddModel(Carpet("420", "420", style), x, y, z);
        stage.AddModel("430", x, y, z);
        stage.AddModel("450", x, y, z, wall);
        stage.AddModel("460", x, y, z, wall);
        stage.AddModel("4j2_misc", x, y, z);
        stage.AddModel("4j2_map3", x, y, z);
        stage.AddGroup("4j2_branchsign", x, y, z);
        // The divider and its door.
        stage.AddModel("h00", x + 7.5f, y, z + 5, wall);
        stage.AddModel("h10", x + 7.5f, y, z + 5, wall);
        stage.AddModel(Carpet("h21", "h20", style), x + 7.5f, y, z + 5);
        stage.AddModel("h30", x + 7.5f, y, z + 5);
        stage.AddGroup("f70_x_x", x + 7.5f, y, z + 10, tex::kDoorWood);
        break;
    case 3:
        stage.AddModel("202", x, y, z, wall);
        stage.AddModel("212", x, y, z, wall);
        stage.AddModel(Carpet("221", "221", style), x, y, z);
        stage.AddModel("231", x, y, z);
        stage.AddModel("242", x, y, z, wall);
        stage.AddGroup("270_x_x", x + 0.25f, y, z + 2.5f, tex::kDoorWood);
        break;
    case 5:
        stage.AddModel("g00", x, y, z, wall);
        stage.AddModel("g10", x, y, z, wall);
        stage.AddModel(Carpet("g21", "g20", style), x, y, z);
        stage.AddModel("g30", x, y, z);
        break;
    default:
        stage.AddModel("300", x, y, z, wall);
        stage.AddModel("310", x, y, z, wall);
        stage.AddModel(Carpet("320", "320", style), x, y, z);
        stage.AddModel("330", x, y, z);
        stage.AddModel("360", x, y, z, wall);
        break;
    }
}

// The foyer sits at the fixed origin (22.4375, 0, 2.5) with a wooden door group 8.0625 along x and
// a glass one 0.6125 back, both 3.75 along z; style must be 0 to 4 because it indexes a five-entry
// array.
void Foyer(Stage& stage, int style)
{
    const float x = 22.4375f;
    const float z = 2.5f;
    const std::string wall = kWallTextures[std::size_t(style)];
    stage.AddModel("930", x, 0, z);
    stage.AddModel("980", x, 0, z);
    stage.AddModel("9j3", x, 0, z);
    stage.AddModel("9j3_map3", x, 0, z);
    stage.AddModel(std::array { "921a", "920c", "920d", "920e", "920f" }[std::size_t(style)], x, 0, z);
    stage.AddModel("f70_x_z", x + 8.0625f, 0, z + 3.75f, tex::kDoorWood);
    stage.AddGroup("f70_x_z", x - 0.6125f, 0, z + 3.75f, tex::kDoorGlass);
    (void)wall;
}

// The lift lobby sits at (16.2125, 0, 5); groundFloor chooses the sign model over a plug in the
// wall texture, and liftOpen slides the lift door group 1.5 towards −x, from x 17.4625 to 15.9625.
void LiftLobby(Stage& stage, int style, bool groundFloor, bool liftOpen = false)
{
    const float x = 16.2125f;
    const float z = 5.0f;
    stage.AddModel("i30", x, 0, z);
    stage.AddModel("i80", x, 0, z, kWallTextures[std::size_t(style)]);
    stage.AddModel("ij1", x, 0, z);
    stage.AddModel("lift_br0", x + 1.25f, 0, z - 3.1125f);
    stage.AddModel(Carpet("i21", "i20", style), x, 0, z);
    if (groundFloor)
        stage.AddModel("ij1_foysign", x, 0, z);
    else
        stage.AddModel("eplug_foy", x, 0, z, kWallTextures[std::size_t(style)]);
    stage.AddGroup("f70_x_z", x - 0.6f, 0, z + 1.25f, tex::kDoorGlass);
    stage.AddGroup("lift_br0_door", x + 1.25f - (liftOpen ? 1.5f : 0.0f), 0, z - 3.1125f);
}

void LiftCar(Stage& stage, int style, float y)
{
    const float x = 17.4625f;
    const float z = 1.8875f;
    stage.AddModel("lift_bj2", x, y, z);
    stage.AddModel("el_map1", x, y, z);
    stage.AddModel("el_caps", x, y, z);
    stage.AddModel(Carpet("b20", "b20", style), x, y, z);
    stage.AddGroup("lift_bj1_door", x - 1.515f, y, z); // open
}

// The lobby; door 1 left out shows it open.
void Lobby(Stage& stage, int style, bool doorOneOpen = false)
{
    const std::string wall = kWallTextures[std::size_t(style)];
    stage.AddModel("gnd_882", 0, 0, 0, wall);
    stage.AddModel("gnd_8j7", 0, 0, 0);
    stage.AddModel("gnd_az0a", 0, 3.3f, 0);
    stage.AddModel("gnd_map2", 0, 0, 0);
    stage.AddModel(std::array { "gnd_824a", "gnd_824c", "gnd_824d", "gnd_824e", "gnd_824f" }[std::size_t(style)], 0, 0, 0);
    stage.AddGroup("gnd_sign_drv", 0, 0, 0);
    // Only the door at (2.5, 15.5625), the one with dx 2.5 and a positive dz, is left out when
    // doorOneOpen is true; the other three always appear.
    for (auto [dx, dz] : { std::pair { 2.5f, 15.5625f }, { 10.0f, 15.5625f }, { 10.0f, -0.6125f }, { 2.5f, -0.6125f } })
        if (!doorOneOpen || dx != 2.5f || dz < 0)
            stage.AddGroup("f70_x_x", dx, 0, dz, tex::kDoorWood);
    stage.AddGroup("f70_x_z", 15.6125f, 0, 6.25f, tex::kDoorGlass);
    stage.AddGroup("f70_x_z", 15.6125f, 3.3f, 6.25f, tex::kDoorGlass);
}

// Anteroom origin (2.5, 0, 15.6); its lobby-side door group stands at z 15.5625, the same spot as
// the Lobby's door one, so lobby_into_anteroom leaves out both to show an open doorway.
void Anteroom(Stage& stage, int style, bool lobbyDoor = true)
{
    const std::string wall = kWallTextures[std::size_t(style)];
    stage.AddModel("f00", 2.5f, 0, 15.6f, wall);
    stage.AddModel("f10", 2.5f, 0, 15.6f, wall);
    stage.AddModel("f30", 2.5f, 0, 15.6f);
    stage.AddModel(Carpet("f22", "f20", style), 2.5f, 0, 15.6f);
    if (lobbyDoor)
        stage.AddGroup("f70_x_x", 2.5f, 0, 15.5625f, tex::kDoorWood);
    stage.AddGroup("f70_x_x", 2.5f, 0, 20.6f, tex::kDoorWood);
}

}

bool WritePlaceViews(const std::string& artFolder, const std::string& pngFolder, std::map<std::string, int>* gaps)
{
    std::filesystem::create_directories(pngFolder);
    Stage stage(artFolder + "/Zolt", pngFolder);
    if (!stage.Ready()) {
        std::fprintf(stderr, "artview: no 3D device\n");
        return false;
    }
    // One picture from eye towards target; its gaps are noted under its name.
    auto shot = [&](const std::string& name, float ex, float ey, float ez, float tx, float ty, float tz) {
        const bool rendered = stage.Render(ex, ey, ez, tx, ty, tz, pngFolder + "/" + name + ".png");
        // gaps keeps one entry per shot name and is filled even when that render failed.
        if (gaps)
            (*gaps)[name] = stage.LastBackgroundPixels();
        return rendered;
    };
    bool ok = true;
    const float eye = 1.5f;

    Foyer(stage, 0);
    ok &= shot("foyer_start", 24.9375f, eye, 5.0f, 24.9375f, eye, 10.0f);
    ok &= shot("foyer_back", 29.5f, eye, 9.0f, 22.5f, 1.2f, 3.5f);
    ok &= shot("foyer_exit", 24.9375f, eye, 5.0f, 30.5f, 1.2f, 6.25f);
    ok &= shot("foyer_map", 28.04f, 1.4f, 8.9f, 28.04f, 1.3f, 10.0f);
    // Clearing between places keeps each picture to the pieces placed since; textures already
    // loaded stay in the list.
    stage.Clear();

    LiftLobby(stage, 1, true);
    LiftCar(stage, 1, 0);
    stage.AddGroup("f70_x_z", 21.825f, 0, 6.25f, tex::kDoorGlass); // the foyer's door
    ok &= shot("liftlobby", 16.4f, eye, 7.2f, 17.6f, 1.1f, 2.2f);
    ok &= shot("liftlobby_foyer_passage", 17.4f, eye, 6.2f, 21.8f, 1.2f, 6.25f);
    stage.Clear();
    LiftLobby(stage, 1, false, true);
    LiftCar(stage, 1, 0);
    ok &= shot("liftlobby_open_lift", 17.4625f, eye, 4.6f, 17.4625f, 1.3f, 0.0f);
    stage.Clear();

    LiftCar(stage, 2, 0);
    ok &= shot("lift", 16.7f, eye, 1.6f, 18.4f, 1.3f, 0.2f);
    stage.Clear();

    Lobby(stage, 3);
    ok &= shot("lobby", 12.5f, eye, 2.5f, 2.0f, 2.0f, 13.0f);
    ok &= shot("lobby_goto_start", 3.0f, eye, 13.5f, 3.0f, eye, 18.5f);
    ok &= shot("lobby_gallery", 1.0f, eye, 7.0f, 14.0f, 3.2f, 7.0f);
    stage.Clear();

    Anteroom(stage, 4);
    ok &= shot("anteroom", 3.75f, eye, 16.0f, 3.75f, eye, 21.0f);
    stage.Clear();

    // Lobby door one and the anteroom's lobby door are both left out, so the camera in the lobby
    // sees into the anteroom.
    Lobby(stage, 3, true);
    Anteroom(stage, 3, false);
    ok &= shot("lobby_into_anteroom", 3.9f, eye, 12.5f, 3.75f, 1.3f, 20.0f);
    stage.Clear();

    // Seven segments 5 apart along z, from 20.5625 to 50.5625, in each of the five styles; the
    // second door segment has files 3, so its fourth door is plugged. Style 0 is written as
    // corridor_style1.
    for (int style = 0; style < 5; ++style) {
        const float x = 2.5f;
        const float z = 20.5625f;
        Segment(stage, 5, x, 0, z, style);
        Segment(stage, 1, x, 0, z + 5, style);
        Segment(stage, 1, x, 0, z + 10, style, 3);
        Segment(stage, 0, x, 0, z + 15, style);
        Segment(stage, 3, x, 0, z + 20, style);
        Segment(stage, 1, x, 0, z + 25, style);
        Segment(stage, 6, x, 0, z + 30, style);
        const std::string name = "corridor_style" + std::to_string(style + 1);
        ok &= shot(name, 3.75f, eye, 21.0f, 3.75f, 1.4f, 30.0f);
        stage.Clear();
    }

    {
        // The kind 2 segment at z + 5 adds the divider at (10, 0, 30.5625); the branch segments at
        // x + 7.5 lie behind it at z + 10 and z + 15.
        const float x = 2.5f;
        const float z = 20.5625f;
        Segment(stage, 5, x, 0, z, 0);
        Segment(stage, 2, x, 0, z + 5, 0);
        Segment(stage, 0, x, 0, z + 10, 0);
        Segment(stage, 6, x, 0, z + 15, 0);
        Segment(stage, 5, x + 7.5f, 0, z + 10, 0); // the branch corridor behind its door
        Segment(stage, 1, x + 7.5f, 0, z + 15, 0);
        ok &= shot("branch", 3.2f, eye, 28.0f, 12.0f, 1.3f, 27.9f);
        ok &= shot("branch_divider", 11.25f, eye, 27.0f, 11.25f, 1.2f, 36.0f);
        stage.Clear();
    }
    return ok;
}

}
