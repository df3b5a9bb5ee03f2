/*
 * Tests the data store and its parts. They cover the record key text, the 20-byte record header
 * and the name-index file format, including how it treats truncated input and duplicate names.
 * They also cover how Get validates each stored record, what Open accepts, when Close rewrites the
 * index, and drive-letter names resolved through the drive table. Most tests write raw store and
 * index files with fixture helpers and then open them with ZyDataStore. In these tests, Open and
 * Get return 1 on success and 0 on failure, while Get returns 0 when found and 1 otherwise.
 */
#include "StoreFixture.h"

#include "rtzy/ZyDataStore.h"

#include "platform/win32/Drives.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ZyRecordKey, IsEightLowerCaseHexDigitsAndTwoZeroBytes)
{
    // 26 is 0x1a, so the key is eight zero-padded lower-case hex digits followed by two zero
    // bytes, ten bytes in all.
    const auto key = ZyDataStore::MakeKey(26);
    EXPECT_EQ(std::string(key.begin(), key.end()), std::string("0000001a\0\0", 10));
    const auto big = ZyDataStore::MakeKey(0xDEADBEEF);
    EXPECT_EQ(std::string(big.begin(), big.end()), std::string("deadbeef\0\0", 10));
    // Keys are values: an earlier key is not overwritten by a later call.
    EXPECT_EQ(key[7], 'a');
}

TEST(ZyRecordHeader, GoldenBytes)
{
    ZyRecordHeader header;
    header.spare = 0x01020304;
    header.fullSize = 0x120;
    header.storedSize = 0x55;
    header.compressed = 1;
    const auto bytes = WriteZyRecordHeader(header);
    // There are four magic bytes, then spare, fullSize, storedSize and compressed as 32-bit
    // little-endian values; spare 0x01020304 therefore appears as 04 03 02 01.
    const std::array<std::uint8_t, 20> expected { 'N', 'G', 'S', 'D', 0x04, 0x03, 0x02, 0x01, 0x20, 0x01, 0x00, 0x00,
        0x55, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00 };
    EXPECT_EQ(bytes, expected);
    const auto read = ReadZyRecordHeader(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->magic, kZyRecordMagic);
    EXPECT_EQ(read->fullSize, 0x120u);
    EXPECT_FALSE(ReadZyRecordHeader(std::span(bytes).first(19)));
}

TEST(ZyNameIndexFile, GoldenBytes)
{
    ZyNameIndex index;
    index.SetAt("wall1", 26);
    index.SetAt("a", 1);
    // The file holds a 32-bit count, then for each entry a one-byte name length, the name and a
    // 32-bit id. "a" comes first although it was added second, so entries are written in name
    // order.
    const std::vector<std::uint8_t> expected { 0x02, 0x00, 0x00, 0x00, // count
        0x01, 'a', 0x01, 0x00, 0x00, 0x00, // "a" -> 1
        0x05, 'w', 'a', 'l', 'l', '1', 0x1A, 0x00, 0x00, 0x00 }; // "wall1" -> 26
    EXPECT_EQ(index.SaveToBytes(), expected);

    ZyNameIndex read;
    ASSERT_TRUE(read.LoadFromBytes(expected));
    std::uint32_t id = 0;
    EXPECT_EQ(read.Lookup("wall1", id), 0);
    EXPECT_EQ(id, 26u);
    EXPECT_EQ(read.Lookup("Wall1", id), 1); // names are case-sensitive
}

TEST(ZyNameIndexFile, MalformedFilesChangeNothing)
{
    ZyNameIndex good;
    good.SetAt("a", 1);
    good.SetAt("bb", 2);
    const auto bytes = good.SaveToBytes();

    // Every shorter prefix of a good file fails; so does a count larger than the entries.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        ZyNameIndex index;
        index.SetAt("kept", 9);
        // The target already holds one entry, and a failed load must leave it there.
        EXPECT_FALSE(index.LoadFromBytes(std::span(bytes).first(length))) << length;
        EXPECT_EQ(index.GetCount(), 1);
    }
    auto huge = bytes;
    // Byte 3 is the count's high byte, so the count becomes 0x7F000002 against two entries.
    huge[3] = 0x7F;
    ZyNameIndex index;
    EXPECT_FALSE(index.LoadFromBytes(huge));
    EXPECT_EQ(index.GetCount(), 0);
}

