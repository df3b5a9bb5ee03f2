/*
 * Tests the categorised drive. A FileCategoriser attached to a FileSystemRoot builds top-level
 * category folders, sorted by extension, year, month, week or first letter, which hold mirror
 * entries standing for real files on the chosen drive types. The fixture maps a fixed C:, a
 * network D: holding dated fixture files and a CD-ROM E: onto temporary folders, sets file times
 * with utimensat, and builds the root lazily on first use. Tests read the tree through FindPath
 * and the category folders. They check the host calls recorded in m_host (progress, confirmations,
 * notices) and script its cancel and confirm answers.
 */
#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"
#include "ViewWindows.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/categorised/FileCategoriser.h"
#include "fslib/types/FileFilter.h"
#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/categorised/LinkFileElement.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Memory.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fslib::test {
namespace {

// Write times of the fixture files (UTC, as the tests run).
constexpr std::time_t k7May2001 = 989236800; // Monday, 12:00
constexpr std::time_t k3May2001 = 988880400; // Thursday, 09:00
constexpr std::time_t k15Dec1999 = 945244800;
constexpr std::time_t k20Jun2003 = 1056103200;
// old.txt carries the epoch itself. The layouts put it under "Unknown", so a time of zero counts
// as no date.
constexpr std::time_t k1Jan1970 = 0;

// The date selector a build uses unless told otherwise; the round-trip test expects it back after
// loading.
constexpr int kLastWrite = 1;

class CategorisedDrive : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        std::filesystem::create_directories(m_temp / "D");
        std::filesystem::create_directories(m_temp / "E");
        // C: the suite's drive, D: a network drive with the fixture files, E: a CD-ROM.
        win32::SetDriveTable({
            win32::DriveInfo { 'C', (m_temp / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
            win32::DriveInfo { 'D', (m_temp / "D").string(), DRIVE_REMOTE, "SHARE", 0x2345 },
            win32::DriveInfo { 'E', (m_temp / "E").string(), DRIVE_CDROM, "DISC", 0x3456 },
        });
        ASSERT_TRUE(::SetCurrentDirectory("C:\\Work"));
        // The dates choose the categories. 3 May 2001 (a Thursday) falls in "Week 1 - Tue May 01,
        // 2001" and 7 May (a Monday) in "Week 2 - Mon May 07, 2001", so plan.txt and notes.txt
        // share a month but not a week. sun.bmp is the only 1999 file and old.txt the only undated
        // one.
        MakeDated("D\\Docs\\notes.txt", k7May2001);
        MakeDated("D\\Docs\\Sub\\plan.txt", k3May2001);
        MakeDated("D\\Docs\\old.txt", k1Jan1970);
        MakeDated("D\\Pics\\sun.bmp", k15Dec1999);
        MakeDated("D\\Pics\\\xC3\xA4rger.txt", k20Jun2003); // "ärger.txt"
        MakeDated("E\\disc.txt", k7May2001);
    }
    // The tree is dropped before the base fixture tears down, so the root is destroyed while that
    // setup still exists.
    void TearDown() override
    {
        m_root.reset();
        TreeFixture::TearDown();
    }

    // The first component names the drive's folder under m_temp: "D\Docs\a.txt" becomes
    // m_temp/D/Docs/a.txt, with backslashes turned to slashes for the host path.
    std::filesystem::path OnDrive(std::string_view relative) const
    {
        std::string path(relative);
        std::replace(path.begin(), path.end(), '\\', '/');
        return m_temp / path;
    }
    // A file on one of the drives ("D\Docs\a.txt") with its access and write times set.
    void MakeDated(std::string_view relative, std::time_t time)
    {
        auto path = OnDrive(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        SetTime(relative, time);
    }
    void SetTime(std::string_view relative, std::time_t time)
    {
        // Access and modification times are both set to the same value; flags 0 follows a final
        // link.
        struct timespec times[2] = { { time, 0 }, { time, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, OnDrive(relative).c_str(), times, 0), 0);
    }

    FileSystemRoot& Root()
    {
        // Made on first use. Files a test creates before its first Root() call are therefore in
        // the tree, and a reset m_root is rebuilt fresh on the next call.
        if (!m_root)
            m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
        return *m_root;
    }
    // Attaches a categoriser for the network drive D: only and builds it.
    FileCategoriser& Build(int mode, int subMode, int dateSelector = kLastWrite, std::vector<UINT> types = { DRIVE_REMOTE })
    {
        // Handed to Attach as a raw pointer and not deleted here; the root keeps it once attached.
        auto* categoriser = new FileCategoriser(mode);
        categoriser->SetSubMode(subMode);
        categoriser->SetDateSelector(dateSelector);
        for (UINT type : types)
            categoriser->AddDriveType(type);
        // Attach's result: 0 for a completed build. A cancelled Bind answers 2, as the cancel test
        // checks.
        m_built = Root().Attach(categoriser);
        return *categoriser;
    }
    // Only top-level children that answer IsCategorised, so the real drives listed beside them are
    // left out.
    std::vector<CFileElement*> CategoryFolders()
    {
        std::vector<CFileElement*> folders;
        for (POSITION pos = Root().GetHeadPosition(); pos;) {
            CFileElement* child = Root().GetNext(pos);
            if (child->Command(Cmd::IsCategorised, 0, 0))
                folders.push_back(child);
        }
        return folders;
    }
    // Every entry of the categorised drive that stands for a file, by its own path, in tree order.
    std::vector<std::string> Layout()
    {
        std::vector<std::string> paths;
        // Held in a std::function so the lambda can call itself for each child list.
        std::function<void(CFileElement*)> visit = [&](CFileElement* element) {
            // Only non-folder mirror entries are recorded, so category folders and mirrored drive
            // and folder entries add nothing. Each path is the entry's own path, which begins with
            // its category.
            auto* entry = dynamic_cast<CLinkFileElement*>(element);
            if (entry && !entry->IsDirectory())
                paths.push_back(entry->GetOwnPath().str());
            if (FileElementList* children = element->GetChildList()) {
                for (POSITION pos = children->GetHeadPosition(); pos;)
                    visit(children->GetNext(pos));
            }
        };
        for (CFileElement* folder : CategoryFolders())
            visit(folder);
        return paths;
    }
    // FindPath answers 0 when found. It takes real paths ("D:\Docs") and category paths
    // (".TXT\D:\Docs") alike.
    CFileElement* Find(const char* path)
    {
        CFileElement* element = nullptr;
        return Root().FindPath(path, element) == 0 ? element : nullptr;
    }
    CLinkFileElement* Entry(const char* ownPath) { return dynamic_cast<CLinkFileElement*>(Find(ownPath)); }
    // Counts recorded host calls that begin with the prefix.
    int Count(std::string_view prefix) const
    {
        return int(std::count_if(m_host.calls.begin(), m_host.calls.end(),
            [&](const std::string& call) { return call.starts_with(prefix); }));
    }

    std::unique_ptr<FileSystemRoot> m_root;
    // Stays -1 until Build has run.
    int m_built = -1;
};

struct LayoutCase {
    const char* name;
    int mode;
    int subMode;
    std::vector<std::string> layout;
};

class CategoryLayout : public CategorisedDrive, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(CategoryLayout, FilesLandUnderTheirCategoriesWithTheirLocationMirrored)
{
    const LayoutCase& c = GetParam();
    Build(c.mode, c.subMode);
    ASSERT_EQ(m_built, 0);
    EXPECT_EQ(Layout(), c.layout);
}

// Each case gives Build a mode and sub-mode, and lists the own paths Layout() must give in tree
// order. An undated file sits directly under "Unknown" in "week" mode, but in
// "extension_then_week" it gets "Unknown\JANUARY\Week 1 - Thu Jan 01, 1970". Mode 2 with a date
// sub-mode gives the same layout as with sub-mode 0.
const LayoutCase kLayouts[] = {
    { "extension", 1, 0,
        { ".BMP\\D:\\Pics\\sun.bmp", ".TXT\\D:\\Docs\\notes.txt", ".TXT\\D:\\Docs\\old.txt",
            ".TXT\\D:\\Docs\\Sub\\plan.txt", ".TXT\\D:\\Pics\\\xC3\xA4rger.txt" } },
    { "extension_then_year", 1, 2,
        { ".BMP\\1999\\D:\\Pics\\sun.bmp", ".TXT\\Unknown\\D:\\Docs\\old.txt", ".TXT\\2001\\D:\\Docs\\notes.txt",
            ".TXT\\2001\\D:\\Docs\\Sub\\plan.txt", ".TXT\\2003\\D:\\Pics\\\xC3\xA4rger.txt" } },
    { "extension_then_week", 1, 4,
        { ".BMP\\1999\\DECEMBER\\Week 3 - Mon Dec 13, 1999\\D:\\Pics\\sun.bmp",
            ".TXT\\Unknown\\JANUARY\\Week 1 - Thu Jan 01, 1970\\D:\\Docs\\old.txt",
            ".TXT\\2001\\MAY\\Week 1 - Tue May 01, 2001\\D:\\Docs\\Sub\\plan.txt",
            ".TXT\\2001\\MAY\\Week 2 - Mon May 07, 2001\\D:\\Docs\\notes.txt",
            ".TXT\\2003\\JUNE\\Week 4 - Mon Jun 16, 2003\\D:\\Pics\\\xC3\xA4rger.txt" } },
    { "year", 2, 0,
        { "1999\\D:\\Pics\\sun.bmp", "2001\\D:\\Docs\\notes.txt", "2001\\D:\\Docs\\Sub\\plan.txt",
            "2003\\D:\\Pics\\\xC3\xA4rger.txt", "Unknown\\D:\\Docs\\old.txt" } },
    { "year_ignores_a_date_sub_mode", 2, 3,
        { "1999\\D:\\Pics\\sun.bmp", "2001\\D:\\Docs\\notes.txt", "2001\\D:\\Docs\\Sub\\plan.txt",
            "2003\\D:\\Pics\\\xC3\xA4rger.txt", "Unknown\\D:\\Docs\\old.txt" } },
    { "month_then_first_letter", 3, 5,
        { "1999\\DECEMBER\\S\\D:\\Pics\\sun.bmp", "2001\\MAY\\N\\D:\\Docs\\notes.txt",
            "2001\\MAY\\P\\D:\\Docs\\Sub\\plan.txt", "2003\\JUNE\\\xC3\xA4\\D:\\Pics\\\xC3\xA4rger.txt",
            "Unknown\\O\\D:\\Docs\\old.txt" } },
    { "week", 4, 0,
        { "1999\\DECEMBER\\Week 3 - Mon Dec 13, 1999\\D:\\Pics\\sun.bmp",
            "2001\\MAY\\Week 1 - Tue May 01, 2001\\D:\\Docs\\Sub\\plan.txt",
            "2001\\MAY\\Week 2 - Mon May 07, 2001\\D:\\Docs\\notes.txt",
            "2003\\JUNE\\Week 4 - Mon Jun 16, 2003\\D:\\Pics\\\xC3\xA4rger.txt", "Unknown\\D:\\Docs\\old.txt" } },
    // The first letter is a whole UTF-8 character, never a lone lead byte.
    { "first_letter_then_extension", 5, 1,
        { "N\\.TXT\\D:\\Docs\\notes.txt", "O\\.TXT\\D:\\Docs\\old.txt", "P\\.TXT\\D:\\Docs\\Sub\\plan.txt",
            "S\\.BMP\\D:\\Pics\\sun.bmp", "\xC3\xA4\\.TXT\\D:\\Pics\\\xC3\xA4rger.txt" } },
};

// Test names come from each case's name, which gtest accepts only as letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, CategoryLayout, ::testing::ValuesIn(kLayouts),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(CategorisedDrive, CategoryFoldersAreNamedFoldersWithMidnightDatesAndMirrorsStandForTheRealItems)
{
    FileCategoriser& categoriser = Build(4, 0);
    ASSERT_EQ(m_built, 0);
    // The top-level folders come after the drives, sorted by name, and are the categories.
    std::vector<std::string> names;
    for (CFileElement* folder : CategoryFolders()) {
        names.push_back(folder->GetNameRef().str());
        EXPECT_TRUE(folder->IsDirectory());
        // Category folders sit at the top, with no parent key, and are registered under their own
        // keys.
        EXPECT_EQ(folder->GetParentKey(), -1);
        EXPECT_EQ(Root().FindRegistered(folder->GetKey()), folder);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "1999", "2001", "2003", "Unknown" }));
    EXPECT_EQ(categoriser.GetCategories().size(), 4u);
    EXPECT_EQ(categoriser.GetList(), &Root());

