// The preview generator's store writer against the suite's reader: the record bytes, the name
// index on disk after every change, cleaning, and a store or index damaged on disk.
#include "fslib/PlatformTypes.h"

#include "StoreFixture.h"
#include "pixmill/ZyThumbnail.h"

#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbDatabase.h"
#include "suite/thumbs/ThumbRecord.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"
#include "platform/win32/WholeFile.h"
#include "platform/win32/testing/TempDrive.h"
#include "testkit/Golden.h"
#include "testkit/SeededRandom.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gdbm.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using win32::test::TempDrive;

namespace {

class ZyThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TARVIK_DISPLAY", "headless", 1);
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        std::filesystem::create_directories(m_drive.C() + "/Docs");
        for (const char* name : { "Letter.txt", "Notes.txt", "Plan.txt" })
            TempDrive::WriteHostFile(m_drive.C() + "/Docs/" + name, name);
        FileSystemRoot::ForgetFirstRoot();
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"));
        m_root = std::make_unique<FileSystemRoot>(kListDrives, suite::kFileSystemDatabase.base);
    }

    CFileElement* Element(const char* path)
    {
        CFileElement* element = nullptr;
        EXPECT_EQ(m_root->FindPath(path, element), 0) << path;
        return element;
    }

    std::string Common(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Common Files/" + name; }

    // The index as the browser would load it from the disk (the index file and its journal).
    std::vector<std::uint8_t> IndexOnDisk() const
    {
        zoltThumbIndex loaded;
        loaded.Load(suite::kThumbStore.base);
        return loaded.SaveToBytes();
    }

    TempDrive m_drive;
    std::unique_ptr<FileSystemRoot> m_root;
};

