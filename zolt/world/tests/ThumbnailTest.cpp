/*
 * Checks the thumbnail store end to end: the record layout of a 40-byte header, a DIB and 44 zero
 * trailer bytes, the record key and the path index bytes, deflate compression with its plain
 * fallback, refusal of damaged or oversized records, and bitmaps put into and loaded from a
 * zoltThumbDatabase kept in a gdbm file. The fixture makes two picture files on the test drive and
 * finds their elements through a FileSystemRoot. It can also read or write raw gdbm records beside
 * the store, so a test can plant records the store did not write. Records are planted only while
 * the store is closed, and TearDown closes the store before the root goes.
 */
#include "zolt/world/testing/WorldFixture.h"

#include "suite/thumbs/PackedDib.h"
#include "suite/thumbs/ThumbDatabase.h"
#include "suite/thumbs/ThumbIndex.h"
#include "suite/thumbs/ThumbRecord.h"

#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/LeadToolsLib.h"

#include "testkit/Golden.h"
#include "testkit/SeededRandom.h"

#include <cstring>
#include <fstream>
#include <gdbm.h>
#include <zlib.h>

namespace zolt::test {

namespace {

// A 2 x 2 DIB at 16 bits: header, then two rows of two pixels (4 bytes each, already aligned).
std::vector<std::uint8_t> SmallDib()
{
    // 48 bytes in all: a 40-byte header and two rows of 4 bytes. A record built from it is 40 + 48
    // + 44 = 132 bytes, the 0x84 checked below.
    return testkit::Hex("28000000 02000000 02000000 0100 1000 00000000 08000000 00000000 00000000 00000000 00000000"
                        "1f00 e003  007c ff7f");
}

// A kit bitmap of the size, 24 bits, filled by the function of (x, y, channel).
template<class Fill>
BITMAPHANDLE MakeBitmap(int width, int height, Fill fill)
{
    BITMAPHANDLE bitmap {};
    // ORDER_BGR puts channel 0 first in each pixel, so a fill that sets c == 2 gives red and one
    // that sets c == 0 gives blue.
    EXPECT_EQ(L_CreateBitmap(&bitmap, 0, width, height, 24, ORDER_BGR, nullptr, 0), IMG_SUCCESS);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c)
                row[std::size_t(x * 3 + c)] = fill(x, y, c);
        }
        L_PutBitmapRow(&bitmap, row.data(), y, std::uint32_t(row.size()));
    }
    return bitmap;
}

