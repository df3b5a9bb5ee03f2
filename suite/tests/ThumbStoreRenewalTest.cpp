// The thumbnail store emptied with a file-system database started anew, whether or not another
// program holds the store at that moment.
#include "fslib/PlatformTypes.h"

#include "SecondProgramFixture.h"

#include "suite/layout/CommonFiles.h"
#include "suite/thumbs/ThumbDatabase.h"
#include "suite/thumbs/ThumbStoreRenewal.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/LeadToolsLib.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using win32::test::TempDrive;

namespace {

class ThumbStoreRenewalTest : public SecondProgramFixture {
protected:
    void SetUp() override
    {
        SecondProgramFixture::SetUp();
        m_root = std::make_unique<FileSystemRoot>(kListDrives, suite::kFileSystemDatabase.base);
        ASSERT_EQ(m_root->FindPath("C:\\Docs\\letter.txt", m_letter), 0);
        ASSERT_EQ(L_CreateBitmap(&m_picture, 0, 32, 24, 24, ORDER_BGR, nullptr, 0), IMG_SUCCESS);
    }
    void TearDown() override
    {
        L_FreeBitmap(&m_picture);
        m_root->EndWithoutSaving();
    }

    void StorePreview(zoltThumbDatabase& store) { ASSERT_EQ(store.PutThumbnail(nullptr, &m_picture, m_letter, nullptr, 0), 0); }
    bool ReaderFindsPreview()
    {
        zoltThumbDatabase reader;
        if (reader.Open(zoltThumbDatabase::kStorePath) != 1)
            return false;
        BITMAPHANDLE loaded {};
        const bool found = reader.LoadThumbnail(m_letter, &loaded) == 0;
        L_FreeBitmap(&loaded);
        return found;
    }
    bool Marked() const { return TempDrive::HostExists(m_drive.C() + "/Program Files/Tarvik/Common Files/Thumbs.outdated"); }

