// Meshes, props, prop sets and their lists.
#include "SceneFixture.h"

#include "rtzy/rtzyModel.h"
#include "rtzy/rtzyProp.h"
#include "rtzy/rtzyPropSet.h"
#include "rtzy/rtzyTexture.h"

#include "testkit/Bitmap.h"

namespace {

// Every test here needs the chain that BuildChain sets up. A failure stops the test before its
// body runs.
class Props : public SceneTest {
protected:
    void SetUp() override { ASSERT_TRUE(BuildChain()); }
};

// A unit square in the x-y plane (two triangles), placed at the translation.
std::unique_ptr<rtzyMesh> Square(const char* name, float tx, float ty, float tz, const char* texture = "")
{
    auto mesh = std::make_unique<rtzyMesh>();
    mesh->m_name = name;
    // The texture coordinates put v = 1 at y = 0, so v runs opposite to y.
    mesh->m_vertices = { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 0, 0 } };
    mesh->m_triangles = { { 0, 1, 2 }, { 0, 2, 3 } };
    mesh->m_texCoords = { { 0, 1 }, { 0, 0 }, { 1, 0 }, { 1, 1 } };
    // The translation goes in matrix elements 12 to 14, the same place the model file keeps it.
    mesh->m_matrix[12] = tx;
    mesh->m_matrix[13] = ty;
    mesh->m_matrix[14] = tz;
    mesh->m_textureName = texture;
    return mesh;
}

void ExpectBox(const rtzyBox& box, D3DVECTOR min, D3DVECTOR max)
{
    EXPECT_FLOAT_EQ(box.min.x, min.x);
    EXPECT_FLOAT_EQ(box.min.y, min.y);
    EXPECT_FLOAT_EQ(box.min.z, min.z);
    EXPECT_FLOAT_EQ(box.max.x, max.x);
    EXPECT_FLOAT_EQ(box.max.y, max.y);
    EXPECT_FLOAT_EQ(box.max.z, max.z);
}

TEST_F(Props, BoxExtentsAndCollisionBoxesFollowTheFrame)
{
    rtzyProp prop;
    // A box of 2 by 4 by 6 is centred on the origin, so its mesh spans half of each size either
    // way. GetWidth reports the x size and GetDepth the z size.
    ASSERT_TRUE(prop.CreateBox(2, 4, 6, 0xFFFF0000));
    EXPECT_TRUE(prop.OwnsMesh());
    D3DRMBOX box {};
    ASSERT_TRUE(prop.GetMesh()->GetBox(&box));
    ExpectBox(box, { -1, -2, -3 }, { 1, 2, 3 });
    EXPECT_FLOAT_EQ(prop.GetWidth(), 2);
    EXPECT_FLOAT_EQ(prop.GetDepth(), 6);

    ASSERT_TRUE(m_scene->AddChild(&prop));
    ASSERT_TRUE(prop.SetPosition(10, 0, 0));
    // The collision box is in world coordinates: position x 10 plus or minus half-width 1 gives 9
    // to 11.
    ASSERT_TRUE(prop.SetDefaultCollisionBox());
    rtzyBox collision {};
    prop.GetCollisionBox(collision);
    ExpectBox(collision, { 9, -2, -3 }, { 11, 2, 3 });

    // Scaling moves the position and the mesh; the box waits for the next computation.
    ASSERT_TRUE(prop.Scale(2, 1, 1));
    prop.GetCollisionBox(collision);
    EXPECT_FLOAT_EQ(collision.min.x, 9);
    ASSERT_TRUE(prop.SetDefaultCollisionBox());
    prop.GetCollisionBox(collision);
    // A scale of 2 on x moves the position from 10 to 20 and widens the half-width to 2, so the
    // box becomes 18 to 22.
    ExpectBox(collision, { 18, -2, -3 }, { 22, 2, 3 });

    // A prop with no mesh reports width 0, and computing its collision box still succeeds.
    rtzyProp empty;
    EXPECT_FLOAT_EQ(empty.GetWidth(), 0);
    EXPECT_TRUE(empty.SetDefaultCollisionBox());
}

