#include "zolt/world/testing/WorldFixture.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "suite/thumbs/ThumbDatabase.h"

#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Files.h"

#include "testkit/SeededRandom.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <fstream>
#include <unistd.h>

namespace zolt::test {

namespace {

class DatabaseManagerTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        UseDrives("AD"); // A:, C: (the ground floor), D:
    }
    void TearDown() override
    {
        m_manager.reset();
        WorldFixture::TearDown();
    }
    zoltDatabaseManager& Manager()
    {
        if (!m_manager) {
            m_manager = std::make_unique<zoltDatabaseManager>();
            m_manager->SetConfig(&m_config);
            m_manager->Init();
        }
        return *m_manager;
    }
    void Seed(std::uint64_t seed)
    {
        m_random = std::make_shared<testkit::SeededRandom>(seed);
        Manager().SetRandomSource([random = m_random] { return int(random->Next() >> 1); });
    }
    CFileElement* Drive(int floor) { return Manager().GetDrive(floor); }

    std::unique_ptr<zoltDatabaseManager> m_manager;
    std::shared_ptr<testkit::SeededRandom> m_random;
    zoltConfigRecord m_config;
};

TEST_F(DatabaseManagerTest, FloorsAreTheDrivesInOrder)
{
    auto& manager = Manager();
    ASSERT_EQ(manager.GetDriveCount(), 3);
    LONG const a = manager.GetDriveKey(0), c = manager.GetDriveKey(1), d = manager.GetDriveKey(2);
    const std::pair<int, LONG> keys[] = { { -4, a }, { 0, a }, { 1, c }, { 2, d }, { 3, -1 }, { 40, -1 } };
    for (auto [floor, key] : keys)
        EXPECT_EQ(manager.GetDriveKey(floor), key) << floor;
    EXPECT_EQ(manager.GetDrive(3), nullptr);
    CString path;
    EXPECT_EQ(manager.GetDrivePath(2, path), 1);
    EXPECT_EQ(path, "D:\\");
    EXPECT_EQ(manager.GetDrivePath(3, path), 0);
    EXPECT_EQ(manager.FindDriveIndex(d), 2);
    EXPECT_EQ(manager.FindDriveIndex(12345), -1);
    EXPECT_EQ(manager.GetGroundFloorKey(), c);
}

TEST_F(DatabaseManagerTest, NeighbouringFloorsNeverShareACarpetAndTheGroundFloorHasStyleZero)
{
    for (std::uint64_t seed = 1; seed <= 25; ++seed) {
        m_manager.reset();
        std::filesystem::remove(Host("C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb"));
        FileSystemRoot::ForgetFirstRoot();
        Seed(seed);
        auto& manager = Manager();
        LONG const a = manager.GetDriveKey(0), c = manager.GetDriveKey(1), d = manager.GetDriveKey(2);
        // Chosen from the bottom up, as the building asks.
        int const ground = manager.GetCarpet(c);
        int const second = manager.GetCarpet(d);
        int const first = manager.GetCarpet(a);
        EXPECT_EQ(ground, 0);
        EXPECT_NE(second, ground) << seed;
        EXPECT_GE(first, 0);
        EXPECT_LT(first, 5);
        EXPECT_EQ(Drive(2)->GetConfig().GetSlot1(), second); // kept in the drive's configuration
        EXPECT_EQ(manager.GetCarpet(d), second);
    }
}

TEST_F(DatabaseManagerTest, StoredStylesWinAndTheWallDiffersFromTheFloorBelow)
{
    Seed(7);
    auto& manager = Manager();
    LONG const c = manager.GetDriveKey(1), d = manager.GetDriveKey(2);
    EXPECT_EQ(manager.GetCarpet(c), 0);
    manager.SetGroundFloorKey(d); // the ground floor moves: C:'s stored carpet stays
    EXPECT_EQ(manager.GetCarpet(c), 0);

    manager.SetWall(c, 3);
    for (int i = 0; i < 30; ++i) {
        Drive(2)->GetConfig().SetSlot2(-1);
        manager.SetGroundFloorKey(-1);
        EXPECT_NE(manager.GetWall(d), 3);
    }
    // A file of the drive answers for its drive.
    std::ofstream(Host("D:\\note.txt")) << "x";
    CFileElement* note = nullptr;
    ASSERT_EQ(manager.GetRoot()->FindPath("D:\\note.txt", note), 0);
    EXPECT_EQ(manager.GetWall(note->GetKey()), Drive(2)->GetConfig().GetSlot2());

    // A source stuck on the floor below's style still ends.
    manager.SetRandomSource([] { return 3; });
    Drive(2)->GetConfig().SetSlot2(-1);
    EXPECT_NE(manager.GetWall(d), 3);
}

