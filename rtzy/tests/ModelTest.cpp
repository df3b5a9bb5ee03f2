/*
 * Pins down the binary model format byte for byte. A hand-built image of one small mesh must equal
 * what Save writes, and must load back to the same fields. LoadFromBytes is then tried with an
 * empty model, a long name, other header texts, every truncation and corrupted counts and indices.
 * Load is checked reading a real file and logging it.
 */
#include "TempFolder.h"

#include "rtzy/rtzyLog.h"
#include "rtzy/rtzyModel.h"

#include <gtest/gtest.h>

namespace {

// The in-memory twin of SmallModelBytes: any field changed here must be changed there too.
void FillSmallModel(rtzyModel& model)
{
    model.m_name = "m";
    auto mesh = std::make_unique<rtzyMesh>();
    mesh->m_name = "a";
    mesh->m_vertices = { { 1, 2, 3 } };
    mesh->m_triangles = { { 0, 0, 0 } };
    mesh->m_texCoords = { { 0.5f, 0.25f } };
    mesh->m_matrix[12] = 5;
    mesh->m_matrix[14] = -2;
    mesh->m_textureName = "t.bmp";
    mesh->m_trailingValue = 7;
    model.m_meshes.push_back(std::move(mesh));
}

// Each text is written as a one-byte length followed by its characters, so only texts under 256
// characters fit. Counts and floats are four bytes each, low byte first.
std::vector<std::uint8_t> SmallModelBytes()
{
    std::vector<std::uint8_t> bytes;
    auto add = [&](std::initializer_list<std::uint8_t> b) { bytes.insert(bytes.end(), b); };
    auto text = [&](std::string_view t) {
        bytes.push_back(std::uint8_t(t.size()));
        bytes.insert(bytes.end(), t.begin(), t.end());
    };
    text("TVK MODEL 1.0");
    text("m");
    text("TVK MESHLIST");
    add({ 1, 0, 0, 0 });
    text("TVK MESH 1.0");
    text("a");
    add({ 1, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40 }); // V, (1, 2, 3)
    add({ 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }); // T, (0, 0, 0)
    add({ 1, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E }); // C, (0.5, 0.25)
    const std::uint8_t one[] { 0x00, 0x00, 0x80, 0x3F };
    const std::uint8_t zero[] { 0, 0, 0, 0 };
    // The 16 matrix floats are identity plus a translation: i % 5 == 0 picks the diagonal 0, 5, 10
    // and 15, and elements 12 and 14 are overridden.
    for (int i = 0; i < 16; ++i) {
        if (i == 12)
            add({ 0x00, 0x00, 0xA0, 0x40 }); // 5
        else if (i == 14)
            add({ 0x00, 0x00, 0x00, 0xC0 }); // -2
        else if (i % 5 == 0)
            bytes.insert(bytes.end(), one, one + 4);
        else
            bytes.insert(bytes.end(), zero, zero + 4);
    }
    text("t.bmp");
    add({ 7, 0, 0, 0 });
    return bytes;
}

TEST(ModelFile, GoldenBytesWriteAndReadBack)
{
    const auto expected = SmallModelBytes();
    rtzyModel written;
    FillSmallModel(written);
    // Byte-exact. This also expects a new mesh's matrix to start as identity, since FillSmallModel
    // sets only the translation.
    EXPECT_EQ(written.Save(), expected);

    rtzyModel model;
    ASSERT_TRUE(model.LoadFromBytes(expected));
    EXPECT_EQ(model.m_name, "m");
    ASSERT_EQ(model.m_meshes.size(), 1u);
    const auto& mesh = *model.m_meshes[0];
    const auto& original = *written.m_meshes[0];
    EXPECT_EQ(mesh.m_name, original.m_name);
    EXPECT_EQ(mesh.m_vertices, original.m_vertices);
    EXPECT_EQ(mesh.m_triangles, original.m_triangles);
    EXPECT_EQ(mesh.m_texCoords, original.m_texCoords);
    EXPECT_EQ(mesh.m_matrix, original.m_matrix);
    EXPECT_EQ(mesh.m_textureName, "t.bmp");
    EXPECT_EQ(mesh.m_trailingValue, 7u);
    float matrix[16];
    mesh.GetMatrix(matrix);
    EXPECT_EQ(matrix[12], 5.0f);
    EXPECT_EQ(matrix[14], -2.0f);
}

TEST(ModelFile, EdgeShapesRoundTrip)
{
    rtzyModel empty;
    empty.m_name = "nothing here";
    rtzyModel read;
    // A model with no meshes still round-trips its name.
    ASSERT_TRUE(read.LoadFromBytes(empty.Save()));
    EXPECT_EQ(read.m_name, "nothing here");
    EXPECT_TRUE(read.m_meshes.empty());

    // Fewer texture coordinates than vertices, no texture, a 300-character name.
    rtzyModel model;
    auto mesh = std::make_unique<rtzyMesh>();
    mesh->m_name = std::string(300, 'n');
    mesh->m_vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    mesh->m_triangles = { { 0, 1, 2 } };
    mesh->m_texCoords = { { 0, 0 } };
    model.m_meshes.push_back(std::move(mesh));
    const auto bytes = model.Save();
    // The offset skips: the model header (1+13), an empty model name (1+0), the list header
    // (1+12), the mesh count (4) and the mesh header (1+12).
    const auto nameAt = 1 + 13 + 1 + 0 + 1 + 12 + 4 + 1 + 12;
    // A 300-character name does not fit one length byte. The test expects 0xFF followed by 0x2C,
    // 0x01, which is 300 (0x012C) low byte first.
    EXPECT_EQ(bytes[nameAt], 0xFF);
    EXPECT_EQ(bytes[nameAt + 1], 0x2C);
    EXPECT_EQ(bytes[nameAt + 2], 0x01);
    rtzyModel back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    EXPECT_EQ(back.m_meshes[0]->m_name.str(), std::string(300, 'n'));
    EXPECT_EQ(back.m_meshes[0]->m_texCoords.size(), 1u);
    EXPECT_TRUE(back.m_meshes[0]->m_textureName.IsEmpty());
}

TEST(ModelFile, OtherHeaderTextsStillLoad)
{
    auto bytes = SmallModelBytes();
    // The first byte after each length byte is changed, and the loader still accepts the file.
    bytes[1] = 'X'; // "XVK MODEL 1.0"
    bytes[1 + 13 + 2 + 1] = 'Y'; // "YVK MESHLIST"
    rtzyModel model;
    EXPECT_TRUE(model.LoadFromBytes(bytes));
    EXPECT_EQ(model.m_meshes.size(), 1u);
}

TEST(ModelFile, EveryTruncationFailsAndLeavesTheModelEmpty)
{
    const auto bytes = SmallModelBytes();
    // Every prefix from empty up to one byte short must fail, and must leave neither name nor
    // meshes behind.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        rtzyModel model;
        EXPECT_FALSE(model.LoadFromBytes(std::span(bytes).first(length))) << length;
        EXPECT_TRUE(model.m_meshes.empty());
        EXPECT_TRUE(model.m_name.IsEmpty());
    }
}