TEST(ZyNameIndexFile, RepeatedNameKeepsTheLaterId)
{
    // The name "x" appears twice, with ids 5 and then 7.
    const std::vector<std::uint8_t> bytes { 0x02, 0x00, 0x00, 0x00, 0x01, 'x', 0x05, 0x00, 0x00, 0x00, 0x01, 'x', 0x07,
        0x00, 0x00, 0x00 };
    ZyNameIndex index;
    ASSERT_TRUE(index.LoadFromBytes(bytes));
    std::uint32_t id = 0;
    EXPECT_EQ(index.Lookup("x", id), 0);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(index.GetCount(), 1);
}

class DataStoreTest : public testing::Test {
protected:
    // The store's base path without extension; the data file and index add ".zybf" and ".idx".
    std::string Base() const { return m_folder / "Artwork"; }

    void WriteIndex(const std::map<std::string, std::uint32_t>& names)
    {
        ZyNameIndex index;
        for (const auto& [name, id] : names)
            index.SetAt(name, id);
        // Save returns 0 on success and writes the index beside the store's base path.
        ASSERT_EQ(index.Save(Base()), 0);
    }

    TempFolder m_folder;
};

// Each byte is i*7/3 truncated to 8 bits, so the start reads 0, 2, 4, 7, giving a varied payload.
std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 7 / 3);
    return bytes;
}

ZyRecordHeader HeaderOf(const std::vector<std::uint8_t>& record)
{
    // Dereferences without a check, so it is used only on records built by the fixture's writers.
    return *ReadZyRecordHeader(record);
}

std::vector<std::uint8_t> WithHeader(std::vector<std::uint8_t> record, const ZyRecordHeader& header)
{
    const auto head = WriteZyRecordHeader(header);
    // Replaces the first 20 bytes, so the record must be at least a header long.
    std::copy(head.begin(), head.end(), record.begin());
    return record;
}

struct GetCase {
    const char* what;
    std::vector<std::uint8_t> record; // empty: no record stored under the key
    bool found;
};

TEST_F(DataStoreTest, GetChecksEveryRecord)
{
    const auto payload = Pattern(5000);
    const auto compressed = CompressedRecord(payload);
    const auto header = HeaderOf(compressed);

    const auto plain = PlainRecord(payload);
    auto badMagic = plain;
    badMagic[0] = 'X';
    auto truncated = compressed;
    truncated.resize(truncated.size() - 10);
    // The truncated record's storedSize is set to the bytes left after the 20-byte header, so only
    // the cut zlib stream is wrong.
    auto truncatedStream = WithHeader(truncated, [&] {
        auto h = header;
        h.storedSize = std::uint32_t(truncated.size() - 20);
        return h;
    }());
    auto storedTooLong = WithHeader(compressed, [&] {
        auto h = header;
        h.storedSize += 1;
        return h;
    }());
    auto fullTooSmall = WithHeader(compressed, [&] {
        auto h = header;
        h.fullSize = 19;
        return h;
    }());
    auto fullShort = WithHeader(compressed, [&] {
        auto h = header;
        h.fullSize -= 1; // the stream holds one byte more than the room it is given
        return h;
    }());
    auto fullGenerous = WithHeader(compressed, [&] {
        auto h = header;
        h.fullSize = 0xFFFFFFFF; // more room than needed is fine
        return h;
    }());
    // A plain payload under the compressed header, with storedSize matching its length, so only
    // the stream contents are wrong.
    auto notDeflate = WithHeader(PlainRecord(payload), [&] {
        auto h = header;
        h.storedSize = std::uint32_t(payload.size());
        return h;
    }());

    const std::vector<GetCase> cases {
        { "plain", plain, true },
        { "compressed", compressed, true },
        { "empty plain payload", PlainRecord({}), true },
        { "empty compressed payload", CompressedRecord({}), true },
        { "generous full size", fullGenerous, true },
        { "no record under the key", {}, false },
        { "wrong magic", badMagic, false },
        { "shorter than the header", std::vector<std::uint8_t>(plain.begin(), plain.begin() + 19), false },
        { "truncated stream", truncatedStream, false },
        { "stored size past the record", storedTooLong, false },
        { "full size below the header", fullTooSmall, false },
        { "full size one byte short", fullShort, false },
        { "payload that is no zlib stream", notDeflate, false },
    };

    std::map<std::string, std::uint32_t> names;
    std::map<std::uint32_t, std::vector<std::uint8_t>> records;
    // Each case's description is its name, and its id is index plus 100. A case with an empty
    // record gets a name but no record, so the index points at a missing key.
    for (std::uint32_t i = 0; i < cases.size(); ++i) {
        names[cases[i].what] = i + 100;
        if (!cases[i].record.empty())
            records[i + 100] = cases[i].record;
    }
    WriteRawStore(Base(), records);
    WriteIndex(names);

    ZyDataStore store;
    ASSERT_EQ(store.Open(Base(), true), 1);
    // The count includes the name whose record is missing.
    EXPECT_EQ(store.GetNameCount(), int(cases.size()));
    for (const auto& c : cases) {
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        const int result = store.Get(c.what, data, size);
        EXPECT_EQ(result, c.found ? 0 : 1) << c.what;
        if (result != 0)
            continue;
        // Only the two cases whose description starts with "empty" expect zero bytes.
        const std::size_t expectedSize = std::string_view(c.what).starts_with("empty") ? 0 : payload.size();
        EXPECT_EQ(size, expectedSize) << c.what;
        EXPECT_TRUE(std::equal(data, data + size, payload.begin())) << c.what;
        // The buffer Get hands out is released through Free.
        store.Free(data);
    }
    EXPECT_EQ(store.Close(), 0);
}