    CFileElement* week = Find("2001\\MAY\\Week 2 - Mon May 07, 2001");
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->GetKind(), kKindCategorised);
    // Midnight of the week's first day: k7May2001 is noon, 989236800, and less 12 hours (43200)
    // that is 989193600.
    EXPECT_EQ(UnixFromFileTime(week->GetWriteTime()).tv_sec, 989193600); // 7 May 2001, midnight
    // A month folder carries its first day: 989193600 less six days (518400) is 988675200.
    EXPECT_EQ(UnixFromFileTime(Find("2001\\MAY")->GetCreationTime()).tv_sec, 988675200); // 1 May
    EXPECT_EQ(FileTimeValue(Find("2001")->GetCreationTime()), 0u); // as made

    CLinkFileElement* notes = Entry("2001\\MAY\\Week 2 - Mon May 07, 2001\\D:\\Docs\\notes.txt");
    ASSERT_NE(notes, nullptr);
    CFileElement* real = Find("D:\\Docs\\notes.txt");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(notes->GetPath(), "D:\\Docs\\notes.txt");
    // An entry answers GetReferredKey with the real element's key and GetKey with its own key.
    EXPECT_EQ(notes->Command(Cmd::GetReferredKey, 0, 0), real->GetKey());
    EXPECT_EQ(notes->Command(Cmd::GetKey, 0, 0), notes->GetKey());
    EXPECT_EQ(notes->Command(Cmd::CanMove, 0, 0), 0);
    EXPECT_EQ(notes->Command(Cmd::IsCategorised, 0, 0), 1);
    EXPECT_EQ(notes->GetKindColour(), 0xFF00FFu);
    EXPECT_EQ(notes->GetWriteTime().dwLowDateTime, real->GetWriteTime().dwLowDateTime);
    // The parent entry reports the real folder's path through GetPath. Its own path with true
    // gives the mirror location, ending in a separator.
    EXPECT_EQ(notes->GetParent()->GetPath(), "D:\\Docs");
    EXPECT_EQ(dynamic_cast<CLinkFileElement*>(notes->GetParent())->GetOwnPath(true),
        "2001\\MAY\\Week 2 - Mon May 07, 2001\\D:\\Docs\\");
    // The drive of the mirror stands for the real drive.
    CLinkFileElement* drive = Entry("2001\\MAY\\Week 2 - Mon May 07, 2001\\D:\\");
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->GetPath(), "D:\\");
}