// The tests move the current folder onto their drive.
std::filesystem::path Fixture(const char* name)
{
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

// A 512 x 512 16-bit DIB of random bytes: the overhead of its deflated blocks outgrows what the
// zero bytes around it save, so the stream would not fit in the record's own size.
std::vector<std::uint8_t> NoiseDib()
{
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = 512;
    header.biHeight = 512;
    header.biPlanes = 1;
    header.biBitCount = 16;
    std::vector<std::uint8_t> dib(sizeof header + 512 * 512 * 2);
    std::memcpy(dib.data(), &header, sizeof header);
    testkit::SeededRandom random(9);
    for (std::size_t i = sizeof header; i < dib.size(); ++i)
        dib[i] = std::uint8_t(random.Next());
    return dib;
}

// The header words of a record, written out: magic, key, full size, stored size, flag, colours,
// size setting, file time, caller flag.
std::vector<std::uint8_t> ExpectedHeader(std::uint32_t key, std::uint32_t full, std::uint32_t stored,
    std::uint32_t compressed, FILETIME time, std::uint8_t caller)
{
    suite::ThumbHeader header;
    header.id = key;
    header.fullSize = full;
    header.storedSize = stored;
    header.compressed = compressed;
    header.writeTime = time;
    header.noPreview = caller;
    auto const bytes = suite::WriteThumbHeader(header);
    return { bytes.begin(), bytes.end() };
}

TEST_F(ZyThumbnailTest, RecordsAreByteExactPlainCompressedAndFallingBackToPlain)
{
    ZyThumbnail store;
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    store.colours = 65536;
    struct Case {
        int compression;
        bool noisy;
        int caller;
        std::uint32_t expectedFlag;
    };
    for (Case const c : { Case { 0, false, 0, 0 }, Case { 1, false, 1, 1 }, Case { 1, true, 0, 0 } }) {
        SCOPED_TRACE(testing::Message() << "compression " << c.compression << " noisy " << c.noisy);
        store.compression = c.compression;
        CFileElement* letter = Element("C:\\Docs\\Letter.txt");
        std::vector<std::uint8_t> dib;
        if (c.noisy) {
            dib = NoiseDib();
            ASSERT_EQ(store.StoreDib(std::uint32_t(letter->GetKey()), "C:\\Docs\\Letter.txt", letter->GetWriteTime(), dib, c.caller), 0);
        } else {
            BITMAPHANDLE picture = pixmill_test::SeededPicture(7, 5, 3, false);
            dib = pixmill_test::PictureDib(picture);
            ASSERT_EQ(store.Store(nullptr, &picture, letter, nullptr, 0, c.caller), 0);
            L_FreeBitmap(&picture);
            // 5 x 3 at 16 bits: rows of 12 bytes (10 padded to a word).
            EXPECT_EQ(dib.size(), 40u + 36u);
        }

        std::uint32_t const key = std::uint32_t(letter->GetKey());
        auto const record = store.FetchRecord(key);
        ASSERT_TRUE(record);
        std::uint32_t const full = std::uint32_t(40 + dib.size() + 44);
        std::uint32_t const stored = c.expectedFlag ? std::uint32_t(record->size() - 40) : full;
        auto const header = ExpectedHeader(key, full, stored, c.expectedFlag, letter->GetWriteTime(), std::uint8_t(c.caller));
        EXPECT_TRUE(testkit::CompareBytes(header, std::span(*record).first(40)));
        EXPECT_EQ(record->at(20), 0x00); // 65536 = 00 00 01 00
        EXPECT_EQ(record->at(22), 0x01);
        EXPECT_EQ(record->at(24), 0x00); // 256 = 00 01 00 00
        EXPECT_EQ(record->at(25), 0x01);
        if (c.expectedFlag == 0) {
            ASSERT_EQ(record->size(), full);
            EXPECT_TRUE(testkit::CompareBytes(dib, std::span(*record).subspan(40, dib.size())));
            EXPECT_EQ(std::count(record->end() - 44, record->end(), 0), 44);
        } else {
            EXPECT_LT(record->size(), full);
        }
        // Whatever form it took, the reader gets the DIB back.
        auto const decoded = suite::DecodeThumbRecord(*record);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(testkit::CompareBytes(dib, suite::ThumbDib(*decoded)));
    }
}

TEST_F(ZyThumbnailTest, ThePlainRecordOfAFixedPictureMatchesItsGoldenBytes)
{
    ZyThumbnail store;
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    store.colours = 65536;
    BITMAPHANDLE picture = pixmill_test::SeededPicture(3, 4, 2, false);
    auto const dib = pixmill_test::PictureDib(picture);
    L_FreeBitmap(&picture);
    ASSERT_EQ(store.StoreDib(0x2a, "C:\\Docs\\Plan.txt", FILETIME { 0x89abcdef, 0x01234567 }, dib, 1), 0);
    store.compression = 1;
    ASSERT_EQ(store.StoreDib(0x2b, "C:\\Docs\\Notes.txt", FILETIME { 0x89abcdef, 0x01234567 }, dib, 0), 0);
    EXPECT_TRUE(testkit::CompareGolden(Fixture("plain_record.bin"), *store.FetchRecord(0x2a)));
    EXPECT_TRUE(testkit::CompareGolden(Fixture("compressed_record.bin"), *store.FetchRecord(0x2b)));
}

TEST_F(ZyThumbnailTest, TheBrowsersReaderGetsTheSameDibBack)
{
    CFileElement* notes = Element("C:\\Docs\\Notes.txt");
    CFileElement* plan = Element("C:\\Docs\\Plan.txt");
    BITMAPHANDLE picture = pixmill_test::SeededPicture(11, 64, 64, false);
    auto const dib = pixmill_test::PictureDib(picture);
    {
        ZyThumbnail store;
        ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
        store.compression = 1;
        store.colours = 65536;
        ASSERT_EQ(store.Store(nullptr, &picture, notes, nullptr, 0, 1), 0);
        ASSERT_EQ(store.Store(nullptr, &picture, plan, nullptr, 0, 1), 0);
    }
    L_FreeBitmap(&picture);

    zoltThumbDatabase reader;
    ASSERT_EQ(reader.Open(zoltThumbDatabase::kStorePath), 1);
    BITMAPHANDLE loaded {};
    ASSERT_EQ(reader.LoadThumbnail(notes, &loaded), 0);
    EXPECT_TRUE(testkit::CompareBytes(dib, pixmill_test::PictureDib(loaded)));
    L_FreeBitmap(&loaded);
    BYTE flag = 0;
    ASSERT_EQ(reader.GetNoPreviewFlag(notes, &flag), 0);
    EXPECT_EQ(flag, 1);

    // Another path listed under the key (by a run whose keys were given again): one key's record
    // is never shown on two files, and the file listed before shows none.
    reader.Index().Add("C:\\Docs\\Notes.txt", std::uint32_t(plan->GetKey()));
    EXPECT_EQ(reader.LoadThumbnail(plan, &loaded), 1);
    EXPECT_EQ(reader.GetNoPreviewFlag(plan, &flag), 1);
}

TEST_F(ZyThumbnailTest, TheIndexOnDiskEqualsTheMapAfterEveryAddAndRemove)
{
    ZyThumbnail store;
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    BITMAPHANDLE picture = pixmill_test::SeededPicture(5, 8, 8, false);
    auto const dib = pixmill_test::PictureDib(picture);
    L_FreeBitmap(&picture);
    std::string const longPath = "C:\\Docs\\" + std::string(300, 'x') + ".txt";
    struct Step {
        std::string path;
        std::uint32_t key;
    };
    // The second and third differ only in case: one entry, the later key.
    for (Step const& step : { Step { "C:\\Docs\\Letter.txt", 1 }, Step { "C:\\Docs\\Notes.txt", 2 },
             Step { "c:\\DOCS\\notes.TXT", 3 }, Step { longPath, 4 } }) {
        ASSERT_EQ(store.StoreDib(step.key, step.path, FILETIME {}, dib, 0), 0);
        EXPECT_EQ(IndexOnDisk(), store.Index().SaveToBytes()) << step.path;
    }
    EXPECT_EQ(store.Index().GetCount(), 3);
    std::uint32_t key = 0;
    ASSERT_EQ(store.Index().Lookup("C:\\Docs\\Notes.txt", key), 0);
    EXPECT_EQ(key, 3u);

    // A writer killed in the middle of a journal entry leaves the entries before it.
    {
        std::ofstream torn(Common("Thumbs.idx.journal"), std::ios::app | std::ios::binary);
        torn.write("\x30\x00\x00\x00c:\\do", 9);
    }
    EXPECT_EQ(IndexOnDisk(), store.Index().SaveToBytes());

    EXPECT_EQ(store.Index().Remove("C:\\DOCS\\LETTER.TXT"), 0);
    EXPECT_EQ(store.Index().Remove("C:\\Docs\\Letter.txt"), 1);
    store.Close();
    EXPECT_EQ(store.Index().GetCount(), 0);
    EXPECT_FALSE(TempDrive::HostExists(Common("Thumbs.idx.journal"))); // saved whole
    zoltThumbIndex reread;
    ASSERT_EQ(reread.Load(suite::kThumbStore.base), 0);
    EXPECT_EQ(reread.GetCount(), 2);
    EXPECT_EQ(reread.Lookup(longPath, key), 0);
    EXPECT_EQ(key, 4u);
}

TEST_F(ZyThumbnailTest, RemoveRedundantDeletesExactlyTheRecordsOfUnknownKeys)
{
    class CountingProgress : public ThumbnailProgress {
    public:
        void SetRange(int high) override { range = high; }
        void Step() override { ++steps; }
        void ClearLowerCounter() override { cleared = true; }
        int range = -1;
        int steps = 0;
        bool cleared = false;
    };
    ZyThumbnail store;
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    BITMAPHANDLE picture = pixmill_test::SeededPicture(5, 8, 8, false);
    auto const dib = pixmill_test::PictureDib(picture);
    L_FreeBitmap(&picture);
    std::vector<std::uint32_t> known;
    for (const char* path : { "C:\\Docs\\Letter.txt", "C:\\Docs\\Notes.txt", "C:\\Docs\\Plan.txt" }) {
        CFileElement* element = Element(path);
        known.push_back(std::uint32_t(element->GetKey()));
        ASSERT_EQ(store.StoreDib(known.back(), path, FILETIME {}, dib, 0), 0);
    }
    std::uint32_t const gone1 = m_root->GetNextFreeKey() + 10, gone2 = gone1 + 1;
    ASSERT_EQ(store.StoreDib(gone1, "C:\\Old\\a.txt", FILETIME {}, dib, 0), 0);
    ASSERT_EQ(store.StoreDib(gone2, "C:\\Old\\b.txt", FILETIME {}, dib, 0), 0);
    // A record too short to name its element goes too.
    GDBM_FILE raw = nullptr;
    store.Close();
    raw = gdbm_open(Common("Thumbs.zydb").c_str(), 512, GDBM_WRITER, 0664, nullptr);
    ASSERT_NE(raw, nullptr);
    ZyRecordKey stub = suite::ThumbKey(known[0] + 1000);
    char shortRecord[3] = { 'B', 'I', 'D' };
    ASSERT_EQ(gdbm_store(raw, datum { stub.data(), 10 }, datum { shortRecord, 3 }, GDBM_REPLACE), 0);
    gdbm_close(raw);
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);

    CountingProgress progress;
    ASSERT_EQ(store.RemoveRedundant(*m_root, &progress), 0);
    auto keys = store.RecordKeys();
    std::sort(keys.begin(), keys.end());
    std::sort(known.begin(), known.end());
    EXPECT_EQ(keys, known);
    EXPECT_EQ(progress.range, 6);
    EXPECT_EQ(progress.steps, 6);
    EXPECT_TRUE(progress.cleared);
    // The index keeps its entries; the paths find no record.
    std::uint32_t key = 0;
    EXPECT_EQ(store.Index().Lookup("C:\\Old\\a.txt", key), 0);
    EXPECT_FALSE(store.FetchRecord(key));
    EXPECT_FALSE(store.Reorganise());
    EXPECT_EQ(store.RecordKeys().size(), 3u);
}