TEST_F(DataStoreTest, NamesAreCaseSensitiveAndUnknownNamesFail)
{
    WriteRawStore(Base(), { { 26, PlainRecord(Bytes("BM")) } });
    WriteIndex({ { "wall1", 26 } });
    ZyDataStore store;
    ASSERT_EQ(store.Open(Base(), true), 1);
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(store.Get("Wall1", data, size), 1);
    EXPECT_EQ(store.Get("nothing", data, size), 1);
    ASSERT_EQ(store.Get("wall1", data, size), 0);
    EXPECT_EQ(std::string(data, data + size), "BM");
    store.Free(data);
    store.Close();
    // Get fails after Close even for a name that was found before.
    EXPECT_EQ(store.Get("wall1", data, size), 1); // closed
}

TEST_F(DataStoreTest, MissingIndexOpensButEveryGetFails)
{
    // No index file is written, yet the open still succeeds.
    WriteRawStore(Base(), { { 1, PlainRecord(Bytes("x")) } });
    ZyDataStore store;
    ASSERT_EQ(store.Open(Base(), true), 1);
    EXPECT_EQ(store.GetNameCount(), 0);
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(store.Get("x", data, size), 1);
}

TEST_F(DataStoreTest, OpenRejectsBadNamesAndMissingFiles)
{
    ZyDataStore store;
    EXPECT_EQ(store.Open("", true), 0);
    // A name of 259 bytes is the longest taken; one more is refused before the disk is asked. The
    // long folder leaves room for a short file name whatever the temporary folder's own length.
    ASSERT_LT(m_folder.Path().size(), 200u) << "the temporary folder's path is too long for this test";
    // The folder path comes to 239 bytes, which leaves a 19-byte file name. For example, folder
    // 239 plus the slash 1 plus the name 19 gives 259.
    const std::string folder = m_folder / std::string(259 - 20 - m_folder.Path().size() - 1, 'f');
    std::filesystem::create_directories(folder);
    const std::string longest = folder + "/" + std::string(259 - folder.size() - 1, 'n');
    ASSERT_EQ(longest.size(), 259u);
    // A writable open creates the ".zybf" file when none exists.
    EXPECT_EQ(store.Open(longest, false), 1);
    EXPECT_EQ(store.Close(), 0);
    EXPECT_TRUE(std::filesystem::exists(longest + ".zybf"));
    EXPECT_EQ(store.Open(longest + "n", false), 0);
    EXPECT_FALSE(std::filesystem::exists(longest + "n.zybf"));
    EXPECT_EQ(store.Open(Base(), true), 0); // read-only open of a store that does not exist
    // 1024 bytes of one repeated value are written in place of a store file.
    WriteFileBytes(Base() + ".zybf", std::vector<std::uint8_t>(1024, 0x5A));
    EXPECT_EQ(store.Open(Base(), true), 0); // not a gdbm file
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetNameCount(), 1);
    EXPECT_EQ(store.Close(), 0);
}

