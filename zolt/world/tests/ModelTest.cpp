// Models and prop groups: loaded once as masters, cloned into places.

#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/world/Model.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Scene.h"

#include "rtzy/rtzyTexture.h"

namespace zolt::test {

// A floor of 4 by 8 and a back wall, in centimetres as the model files keep them.
constexpr const char* kRoom = R"(model room
mesh floor
texture carpet.bmp
v -200 0 0
vt 0 2
v -200 0 800
vt 0 0
v 200 0 800
vt 1 0
v 200 0 0
vt 1 2
quad 0 1 2 3
mesh wall
texture paper.bmp
translate 0 0 800
v -200 0 0
vt 0 1
v -200 250 0
vt 0 0
v 200 250 0
vt 1 0
v 200 0 0
vt 1 1
quad 0 1 2 3
)";

// A door leaf of 1 by 2 placed at x = 1 and a plain knob.
constexpr const char* kDoorGroup = R"(model doorleaf
mesh leaf
texture wood.bmp
translate 100 0 0
v -50 0 0
vt 0 1
v -50 200 0
vt 0 0
v 50 200 0
vt 1 0
v 50 0 0
vt 1 1
quad 0 1 2 3
mesh knob
translate 140 100 -5
v -5 -5 0
v -5 5 0
v 5 5 0
v 5 -5 0
quad 0 1 2 3
)";

// Before each test, SetUp writes the textures and the two model files into the fixture's store.
class Models : public SceneKitFixture {
protected:
    void SetUp() override
    {
        SceneKitFixture::SetUp();
        WriteArtwork({ { "carpet.bmp", { 0x803030, 0x602020 } }, { "paper.bmp", { 0xE0D8B0, 0xC8C098 } },
            { "wood.bmp", { 0x805020, 0x603810 } }, { "gold.bmp", { 0xE0C040, 0xB09020 } } });
        WriteModel("room_file.model", kRoom);
        WriteModel("door_file.model", kDoorGroup);
    }

    // The mesh must be created before Load. On success the resourcer's model list takes the model
    // over, and the test later removes it from there. On failure the unique_ptr frees it.
    zoltModel* LoadRoom()
    {
        auto model = std::make_unique<zoltModel>();
        EXPECT_TRUE(model->CreateMesh());
        if (!model->Load("room_file.model"))
            return nullptr;
        TheResourcer().models.AddTail(model.get());
        return model.release();
    }

    // Same as LoadRoom for a prop group, but with no mesh made first.
    zoltPropGroup* LoadDoors()
    {
        auto group = std::make_unique<zoltPropGroup>();
        if (!group->Load("door_file.model"))
            return nullptr;
        TheResourcer().groups.AddTail(group.get());
        return group.release();
    }
};

TEST_F(Models, AModelLoadsScaledUnderTheNameItsFileStores)
{
    zoltModel* room = LoadRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetName(), "room"); // not the file name
    ASSERT_EQ(room->GetElements().GetCount(), 2);
    auto* wall = room->GetElements().Find("wall");
    ASSERT_NE(wall, nullptr);
    D3DVECTOR at {};
    wall->GetPosition(at);
    // The file's translate of 800 centimetres reads back as 8.0 units.
    EXPECT_NEAR(at.z, 8.0f, 1e-5f);
    EXPECT_EQ(wall->GetTexture(), nullptr); // textures come with the clones
    EXPECT_NE(LogText().find("\r\nTrying to load model: room_file.model ...okay."), std::string::npos) << LogText();

    zoltModel missing;
    ASSERT_TRUE(missing.CreateMesh());
    EXPECT_FALSE(missing.Load("nothere.model"));
    EXPECT_NE(LogText().find("\r\nTrying to load model: nothere.model ...failed."), std::string::npos);
}

