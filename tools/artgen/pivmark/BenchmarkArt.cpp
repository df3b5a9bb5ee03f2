// The benchmark's scene: the "Artwork_pivmark" store (the box's glass door texture, the corner
// logo, the frame-rate gauge, the clock's plate and the textures of the mock-up room) and the
// room itself, "lj1_mockup.model": a small hotel room of the 3D building round the camera.
#include "tools/artgen/Art2d.h"
#include "tools/artgen/Look.h"
#include "tools/artgen/MeshKit.h"
#include "tools/artgen/TextureNames.h"
#include "tools/artgen/Textures.h"
#include "tools/artgen/programs/ProgramArt.h"

#include "rtzy/store/ZyFiles.h"

#include <set>

namespace artgen::flat {

namespace benchmark_art {

using namespace colour;

constexpr char const* kStore = "Artwork_pivmark";

// The room, in file units (centimetres; the benchmark scales by 0.01): 4 by 4 metres round the
// camera at (2, 2), 2.75 high, a door on one wall, a window on another, a picture on a third.
constexpr float kSize = 400;
constexpr float kHeight = 275;
constexpr char const* kCarpet = "crp_tessary.bmp";
constexpr char const* kPicture = "pic_l1.bmp";

std::unique_ptr<rtzyModel> MockupRoom()
{
    ModelMaker model("lj1_mockup");
    model.Add("floor", kCarpet).Flat(0, 0, kSize, kSize, 0, kUp, 100);
    model.Add("ceiling", tex::kCeiling).Flat(0, 0, kSize, kSize, kHeight, kDown, 60);
    model.Add("wall_s", kWallTextures[0]).WallRun({ 0, 0, 0 }, { kSize, 0, 0 }, kHeight, kNorth, { { 150, 250, 215 } });
    model.Add("wall_n", kWallTextures[0]).WallRun({ 0, 0, kSize }, { kSize, 0, kSize }, kHeight, kSouth);
    model.Add("wall_w", kWallTextures[0]).WallRun({ 0, 0, 0 }, { 0, 0, kSize }, kHeight, kEast);
    model.Add("wall_e", kWallTextures[0]).WallRun({ kSize, 0, 0 }, { kSize, 0, kSize }, kHeight, kWest);
    // The door fills its opening, a hand's breadth back; the glass door stands open beside it.
    model.Add("door", tex::kDoorWood).Panel({ 200, 107.5f, 2 }, 100, 215, kNorth, { 0, 0, kDoorLeafU, 1 });
    model.Add("glass_door", tex::kDoorGlass).Panel({ 4, 107.5f, 120 }, 100, 215, kEast, { 0, 0, kDoorLeafU, 1 });
    model.Add("window", tex::kWindow).Panel({ kSize - 2, 150, 200 }, 160, 110, kWest);
    model.Add("picture", kPicture).Panel({ 200, 150, kSize - 2 }, 150, 100, kSouth);
    model.Add("skirting", tex::kWood).Box({ 0, 0, kSize - 4 }, { kSize, 10, kSize - 2 }, {}, 50);
    return model.Take();
}

// The textures the room names, from the building's painters.
void RoomTextures(ArtOutput& out, rtzyModel const& room)
{
    std::set<std::string> wanted { tex::kDoorGlass };
    for (auto const& mesh : room.m_meshes)
        wanted.insert(std::string(mesh->m_textureName.view()));
    for (auto const& texture : PaintBuildingTextures()) {
        if (!wanted.count(texture.name))
            continue;
        Canvas c(texture.image.width, texture.image.height);
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                c.Set(x, y, texture.image.At(x, y));
        out.Sheet("pivmark", kStore, texture.name, 1, std::nullopt, std::move(c));
    }
}

// The corner logo, drawn without a key at the bottom left of every frame.
Canvas CornerLogo()
{
    Canvas c(150, 44, kNavy);
    c.Frame(0, 0, 150, 44, kBrass, 2);
    PorterBadge(c, 24, 25, 13);
    c.Text(44, 3, "QUIB Zolt", Serif(20, true), kCream);
    c.Text(46, 26, "3D Pivmark", Sans(12, true), 0xF0D890);
    return c;
}

} // namespace benchmark_art

bool MakeBenchmarkArt(ArtOutput& out, std::string& error)
{
    using namespace benchmark_art;
    auto room = MockupRoom();
    std::string const path = (out.ResourceFolder().parent_path() / "lj1_mockup.model").string();
    std::filesystem::create_directories(out.ResourceFolder().parent_path());
    if (!ZyWriteFileAtomically(path, room->Save())) {
        error = path + ": cannot write";
        return false;
    }
    RoomTextures(out, *room);
    out.Sheet("pivmark", kStore, "zolt-0a.bmp", 1, std::nullopt, CornerLogo());
    out.Sheet("pivmark", kStore, "stack.bmp", 11, 0xFFFFFF, FrameRateGaugeSheet());
    out.Sheet("pivmark", kStore, "calendar_bkgnd_16bit.bmp", 1, std::nullopt, CalendarPlateSheet());
    ProgramIconResource(out, 128, IconMark::Gauge);
    return true;
}

} // namespace artgen::flat