TEST_F(ZyThumbnailTest, FetchWriteTimeGivesTheStoredTimeAndNothingForAStrangerOrAClosedStore)
{
    ZyThumbnail store;
    CFileElement* plan = Element("C:\\Docs\\Plan.txt");
    FILETIME time {};
    EXPECT_EQ(store.FetchWriteTime(plan, time), 1);
    BITMAPHANDLE picture = pixmill_test::SeededPicture(5, 8, 8, false);
    EXPECT_EQ(store.Store(nullptr, &picture, plan, nullptr, 0, 0), 1);
    EXPECT_EQ(store.RemoveRedundant(*m_root), 1);
    EXPECT_TRUE(store.Reorganise());

    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    EXPECT_EQ(store.FetchWriteTime(plan, time), 1);
    ASSERT_EQ(store.Store(nullptr, &picture, plan, nullptr, 0, 0), 0);
    ASSERT_EQ(store.FetchWriteTime(plan, time), 0);
    FILETIME const written = plan->GetWriteTime();
    EXPECT_EQ(CompareFileTime(&time, &written), 0);
    // A whole record filed under a key that is not its own (copied there by hand) is nobody's
    // preview: only its id, against the key it was found under, tells.
    store.Close();
    {
        GDBM_FILE raw = gdbm_open(Common("Thumbs.zydb").c_str(), 512, GDBM_WRITER, 0, nullptr);
        ASSERT_NE(raw, nullptr);
        ZyRecordKey own = suite::ThumbKey(std::uint32_t(plan->GetKey()));
        ZyRecordKey other = suite::ThumbKey(999);
        datum const record = gdbm_fetch(raw, datum { own.data(), int(own.size()) });
        ASSERT_NE(record.dptr, nullptr);
        EXPECT_EQ(gdbm_store(raw, datum { other.data(), int(other.size()) }, record, GDBM_REPLACE), 0);
        std::free(record.dptr);
        gdbm_close(raw);
    }
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    ASSERT_EQ(store.Index().Add("C:\\Docs\\Plan.txt", 999), 0);
    ASSERT_TRUE(store.FetchRecord(999));
    EXPECT_EQ(store.FetchWriteTime(plan, time), 1);
    ASSERT_EQ(store.Index().Add("C:\\Docs\\Plan.txt", std::uint32_t(plan->GetKey())), 0);
    EXPECT_EQ(store.FetchWriteTime(plan, time), 0);
    L_FreeBitmap(&picture);
    // Nothing to store from.
    EXPECT_EQ(store.Store(nullptr, nullptr, plan, nullptr, 0, 0), 1);
    EXPECT_EQ(store.Open(""), 0);
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(ZyThumbnailTest, AStoreDamagedOnDiskIsSetAsideAndADamagedIndexRebuiltFromTheStore)
{
    BITMAPHANDLE picture = pixmill_test::SeededPicture(5, 8, 8, false);
    {
        ZyThumbnail store;
        ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
        ASSERT_EQ(store.Store(nullptr, &picture, Element("C:\\Docs\\Letter.txt"), nullptr, 0, 0), 0);
        ASSERT_EQ(store.Store(nullptr, &picture, Element("C:\\Docs\\Notes.txt"), nullptr, 0, 0), 0);
    }
    L_FreeBitmap(&picture);
    TempDrive::WriteHostFile(Common("Thumbs.idx"), std::string("\x05\x00\x00\x00\x40garbage", 12));
    {
        ZyThumbnail store;
        ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
        ASSERT_TRUE(store.IndexNeedsRebuild());
        store.RebuildIndex(*m_root);
        EXPECT_FALSE(store.IndexNeedsRebuild());
        std::uint32_t key = 0;
        ASSERT_EQ(store.Index().Lookup("c:\\docs\\notes.txt", key), 0);
        EXPECT_EQ(key, std::uint32_t(Element("C:\\Docs\\Notes.txt")->GetKey()));
        EXPECT_EQ(IndexOnDisk(), store.Index().SaveToBytes());
    }

    TempDrive::WriteHostFile(Common("Thumbs.zydb"), std::string(4096, '\x5a'));
    ZyThumbnail store;
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    EXPECT_TRUE(store.WasSetAside()); // so that the user can be told
    EXPECT_TRUE(store.RecordKeys().empty());
    EXPECT_EQ(TempDrive::ReadHostFile(Common("Thumbs.zydb.bad")), std::string(4096, '\x5a'));
}

} // namespace