TEST_F(DatabaseManagerTest, PicturesAreKeptPerElement)
{
    auto& manager = Manager();
    LONG const d = manager.GetDriveKey(2);
    int value = -7;
    EXPECT_FALSE(manager.GetPicture(d, 2, value));
    manager.SetPicture(d, 2, 14);
    EXPECT_TRUE(manager.GetPicture(d, 2, value));
    EXPECT_EQ(value, 14);
    EXPECT_FALSE(manager.GetPicture(d, 1, value));
    EXPECT_FALSE(manager.GetPicture(d, 4, value));
    EXPECT_FALSE(manager.GetPictureByKey(d, 1001, value));
    manager.SetPictureByKey(d, 1001, 5);
    EXPECT_TRUE(manager.GetPictureByKey(d, 1001, value));
    EXPECT_EQ(value, 5);
}

TEST_F(DatabaseManagerTest, UserFilesAndFoldersAreMadeUnderTheUserFolder)
{
    auto& manager = Manager();
    CVirtualFileElement* drive = manager.GetRoot()->AddVirtualDrive("Ann");
    ASSERT_NE(drive, nullptr);
    m_config.SetUserName("ANN");
    EXPECT_EQ(manager.FindUserDrive(), drive->GetKey());

    LONG const fileKey = manager.CreateUserFile(drive, "letter.txt");
    ASSERT_NE(fileKey, -1);
    EXPECT_TRUE(std::filesystem::is_regular_file(Host("C:\\QUIB Users\\Ann\\letter.txt")));
    CFileElement* entry = nullptr;
    ASSERT_TRUE(manager.GetRoot()->Lookup(fileKey, entry));
    auto* virtualEntry = dynamic_cast<CVirtualFileElement*>(entry);
    ASSERT_NE(virtualEntry, nullptr);
    EXPECT_TRUE(virtualEntry->HoldsRealFile());
    EXPECT_EQ(entry->GetParent(), drive);
    CFileElement* real = nullptr;
    EXPECT_EQ(manager.GetRoot()->FindPath("C:\\QUIB Users\\Ann\\letter.txt", real), 0);

    LONG const folderKey = manager.CreateUserFolder(drive, "Work");
    ASSERT_NE(folderKey, -1);
    EXPECT_TRUE(std::filesystem::is_directory(Host("C:\\QUIB Users\\Ann\\Work")));
    CFileElement* folder = nullptr;
    ASSERT_TRUE(manager.GetRoot()->Lookup(folderKey, folder));
    EXPECT_TRUE(folder->IsDirectory());
    auto* work = dynamic_cast<CVirtualFileElement*>(folder);
    ASSERT_NE(work, nullptr);
    EXPECT_NE(manager.CreateUserFile(work, "plan.txt"), -1);
    EXPECT_TRUE(std::filesystem::is_regular_file(Host("C:\\QUIB Users\\Ann\\Work\\plan.txt")));
    EXPECT_EQ(CountFiles(drive), 1);
    EXPECT_EQ(CountDirectories(drive), 1);
}

TEST_F(DatabaseManagerTest, AnExistingFileIsNeverTruncatedAndBadNamesAreRefused)
{
    auto& manager = Manager();
    CVirtualFileElement* drive = manager.GetRoot()->AddVirtualDrive("Ann");
    std::filesystem::create_directories(Host("C:\\QUIB Users\\Ann"));
    std::ofstream(Host("C:\\QUIB Users\\Ann\\keep.txt")) << "precious";

    EXPECT_EQ(manager.CreateUserFile(drive, "keep.txt"), -1);
    std::ifstream in(Host("C:\\QUIB Users\\Ann\\keep.txt"));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "precious");

    for (const char* name : { "", ".", "..", "a/b", "a\\b", "c:x", "what?", "star*", "pipe|", "<x>", "q\"" }) {
        EXPECT_EQ(manager.CreateUserFile(drive, name), -1) << name;
        EXPECT_EQ(manager.CreateUserFolder(drive, name), -1) << name;
    }
    EXPECT_EQ(manager.CreateUserFolder(drive, "keep.txt"), -1);
}

TEST_F(DatabaseManagerTest, ResetRemovesTheDatabaseAndEmptiesTheThumbnails)
{
    zoltThumbDatabase thumbs;
    ASSERT_EQ(thumbs.Open(zoltThumbDatabase::kStorePath), 1);
    auto& manager = Manager();
    manager.SetThumbnailStore(&thumbs);
    thumbs.Index().Add("C:\\old.bmp", 3);

    auto const database = Host("C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb");
    ASSERT_EQ(manager.Reset(), zoltFileProblem::None);
    // The old tree's file is deleted and not written again; the new tree writes when it goes.
    EXPECT_FALSE(std::filesystem::exists(database));
    EXPECT_EQ(thumbs.Index().GetCount(), 0);
    EXPECT_TRUE(thumbs.IsOpen());
    EXPECT_EQ(manager.GetDriveCount(), 3);
    m_manager.reset();
    EXPECT_TRUE(std::filesystem::exists(database));
}