TEST_F(Props, FromAMeshRecordThePropSitsAtItsTranslationWithoutAskingForATexture)
{
    rtzyTextureList textures;
    textures.SetStoreName("/nonexistent/store"); // any lookup would log
    rtzyProp prop;
    ASSERT_TRUE(m_scene->AddChild(&prop));
    // The record's texture name is empty, so no lookup reaches the store.
    ASSERT_TRUE(prop.CreateFromMesh(*Square("sign", 5, 0, -2), &textures, true));
    D3DVECTOR position {};
    prop.GetPosition(&position);
    EXPECT_FLOAT_EQ(position.x, 5);
    EXPECT_FLOAT_EQ(position.z, -2);
    EXPECT_EQ(prop.GetName(), "sign");
    EXPECT_TRUE(prop.GetTextureName().empty());
    EXPECT_EQ(m_log.Text().find("rtzyTextureList::Find"), std::string::npos);

    // A triangle naming a vertex the record lacks is refused, not read.
    auto bad = Square("bad", 0, 0, 0);
    // Index 9 is past the four vertices the square has.
    bad->m_triangles.push_back({ 0, 1, 9 });
    rtzyProp refused;
    EXPECT_FALSE(refused.CreateFromMesh(*bad, nullptr, false));
    // A refused record leaves the prop with no mesh rather than a partly built one.
    EXPECT_EQ(refused.GetMesh(), nullptr);
    EXPECT_NE(m_log.Text().find("\r\nrtzyProp::CreateFromMesh couldn't add faces."), std::string::npos);
}

TEST_F(Props, ClonesShareTheMeshSafelyWhicheverGoesFirst)
{
    // Held on the heap so it can be destroyed before the clone.
    auto original = std::make_unique<rtzyProp>();
    ASSERT_TRUE(original->CreateBox(1, 1, 1, 0xFFFFFFFF));
    original->SetName("crate");
    original->SetPosition(3, 0, 0);
    rtzyProp clone;
    ASSERT_TRUE(clone.CreateBox(9, 9, 9, 0xFFFFFFFF)); // replaced by the shared mesh
    ASSERT_TRUE(clone.Clone(*original, nullptr));
    EXPECT_EQ(clone.GetMesh(), original->GetMesh());
    EXPECT_FALSE(clone.OwnsMesh());
    EXPECT_EQ(clone.GetName(), "crate");
    EXPECT_EQ(clone.GetFrame()->GetColor(), 0xFF000000u);
    D3DVECTOR position {};
    clone.GetPosition(&position);
    EXPECT_FLOAT_EQ(position.x, 3);
    original.reset(); // the clone keeps the mesh alive
    EXPECT_FLOAT_EQ(clone.GetWidth(), 1);
    // The clone's frame carries the shared mesh as its single visual.
    ASSERT_EQ(clone.GetFrame()->Visuals().size(), 1u);

    rtzyProp meshless;
    // Cloning from a prop without a mesh fails and also drops the clone's mesh and its visual.
    EXPECT_FALSE(clone.Clone(meshless, nullptr));
    EXPECT_EQ(clone.GetMesh(), nullptr);
    EXPECT_TRUE(clone.GetFrame()->Visuals().empty());
}

TEST_F(Props, AFlatWrapMapsThePropsVerticesAlongItsAxes)
{
    rtzyProp prop;
    ASSERT_TRUE(prop.CreateFromMesh(*Square("poster", 0, 0, 0), nullptr, false));
    auto wrap = Library().CreateWrap(D3DRMWRAP_FLAT, nullptr, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1);
    ASSERT_TRUE(wrap);
    ASSERT_TRUE(prop.ApplyWrap(*wrap));
    unsigned count = 0;
    // The first call only asks for the vertex count, so that the buffer below can be sized to it.
    ASSERT_TRUE(prop.GetMesh()->GetGroup(0, &count, nullptr, nullptr, nullptr, nullptr));
    std::vector<D3DRMVERTEX> vertices(count);
    ASSERT_TRUE(prop.GetMesh()->GetVertices(0, 0, count, vertices.data()));
    for (const D3DRMVERTEX& v : vertices) {
        EXPECT_FLOAT_EQ(v.tu, v.position.x); // tu = ou + su * x
        EXPECT_FLOAT_EQ(v.tv, -v.position.y); // tv = ov - sv * y: the picture stands upright
    }
}

TEST_F(Props, ListsFindByExactNameAndLogAMiss)
{
    rtzyMeshList meshes;
    meshes.m_meshes.push_back(Square("Door", 0, 0, 0));
    meshes.m_meshes.push_back(Square("sign", 0, 0, 0));
    rtzyPropList props;
    ASSERT_TRUE(props.CreateFromMeshList(meshes, nullptr, false));
    ASSERT_EQ(props.GetCount(), 2);
    // Find compares names exactly: "Door" is found, "door" misses and logs.
    EXPECT_NE(props.Find("Door"), nullptr);
    EXPECT_EQ(props.Find("door"), nullptr);
    EXPECT_NE(m_log.Text().find("\r\nrtzyPropList::Find error -- couldn't find prop 'door'"), std::string::npos);
    rtzyProp outsider;
    // Removing a prop the list doesn't hold, or null, fails and leaves the count at 2.
    EXPECT_FALSE(props.Remove(&outsider));
    EXPECT_FALSE(props.Remove(nullptr));
    EXPECT_EQ(props.GetCount(), 2);
}