// The rows of a bitmap, for comparing pictures.
std::vector<std::uint8_t> Rows(const BITMAPHANDLE& bitmap)
{
    std::vector<std::uint8_t> out;
    // bytesPerLine includes any row padding, so two bitmaps compare equal only with the same
    // width, depth and padding.
    std::vector<std::uint8_t> row(std::size_t(bitmap.bytesPerLine));
    for (int y = 0; y < bitmap.height; ++y) {
        L_GetBitmapRow(&bitmap, row.data(), y, std::uint32_t(row.size()));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

class ThumbnailTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Both files exist before the FileSystemRoot is made, so FindPath resolves each to an
        // element whose key and write time the tests use.
        std::filesystem::create_directories(Host("C:\\Pics"));
        std::ofstream(Host("C:\\Pics\\Photo.BMP")) << "picture";
        std::ofstream(Host("C:\\Pics\\other.png")) << "picture";
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "..\\Common Files\\FileSystem");
        ASSERT_EQ(m_root->FindPath("C:\\Pics\\Photo.BMP", m_photo), 0);
        ASSERT_EQ(m_root->FindPath("C:\\Pics\\other.png", m_other), 0);
    }
    void TearDown() override
    {
        // The store closes first, before the root whose elements it was given.
        m_store.Close();
        m_root.reset();
        WorldFixture::TearDown();
    }

    // The record as stored in the gdbm file under the element's key.
    std::vector<std::uint8_t> RawRecord(LONG key)
    {
        ZyRecordKey k = suite::ThumbKey(std::uint32_t(key));
        // GDBM_NOLOCK lets this read while the store holds the file open. A missing key gives a
        // null dptr and an empty result, and the fetched buffer is the caller's to free.
        GDBM_FILE db = gdbm_open(HostStore().c_str(), 512, GDBM_READER | GDBM_NOLOCK, 0, nullptr);
        EXPECT_NE(db, nullptr);
        datum value = gdbm_fetch(db, datum { k.data(), int(k.size()) });
        std::vector<std::uint8_t> out;
        if (value.dptr) {
            out.assign(value.dptr, value.dptr + value.dsize);
            std::free(value.dptr);
        }
        gdbm_close(db);
        return out;
    }
    void PutRaw(LONG key, const std::vector<std::uint8_t>& record)
    {
        ZyRecordKey k = suite::ThumbKey(std::uint32_t(key));
        // GDBM_WRCREAT creates the file if needed and GDBM_REPLACE overwrites an earlier record
        // under the key; the data goes through a copy because datum takes a non-const pointer.
        GDBM_FILE db = gdbm_open(HostStore().c_str(), 512, GDBM_WRCREAT, 0664, nullptr);
        ASSERT_NE(db, nullptr);
        std::vector<std::uint8_t> copy = record;
        gdbm_store(db, datum { k.data(), int(k.size()) }, datum { reinterpret_cast<char*>(copy.data()), int(copy.size()) },
            GDBM_REPLACE);
        gdbm_close(db);
    }
    // The host file behind the store's drive path, under the test's temporary folder.
    std::string HostStore() const { return (m_temp / "C/Program Files/Tarvik/Common Files/Thumbs.zydb").string(); }

    std::unique_ptr<FileSystemRoot> m_root;
    CFileElement* m_photo = nullptr;
    CFileElement* m_other = nullptr;
    zoltThumbDatabase m_store;
};

TEST(ThumbRecord, HeaderKeyAndIndexBytesAreTheSharedLayout)
{
    suite::ThumbHeader header;
    header.id = 0x1234abcd;
    header.compressed = 0;
    header.writeTime = FILETIME { 0x89abcdef, 0x01d2e3f4 };
    header.noPreview = 1;
    auto const record = suite::BuildThumbRecord(header, SmallDib());
    // Plain record: the full and stored sizes at offsets 8 and 12 are both the record's own 0x84 =
    // 132 bytes, and the compressed flag at 16 is 0; the id and write time are little-endian.
    auto const expected = testkit::Hex("42494454  cdab3412  84000000  84000000  00000000  00000100  00010000"
                                       "efcdab89 f4e3d201  01 000000");
    EXPECT_BYTES_EQ(expected, std::vector<std::uint8_t>(record.begin(), record.begin() + 40));
    ASSERT_EQ(record.size(), 0x84u);
    // The DIB sits unchanged between the header and the trailer; the last 44 bytes are zero.
    EXPECT_BYTES_EQ(SmallDib(), std::vector<std::uint8_t>(record.begin() + 40, record.end() - 44));
    EXPECT_EQ(std::vector<std::uint8_t>(record.end() - 44, record.end()), std::vector<std::uint8_t>(44, 0));

    ZyRecordKey const key = suite::ThumbKey(0x1234abcd);
    EXPECT_BYTES_EQ(testkit::Hex("31 32 33 34 61 62 63 64 00 00"), std::vector<std::uint8_t>(key.begin(), key.end()));

    zoltThumbIndex index;
    // Paths are stored lower-cased with a one-byte length, 0x11 = 17 for c:\pics\photo.bmp. The
    // 303-character long path (3 + 300) needs the 0xFF marker and a 16-bit length, 0x012F.
    index.Add("C:\\Pics\\Photo.BMP", 7);
    std::string const longPath = "c:\\" + std::string(300, 'x');
    index.Add(longPath, 0x01020304);
    auto const bytes = index.SaveToBytes();
    // The index starts with its entry count, 2, as four little-endian bytes, and each id follows
    // its path.
    std::vector<std::uint8_t> expectedIndex = testkit::Hex("02000000  11");
    for (char c : std::string("c:\\pics\\photo.bmp"))
        expectedIndex.push_back(std::uint8_t(c));
    auto const id7 = testkit::Hex("07000000  ff 2f01"); // then the long path's 0xFF and 16-bit length
    expectedIndex.insert(expectedIndex.end(), id7.begin(), id7.end());
    for (char c : longPath)
        expectedIndex.push_back(std::uint8_t(c));
    auto const idLong = testkit::Hex("04030201");
    expectedIndex.insert(expectedIndex.end(), idLong.begin(), idLong.end());
    EXPECT_BYTES_EQ(expectedIndex, bytes);
}

