// The generated building artwork against what the places rely on: every model and group file the
// programs load, every texture name they look up, and the geometry and naming rules of the
// building's artwork contract.
#include "rtzy/ZyDataStore.h"
#include "rtzy/rtzyDirectDraw4.h"
#include "rtzy/rtzyModel.h"
#include "tools/artgen/Models.h"
#include "tools/artgen/TextureNames.h"
#include "tools/artgen/Textures.h"
#include "tools/artgen/views/PlaceViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the generated building artwork in the output folder against what the places rely on: file
// names and counts, byte-stable regeneration, texture lookups in two data stores, texture sizes,
// element names, door hinge geometry, corridor extents, map rows, sign coordinates, walkable spots
// and rendered gaps. Models() loads every file in kModelFiles once into a shared static map and
// drops any that fail to load. ModelNamed, MeshesNamed, MeshBox and ModelBox all read from that
// map, so an absent file shows up as an empty model and failed expectations rather than a crash.
// kProgram is the folder every model file and both stores are read from.
const std::string kProgram = std::string(ARTGEN_OUTPUT) + "/Zolt";

// The model files the resourcer loads, in its order.
constexpr const char* kModelFiles[] = {
    "000", "010", "020_kq2817", "020_mw926c", "021_tessary", "020_hv38261", "020_j248053", "030", "0j0_signs", "104",
    "114", "122_kq2817", "122_mw926c", "122_tessary", "122_hv38261", "122_j248053", "131", "cdoor_1", "cdoor_2",
    "cdoor_3", "cdoor_4", "202", "212", "221_kq2817", "221_mw926c", "221_tessary", "221_hv38261", "221_j248053",
    "231", "242", "300", "310", "320_kq2817", "320_mw926c", "320_tessary", "320_hv38261", "320_j248053", "330", "360",
    "400", "410", "420_kq2817", "420_mw926c", "420_tessary", "420_hv38261", "420_j248053", "430", "450", "460", "g00",
    "g10", "g20_kq2817", "g20_mw926c", "g21_tessary", "g20_hv38261", "g20_j248053", "g30", "h00", "h10", "h20_kq2817",
    "h20_mw926c", "h21_tessary", "h20_hv38261", "h20_j248053", "h30", "f00", "f10", "f20_kq2817", "f20_mw926c",
    "f22_tessary", "f20_hv38261", "f20_j248053", "f30", "cplug_1", "cplug_2", "cplug_3", "cplug_4", "1j4_sign1",
    "1j4_sign2", "1j4_sign3", "1j4_sign4", "1j4_sign5", "1j4_sign6", "1j4_sign7", "1j4_sign8", "1j4_sign9",
    "4j2_map3", "4j2_misc", "4j2_branchsign", "170_x_z", "270_x_x", "f70_x_x", "f70_x_z", "gnd_az0a", "gnd_824a",
    "gnd_824c", "gnd_824d", "gnd_824e", "gnd_824f", "gnd_882", "gnd_8j7", "gnd_sign_drv", "gnd_map2", "2nd_a31",
    "2nd_ad1a", "2nd_ad1c", "2nd_ad1d", "2nd_ad1e", "2nd_ad1f", "2nd_a93", "2nd_aj8", "2nd_sign_drv", "2nd_map2",
    "lplug_foy", "lplug_re", "lift_bj2", "lift_bj1_door", "lift_br0", "lift_br0_door", "b20_tessary", "b20_kq2817",
    "b20_mw926c", "b20_hv38261", "b20_j248053", "el_map1", "921a", "920c", "920d", "920e", "920f", "930", "980",
    "9j3", "9j1_fireplace", "9j3_map3", "i21_tessary", "i20_kq2817", "i20_mw926c", "i20_hv38261", "i20_j248053",
    "i30", "i80", "ij1", "ij1_foysign", "eplug_foy", "el_doorplug", "el_ceilplug", "el_floorplug", "el_caps"
};

// Each of these names also appears in kModelFiles, so a group file counts as present only if it
// loaded through Models().
constexpr const char* kGroupFiles[] = { "0j0_signs", "1j4_sign1", "1j4_sign2", "1j4_sign3", "1j4_sign4", "1j4_sign5",
    "1j4_sign6", "1j4_sign7", "1j4_sign8", "1j4_sign9", "4j2_branchsign", "170_x_z", "270_x_x", "f70_x_x", "f70_x_z",
    "gnd_sign_drv", "2nd_sign_drv", "lift_bj1_door", "lift_br0_door" };