TEST_F(CategorisedDrive, DriveTypesChooseTheDrivesAndAnEmptySetTakesThemAll)
{
    auto drivesIn = [&] {
        std::set<std::string> drives;
        for (const std::string& path : Layout())
            drives.insert(path.substr(path.find(':') - 1, 2));
        return drives;
    };
    Build(1, 0, kLastWrite, {});
    EXPECT_EQ(drivesIn(), (std::set<std::string> { "C:", "D:", "E:" }));

    // Only the CD-ROM: what was added to the disc since it was read is found.
    MakeDated("E\\later.txt", k3May2001);
    // A second Build attaches a new categoriser over the first.
    Build(1, 0, kLastWrite, { DRIVE_CDROM });
    EXPECT_EQ(drivesIn(), (std::set<std::string> { "E:" }));
    EXPECT_NE(Entry(".TXT\\E:\\later.txt"), nullptr);
    // The earlier build's folders went with the categoriser that made them.
    EXPECT_EQ(CategoryFolders().size(), 1u);
}

TEST_F(CategorisedDrive, ProgressShowsBothPassesWithTheirTexts)
{
    Build(1, 0);
    ASSERT_EQ(m_built, 0);
    // Four folders on D: (the drive, Docs, Docs\Sub, Pics).
    const std::vector<std::string> expected = {
        "Progress 0",
        "Progress Create",
        "Progress SetStatus Number of Folders in List : 0|",
        "Progress Caption Building List of Folders",
        "Progress SetStatus D:\\|Number of Folders in List : 1",
        "Progress SetStatus D:\\Docs\\|Number of Folders in List : 2",
        "Progress SetStatus D:\\Docs\\Sub\\|Number of Folders in List : 3",
        "Progress SetStatus D:\\Pics\\|Number of Folders in List : 4",
        "Progress Caption Categorising",
        "Progress SetStatus  |",
        "Progress SetRange 0 4",
        "Progress SetStatus D:\\|Completed 0 of 4 folders",
        "Progress SetPos 0",
        "Progress SetStatus D:\\Docs\\|Completed 1 of 4 folders",
        "Progress SetPos 1",
        "Progress SetStatus D:\\Docs\\Sub\\|Completed 2 of 4 folders",
        "Progress SetPos 2",
        "Progress SetStatus D:\\Pics\\|Completed 3 of 4 folders",
        "Progress SetPos 3",
        "Progress closed",
    };
    // Only "Progress" calls are compared. Pass 1 reports a running folder count; pass 2 reports
    // "Completed n of 4" and only then sets position n.
    std::vector<std::string> progress;
    bool firstRange = true;
    for (const std::string& call : m_host.calls) {
        // The first range counts every folder the whole tree holds so far.
        if (firstRange && call.starts_with("Progress SetRange")) {
            firstRange = false;
            continue;
        }
        if (call.starts_with("Progress"))
            progress.push_back(call);
    }
    EXPECT_EQ(progress, expected);
}