TEST(ThumbRecord, CompressedRecordInflatesToThePlainOne)
{
    suite::ThumbHeader header;
    header.id = 5;
    header.compressed = 1;
    std::vector<std::uint8_t> dib = testkit::Hex("28000000 40000000 40000000 0100 1000 00000000 00200000 00000000 00000000 00000000 00000000");
    // A 64 by 64 picture at 2 bytes a pixel, all one byte value, deflates well below its size.
    dib.resize(40 + 64 * 64 * 2, 0x11); // smooth: compresses well
    auto const packed = suite::BuildThumbRecord(header, dib);
    auto const head = suite::ReadThumbHeader(packed);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->compressed, 1u);
    // fullSize counts the inflated record, 40 + (40 + 8192) + 44, while storedSize counts what
    // follows the 40-byte header.
    EXPECT_EQ(head->fullSize, 40u + dib.size() + 44u);
    EXPECT_EQ(head->storedSize, packed.size() - 40);
    EXPECT_LT(packed.size(), dib.size());

    header.compressed = 0;
    auto const plain = suite::BuildThumbRecord(header, dib);
    auto const decoded = suite::DecodeThumbRecord(packed);
    ASSERT_TRUE(decoded);
    // Same bytes after the header fields that tell how it was stored.
    EXPECT_EQ(std::vector<std::uint8_t>(decoded->begin() + 40, decoded->end()), std::vector<std::uint8_t>(plain.begin() + 40, plain.end()));
}

TEST(ThumbRecord, DamagedRecordsAreRefused)
{
    suite::ThumbHeader header;
    header.id = 9;
    header.compressed = 1;
    std::vector<std::uint8_t> dib = testkit::Hex("28000000 20000000 20000000 0100 1000 00000000 00080000 00000000 00000000 00000000 00000000");
    dib.resize(40 + 32 * 32 * 2, 0x22);
    auto const good = suite::BuildThumbRecord(header, dib);
    ASSERT_TRUE(suite::DecodeThumbRecord(good));
    header.compressed = 0;
    auto const plain = suite::BuildThumbRecord(header, dib);
    ASSERT_TRUE(suite::DecodeThumbRecord(plain));

    // with() copies the record and writes one little-endian 32-bit value at the offset, so each
    // case damages one field.
    auto with = [](std::vector<std::uint8_t> record, std::size_t offset, std::uint32_t value) {
        std::memcpy(record.data() + offset, &value, 4);
        return record;
    };
    auto truncated = good;
    truncated.resize(good.size() - 5);
    auto garbage = good;
    // Flipping bits from byte 50 on, ten bytes into the deflate stream, damages the stream while
    // the header stays valid.
    for (std::size_t i = 50; i < garbage.size(); ++i)
        garbage[i] ^= 0x5a;
    auto shortOfFull = with(good, 8, std::uint32_t(40 + dib.size() + 44 + 100)); // stream ends before the full size
    auto wideDib = plain;
    std::uint32_t const wide = 5000;
    // Offset 44 is the width in the DIB header that follows the 40-byte record header; 5000 pixels
    // at 16 bits need rows far longer than the 32 by 32 data.
    std::memcpy(wideDib.data() + 40 + 4, &wide, 4); // rows no longer fit

    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        { "wrong magic", with(good, 0, 0x54444943) },
        { "shorter than a header", std::vector<std::uint8_t>(good.begin(), good.begin() + 39) },
        { "full size below a DIB header", with(plain, 8, 100) },
        { "full size beyond any thumbnail", with(good, 8, 0x7fffffff) },
        { "compressed flag 2", with(good, 16, 2) },
        { "plain record shorter than its full size", std::vector<std::uint8_t>(plain.begin(), plain.end() - 1) },
        { "truncated stream", truncated },
        { "stored size cut short", with(good, 12, 10) },
        { "damaged stream", garbage },
        { "stream shorter than the full size", shortOfFull },
        { "DIB rows beyond the record", wideDib },
    };
    // Each case must be refused on its own; its name appears in the failure message.
    for (const auto& [what, record] : cases)
        EXPECT_FALSE(suite::DecodeThumbRecord(record)) << what;
}

