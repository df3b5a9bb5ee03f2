// Images, textures and texture lists.
#include "ArtworkStoreFixture.h"
#include "SceneFixture.h"

#include "rtzy/rtzyProp.h"
#include "rtzy/rtzyTexture.h"

#include "platform/gdi/Gdi.h"

#include <cstring>
#include <memory>

// Bitmap specs name only the fields a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Every texture test needs the rendering chain built first; a failure stops the test in SetUp.
class Textures : public SceneTest {
protected:
    void SetUp() override { ASSERT_TRUE(BuildChain()); }
};

// A packed 24-bit DIB filled with one colour.
std::vector<std::uint8_t> Dib24(int width, int height, std::uint32_t rgb)
{
    return testkit::PackedDib({ .width = width, .height = height, .bitCount = 24, .pixel = [rgb](int, int) { return rgb; } });
}

TEST_F(Textures, ImagesKeepTheDepthMasksPaletteAndTopDownRows)
{
    rtzyD3DRMIMAGE image;
    ASSERT_TRUE(image.CreateFromBITMAPINFO(testkit::PackedDib({ .width = 2, .height = 2, .bitCount = 24, .pixel = [](int x, int y) { return y == 0 ? 0xFF0000u + std::uint32_t(x) : 0x0000FFu; } })));
    // 2 pixels at 24 bits take 6 bytes, but rows are padded to a multiple of 4 bytes, giving 8.
    EXPECT_EQ(image.bytes_per_line, 8);
    EXPECT_EQ(image.rgb, 1);
    EXPECT_EQ(image.red_mask, 0xFF0000u);
    EXPECT_EQ(image.green_mask, 0xFF00u);
    EXPECT_EQ(image.blue_mask, 0xFFu);
    EXPECT_EQ(image.palette_size, 0);
    // Rows are stored as blue, green, red and top-down. The top row's red is byte 2, and the
    // second row starts at byte 8 with its blue.
    const auto* top = static_cast<const std::uint8_t*>(image.buffer1);
    EXPECT_EQ(top[2], 0xFF); // red of the top row comes first
    EXPECT_EQ(top[8], 0xFF); // blue of the second row

    rtzyD3DRMIMAGE indexed;
    ASSERT_TRUE(indexed.CreateFromBITMAPINFO(testkit::PackedDib({ .width = 3, .height = 1, .bitCount = 8, .colors = { 0x000000, 0x112233 }, .pixel = [](int, int) { return 1u; } })));
    EXPECT_EQ(indexed.rgb, 0);
    // The 8-bit image reports a 256-entry palette although the DIB lists two colours. The entries
    // past those two are zero.
    EXPECT_EQ(indexed.palette_size, 256);
    EXPECT_EQ(indexed.red_mask, 0xFCu);
    EXPECT_EQ(indexed.alpha_mask, 0xFCu);
    EXPECT_EQ(indexed.palette[1].red, 0x11);
    EXPECT_EQ(indexed.palette[1].blue, 0x33);
    EXPECT_EQ(indexed.palette[2].red, 0); // a short colour table is padded, never read past

    // 5:6:5 bit fields keep their own masks instead of being read as 5:5:5.
    rtzyD3DRMIMAGE fields;
    ASSERT_TRUE(fields.CreateFromBITMAPINFO(testkit::PackedDib({ .width = 1, .height = 1, .bitCount = 16, .compression = 3, .masks = { 0xF800, 0x07E0, 0x001F }, .pixel = [](int, int) { return 0x07E0u; } })));
    EXPECT_EQ(fields.green_mask, 0x07E0u);

    auto truncated = Dib24(4, 4, 0);
    truncated.resize(truncated.size() - 10);
    rtzyD3DRMIMAGE damaged;
    // With 10 pixel bytes cut off, the image refuses the data.
    EXPECT_FALSE(damaged.CreateFromBITMAPINFO(truncated));
}