// The cast to unsigned char keeps std::toupper's argument in its defined range; a negative char
// would be undefined behaviour.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Same cast as in Upper, for std::tolower.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The model files, read once for all tests.
const std::map<std::string, rtzyModel>& Models()
{
    // The static local is built on the first call only, and later calls reuse it. operator[]
    // default-constructs an entry before Load, so a failed load must be erased or find would still
    // report the name. A repeated name in kModelFiles would collapse to one entry.
    static const std::map<std::string, rtzyModel> models = [] {
        std::map<std::string, rtzyModel> loaded;
        for (const char* name : kModelFiles)
            if (!loaded[name].Load((kProgram + "/" + name + ".model").c_str()))
                loaded.erase(name);
        return loaded;
    }();
    return models;
}

// Unknown names return a shared empty model, so loops over its meshes run zero times; tests that
// need the model assert its presence separately.
const rtzyModel& ModelNamed(const std::string& name)
{
    static const rtzyModel empty;
    const auto it = Models().find(name);
    return it == Models().end() ? empty : it->second;
}

// The match is exact and case-sensitive, and every match is returned, so callers can require
// exactly one element with a given name.
std::vector<const rtzyMesh*> MeshesNamed(const std::string& model, const std::string& mesh)
{
    std::vector<const rtzyMesh*> found;
    for (const auto& m : ModelNamed(model).m_meshes)
        if (std::string(m->m_name.view()) == mesh)
            found.push_back(m.get());
    return found;
}

// The bounds start inverted, so the first Add sets both lo and hi to that point; a box that never
// received a point keeps lo above hi.
struct Box {
    float lo[3] { 1e9f, 1e9f, 1e9f };
    float hi[3] { -1e9f, -1e9f, -1e9f };
    void Add(float x, float y, float z)
    {
        const float p[3] = { x, y, z };
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
};

// The box of a mesh in its model's coordinates (vertices moved by the translation).
Box MeshBox(const rtzyMesh& mesh)
{
    Box box;
    // Only matrix entries 12 to 14 are applied, so any rotation or scale held in the rest of the
    // matrix is not reflected. A vertex at x 5 in a mesh whose entry 12 is 100 lands at 105.
    for (const auto& v : mesh.m_vertices)
        box.Add(v.x + mesh.m_matrix[12], v.y + mesh.m_matrix[13], v.z + mesh.m_matrix[14]);
    return box;
}

// Adding each mesh box's two corners is enough to grow the model box to the union of the mesh
// boxes. A model with no meshes yields an inverted box.
Box ModelBox(const rtzyModel& model)
{
    Box box;
    for (const auto& mesh : model.m_meshes) {
        const Box b = MeshBox(*mesh);
        box.Add(b.lo[0], b.lo[1], b.lo[2]);
        box.Add(b.hi[0], b.hi[1], b.hi[2]);
    }
    return box;
}

TEST(BuildingArtwork, EveryModelAndGroupFileLoadsUnderItsOwnName)
{
    // Guards the list itself, so a name dropped from or added to kModelFiles is caught even when
    // the files match it.
    EXPECT_EQ(std::size(kModelFiles), 149u);
    for (const char* name : kModelFiles) {
        SCOPED_TRACE(name);
        const auto it = Models().find(name);
        // ASSERT ends the whole test at the first missing file, since the checks below would
        // dereference the end iterator.
        ASSERT_NE(it, Models().end()) << "missing or unreadable";
        EXPECT_EQ(it->second.m_name.view(), name);
        EXPECT_FALSE(it->second.m_meshes.empty());
        for (const auto& mesh : it->second.m_meshes) {
            EXPECT_FALSE(mesh->m_textureName.IsEmpty()) << mesh->m_name.view() << " would be drawn black";
            EXPECT_FALSE(mesh->m_triangles.empty()) << mesh->m_name.view();
            // Each vertex needs exactly one texture coordinate.
            EXPECT_EQ(mesh->m_texCoords.size(), mesh->m_vertices.size()) << mesh->m_name.view();
        }
    }
    for (const char* name : kGroupFiles)
        EXPECT_TRUE(Models().count(name)) << name;
    // Nothing else is written beside them.
    int files = 0;
    // With 149 distinct names listed and loaded, a count of 149 .model files means no stray files
    // were written. The iterator throws if the folder does not exist.
    for (const auto& entry : std::filesystem::directory_iterator(kProgram))
        files += entry.path().extension() == ".model";
    EXPECT_EQ(files, 149);
}

TEST(BuildingArtwork, GenerationIsByteStableAndTheBuildTreeIsCurrent)
{
    // Relies on the generator returning models in the same order on both calls, since results are
    // compared by index.
    const auto first = artgen::MakeBuildingModels();
    const auto second = artgen::MakeBuildingModels();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        const auto bytes = first[i]->Save();
        EXPECT_EQ(bytes, second[i]->Save()) << first[i]->m_name.view();
        // A generated model whose name was not loaded compares against the empty model from
        // ModelNamed, so its bytes differ and the check fails with the model's name.
        rtzyModel& written = const_cast<rtzyModel&>(ModelNamed(std::string(first[i]->m_name.view())));
        EXPECT_EQ(written.Save(), bytes) << first[i]->m_name.view() << " differs from the generator";
    }
    // Only pixel data is compared between the two paintings, not sizes or names.
    const auto texturesA = artgen::PaintBuildingTextures();
    const auto texturesB = artgen::PaintBuildingTextures();
    ASSERT_EQ(texturesA.size(), texturesB.size());
    for (std::size_t i = 0; i < texturesA.size(); ++i)
        EXPECT_EQ(texturesA[i].image.pixels, texturesB[i].image.pixels) << texturesA[i].name;
}