TEST_F(CategorisedDrive, CancellingEitherPassLeavesNoCategoryFolders)
{
    // With 2, pass 1 is cancelled at its second folder. With 5, pass 1's four folder queries go by
    // and the first file query of pass 2 cancels.
    for (int cancelAt : { 2, 4 + 1 }) {
        SCOPED_TRACE(cancelAt);
        Build(1, 2);
        ASSERT_EQ(m_built, 0);
        std::vector<LONG> earlier;
        for (CFileElement* folder : CategoryFolders())
            earlier.push_back(folder->GetKey());
        ASSERT_FALSE(earlier.empty());

        // Pass 1 asks once per folder (four on D:), pass 2 once per file.
        m_host.cancelAnswers.assign(std::size_t(cancelAt - 1), false);
        m_host.cancelAnswers.push_back(true);
        m_host.calls.clear();
        FileCategoriser& categoriser = *Root().GetAttachment();
        // Rebuilding directly with Bind; 2 is the cancelled result.
        EXPECT_EQ(categoriser.Bind(&Root()), 2);
        EXPECT_TRUE(m_host.cancelAnswers.empty());
        EXPECT_TRUE(CategoryFolders().empty());
        EXPECT_TRUE(categoriser.GetCategories().empty());
        EXPECT_EQ(categoriser.GetList(), nullptr);
        // The folders of the earlier build are gone for good, not restored after the cancel.
        for (LONG key : earlier)
            EXPECT_EQ(Root().FindRegistered(key), nullptr);
        EXPECT_EQ(Count("Progress Caption Categorising"), 1);
        // "SetRange 0 4" only appears once pass 2 has started, which happens only for cancelAt 5.
        EXPECT_EQ(Count("Progress SetRange 0 4"), cancelAt > 4 ? 1 : 0); // pass 2 started
        EXPECT_EQ(m_host.calls.back(), "Progress closed");
        // The real files are all still in the tree.
        EXPECT_NE(Find("D:\\Docs\\Sub\\plan.txt"), nullptr);
        m_host.calls.clear();
    }
}

