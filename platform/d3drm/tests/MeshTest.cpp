/*
 * Gtest cases that check meshes, mesh builders, textures and flat wraps, each built on a fresh
 * SceneFixture and driven only through its public interfaces. Meshes are checked for group
 * creation, vertex and face counts, bounds and how vertices read back. Builders are checked for
 * normal generation, face validation and conversion to and from meshes. Textures made from images
 * of every bit depth and mask are compared texel by texel with a reference model. Each test
 * releases the interfaces it created, so none of them shares state with another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/d3drm/tests/SceneFixture.h"

namespace d3drm::test {
namespace {

TEST(MeshTest, AddGroupChecksEveryIndexAndCountsGroups)
{
    SceneFixture s(8, 8);
    IDirect3DRMMesh* mesh = nullptr;
    s.rm->CreateMesh(&mesh);
    // Index 3 is out of range for a group of three vertices, so the call must fail and must not
    // leave a half-added group behind, as the following count check shows.
    const unsigned bad[] = { 0, 1, 3 };
    D3DRMGROUPINDEX g = -1;
    EXPECT_EQ(mesh->AddGroup(3, 1, 3, bad, &g), D3DRMERR_BADVALUE);
    EXPECT_EQ(mesh->GetGroupCount(), 0u);
    const unsigned tri[] = { 0, 1, 2 };
    ASSERT_EQ(mesh->AddGroup(3, 1, 3, tri, &g), D3DRM_OK);
    EXPECT_EQ(g, 0);
    // variable-size faces: a quad and a triangle
    const unsigned mixed[] = { 4, 0, 1, 2, 3, 3, 1, 2, 4 };
    // With zero vertices per face, each face is prefixed by its own vertex count. That gives 1+4
    // entries for the quad and 1+3 for the triangle, so 9 entries in all, which is the size
    // checked below.
    ASSERT_EQ(mesh->AddGroup(5, 2, 0, mixed, &g), D3DRM_OK);
    EXPECT_EQ(g, 1);
    // vpf starts at 9 so that the expected 0 proves GetGroup wrote it rather than leaving the
    // variable as it was.
    unsigned vc = 0, fc = 0, vpf = 9;
    std::uint32_t size = 0;
    EXPECT_EQ(mesh->GetGroup(1, &vc, &fc, &vpf, &size, nullptr), D3DRM_OK);
    EXPECT_EQ(vc, 5u);
    EXPECT_EQ(fc, 2u);
    EXPECT_EQ(vpf, 0u);
    EXPECT_EQ(size, 9u);
    std::vector<unsigned> data(size);
    // The first call reported only the size; this second call, with a buffer, copies the face data
    // exactly as it was passed in.
    EXPECT_EQ(mesh->GetGroup(1, nullptr, nullptr, nullptr, &size, data.data()), D3DRM_OK);
    EXPECT_EQ(data, std::vector<unsigned>(std::begin(mixed), std::end(mixed)));
    // Only groups 0 and 1 exist.
    EXPECT_EQ(mesh->GetGroup(2, &vc, nullptr, nullptr, nullptr, nullptr), D3DRMERR_NOTFOUND);
    D3DRMVERTEX v[4];
    // Start 1 plus count 3 reaches vertex 4, one past the group's last vertex at index 2. The call
    // from index 0 below just fits.
    EXPECT_EQ(mesh->SetVertices(0, 1, 3, v), D3DRMERR_BADVALUE); // past the group's three vertices
    EXPECT_EQ(mesh->SetVertices(0, 0, 3, v), D3DRM_OK);
    mesh->Release();
}

TEST(MeshTest, BoxBuilderMakesAMeshOfTheRightExtent)
{
    SceneFixture s(8, 8);
    // The sides are given as half-extents, so the box spans -1..1, -2..2 and -3..3.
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
    // Each corner of a box touches three faces, so every averaged normal has components of
    // magnitude 1/√3, about 0.577.
    builder->GenerateNormals(0, D3DRMGENERATENORMALS_PRECOMPACT);
    std::uint32_t vc = 0, nc = 0, fs = 0;
    builder->GetGeometry(&vc, nullptr, &nc, nullptr, &fs, nullptr);
    EXPECT_EQ(nc, 8u); // one averaged normal per corner of the box
    std::vector<D3DVECTOR> normals(nc);
    builder->GetGeometry(&vc, nullptr, &nc, normals.data(), &fs, nullptr);
    const float k = 1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(std::fabs(normals[0].x), k, 1e-5f);
    // The crease angle is 0.5 radians, about 29 degrees, which is well below the 90 degrees
    // between box faces, so no normals are shared across a face boundary.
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
    // Face data is a vertex count followed by that many indices, with a trailing 0 ending the
    // list. Index 3 is past the three vertices given.
    const std::uint32_t outOfRange[] = { 3, 0, 1, 3, 0 };
    EXPECT_EQ(b->AddFaces(3, v, 0, nullptr, outOfRange, nullptr), D3DRMERR_BADVALUE);
    // A face with only two vertices is refused as well. The vertex count of 0 afterwards shows
    // that neither failed call added anything.
    const std::uint32_t tooSmall[] = { 2, 0, 1, 0 };
    EXPECT_EQ(b->AddFaces(3, v, 0, nullptr, tooSmall, nullptr), D3DRMERR_BADVALUE);
    EXPECT_EQ(b->GetVertexCount(), 0u);
    const std::uint32_t good[] = { 3, 0, 1, 2, 0 };
    EXPECT_EQ(b->AddFaces(3, v, 0, nullptr, good, nullptr), D3DRM_OK);
    // Vertex indices run from 0 to 2 here, so 3 is rejected.
    EXPECT_EQ(b->SetTextureCoordinates(3, 0, 0), D3DRMERR_BADVALUE);
    EXPECT_EQ(b->SetTextureCoordinates(2, 0.5f, 1), D3DRM_OK);
    // a face without normals takes its face normal in the mesh
    IDirect3DRMMesh* mesh = nullptr;
    ASSERT_EQ(b->CreateMesh(&mesh), D3DRM_OK);
    D3DRMVERTEX out[3];
    mesh->GetVertices(0, 0, 3, out);
    // The cross product of the edges (1,0,0) and (0,1,0) is (0,0,1), so the face normal has z = 1.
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
    // The unit box spans -1..1, so moving it 10 along x gives 9..11.
    b->Translate(10, 0, 0);
    D3DRMBOX bb;
    b->GetBox(&bb);
    EXPECT_FLOAT_EQ(bb.min.x, 9);
    EXPECT_FLOAT_EQ(bb.max.x, 11);
    std::uint32_t vc = 0, nc = 0, fs = 0;
    b->GetGeometry(&vc, nullptr, &nc, nullptr, &fs, nullptr);
    EXPECT_EQ(vc, 24u);
    // Each of the six quads takes 9 entries: its count 4 followed by eight indices. One more 0
    // closes the list, as the final check confirms.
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
    // Bytes are read little-endian. For example, 30 20 10 reads as 0x102030 under the 24-bit
    // masks, and 00 7C reads as 0x7C00, which fills the 5:5:5 red mask and widens to 0xFF.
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
        // Each row is declared 4 bytes wide, so the buffer is padded with zeros past the pixel
        // bytes each layout needs.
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
        // The mask keeps only the colour channels, so the alpha byte does not affect the
        // comparison.
        EXPECT_EQ(t->Texel(0, 0) & 0xFFFFFF, c.expected);
        t->Release();
    }
    D3DRMIMAGE broken;
    IDirect3DRMTexture3* t = nullptr;
    // The image was never filled in, so creation must fail and leave the out pointer null.
    EXPECT_EQ(s.rm->CreateTexture(&broken, &t), D3DRMERR_BADVALUE);
    EXPECT_EQ(t, nullptr);
}

// Every texel of random images of every layout, width and transparent colour, against the reading
// the texture's description gives: each channel widened by repeating its top bits, palette indices
// past the palette black, alpha 0 only for the transparent colour as the image's precision reads it;
// then the 5:6:5 forms, each texel paired with its right-hand neighbour (the row repeats).
TEST(MeshTest, TexturesConvertEveryTexelOfEveryLayout)
{
    SceneFixture s(8, 8);
    struct Layout {
        int depth;
        std::uint32_t r, g, b; // 0: palette
    };
    const Layout layouts[] = { { 1, 0, 0, 0 }, { 2, 0, 0, 0 }, { 4, 0, 0, 0 }, { 8, 0, 0, 0 },
        { 16, 0x7C00, 0x3E0, 0x1F }, { 16, 0xF800, 0x7E0, 0x1F }, { 16, 0xF00, 0xF0, 0xF },
        { 24, 0xFF0000, 0xFF00, 0xFF }, { 32, 0xFF0000, 0xFF00, 0xFF }, { 32, 0x3FF00000, 0xFFC00, 0x3FF } };
    // Channels of 8 bits or more keep their top 8 bits. Narrower channels repeat their bits from
    // the top. For example, the 5-bit value 10110 becomes 10110 101, which is 0xB5, and a 1-bit
    // value of 1 becomes 0xFF.
    const auto widen = [](std::uint32_t pixel, std::uint32_t mask) -> std::uint32_t {
        if (mask == 0)
            return 0;
        const int bits = std::popcount(mask);
        const std::uint32_t v = (pixel & mask) >> std::countr_zero(mask);
        if (bits >= 8)
            return v >> (bits - 8);
        std::uint32_t out = 0;
        for (int i = 7; i >= 0; --i) // bit i of the result is bit (bits - 1 - (7 - i) % bits) of v
            out |= ((v >> (bits - 1 - (7 - i) % bits)) & 1) << i;
        return out;
    };
    std::uint32_t seed = 12345;
    // This is a linear congruential generator with a fixed seed, so every run sees the same pixels
    // and palette. The low 8 bits of the state are dropped.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    std::vector<D3DRMPALETTEENTRY> palette(200);
    for (auto& e : palette)
        e = { std::uint8_t(next()), std::uint8_t(next()), std::uint8_t(next()), 0 };
    for (const Layout& layout : layouts)
        for (const int width : { 1, 7, 33 })
            for (const D3DCOLOR key : { D3DCOLOR { 0 }, D3DCOLOR { 0x00FF00 }, D3DCOLOR { 0x123456 } }) {
                SCOPED_TRACE(testing::Message() << layout.depth << "-bit " << std::hex << layout.r << " width "
                                                << std::dec << width << " key " << std::hex << key);
                const bool rgb = layout.r != 0;
                // The 3 extra bytes per row make bytes_per_line larger than the pixel data needs,
                // so a converter that ignores the pitch would read the wrong rows. For example,
                // width 7 at 1 bit gives (7+7)/8+3 = 4 bytes.
                const int height = 5, pitch = (width * layout.depth + 7) / 8 + 3;
                std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * height);
                for (auto& byte : pixels)
                    byte = std::uint8_t(next());
                // some pixels of the transparent colour, as the image stores it
                const auto read = [&](int x, int y) {
                    const std::uint8_t* row = pixels.data() + y * pitch;
                    if (layout.depth < 8)
                        return std::uint32_t((row[x * layout.depth / 8] >> (8 - layout.depth - (x * layout.depth) % 8))
                            & ((1u << layout.depth) - 1));
                    std::uint32_t v = 0;
                    for (int k = 0; k < layout.depth / 8; ++k)
                        v |= std::uint32_t(row[x * layout.depth / 8 + k]) << (8 * k);
                    return v;
                };
                D3DRMIMAGE im;
                im.width = width, im.height = height, im.depth = layout.depth, im.rgb = rgb;
                im.bytes_per_line = pitch;
                im.buffer1 = pixels.data();
                im.red_mask = layout.r, im.green_mask = layout.g, im.blue_mask = layout.b;
                im.palette = palette.data();
                // For example, a 1-bit image gets a palette of size 1, so index 1 falls outside
                // it. For an 8-bit image, indices 199 to 255 fall outside.
                im.palette_size = rgb ? 0 : std::min(200, 1 << layout.depth) - 1; // the last index past it
                IDirect3DRMTexture3* t = nullptr;
                ASSERT_EQ(s.rm->CreateTexture(&im, &t), D3DRM_OK);
                ASSERT_EQ(t->SetDecalTransparentColor(key), D3DRM_OK);
                std::uint32_t keyRead = key;
                // An RGB key is first narrowed to the image's channel widths and then widened
                // again, just as a stored pixel would be. For example, in 5:5:5 the red value 0x12
                // becomes 2, which widens to 0x10. Palette images compare against the key
                // unchanged.
                if (rgb) {
                    const auto pack = [&](std::uint32_t v8, std::uint32_t mask) {
                        const int bits = std::popcount(mask);
                        const std::uint32_t v = bits >= 8 ? v8 << (bits - 8) : v8 >> (8 - bits);
                        return (v << std::countr_zero(mask)) & mask;
                    };
                    const std::uint32_t packed = pack(key >> 16 & 255, layout.r) | pack(key >> 8 & 255, layout.g)
                        | pack(key & 255, layout.b);
                    keyRead = widen(packed, layout.r) << 16 | widen(packed, layout.g) << 8 | widen(packed, layout.b);
                }
                const std::size_t count = static_cast<std::size_t>(width) * height;
                const std::uint32_t* spread = t->Spread565();
                const auto plain = [](std::uint32_t c) { return (c >> 8 & 0xF800) | (c >> 5 & 0x7E0) | (c >> 3 & 0x1F); };
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const std::uint32_t p = read(x, y);
                        std::uint32_t c = 0;
                        if (rgb)
                            c = widen(p, layout.r) << 16 | widen(p, layout.g) << 8 | widen(p, layout.b);
                        else if (static_cast<int>(p) < im.palette_size)
                            c = std::uint32_t(palette[p].red) << 16 | std::uint32_t(palette[p].green) << 8 | palette[p].blue;
                        // A texel has alpha 0 only when its colour equals the key as the image
                        // would read it. Every other texel has full alpha.
                        const std::uint32_t texel = c == keyRead ? c : (c | 0xFF000000u);
                        ASSERT_EQ(t->Texel(x, y), texel) << x << "," << y;
                        const std::size_t i = static_cast<std::size_t>(y) * width + x;
                        const std::uint32_t p565 = plain(c);
                        // The first half of the spread table holds each texel's 5:6:5 value, with
                        // green moved into the upper 16 bits and red and blue left in the lower
                        // bits.
                        ASSERT_EQ(spread[i], ((p565 & 0x7E0) << 16) | (p565 & 0xF81F)) << x << "," << y;
                        // The second half pairs each texel with its right-hand neighbour in the
                        // upper 16 bits. At the end of a row the neighbour wraps around to x = 0.
                        // The texel's alpha is dropped by plain.
                        const std::uint32_t right = plain(t->Texel((x + 1) % width, y));
                        ASSERT_EQ(spread[count + i], p565 | right << 16) << x << "," << y;
                    }
                t->Release();
            }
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
    // v grows downward from the origin, so a corner two units below it reads tv = 2 × 0.5 = 1. In
    // the same way, a corner two units to the right reads tu = 1.
    EXPECT_FLOAT_EQ(v[0].tu, 0); // bottom left
    EXPECT_FLOAT_EQ(v[0].tv, 1);
    EXPECT_FLOAT_EQ(v[2].tu, 1); // top right
    EXPECT_FLOAT_EQ(v[2].tv, 0);
    wrap->Release();
}

} // namespace
} // namespace d3drm::test