// The textures preloaded from the second store; every other name is loaded from "Artwork".
bool InSecondStore(const std::string& name)
{
    // rfind with position 0 is a starts-with test: "mall_exit_3.bmp" goes to the second store,
    // while "mall_exit.bmp" does not.
    return name.rfind("mall_exit_", 0) == 0 || name == "prevpack_quib.bmp";
}

TEST(BuildingArtwork, EveryTextureNameResolvesInItsStore)
{
    // A set, so a texture used by many meshes or listed twice is looked up once.
    std::set<std::string> names;
    for (const auto& [model, file] : Models())
        for (const auto& mesh : file.m_meshes)
            names.insert(std::string(mesh->m_textureName.view()));
    // The names the places look up themselves.
    for (const char* n : artgen::kWallTextures)
        names.insert(n);
    for (const char* n : artgen::kVideoWallPictures)
        names.insert(n);
    for (const char* n : { "wdoor2a.bmp", "cdoor1a.bmp", "el_ar_off.bmp", "el_ar_on.bmp", "el_door1.bmp", "3d_arr_off.bmp",
             "3d_arr_on.bmp", "3d_cen_off.bmp", "3d_cen_on.bmp", "nopreview1.bmp", "noprev_98_quib.bmp",
             "prevpack_quib.bmp", "fireplace1a.bmp", "fireplace1b.bmp", "fireplace1c.bmp", "fireplace1d.bmp" })
        names.insert(n);
    // All four of these names start with "mall_exit_", so they are looked up in the second store.
    for (int i = 1; i <= 4; ++i)
        names.insert("mall_exit_" + std::to_string(i) + ".bmp");
    for (int i = 1; i <= 12; ++i)
        names.insert("pic_l" + std::to_string(i) + ".bmp");
    for (int i = 1; i <= 18; ++i)
        names.insert("pic_p" + std::to_string(i) + ".bmp");

    ZyDataStore artwork;
    ZyDataStore artwork1;
    ASSERT_TRUE(artwork.Open(kProgram + "/Artwork", true));
    ASSERT_TRUE(artwork1.Open(kProgram + "/Artwork1", true));
    for (const std::string& name : names) {
        // The store is chosen per name, so a name placed in the wrong store fails even if the
        // other store holds it.
        ZyDataStore& store = InSecondStore(name) ? artwork1 : artwork;
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        // A zero result is taken as success; the record key is derived from the texture name
        // rather than used as given.
        ASSERT_EQ(store.Get(RtzyBitmapRecordName(name), data, size), 0) << name;
        EXPECT_GT(size, 40u) << name;
        // Each fetched record is released before the next lookup.
        store.Free(data);
    }
    artwork.Close();
    artwork1.Close();
}

TEST(BuildingArtwork, TexturesArePowersOfTwoFrom64To256)
{
    for (const auto& texture : artgen::PaintBuildingTextures()) {
        for (int side : { texture.image.width, texture.image.height }) {
            // side & (side - 1) clears the lowest set bit, so it is zero only for powers of two:
            // 128 & 127 is 0, while 96 & 95 is 64. With the range check, only 64, 128 and 256
            // pass.
            EXPECT_TRUE(side >= 64 && side <= 256 && (side & (side - 1)) == 0) << texture.name << " " << side;
        }
    }
}