namespace {

// A database started anew gives its keys out again from the start: the store is emptied with it,
// so no preview shows on the file that gets an old key.
TEST_F(ZyThumbnailTest, EmptyingTheStoreLeavesNoRecordAndNoIndexEntryOnDisk)
{
    ZyThumbnail store;
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    BITMAPHANDLE picture = pixmill_test::SeededPicture(5, 8, 8, false);
    ASSERT_EQ(store.Store(nullptr, &picture, Element("C:\\Docs\\Letter.txt"), nullptr, 0, 0), 0);
    ASSERT_EQ(store.Store(nullptr, &picture, Element("C:\\Docs\\Notes.txt"), nullptr, 0, 0), 0);
    L_FreeBitmap(&picture);
    store.Empty();
    EXPECT_TRUE(store.RecordKeys().empty());
    EXPECT_EQ(store.Index().GetCount(), 0);
    EXPECT_EQ(IndexOnDisk(), zoltThumbIndex().SaveToBytes());
    store.Close();
    zoltThumbDatabase reader;
    ASSERT_EQ(reader.Open(zoltThumbDatabase::kStorePath), 1);
    BITMAPHANDLE loaded {};
    EXPECT_EQ(reader.LoadThumbnail(Element("C:\\Docs\\Letter.txt"), &loaded), 1);
}

} // namespace

