#include <gtest/gtest.h>

#include "platform/d3drm/tests/SceneFixture.h"

namespace d3drm::test {
namespace {

TEST(MeshTest, AddGroupChecksEveryIndexAndCountsGroups)
{
    SceneFixture s(8, 8);
    IDirect3DRMMesh* mesh = nullptr;
    s.rm->CreateMesh(&mesh);
    const unsigned bad[] = { 0, 1, 3 };
    D3DRMGROUPINDEX g = -1;
    EXPECT_EQ(mesh->AddGroup(3, 1, 3, bad, &g), D3DRMERR_BADVALUE);
    EXPECT_EQ(mesh->GetGroupCount(), 0u);
    const unsigned tri[] = { 0, 1, 2 };
    ASSERT_EQ(mesh->AddGroup(3, 1, 3, tri, &g), D3DRM_OK);
    EXPECT_EQ(g, 0);
    // variable-size faces: a quad and a triangle
    const unsigned mixed[] = { 4, 0, 1, 2, 3, 3, 1, 2, 4 };
    ASSERT_EQ(mesh->AddGroup(5, 2, 0, mixed, &g), D3DRM_OK);
    EXPECT_EQ(g, 1);
    unsigned vc = 0, fc = 0, vpf = 9;
    std::uint32_t size = 0;
    EXPECT_EQ(mesh->GetGroup(1, &vc, &fc, &vpf, &size, nullptr), D3DRM_OK);
    EXPECT_EQ(vc, 5u);
    EXPECT_EQ(fc, 2u);
    EXPECT_EQ(vpf, 0u);
    EXPECT_EQ(size, 9u);
    std::vector<unsigned> data(size);
    EXPECT_EQ(mesh->GetGroup(1, nullptr, nullptr, nullptr, &size, data.data()), D3DRM_OK);
    EXPECT_EQ(data, std::vector<unsigned>(std::begin(mixed), std::end(mixed)));
    EXPECT_EQ(mesh->GetGroup(2, &vc, nullptr, nullptr, nullptr, nullptr), D3DRMERR_NOTFOUND);
    D3DRMVERTEX v[4];
    EXPECT_EQ(mesh->SetVertices(0, 1, 3, v), D3DRMERR_BADVALUE); // past the group's three vertices
    EXPECT_EQ(mesh->SetVertices(0, 0, 3, v), D3DRM_OK);
    mesh->Release();
}

TEST(MeshTest, BoxBuilderMakesAMeshOfTheRightExtent)
{
    SceneFixture s(8, 8);
    auto builder = MakeBoxBuilder(s.rm.get(), 1, 2, 3);
    EXPECT_EQ(builder->GetFaceCount(), 6u);
    IDirect3DRMMesh* mesh = nullptr;
    ASSERT_EQ(builder->CreateMesh(&mesh), D3DRM_OK);
    D3DRMBOX box;
    mesh->GetBox(&box);
    EXPECT_FLOAT_EQ(box.min.x, -1);
    EXPECT_FLOAT_EQ(box.min.y, -2);
    EXPECT_FLOAT_EQ(box.min.z, -3);
    EXPECT_FLOAT_EQ(box.max.x, 1);
    EXPECT_FLOAT_EQ(box.max.y, 2);
    EXPECT_FLOAT_EQ(box.max.z, 3);
    ASSERT_EQ(mesh->GetGroupCount(), 1u);
    unsigned vc = 0, fc = 0, vpf = 0;
    mesh->GetGroup(0, &vc, &fc, &vpf, nullptr, nullptr);
    EXPECT_EQ(vc, 24u); // each corner carries the normal of its face
    EXPECT_EQ(fc, 6u);
    EXPECT_EQ(vpf, 4u);
    mesh->Release();
}

TEST(MeshTest, GenerateNormalsSmoothsOrKeepsCreases)
{
    SceneFixture s(8, 8);
    auto builder = MakeBoxBuilder(s.rm.get(), 1, 1, 1);
    builder->GenerateNormals(0, D3DRMGENERATENORMALS_PRECOMPACT);
    std::uint32_t vc = 0, nc = 0, fs = 0;
    builder->GetGeometry(&vc, nullptr, &nc, nullptr, &fs, nullptr);
    EXPECT_EQ(nc, 8u); // one averaged normal per corner of the box
    std::vector<D3DVECTOR> normals(nc);
    builder->GetGeometry(&vc, nullptr, &nc, normals.data(), &fs, nullptr);
    const float k = 1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(std::fabs(normals[0].x), k, 1e-5f);
    builder->GenerateNormals(0.5f, D3DRMGENERATENORMALS_USECREASEANGLE);
    builder->GetGeometry(&vc, nullptr, &nc, nullptr, &fs, nullptr);
    EXPECT_EQ(nc, 6u); // right angles exceed the crease: one normal per face direction
}

TEST(MeshTest, BuilderRefusesBadFaceDataAndBadTextureIndices)
{
    SceneFixture s(8, 8);
    IDirect3DRMMeshBuilder3* b = nullptr;
    s.rm->CreateMeshBuilder(&b);
    const D3DVECTOR v[3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    const std::uint32_t outOfRange[] = { 3, 0, 1, 3, 0 };
    EXPECT_EQ(b->AddFaces(3, v, 0, nullptr, outOfRange, nullptr), D3DRMERR_BADVALUE);
    const std::uint32_t tooSmall[] = { 2, 0, 1, 0 };
    EXPECT_EQ(b->AddFaces(3, v, 0, nullptr, tooSmall, nullptr), D3DRMERR_BADVALUE);
    EXPECT_EQ(b->GetVertexCount(), 0u);
    const std::uint32_t good[] = { 3, 0, 1, 2, 0 };
    EXPECT_EQ(b->AddFaces(3, v, 0, nullptr, good, nullptr), D3DRM_OK);
    EXPECT_EQ(b->SetTextureCoordinates(3, 0, 0), D3DRMERR_BADVALUE);
    EXPECT_EQ(b->SetTextureCoordinates(2, 0.5f, 1), D3DRM_OK);
    // a face without normals takes its face normal in the mesh
    IDirect3DRMMesh* mesh = nullptr;
    ASSERT_EQ(b->CreateMesh(&mesh), D3DRM_OK);
    D3DRMVERTEX out[3];
    mesh->GetVertices(0, 0, 3, out);
    EXPECT_FLOAT_EQ(out[0].normal.z, 1);
    EXPECT_FLOAT_EQ(out[2].tu, 0.5f);
    mesh->Release();
    b->Release();
}

TEST(MeshTest, MeshGoesBackIntoABuilderWithItsGeometry)
{
    SceneFixture s(8, 8);
    auto box = MakeBoxBuilder(s.rm.get(), 1, 1, 1);
    IDirect3DRMMesh* mesh = nullptr;
    box->CreateMesh(&mesh);
    IDirect3DRMMeshBuilder3* b = nullptr;
    s.rm->CreateMeshBuilder(&b);
    ASSERT_EQ(b->AddMesh(mesh), D3DRM_OK);
    b->Translate(10, 0, 0);
    D3DRMBOX bb;
    b->GetBox(&bb);
    EXPECT_FLOAT_EQ(bb.min.x, 9);
    EXPECT_FLOAT_EQ(bb.max.x, 11);
    std::uint32_t vc = 0, nc = 0, fs = 0;
    b->GetGeometry(&vc, nullptr, &nc, nullptr, &fs, nullptr);
    EXPECT_EQ(vc, 24u);
    EXPECT_EQ(fs, 6u * 9 + 1);
    std::vector<D3DVECTOR> verts(vc);
    std::vector<std::uint32_t> data(fs);
    EXPECT_EQ(b->GetGeometry(&vc, verts.data(), &nc, nullptr, &fs, data.data()), D3DRM_OK);
    EXPECT_EQ(data[0], 4u);
    EXPECT_EQ(data.back(), 0u);
    mesh->Release();
    b->Release();
}

TEST(MeshTest, TexturesConvertEveryImageLayout)
{
    SceneFixture s(8, 8);
    struct Case {
        const char* name;
        int depth;
        bool rgb;
        std::vector<std::uint8_t> row;
        std::uint32_t r, g, b;
        std::uint32_t expected; // texel 0 as 0xRRGGBB
    };
    const Case cases[] = {
        { "24-bit", 24, true, { 0x30, 0x20, 0x10 }, 0xFF0000, 0xFF00, 0xFF, 0x102030 },
        { "16-bit 5:5:5", 16, true, { 0x00, 0x7C }, 0x7C00, 0x3E0, 0x1F, 0xFF0000 },
        { "16-bit 5:6:5", 16, true, { 0xE0, 0x07 }, 0xF800, 0x7E0, 0x1F, 0x00FF00 },
        { "8-bit palette", 8, false, { 1 }, 0xFC, 0xFC, 0xFC, 0x0A0B0C },
    };
    D3DRMPALETTEENTRY palette[2] = { { 0, 0, 0, 0 }, { 0x0A, 0x0B, 0x0C, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> pixels = c.row;
        pixels.resize(8, 0);
        D3DRMIMAGE im;
        im.width = 1, im.height = 1, im.depth = c.depth, im.rgb = c.rgb;
        im.bytes_per_line = 4;
        im.buffer1 = pixels.data();
        im.red_mask = c.r, im.green_mask = c.g, im.blue_mask = c.b;
        im.palette = palette;
        im.palette_size = c.rgb ? 0 : 2;
        IDirect3DRMTexture3* t = nullptr;
        ASSERT_EQ(s.rm->CreateTexture(&im, &t), D3DRM_OK);
        EXPECT_EQ(t->Texel(0, 0) & 0xFFFFFF, c.expected);
        t->Release();
    }
    D3DRMIMAGE broken;
    IDirect3DRMTexture3* t = nullptr;
    EXPECT_EQ(s.rm->CreateTexture(&broken, &t), D3DRMERR_BADVALUE);
    EXPECT_EQ(t, nullptr);
}

TEST(MeshTest, FlatWrapMapsPositionsUpright)
{
    SceneFixture s(8, 8);
    auto square = MakeSquare(s.rm.get(), 1, 0xFFFFFFFF);
    IDirect3DRMWrap* wrap = nullptr;
    // origin at the top-left corner, looking along +z, up +y, one texture per 2 units
    ASSERT_EQ(s.rm->CreateWrap(D3DRMWRAP_FLAT, nullptr, -1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0.5f, 0.5f, &wrap), D3DRM_OK);
    ASSERT_EQ(wrap->Apply(square.get()), D3DRM_OK);
    D3DRMVERTEX v[4];
    square->GetVertices(0, 0, 4, v);
    EXPECT_FLOAT_EQ(v[0].tu, 0); // bottom left
    EXPECT_FLOAT_EQ(v[0].tv, 1);
    EXPECT_FLOAT_EQ(v[2].tu, 1); // top right
    EXPECT_FLOAT_EQ(v[2].tv, 0);
    wrap->Release();
}

} // namespace
} // namespace d3drm::test