TEST_F(Props, PropSetGroupsAreNumberedPastTheirPlaceholders)
{
    rtzyMeshList meshes;
    meshes.m_meshes.push_back(Square("a", 0, 0, 0));
    meshes.m_meshes.push_back(Square("b", 0, 1, 0));
    meshes.m_meshes.push_back(Square("c", 2, 0, 0));
    rtzyPropSet set;
    set.SetName("panel");
    EXPECT_TRUE(set.IsPropSet());
    ASSERT_TRUE(set.CreateMesh());
    ASSERT_TRUE(set.CreateFromMeshList(meshes, nullptr, false));
    // Three records give six groups, each element sitting just after a placeholder group: a at 1,
    // b at 3 and c at 5.
    EXPECT_EQ(set.GetMesh()->GetMesh()->GetGroupCount(), 6u);
    rtzyPropElementList& elements = set.GetElements();
    ASSERT_EQ(elements.GetCount(), 3);
    EXPECT_EQ(elements.Find("a")->GetGroup(), 1);
    EXPECT_EQ(elements.Find("b")->GetGroup(), 3);
    EXPECT_EQ(elements.Find("c")->GetGroup(), 5);
    // Group 2 is a placeholder, so it has no element, and the miss is logged.
    EXPECT_EQ(elements.Find(D3DRMGROUPINDEX(2)), nullptr);
    EXPECT_NE(m_log.Text().find("\r\nrtzyPropElementList::Find error -- couldn't find prop element with id 2"),
        std::string::npos);

    // The translation moves the group's vertices and is kept as the element's position.
    rtzyPropElement* b = elements.Find("b");
    D3DVECTOR position {};
    b->GetPosition(position);
    EXPECT_FLOAT_EQ(position.y, 1);
    rtzyBox box {};
    b->GetCollisionBox(box);
    // Square b is translated to y 1, so its box spans y 1 to 2 and keeps z 0.
    ExpectBox(box, { 0, 1, 0 }, { 1, 2, 0 });

    // Moving the set keeps the element boxes in world coordinates.
    ASSERT_TRUE(m_scene->AddChild(&set));
    ASSERT_TRUE(set.SetPosition(0, 0, 5));
    b->GetCollisionBox(box);
    // Moving the set to z 5 shifts every element box by 5 in z.
    ExpectBox(box, { 0, 1, 5 }, { 1, 2, 5 });

    rtzyPropSet empty;
    // An empty set can still be positioned, but cloning from another empty set fails.
    EXPECT_TRUE(empty.SetPosition(1, 1, 1));
    EXPECT_FALSE(empty.Clone(rtzyPropSet()));
}