TEST(BuildingArtwork, ElementNamesThePlacesMatch)
{
    // Words are matched as substrings of the upper-cased element name, so case in the files does
    // not matter here.
    struct Contains {
        const char* model;
        const char* word; // upper-cased contains
        std::size_t count; // elements that must contain it (0: at least one)
    };
    for (const Contains& c : { Contains { "lift_bj2", "WALL", 0 }, { "980", "WINDOW", 4 }, { "9j3", "FIRE", 1 },
             { "gnd_882", "GLASS", 0 } }) {
        std::size_t found = 0;
        for (const auto& mesh : ModelNamed(c.model).m_meshes)
            found += Upper(std::string(mesh->m_name.view())).find(c.word) != std::string::npos;
        if (c.count == 0)
            EXPECT_GT(found, 0u) << c.model << " " << c.word;
        else
            EXPECT_EQ(found, c.count) << c.model << " " << c.word;
    }
    struct Exact {
        const char* model;
        const char* element;
    };
    // Unlike the substring checks above, these names must match exactly, case included, and occur
    // once.
    for (const Exact& e : { Exact { "0j0_signs", "pstr_l" }, { "4j2_misc", "pstr_l" }, { "4j2_misc", "pstr_p" },
             { "9j3", "pstr_p" }, { "gnd_8j7", "1pst_l1" }, { "gnd_8j7", "1pst_l2" }, { "ij1", "1pst_l1" },
             { "ij1", "el_call" }, { "lift_bj2", "el_door_i" }, { "9j3", "f_vidsc" }, { "9j3", "f_sign2" },
             { "9j3", "fire_FRO10" }, { "980", "WINDOWS.01" }, { "980", "WINDOWS.03" }, { "980", "WINDOWS.05" },
             { "980", "WINDOWS.07" }, { "gnd_882", "glass2a" }, { "gnd_8j7", "1vidsc" } })
        EXPECT_EQ(MeshesNamed(e.model, e.element).size(), 1u) << e.model << " " << e.element;
    // The clip camera finds door i by "FILEDOOR" and two characters.
    for (int door = 1; door <= 4; ++door) {
        const std::string model = "cdoor_" + std::to_string(door);
        std::vector<std::string> doors;
        for (const auto& mesh : ModelNamed(model).m_meshes) {
            // Upper-casing lets "filedoor03" match as well; the name must then equal FILEDOOR0
            // plus the door number, so cdoor_3 needs FILEDOOR03.
            const std::string name = Upper(std::string(mesh->m_name.view()));
            if (name.find("FILEDOOR") != std::string::npos)
                doors.push_back(name);
        }
        ASSERT_EQ(doors.size(), 1u) << model;
        EXPECT_EQ(doors[0], "FILEDOOR0" + std::to_string(door));
    }
}