TEST_F(CategorisedDrive, AnotherCategoriserTakesTheOldFoldersAway)
{
    Build(1, 0);
    ASSERT_FALSE(CategoryFolders().empty());
    std::size_t registered = Root().GetRegisteredCount();
    // A mode 0 categoriser replacing the built one.
    Root().Attach(new FileCategoriser(0));
    EXPECT_TRUE(CategoryFolders().empty());
    EXPECT_LT(Root().GetRegisteredCount(), registered);
    EXPECT_EQ(Root().GetAttachment()->GetList(), &Root());
}

TEST_F(CategorisedDrive, FolderLinksAreCountedButNotWalkedInto)
{
    // The link inside Docs\Sub points back at Docs, making a cycle if it were walked.
    std::filesystem::create_directory_symlink(OnDrive("D\\Docs"), OnDrive("D\\Docs\\Sub\\loop"));
    Build(1, 0);
    ASSERT_EQ(m_built, 0);
    // The link is counted as a folder (five, not four), but no layout path passes through it.
    EXPECT_EQ(Count("Progress SetRange 0 5"), 1); // D:, Docs, Sub, the link, Pics
    for (const std::string& path : Layout())
        EXPECT_EQ(path.find("loop"), std::string::npos) << path;
    // The folder itself still shows what it holds when it is opened.
    CFileElement* loop = Find("D:\\Docs\\Sub\\loop");
    ASSERT_NE(loop, nullptr);
    // Opening the linked folder itself lists Docs' contents.
    EXPECT_GT(loop->GetChildren()->GetCount(), 0);
}

TEST_F(CategorisedDrive, ExpandingAMirroredFolderRaisesTheNoticeWhenTheDiskNoLongerMatches)
{
    Build(2, 0);
    ASSERT_EQ(m_built, 0);
    // Calls are cleared so only this expansion's notices count, and expanding must clear the
    // refresh mark.
    auto check = [&](const char* ownPath) {
        m_host.calls.clear();
        CFileElement* folder = Find(ownPath);
        if (!folder)
            return std::string("no folder ") + ownPath;
        folder->MarkForRefresh();
        folder->ExpandChildren();
        EXPECT_FALSE(folder->IsMarkedForRefresh());
        return std::string(m_host.Called("OutOfDate") ? "notice" : "quiet");
    };
    EXPECT_EQ(check("2001\\D:\\Docs"), "quiet");
    // Files of 1970 and earlier are under "Unknown", and the check knows it.
    EXPECT_EQ(check("Unknown\\D:\\Docs"), "quiet");
    // A file of 2001 is not listed in the mirrored folder where it belongs.
    MakeDated("D\\Docs\\new.txt", k7May2001);
    EXPECT_EQ(check("2001\\D:\\Docs"), "notice");
    // A new 2001 file does not concern the 1999 mirror of Pics.
    EXPECT_EQ(check("1999\\D:\\Pics"), "quiet"); // it is no file of 1999
    std::filesystem::remove(OnDrive("D\\Docs\\new.txt"));
    EXPECT_EQ(check("2001\\D:\\Docs"), "quiet");
    // A listed file whose date moved to another year.
    SetTime("D\\Docs\\notes.txt", k20Jun2003);
    // notes.txt is still listed under 2001, but its date is now 2003.
    EXPECT_EQ(check("2001\\D:\\Docs"), "notice");
    SetTime("D\\Docs\\notes.txt", k7May2001);
    // A file moved on disk into a folder that is mirrored under its year.
    std::filesystem::rename(OnDrive("D\\Docs\\notes.txt"), OnDrive("D\\Docs\\Sub\\notes.txt"));
    // notes.txt now lies in Sub, which is mirrored under 2001 without it.
    EXPECT_EQ(check("2001\\D:\\Docs\\Sub"), "notice");
    EXPECT_EQ(check("2001\\D:\\Docs"), "quiet"); // a file gone from disk is not looked for
    EXPECT_EQ(check("1999\\D:\\Pics"), "quiet");
    // The tree is not changed by the check.
    EXPECT_NE(Find("2001\\D:\\Docs\\notes.txt"), nullptr);
    EXPECT_EQ(Find("2001\\D:\\Docs\\Sub\\notes.txt"), nullptr);

    // By week: folders of any depth are checked against the right category.
    SetTime("D\\Docs\\Sub\\notes.txt", k7May2001);
    // Rebuilt by week, after notes.txt was moved into Sub.
    Build(4, 0);
    EXPECT_EQ(check("Unknown\\D:\\Docs"), "quiet");
    EXPECT_EQ(check("2001\\MAY\\Week 1 - Tue May 01, 2001\\D:\\Docs\\Sub"), "quiet");
    EXPECT_EQ(check("2001\\MAY\\Week 2 - Mon May 07, 2001\\D:\\Docs\\Sub"), "quiet");
    MakeDated("D\\Docs\\Sub\\late.txt", k7May2001);
    // late.txt belongs in week 2 under Sub, where it is not listed; week 1's Sub holds only
    // plan.txt's date.
    EXPECT_EQ(check("2001\\MAY\\Week 2 - Mon May 07, 2001\\D:\\Docs\\Sub"), "notice");
    EXPECT_EQ(check("2001\\MAY\\Week 1 - Tue May 01, 2001\\D:\\Docs\\Sub"), "quiet");
}