TEST_F(Models, AGroupLoadsOnePropPerMeshScaledAndBoxed)
{
    zoltPropGroup* doors = LoadDoors();
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(doors->name, "doorleaf");
    ASSERT_EQ(doors->props.GetCount(), 2);
    rtzyProp* leaf = doors->props.Find("leaf");
    ASSERT_NE(leaf, nullptr);
    D3DVECTOR at {};
    leaf->GetPosition(&at);
    // The leaf's translate of 100 centimetres becomes x = 1. Its vertices at -50 and 50 give a box
    // of 0.5 to 1.5, and its height of 200 gives max.y = 2.
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    rtzyBox box {};
    leaf->GetCollisionBox(box);
    EXPECT_NEAR(box.min.x, 0.5f, 1e-5f);
    EXPECT_NEAR(box.max.x, 1.5f, 1e-5f);
    EXPECT_NEAR(box.max.y, 2.0f, 1e-5f);
    // Groups are found by the name on the file's model line. A failed lookup returns null and logs
    // an error.
    EXPECT_EQ(TheResourcer().groups.Find("doorleaf"), doors);
    EXPECT_EQ(TheResourcer().groups.Find("door_file"), nullptr);
    EXPECT_NE(LogText().find("\r\nGroupList::Find error -- couldn't find group 'door_file'"), std::string::npos);

    zoltPropGroup missing;
    EXPECT_FALSE(missing.Load("nothere.model"));
}