TEST(ModelFile, CountsAndIndicesAreCheckedAgainstTheFile)
{
    const auto good = SmallModelBytes();
    // The offset skips: the model header (1+13), the name "m" (2) and the list header (1+12). Each
    // mesh offset below adds a 4-byte count plus the previous block: 12 bytes per vertex, 12 per
    // triangle.
    const std::size_t meshCountAt = 1 + 13 + 2 + 1 + 12;
    const std::size_t vertexCountAt = meshCountAt + 4 + 13 + 2;
    const std::size_t triangleCountAt = vertexCountAt + 16;
    const std::size_t texCountAt = triangleCountAt + 16;

    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // The two wrap cases overflow 32 bits when multiplied by 12. 12 × 0x15555556 leaves 8, and 12
    // × 0x40000000 leaves 0, so the loader must not trust a wrapped product.
    const Case cases[] {
        { "mesh count beyond the file", meshCountAt, 2 },
        { "huge mesh count", meshCountAt, 0xFFFFFFFF },
        { "huge vertex count", vertexCountAt, 0xFFFFFFFF },
        { "vertex count beyond the file", vertexCountAt, 0x15555556 }, // 12 x this wraps 32 bits
        { "triangle index not below V", triangleCountAt + 8, 1 },
        { "huge triangle count", triangleCountAt, 0x40000000 },
        { "more texture coordinates than vertices", texCountAt, 2 },
    };
    for (const auto& c : cases) {
        auto bytes = good;
        // Writes the 4-byte value low byte first, matching how counts are stored.
        for (int i = 0; i < 4; ++i)
            bytes[c.at + i] = std::uint8_t(c.value >> (8 * i));
        rtzyModel model;
        EXPECT_FALSE(model.LoadFromBytes(bytes)) << c.what;
        EXPECT_TRUE(model.m_meshes.empty()) << c.what;
    }
}

TEST(ModelFile, LoadReadsAFileAndLogsIt)
{
    TempFolder folder;
    auto& log = rtzyLog::Library();
    // Logs into the temporary folder so the only line in rtZy.log is this test's.
    log.SetFolder(folder.Path());
    log.SetLogOn(true);

    WriteFileBytes(folder / "door.model", SmallModelBytes());
    rtzyModel model;
    EXPECT_EQ(model.Load((folder / "door.model").c_str()), 1);
    EXPECT_EQ(model.m_meshes.size(), 1u);

    rtzyModel missing;
    EXPECT_EQ(missing.Load((folder / "none.model").c_str()), 0);
    // The length byte promises 13 characters but only one follows.
    WriteFileBytes(folder / "short.model", { 13, 'T' });
    EXPECT_EQ(missing.Load((folder / "short.model").c_str()), 0);

    log.SetLogOn(false);
    const auto text = ReadFileBytes(folder / "rtZy.log");
    // The whole log is one line, so the missing file and the short file are refused without
    // writing anything.
    EXPECT_EQ(std::string(text.begin(), text.end()), "\r\n --- loaded new model '" + (folder / "door.model") + "'.");
    // Points the log away before the temporary folder is removed.
    log.SetFolder("");
}

}