    std::unique_ptr<FileSystemRoot> m_root;
    CFileElement* m_letter = nullptr;
    BITMAPHANDLE m_picture {};
};

TEST_F(ThumbStoreRenewalTest, AFreeStoreIsEmptiedAtOnce)
{
    {
        zoltThumbDatabase writer;
        ASSERT_EQ(writer.Open(zoltThumbDatabase::kStorePath), 1);
        StorePreview(writer);
    }
    ASSERT_TRUE(ReaderFindsPreview());
    EXPECT_TRUE(suite::RenewThumbStore(suite::kThumbStore.file, suite::kThumbStore.base));
    EXPECT_FALSE(Marked());
    EXPECT_FALSE(ReaderFindsPreview());
}

// The preview generator holds the store while the database starts anew: nothing of the store is
// touched under it, and whoever opens the store next (the generator's own next start, or the
// browser) finds it empty, even of what the holder stored and listed after the renewal.
TEST_F(ThumbStoreRenewalTest, AHeldStoreIsEmptiedByItsNextOpener)
{
    auto holder = std::make_unique<zoltThumbDatabase>();
    ASSERT_EQ(holder->Open(zoltThumbDatabase::kStorePath), 1);
    StorePreview(*holder);
    EXPECT_FALSE(suite::RenewThumbStore(suite::kThumbStore.file, suite::kThumbStore.base));
    EXPECT_TRUE(Marked());
    BITMAPHANDLE loaded {};
    EXPECT_EQ(holder->LoadThumbnail(m_letter, &loaded), 0) << "the holder's file was not cut under it";
    L_FreeBitmap(&loaded);
    StorePreview(*holder);
    holder.reset();
    EXPECT_TRUE(Marked()) << "the holder's close saved its index; the store is still outdated";
    EXPECT_FALSE(ReaderFindsPreview());
    EXPECT_FALSE(Marked());
}

// A program that empties the store it has open itself (the browser's reset) goes on with it open.
TEST_F(ThumbStoreRenewalTest, AStoreEmptiedByItsOwnHolderStaysOpen)
{
    zoltThumbDatabase store;
    ASSERT_EQ(store.Open(zoltThumbDatabase::kStorePath), 1);
    StorePreview(store);
    store.Empty();
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(Marked());
    BITMAPHANDLE loaded {};
    EXPECT_EQ(store.LoadThumbnail(m_letter, &loaded), 1);
    store.Close();
    EXPECT_FALSE(ReaderFindsPreview());
}

// The store's program holds it with its database while that database is moved away and another
// program starts a new one. Both save in turn: neither file is lost (the earlier is kept beside the
// later), and the store is emptied only when the database on disk is the new one, not when the
// database it was kept for was saved back over it.
TEST_F(ThumbStoreRenewalTest, TwoProgramsSavingInTurnKeepBothFilesAndEmptyTheStoreOnlyWhenItsDatabaseIsGone)
{
    std::string const common = m_drive.C() + "/Program Files/Tarvik/Common Files";
    struct Case {
        const char* what;
        bool storesProgramSavesLast;
    };
    for (Case const c : { Case { "the store's database saved last", true }, Case { "the new database saved last", false } }) {
        SCOPED_TRACE(c.what);
        for (const char* name : { "FileSystem.zydb", "FileSystem.zydb.other", "Thumbs.zydb", "Thumbs.idx", "Thumbs.outdated" })
            std::filesystem::remove(common + "/" + name);
        FileSystemRoot::ForgetFirstRoot();
        auto stores = std::make_unique<FileSystemRoot>(kListDrives, suite::kFileSystemDatabase.base);
        ASSERT_TRUE(stores->SaveDatabase());
        CFileElement* letter = nullptr;
        ASSERT_EQ(stores->FindPath("C:\\Docs\\letter.txt", letter), 0);
        auto holder = std::make_unique<zoltThumbDatabase>();
        holder->databaseToken = suite::DatabaseRenewalToken(*stores);
        ASSERT_EQ(holder->Open(zoltThumbDatabase::kStorePath), 1);
        ASSERT_EQ(holder->PutThumbnail(nullptr, &m_picture, letter, nullptr, 0), 0);

        std::filesystem::remove(common + "/FileSystem.zydb");
        auto other = std::make_unique<FileSystemRoot>(kListDrives, suite::kFileSystemDatabase.base);
        ASSERT_NE(other->GetLoadState(), FileSystemRoot::LoadState::Loaded);
        EXPECT_FALSE(suite::RenewThumbStoreFor(*other, suite::kThumbStore.file, suite::kThumbStore.base));
        ASSERT_TRUE(Marked());
        ASSERT_EQ(holder->PutThumbnail(nullptr, &m_picture, letter, nullptr, 0), 0);

        auto const bytesOf = [](FileSystemRoot& root) {
            std::vector<BYTE> const bytes = root.DatabaseBytes();
            return std::string(bytes.begin(), bytes.end());
        };
        std::string const storesFile = bytesOf(*stores);
        std::string const othersFile = bytesOf(*other);
        ASSERT_NE(storesFile, othersFile);
        FileSystemRoot& first = c.storesProgramSavesLast ? *other : *stores;
        FileSystemRoot& last = c.storesProgramSavesLast ? *stores : *other;
        // Each holds a person's change: neither file may be left unsaved.
        first.NoteUserChange();
        last.NoteUserChange();
        ASSERT_TRUE(first.SaveDatabase());
        std::string const firstsFile = TempDrive::ReadHostFile(common + "/FileSystem.zydb");
        ASSERT_TRUE(last.SaveDatabase());
        std::string const lastsFile = bytesOf(last);
        holder.reset();
        EXPECT_EQ(TempDrive::ReadHostFile(common + "/FileSystem.zydb"), lastsFile);
        EXPECT_EQ(TempDrive::ReadHostFile(common + "/FileSystem.zydb.other"), firstsFile);
        stores->EndWithoutSaving();
        other->EndWithoutSaving();

        // The next program to open the store, with the database now on disk.
        FileSystemRoot::ForgetFirstRoot();
        FileSystemRoot now(kListDrives, suite::kFileSystemDatabase.base);
        ASSERT_EQ(now.GetLoadState(), FileSystemRoot::LoadState::Loaded);
        CFileElement* letterNow = nullptr;
        ASSERT_EQ(now.FindPath("C:\\Docs\\letter.txt", letterNow), 0);
        zoltThumbDatabase reader;
        reader.databaseToken = suite::DatabaseRenewalToken(now);
        ASSERT_EQ(reader.Open(zoltThumbDatabase::kStorePath), 1);
        BITMAPHANDLE loaded {};
        EXPECT_EQ(reader.LoadThumbnail(letterNow, &loaded) == 0, c.storesProgramSavesLast);
        L_FreeBitmap(&loaded);
        EXPECT_FALSE(Marked());
        now.EndWithoutSaving();
    }
}

} // namespace