TEST_F(Models, ACloneSharesTheMastersMeshAndPlacesItsOwnElements)
{
    zoltModel* master = LoadRoom();
    ASSERT_NE(master, nullptr);
    zoltScene scene;
    zoltObList models;

    // Clone a has kind 2 and value 6, stands absolutely at (10, 0, 20) and is not attached. Clone
    // b sets both flags, is moved by (1, 0, 1) and is attached.
    zoltModel* a = scene.AddModel(models, "room", 2, 6, 10, 0, 20, false, false);
    zoltModel* b = scene.AddModel(models, "room", 3, -1, D3DVECTOR { 1, 0, 1 }, true, true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(models.GetCount(), 2);
    EXPECT_EQ(a->GetMesh(), master->GetMesh());
    EXPECT_FALSE(a->OwnsMesh());
    EXPECT_TRUE(master->OwnsMesh());
    EXPECT_EQ(a->GetName(), "room");

    // Clone elements are zoltPropElement, which carry the kind, value and owner given to AddModel.
    auto* wallA = dynamic_cast<zoltPropElement*>(a->GetElements().Find("wall"));
    auto* wallB = dynamic_cast<zoltPropElement*>(b->GetElements().Find("wall"));
    ASSERT_NE(wallA, nullptr);
    ASSERT_NE(wallB, nullptr);
    EXPECT_EQ(wallA->kind, 2);
    EXPECT_EQ(wallA->value, 6);
    EXPECT_EQ(wallA->owner, &scene);
    EXPECT_EQ(wallB->kind, 3);
    EXPECT_EQ(wallB->value, -1);
    // Textures were found in the resources' list (loaded from the store) when cloned.
    rtzyTexture* paper = TheResourcer().textures.Find("paper.bmp", false);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(wallA->GetTexture(), paper);

    // Absolute: the model and every element at the position. Relative: moved by it.
    D3DVECTOR at {};
    a->GetPosition(&at);
    EXPECT_NEAR(at.x, 10, 1e-5f);
    EXPECT_NEAR(at.z, 20, 1e-5f);
    wallA->GetPosition(at);
    EXPECT_NEAR(at.z, 20, 1e-5f);
    b->GetPosition(&at);
    EXPECT_NEAR(at.x, 1, 1e-5f);
    EXPECT_NEAR(at.z, 1, 1e-5f);
    wallB->GetPosition(at);
    EXPECT_NEAR(at.x, 1, 1e-5f);
    // The wall's own 8 plus b's offset of 1 gives z = 9.
    EXPECT_NEAR(at.z, 9, 1e-5f);

    // Boxes in world coordinates where each copy stands; the master's stay put.
    rtzyBox box {};
    wallA->GetCollisionBox(box);
    // The wall spans x from -2 to 2 around the model's 10, giving 8 to 12. Its box z is the wall's
    // own 8 plus the model's 20, giving 28.
    EXPECT_NEAR(box.min.x, 8, 1e-4f);
    EXPECT_NEAR(box.max.x, 12, 1e-4f);
    EXPECT_NEAR(box.min.z, 28, 1e-4f);
    wallB->GetCollisionBox(box);
    EXPECT_NEAR(box.min.z, 9, 1e-4f);
    D3DVECTOR masterAt {};
    master->GetElements().Find("wall")->GetPosition(masterAt);
    EXPECT_NEAR(masterAt.z, 8, 1e-5f);

    EXPECT_FALSE(a->attached);
    EXPECT_TRUE(b->attached);
    EXPECT_FALSE(wallA->attached);
    EXPECT_TRUE(wallB->attached);

    // The mesh outlives the master: the clones still hold it.
    TheResourcer().models.Delete(master);
    EXPECT_NE(a->GetMesh(), nullptr);
    // b is attached to the scene, so it is detached before the list deletes it. a was never
    // attached.
    scene.DetachModel(b);
    models.DeleteAll();
}

TEST_F(Models, AddGroupClonesEveryPropOfTheGroup)
{
    ASSERT_NE(LoadDoors(), nullptr);
    zoltScene scene;
    zoltObList props;
    // Each call adds one prop per mesh of the group, so two calls give 4 props. Props 0 to 2 are
    // moved by (5, 0, 5) and attached; props 2 and 3 are placed absolutely at (2, 0, 3).
    scene.AddGroup(props, "doorleaf", 0, 4, 5, 0, 5, true, true);
    scene.AddGroup(props, "doorleaf", 7, -1, 2, 0, 3, false, false);
    ASSERT_EQ(props.GetCount(), 4);

    auto* leaf = static_cast<zoltProp*>(props.GetHead());
    EXPECT_EQ(leaf->GetName(), "leaf");
    EXPECT_EQ(leaf->kind, 0);
    EXPECT_EQ(leaf->pickCode, 4);
    EXPECT_EQ(leaf->owner, &scene);
    EXPECT_EQ(leaf->attached, 1);
    EXPECT_EQ(leaf->GetTexture(), TheResourcer().textures.Find("wood.bmp", false));
    D3DVECTOR at {};
    leaf->GetPosition(&at);
    EXPECT_NEAR(at.x, 6, 1e-5f); // 1 from the group, moved by 5
    EXPECT_NEAR(at.z, 5, 1e-5f);
    rtzyBox box {};
    leaf->GetCollisionBox(box);
    // The leaf's half width of 0.5 lies on each side of x = 6.
    EXPECT_NEAR(box.min.x, 5.5f, 1e-4f);
    EXPECT_NEAR(box.max.x, 6.5f, 1e-4f);
    IDirect3DRMFrame3* parent = nullptr;
    // GetParent adds a reference to the frame it returns, so the caller must Release it.
    leaf->GetFrame()->GetParent(&parent);
    EXPECT_EQ(parent, scene.GetFrame());
    if (parent)
        parent->Release();

    // Index 2 is the first prop of the second AddGroup call.
    auto* placed = static_cast<zoltProp*>(props.GetAt(props.FindIndex(2)));
    EXPECT_EQ(placed->kind, 7);
    EXPECT_EQ(placed->attached, 0);
    placed->GetPosition(&at);
    EXPECT_NEAR(at.x, 2, 1e-5f); // absolute
    EXPECT_NEAR(at.z, 3, 1e-5f);

    // Unknown names add nothing.
    scene.AddGroup(props, "nothere", 0, 0, 0, 0, 0, false, true);
    EXPECT_EQ(props.GetCount(), 4);
    zoltObList models;
    EXPECT_EQ(scene.AddModel(models, "nothere", 0, 0, 0, 0, 0, false, true), nullptr);
    EXPECT_TRUE(models.IsEmpty());
    EXPECT_NE(LogText().find("\r\nModelList::Find error -- couldn't find model 'nothere'"), std::string::npos);

    // GetNext moves the position before the body runs. Attached props leave the scene before
    // DeleteAll frees them.
    for (POSITION position = props.GetHeadPosition(); position;) {
        auto* prop = static_cast<zoltProp*>(props.GetNext(position));
        if (prop->attached)
            scene.DeleteChild(prop);
    }
    props.DeleteAll();
}

} // namespace zolt::test