// A database file that cannot be deleted would only be read again as the "new" tree: the reset
// says why and leaves the tree, its file, the settings record and the previews as they were, and
// does what it was asked once the file can go.
TEST_F(DatabaseManagerTest, AResetThatCannotDeleteTheDatabaseLeavesEverythingAsItWas)
{
    namespace fs = std::filesystem;
    auto const database = Host("C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb");
    auto const folder = database.parent_path();
    const auto bytes = [&] {
        std::ifstream in(database, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* what;
        std::function<bool()> block; // false: this process may delete it anyway
        zoltFileProblem problem;
    };
    const Case cases[] = {
        { "the file is read-only", [&] {
             fs::permissions(database, fs::perms::owner_read | fs::perms::group_read);
             return true;
         },
            zoltFileProblem::NoPermission },
        { "its folder is read-only", [&] {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return ::access(folder.c_str(), W_OK) != 0;
         },
            zoltFileProblem::NoPermission },
        { "the disk is read-only", [] {
             win32::InjectFileFault(win32::FileOperation::Delete, 1, EROFS);
             return true;
         },
            zoltFileProblem::NoPermission },
        { "the disk fails", [] {
             win32::InjectFileFault(win32::FileOperation::Delete, 1, EIO);
             return true;
         },
            zoltFileProblem::Other },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_manager.reset();
        fs::remove(database);
        FileSystemRoot::ForgetFirstRoot();
        zoltThumbDatabase thumbs;
        ASSERT_EQ(thumbs.Open(zoltThumbDatabase::kStorePath), 1);
        thumbs.Index().RemoveAll();
        auto& manager = Manager();
        manager.SetThumbnailStore(&thumbs);
        thumbs.Index().Add("C:\\old.bmp", 3);
        ASSERT_TRUE(m_config.Init(manager.GetRoot()));
        m_config.SetUserName("Ann");
        ASSERT_NE(manager.GetRoot()->AddVirtualDrive("Ann"), nullptr);
        manager.GetRoot()->NoteUserChange();
        ASSERT_TRUE(manager.SaveUserChanges());
        const std::string saved = bytes();
        const std::weak_ptr<FileSystemRoot> tree = manager.GetRoot()->Handle();
        LONG const annsFloor = manager.FindUserDrive();
        ASSERT_NE(annsFloor, -1);

        const bool blocked = c.block();
        if (blocked) {
            EXPECT_EQ(manager.Reset(), c.problem);
            EXPECT_FALSE(tree.expired()) << "the tree was dropped";
            EXPECT_EQ(m_config.root, manager.GetRoot());
            EXPECT_EQ(manager.FindUserDrive(), annsFloor);
            EXPECT_EQ(bytes(), saved);
            EXPECT_EQ(thumbs.Index().GetCount(), 1);
        }
        fs::permissions(folder, fs::perms::owner_all);
        fs::permissions(database, fs::perms::owner_read | fs::perms::owner_write);
        win32::ClearFileFaults();
        if (!blocked) {
            m_manager.reset();
            continue;
        }

        // Once the file can go, the same reset starts anew.
        EXPECT_EQ(manager.Reset(), zoltFileProblem::None);
        EXPECT_TRUE(tree.expired());
        EXPECT_FALSE(fs::exists(database));
        EXPECT_EQ(manager.FindUserDrive(), -1);
        EXPECT_EQ(thumbs.Index().GetCount(), 0);
        m_manager.reset();
    }
}

// "Start anew" replaces the tree the settings record is stored in: the name given afterwards is
// written into the new tree as the browser saves a person's change, and again as it ends.
TEST_F(DatabaseManagerTest, AfterAResetTheSettingsAreStoredInTheNewTree)
{
    auto& manager = Manager();
    ASSERT_TRUE(m_config.Init(manager.GetRoot()));
    m_config.SetUserName("Old");
    ASSERT_TRUE(m_config.Save());

    // As the browser starts anew and the person then gives their name.
    ASSERT_EQ(manager.Reset(), zoltFileProblem::None);
    m_config.Reset();
    m_config.SetUserName("Ann");
    manager.GetRoot()->NoteUserChange();
    ASSERT_TRUE(manager.SaveUserChanges());

    auto const database = Host("C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb");
    const auto storedName = [&] {
        std::ifstream in(database, std::ios::binary);
        const std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        auto stored = FileSystemRoot::FromBytes(kListDrives,
            std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        zoltConfigRecord record;
        if (!stored || !record.Init(stored.get()))
            return std::string("(unreadable)");
        return std::string(record.UserName());
    };
    EXPECT_EQ(storedName(), "Ann") << "on disk while the browser runs";

    // The browser's end: the record, then the tree.
    m_config.SetUserName("Ann B");
    EXPECT_TRUE(m_config.Save());
    m_manager.reset();
    EXPECT_EQ(storedName(), "Ann B") << "on disk once the browser has ended";
}

// The tree made by "start anew" guards the system's folders as the first one did: the question
// comes, and a Beginner is refused, until the browser ends.
TEST_F(DatabaseManagerTest, AfterAResetTheSystemFoldersAreStillGuarded)
{
    auto& manager = Manager();
    ASSERT_EQ(manager.Reset(), zoltFileProblem::None);
    ASSERT_EQ(manager.Reset(), zoltFileProblem::None);
    manager.GetRoot()->SetUserLevel(0);
    for (const char* path : { "C:\\Windows", "C:\\Windows\\Registry.ini", "C:\\Program Files", "C:\\scrapyard" }) {
        m_host.TakeProblem();
        EXPECT_EQ(CheckProtectedPath(path, manager.GetRoot(), 1), 1) << path;
        EXPECT_EQ(m_host.TakeProblem(), zoltFileProblem::Protected) << path;
    }
}

// A tree started anew gives its keys out from 0 again, so the previews stored under the old keys
// go with it; a database that loads keeps them.
TEST_F(DatabaseManagerTest, ANewTreeEmptiesTheThumbnailStoreAndALoadedOneKeepsIt)
{
    auto const database = Host("C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb");
    Manager();
    m_manager.reset(); // the database is written
    ASSERT_TRUE(std::filesystem::exists(database));
    struct Case {
        const char* name;
        std::function<void()> before;
        int previewsLeft;
    };
    const Case cases[] = {
        { "loaded", [] {}, 1 },
        { "damaged", [&] { std::ofstream(database, std::ios::binary | std::ios::trunc) << "not a database"; }, 0 },
        { "missing", [&] { std::filesystem::remove(database); }, 0 },
    };
    for (const Case& c : cases) {
        {
            zoltThumbDatabase writer;
            ASSERT_EQ(writer.Open(zoltThumbDatabase::kStorePath), 1) << c.name;
            writer.Index().Add("C:\\old.bmp", 3);
        }
        c.before();
        FileSystemRoot::ForgetFirstRoot();
        Manager();
        m_manager.reset();
        zoltThumbDatabase reader;
        ASSERT_EQ(reader.Open(zoltThumbDatabase::kStorePath), 1) << c.name;
        EXPECT_EQ(reader.Index().GetCount(), c.previewsLeft) << c.name;
    }
}

// A saved tree keeps its drives and their keys; a drive the system lists since (added to the drive
// table) gets its floor at the next start, among the disks by its letter and before the user's own
// drives, and a drive the system no longer lists keeps its floor.
TEST_F(DatabaseManagerTest, DrivesAddedSinceTheLastStartGetTheirFloors)
{
    FileSystemRoot* root = Manager().GetRoot();
    ASSERT_NE(root->AddVirtualDrive("Mine"), nullptr);
    LONG const a = Manager().GetDriveKey(0), c = Manager().GetDriveKey(1), d = Manager().GetDriveKey(2);
    m_manager.reset(); // written
    UseDrives("BDF"); // A: gone, B: and F: added
    FileSystemRoot::ForgetFirstRoot();
    auto& manager = Manager();
    std::vector<std::string> floors;
    for (int floor = 0; floor < manager.GetDriveCount(); ++floor)
        floors.emplace_back(manager.GetDrive(floor)->GetNameRef().view());
    EXPECT_EQ(floors, (std::vector<std::string> { "A:\\", "B:\\", "C:\\", "D:\\", "F:\\", "Mine" }));
    EXPECT_EQ(manager.GetDriveKey(0), a);
    EXPECT_EQ(manager.GetDriveKey(2), c);
    EXPECT_EQ(manager.GetDriveKey(3), d);
    CString path;
    ASSERT_EQ(manager.GetDrivePath(4, path), 1);
    EXPECT_EQ(path, "F:\\");
    // Saved with them: the next start finds nothing more to add.
    m_manager.reset();
    FileSystemRoot::ForgetFirstRoot();
    EXPECT_EQ(Manager().GetDriveCount(), 6);
}

TEST_F(DatabaseManagerTest, ShellFoldersComeFromTheRegistry)
{
    EXPECT_EQ(zoltDatabaseManager::GetFavoritesPath(), "C:\\Windows\\Favorites");
    EXPECT_EQ(zoltDatabaseManager::GetRecentPath(), "C:\\Windows\\Recent");
    EXPECT_EQ(zoltDatabaseManager::GetStartMenuPath(), "C:\\Windows\\Start Menu");
}

} // namespace

} // namespace zolt::test