TEST(ThumbRecord, EveryRecordBuiltCanBeReadBack)
{
    // The largest DIB a record holds, plain and compressed, reads back; one byte more is refused
    // when building rather than stored and then refused as damaged.
    std::size_t const largest = suite::kThumbMaxFullSize - suite::kThumbHeaderSize - suite::kThumbTrailerSize;
    std::vector<std::uint8_t> dib = SmallDib();
    dib.resize(largest, 0);
    suite::ThumbHeader header;
    header.id = 3;
    for (std::uint32_t const compressed : { 0u, 1u }) {
        header.compressed = compressed;
        auto const record = suite::BuildThumbRecord(header, dib);
        ASSERT_FALSE(record.empty()) << compressed;
        auto const decoded = suite::DecodeThumbRecord(record);
        ASSERT_TRUE(decoded) << compressed;
        // Either way, the decoded record is exactly the limit in size.
        EXPECT_EQ(decoded->size(), std::size_t(suite::kThumbMaxFullSize)) << compressed;
    }
    // One byte over the limit makes BuildThumbRecord answer an empty record.
    dib.push_back(0);
    EXPECT_TRUE(suite::BuildThumbRecord(header, dib).empty());
}

TEST_F(ThumbnailTest, CompressedAndPlainThumbnailsRoundTripThroughTheStore)
{
    // Open answers 1 on success, here at the store's standard drive path.
    ASSERT_EQ(m_store.Open(zoltThumbDatabase::kStorePath), 1);
    BITMAPHANDLE smooth = MakeBitmap(256, 256, [](int x, int y, int c) { return std::uint8_t((x + y * c) & 0xff); });
    ASSERT_EQ(m_store.PutThumbnail(nullptr, &smooth, m_photo, nullptr, 0), 0);
    auto const photoHeader = suite::ReadThumbHeader(RawRecord(m_photo->GetKey()));
    EXPECT_EQ(photoHeader->compressed, 1u);
    // The header takes the element's key as its id and the file's write time.
    EXPECT_EQ(photoHeader->id, std::uint32_t(m_photo->GetKey()));
    EXPECT_EQ(photoHeader->writeTime.dwLowDateTime, m_photo->GetWriteTime().dwLowDateTime);
    EXPECT_EQ(photoHeader->colours, 65536u);
    EXPECT_EQ(photoHeader->sizeSetting, 256u);

    // Noise in every bit does not deflate into its own size: the record falls back to plain, as
    // the preview generator may store it too.
    testkit::SeededRandom random(42);
    // A 256 by 256 DIB at 16 bits: 256 × 256 × 2 = 131072 bytes of seeded, repeatable noise after
    // the header.
    std::vector<std::uint8_t> noiseDib = testkit::Hex("28000000 00010000 00010000 0100 1000 00000000 00000200 00000000 00000000 00000000 00000000");
    for (int i = 0; i < 256 * 256 * 2; ++i)
        noiseDib.push_back(std::uint8_t(random.Next()));
    suite::ThumbHeader header;
    header.id = std::uint32_t(m_other->GetKey());
    header.compressed = 1;
    header.writeTime = m_other->GetWriteTime(); // made from the file as it is
    auto const noiseRecord = suite::BuildThumbRecord(header, noiseDib);
    EXPECT_EQ(suite::ReadThumbHeader(noiseRecord)->compressed, 0u);
    EXPECT_EQ(noiseRecord.size(), 40 + noiseDib.size() + 44);
    // The record is planted by hand, so the index entry mapping the path to the id is added by
    // hand too.
    m_store.Index().Add(m_other->GetPath().view(), header.id);

    // Closing saves the index; the reopened store finds both.
    m_store.Close();
    PutRaw(m_other->GetKey(), noiseRecord);
    // Open(nullptr) succeeds here, after an earlier open, though it fails on a store never opened.
    ASSERT_EQ(m_store.Open(nullptr), 1);

    BITMAPHANDLE expected {};
    L_CopyBitmap(&expected, &smooth);
    // The expected picture is the smooth one reduced to 16 bits by the same kit call, matching the
    // 16-bit thumbnail that is loaded.
    L_ColorResBitmap(&expected, &expected, 16, 0x10002, nullptr, nullptr, 0, nullptr);
    BITMAPHANDLE loaded {};
    ASSERT_EQ(m_store.LoadThumbnail(m_photo, &loaded), 0);
    EXPECT_EQ(loaded.width, 256);
    EXPECT_EQ(loaded.bitsPerPixel, 16);
    EXPECT_EQ(Rows(loaded), Rows(expected));
    L_FreeBitmap(&loaded);
    L_FreeBitmap(&expected);

    BITMAPHANDLE noise {};
    ASSERT_EQ(m_store.LoadThumbnail(m_other, &noise), 0);
    HGLOBAL back = L_ConvertToDIB(&noise);
    auto const* backBytes = static_cast<const std::uint8_t*>(GlobalLock(back));
    // The kit keeps 5-5-5 pixels: everything but each pixel's unused top bit comes back.
    std::size_t differing = 0;
    // Byte 40 onward is pixel data; odd offsets hold the high bytes of the little-endian 16-bit
    // pixels, so their top bit is masked out before comparing.
    for (std::size_t i = 40; i < noiseDib.size(); ++i)
        differing += (backBytes[i] & (i % 2 ? 0x7f : 0xff)) != (noiseDib[i] & (i % 2 ? 0x7f : 0xff));
    EXPECT_EQ(differing, 0u);
    GlobalUnlock(back);
    GlobalFree(back);
    L_FreeBitmap(&noise);

    // Starting at 9 shows that GetNoPreviewFlag wrote 0 rather than leaving the flag untouched.
    BYTE flag = 9;
    EXPECT_EQ(m_store.GetNoPreviewFlag(m_photo, &flag), 0);
    EXPECT_EQ(flag, 0);
    L_FreeBitmap(&smooth);
}

