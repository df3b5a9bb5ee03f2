#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DoItAction.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/testing/HeldDriveRoots.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Time.h"

#include "testkit/FakeClock.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fslib::test {
namespace {

class Scanning : public TreeFixture {
protected:
    void TearDown() override
    {
        m_root.reset();
        TreeFixture::TearDown();
    }
    void MakeRoot() { m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem"); }
    CFileElement* Element(const char* path)
    {
        CFileElement* element = nullptr;
        return m_root->FindPath(path, element) == 0 ? element : nullptr;
    }
    void AddRegistry(std::string_view text)
    {
        std::ofstream(HostPath("Windows\\Registry.ini"), std::ios::app) << text;
        win32::ReloadRegistry();
    }

    std::unique_ptr<FileSystemRoot> m_root;
};

TEST_F(Scanning, FoldersAreReadAtFirstExpansionAndRefreshKeepsAddsAndRemoves)
{
    MakeFile("Docs\\keep.txt", "1");
    MakeFile("Docs\\gone.txt", "2");
    MakeRoot();
    CFileElement* docs = Element("C:\\Docs");
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(docs->GetChildList(), nullptr); // nothing read before it is opened
    ASSERT_EQ(docs->GetChildren()->GetCount(), 2);
    CFileElement* keep = Element("C:\\Docs\\keep.txt");
    LONG keepKey = keep->GetKey();
    LONG goneKey = Element("C:\\Docs\\gone.txt")->GetKey();
    ULONGLONG oldSize = keep->GetSize();

    MakeFile("Docs\\keep.txt", "changed and longer");
    std::filesystem::remove(HostPath("Docs\\gone.txt"));
    MakeFile("Docs\\added.txt", "3");
    docs->Command(Cmd::Update, 0, 0);

    std::vector<std::string> names;
    for (POSITION pos = docs->GetChildList()->GetHeadPosition(); pos;)
        names.push_back(docs->GetChildList()->GetNext(pos)->GetNameRef().str());
    EXPECT_EQ(names, (std::vector<std::string> { "added.txt", "keep.txt" }));
    EXPECT_EQ(Element("C:\\Docs\\keep.txt")->GetKey(), keepKey);
    EXPECT_EQ(Element("C:\\Docs\\keep.txt")->GetSize(), oldSize); // kept unchanged
    EXPECT_EQ(m_root->FindRegistered(goneKey), nullptr);
}

// The check for changes over a tree loaded from the database: a folder that lists the same
// entries keeps what was known of it (whether it has sub-folders), so the tree saves to the same
// bytes and the program's end writes nothing; a folder whose entries changed is tested again.
TEST_F(Scanning, TheCheckForChangesLeavesAFolderThatListsTheSameEntriesAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        bool docsKept;
    };
    const Case cases[] = {
        { "nothing changed", [] {}, true },
        { "a file added", [this] { MakeFile("Docs\\added.txt"); }, false },
        { "a folder removed",
            [this] { std::filesystem::remove_all(HostPath("Docs\\Sub")); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(HostPath("Docs"));
        MakeFile("Docs\\Sub\\deep.txt");
        MakeFile("Docs\\top.txt");
        m_root.reset();
        ::DeleteFile("FileSystem.zydb");
        FileSystemRoot::ForgetFirstRoot();
        MakeRoot();
        ASSERT_NE(Element("C:\\Docs\\Sub\\deep.txt"), nullptr);
        ASSERT_TRUE(Element("C:\\Docs")->HasSubfolders());
        ASSERT_FALSE(Element("C:\\Docs\\Sub")->HasSubfolders());
        ASSERT_TRUE(m_root->SaveDatabase());
        m_root.reset();
        FileSystemRoot::ForgetFirstRoot();
        MakeRoot();
        ASSERT_EQ(m_root->GetLoadState(), FileSystemRoot::LoadState::Loaded);
        const std::vector<BYTE> loaded = m_root->DatabaseBytes();

        c.change();
        m_root->Command(Cmd::Update, 0, 0);
        EXPECT_EQ(Element("C:\\Docs")->GetSubfolderState() != 0, c.docsKept);
        EXPECT_EQ(m_root->DatabaseBytes() == loaded, c.docsKept);
    }
}

// The pass that checks every drive for changes: a drive whose root never answers (a dead network
// mount) is passed over in bounded time with what is known of it kept, the other drives are read
// as always, and the hung drive is read again once it answers.
TEST_F(Scanning, TheCheckForChangesPassesOverADriveThatDoesNotAnswerAndReadsItOnceItDoes)
{
    const std::filesystem::path mount = AddShareDrive('D');
    std::filesystem::create_directories(mount / "Data");
    std::ofstream(mount / "Data" / "keep.txt") << "1";
    std::ofstream(mount / "Data" / "gone.txt") << "2";
    MakeFile("Docs\\gone.txt", "3");
    MakeRoot();
    ASSERT_EQ(Element("D:\\Data")->GetChildren()->GetCount(), 2);
    ASSERT_EQ(Element("C:\\Docs")->GetChildren()->GetCount(), 1);
    const LONG goneKey = Element("D:\\Data\\gone.txt")->GetKey();

    fslib::testing::HeldDriveRootsOnAMovingClock heldD("D");

    std::filesystem::remove(mount / "Data" / "gone.txt");
    std::ofstream(mount / "Data" / "added.txt") << "4";
    std::filesystem::remove(HostPath("Docs\\gone.txt"));
    MakeFile("Docs\\added.txt", "5");
    m_root->Command(Cmd::Update, 0, 0);

    EXPECT_LT(heldD.Now(), 2 * kDriveRootPatience);
    EXPECT_TRUE(DriveRootIsNotAnswering('D'));
    EXPECT_EQ(m_root->FindRegistered(goneKey), Element("D:\\Data\\gone.txt")) << "a vanished-looking element was deleted";
    EXPECT_EQ(Element("D:\\Data\\added.txt"), nullptr);
    EXPECT_NE(Element("C:\\Docs\\added.txt"), nullptr);
    EXPECT_EQ(Element("C:\\Docs\\gone.txt"), nullptr);

    // A second pass while the reading is still out neither waits nor asks the drive again.
    const DWORD before = heldD.Now();
    m_root->Command(Cmd::Update, 0, 0);
    EXPECT_LT(heldD.Now() - before, kDriveRootPatience);
    EXPECT_EQ(heldD.Count(), 1u);
    EXPECT_NE(Element("D:\\Data\\gone.txt"), nullptr);

    heldD.AnswerFirst();
    SetDriveRootRunner([](char, std::function<void()> reading) { reading(); });
    m_root->Command(Cmd::Update, 0, 0);
    EXPECT_FALSE(DriveRootIsNotAnswering('D'));
    EXPECT_EQ(m_root->FindRegistered(goneKey), nullptr);
    EXPECT_NE(Element("D:\\Data\\added.txt"), nullptr);
}

// A drive that answered at the start and hangs later (a network mount that died): the first read
// of its root, of a folder on it and of whether a folder has subfolders each wait at most the
// bounded time once, leave the drive empty and not ready, and go on with the other drives; once it
// answers it is read as always.
TEST_F(Scanning, TheFirstReadOfADriveThatHangsIsBoundedAndItIsReadOnceItAnswers)
{
    const std::filesystem::path mount = AddShareDrive('D');
    std::filesystem::create_directories(mount / "Data" / "Sub");
    std::ofstream(mount / "Data" / "a.txt") << "1";
    MakeFile("Docs\\a.txt");
    MakeRoot();
    CFileElement* drive = Element("D:\\");
    ASSERT_NE(drive, nullptr);
    ASSERT_FALSE(drive->HasChildList());

    // What was known of the drive is forgotten: it has not answered for a long while.
    fslib::testing::HeldDriveRootsOnAMovingClock heldD("D");
    EXPECT_EQ(Element("D:\\Data"), nullptr);
    EXPECT_LT(heldD.Now(), 2 * kDriveRootPatience);
    EXPECT_TRUE(DriveRootIsNotAnswering('D'));
    EXPECT_EQ(drive->GetChildren()->GetCount(), 0);
    EXPECT_EQ(drive->GetDriveType(), UINT(DRIVE_NO_ROOT_DIR));
    EXPECT_NE(Element("C:\\Docs\\a.txt"), nullptr);

    // Nothing waits again, nor asks the drive again, while that reading is out.
    const DWORD before = heldD.Now();
    EXPECT_EQ(Element("D:\\Data"), nullptr);
    EXPECT_FALSE(drive->HasSubfolders());
    EXPECT_EQ(drive->Refresh(), 1);
    EXPECT_LT(heldD.Now() - before, kDriveRootPatience);
    EXPECT_EQ(heldD.Count(), 1u);

    heldD.AnswerFirst();
    EXPECT_FALSE(DriveRootIsNotAnswering('D'));
    EXPECT_EQ(drive->GetChildren()->GetCount(), 1);
    CFileElement* data = Element("D:\\Data");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->HasSubfolders());
    EXPECT_EQ(data->GetChildren()->GetCount(), 2);
    EXPECT_EQ(drive->GetDriveType(), UINT(DRIVE_REMOTE));
    EXPECT_EQ(heldD.Count(), 1u) << "a drive that has just answered was asked again";
}

// A path on a drive that hung at its first read and answers since: the lookup reads the folders
// that were left to be read, and finds the file without the drive's contents asked for first.
TEST_F(Scanning, APathOnADriveThatHungAndAnswersSinceIsFound)
{
    const std::filesystem::path mount = AddShareDrive('D');
    std::filesystem::create_directories(mount / "Data");
    std::ofstream(mount / "Data" / "a.txt") << "1";
    MakeRoot();
    fslib::testing::HeldDriveRootsOnAMovingClock heldD("D");
    EXPECT_EQ(Element("D:\\Data\\a.txt"), nullptr);
    ASSERT_TRUE(DriveRootIsNotAnswering('D'));

    heldD.AnswerFirst();
    EXPECT_NE(Element("D:\\Data\\a.txt"), nullptr);
    EXPECT_EQ(heldD.Count(), 1u) << "a drive that has just answered was asked again";
}

// An answer vouches for a drive for a while only: a read after that asks the drive again, so a
// mount that dies after it answered is caught at the next first read.
TEST_F(Scanning, ADriveIsAskedAgainOnceItsLastAnswerIsOld)
{
    MakeFile("One\\a.txt");
    MakeFile("Two\\b.txt");
    MakeRoot();
    testkit::FakeClock clock;
    SetTimeSource(clock.Source());
    int readings = 0;
    SetDriveRootRunner([&readings](char, std::function<void()> reading) {
        ++readings;
        reading();
    });
    Element("C:\\One")->GetChildren();
    Element("C:\\Two")->GetChildren();
    EXPECT_EQ(readings, 1);
    clock.Advance(kDriveRootKnownFor);
    MakeFile("One\\c.txt");
    Element("C:\\One")->Command(Cmd::Update, 0, 0);
    EXPECT_EQ(readings, 2);
    EXPECT_EQ(Element("C:\\One")->GetChildList()->GetCount(), 2);
    SetDriveRootRunner(nullptr);
    SetTimeSource(nullptr);
}

TEST_F(Scanning, TheHostsCacheFolderIsNeverListed)
{
    // A home on drive C: with its cache, and a cache folder named elsewhere by the environment.
    MakeFile("Home\\.cache\\ccache\\0\\x", "1");
    MakeFile("Home\\.config\\app.ini", "1");
    MakeFile("Home\\Documents\\a.txt", "1");
    MakeFile("Data\\Scratch\\b.txt", "1");
    MakeFile("Data\\Kept\\c.txt", "1");
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", HostPath("Home").c_str(), 1);
    struct Case {
        const char* cacheHome; // $XDG_CACHE_HOME below drive C:, or null for none
        const char* folder;
        int userLevel;
        std::vector<std::string> listed;
    };
    const Case cases[] {
        { nullptr, "C:\\Home", 0, { ".config", "Documents" } },
        { nullptr, "C:\\Home", 1, { "Documents" } },
        { "Data\\Scratch", "C:\\Data", 1, { "Kept" } },
        { "Data\\Scratch", "C:\\Home", 0, { ".cache", ".config", "Documents" } },
    };
    for (const Case& c : cases) {
        if (c.cacheHome != nullptr)
            setenv("XDG_CACHE_HOME", HostPath(c.cacheHome).c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        MakeRoot();
        m_root->SetUserLevel(c.userLevel);
        CFileElement* folder = Element(c.folder);
        ASSERT_NE(folder, nullptr) << c.folder;
        // The tree the last case saved is read back: the folder is read from disk again.
        folder->ExpandChildren();
        folder->Refresh();
        std::vector<std::string> names;
        for (POSITION pos = folder->GetChildren()->GetHeadPosition(); pos;)
            names.push_back(folder->GetChildList()->GetNext(pos)->GetNameRef().str());
        EXPECT_EQ(names, c.listed) << c.folder << " at level " << c.userLevel;
    }
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(Scanning, ExclusionsAreReadWithoutLineEndsAndLapseWhenTheFileChanges)
{
    MakeFile("Docs\\crash.txt", "bad");
    MakeFile("Docs\\other.txt", "fine");
    MakeFile("Work\\Exclusion.txt", "C:\\Docs\\crash.txt\r\n\nx\nC:\\Docs\\missing.txt\n");
    MakeRoot();
    ASSERT_EQ(m_root->GetExclusions().size(), 2u);
    EXPECT_EQ(m_root->GetExclusions()[0]->m_path, "C:\\Docs\\crash.txt");

    CFileElement* crash = Element("C:\\Docs\\crash.txt");
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(m_root->PassesExclusion(crash), 0);
    EXPECT_EQ(m_root->PassesExclusion(Element("C:\\Docs\\other.txt")), 1);

    // A walk with the progress flag passes over the excluded file and leaves "Progress" empty.
    m_root->SetProgressFlag(true);
    m_root->Command(Cmd::Sort, 0, 0);
    EXPECT_EQ(Read("Work\\Progress"), "");

    // Rewritten since: tried again, and the line leaves the file.
    std::filesystem::last_write_time(HostPath("Docs\\crash.txt"),
        std::filesystem::last_write_time(HostPath("Docs\\crash.txt")) + std::chrono::seconds(5));
    EXPECT_EQ(m_root->PassesExclusion(crash), 1);
    EXPECT_EQ(Read("Work\\Exclusion.txt"), "C:\\Docs\\missing.txt\n");
    EXPECT_EQ(m_root->PassesExclusion(crash), 1);
}

// An entry made from the file on disk holds while the file stays as it is, whatever time the
// element has from an older database, and lapses once the file changes; entries for this run only
// never reach the file.
TEST_F(Scanning, AnExclusionKeepsTheFilesOwnTimeAndOnlyLastingEntriesAreWritten)
{
    MakeFile("Docs\\crash.txt", "bad");
    MakeRoot();
    CFileElement* crash = Element("C:\\Docs\\crash.txt");
    ASSERT_NE(crash, nullptr);
    // Changed after the element's time was taken.
    std::filesystem::last_write_time(HostPath("Docs\\crash.txt"),
        std::filesystem::last_write_time(HostPath("Docs\\crash.txt")) + std::chrono::seconds(5));
    m_root->ExcludeUntilChanged(crash->GetPath());
    m_root->GetExclusions().push_back(
        std::make_unique<ExclusionEntry>(CString("recycled"), ExclusionEntry::Lasting::ThisRunOnly));
    m_root->WriteExclusions("Exclusion.txt");
    std::string const written = Read("Work\\Exclusion.txt");
    EXPECT_TRUE(written.starts_with("C:\\Docs\\crash.txt\t")) << written;
    EXPECT_EQ(written.find("recycled"), std::string::npos);
    EXPECT_EQ(m_root->PassesExclusion(crash), 0);

    // Read back by the next run, it holds as well, and lapses once the file changes again.
    m_root->GetExclusions().clear();
    m_root->ReadExclusions("Exclusion.txt");
    ASSERT_EQ(m_root->GetExclusions().size(), 1u);
    EXPECT_EQ(m_root->GetExclusions()[0]->m_path, "C:\\Docs\\crash.txt");
    EXPECT_EQ(m_root->PassesExclusion(crash), 0);
    std::filesystem::last_write_time(HostPath("Docs\\crash.txt"),
        std::filesystem::last_write_time(HostPath("Docs\\crash.txt")) + std::chrono::seconds(5));
    EXPECT_EQ(m_root->PassesExclusion(crash), 1);
    EXPECT_EQ(Read("Work\\Exclusion.txt"), "");
}

// A line of any length is one path: one longer than any buffer comes back whole after the file is
// rewritten, and keeps its element out of the walks.
TEST_F(Scanning, AnExclusionLineOfAnyLengthIsOnePath)
{
    std::string relative = "Docs";
    for (char letter = 'a'; relative.size() < 690; ++letter)
        relative += "\\" + std::string(90, letter);
    relative += "\\crash.txt";
    MakeFile(relative, "bad");
    const std::string path = "C:\\" + relative;
    ASSERT_GT(path.size(), 700u);
    MakeRoot();
    CFileElement* crash = Element(path.c_str());
    ASSERT_NE(crash, nullptr);
    for (const std::string& line : { path, path + "\t1700000000" }) {
        SCOPED_TRACE(line.size());
        m_root->GetExclusions().clear();
        MakeFile("Work\\Exclusion.txt", line + "\n");
        m_root->ReadExclusions("Exclusion.txt");
        ASSERT_EQ(m_root->GetExclusions().size(), 1u);
        EXPECT_EQ(m_root->GetExclusions()[0]->m_path.str(), path);
        m_root->WriteExclusions("Exclusion.txt");
        m_root->GetExclusions().clear();
        m_root->ReadExclusions("Exclusion.txt");
        ASSERT_EQ(m_root->GetExclusions().size(), 1u);
        EXPECT_EQ(m_root->GetExclusions()[0]->m_path.str(), path);
    }
}

// A line is "path<TAB>seconds", or a bare path (the older form). A time that cannot be read
// leaves the whole line as the path only where a file has that path; otherwise the entry lapses
// rather than hold for a path that names nothing.
TEST_F(Scanning, AnExclusionWithABrokenTimeLapsesUnlessTheWholeLineIsAFile)
{
    MakeFile("Docs\\crash.txt", "bad");
    MakeRoot();
    struct Case {
        std::string line;
        std::optional<std::string> path; // none: the entry lapses
        std::optional<std::int64_t> time;
    };
    const Case cases[] = {
        { "C:\\Docs\\crash.txt\t1700000000", "C:\\Docs\\crash.txt", 1700000000 },
        { "C:\\Docs\\missing.txt\t-5", "C:\\Docs\\missing.txt", -5 },
        { "C:\\Docs\\missing.txt", "C:\\Docs\\missing.txt", std::nullopt },
        { "C:\\Docs\\crash.txt\tnotanumber", std::nullopt, std::nullopt },
        { "C:\\Docs\\crash.txt\t99999999999999999999999", std::nullopt, std::nullopt },
        { "C:\\Docs\\crash.txt\t", std::nullopt, std::nullopt },
        { "C:\\Docs\\crash.txt\t12x", std::nullopt, std::nullopt },
        { "C:\\Docs\\crash.txt\t 12", std::nullopt, std::nullopt },
        { "\t1700000000", std::nullopt, std::nullopt },
        { "C:\\Docs\\missing.txt\tnotanumber", std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        m_root->GetExclusions().clear();
        MakeFile("Work\\Exclusion.txt", c.line + "\n");
        m_root->ReadExclusions("Exclusion.txt");
        if (!c.path) {
            EXPECT_TRUE(m_root->GetExclusions().empty());
            continue;
        }
        ASSERT_EQ(m_root->GetExclusions().size(), 1u);
        EXPECT_EQ(m_root->GetExclusions()[0]->m_path.str(), *c.path);
        EXPECT_EQ(m_root->GetExclusions()[0]->m_excludedWriteTime, c.time);
    }
}

// What "Progress" holds at each element of a walk with the progress flag.
class MarkerAtEachElement : public CDoItAction {
public:
    explicit MarkerAtEachElement(std::function<std::string()> read)
        : m_read(std::move(read))
    {
    }
    int DescendFolders() override { return 1; }
    int Action(CFileElement* element) override
    {
        if (element->GetNameRef().Find(".txt") >= 0)
            seen.emplace_back(element->GetPath().str(), m_read());
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> seen;

private:
    std::function<std::string()> m_read;
};

TEST_F(Scanning, TheProgressMarkerHoldsExactlyTheElementVisitedAlsoWhenTheFileWasReplaced)
{
    MakeFile("Docs\\a rather long name.txt", "x");
    MakeFile("Docs\\b.txt", "x");
    MakeRoot();
    m_root->SetProgressFlag(true);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        MarkerAtEachElement walk([this] { return Read("Work\\Progress"); });
        m_root->Command(Cmd::DoIt, reinterpret_cast<INT_PTR>(&walk), 0);
        // A shorter path after a longer one leaves nothing of the longer behind.
        ASSERT_EQ(walk.seen.size(), 2u);
        EXPECT_EQ(walk.seen[0], std::make_pair(std::string("C:\\Docs\\a rather long name.txt"), std::string("C:\\Docs\\a rather long name.txt")));
        EXPECT_EQ(walk.seen[1], std::make_pair(std::string("C:\\Docs\\b.txt"), std::string("C:\\Docs\\b.txt")));
        EXPECT_EQ(Read("Work\\Progress"), "");
        // Replaced whole by another writer (as the preview generator empties it when it ends): the
        // next walk writes the file that is there now.
        const char text[] = "an older and much longer marker left by someone else";
        ASSERT_TRUE(::ReplaceFileContents("Progress", text, sizeof text - 1));
    }
}

TEST_F(Scanning, RegistryValuesNameProgramFoldersOnce)
{
    MakeFile("Apps\\Tool\\tool.exe", "x");
    MakeFile("Apps\\Other\\other.dll", "x");
    AddRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Tool]\n"
                "Command=\"C:\\Apps\\Tool\\tool.exe\" -open %1\n"
                "Again=C:\\APPS\\Tool\\tool.exe /x\n"
                "Icon=C:\\Apps\\Other\\other.dll,3\n"
                "Drive=C:\\\n"
                "Gone=C:\\Apps\\Missing\\x.exe\n"
                "Word=not a path\n");
    MakeRoot();
    std::vector<std::string> folders;
    for (const auto& entry : m_root->GetProgramFolders())
        folders.push_back(entry.path.str());
    EXPECT_EQ(folders, (std::vector<std::string> { "C:\\Apps\\Other", "C:\\Apps\\Tool" }));
    ASSERT_EQ(m_root->GetFixedFolders().size(), 4u);
    EXPECT_EQ(m_root->GetFixedFolders()[3].path, GetWindowsFolder());
}

TEST_F(Scanning, ProtectedFoldersAskBeforeTheyChange)
{
    MakeFile("Apps\\Tool\\tool.exe", "x");
    MakeFile("Program Files\\Thing\\a.txt", "x");
    AddRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Tool]\nPath=C:\\Apps\\Tool\\tool.exe\n");
    MakeRoot();
    m_root->SetUserLevel(1);
    struct Case {
        const char* path;
        int inside;
        std::vector<int> answers;
        int result;
        const char* asked; // the question, or "" for none
    };
    const Case cases[] = {
        { "C:\\Program Files\\Thing\\a.txt", 0, { 5 }, 0, "Protected Program Files 1 1" },
        { "C:\\Program Files\\Thing\\a.txt", 0, { 6 }, 1, "Protected Program Files 1 1" },
        { "C:\\Program Files\\Thing\\a.txt", 0, { 3 }, 0, "Protected Program Files 1 1" },
        // A "do not ask again" is not remembered for the fixed folders.
        { "C:\\Program Files", 0, { 2 }, 1, "Protected Program Files 1 1" },
        // A folder holding a program's folder is asked about; one whose name only begins like
        // a protected folder's holds none.
        { "C:\\Apps", 1, { 6 }, 1, "Protected Apps 0 1" },
        { "C:\\Apps", 0, {}, 0, "" },
        { "C:\\Apps\\To", 1, {}, 0, "" },
        { "C:\\Program", 1, {}, 0, "" },
        { "C:\\Apps\\Tool\\tool.exe", 0, { 6 }, 1, "Protected Tool 0 1" },
        { "C:\\Apps\\Tool\\tool.exe", 0, { 3 }, 0, "Protected Tool 0 1" },
        { "C:\\Apps\\Tool\\tool.exe", 0, {}, 0, "" }, // marked for this run
        { "C:\\Docs\\a.txt", 1, {}, 0, "" },
        // A drive root holds protected folders, whatever their case.
        { "C:\\", 1, { 6 }, 1, "Protected C: 1 1" },
        { "C:\\", 0, {}, 0, "" },
    };
    for (const Case& c : cases) {
        m_host.calls.clear();
        m_host.protectedAnswers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(CheckProtectedPath(c.path, m_root.get(), c.inside), c.result) << c.path;
        std::string asked = m_host.calls.empty() ? "" : m_host.calls.front();
        EXPECT_EQ(asked, c.asked) << c.path;
    }
    // Another root of the program is guarded by the same tables.
    FileSystemRoot clips(kListClipboard, "PinBoard");
    m_host.calls.clear();
    EXPECT_EQ(CheckProtectedPath("C:\\Program Files\\Thing", &clips, 0), 1);
    EXPECT_TRUE(m_host.Called("Protected Program Files"));
}

// The home drive D: holds the suite's data root and drive C:'s folder: both are guarded at every
// level, and only an expert sees them listed.
TEST_F(Scanning, TheSuitesOwnFoldersAreGuardedAndHiddenFromBeginners)
{
    std::filesystem::create_directories(m_temp / "data" / "tarvik");
    std::ofstream(m_temp / "data" / "tarvik" / "drives.ini") << "[C]\n";
    std::filesystem::create_directories(m_temp / "Docs");
    win32::SetDriveTable({ win32::DriveInfo { 'C', (m_temp / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
        win32::DriveInfo { 'D', m_temp.Path().string(), DRIVE_FIXED, "HOME", 0x5678 } });
    MakeRoot();
    struct Case {
        const char* path;
        int inside;
        const char* asked; // the question without the level, or "" for none
    };
    const Case cases[] = {
        { "D:\\data\\tarvik\\drives.ini", 0, "Protected tarvik 1" },
        { "D:\\data\\tarvik", 0, "Protected tarvik 1" },
        { "D:\\C\\Windows\\zolt.ini", 0, "Protected C 1" },
        // The folder that holds the data root: the person's to change things in (changed whole, it
        // is guarded by the file operations).
        { "D:\\data", 1, "" },
        { "D:\\data", 0, "" },
        { "D:\\Docs", 1, "" },
        { "C:\\Work", 1, "" },
    };
    for (int level : { 1, 0 }) {
        m_root->SetUserLevel(level);
        for (const Case& c : cases) {
            m_host.calls.clear();
            m_host.protectedAnswers = { 6 };
            const bool asks = c.asked[0] != 0;
            EXPECT_EQ(CheckProtectedPath(c.path, m_root.get(), c.inside), asks ? 1 : 0) << c.path << " " << level;
            const std::string asked = m_host.calls.empty() ? "" : m_host.calls.front();
            EXPECT_EQ(asked, asks ? std::string(c.asked) + " " + std::to_string(level) : "") << c.path << " " << level;
        }
    }

    auto names = [&](const char* folder) {
        std::vector<std::string> listed;
        CFileElement* element = Element(folder);
        if (element == nullptr)
            return listed;
        element->Command(Cmd::Update, 0, 0);
        for (POSITION pos = element->GetChildren()->GetHeadPosition(); pos;)
            listed.push_back(element->GetChildList()->GetNext(pos)->GetNameRef().str());
        return listed;
    };
    m_root->SetUserLevel(1);
    EXPECT_EQ(names("D:\\"), (std::vector<std::string> { "data", "Docs" }));
    EXPECT_TRUE(names("D:\\data").empty());
    m_root->SetUserLevel(0);
    EXPECT_EQ(names("D:\\"), (std::vector<std::string> { "C", "data", "Docs" }));
    EXPECT_EQ(names("D:\\data"), (std::vector<std::string> { "tarvik" }));
}

TEST_F(Scanning, ExpertMarksLastAcrossARestart)
{
    MakeFile("Apps\\Tool\\tool.exe", "x");
    AddRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Tool]\nPath=C:\\Apps\\Tool\\tool.exe\n");
    MakeRoot();
    m_root->SetUserLevel(0);
    m_host.protectedAnswers = { 3 };
    EXPECT_EQ(Element("C:\\Apps\\Tool")->CheckProtected(0), 0);
    m_root.reset();
    FileSystemRoot::ForgetFirstRoot();
    MakeRoot();
    m_host.calls.clear();
    EXPECT_EQ(CheckProtectedPath("C:\\Apps\\Tool", m_root.get(), 0), 0);
    EXPECT_FALSE(m_host.Called("Protected"));
    // At the beginner level the same folder is asked about again.
    m_root->SetUserLevel(1);
    EXPECT_EQ(CheckProtectedPath("C:\\Apps\\Tool", m_root.get(), 0), 1);
    EXPECT_TRUE(m_host.Called("Protected Tool 0 1"));
}

} // namespace
} // namespace fslib::test
