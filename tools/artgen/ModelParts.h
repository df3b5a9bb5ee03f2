#pragma once

// Pieces several places share: map carriers, framed posters, sign boards, ceilings with light
// panels, carpets in the five styles.

#include "tools/artgen/MeshKit.h"
#include "tools/artgen/Models.h"

#include <array>
#include <functional>
#include <string>

namespace artgen {

// Heights in file units.
inline constexpr float kLevel = 330; // one storey
inline constexpr float kCeiling = 275; // corridors, anterooms, lift lobby
inline constexpr float kDoorTop = 220; // doorways of double doors
inline constexpr float kCarpetRepeat = 125; // one carpet repeat

// The three map name prefixes of a carrier.
struct MapPrefixes {
    std::string drive, folder, corridor;
};

// A board on a wall with a drive map (128 x 256), and unless driveOnly a folder and a corridor map
// (256 x 256 each), every map cut into one part per row whose texture coordinates cover that
// row's strip of the map, scroll arrows under each map, on a wooden board. centre is the middle
// of the board's face, facing the way it looks; height is the maps' height.
void AddMapCarrier(ModelMaker& model, Vec3 centre, Vec3 facing, float height, const MapPrefixes& prefixes, bool driveOnly);

// A picture element of the given name in a frame (wooden unless said), standing off the wall.
void AddFramedPicture(ModelMaker& model, const std::string& element, const std::string& texture, Vec3 centre,
    Vec3 facing, float width, float height, const std::string& frameTexture = "wood_dark.bmp");

// A group of one board that shows its whole texture.
std::unique_ptr<rtzyModel> SignGroup(const std::string& name, const std::string& texture, Vec3 centre, Vec3 facing,
    float width, float height);

// The back and the hanging rods of a sign that hangs from the ceiling: a wooden board just behind
// the sign's face (centre, facing, width, height) and two brass rods up to the ceiling at top.
void AddHangingBoard(ModelMaker& model, Vec3 centre, Vec3 facing, float width, float height, float top);

// A ceiling over the rectangle at height y with light panels every spacing units along z (and
// across x when the room is wider than 400 units).
void AddCeiling(ModelMaker& model, float x0, float z0, float x1, float z1, float y, float spacing);

// One model per carpet style: base name + suffix (or the name the table gives), each holding the
// floors that fill() adds for the carpet texture.
void AddCarpetModels(ModelList& out, const std::array<std::string, 5>& names,
    const std::function<void(MeshMaker&)>& fill);
// The names base + "_tessary", base + "_kq2817", ... with the first one spelled first.
std::array<std::string, 5> CarpetNames(const std::string& first, const std::string& base);

}