TEST_F(Textures, DibSectionsOfEveryDepthBecomeTextures)
{
    struct Case {
        int bitCount;
        std::uint32_t rgb; // of pixel (0, 0)
    };
    for (const Case test : { Case { 32, 0x204080 }, Case { 24, 0x204080 }, Case { 8, 0x204080 } }) {
        SCOPED_TRACE(test.bitCount);
        // Room for the header plus a full 256-entry colour table. Only entry 1 is filled, for the
        // 8-bit case.
        std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
        BITMAPINFOHEADER header {};
        header.biSize = sizeof header;
        header.biWidth = 2;
        header.biHeight = 2;
        header.biPlanes = 1;
        header.biBitCount = WORD(test.bitCount);
        // biClrUsed 2 makes entries 0 and 1 the whole table at 8 bits. The other depths use no
        // table.
        header.biClrUsed = test.bitCount == 8 ? 2 : 0;
        std::memcpy(info.data(), &header, sizeof header);
        // RGBQUAD order is blue, green, red, so this entry is the colour 0x204080.
        const RGBQUAD entry { 0x80, 0x40, 0x20, 0 };
        std::memcpy(info.data() + sizeof header + sizeof(RGBQUAD), &entry, sizeof entry);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits,
            nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(bits, nullptr);
        // Rows pad to 4 bytes. 2 pixels at 24 bits are 48 bits, and (48 + 31) / 32 * 4 = 8 bytes.
        // At 8 bits a row is 4 bytes.
        const std::size_t stride = ((std::size_t(2 * test.bitCount) + 31) / 32) * 4;
        auto* bottomRow = static_cast<std::uint8_t*>(bits); // bottom-up: row 0 in memory is the bottom row
        std::uint8_t* topRow = bottomRow + stride;
        if (test.bitCount == 8)
            topRow[0] = 1;
        else
            topRow[0] = 0x80, topRow[1] = 0x40, topRow[2] = 0x20;
        rtzyTexture texture;
        EXPECT_TRUE(texture.CreateFromDIB(bitmap));
        ASSERT_NE(texture.GetTexture(), nullptr);
        // Texel (0, 0) is the top-left, so the texture must turn the bottom-up rows over. Alpha is
        // masked off before comparing.
        EXPECT_EQ(texture.GetTexture()->Texel(0, 0) & 0xFFFFFF, test.rgb);
        EXPECT_TRUE(texture.GetName().empty());
        DeleteObject(bitmap);
    }
    rtzyTexture none;
    // A null bitmap handle is refused.
    EXPECT_FALSE(none.CreateFromDIB(HBITMAP(nullptr)));
}

TEST_F(Textures, ListFindsLoadedNamesAndLoadsMissesFromTheStoreOnce)
{
    ArtworkStore art({ { "wall1.bmp", testkit::BmpFile(Dib24(4, 4, 0x336699)) } });
    ASSERT_TRUE(art.Built()) << art.Error();

    rtzyD3DRMIMAGE image;
    // Store lookups ignore case, while an empty name fails.
    EXPECT_TRUE(image.CreateFromDataStore(art.Store(), "WALL1.bmp"));
    EXPECT_FALSE(image.CreateFromDataStore(art.Store(), ""));

    rtzyTextureList list;
    list.SetStoreName(art.Base());
    rtzyTexture* wall = list.Find("wall1.bmp", true);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetName(), "wall1.bmp");
    EXPECT_EQ(list.GetCount(), 1);
    list.SetStoreName("/nonexistent/store"); // a hit never opens the store
    // The same pointer comes back, and the count stays at 1.
    EXPECT_EQ(list.Find("wall1.bmp", true), wall);
    // With false, a miss loads nothing. The differently cased name also misses in the list itself.
    EXPECT_EQ(list.Find("WALL1.bmp", false), nullptr);
    list.SetStoreName(art.Base());
    // A name missing from the store fails without growing the list. With a bad store name, the log
    // instead says the store couldn't be opened.
    EXPECT_EQ(list.Find("door.bmp", true), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    list.SetStoreName("/nonexistent/store");
    EXPECT_EQ(list.Find("door.bmp", true), nullptr);

    const std::string log = m_log.Text();
    EXPECT_NE(log.find("\r\n --- loaded new (d3drmimage-based) texture 'wall1.bmp'."), std::string::npos);
    EXPECT_NE(log.find("\r\nrtzyTextureList::Find error -- couldn't find texture 'WALL1.bmp'"), std::string::npos);
    EXPECT_NE(log.find("\r\nrtzyTextureList::Find error -- couldn't find texture 'door.bmp' (also looked on disk)"),
        std::string::npos);
    EXPECT_NE(log.find("\r\nrtzyTextureList::Find error -- couldn't open ZyDataStore for texture 'door.bmp'"),
        std::string::npos);

    // DeleteAll logs each texture it deletes by name.
    list.DeleteAll();
    EXPECT_NE(m_log.Text().find("\r\nrtzyTextureList::DeleteAll -- deleting texture ('wall1.bmp')"), std::string::npos);
}

