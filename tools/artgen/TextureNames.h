#pragma once

// The names of the building's textures: those the programs look up, and those the generator's
// own models name in their mesh records. Record names in the stores are these names cut at the
// first "." and lower-cased.

#include <array>

namespace artgen {

// Styles 0 to 4 of the control panel.
inline constexpr std::array<const char*, 5> kWallTextures { "wall1.bmp", "wall2.bmp", "wall3.bmp", "wall4.bmp", "wall5.bmp" };
inline constexpr std::array<const char*, 5> kCarpetSuffixes { "_tessary", "_kq2817", "_mw926c", "_hv38261", "_j248053" };
inline constexpr std::array<const char*, 5> kCarpetTextures { "crp_tessary.bmp", "crp_kq2817.bmp", "crp_mw926c.bmp",
    "crp_hv38261.bmp", "crp_j248053.bmp" };

// The nine sponsor pictures of the lobby's video wall, in the order the wall shows them.
inline constexpr std::array<const char*, 9> kVideoWallPictures { "Tarvik video wall.bmp", "Quib video wall.bmp",
    "Zolt video wall.bmp", "Korrel video wall.bmp", "Pixmill video wall.bmp", "Ostrel video wall.bmp",
    "Pivmark video wall.bmp", "Mirrin video wall.bmp", "Orvane video wall.bmp" };

inline constexpr int kLandscapePosters = 12; // "pic_l1.bmp" ..
inline constexpr int kPortraitPosters = 18; // "pic_p1.bmp" ..

namespace tex {
inline constexpr const char* kDoorWood = "wdoor2a.bmp";
inline constexpr const char* kDoorGlass = "cdoor1a.bmp";
inline constexpr const char* kWood = "wood_dark.bmp";
inline constexpr const char* kOak = "wood_oak.bmp";
inline constexpr const char* kBrass = "brass.bmp";
inline constexpr const char* kSteel = "lift_steel.bmp";
inline constexpr const char* kLiftDoor = "lift_door.bmp";
inline constexpr const char* kLiftPanel = "lift_panel.bmp";
inline constexpr const char* kLiftSign = "el_door1.bmp";
inline constexpr const char* kCallOff = "el_ar_off.bmp";
inline constexpr const char* kCallOn = "el_ar_on.bmp";
inline constexpr const char* kTiles = "tile_lobby.bmp";
inline constexpr const char* kMarble = "marble.bmp";
inline constexpr const char* kCeiling = "ceil_tile.bmp";
inline constexpr const char* kCeilingLight = "ceil_light.bmp";
inline constexpr const char* kWindow = "window_night.bmp";
inline constexpr const char* kGlass = "glass_lobby.bmp";
inline constexpr const char* kBrick = "brick_fire.bmp";
inline constexpr const char* kConcrete = "concrete.bmp";
inline constexpr const char* kSignBlank = "sign_blank.bmp";
inline constexpr const char* kMapBlank = "map_blank.bmp";
inline constexpr const char* kScreenOff = "screen_off.bmp";
inline constexpr const char* kFoyerSign = "sign_foyer.bmp";
inline constexpr const char* kLiftsSign = "sign_lifts.bmp";
inline constexpr const char* kArrowOff = "3d_arr_off.bmp";
inline constexpr const char* kArrowOn = "3d_arr_on.bmp";
inline constexpr const char* kCentreOff = "3d_cen_off.bmp";
inline constexpr const char* kCentreOn = "3d_cen_on.bmp";
inline constexpr const char* kFire = "fireplace1a.bmp";
inline constexpr const char* kExitSign = "mall_exit_1.bmp";
inline constexpr const char* kNoPreview = "nopreview1.bmp";
inline constexpr const char* kNoPreviewQuib = "noprev_98_quib.bmp";
inline constexpr const char* kPreviewPack = "prevpack_quib.bmp";
}

// Layout of a wall texture: a cornice band at the top, the repeating pattern, a skirting band at
// the bottom. Wall meshes map these bands onto their bottom and top 15 file units.
inline constexpr int kWallCorniceRows = 16;
inline constexpr int kWallSkirtingRows = 32;
inline constexpr int kWallTextureSize = 256;

// Layout of the door textures: the leaf's face on the left, frame wood, then a brass strip.
inline constexpr float kDoorLeafU = 160.0f / 256;
inline constexpr float kDoorFrameU = 224.0f / 256;

}