TEST_F(ThumbnailTest, PathsAreFoundInAnyCaseAndASecondStoreReplaces)
{
    ASSERT_EQ(m_store.Open(zoltThumbDatabase::kStorePath), 1);
    // Red is 8 by 8 and blue 4 by 4, so the loaded width tells which one came back.
    BITMAPHANDLE red = MakeBitmap(8, 8, [](int, int, int c) { return std::uint8_t(c == 2 ? 255 : 0); });
    BITMAPHANDLE blue = MakeBitmap(4, 4, [](int, int, int c) { return std::uint8_t(c == 0 ? 255 : 0); });
    ASSERT_EQ(m_store.PutThumbnail(nullptr, &red, m_photo, nullptr, 0), 0);
    // A picture already at 16 bits is stored as it is.
    ASSERT_EQ(L_ColorResBitmap(&blue, &blue, 16, 0x10002, nullptr, nullptr, 0, nullptr), IMG_SUCCESS);
    ASSERT_EQ(m_store.PutThumbnail(nullptr, &blue, m_photo, nullptr, 0), 0);
    // Both puts are for the same element, so one index entry remains and the second record
    // replaced the first.
    EXPECT_EQ(m_store.Index().GetCount(), 1);
    std::uint32_t id = 0;
    // A lower-case lookup finds the path stored from the mixed-case name; 0 means found.
    EXPECT_EQ(m_store.Index().Lookup("c:\\pics\\photo.bmp", id), 0);
    EXPECT_EQ(id, std::uint32_t(m_photo->GetKey()));
    BITMAPHANDLE loaded {};
    ASSERT_EQ(m_store.LoadThumbnail(m_photo, &loaded), 0);
    EXPECT_EQ(loaded.width, 4);
    EXPECT_EQ(Rows(loaded), Rows(blue));
    L_FreeBitmap(&loaded);
    L_FreeBitmap(&red);
    L_FreeBitmap(&blue);
}