// Script A of each swinging style turns leaf k about the edge its first opcode names: 7 the -x
// edge, 8 the +x edge, 9 the -z edge, 10 the +z edge.
TEST(BuildingArtwork, DoorLeavesTurnAboutTheirHingeEdges)
{
    // Each style gives one opcode and one angle sign per leaf, in the order the group's meshes are
    // stored.
    struct Style {
        const char* group;
        int axis; // 0: leaves along x; 2: along z
        std::vector<int> firstOpcodes; // per leaf
        std::vector<int> angleSigns;
    };
    // 15π/32 radians is 84.375 degrees, just short of a right angle, so an open leaf lies nearly
    // along the doorway's depth.
    const float turn = 15 * std::numbers::pi_v<float> / 32;
    for (const Style& style : { Style { "270_x_x", 0, { 7, 8 }, { -1, 1 } }, { "f70_x_x", 0, { 8, 7 }, { 1, -1 } },
             { "f70_x_z", 2, { 10, 9 }, { 1, -1 } }, { "170_x_z", 2, { 9 }, { -1 } } }) {
        SCOPED_TRACE(style.group);
        const auto& leaves = ModelNamed(style.group).m_meshes;
        ASSERT_EQ(leaves.size(), style.firstOpcodes.size());
        const int a = style.axis; // 0 (x) or 2 (z)
        Box doorway = ModelBox(ModelNamed(style.group));
        for (std::size_t k = 0; k < leaves.size(); ++k) {
            const rtzyMesh& leaf = *leaves[k];
            // Built from untranslated vertices, so this box is in the leaf's own frame, unlike
            // MeshBox.
            const Box local = [&] {
                Box b;
                for (const auto& v : leaf.m_vertices)
                    b.Add(v.x, v.y, v.z);
                return b;
            }();
            // Centred on the leaf's own origin along both horizontal axes.
            EXPECT_NEAR(local.lo[0], -local.hi[0], 1e-3f);
            EXPECT_NEAR(local.lo[2], -local.hi[2], 1e-3f);
            const int op = style.firstOpcodes[k];
            const float half = local.hi[a];
            // Opcodes 7 and 9 name a negative edge and 8 and 10 a positive one: with half 50,
            // opcode 8 gives shift 50 and opcode 7 gives -50.
            const float shift = (op == 7 || op == 9) ? -half : half; // the first opcode's shift
            // The three steps combine before the frame's transform, so the last one acts first on
            // a vertex: it turns about the point the first one shifted to.
            const float angle = float(style.angleSigns[k]) * turn;
            // Moves the hinge edge to the origin along axis a, rotates about the vertical axis,
            // then moves it back, so the hinge line stays put.
            auto turned = [&](rtzyModelVertex v) {
                float p[3] = { v.x, v.y, v.z };
                p[a] -= shift;
                const float x = p[0] * std::cos(angle) + p[2] * std::sin(angle);
                const float z = -p[0] * std::sin(angle) + p[2] * std::cos(angle);
                p[0] = x;
                p[2] = z;
                p[a] += shift;
                return std::array<float, 3> { p[0], p[1], p[2] };
            };
            const float hingeEdge = shift; // local coordinate of the fixed edge
            Box swung;
            for (const auto& v : leaf.m_vertices) {
                const auto p = turned(v);
                swung.Add(p[0], p[1], p[2]);
                const float c[3] = { v.x, v.y, v.z };
                // Picks the vertices lying on the hinge edge in the leaf's frame.
                if (std::abs(c[a] - hingeEdge) < 1e-3f) {
                    // The edge turns about its own centre line: it moves no more than the leaf is thick.
                    EXPECT_NEAR(p[a], c[a], 2 * local.hi[2 - a] + 1e-2f);
                }
            }
            // The hinge is at the doorway's outer end, and the open leaf leaves the doorway.
            const float hingeWorld = hingeEdge + leaf.m_matrix[12 + a];
            EXPECT_TRUE(std::abs(hingeWorld - doorway.lo[a]) < 1e-2f || std::abs(hingeWorld - doorway.hi[a]) < 1e-2f)
                << "leaf " << k + 1 << " hinge at " << hingeWorld;
            // A hinge on the positive edge swings the leaf toward it, so its nearest remaining
            // extent is swung.lo. With half 50 the allowance is 20, while a 100-wide leaf at
            // 84.375 degrees spans only about 100 × cos(84.375°) ≈ 9.8 along the axis, plus its
            // thickness.
            const float reach = hingeEdge > 0 ? swung.lo[a] : swung.hi[a];
            EXPECT_NEAR(reach, hingeEdge, 0.2f * 2 * half) << "leaf " << k + 1 << " still across the doorway";
        }
    }
    // The sliding lift door: one leaf, 1.5 units (150 file units) of slide clear it from a narrower doorway.
    const auto& lift = ModelNamed("lift_br0_door").m_meshes;
    ASSERT_EQ(lift.size(), 1u);
    const Box leaf = MeshBox(*lift[0]);
    // The leaf may be no wider than the slide, or part of it would stay in the opening.
    EXPECT_LE(leaf.hi[0] - leaf.lo[0], 150.0f + 1e-3f);
    const Box frame = ModelBox(ModelNamed("lift_br0"));
    // After a 150 slide toward -x, the leaf's +x edge must sit no more than 10 past minus half the
    // frame's width: for a frame 200 wide the limit is -90, so a leaf ending at 60 just passes.
    EXPECT_LE(leaf.hi[0] - 150.0f, -(frame.hi[0] - frame.lo[0]) / 2 + 10.0f + 1e-3f);
}

