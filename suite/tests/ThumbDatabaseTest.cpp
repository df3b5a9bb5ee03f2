// The browser's side of the thumbnail store: a preview is found by its file's path whatever key it
// lies under (another program numbered the files, or another writer wrote the store), a key given
// to a second file never shows the second file's picture on the first, a preview made before its
// file was written again shows on it no more, and on a full disk every preview the writer said it
// stored is read back.
#include "fslib/PlatformTypes.h"

#include "SecondProgramFixture.h"

#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbDatabase.h"
#include "suite/thumbs/ThumbIndex.h"
#include "suite/thumbs/ThumbPicture.h"
#include "suite/thumbs/ThumbRecord.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/LeadToolsLib.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Files.h"
#include "platform/win32/testing/TempDrive.h"
#include "testkit/SeededRandom.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <gdbm.h>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using win32::test::TempDrive;

namespace {

constexpr std::array<const char*, 3> kPreviewedDocs { "C:\\Docs\\a.txt", "C:\\Docs\\b.txt", "C:\\Docs\\c.txt" };

class ThumbDatabaseTest : public SecondProgramFixture {
protected:
    void SetUp() override
    {
        SecondProgramFixture::SetUp();
        for (const char* name : { "a.txt", "b.txt", "c.txt" })
            TempDrive::WriteHostFile(m_drive.C() + "/Docs/" + name, name);
        // One plain colour each (red, green, blue), as the store keeps it: 16 bits per pixel.
        for (std::size_t i = 0; i < m_pictures.size(); ++i) {
            BITMAPHANDLE& picture = m_pictures[i];
            ASSERT_EQ(L_CreateBitmap(&picture, 0, 16, 12, 24, ORDER_BGR, nullptr, 0), IMG_SUCCESS);
            std::vector<std::uint8_t> row(16 * 3, 0);
            for (std::size_t x = 0; x < 16; ++x)
                row[x * 3 + (2 - i)] = 255;
            for (int y = 0; y < 12; ++y)
                L_PutBitmapRow(&picture, row.data(), y, std::uint32_t(row.size()));
            ASSERT_EQ(L_ColorResBitmap(&picture, &picture, 16, 0x10002, nullptr, nullptr, 0, nullptr), IMG_SUCCESS);
        }
    }
    void TearDown() override
    {
        for (BITMAPHANDLE& picture : m_pictures)
            L_FreeBitmap(&picture);
    }

    std::string Common(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Common Files/" + name; }

    // A tree read anew (no database file is kept between them), so that its keys are given again.
    std::unique_ptr<FileSystemRoot> FreshTree()
    {
        std::filesystem::remove(Common("FileSystem.zydb"));
        FileSystemRoot::ForgetFirstRoot();
        auto root = std::make_unique<FileSystemRoot>(kListDrives, suite::kFileSystemDatabase.base);
        root->EndWithoutSaving();
        return root;
    }
    static CFileElement* Element(FileSystemRoot& root, const char* path)
    {
        CFileElement* element = nullptr;
        EXPECT_EQ(root.FindPath(path, element), 0) << path;
        return element;
    }

    // Which of the pictures the store shows for the element; none when it shows nothing.
    std::optional<std::size_t> Shown(zoltThumbDatabase& store, CFileElement* element)
    {
        BITMAPHANDLE loaded {};
        if (store.LoadThumbnail(element, &loaded) != 0)
            return std::nullopt;
        std::optional<std::size_t> shown;
        for (std::size_t i = 0; i < m_pictures.size(); ++i) {
            if (Rows(loaded) == Rows(m_pictures[i]))
                shown = i;
        }
        L_FreeBitmap(&loaded);
        EXPECT_TRUE(shown) << "a picture that was never stored";
        return shown;
    }
    static std::vector<std::uint8_t> Rows(const BITMAPHANDLE& bitmap)
    {
        std::vector<std::uint8_t> out;
        std::vector<std::uint8_t> row(std::size_t(bitmap.bytesPerLine));
        for (int y = 0; y < bitmap.height; ++y) {
            L_GetBitmapRow(&bitmap, row.data(), y, std::uint32_t(row.size()));
            out.insert(out.end(), row.begin(), row.end());
        }
        return out;
    }

    // The store as another writer of the format leaves it: each path's picture under the key given.
    void WriteStore(const std::vector<std::pair<std::string, std::uint32_t>>& listed)
    {
        GDBM_FILE store = gdbm_open(Common("Thumbs.zydb").c_str(), 512, GDBM_NEWDB, 0664, nullptr);
        ASSERT_NE(store, nullptr);
        zoltThumbIndex index;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            auto const dib = suite::ReducedThumbDib(&m_pictures[i], nullptr, nullptr, 65536, false);
            ASSERT_TRUE(dib);
            suite::ThumbHeader header;
            header.id = listed[i].second;
            header.compressed = 1;
            // Made from the file as it is.
            WIN32_FIND_DATA file {};
            HANDLE const search = FindFirstFile(listed[i].first.c_str(), &file);
            ASSERT_NE(search, INVALID_HANDLE_VALUE) << listed[i].first;
            FindClose(search);
            header.writeTime = file.ftLastWriteTime;
            std::vector<std::uint8_t> record = suite::BuildThumbRecord(header, *dib);
            ZyRecordKey key = suite::ThumbKey(header.id);
            ASSERT_EQ(gdbm_store(store, datum { key.data(), int(key.size()) },
                          datum { reinterpret_cast<char*>(record.data()), int(record.size()) }, GDBM_REPLACE),
                0);
            index.Add(listed[i].first, header.id);
        }
        gdbm_close(store);
        ASSERT_EQ(index.Save(suite::kThumbStore.base), 0);
    }