namespace {

TEST_F(ZyThumbnailTest, CompactionLeavesNoCopyBehindAndOneLeftByAKilledCompactionGoesAtTheNextOpen)
{
    struct Case {
        const char* name;
        bool removed;
    };
    Case const cases[] {
        { "Thumbs.zydb.6gUwNU", true }, // a compaction's copy
        { "Thumbs.zydb.000000", true },
        { "Thumbs.zydb.bad", false }, // a damaged store set aside
        { "Thumbs.zydb.6gUwNUx", false },
        { "Thumbs.zydb.6gU-NU", false },
        { "Other.zydb.6gUwNU", false },
    };
    for (Case const& c : cases)
        TempDrive::WriteHostFile(Common(c.name), "left behind");
    {
        ZyThumbnail store;
        ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    }
    for (Case const& c : cases)
        EXPECT_EQ(TempDrive::HostExists(Common(c.name)), !c.removed) << c.name;

    // No room for the compacted copy: the store is left as it is and no copy is made.
    ZyThumbnail store;
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    for (std::uint32_t key = 1; key <= 40; ++key) {
        BITMAPHANDLE picture = pixmill_test::SeededPicture(key, 64, 64, false);
        ASSERT_EQ(store.StoreDib(key, pixmill_test::KeyPath(key), pixmill_test::KeyTime(key),
                      pixmill_test::PictureDib(picture), 0),
            0);
        L_FreeBitmap(&picture);
    }
    store.freeSpace = [&] { return std::optional<std::uint64_t>(store.StoreFileSize()); };
    EXPECT_TRUE(store.Reorganise());
    // Room for the reserve, but not for the copy beside it as well.
    store.freeSpace = [&] { return std::optional<std::uint64_t>(store.StoreFileSize() + ZyThumbnail::kSpaceReserve - 1); };
    EXPECT_TRUE(store.Reorganise());
    store.freeSpace = nullptr;
    std::size_t files = 0;
    for (auto const& entry : std::filesystem::directory_iterator(m_drive.C() + "/Program Files/Tarvik/Common Files"))
        files += entry.path().filename().string().starts_with("Thumbs.zydb.") ? 1 : 0;
    EXPECT_EQ(files, 3u); // the three that are not a compaction's
    EXPECT_EQ(store.RecordKeys().size(), 40u);
}

} // namespace