TEST(BuildingArtwork, CorridorPiecesFillTheirSegmentsExactly)
{
    // Every piece of a segment stays inside its 250 by 500 slice; walls and floors span it.
    std::vector<std::string> pieces { "000", "010", "030", "0j0_signs", "104", "114", "131", "202", "212", "231", "242",
        "300", "310", "330", "360", "400", "g00", "g10", "g30", "h00", "h10", "h30" };
    // Each door number adds a door, a plug and a sign to the segment pieces.
    for (int door = 1; door <= 4; ++door) {
        pieces.push_back("cdoor_" + std::to_string(door));
        pieces.push_back("cplug_" + std::to_string(door));
        pieces.push_back("1j4_sign" + std::to_string(door));
    }
    for (const char* suffix : artgen::kCarpetSuffixes)
        for (std::string base : { "020", "122", "221", "320", "g20", "h20" }) {
            // The _tessary pieces of the 020, g20 and h20 bases carry a 1 in the third character,
            // so "020" becomes "021_tessary", matching the names in kModelFiles.
            const std::string name = (std::string(suffix) == "_tessary" && (base == "020" || base == "g20" || base == "h20"))
                ? base.substr(0, 2) + "1" + suffix
                : base + suffix;
            pieces.push_back(name);
        }
    for (const std::string& name : pieces) {
        SCOPED_TRACE(name);
        // ASSERT stops at a missing piece, since ModelNamed would return an empty model whose
        // inverted box passes none of the bounds.
        ASSERT_TRUE(Models().count(name));
        const Box box = ModelBox(ModelNamed(name));
        // A door gets 10 units of slack on each x side; every other piece must keep to x 0 to 250,
        // z 0 to 500 and y 0 to 330.
        const float wall = name.rfind("cdoor_", 0) == 0 ? 10.0f : 0.0f; // a door is set into the wall's thickness
        EXPECT_GE(box.lo[0], -wall - 1e-3f);
        EXPECT_LE(box.hi[0], 250 + wall + 1e-3f);
        EXPECT_GE(box.lo[2], -1e-3f);
        EXPECT_LE(box.hi[2], 500 + 1e-3f);
        EXPECT_GE(box.lo[1], -1e-3f);
        EXPECT_LE(box.hi[1], 330.0f);
    }
    // These pieces must reach both z ends exactly, not just stay inside.
    for (const std::string name : { "000", "010", "021_tessary", "122_j248053", "g20_mw926c", "h21_tessary", "030" }) {
        const Box box = ModelBox(ModelNamed(name));
        EXPECT_FLOAT_EQ(box.lo[2], 0) << name;
        EXPECT_FLOAT_EQ(box.hi[2], 500) << name;
    }
    for (const std::string name : { "021_tessary", "320_hv38261", "030" }) {
        const Box box = ModelBox(ModelNamed(name));
        EXPECT_FLOAT_EQ(box.lo[0], 0) << name;
        EXPECT_FLOAT_EQ(box.hi[0], 250) << name;
    }
    // The branch's passage reaches the divider, which starts 750 along and 500 on.
    const Box passage = ModelBox(ModelNamed("420_kq2817"));
    // A right end of 1000 is the divider's 750 start plus its 250 width.
    EXPECT_FLOAT_EQ(passage.hi[0], 1000);
    const Box divider = ModelBox(ModelNamed("h20_kq2817"));
    EXPECT_FLOAT_EQ(divider.hi[0] - divider.lo[0], 250);
    // Rooms of one storey fit in a level of 330, so the storey above can stand on them.
    for (const std::string name : { "i80", "i30", "ij1", "lift_br0", "lift_bj2", "el_caps", "el_doorplug", "f00", "f30", "980", "930" })
        EXPECT_LE(ModelBox(ModelNamed(name)).hi[1], 330 + 1e-3f) << name;
    // The door plug fills the whole 330 level height exactly.
    EXPECT_FLOAT_EQ(ModelBox(ModelNamed("el_doorplug")).hi[1] - ModelBox(ModelNamed("el_doorplug")).lo[1], 330);
}

// The lower-cased part names of a carrier that start with the prefix.
struct MapPart {
    // Texture coordinate ranges of one part, and top, the highest y of its box in model
    // coordinates.
    std::string name;
    float v0, v1, u0, u1, top;
};

std::vector<MapPart> PartsWithPrefix(const std::string& model, const std::string& prefix)
{
    std::vector<MapPart> parts;
    for (const auto& mesh : ModelNamed(model).m_meshes) {
        // The name is lower-cased before the prefix test, so prefixes must be given in lower case,
        // and names stored in parts are lower case.
        const std::string name = Lower(std::string(mesh->m_name.view()));
        if (name.rfind(prefix, 0) != 0)
            continue;
        MapPart part { name, 1e9f, -1e9f, 1e9f, -1e9f, MeshBox(*mesh).hi[1] };
        for (const auto& t : mesh->m_texCoords) {
            part.v0 = std::min(part.v0, t.v);
            part.v1 = std::max(part.v1, t.v);
            part.u0 = std::min(part.u0, t.u);
            part.u1 = std::max(part.u1, t.u);
        }
        parts.push_back(part);
    }
    return parts;
}