TEST_F(Textures, ATextureListDeletesWithItsLinesAlsoThroughTheBaseList)
{
    ArtworkStore art({ { "wall1.bmp", testkit::BmpFile(Dib24(4, 4, 0x336699)) },
        { "carpet.bmp", testkit::BmpFile(Dib24(2, 2, 0x804020)) } });
    ASSERT_TRUE(art.Built()) << art.Error();
    // Each call builds a full list and returns it through its base type, so deletion goes through
    // rtzyObList.
    auto load = [&art]() {
        auto list = std::make_unique<rtzyTextureList>();
        list->SetStoreName(art.Base());
        EXPECT_NE(list->Find("wall1.bmp", true), nullptr);
        EXPECT_NE(list->Find("carpet.bmp", true), nullptr);
        return std::unique_ptr<rtzyObList>(std::move(list));
    };
    const char* const lines[] = {
        "\r\nrtzyTextureList::DeleteAll -- there are 2 textures to delete",
        "\r\nrtzyTextureList::DeleteAll -- deleting texture ('wall1.bmp')",
        "\r\nrtzyTextureList::DeleteAll -- deleting texture ('carpet.bmp')",
    };
    // Checks that the three lines appear, in order, in the log written since from.
    auto expectLinesAfter = [&](std::size_t from, const char* how) {
        const std::string log = m_log.Text().substr(from);
        std::size_t at = 0;
        for (const char* line : lines) {
            at = log.find(line, at);
            ASSERT_NE(at, std::string::npos) << how << ": " << line;
        }
    };

    std::unique_ptr<rtzyObList> list = load();
    std::size_t from = m_log.Text().size();
    // DeleteAll called through the base pointer still logs the texture list's count and names.
    list->DeleteAll();
    EXPECT_EQ(list->GetCount(), 0);
    expectLinesAfter(from, "DeleteAll through the base");
    from = m_log.Text().size();
    list.reset();
    // Destroying an already emptied list adds no log text.
    EXPECT_EQ(m_log.Text().size(), from) << "an emptied list logs nothing more when it goes";

    list = load();
    from = m_log.Text().size();
    // Destroying a full list through the base pointer deletes its textures with the same lines.
    list.reset();
    expectLinesAfter(from, "destroyed through the base");
}

TEST_F(Textures, WithoutAStoreNameTheNameIsABitmapFile)
{
    TempFolder folder;
    WriteFileBytes(folder / "carpet.bmp", testkit::BmpFile(Dib24(2, 2, 0x804020)));
    // With no store name set, Find treats the name as a bitmap file path.
    rtzyTextureList list;
    ASSERT_NE(list.Find(folder / "carpet.bmp", true), nullptr);
    EXPECT_EQ(list.Find(folder / "missing.bmp", true), nullptr);
    // The missing file logs that no image could be made from it.
    EXPECT_NE(m_log.Text().find("couldn't create D3DRMIMAGE from file"), std::string::npos);
}

TEST_F(Textures, MarkUsedCountsEachTextureOnce)
{
    ArtworkStore art({ { "a.bmp", testkit::BmpFile(Dib24(2, 2, 1)) }, { "b.bmp", testkit::BmpFile(Dib24(2, 2, 2)) } });
    ASSERT_TRUE(art.Built()) << art.Error();
    rtzyTextureList list;
    list.SetStoreName(art.Base());
    rtzyTexture* a = list.Find("a.bmp", true);
    rtzyTexture* b = list.Find("b.bmp", true);
    ASSERT_TRUE(a && b);
    rtzyPropList props;
    // Texture a is used by two props and b by one, and one untextured prop follows.
    for (rtzyTexture* texture : { a, a, b }) {
        auto* prop = new rtzyProp();
        props.AddTail(prop);
        ASSERT_TRUE(prop->SetTexture(texture));
    }
    props.AddTail(new rtzyProp()); // untextured
    list.ClearMarks();
    // MarkUsed counts only textures it newly marks, so a counts once. A second call finds both
    // already marked and returns 0.
    EXPECT_EQ(list.MarkUsed(props), 2);
    EXPECT_EQ(list.MarkUsed(props), 0);
    // GetNextMarked walks from the head, returns only marked textures and gives null at the end.
    POSITION position = list.GetHeadPosition();
    EXPECT_EQ(list.GetNextMarked(position), a);
    EXPECT_EQ(list.GetNextMarked(position), b);
    EXPECT_EQ(list.GetNextMarked(position), nullptr);
}

}