TEST_F(Props, ARecordWithoutTrianglesStillTakesItsPlaceInPropsAndPropSets)
{
    rtzyMeshList meshes;
    meshes.m_meshes.push_back(Square("a", 0, 0, 0));
    // A record with a name and a translation but no vertices or triangles.
    auto blank = std::make_unique<rtzyMesh>();
    blank->m_name = "blank";
    blank->m_matrix[12] = 7;
    meshes.m_meshes.push_back(std::move(blank));
    meshes.m_meshes.push_back(Square("c", 2, 0, 0));

    rtzyPropList props;
    ASSERT_TRUE(props.CreateFromMeshList(meshes, nullptr, false));
    EXPECT_EQ(props.GetCount(), 3);

    rtzyPropSet set;
    ASSERT_TRUE(set.CreateMesh());
    ASSERT_TRUE(set.CreateFromMeshList(meshes, nullptr, false));
    rtzyPropElementList& elements = set.GetElements();
    ASSERT_EQ(elements.GetCount(), 3);
    EXPECT_EQ(set.GetMesh()->GetMesh()->GetGroupCount(), 6u);
    EXPECT_EQ(elements.Find("a")->GetGroup(), 1);
    // The empty record still takes group 3, so c stays at group 5 and is not shifted down.
    EXPECT_EQ(elements.Find("blank")->GetGroup(), 3);
    EXPECT_EQ(elements.Find("c")->GetGroup(), 5);
    D3DVECTOR position {};
    elements.Find("blank")->GetPosition(position);
    EXPECT_FLOAT_EQ(position.x, 7);
    // Starts at 1 so that the 0 read back shows the count was really written.
    unsigned vertices = 1;
    ASSERT_TRUE(set.GetMesh()->GetGroup(3, &vertices, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(vertices, 0u);
    // The record after the empty one kept its geometry.
    rtzyBox box {};
    elements.Find("c")->GetCollisionBox(box);
    ExpectBox(box, { 2, 0, 0 }, { 3, 1, 0 });
}

TEST_F(Props, ClonedSetsShareTheMeshAndClonedElementsTheirGroups)
{
    rtzyMeshList meshes;
    meshes.m_meshes.push_back(Square("plain", 0, 0, 0));
    auto set = std::make_unique<rtzyPropSet>();
    ASSERT_TRUE(set->CreateMesh());
    ASSERT_TRUE(set->CreateFromMeshList(meshes, nullptr, false));
    set->SetName("original");
    rtzyPropSet copy;
    // The copy shares the original's mesh instead of owning one.
    ASSERT_TRUE(copy.Clone(*set));
    EXPECT_FALSE(copy.OwnsMesh());
    auto element = std::make_unique<rtzyPropElement>();
    // The element is cloned against the copy, so it looks up its group in the copy's shared mesh.
    ASSERT_TRUE(element->Clone(*set->GetElements().Find("plain"), &copy, nullptr));
    copy.AddElement(std::move(element));
    EXPECT_EQ(copy.GetMesh()->GetMesh()->GetGroupColor(1), 0xFF000000u);
    // With the original gone, the copy keeps its name and can still recompute its element's box.
    set.reset();
    EXPECT_EQ(copy.GetName(), "original");
    EXPECT_EQ(copy.GetElements().Find(D3DRMGROUPINDEX(1))->GetName(), "plain");
    EXPECT_TRUE(copy.GetElements().Find(D3DRMGROUPINDEX(1))->SetDefaultCollisionBox());
}

TEST_F(Props, ASetGivenAMeshOfItsOwnKeepsTheTexturesPutOnItToItself)
{
    rtzyMeshList meshes;
    meshes.m_meshes.push_back(Square("a", 0, 0, 0));
    meshes.m_meshes.push_back(Square("b", 2, 0, 0));
    auto set = std::make_unique<rtzyPropSet>();
    ASSERT_TRUE(set->CreateMesh());
    ASSERT_TRUE(set->CreateFromMeshList(meshes, nullptr, false));
    rtzyPropSet copy;
    ASSERT_TRUE(copy.Clone(*set));
    for (const char* name : { "a", "b" }) {
        auto element = std::make_unique<rtzyPropElement>();
        ASSERT_TRUE(element->Clone(*set->GetElements().Find(name), &copy, nullptr));
        copy.AddElement(std::move(element));
    }
    IDirect3DRMMesh* shared = set->GetMesh()->GetMesh();
    // MakeMeshOwn gives the copy a separate mesh, after which it reports owning it.
    ASSERT_TRUE(copy.MakeMeshOwn());
    EXPECT_TRUE(copy.OwnsMesh());
    IDirect3DRMMesh* own = copy.GetMesh()->GetMesh();
    ASSERT_NE(own, shared);
    // Every group comes along, placeholders included, with its geometry and colour.
    ASSERT_EQ(own->GetGroupCount(), shared->GetGroupCount());
    for (D3DRMGROUPINDEX group = 0; group < D3DRMGROUPINDEX(own->GetGroupCount()); ++group) {
        unsigned ownVertices = 0, sharedVertices = 0;
        own->GetGroup(group, &ownVertices, nullptr, nullptr, nullptr, nullptr);
        shared->GetGroup(group, &sharedVertices, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(ownVertices, sharedVertices) << group;
        EXPECT_EQ(own->GetGroupColor(group), shared->GetGroupColor(group)) << group;
    }
    // A texture on the copy's element stays off the original, and the original may go first.
    rtzyTexture texture;
    ASSERT_TRUE(texture.CreateFromDIB(testkit::PackedDib({ .width = 2, .height = 2, .bitCount = 24, .pixel = [](int, int) { return 0xFF0000u; } })));
    rtzyPropElement* b = copy.GetElements().Find("b");
    // The texture is set on the copy's element only; the original's element b stays untextured.
    ASSERT_TRUE(b->SetTexture(&texture));
    EXPECT_EQ(b->GetTexture(), &texture);
    EXPECT_EQ(set->GetElements().Find("b")->GetTexture(), nullptr);
    set.reset();
    EXPECT_EQ(copy.GetElements().Find("b")->GetTexture(), &texture);
    // The texture is detached before it goes out of scope, since it is destroyed before the copy
    // that points at it.
    EXPECT_TRUE(b->SetTexture(nullptr));
}

}