TEST(BuildingArtwork, MapItemPartsCoverTheirRowsOfTheMapTexture)
{
    struct Map {
        const char* model;
        const char* prefix;
        // rowPixels is one row's height in a 256-pixel-tall texture; columns splits each row into
        // left and right halves.
        int rowPixels;
        int rows;
        bool columns;
        const char* arrows;
    };
    std::vector<Map> maps;
    for (const char* model : { "4j2_map3", "9j3_map3" }) {
        maps.push_back({ model, "drv_", 29, 9, false, "udlrt" });
        maps.push_back({ model, "fold_", 18, 14, false, "udlrt" });
        maps.push_back({ model, "file_", 43, 6, true, "udt" });
    }
    maps.push_back({ "gnd_map2", "1dr_", 29, 9, false, "udlrt" });
    maps.push_back({ "gnd_map2", "1fo_", 18, 14, false, "udlrt" });
    maps.push_back({ "gnd_map2", "1fi_", 43, 6, true, "udt" });
    maps.push_back({ "el_map1", "edr_", 29, 9, false, "udlrt" });
    for (const Map& map : maps) {
        SCOPED_TRACE(std::string(map.model) + " " + map.prefix);
        std::map<std::pair<int, bool>, MapPart> items;
        std::set<char> arrows;
        for (const MapPart& part : PartsWithPrefix(map.model, map.prefix)) {
            // A digit before the last character marks an item row: "drv_05" gives row 5, and
            // "file_3r" gives row 3 on the right, since atoi stops at the r. Anything else is an
            // arrow named by its last letter.
            const std::string tail = part.name.substr(part.name.size() - 2);
            if (std::isdigit(static_cast<unsigned char>(tail[0]))) {
                const int row = std::atoi(tail.c_str());
                const bool right = part.name.back() == 'r';
                // emplace returns false when the row and side already exist, so a repeated item
                // part fails.
                EXPECT_TRUE(items.emplace(std::pair { row, right }, part).second) << part.name << " twice";
            } else {
                arrows.insert(part.name.back());
            }
        }
        const int parts = map.columns ? 2 : 1;
        // Every row must have exactly one part per column, with no extras.
        ASSERT_EQ(items.size(), std::size_t(map.rows * parts));
        float previousTop = 1e9f;
        for (int row = 0; row < map.rows; ++row) {
            for (int c = 0; c < parts; ++c) {
                const auto it = items.find({ row, c == 1 });
                ASSERT_NE(it, items.end()) << "row " << row;
                const MapPart& part = it->second;
                const float v0 = float(row * map.rowPixels) / 256;
                // Row r spans r × rowPixels / 256: drv row 3 runs from 87/256 to 116/256. The last
                // row stretches to 1, so drv's row 8 covers 232 to 256 and file's row 5 covers 215
                // to 256, although 6 × 43 would pass 256.
                const float v1 = row == map.rows - 1 ? 1.0f : float((row + 1) * map.rowPixels) / 256;
                EXPECT_NEAR(part.v0, v0, 1e-4f) << part.name;
                EXPECT_NEAR(part.v1, v1, 1e-4f) << part.name;
                // Two-column maps put column 0 on u 0 to 0.5 and column 1 on 0.5 to 1;
                // single-column parts span the whole width.
                EXPECT_NEAR(part.u0, map.columns ? 0.5f * float(c) : 0.0f, 1e-4f) << part.name;
                EXPECT_NEAR(part.u1, map.columns ? 0.5f * float(c + 1) : 1.0f, 1e-4f) << part.name;
                if (c == 0) {
                    // Only the left column is ordered, so each row must sit strictly lower than
                    // the one before.
                    EXPECT_LT(part.top, previousTop) << part.name << ": rows run down the board";
                    previousTop = part.top;
                }
            }
        }
        for (const char* letter = map.arrows; *letter; ++letter)
            EXPECT_TRUE(arrows.count(*letter)) << "arrow " << *letter;
    }
}

