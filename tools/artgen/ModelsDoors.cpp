// Door leaf groups. Each leaf is its own mesh centred on its own origin, so turning it about an
// edge is a shift by half its width, a turn and a shift back; leaf order gives leaf 1 and leaf 2.
#include "tools/artgen/ModelParts.h"
#include "tools/artgen/TextureNames.h"

namespace artgen {

namespace {

constexpr float kThickness = 5;

// A leaf across z (axis 0): x from x0 to x1; handleRight: the handle is at the leaf's +x edge.
void LeafAcrossZ(ModelMaker& model, const std::string& name, const std::string& texture, float x0, float x1,
    float height, bool handleRight, float z = 0)
{
    // Seen from -z the viewer's right is +x; from +z it is -x.
    const UVRect back = handleRight ? UVRect { 0, 0, kDoorLeafU, 1 } : UVRect { kDoorLeafU, 0, 0, 1 };
    const UVRect face = handleRight ? UVRect { kDoorLeafU, 0, 0, 1 } : UVRect { 0, 0, kDoorLeafU, 1 };
    MeshMaker& leaf = model.Add(name, texture);
    const float cx = (x0 + x1) / 2;
    const float w = x1 - x0;
    leaf.Panel({ cx, height / 2, z - kThickness / 2 }, w, height, kSouth, back);
    leaf.Panel({ cx, height / 2, z + kThickness / 2 }, w, height, kNorth, face);
    const UVRect edge { kDoorLeafU, 0, kDoorFrameU, 1 };
    leaf.Panel({ x0, height / 2, z }, kThickness, height, kWest, edge);
    leaf.Panel({ x1, height / 2, z }, kThickness, height, kEast, edge);
    leaf.Quad({ x0, height, z - kThickness / 2 }, { x1, height, z - kThickness / 2 }, { x1, height, z + kThickness / 2 },
        { x0, height, z + kThickness / 2 }, { edge.u0, 0 }, { edge.u1, 0 }, { edge.u1, 0.05f }, { edge.u0, 0.05f }, kUp);
}

// A leaf across x (axis 2): z from z0 to z1.
void LeafAcrossX(ModelMaker& model, const std::string& name, const std::string& texture, float z0, float z1,
    float height, bool handleHigh)
{
    // Seen from +x the viewer's right is +z; from -x it is -z.
    const UVRect fromEast = handleHigh ? UVRect { 0, 0, kDoorLeafU, 1 } : UVRect { kDoorLeafU, 0, 0, 1 };
    const UVRect fromWest = handleHigh ? UVRect { kDoorLeafU, 0, 0, 1 } : UVRect { 0, 0, kDoorLeafU, 1 };
    MeshMaker& leaf = model.Add(name, texture);
    const float cz = (z0 + z1) / 2;
    const float w = z1 - z0;
    leaf.Panel({ kThickness / 2, height / 2, cz }, w, height, kEast, fromEast);
    leaf.Panel({ -kThickness / 2, height / 2, cz }, w, height, kWest, fromWest);
    const UVRect edge { kDoorLeafU, 0, kDoorFrameU, 1 };
    leaf.Panel({ 0, height / 2, z0 }, kThickness, height, kSouth, edge);
    leaf.Panel({ 0, height / 2, z1 }, kThickness, height, kNorth, edge);
    leaf.Quad({ -kThickness / 2, height, z0 }, { kThickness / 2, height, z0 }, { kThickness / 2, height, z1 },
        { -kThickness / 2, height, z1 }, { edge.u0, 0 }, { edge.u1, 0 }, { edge.u1, 0.05f }, { edge.u0, 0.05f }, kUp);
}

}

void MakeDoorModels(ModelList& out)
{
    {
        // Style 0, the batch door: leaf 1 hinged at its -x edge, leaf 2 at its +x edge; the door
        // stands at the doorway's -x end less 25 (x 0 to 200).
        ModelMaker model("270_x_x");
        LeafAcrossZ(model, "leaf1", tex::kDoorWood, 0, 100, kDoorTop, true);
        LeafAcrossZ(model, "leaf2", tex::kDoorWood, 100, 200, kDoorTop, false);
        out.push_back(model.Take());
    }
    {
        // Style 1, lobby, anteroom and branch doors at a room's -x wall: leaf 1 is the +x leaf.
        ModelMaker model("f70_x_x");
        LeafAcrossZ(model, "leaf1", tex::kDoorWood, 125, 225, kDoorTop, false);
        LeafAcrossZ(model, "leaf2", tex::kDoorWood, 25, 125, kDoorTop, true);
        out.push_back(model.Take());
    }
    {
        // Style 2, across x and centred on the door's position: leaf 1 is the +z leaf.
        ModelMaker model("f70_x_z");
        LeafAcrossX(model, "leaf1", tex::kDoorGlass, 0, 100, kDoorTop, false);
        LeafAcrossX(model, "leaf2", tex::kDoorGlass, -100, 0, kDoorTop, true);
        out.push_back(model.Take());
    }
    {
        // Style 3: one leaf across x, hinged at its -z edge.
        ModelMaker model("170_x_z");
        LeafAcrossX(model, "leaf1", tex::kDoorWood, -50, 50, kDoorTop, true);
        out.push_back(model.Take());
    }
    {
        // Style 4, the lift lobby's sliding door: one steel leaf just behind the landing wall.
        ModelMaker model("lift_br0_door");
        MeshMaker& leaf = model.Add("leaf1", tex::kLiftDoor);
        leaf.Box({ -75, 0, -5 }, { 75, 215, -1 }, { 0, 0, 1, 1 }, 0, true, false);
        out.push_back(model.Take());
    }
    {
        // The lift car's door, inside the landing door.
        ModelMaker model("lift_bj1_door");
        MeshMaker& leaf = model.Add("cardoor", tex::kLiftDoor);
        leaf.Box({ -75, 0, -10 }, { 75, 215, -6 }, { 0, 0, 1, 1 }, 0, true, false);
        out.push_back(model.Take());
    }
}

}
