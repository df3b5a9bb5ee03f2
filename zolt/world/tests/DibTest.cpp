/*
 * Tests how artwork bitmaps are checked and loaded. The tests build raw header bytes and run
 * `CheckPackedDib` on each case to see whether it accepts the bytes and where the pixel bits
 * start. The `DibTest` fixture writes a gdbm artwork store plus a name index that `ZyDataStore`
 * opens as "Art". `zoltDIB` is then loaded from that store, from a bitmap file written into the
 * fixture's temporary drive, from a bitmap handle, and from a registered program resource.
 */
#include "zolt/world/testing/WorldFixture.h"

#include "zolt/world/Dib.h"
#include "suite/thumbs/PackedDib.h"

#include "rtzy/ZyDataStore.h"

#include "platform/gdi/Images.h"

#include "platform/ui/Resources.h"

#include "testkit/Golden.h"

#include <cstring>
#include <gdbm.h>

namespace zolt::test {

namespace {

std::vector<std::uint8_t> DibHeader(int width, int height, int bits, std::uint32_t compression = 0, std::uint32_t used = 0,
    std::uint32_t sizeImage = 0)
{
    // Every field not set here stays zero, so a case only passes compression, colours used and
    // image size when it needs them.
    BITMAPINFOHEADER header {};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = WORD(bits);
    header.biCompression = compression;
    header.biSizeImage = sizeImage;
    header.biClrUsed = used;
    // The result is just the 40-byte header; callers append any colour table and pixel rows
    // themselves.
    std::vector<std::uint8_t> bytes(40);
    std::memcpy(bytes.data(), &header, 40);
    return bytes;
}

std::vector<std::uint8_t> WithBytes(std::vector<std::uint8_t> bytes, std::size_t extra)
{
    // The filler byte is 0x40, so the table and pixel bytes are non-zero, but the cases only
    // depend on how many there are.
    bytes.resize(bytes.size() + extra, 0x40);
    return bytes;
}

TEST(PackedDib, BitsStartAfterTheColourTableAndEverythingMustFit)
{
    // The expected offset is 40 plus the colour table. For example, "8 bits, full table" has 256
    // entries of 4 bytes, so 40 + 1024 = 1064, followed by one 4-byte row. Rows are padded to 4
    // bytes, so 2 pixels at 16 bits need 8 bytes for 2 rows; "rows one byte short" gives 7.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::optional<std::size_t> bitsOffset;
    } cases[] = {
        { "1 bit, table of 2", WithBytes(DibHeader(8, 2, 1), 8 + 8), 48 },
        { "4 bits, 3 colours used", WithBytes(DibHeader(2, 2, 4, 0, 3), 12 + 8), 52 },
        { "8 bits, full table", WithBytes(DibHeader(4, 1, 8), 1024 + 4), 1064 },
        { "16 bits plain", WithBytes(DibHeader(2, 2, 16), 8), 40 },
        { "16 bits, bit fields", WithBytes(DibHeader(2, 2, 16, 3), 12 + 8), 52 },
        { "24 bits with 2 colours listed", WithBytes(DibHeader(1, 1, 24, 0, 2), 8 + 4), 48 },
        { "32 bits top-down", WithBytes(DibHeader(1, -3, 32), 12), 40 },
        { "rows one byte short", WithBytes(DibHeader(2, 2, 16), 7), std::nullopt },
        { "table past the end", WithBytes(DibHeader(2, 2, 8), 100), std::nullopt },
        { "more colours than the depth has", WithBytes(DibHeader(2, 2, 1, 0, 3), 100), std::nullopt },
        { "image size beyond the bytes", WithBytes(DibHeader(2, 2, 16, 0, 0, 4096), 8), std::nullopt },
        { "zero width", WithBytes(DibHeader(0, 2, 16), 8), std::nullopt },
        { "huge", WithBytes(DibHeader(70000, 70000, 24), 8), std::nullopt },
        { "12 bits", WithBytes(DibHeader(2, 2, 12), 64), std::nullopt },
        { "run-length coded", WithBytes(DibHeader(2, 2, 8, 1), 2048), std::nullopt },
        { "bit fields at 24 bits", WithBytes(DibHeader(2, 2, 24, 3), 64), std::nullopt },
        { "header cut short", std::vector<std::uint8_t>(39, 0), std::nullopt },
    };
    for (const auto& c : cases) {
        auto const layout = CheckPackedDib(c.bytes);
        ASSERT_EQ(layout.has_value(), c.bitsOffset.has_value()) << c.what;
        if (layout) {
            EXPECT_EQ(layout->bitsOffset, *c.bitsOffset) << c.what;
        }
    }
}

class DibTest : public WorldFixture {
protected:
    // An artwork store "Art" in the current folder holding plain records under these names.
    void WriteStore(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& records)
    {
        // `GDBM_NEWDB` starts an empty file each time. If an `ASSERT` fails here, it returns only
        // from this helper, not from the calling test.
        GDBM_FILE db = gdbm_open("Art.zybf", 512, GDBM_NEWDB, 0664, nullptr);
        ASSERT_NE(db, nullptr);
        ZyNameIndex index;
        // The ids start at 1 because `++id` runs before the first key is made.
        std::uint32_t id = 0;
        for (const auto& [name, payload] : records) {
            ZyRecordHeader header;
            // Each value is a record header followed by the payload. Stored size equals full size
            // because the payload is written as is.
            header.fullSize = std::uint32_t(kZyRecordHeaderSize + payload.size());
            header.storedSize = header.fullSize;
            auto const head = WriteZyRecordHeader(header);
            std::vector<std::uint8_t> value(head.begin(), head.end());
            value.insert(value.end(), payload.begin(), payload.end());
            ZyRecordKey key = MakeZyRecordKey(++id);
            gdbm_store(db, datum { key.data(), int(key.size()) }, datum { reinterpret_cast<char*>(value.data()), int(value.size()) },
                GDBM_REPLACE);
            index.SetAt(name, id);
        }
        gdbm_close(db);
        // The index maps each name to its id and is saved next to the gdbm file under the store
        // name "Art".
        ASSERT_EQ(index.Save("Art"), 0);
    }
};

TEST_F(DibTest, StoreRecordsLoadUnderTheirLowerCaseKeyAndAreFoundByTheirOwnName)
{
    // 2 x 2 at 24 bits: blue, green / red, white (bottom-up rows of 8 bytes).
    auto dib = DibHeader(2, 2, 24);
    auto const rows = testkit::Hex("0000ff ffffff 0000  ff0000 00ff00 0000");
    dib.insert(dib.end(), rows.begin(), rows.end());
    // Cutting this header to 60 bytes leaves 20 bytes, far short of 64 rows at 24 bits.
    auto broken = DibHeader(64, 64, 24); // promises rows it does not have
    broken.resize(60);
    WriteStore({ { "foyvid_0", dib }, { "broken", broken }, { "noext", dib } });

    ZyDataStore store;
    ASSERT_EQ(store.Open("Art", true), 1);
    DIBList list;
    auto* video = new zoltDIB;
    // The record is stored as "foyvid_0", but the load asks for "Foyvid_0.bmp" and is expected to
    // succeed. The DIB keeps the name exactly as it was asked for.
    ASSERT_TRUE(video->LoadFromDataStore(store, "Foyvid_0.bmp"));
    // From here the list holds `video`; `DeleteAll` at the end clears it.
    list.AddTail(video);
    EXPECT_EQ(video->name, "Foyvid_0.bmp");
    EXPECT_EQ(video->GetWidth(), 2);
    EXPECT_EQ(video->GetHeight(), 2);
    ASSERT_NE(video->GetBits(), nullptr);
    EXPECT_EQ(list.Find("Foyvid_0.bmp"), video);
    // `Find` matches the kept name by exact case, so the lower-case spelling misses and writes the
    // error line checked next.
    EXPECT_EQ(list.Find("foyvid_0.bmp"), nullptr);
    EXPECT_NE(LogText().find("\r\nDIBList::Find error -- couldn't find DIB 'foyvid_0.bmp'"), std::string::npos);

    // These are expected to fail: the short record, a name with no extension, and a name that was
    // never stored. Each failure must leave the DIB empty, with no size and no bits.
    for (const char* name : { "broken.bmp", "noext", "missing.png" }) {
        zoltDIB dibFailed;
        EXPECT_FALSE(dibFailed.LoadFromDataStore(store, name)) << name;
        EXPECT_TRUE(dibFailed.IsEmpty());
        EXPECT_EQ(dibFailed.GetWidth(), 0);
        EXPECT_EQ(dibFailed.GetHeight(), 0);
        EXPECT_EQ(dibFailed.GetBits(), nullptr);
    }
    list.DeleteAll();
    store.Close();
}

TEST_F(DibTest, FilesLoadAtSixteenBitsAndKitBitmapsAreCopied)
{
    auto bmp = testkit::Hex("424d 46000000 0000 0000 36000000");
    auto dib = DibHeader(2, 2, 24);
    auto const rows = testkit::Hex("0000ff ffffff 0000  ff0000 00ff00 0000");
    bmp.insert(bmp.end(), dib.begin(), dib.end());
    bmp.insert(bmp.end(), rows.begin(), rows.end());
    // The file is written at "C/pic.bmp" in the temporary folder and read back as "C:\pic.bmp"
    // through the fixture's drive mapping.
    ASSERT_TRUE(m_temp.WriteFile("C/pic.bmp", bmp));

    zoltDIB picture;
    ASSERT_TRUE(picture.LoadFromFile("C:\\pic.bmp"));
    EXPECT_EQ(picture.name, "C:\\pic.bmp");
    // The source rows are 24-bit, yet the loaded header reports 16 bits.
    EXPECT_EQ(picture.header->biBitCount, 16);
    EXPECT_FALSE(zoltDIB().LoadFromFile("C:\\missing.bmp"));

    BITMAPHANDLE bitmap {};
    ASSERT_EQ(L_CreateBitmap(&bitmap, 0, 3, 5, 24, ORDER_BGR, nullptr, 0), IMG_SUCCESS);
    zoltDIB copy;
    EXPECT_FALSE(copy.CreateFromBitmap(nullptr));
    ASSERT_TRUE(copy.CreateFromBitmap(&bitmap));
    EXPECT_EQ(copy.GetWidth(), 3);
    EXPECT_EQ(copy.GetHeight(), 5);
    // `CreateFromBitmap` copies the pixels and leaves the handle's store in place, so the caller
    // still frees it.
    EXPECT_NE(bitmap.store, nullptr); // still the caller's
    L_FreeBitmap(&bitmap);
}

TEST_F(DibTest, ProgramBitmapResourcesLoadByNumber)
{
    auto bmp = testkit::Hex("424d 46000000 0000 0000 36000000");
    auto dib = DibHeader(2, 2, 24);
    auto const rows = testkit::Hex("0000ff ffffff 0000  ff0000 00ff00 0000");
    bmp.insert(bmp.end(), dib.begin(), dib.end());
    bmp.insert(bmp.end(), rows.begin(), rows.end());
    // Through the resource tables, whose loader stays installed for the tests that follow.
    ui::AddBitmap(175, bmp);
    zoltDIB noPreview;
    EXPECT_TRUE(noPreview.LoadFromResource(175, "IDB_MISC_NO_PREVIEW", nullptr));
    // The name comes from the string argument, not from the resource table.
    EXPECT_EQ(noPreview.name, "IDB_MISC_NO_PREVIEW");
    EXPECT_EQ(noPreview.GetWidth(), 2);
    zoltDIB missing;
    EXPECT_FALSE(missing.LoadFromResource(176, "none", nullptr));
    EXPECT_TRUE(missing.IsEmpty());
    // This removes the registered bitmaps but, as noted above, leaves the loader installed.
    ui::ClearResources();
}

} // namespace

} // namespace zolt::test