namespace {

// A second process holding the store for writing (the browser, another generator): the store is
// neither opened nor taken for damaged, so nothing of it is set aside, and it says it is held.
TEST_F(ZyThumbnailTest, AStoreHeldByAnotherWriterIsNeitherOpenedNorSetAside)
{
    {
        ZyThumbnail store;
        ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
        BITMAPHANDLE picture = pixmill_test::SeededPicture(5, 8, 8, false);
        ASSERT_EQ(store.Store(nullptr, &picture, Element("C:\\Docs\\Letter.txt"), nullptr, 0, 0), 0);
        L_FreeBitmap(&picture);
    }
    std::string const before = TempDrive::ReadHostFile(Common("Thumbs.zydb"));
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t const holder = fork();
    if (holder == 0) {
        close(ready[0]);
        close(release[1]);
        GDBM_FILE held = gdbm_open(Common("Thumbs.zydb").c_str(), 512, GDBM_WRITER, 0, nullptr);
        char const signal = held ? 'y' : 'n';
        if (write(ready[1], &signal, 1) != 1)
            _exit(2);
        char ignored = 0;
        while (read(release[0], &ignored, 1) > 0) { }
        if (held)
            gdbm_close(held);
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    EXPECT_EQ(signal, 'y');

    ZyThumbnail store;
    EXPECT_EQ(store.Open(suite::kThumbStore.file), 0);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.Trouble(), StoreTrouble::Held);
    zoltThumbDatabase browser;
    EXPECT_EQ(browser.Open(zoltThumbDatabase::kStorePath), 0);
    EXPECT_FALSE(browser.IsOpen());
    // Right after: the store is where it was, as it was, and nothing was set aside.
    EXPECT_FALSE(TempDrive::HostExists(Common("Thumbs.zydb.bad")));
    EXPECT_EQ(TempDrive::ReadHostFile(Common("Thumbs.zydb")), before);

    close(release[1]);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    EXPECT_EQ(store.Trouble(), StoreTrouble::None);
    std::uint32_t key = 0;
    ASSERT_EQ(store.Index().Lookup("C:\\Docs\\Letter.txt", key), 0);
    EXPECT_TRUE(store.FetchRecord(key));
}

// A store that cannot be opened for a reason of its own (a folder stands where it goes) says so,
// with the system's reason, instead of seeming merely closed; nothing there is set aside.
TEST_F(ZyThumbnailTest, AStoreThatCannotBeOpenedSaysWhy)
{
    std::filesystem::create_directories(Common("Thumbs.zydb") + "/in the way");
    ZyThumbnail store;
    EXPECT_EQ(store.Open(suite::kThumbStore.file), 0);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.Trouble(), StoreTrouble::Unopened);
    EXPECT_EQ(store.TroubleError(), EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(Common("Thumbs.zydb") + "/in the way"));
    EXPECT_FALSE(TempDrive::HostExists(Common("Thumbs.zydb.bad")));
}