TEST_F(ThumbnailTest, DamagedRecordMeansNoPreviewAndTheGeneratorsFlagIsRead)
{
    ASSERT_EQ(m_store.Open(zoltThumbDatabase::kStorePath), 1);
    // The index entries are added by hand and saved by Close, ready for records planted
    // afterwards.
    m_store.Index().Add(m_photo->GetPath().view(), std::uint32_t(m_photo->GetKey()));
    m_store.Index().Add(m_other->GetPath().view(), std::uint32_t(m_other->GetKey()));
    m_store.Close();

    suite::ThumbHeader header;
    header.id = std::uint32_t(m_other->GetKey());
    header.noPreview = 1; // a document the generator marks
    header.writeTime = m_other->GetWriteTime(); // made from the file as it is
    // A plain, intact record for the other file with its no-preview flag set.
    PutRaw(m_other->GetKey(), suite::BuildThumbRecord(header, SmallDib()));
    header.compressed = 1;
    std::vector<std::uint8_t> dib = SmallDib();
    auto broken = suite::BuildThumbRecord(header, dib);
    // The compressed record for the photo loses its last 3 bytes.
    broken.resize(broken.size() - 3);
    PutRaw(m_photo->GetKey(), broken);

    ASSERT_EQ(m_store.Open(nullptr), 1);
    BITMAPHANDLE loaded {};
    // Load answers 1 for the damaged record and leaves the bitmap without pixel storage.
    EXPECT_EQ(m_store.LoadThumbnail(m_photo, &loaded), 1);
    EXPECT_EQ(loaded.store, nullptr);
    BYTE flag = 0;
    // The other file's intact header is still read, and its flag comes back as 1.
    EXPECT_EQ(m_store.GetNoPreviewFlag(m_other, &flag), 0);
    EXPECT_EQ(flag, 1);
}

TEST_F(ThumbnailTest, ClosedStoreAndEmptyPathFailEveryOperation)
{
    // An empty path fails, and so does nullptr while no path has been opened before.
    EXPECT_EQ(m_store.Open(""), 0);
    EXPECT_EQ(m_store.Open(nullptr), 0);
    EXPECT_FALSE(m_store.IsOpen());
    BITMAPHANDLE bitmap = MakeBitmap(2, 2, [](int, int, int) { return std::uint8_t(1); });
    // Every operation on a closed store answers 1.
    EXPECT_EQ(m_store.PutThumbnail(nullptr, &bitmap, m_photo, nullptr, 0), 1);
    BITMAPHANDLE loaded {};
    EXPECT_EQ(m_store.LoadThumbnail(m_photo, &loaded), 1);
    BYTE flag = 0;
    EXPECT_EQ(m_store.GetNoPreviewFlag(m_photo, &flag), 1);
    L_FreeBitmap(&bitmap);

    // Opening an open store keeps one handle and one index.
    ASSERT_EQ(m_store.Open(zoltThumbDatabase::kStorePath), 1);
    // Opening again while open still succeeds and leaves the store open.
    ASSERT_EQ(m_store.Open(zoltThumbDatabase::kStorePath), 1);
    EXPECT_TRUE(m_store.IsOpen());
}