    std::array<BITMAPHANDLE, 3> m_pictures {};
};

TEST_F(ThumbDatabaseTest, APreviewIsFoundByItsPathWhateverKeyItLiesUnder)
{
    auto root = FreshTree();
    std::array<std::uint32_t, 3> own {};
    for (std::size_t i = 0; i < own.size(); ++i)
        own[i] = std::uint32_t(Element(*root, kPreviewedDocs[i])->GetKey());
    struct Case {
        const char* what;
        std::array<std::uint32_t, 3> keys;
    };
    Case const cases[] {
        { "the keys the browser gives them", own },
        // Another program read the folder first and numbered its files in another order.
        { "the keys given in another order", { own[1], own[2], own[0] } },
        // Another writer's store, with keys this database never gave.
        { "keys the database does not know", { 0x7000'0001, 0x7000'0002, 0x7000'0003 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStore({ { kPreviewedDocs[0], c.keys[0] }, { kPreviewedDocs[1], c.keys[1] }, { kPreviewedDocs[2], c.keys[2] } });
        zoltThumbDatabase reader;
        ASSERT_EQ(reader.Open(zoltThumbDatabase::kStorePath), 1);
        for (std::size_t i = 0; i < kPreviewedDocs.size(); ++i) {
            CFileElement* element = Element(*root, kPreviewedDocs[i]);
            EXPECT_EQ(Shown(reader, element), i) << kPreviewedDocs[i];
            BYTE flag = 9;
            EXPECT_EQ(reader.GetNoPreviewFlag(element, &flag), 0);
            EXPECT_EQ(flag, 0);
        }
    }
}

// A run whose keys were given again (another program's numbering, a run killed before it saved
// its database) stores a second file's picture under a key a first file's preview lies under:
// the first file shows none from then on, also when the writer was killed before it closed.
TEST_F(ThumbDatabaseTest, AKeyGivenToASecondFileNeverShowsItsPictureOnTheFirst)
{
    for (bool const killed : { false, true }) {
        SCOPED_TRACE(killed ? "writer killed before it closed" : "writer closed");
        for (const char* name : { "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            std::filesystem::remove(Common(name));
        auto first = FreshTree();
        CFileElement* a = Element(*first, kPreviewedDocs[0]);
        {
            zoltThumbDatabase writer;
            ASSERT_EQ(writer.Open(zoltThumbDatabase::kStorePath), 1);
            ASSERT_EQ(writer.PutThumbnail(nullptr, &m_pictures[0], a, nullptr, 0), 0);
        }
        // a.txt renamed, the next tree gives the key a.txt had to another of the folder's files.
        std::filesystem::rename(m_drive.C() + "/Docs/a.txt", m_drive.C() + "/Docs/z.txt");
        auto second = FreshTree();
        CFileElement* b = nullptr;
        for (const char* path : { "C:\\Docs\\b.txt", "C:\\Docs\\c.txt", "C:\\Docs\\letter.txt", "C:\\Docs\\z.txt" }) {
            if (CFileElement* other = Element(*second, path); other->GetKey() == a->GetKey())
                b = other;
        }
        std::filesystem::rename(m_drive.C() + "/Docs/z.txt", m_drive.C() + "/Docs/a.txt");
        ASSERT_NE(b, nullptr) << "no file got the key again";
        if (killed) {
            pid_t const child = fork();
            if (child == 0) {
                auto* writer = new zoltThumbDatabase; // never closed: the process ends as kill -9 ends it
                _exit(writer->Open(zoltThumbDatabase::kStorePath) == 1
                            && writer->PutThumbnail(nullptr, &m_pictures[1], b, nullptr, 0) == 0
                        ? 0
                        : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        } else {
            zoltThumbDatabase writer;
            ASSERT_EQ(writer.Open(zoltThumbDatabase::kStorePath), 1);
            ASSERT_EQ(writer.PutThumbnail(nullptr, &m_pictures[1], b, nullptr, 0), 0);
        }

        zoltThumbDatabase reader;
        ASSERT_EQ(reader.Open(zoltThumbDatabase::kStorePath), 1);
        EXPECT_EQ(Shown(reader, b), 1u);
        EXPECT_EQ(Shown(reader, a), std::nullopt);
        BYTE flag = 0;
        EXPECT_EQ(reader.GetNoPreviewFlag(a, &flag), 1);
    }
}

// A preview shows only on the file it was made from, as that file is now: once the file has been
// written again (to the 100 ns the record keeps), or moved away and another written under its
// name, the preview is none of its own, for the picture and the no-preview flag alike, although
// the tree still holds the times its folder was read with. Made again then, the new preview shows.
TEST_F(ThumbDatabaseTest, APreviewMadeBeforeItsFileWasWrittenAgainIsNotShown)
{
    enum class Change { None,
        WrittenAgain,
        Replaced };
    struct Case {
        const char* what;
        const char* name;
        Change change;
    };
    Case const cases[] {
        { "a document left as it was", "note3.txt", Change::None },
        { "a document written again, 100 ns later", "note3.txt", Change::WrittenAgain },
        { "a document moved away, another written under its name", "note3.txt", Change::Replaced },
        { "a picture left as it was", "photo.png", Change::None },
        { "a picture written again, 100 ns later", "photo.png", Change::WrittenAgain },
        { "a picture moved away, another written under its name", "photo.png", Change::Replaced },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : { "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            std::filesystem::remove(Common(name));
        std::string const host = m_drive.C() + "/Docs/" + c.name;
        std::string const path = std::string("C:\\Docs\\") + c.name;
        std::filesystem::remove(host + ".moved");
        TempDrive::WriteHostFile(host, "as the preview was made");
        // A day ago, so that no write of this test falls on the same time by chance.
        auto const made = std::filesystem::last_write_time(host) - std::chrono::hours(24);
        std::filesystem::last_write_time(host, made);
        auto root = FreshTree();
        CFileElement* element = Element(*root, path.c_str());
        {
            zoltThumbDatabase writer;
            ASSERT_EQ(writer.Open(zoltThumbDatabase::kStorePath), 1);
            ASSERT_EQ(writer.PutThumbnail(nullptr, &m_pictures[0], element, nullptr, 0), 0);
        }
        switch (c.change) {
        case Change::None:
            break;
        case Change::WrittenAgain:
            TempDrive::WriteHostFile(host, "written again");
            std::filesystem::last_write_time(host, made + std::chrono::nanoseconds(100));
            break;
        case Change::Replaced:
            std::filesystem::rename(host, host + ".moved");
            TempDrive::WriteHostFile(host, "short");
            break;
        }

        zoltThumbDatabase reader;
        ASSERT_EQ(reader.Open(zoltThumbDatabase::kStorePath), 1);
        bool const same = c.change == Change::None;
        EXPECT_EQ(Shown(reader, element), same ? std::optional<std::size_t>(0) : std::nullopt);
        BYTE flag = 9;
        EXPECT_EQ(reader.GetNoPreviewFlag(element, &flag), same ? 0 : 1);
        // Made again from the file as it is now, after the look that found none.
        ASSERT_EQ(reader.PutThumbnail(nullptr, &m_pictures[1], element, nullptr, 0), 0);
        EXPECT_EQ(Shown(reader, element), 1u);
    }
}

// The disk fills while the browser stores the pictures it renders: it stops storing while a reserve
// is left, and what it said it stored reads back after Close, also when the index could not be
// saved then (the journal lists it) and when the writer's files are held to a size limit.
TEST_F(ThumbDatabaseTest, OnAFullDiskEveryPreviewTheWriterSaidItStoredReadsBack)
{
    constexpr int kFiles = 40;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        std::string const name = "p" + std::to_string(i) + ".txt";
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/" + name, name);
        paths.push_back("C:\\Docs\\" + name);
    }
    // Noise does not deflate: each record takes about 128 KB.
    BITMAPHANDLE noise {};
    ASSERT_EQ(L_CreateBitmap(&noise, 0, 256, 256, 24, ORDER_BGR, nullptr, 0), IMG_SUCCESS);
    testkit::SeededRandom random(7);
    std::vector<std::uint8_t> row(256 * 3);
    for (int y = 0; y < 256; ++y) {
        for (std::uint8_t& byte : row)
            byte = std::uint8_t(random.Next64());
        L_PutBitmapRow(&noise, row.data(), y, std::uint32_t(row.size()));
    }
    constexpr std::uint64_t kRoom = 3 * 1024 * 1024;
    // Stores every file's preview; whether each was stored.
    auto const storeAll = [&](zoltThumbDatabase& writer, FileSystemRoot& root) {
        std::vector<bool> stored;
        for (const std::string& path : paths)
            stored.push_back(writer.PutThumbnail(nullptr, &noise, Element(root, path.c_str()), nullptr, 0) == 0);
        return stored;
    };

    enum class Disk { IndexNotSaved,
        FileSizeLimit };
    for (Disk const disk : { Disk::IndexNotSaved, Disk::FileSizeLimit }) {
        SCOPED_TRACE(disk == Disk::IndexNotSaved ? "no room to save the index at Close" : "a file-size limit");
        for (const char* name : { "Thumbs.zydb", "Thumbs.idx", "Thumbs.idx.journal" })
            std::filesystem::remove(Common(name));
        auto root = FreshTree();
        std::vector<bool> stored;
        if (disk == Disk::IndexNotSaved) {
            zoltThumbDatabase writer;
            ASSERT_EQ(writer.Open(zoltThumbDatabase::kStorePath), 1);
            // A disk of kRoom bytes, which the store's files fill.
            writer.freeSpace = [&]() -> std::optional<std::uint64_t> {
                std::uint64_t used = 0;
                for (const char* name : { "Thumbs.zydb", "Thumbs.idx.journal" })
                    used += TempDrive::HostExists(Common(name)) ? std::filesystem::file_size(Common(name)) : 0;
                return used < kRoom ? kRoom - used : 0;
            };
            stored = storeAll(writer, *root);
            win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
            EXPECT_EQ(writer.Close(), 1);
            win32::ClearFileFaults();
        } else {
            int report[2];
            ASSERT_EQ(pipe(report), 0);
            pid_t const child = fork();
            if (child == 0) {
                rlimit const held { kRoom, kRoom };
                setrlimit(RLIMIT_FSIZE, &held);
                // A write past the limit fails with EFBIG, as one on a full disk fails with ENOSPC.
                signal(SIGXFSZ, SIG_IGN);
                zoltThumbDatabase writer;
                if (writer.Open(zoltThumbDatabase::kStorePath) != 1)
                    _exit(1);
                for (bool const one : storeAll(writer, *root)) {
                    char const byte = one ? 1 : 0;
                    if (write(report[1], &byte, 1) != 1)
                        _exit(1);
                }
                _exit(writer.Close() == 0 ? 0 : 2);
            }
            close(report[1]);
            char byte = 0;
            while (read(report[0], &byte, 1) == 1)
                stored.push_back(byte != 0);
            close(report[0]);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
            ASSERT_EQ(stored.size(), std::size_t(kFiles));
        }
        int const storedCount = int(std::count(stored.begin(), stored.end(), true));
        EXPECT_GT(storedCount, 0);
        EXPECT_LT(storedCount, kFiles) << "the disk never filled";

        zoltThumbDatabase reader;
        ASSERT_EQ(reader.Open(zoltThumbDatabase::kStorePath), 1);
        for (int i = 0; i < kFiles; ++i) {
            BITMAPHANDLE loaded {};
            EXPECT_EQ(reader.LoadThumbnail(Element(*root, paths[std::size_t(i)].c_str()), &loaded) == 0, stored[std::size_t(i)])
                << paths[std::size_t(i)];
            L_FreeBitmap(&loaded);
        }
    }
    L_FreeBitmap(&noise);
}

} // namespace
