#include "fslib/PlatformTypes.h"

// The protected folders decided by where a path really leads: through links on another drive to
// the data root, to C:'s folder and to a drive that lies inside another drive, spelled in other
// ways; a link into them hidden from beginners as they are; and what the running suite holds
// refused at every level without the protected-folder question.

#include "TreeFixture.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/scan/ProtectedFolders.h"
#include "fslib/types/FileFilter.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fslib::test {
namespace {

// D: is the home folder (the fixture's temporary folder). It holds the data root, C:'s folder and
// E:'s folder ("media"); "Docs" on D: holds links to each of them, to the folder above the data
// root, and a plain folder. C: holds a link to its own "Program Files".
class ProtectedPlaces : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(m_temp / "data" / "tarvik");
        std::ofstream(m_temp / "data" / "tarvik" / "drives.ini") << "[C]\n";
        fs::create_directories(m_temp / "media" / "Films");
        fs::create_directories(m_temp / "Docs" / "Plain");
        fs::create_directory_symlink(m_temp / "data" / "tarvik", m_temp / "Docs" / "SuiteLink");
        fs::create_directory_symlink(m_temp / "C", m_temp / "Docs" / "Alias");
        fs::create_directory_symlink(m_temp / "media", m_temp / "Docs" / "Ext");
        fs::create_directory_symlink(m_temp / "data", m_temp / "Docs" / "Up");
        fs::create_symlink(m_temp / "data" / "tarvik" / "drives.ini", m_temp / "Docs" / "table.ini");
        MakeFile("Program Files\\Tarvik\\Korrel\\Korrel", "program");
        MakeFile("Program Files\\Tarvik\\Common Files\\FileSystem.zydb", "tree");
        fs::create_directory_symlink(HostPath("Program Files"), HostPath("PF"));
        win32::SetDriveTable({ win32::DriveInfo { 'C', (m_temp / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
            win32::DriveInfo { 'D', m_temp.Path().string(), DRIVE_FIXED, "HOME", 0x5678 },
            win32::DriveInfo { 'E', (m_temp / "media").string(), DRIVE_FIXED, "MEDIA", 0x9abc } });
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
    }
    void TearDown() override
    {
        m_root.reset();
        TreeFixture::TearDown();
    }
    // The first question asked for the path at the level (answered no), or "" for none; and
    // whether the check refused.
    std::string Asked(const char* path, int inside, int level, int& result)
    {
        m_root->SetUserLevel(level);
        m_host.calls.clear();
        m_host.protectedAnswers = { 6 };
        result = CheckProtectedPath(path, m_root.get(), inside);
        return m_host.calls.empty() ? "" : m_host.calls.front();
    }
    std::vector<std::string> Names(const char* folder)
    {
        std::vector<std::string> listed;
        CFileElement* element = nullptr;
        if (m_root->FindPath(folder, element) != 0 || element == nullptr)
            return listed;
        element->Command(Cmd::Update, 0, 0);
        for (POSITION pos = element->GetChildren()->GetHeadPosition(); pos;)
            listed.push_back(element->GetChildList()->GetNext(pos)->GetNameRef().str());
        return listed;
    }

    std::unique_ptr<FileSystemRoot> m_root;
};

TEST_F(ProtectedPlaces, APathIsGuardedByWhereItLeadsAtEveryLevel)
{
    struct Case {
        const char* path;
        int inside;
        const char* asked; // the question without the level, or "" for none
    };
    const Case cases[] = {
        // The data root through a link: a file in it, the link itself, other spellings.
        { "D:\\Docs\\SuiteLink\\drives.ini", 0, "Protected tarvik 1" },
        { "D:\\Docs\\SuiteLink", 1, "Protected tarvik 1" },
        { "D:\\Docs\\SuiteLink\\", 1, "Protected tarvik 1" },
        { "d:\\Docs\\SuiteLink\\\\drives.ini", 0, "Protected tarvik 1" },
        { "D:\\Docs\\SuiteLink\\new folder", 0, "Protected tarvik 1" },
        { "D:\\Docs\\table.ini", 1, "Protected tarvik 1" },
        // C:'s folder through a link on D: (the Windows folder, its content, the drive whole).
        { "D:\\Docs\\Alias\\Windows", 1, "Protected C 1" },
        { "D:\\Docs\\Alias\\Windows\\", 1, "Protected C 1" },
        { "D:\\Docs\\Alias\\Work\\a.txt", 0, "Protected C 1" },
        { "D:\\Docs\\Alias", 1, "Protected C 1" },
        // A drive whose folder lies inside another drive, through a link and through its folder.
        { "D:\\Docs\\Ext\\Films", 1, "Protected media 1" },
        { "D:\\media\\Films", 0, "Protected media 1" },
        // A link to the folder that holds the data root: a folder to change things in (changed
        // whole, it is guarded by the file operations themselves).
        { "D:\\Docs\\Up", 1, "" },
        { "D:\\Docs\\Up", 0, "" },
        // A link on C: to one of C:'s own protected folders, whatever the case of the name.
        { "C:\\PF\\Tarvik", 0, "Protected Program Files 1" },
        { "c:\\pf\\Tarvik", 0, "" }, // no such folder on a case-keeping disk: nothing to change
        // Each drive's own paths as they were.
        { "C:\\Work", 1, "" },
        { "E:\\Films", 1, "" },
        { "D:\\Docs\\Plain", 1, "" },
        { "D:\\Docs", 0, "" },
        // A drive as the tree names it, with or without its backslash: the drive, never the current
        // folder on it (a protected one here).
        { "C:", 0, "" },
        { "C:\\", 0, "" },
    };
    ASSERT_TRUE(::SetCurrentDirectory("C:\\Program Files"));
    for (int level : { 1, 0 }) {
        for (const Case& c : cases) {
            int result = -1;
            const std::string asked = Asked(c.path, c.inside, level, result);
            const bool asks = c.asked[0] != 0;
            EXPECT_EQ(asked, asks ? std::string(c.asked) + " " + std::to_string(level) : "") << c.path << " " << level;
            EXPECT_EQ(result, asks ? 1 : 0) << c.path << " " << level;
        }
    }
}

// D: is the home folder and holds the data root ("data\\tarvik"). A change inside the home folder,
// or inside a folder between it and the data root, is the person's: only the usual questions, at
// both levels. The data root stays guarded by every path, a folder holding it when it is deleted,
// moved or renamed whole, and a protected folder such as the Windows folder when a change is made
// inside a folder that holds it.
TEST_F(ProtectedPlaces, TheHomeFolderIsThePersonsAndWhatHoldsTheSuiteIsGuardedWhole)
{
    struct Case {
        const char* path;
        int inside;
        const char* asked; // the question without the level, or "" for none
    };
    const Case checks[] = {
        // The folder a change is made in: the home folder (its own file changed), and the folder
        // between it and the data root.
        { "D:\\", 1, "" },
        { "D:", 1, "" },
        { "D:\\data", 1, "" },
        { "D:\\data\\", 1, "" },
        { "D:\\victim.txt", 1, "" },
        // The data root itself and what lies in it.
        { "D:\\data\\tarvik", 1, "Protected tarvik 1" },
        { "D:\\data\\tarvik", 0, "Protected tarvik 1" },
        { "D:\\data\\tarvik\\drives.ini", 0, "Protected tarvik 1" },
        // A change inside a folder that holds a protected folder, and inside the protected folder.
        { "C:\\", 1, "Protected C: 1" },
        { "C:\\Windows", 0, "Protected Windows 1" },
        { "C:\\Windows\\Registry.ini", 0, "Protected Windows 1" },
    };
    for (int level : { 1, 0 }) {
        for (const Case& c : checks) {
            int result = -1;
            const std::string asked = Asked(c.path, c.inside, level, result);
            const bool asks = c.asked[0] != 0;
            EXPECT_EQ(asked, asks ? std::string(c.asked) + " " + std::to_string(level) : "") << c.path << " " << level;
            EXPECT_EQ(result, asks ? 1 : 0) << c.path << " " << level;
        }
    }

    // The file operations, every question answered yes but the protected folder's (no).
    namespace fs = std::filesystem;
    m_root->GetFilter()->SetAcceptAll(1);
    auto element = [this](const std::string& path) {
        CFileElement* found = nullptr;
        return m_root->FindPath(path.c_str(), found) == 0 ? found : nullptr;
    };
    auto asked = [this] {
        std::vector<std::string> questions;
        for (const std::string& call : m_host.calls)
            if (call.starts_with("Protected "))
                questions.push_back(call);
        return questions;
    };
    for (int level : { 1, 0 }) {
        SCOPED_TRACE(level);
        const std::string n = std::to_string(level);
        std::ofstream(m_temp / ("victim" + n + ".txt")) << "mine";
        std::ofstream(m_temp / "data" / ("note" + n + ".txt")) << "mine";
        MakeFile("Work\\in" + n + ".txt", "copied");
        m_root->Command(Cmd::Update, 0, 0);
        m_root->SetUserLevel(level);
        m_host.calls.clear();
        m_host.protectedAnswers = { 6, 6, 6, 6 };
        int answer = kAnswerStateAsk;
        CFileElement* item = nullptr;

        // The person's own: deleted, renamed, made and copied into without the protected question.
        ASSERT_NE(item = element("D:\\victim" + n + ".txt"), nullptr);
        EXPECT_EQ(item->Delete(&answer, 0, 0), kOpDone);
        ASSERT_NE(item = element("D:\\data\\note" + n + ".txt"), nullptr);
        EXPECT_EQ(item->Rename(("renamed" + n + ".txt").c_str()), 1);
        answer = kAnswerStateAsk;
        ASSERT_NE(item = element("D:\\"), nullptr);
        EXPECT_NE(item->CopyHere(&answer, ("C:\\Work\\in" + n + ".txt").c_str(), 0, 0), nullptr);
        answer = kAnswerStateAsk;
        ASSERT_NE(item = element("D:\\data"), nullptr);
        EXPECT_NE(item->CopyHere(&answer, ("C:\\Work\\in" + n + ".txt").c_str(), 0, 0), nullptr);
        EXPECT_EQ(asked(), std::vector<std::string> {});
        EXPECT_FALSE(fs::exists(m_temp / ("victim" + n + ".txt")));
        EXPECT_TRUE(fs::exists(m_temp / "data" / ("renamed" + n + ".txt")));
        EXPECT_TRUE(fs::exists(m_temp / ("in" + n + ".txt")));
        EXPECT_TRUE(fs::exists(m_temp / "data" / ("in" + n + ".txt")));

        // What holds the data root, changed whole (also through a link): asked about, refused.
        answer = kAnswerStateAsk;
        ASSERT_NE(item = element("D:\\data"), nullptr);
        EXPECT_NE(item->Delete(&answer, 0, 0), kOpDone);
        ASSERT_NE(item = element("D:\\data"), nullptr);
        EXPECT_EQ(item->Rename("gone"), 0);
        answer = kAnswerStateAsk;
        ASSERT_NE(item = element("D:\\Docs"), nullptr);
        EXPECT_EQ(item->MoveHere(&answer, "D:\\data", 0, 0), nullptr);
        answer = kAnswerStateAsk;
        ASSERT_NE(item = element("D:\\Docs\\Up"), nullptr);
        EXPECT_NE(item->Delete(&answer, 0, 0), kOpDone);
        EXPECT_EQ(asked(), (std::vector<std::string> { "Protected data 1 " + n, "Protected data 1 " + n, "Protected data 1 " + n, "Protected Up 1 " + n }));
        EXPECT_TRUE(fs::exists(m_temp / "data" / "tarvik" / "drives.ini"));
        EXPECT_TRUE(fs::is_symlink(m_temp / "Docs" / "Up"));
    }
}

// A beginner sees no link into the suite's own folders, as he sees none of those folders; an
// expert sees them all.
TEST_F(ProtectedPlaces, LinksIntoTheSuitesFoldersAreHiddenFromBeginners)
{
    m_root->SetUserLevel(1);
    EXPECT_EQ(Names("D:\\Docs"), (std::vector<std::string> { "Plain", "Up" }));
    const std::vector<std::string> onC = Names("C:\\");
    EXPECT_NE(std::find(onC.begin(), onC.end(), "PF"), onC.end()) << "a link within its own drive is shown";
    m_root->SetUserLevel(0);
    EXPECT_EQ(Names("D:\\Docs"), (std::vector<std::string> { "Alias", "Ext", "Plain", "SuiteLink", "table.ini", "Up" }));
}

// The running program's folder and the databases go at no level and without the protected-folder
// question, and the user is told why: the check of the item itself, and the file operations that
// would take it (delete, move, rename) whatever called them. What does not take them is free.
TEST_F(ProtectedPlaces, WhatTheRunningSuiteHoldsIsRefusedAtEveryLevelWithoutAsking)
{
    using Kind = HeldItem::Kind;
    m_host.held = { { Kind::ProgramFolder, "C:\\Program Files\\Tarvik\\Korrel" },
        { Kind::Database, "C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb" },
        { Kind::Database, "C:\\Program Files\\Tarvik\\Common Files\\Thumbs.zydb" } }; // not there: nothing to take
    struct Case {
        const char* path;
        const char* told; // the refusal, or "" when nothing is held
    };
    const Case cases[] = {
        { "C:\\Program Files",
            "HeldRefused 'Program Files' holds 'Korrel', the folder of a program of the suite that is running, and "
            "cannot be deleted, moved or renamed while the program runs." },
        { "C:\\Program Files\\Tarvik\\Korrel\\",
            "HeldRefused 'Korrel' is the folder of a program of the suite that is running. It cannot be deleted, "
            "moved or renamed while the program runs." },
        { "D:\\Docs\\Alias\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb",
            "HeldRefused 'FileSystem.zydb' is a database the suite's programs are using. It cannot be deleted, moved "
            "or renamed while they run." },
        { "C:\\PF\\Tarvik\\Common Files",
            "HeldRefused 'Common Files' holds 'FileSystem.zydb', a database the suite's programs are using, and cannot "
            "be deleted, moved or renamed while they run." },
        { "C:\\Program Files\\Tarvik\\Korrel\\Korrel", "" },
        { "C:\\Program Files\\Tarvik\\Common Files\\Thumbs.zydb", "" },
        { "C:\\Work", "" },
    };
    for (const Case& c : cases) {
        m_host.calls.clear();
        const bool held = c.told[0] != 0;
        EXPECT_EQ(CheckHeldBySuite(c.path), held ? 1 : 0) << c.path;
        EXPECT_EQ(m_host.calls, held ? std::vector<std::string> { c.told } : std::vector<std::string> {}) << c.path;
    }

    // The operations themselves, at the expert level, with every question answered yes.
    m_root->SetUserLevel(0);
    m_root->GetFilter()->SetAcceptAll(1);
    auto element = [this](const char* path) {
        CFileElement* found = nullptr;
        return m_root->FindPath(path, found) == 0 ? found : nullptr;
    };
    CFileElement* programs = element("C:\\Program Files");
    CFileElement* database = element("D:\\Docs\\Alias\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb");
    CFileElement* work = element("C:\\Work");
    ASSERT_TRUE(programs != nullptr && database != nullptr && work != nullptr);
    m_host.calls.clear();
    int answer = kAnswerStateAsk;
    EXPECT_NE(programs->Delete(&answer, 0, 0), kOpDone);
    EXPECT_EQ(programs->Rename("Programs"), 0);
    EXPECT_EQ(work->MoveHere(&answer, "D:\\Docs\\Alias\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb", 0, 0), nullptr);
    EXPECT_NE(database->Delete(&answer, 0, 0), kOpDone);
    ASSERT_EQ(m_host.calls.size(), 4u);
    for (const std::string& call : m_host.calls)
        EXPECT_TRUE(call.starts_with("HeldRefused ")) << call;
    EXPECT_EQ(Read("Program Files\\Tarvik\\Common Files\\FileSystem.zydb"), "tree");
    EXPECT_EQ(Read("Program Files\\Tarvik\\Korrel\\Korrel"), "program");
    EXPECT_FALSE(std::filesystem::exists(HostPath("Work\\FileSystem.zydb")));
    EXPECT_FALSE(std::filesystem::exists(HostPath("Programs")));

    // The protected-folder question is the Parts' own for everything else.
    m_host.calls.clear();
    m_host.protectedAnswers = { 5 };
    EXPECT_EQ(CheckProtectedPath("C:\\Program Files\\Tarvik\\Korrel", m_root.get(), 1), 0);
    EXPECT_EQ(m_host.calls, (std::vector<std::string> { "Protected Program Files 1 0" }));
}

} // namespace
} // namespace fslib::test