TEST_F(ThumbnailTest, IndexFileWithNoEntriesOrDamageLoadsEmpty)
{
    zoltThumbIndex index;
    // Load appends .idx to the path: a missing file answers 0, while a file with a count of 0
    // answers 1.
    EXPECT_EQ(index.Load("..\\Common Files\\Missing"), 0);
    ASSERT_TRUE(m_temp.WriteFile("C/Program Files/Tarvik/Common Files/Empty.idx", testkit::Hex("00000000")));
    EXPECT_EQ(index.Load("..\\Common Files\\Empty"), 1);
    // Bad.idx claims 5 entries, but its first path has length 3 and only two bytes follow; Load
    // still answers 1 but keeps no entries.
    ASSERT_TRUE(m_temp.WriteFile("C/Program Files/Tarvik/Common Files/Bad.idx", testkit::Hex("05000000 03 61 62")));
    EXPECT_EQ(index.Load("..\\Common Files\\Bad"), 1);
    EXPECT_EQ(index.GetCount(), 0);
}

TEST_F(ThumbnailTest, TheProgramsStoreIsOpenFromItsFirstUse)
{
    // The first use comes after the program has made its own folder the current one.
    zoltThumbDatabase& store = TheThumbDatabase();
    // The first use opened the store at kStorePath and created its file; later calls return the
    // same object.
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.GetPath(), zoltThumbDatabase::kStorePath);
    EXPECT_TRUE(std::filesystem::exists(HostStore()));
    EXPECT_EQ(&TheThumbDatabase(), &store);
    store.Close(); // nothing left open for the end of the test program
    // Nothing was listed: no index is written.
    EXPECT_FALSE(std::filesystem::exists(m_temp / "C/Program Files/Tarvik/Common Files/Thumbs.idx"));
    EXPECT_FALSE(std::filesystem::exists(m_temp / "C/Program Files/Tarvik/Common Files/Thumbs.idx.journal"));
}

TEST_F(ThumbnailTest, AStoreThatWouldBeWrittenOutsideItsDriveIsNotOpened)
{
    // The store is written through its path: links that lead off the drive are refused, for the
    // store itself and for a folder on the way, and for the empty store made by Empty.
    std::filesystem::path const outside = m_temp / "outside";
    // C:\Pics\Thumbs.zydb is a link to a file outside the drive, and C:\Away is a folder link
    // leading outside; opening through either fails and creates nothing there.
    std::filesystem::create_directories(outside);
    std::filesystem::create_symlink(outside / "Thumbs.zydb", Host("C:\\Pics\\Thumbs.zydb"));
    std::filesystem::create_directory_symlink(outside, Host("C:\\Away"));
    EXPECT_EQ(m_store.Open("C:\\Pics\\Thumbs.zydb"), 0);
    EXPECT_EQ(m_store.Open("C:\\Away\\Thumbs.zydb"), 0);
    EXPECT_FALSE(m_store.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(outside / "Thumbs.zydb"));

    // An ordinary store in the same folder opens; after closing, its file is replaced by a link
    // leading outside.
    ASSERT_EQ(m_store.Open("C:\\Pics\\Store.zydb"), 1);
    m_store.Close();
    std::filesystem::remove(Host("C:\\Pics\\Store.zydb"));
    std::filesystem::create_symlink(outside / "Store.zydb", Host("C:\\Pics\\Store.zydb"));
    // Empty must not write through that link: nothing is created outside, and the store is left
    // closed.
    m_store.Empty();
    EXPECT_FALSE(std::filesystem::exists(outside / "Store.zydb"));
    EXPECT_FALSE(m_store.IsOpen());
}

} // namespace

} // namespace zolt::test
