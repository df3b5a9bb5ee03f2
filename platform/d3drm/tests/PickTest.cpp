#include <gtest/gtest.h>

#include "platform/d3drm/tests/SceneFixture.h"

namespace d3drm::test {
namespace {

// Two squares seen from a camera at the origin on a 64 by 64 device: a small one at depth 5
// (pixels 26 to 37) in front of a larger one at depth 10 (pixels 23 to 41).
struct PickStage : SceneFixture {
    PickStage()
        : SceneFixture(64, 64)
    {
        nearFrame = AddFrame(scene.get(), 0, 0, 5);
        farFrame = AddFrame(scene.get(), 0, 0, 10);
        nearMesh = MakeSquare(rm.get(), 1, 0xFFFF0000);
        farMesh = MakeSquare(rm.get(), 3, 0xFF0000FF);
        nearFrame->AddVisual(nearMesh.get());
        farFrame->AddVisual(farMesh.get());
    }
    std::vector<IDirect3DRMVisual*> Pick(int x, int y)
    {
        IDirect3DRMPickedArray* picked = nullptr;
        EXPECT_EQ(viewport->Pick(x, y, &picked), D3DRM_OK);
        std::vector<IDirect3DRMVisual*> out;
        for (std::uint32_t i = 0; i < picked->GetSize(); ++i) {
            IDirect3DRMVisual* v = nullptr;
            picked->GetPick(i, &v, nullptr, nullptr);
            out.push_back(v);
            v->Release();
        }
        picked->Release();
        return out;
    }
    IDirect3DRMFrame3* nearFrame;
    IDirect3DRMFrame3* farFrame;
    com::Ptr<IDirect3DRMMesh> nearMesh, farMesh;
};

TEST(PickTest, PicksListEveryVisualUnderThePointNearestFirst)
{
    struct Case {
        const char* name;
        int vx, vy, vw, vh; // viewport rectangle on the device
        int x, y; // device pixel
        std::vector<int> expected; // 0 near square, 1 far square
    };
    const Case cases[] = {
        { "centre: nearest of two", 0, 0, 64, 64, 32, 32, { 0, 1 } },
        { "first pixel of the near square", 0, 0, 64, 64, 26, 32, { 0, 1 } },
        { "last pixel of the near square", 0, 0, 64, 64, 37, 37, { 0, 1 } },
        { "just outside the near square", 0, 0, 64, 64, 25, 32, { 1 } },
        { "last pixel of the far square", 0, 0, 64, 64, 41, 32, { 1 } },
        { "miss", 0, 0, 64, 64, 1, 1, {} },
        { "smaller viewport, its centre", 32, 32, 32, 32, 48, 48, { 0, 1 } },
        { "smaller viewport, device centre", 32, 32, 32, 32, 32, 32, {} },
        { "smaller viewport, outside it", 32, 32, 32, 32, 10, 10, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickStage s;
        s.MakeViewport(c.vx, c.vy, c.vw, c.vh);
        s.Render();
        std::vector<IDirect3DRMVisual*> want;
        for (int i : c.expected)
            want.push_back(i == 0 ? s.nearMesh.get() : s.farMesh.get());
        EXPECT_EQ(s.Pick(c.x, c.y), want);
    }
}

TEST(PickTest, RecordCarriesFramesGroupFaceAndPosition)
{
    PickStage s;
    // a mesh whose second group is the one hit, held by a grandchild of the scene
    IDirect3DRMFrame3* holder = s.AddFrame(s.nearFrame, 0, 0, -1); // depth 4
    IDirect3DRMMesh* mesh = nullptr;
    s.rm->CreateMesh(&mesh);
    const unsigned far[] = { 0, 1, 2 };
    D3DRMGROUPINDEX g;
    mesh->AddGroup(3, 1, 3, far, &g);
    D3DRMVERTEX fv[3];
    fv[0].position = { 1000, 1000, 1000 }, fv[1].position = { 1001, 1000, 1000 }, fv[2].position = { 1000, 1001, 1000 };
    mesh->SetVertices(g, 0, 3, fv);
    const unsigned faces[] = { 0, 1, 2, 0, 2, 3 };
    mesh->AddGroup(4, 2, 3, faces, &g);
    D3DRMVERTEX v[4];
    v[0].position = { -1, -1, 0 }, v[1].position = { -1, 1, 0 }, v[2].position = { 1, 1, 0 }, v[3].position = { 1, -1, 0 };
    mesh->SetVertices(g, 0, 4, v);
    holder->AddVisual(mesh);
    s.Render();
    IDirect3DRMPickedArray* picked = nullptr;
    ASSERT_EQ(s.viewport->Pick(36, 30, &picked), D3DRM_OK); // below the diagonal: the second face
    ASSERT_EQ(picked->GetSize(), 3u);
    IDirect3DRMVisual* visual = nullptr;
    IDirect3DRMFrameArray* frames = nullptr;
    D3DRMPICKDESC desc;
    picked->GetPick(0, &visual, &frames, &desc);
    EXPECT_EQ(visual, static_cast<IDirect3DRMVisual*>(mesh));
    EXPECT_EQ(desc.lGroupIdx, 1);
    EXPECT_EQ(desc.ulFaceIdx, 1u);
    EXPECT_NEAR(desc.vPosition.z, 4, 1e-4f);
    ASSERT_EQ(frames->GetSize(), 3u);
    IDirect3DRMFrame3* first = nullptr;
    IDirect3DRMFrame3* last = nullptr;
    frames->GetElement(0, &first);
    frames->GetElement(2, &last);
    EXPECT_EQ(first, s.scene.get());
    EXPECT_EQ(last, holder);
    first->Release();
    last->Release();
    frames->Release();
    visual->Release();
    picked->Release();
    // above the diagonal from the lower left to the upper right corner lies the first face
    s.viewport->Pick(28, 30, &picked);
    picked->GetPick(0, nullptr, nullptr, &desc);
    EXPECT_EQ(desc.ulFaceIdx, 0u);
    picked->Release();
    mesh->Release();
}

TEST(PickTest, BackFacesAndClippedGeometryAreNotPicked)
{
    PickStage s;
    s.nearFrame->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, 3.14159265f);
    s.viewport->SetBack(8); // the far square now lies beyond the back plane
    s.Render();
    EXPECT_TRUE(s.Pick(32, 32).empty());
}

} // namespace
} // namespace d3drm::test