TEST_F(DataStoreTest, CloseRewritesTheIndexOnlyWhenWritable)
{
    WriteRawStore(Base(), { { 26, PlainRecord(Bytes("x")) } });
    // An index file in another order than the one the map writes.
    const std::vector<std::uint8_t> original { 0x02, 0x00, 0x00, 0x00, 0x01, 'b', 0x02, 0x00, 0x00, 0x00, 0x01, 'a',
        0x01, 0x00, 0x00, 0x00 };
    WriteFileBytes(Base() + ".idx", original);

    {
        ZyDataStore store;
        ASSERT_EQ(store.Open(Base(), true), 1);
        EXPECT_EQ(store.Close(), 0);
        // The read-only close leaves the file byte for byte as it was, in its unsorted order.
        EXPECT_EQ(ReadFileBytes(Base() + ".idx"), original);
    }
    {
        ZyDataStore store;
        ASSERT_EQ(store.Open(Base(), false), 1);
        store.Index().SetAt("c", 3);
        EXPECT_EQ(store.Close(), 0);
        // A writable close empties the in-memory index and writes it back in name order with the
        // added entry.
        EXPECT_EQ(store.Index().GetCount(), 0);
        ZyNameIndex expected;
        expected.SetAt("a", 1);
        expected.SetAt("b", 2);
        expected.SetAt("c", 3);
        EXPECT_EQ(ReadFileBytes(Base() + ".idx"), expected.SaveToBytes());
    }
}

TEST_F(DataStoreTest, WritableCloseReportsAnIndexThatCannotBeWritten)
{
    ZyDataStore store;
    ASSERT_EQ(store.Open(Base(), false), 1);
    // A folder where the index file should go makes the rename fail.
    std::filesystem::create_directory(Base() + ".idx");
    // The folder is given a child so it is not empty.
    std::filesystem::create_directory(Base() + ".idx/keep");
    EXPECT_EQ(store.Close(), 1);
    // The store counts as closed even though Close reported the failure.
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(DataStoreTest, NamesWithADriveLetterGoThroughTheDriveTable)
{
    // The destructor restores the default drive table even when an ASSERT below returns early.
    struct DefaultDrivesAfterwards {
        ~DefaultDrivesAfterwards() { win32::ResetDriveTable(); }
    } defaults;
    // Drive C maps to the temporary folder, so "c:\Artwork" and "C:\Artwork" both resolve to
    // Base().
    win32::SetDriveTable({ win32::DriveInfo { 'C', m_folder.Path(), DRIVE_FIXED, "HARD DISK", 0x1234 } });
    WriteRawStore(Base(), { { 26, PlainRecord(Bytes("BM")) } });
    WriteIndex({ { "wall1", 26 } });
    {
        ZyDataStore store;
        ASSERT_EQ(store.Open("c:\\Artwork", true), 1);
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        ASSERT_EQ(store.Get("wall1", data, size), 0);
        EXPECT_EQ(std::string(data, data + size), "BM");
        store.Free(data);
        EXPECT_EQ(store.Close(), 0);
    }
    {
        ZyDataStore store;
        ASSERT_EQ(store.Open("C:\\Artwork", false), 1);
        store.Index().SetAt("door", 27);
        EXPECT_EQ(store.Close(), 0);
        ZyNameIndex saved;
        saved.Load(Base());
        // The saved index holds "wall1" and the added "door".
        EXPECT_EQ(saved.GetCount(), 2);
    }
    ZyDataStore elsewhere;
    // Drive Q is not in the table, so the open fails.
    EXPECT_EQ(elsewhere.Open("Q:\\Artwork", true), 0); // no such drive
}

}