TEST_F(CategorisedDrive, DeletingEntriesLeavesTheDiskAlone)
{
    Build(1, 0);
    ASSERT_EQ(m_built, 0);
    int answerState = 0;

    // A file entry, answered yes.
    CLinkFileElement* notes = Entry(".TXT\\D:\\Docs\\notes.txt");
    ASSERT_NE(notes, nullptr);
    LONG notesKey = notes->GetKey();
    m_host.confirmAnswers = { AnswerYes };
    // Delete answers 0 when the entry went; the real file and its tree element stay.
    EXPECT_EQ(notes->Delete(&answerState, 0, 0), 0);
    EXPECT_EQ(Root().FindRegistered(notesKey), nullptr);
    EXPECT_EQ(Find(".TXT\\D:\\Docs\\notes.txt"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(OnDrive("D\\Docs\\notes.txt")));
    EXPECT_NE(Find("D:\\Docs\\notes.txt"), nullptr);
    // The question names the real path, not the entry's own path.
    EXPECT_TRUE(m_host.Called("Confirm 2 D:\\Docs\\notes.txt|"));
    EXPECT_TRUE(m_host.Called("Increment Deleting|notes.txt"));

    // No, then cancel: nothing goes, and the panes of a view that asked are not redrawn.
    CLinkFileElement* old = Entry(".TXT\\D:\\Docs\\old.txt");
    ASSERT_NE(old, nullptr);
    ViewWindows windows;
    m_host.confirmAnswers = { AnswerNo, AnswerCancel };
    // Delete answers 1 when nothing went. answerState becomes 0 after "no" and -1 after "cancel".
    EXPECT_EQ(old->Delete(&answerState, windows.View(), 0), 1);
    EXPECT_EQ(answerState, 0);
    EXPECT_EQ(old->Delete(&answerState, windows.View(), 0), 1);
    EXPECT_EQ(answerState, -1);
    EXPECT_EQ(Entry(".TXT\\D:\\Docs\\old.txt"), old);
    EXPECT_FALSE(windows.FrameToBePainted());

    // A mirrored drive, yes to all: every entry below goes, without further questions, and the
    // frame around the asking view's panes is redrawn.
    answerState = 0;
    m_host.calls.clear();
    CLinkFileElement* drive = Entry(".TXT\\D:\\");
    ASSERT_NE(drive, nullptr);
    m_host.confirmAnswers = { AnswerYesToAll };
    EXPECT_EQ(drive->Delete(&answerState, windows.View(), 0), 0);
    EXPECT_TRUE(windows.FrameToBePainted());
    // Yes to all leaves answerState at 1, so the one question covers every entry below the drive.
    EXPECT_EQ(answerState, 1);
    EXPECT_EQ(Count("Confirm"), 1);
    EXPECT_EQ(Find(".TXT")->GetChildList()->GetCount(), 0);
    EXPECT_EQ(Count("Increment Deleting|"), 7); // three files, three folders and the drive
    for (const char* file : { "D\\Docs\\old.txt", "D\\Docs\\Sub\\plan.txt", "D\\Pics\\\xC3\xA4rger.txt" })
        EXPECT_TRUE(std::filesystem::exists(OnDrive(file))) << file;
    EXPECT_NE(Find("D:\\Docs\\Sub\\plan.txt"), nullptr);
}

TEST_F(CategorisedDrive, DeletingACategoryFolderRemovesItAndItsNameOnly)
{
    FileCategoriser& categoriser = Build(1, 0);
    ASSERT_EQ(m_built, 0);
    const std::size_t registered = Root().GetRegisteredCount();
    int answerState = 0;

    // Answered no: the folder stays, and the entry made to ask is gone again.
    m_host.confirmAnswers = { AnswerNo };
    // The question is answered no.
    EXPECT_EQ(Find(".BMP")->Delete(&answerState, 0, 0), 1);
    EXPECT_NE(Find(".BMP"), nullptr);
    // The registered count is back to where it was before the question.
    EXPECT_EQ(Root().GetRegisteredCount(), registered);

    m_host.calls.clear();
    m_host.confirmAnswers = { AnswerYes };
    CFileElement* folder = Find(".BMP");
    const std::size_t below = 4; // the folder, then D:, Pics and sun.bmp mirrored under it
    EXPECT_EQ(folder->Delete(&answerState, 0, 0), 0);
    EXPECT_EQ(Find(".BMP"), nullptr);
    EXPECT_EQ(Root().GetRegisteredCount(), registered - below);
    EXPECT_TRUE(m_host.Called("Confirm 2 .BMP|"));
    EXPECT_TRUE(m_host.Called("Increment Deleting|"));
    // The category also leaves the categoriser's list, not only the tree.
    for (const auto& [name, key] : categoriser.GetCategories())
        EXPECT_NE(name, CString(".BMP"));
    EXPECT_TRUE(std::filesystem::exists(OnDrive("D\\Pics\\sun.bmp")));
    EXPECT_NE(Find("D:\\Pics\\sun.bmp"), nullptr);
}

TEST_F(CategorisedDrive, AnEntryInTheCategoryOfNoExtensionCanBeDeleted)
{
    MakeDated("D\\Docs\\README", k7May2001);
    // Accepting every file puts README, which has no extension, in the tree; its category has an
    // empty name.
    Root().GetFilter()->SetAcceptAll(1); // the user shows every file
    Build(1, 0);
    CFileElement* category = nullptr;
    for (CFileElement* folder : CategoryFolders()) {
        if (folder->GetNameRef().IsEmpty())
            category = folder;
    }
    ASSERT_NE(category, nullptr);
    // Down the mirror: D:\, Docs, README.
    CFileElement* entry = category;
    // Three single-child levels down: the mirrored drive, Docs, then README.
    for (int depth = 0; depth < 3; ++depth) {
        ASSERT_TRUE(entry->GetChildList() && entry->GetChildList()->GetCount() == 1) << depth;
        POSITION pos = entry->GetChildList()->GetHeadPosition();
        entry = entry->GetChildList()->GetNext(pos);
    }
    ASSERT_EQ(entry->GetNameRef(), "README");
    const LONG key = entry->GetKey();
    FileElementList* docs = entry->GetOwningList();
    int answerState = 0;
    m_host.confirmAnswers = { AnswerYes };
    EXPECT_EQ(entry->Delete(&answerState, 0, 0), 0);
    EXPECT_EQ(Root().FindRegistered(key), nullptr);
    // The mirrored Docs that held README is now empty.
    EXPECT_EQ(docs->GetCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(OnDrive("D\\Docs\\README")));
}

TEST_F(CategorisedDrive, EntriesNeverChangeTheDiskThemselves)
{
    Build(1, 0);
    CLinkFileElement* docs = Entry(".TXT\\D:\\Docs");
    CLinkFileElement* notes = Entry(".TXT\\D:\\Docs\\notes.txt");
    ASSERT_NE(docs, nullptr);
    ASSERT_NE(notes, nullptr);
    int answerState = 0;
    // Copy and move onto an entry answer nullptr, and the disk shows neither happened.
    EXPECT_EQ(docs->CopyHere(&answerState, "D:\\Pics\\sun.bmp", 0, 0), nullptr);
    EXPECT_EQ(docs->MoveHere(&answerState, "D:\\Pics\\sun.bmp", 0, 0), nullptr);
    EXPECT_TRUE(std::filesystem::exists(OnDrive("D\\Pics\\sun.bmp")));
    EXPECT_FALSE(std::filesystem::exists(OnDrive("D\\Docs\\sun.bmp")));
    // Rename answers 0 and leaves both the entry's name and the file alone.
    EXPECT_EQ(notes->Rename("renamed.txt"), 0);
    EXPECT_EQ(notes->GetNameRef(), "notes.txt");
    EXPECT_TRUE(std::filesystem::exists(OnDrive("D\\Docs\\notes.txt")));

    // Drop lists: a folder entry gives its own path, a file entry the real one.
    HGLOBAL list = docs->AddToDropFiles(CFileElement::NewDropFiles());
    list = notes->AddToDropFiles(list);
    auto* bytes = static_cast<const char*>(::GlobalLock(list));
    ASSERT_NE(bytes, nullptr);
    // Names are read 20 bytes in, after the DROPFILES header. Each name ends with a nul, and the
    // next one starts right after it.
    const char* first = bytes + 20;
    EXPECT_STREQ(first, ".TXT\\D:\\Docs");
    EXPECT_STREQ(first + std::strlen(first) + 1, "D:\\Docs\\notes.txt");
    ::GlobalUnlock(list);
    ::GlobalFree(list);

    // Adding an element to an entry adds an entry standing for it.
    CFileElement* sun = Find("D:\\Pics\\sun.bmp");
    ASSERT_NE(sun, nullptr);
    // The entry gets a new child that refers to sun, while sun stays where it was in the real
    // tree.
    CFileElement* added = docs->AddChild(sun);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, sun);
    EXPECT_EQ(added->Command(Cmd::GetReferredKey, 0, 0), sun->GetKey());
    EXPECT_EQ(added->GetParent(), docs);
    EXPECT_EQ(added->GetPath(), "D:\\Pics\\sun.bmp");
    EXPECT_EQ(Find("D:\\Pics\\sun.bmp"), sun);
}

