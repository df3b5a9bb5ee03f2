/*
 * Tests of retained-mode frames: positions relative to a reference frame or the world, left-handed
 * rotations, scale kept through SetOrientation, transform combine order, and motion from Move.
 * They also cover children kept alive by their parent, refused cycles, QueryInterface limited to
 * an object's own interfaces, and setting and clearing a texture. Each test builds its frames
 * under the fixture's scene with AddFrame.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/d3drm/tests/SceneFixture.h"

namespace d3drm::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Components are compared within 1e-4 to allow for float rounding.
void ExpectVec(const D3DVECTOR& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST(FrameTest, PositionsAreRelativeToTheReferenceOrTheWorld)
{
    SceneFixture s(8, 8);
    IDirect3DRMFrame3* parent = s.AddFrame(s.scene.get(), 10, 0, 0);
    IDirect3DRMFrame3* child = s.AddFrame(parent, 0, 0, 0);
    // null reference: world coordinates
    child->SetPosition(nullptr, 1, 2, 3);
    D3DVECTOR p;
    child->GetPosition(parent, &p);
    // The parent sits at x = 10, so world x 1 is -9 relative to it.
    ExpectVec(p, -9, 2, 3);
    child->SetPosition(parent, 1, 2, 3);
    child->GetPosition(nullptr, &p);
    // A parent-relative 1 plus the parent's 10 gives world x 11.
    ExpectVec(p, 11, 2, 3);
    D3DVECTOR local { 1, 0, 0 }, world;
    child->Transform(&world, &local);
    // The local offset of 1 along x adds to the frame's world position 11.
    ExpectVec(world, 12, 2, 3);
    child->InverseTransform(&local, &world);
    ExpectVec(local, 1, 0, 0);
}

TEST(FrameTest, RotationsFollowTheLeftHandedRule)
{
    SceneFixture s(8, 8);
    IDirect3DRMFrame3* f = s.AddFrame(s.scene.get(), 0, 0, 0);
    // a quarter turn about +y takes the frame's z axis (forward) to +x
    f->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, kPi / 2);
    D3DVECTOR dir, up;
    f->GetOrientation(nullptr, &dir, &up);
    ExpectVec(dir, 1, 0, 0);
    ExpectVec(up, 0, 1, 0);
    f->SetOrientation(nullptr, 0, 0, -1, 0, 1, 0);
    f->GetOrientation(nullptr, &dir, &up);
    ExpectVec(dir, 0, 0, -1);
    D3DVECTOR local { 1, 0, 0 }, world;
    f->Transform(&world, &local);
    ExpectVec(world, -1, 0, 0); // x = up cross dir
}

TEST(FrameTest, SettingTheOrientationKeepsOnlyTheFramesOwnScale)
{
    SceneFixture s(8, 8);
    IDirect3DRMFrame3* parent = s.AddFrame(s.scene.get(), 0, 0, 0);
    parent->AddScale(D3DRMCOMBINE_REPLACE, 2, 2, 2);
    IDirect3DRMFrame3* child = s.AddFrame(parent, 0, 0, 0);
    child->AddScale(D3DRMCOMBINE_REPLACE, 3, 3, 3);
    // the same orientation set again and again leaves the child's size alone
    for (int i = 0; i < 3; ++i) {
        // Setting the same orientation repeatedly must neither compound nor drop the scale.
        child->SetOrientation(nullptr, 1, 0, 0, 0, 1, 0);
        D3DVECTOR local { 0, 0, 1 }, world;
        child->Transform(&world, &local);
        ExpectVec(world, 6, 0, 0); // own scale 3 under the parent's 2
        local = { 0, 1, 0 };
        child->Transform(&world, &local);
        ExpectVec(world, 0, 6, 0);
    }
}

TEST(FrameTest, CombineOrderMatters)
{
    SceneFixture s(8, 8);
    IDirect3DRMFrame3* f = s.AddFrame(s.scene.get(), 0, 0, 0);
    f->AddTranslation(D3DRMCOMBINE_REPLACE, 1, 0, 0);
    // A quarter turn about +y takes +z to +x, and so takes +x to -z. The translated position (1,
    // 0, 0) therefore ends at (0, 0, -1).
    f->AddRotation(D3DRMCOMBINE_AFTER, 0, 1, 0, kPi / 2); // rotates the translated frame about the parent's axis
    D3DVECTOR p;
    f->GetPosition(nullptr, &p);
    ExpectVec(p, 0, 0, -1);
    f->AddTranslation(D3DRMCOMBINE_REPLACE, 1, 0, 0);
    // Applied before the translation, the rotation only turns the frame, so it stays at (1, 0, 0).
    f->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, kPi / 2); // rotates in place
    f->GetPosition(nullptr, &p);
    ExpectVec(p, 1, 0, 0);
}

TEST(FrameTest, MoveAppliesVelocityAndRotationPerUnitOfTime)
{
    SceneFixture s(8, 8);
    IDirect3DRMFrame3* f = s.AddFrame(s.scene.get(), 0, 0, 0);
    f->SetVelocity(nullptr, 2, 0, 0, 0);
    f->SetRotation(nullptr, 0, 1, 0, kPi / 4);
    // Two ticks of 1 at velocity 2 move the frame to x = 4. At pi/4 per tick, the frame turns pi/2
    // in all.
    s.scene->Move(1.0f);
    s.scene->Move(1.0f);
    D3DVECTOR p, dir, up;
    f->GetPosition(nullptr, &p);
    ExpectVec(p, 4, 0, 0);
    f->GetOrientation(nullptr, &dir, &up);
    ExpectVec(dir, 1, 0, 0); // a quarter turn in two ticks, about the frame's own origin
}

TEST(FrameTest, ParentHoldsItsChildrenAlive)
{
    SceneFixture s(8, 8);
    IDirect3DRMFrame3* child = nullptr;
    s.rm->CreateFrame(s.scene.get(), &child);
    // The app data identifies this child when it is read back through the children array.
    child->SetAppData(0x1234);
    child->Release(); // only the parent holds it now
    IDirect3DRMFrameArray* children = nullptr;
    s.scene->GetChildren(&children);
    // The fixture's camera is the scene's first child, so this frame is at index 1.
    ASSERT_EQ(children->GetSize(), 2u); // camera and the child
    IDirect3DRMFrame3* got = nullptr;
    children->GetElement(1, &got);
    EXPECT_EQ(got->GetAppData(), 0x1234u);
    IDirect3DRMFrame3* parent = nullptr;
    got->GetParent(&parent);
    EXPECT_EQ(parent, s.scene.get());
    parent->Release();
    EXPECT_EQ(s.scene->DeleteChild(got), D3DRM_OK);
    // Once deleted, the child is no longer found, and its parent becomes null.
    EXPECT_EQ(s.scene->DeleteChild(got), D3DRMERR_NOTFOUND);
    got->GetParent(&parent);
    EXPECT_EQ(parent, nullptr);
    got->Release();
    children->Release();
}

TEST(FrameTest, CyclesAreRefused)
{
    SceneFixture s(8, 8);
    IDirect3DRMFrame3* a = s.AddFrame(s.scene.get(), 0, 0, 0);
    IDirect3DRMFrame3* b = s.AddFrame(a, 0, 0, 0);
    // The scene is an ancestor of b, and b would be its own parent. Frame a, b's parent, cannot
    // become b's visual either.
    EXPECT_EQ(b->AddChild(s.scene.get()), D3DRMERR_BADOBJECT);
    EXPECT_EQ(b->AddChild(b), D3DRMERR_BADOBJECT);
    EXPECT_EQ(b->AddVisual(a), D3DRMERR_BADOBJECT);
    // moving a frame to a new parent keeps its transform relative to the parent
    b->SetPosition(a, 1, 0, 0);
    EXPECT_EQ(s.scene->AddChild(b), D3DRM_OK);
    D3DVECTOR p;
    b->GetPosition(nullptr, &p);
    ExpectVec(p, 1, 0, 0);
}

TEST(FrameTest, QueryInterfaceFindsTheObjectsOwnInterfacesOnly)
{
    SceneFixture s(8, 8);
    void* p = nullptr;
    EXPECT_EQ(s.scene->QueryInterface(IID_IDirect3DRMFrame3, &p), D3DRM_OK);
    EXPECT_EQ(p, s.scene.get());
    static_cast<IDirect3DRMFrame3*>(p)->Release();
    EXPECT_EQ(s.scene->QueryInterface(IID_IDirect3DRMMesh, &p), E_NOINTERFACE);
    // A failed query leaves the out pointer null.
    EXPECT_EQ(p, nullptr);
    auto mesh = MakeSquare(s.rm.get(), 1, 0xFFFFFFFF);
    EXPECT_EQ(mesh->QueryInterface(IID_IDirect3DRMMesh, &p), D3DRM_OK);
    static_cast<IDirect3DRMMesh*>(p)->Release();
    EXPECT_EQ(mesh->QueryInterface(IID_IDirect3DRMFrame3, &p), E_NOINTERFACE);
}

TEST(FrameTest, TextureIsSetAndRemoved)
{
    SceneFixture s(8, 8);
    CheckerImage img(4, 1, 0, 0xFFFFFF);
    IDirect3DRMTexture3* t = nullptr;
    ASSERT_EQ(s.rm->CreateTexture(&img.image, &t), D3DRM_OK);
    s.scene->SetTexture(t);
    // The frame holds its own reference, so t stays valid after this Release.
    t->Release();
    IDirect3DRMTexture3* got = nullptr;
    s.scene->GetTexture(&got);
    EXPECT_EQ(got, t);
    got->Release();
    // Passing null removes the texture, and GetTexture then returns null.
    s.scene->SetTexture(nullptr);
    s.scene->GetTexture(&got);
    EXPECT_EQ(got, nullptr);
}

} // namespace
} // namespace d3drm::test