TEST(BuildingArtwork, SignBoardsShowTheWholeSignTexture)
{
    for (const std::string name : { "1j4_sign1", "1j4_sign2", "1j4_sign3", "1j4_sign4", "1j4_sign5", "1j4_sign6",
             "1j4_sign7", "1j4_sign8", "1j4_sign9", "gnd_sign_drv", "2nd_sign_drv", "4j2_branchsign" }) {
        // Every mesh of a sign must span the texture from 0 to 1 both ways; a mesh with no texture
        // coordinates keeps its inverted bounds and fails.
        for (const auto& mesh : ModelNamed(name).m_meshes) {
            float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
            for (const auto& t : mesh->m_texCoords) {
                u0 = std::min(u0, t.u);
                u1 = std::max(u1, t.u);
                v0 = std::min(v0, t.v);
                v1 = std::max(v1, t.v);
            }
            EXPECT_FLOAT_EQ(u0, 0) << name;
            EXPECT_FLOAT_EQ(u1, 1) << name;
            EXPECT_FLOAT_EQ(v0, 0) << name;
            EXPECT_FLOAT_EQ(v1, 1) << name;
        }
    }
}

// The user collides with each element's box, so an element that spans a doorway or a room closes
// it: the user's box (0.25 about its position, its feet 0.05 above the floor) must fit through
// every doorway and passage a visitor walks through.
TEST(BuildingArtwork, DoorwaysAndRoomsStayWalkable)
{
    struct Spot {
        const char* model;
        // Coordinates may lie outside the model's own extent, such as negative z, to test doorways
        // at its edges.
        float x, z; // in the model's file units, on its floor
    };
    const Spot spots[] = {
        { "242", 125, 250 },
        { "g00", 125, 0 },
        { "g10", 125, 0 },
        { "h00", 125, 500 },
        { "h10", 125, 500 },
        { "410", 250, 250 },
        { "450", 500, 250 },
        { "460", 875, 500 },
        { "4j2_misc", 500, 250 },
        { "f00", 125, 0 },
        { "f10", 125, 0 },
        { "f00", 125, 500 },
        { "f10", 125, 500 },
        { "gnd_882", 375, 1556.25f },
        { "gnd_882", 1125, -61.25f },
        { "gnd_882", 1530, 625 },
        { "gnd_8j7", 750, 700 },
        { "gnd_8j7", 75, 700 },
        { "gnd_8j7", 1530, 625 },
        { "i80", -60, 125 },
        { "i80", 561.25f, 125 },
        { "i80", 125, -311.25f },
        { "ij1", 125, -200 },
        { "lift_br0", 0, -6 },
        { "lift_bj2", 0, -12 },
        { "lift_bj2", 0, -130 },
        { "980", -61.25f, 375 },
        { "980", 806.25f, 375 },
        { "9j3", 250, 250 },
        { "930", 250, 250 },
    };
    for (const Spot& spot : spots) {
        for (const auto& mesh : ModelNamed(spot.model).m_meshes) {
            const Box box = MeshBox(*mesh);
            // The user's box is 25 file units either side of the spot in x and z and from 5 to 55
            // in height; touching counts as overlapping, since the tests use <= and >=.
            const bool overlaps = box.lo[0] <= spot.x + 25 && box.hi[0] >= spot.x - 25 && box.lo[1] <= 55
                && box.hi[1] >= 5 && box.lo[2] <= spot.z + 25 && box.hi[2] >= spot.z - 25;
            EXPECT_FALSE(overlaps) << spot.model << " " << mesh->m_name.view() << " blocks (" << spot.x << ", " << spot.z << ")";
        }
    }
}

// Each place seen as a visitor sees it, with the scene's background magenta: a gap between pieces,
// a face turned the wrong way or a missing piece lets it show through.
TEST(BuildingArtwork, ThePlacesHaveNoGaps)
{
    // Kept in the build folder to be looked at.
    const std::string folder = ARTGEN_PLACES_DIR;
    std::map<std::string, int> gaps;
    // Fills gaps with one entry per rendered view, holding the number of background pixels that
    // showed through.
    ASSERT_TRUE(artgen::WritePlaceViews(ARTGEN_OUTPUT, folder, &gaps));
    // Guards against views silently not being rendered, which would leave nothing to check.
    EXPECT_GE(gaps.size(), 15u);
    // A pixel or two may fall through where an edge meets another edge's middle; a gap is a line.
    for (const auto& [view, pixels] : gaps)
        EXPECT_LE(pixels, 3) << view << ".png in " << folder;
}

}