TEST_F(CategorisedDrive, EntriesThatReferToEachOtherHaveNoPath)
{
    // As a damaged database could hold them: neither may send the path lookup round in circles.
    CFileElement* notes = Find("D:\\Docs\\notes.txt");
    ASSERT_NE(notes, nullptr);
    std::unique_ptr<CLinkFileElement> first(CLinkFileElement::CLinkFileElementFrom(*notes));
    // Made from first, so its path is found through first down to notes.
    std::unique_ptr<CLinkFileElement> second(CLinkFileElement::CLinkFileElementFrom(*first));
    EXPECT_EQ(second->GetPath(), "D:\\Docs\\notes.txt");
    // Pointing first at second closes a loop of two entries; both then answer an empty path.
    first->SetTargetKey(second->GetKey());
    EXPECT_EQ(second->GetPath(), "");
    EXPECT_EQ(first->GetPath(), "");
    // An entry that refers to itself also answers an empty path.
    second->SetTargetKey(second->GetKey());
    EXPECT_EQ(second->GetPath(), "");
}

TEST_F(CategorisedDrive, DatabaseRoundTripKeepsOneElementPerKey)
{
    std::vector<BYTE> saved;
    std::size_t registered = 0;
    {
        Build(1, 2);
        ASSERT_EQ(m_built, 0);
        registered = Root().GetRegisteredCount();
        saved = Root().DatabaseBytes();
        // The first tree is dropped before loading, so the loaded root is checked on its own.
        m_root.reset();
    }
    auto root = FileSystemRoot::FromBytes(kListDrives, saved);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetLoadState(), FileSystemRoot::LoadState::Loaded) << root->GetProblem().str();
    EXPECT_EQ(root->GetRegisteredCount(), registered);
    // Every element of the tree is the one its key finds, and nothing else is registered.
    std::size_t inTree = 0;
    std::function<void(FileElementList&)> visit = [&](FileElementList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            CFileElement* element = list.GetNext(pos);
            ++inTree;
            // Each element found while walking must be the very one its key looks up.
            EXPECT_EQ(root->FindRegistered(element->GetKey()), element) << element->GetNameRef().str();
            if (FileElementList* children = element->GetChildList())
                visit(*children);
        }
    };
    visit(*root);
    // The walk and the registry agree in count, so nothing is registered outside the tree.
    EXPECT_EQ(inTree, registered);

    FileCategoriser* categoriser = root->GetAttachment();
    ASSERT_NE(categoriser, nullptr);
    EXPECT_EQ(categoriser->GetMode(), 1);
    EXPECT_EQ(categoriser->GetSubMode(), 2);
    EXPECT_EQ(categoriser->GetDateSelector(), kLastWrite);
    EXPECT_EQ(categoriser->GetDriveTypes(), std::set<UINT> { DRIVE_REMOTE });
    // Mode 1 on D: gives two categories, ".BMP" and ".TXT".
    ASSERT_EQ(categoriser->GetCategories().size(), 2u);
    for (const auto& [name, key] : categoriser->GetCategories()) {
        CFileElement* folder = root->FindRegistered(key);
        ASSERT_NE(folder, nullptr) << name.str();
        EXPECT_EQ(folder->GetOwningList(), root.get());
        EXPECT_EQ(folder->GetNameRef(), name);
    }
    // Entries read back still stand for their real items.
    CFileElement* entry = nullptr;
    ASSERT_EQ(root->FindPath(".TXT\\2001\\D:\\Docs\\notes.txt", entry), 0);
    EXPECT_EQ(entry->GetPath(), "D:\\Docs\\notes.txt");
    // Saving the loaded tree gives back exactly the bytes it was read from.
    EXPECT_EQ(root->DatabaseBytes(), saved);
    // A rebuild after loading replaces the loaded folders.
    EXPECT_EQ(categoriser->Bind(root.get()), 0);
    EXPECT_EQ(categoriser->GetCategories().size(), 2u);
}

} // namespace
} // namespace fslib::test