// An index that cannot be written at Close (a folder stands where it goes): the journal stays, so
// that the next reader still finds every path listed.
// Opening the store and only reading it, in either program, writes none of its files: the index
// is saved again only when an entry changed, and a journal nothing was appended to is not left.
TEST_F(ZyThumbnailTest, AStoreNothingChangedInIsLeftAsItWas)
{
    CFileElement* notes = Element("C:\\Docs\\Notes.txt");
    BITMAPHANDLE picture = pixmill_test::SeededPicture(3, 16, 16, false);
    {
        ZyThumbnail store;
        ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
        ASSERT_EQ(store.Store(nullptr, &picture, notes, nullptr, 0, 0), 0);
    }
    L_FreeBitmap(&picture);
    struct Stamp {
        ino_t file;
        std::timespec changed;
    };
    auto const stamps = [&] {
        std::vector<Stamp> out;
        for (const char* name : { "Thumbs.zydb", "Thumbs.idx" }) {
            struct stat file { };
            EXPECT_EQ(stat(Common(name).c_str(), &file), 0) << name;
            out.push_back({ file.st_ino, file.st_mtim });
        }
        return out;
    };
    struct Case {
        const char* what;
        std::function<void()> use;
    };
    Case const cases[] {
        { "the preview generator looks a preview up", [&] {
             ZyThumbnail store;
             ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
             FILETIME time {};
             EXPECT_EQ(store.FetchWriteTime(notes, time), 0);
             EXPECT_FALSE(store.Reorganise());
         } },
        { "the browser shows a preview", [&] {
             zoltThumbDatabase store;
             ASSERT_EQ(store.Open(zoltThumbDatabase::kStorePath), 1);
             BITMAPHANDLE loaded {};
             EXPECT_EQ(store.LoadThumbnail(notes, &loaded), 0);
             L_FreeBitmap(&loaded);
             EXPECT_EQ(store.Close(), 0);
         } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const before = stamps();
        c.use();
        auto const after = stamps();
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].file, before[i].file) << i;
            EXPECT_EQ(after[i].changed.tv_sec, before[i].changed.tv_sec) << i;
            EXPECT_EQ(after[i].changed.tv_nsec, before[i].changed.tv_nsec) << i;
        }
        EXPECT_FALSE(TempDrive::HostExists(Common("Thumbs.idx.journal")));
    }
}

TEST_F(ZyThumbnailTest, AnIndexThatCannotBeSavedAtCloseKeepsItsJournal)
{
    ZyThumbnail store;
    ASSERT_EQ(store.Open(suite::kThumbStore.file), 1);
    BITMAPHANDLE picture = pixmill_test::SeededPicture(5, 8, 8, false);
    auto const dib = pixmill_test::PictureDib(picture);
    L_FreeBitmap(&picture);
    for (std::uint32_t key = 1; key <= 2; ++key)
        ASSERT_EQ(store.StoreDib(key, pixmill_test::KeyPath(key), pixmill_test::KeyTime(key), dib, 0), 0);
    std::filesystem::create_directories(Common("Thumbs.idx") + "/in the way");
    std::string const journal = TempDrive::ReadHostFile(Common("Thumbs.idx.journal"));
    store.Close();
    EXPECT_TRUE(std::filesystem::is_directory(Common("Thumbs.idx")));
    EXPECT_EQ(TempDrive::ReadHostFile(Common("Thumbs.idx.journal")), journal);

    std::filesystem::remove_all(Common("Thumbs.idx"));
    zoltThumbIndex reread;
    reread.Load(suite::kThumbStore.base);
    for (std::uint32_t key = 1; key <= 2; ++key) {
        std::uint32_t listed = 0;
        EXPECT_EQ(reread.Lookup(pixmill_test::KeyPath(key), listed), 0) << key;
        EXPECT_EQ(listed, key);
    }
}

} // namespace
