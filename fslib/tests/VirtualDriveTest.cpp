#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"
#include "ViewWindows.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/ElementBuilder.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/testing/HeldDriveRoots.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

namespace fslib::test {
namespace {

using Snapshot = std::map<std::string, std::string>;

class VirtualDrives : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        MakeFile("Docs\\a.txt", "alpha");
        MakeFile("Docs\\b.txt", "beta");
        MakeFile("Docs\\Sub\\c.txt", "gamma");
        Start();
    }
    void TearDown() override
    {
        win32::ClearFileFaults();
        m_root.reset();
        TreeFixture::TearDown();
    }

    // A drives tree as a program start makes it (from "FileSystem.zydb" when there is one).
    void Start()
    {
        m_root.reset();
        FileSystemRoot::ForgetFirstRoot();
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
    }

    CFileElement* At(const char* path)
    {
        CFileElement* element = nullptr;
        return m_root->FindPath(path, element) == 0 ? element : nullptr;
    }
    CVirtualFileElement* Entry(const char* path) { return dynamic_cast<CVirtualFileElement*>(At(path)); }
    CVirtualFileElement* Drive(const char* name)
    {
        CVirtualFileElement* drive = m_root->AddVirtualDrive(name);
        EXPECT_NE(drive, nullptr) << name;
        return drive;
    }
    // A virtual folder made in the drive with '+Dir'.
    CVirtualFileElement* Folder(CVirtualFileElement* in, const char* name)
    {
        EXPECT_EQ(in->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>(name), 0), 0) << name;
        return dynamic_cast<CVirtualFileElement*>(in->GetChildList()->FindChildByName(name));
    }
    // An entry holding its own file, as the refill makes it from a file put into the user folder.
    CVirtualFileElement* OwnFile(CVirtualFileElement* folder, const char* name, std::string_view text)
    {
        MakeFile("QUIB Users\\" + folder->GetPath().str() + "\\" + name, text);
        folder->Command(Cmd::Update, 0, 0);
        return dynamic_cast<CVirtualFileElement*>(At((folder->GetPath() + "\\" + name).c_str()));
    }

    // Every file below the drive's root folders that tests touch, with its contents.
    Snapshot Disk() const
    {
        Snapshot files;
        for (const char* top : { "Docs", "QUIB Users", "Windows" }) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(HostPath(top))) {
                std::string name = std::filesystem::relative(entry.path(), HostPath("")).generic_string();
                files[name] = entry.is_directory() ? "/" : Read(name);
            }
        }
        return files;
    }
    // The contents of the items kept in C:'s scrapyard.
    std::vector<std::string> Scrapyard() const
    {
        std::vector<std::string> kept;
        if (!std::filesystem::exists(HostPath("Scrapyard")))
            return kept;
        for (const auto& entry : std::filesystem::directory_iterator(HostPath("Scrapyard"))) {
            std::string name = entry.path().filename().string();
            if (name != "info2" && name != "size")
                kept.push_back(Read("Scrapyard\\" + name));
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& call : m_host.calls)
            n += call.starts_with(prefix);
        return n;
    }

    std::unique_ptr<FileSystemRoot> m_root;
};

TEST_F(VirtualDrives, OnlyTheTreesOwnDrivesAreWholeDrivesAndUserItemsAreTheDrives)
{
    CVirtualFileElement* drive = Drive("Ann");
    EXPECT_FALSE(fslib::IsWholeDrive(*drive));
    CFileElement* docs = At("C:\\Docs");
    ASSERT_NE(docs, nullptr);
    ASSERT_NE(docs->GetParent(), nullptr);
    EXPECT_TRUE(fslib::IsWholeDrive(*docs->GetParent()));
    EXPECT_FALSE(fslib::IsWholeDrive(*docs));
    CVirtualFileElement* work = Folder(drive, "Work");
    ASSERT_NE(work, nullptr);
    EXPECT_FALSE(fslib::IsWholeDrive(*work));

    // The user's own items are made under the user folder and owned by their entries.
    const LONG letter = work->CreateUserFile("letter.txt");
    ASSERT_NE(letter, -1);
    EXPECT_TRUE(std::filesystem::is_regular_file(HostPath("QUIB Users\\Ann\\Work\\letter.txt")));
    EXPECT_EQ(work->CreateUserFile("letter.txt"), -1) << "never over one that is there";
    EXPECT_NE(drive->CreateUserFolder("Plans"), -1);
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("QUIB Users\\Ann\\Plans")));
    EXPECT_EQ(drive->CreateUserFolder("a\\b"), -1);
}

TEST_F(VirtualDrives, ReferencesStandForRealItemsAndNeverTouchTheDisk)
{
    CVirtualFileElement* work = Drive("Work");
    Snapshot before = Disk();
    int state = kAnswerStateAsk;

    CFileElement* added = work->CopyHere(&state, "C:\\Docs\\a.txt", 0, 0);
    auto* entry = dynamic_cast<CVirtualFileElement*>(added);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetPath(), "Work\\a.txt");
    EXPECT_EQ(entry->GetTargetPath(), "C:\\Docs\\a.txt");
    EXPECT_EQ(entry->Command(Cmd::GetReferredKey, 0, 0), At("C:\\Docs\\a.txt")->GetKey());
    EXPECT_EQ(entry->GetParent(), work);
    EXPECT_EQ(entry->GetKindColour(), 0xFF0000u);
    EXPECT_TRUE(m_host.Called("Increment Copying|a.txt"));

    // A folder comes with references to everything in it, each added without a question.
    m_host.calls.clear();
    VirtualTransfer folder = work->CopyInto(&state, "C:\\Docs", nullptr, nullptr);
    ASSERT_EQ(folder.outcome, VirtualTransfer::Outcome::Added);
    EXPECT_EQ(folder.entry->GetPath(), "Work\\Docs");
    ASSERT_NE(Entry("Work\\Docs\\Sub\\c.txt"), nullptr);
    EXPECT_EQ(Entry("Work\\Docs\\Sub\\c.txt")->GetTargetPath(), "C:\\Docs\\Sub\\c.txt");
    EXPECT_FALSE(m_host.Called("Confirm"));
    EXPECT_EQ(work->GetHasRealFile(), 0);

    // Deleting them, asked once for the folder, leaves every real item where it was; the frame
    // around the asking view's panes is redrawn.
    m_host.calls.clear();
    state = kAnswerStateAsk;
    ViewWindows windows;
    EXPECT_EQ(folder.entry->Delete(&state, windows.View(), 0), 0);
    EXPECT_TRUE(windows.FrameToBePainted());
    EXPECT_EQ(m_host.calls.front(), "Confirm 3 Work\\Docs|");
    EXPECT_EQ(Count("Confirm"), 1);
    EXPECT_EQ(At("Work\\Docs"), nullptr);
    state = kAnswerStateAsk;
    EXPECT_EQ(entry->Delete(&state, 0, 0), 0);
    EXPECT_EQ(work->GetChildList()->GetCount(), 0);
    EXPECT_EQ(Disk(), before);
    EXPECT_TRUE(Scrapyard().empty());
    ASSERT_NE(At("C:\\Docs\\a.txt"), nullptr);
}

// A virtual folder whose references point at a drive that hangs: reading the folder again waits
// for that drive at most once, in bounded time, and keeps its references (their files are not
// known to be gone); references to a drive that answers are checked as always.
TEST_F(VirtualDrives, ReferencesToADriveThatHangsStayAndHoldUpNoRefresh)
{
    const std::filesystem::path mount = AddShareDrive('D');
    std::filesystem::create_directories(mount / "Data");
    std::ofstream(mount / "Data" / "far.txt") << "far";
    // A first start with the new drive: no stored tree.
    const CString stored = m_root->GetDatabasePath();
    m_root.reset();
    ::DeleteFile(stored);
    Start();
    CVirtualFileElement* work = Drive("Work");
    int state = kAnswerStateAsk;
    ASSERT_NE(At("D:\\Data\\far.txt"), nullptr);
    ASSERT_NE(work->CopyHere(&state, "D:\\Data\\far.txt", 0, 0), nullptr);
    ASSERT_NE(work->CopyHere(&state, "C:\\Docs\\a.txt", 0, 0), nullptr);
    ASSERT_NE(work->CreateUserFile("own.txt"), -1);

    fslib::testing::HeldDriveRootsOnAMovingClock heldD("D");
    std::filesystem::remove(mount / "Data" / "far.txt");
    std::filesystem::remove(HostPath("Docs\\a.txt"));
    work->Command(Cmd::Update, 0, 0);
    EXPECT_LT(heldD.Now(), 2 * kDriveRootPatience);
    EXPECT_NE(Entry("Work\\far.txt"), nullptr);
    EXPECT_EQ(Entry("Work\\a.txt"), nullptr);

    const DWORD before = heldD.Now();
    work->Command(Cmd::Update, 0, 0);
    EXPECT_LT(heldD.Now() - before, kDriveRootPatience);
    EXPECT_EQ(heldD.Count(), 1u);
    EXPECT_NE(Entry("Work\\far.txt"), nullptr);
}

TEST_F(VirtualDrives, EntriesWithOwnFilesCopyAndDeleteOnlyTheirOwnFile)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* home = Drive("Home");
    CVirtualFileElement* mine = OwnFile(work, "MINE.TXT", "mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->HoldsRealFile());
    EXPECT_EQ(mine->GetTargetPath(), "C:\\QUIB Users\\Work\\MINE.TXT");
    EXPECT_EQ(mine->GetKindColour(), 0x282828u);
    EXPECT_EQ(work->GetHasRealFile(), 1);
    EXPECT_EQ(work->GetKindColour(), 0xFF0000u); // a drive's word is a count

    // A copy into another drive is a second file of its own, under the file's own spelling
    // (not the capitals rule's "Mine.txt").
    int state = kAnswerStateAsk;
    auto* copy = dynamic_cast<CVirtualFileElement*>(home->CopyHere(&state, "Work\\MINE.TXT", 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->HoldsRealFile());
    EXPECT_EQ(Read("QUIB Users\\Home\\MINE.TXT"), "mine");
    EXPECT_EQ(Read("QUIB Users\\Home\\Mine.txt"), "<none>");
    EXPECT_EQ(copy->GetTargetPath(), "C:\\QUIB Users\\Home\\MINE.TXT");
    EXPECT_EQ(home->GetHasRealFile(), 1);

    // Deleting one puts its file into the scrapyard and leaves the other's alone.
    ASSERT_TRUE(ViewerHost().View("C:\\QUIB Users\\Home\\MINE.TXT", nullptr, 0, 0, 100, 100) == 0);
    state = kAnswerStateAsk;
    EXPECT_EQ(copy->Delete(&state, 0, 0), 0);
    EXPECT_FALSE(ViewerHost().Viewer().HasDocument());
    EXPECT_TRUE(m_host.Called("Confirm 2 Home\\MINE.TXT|"));
    EXPECT_EQ(Read("QUIB Users\\Home\\MINE.TXT"), "<none>");
    EXPECT_EQ(Scrapyard(), std::vector<std::string> { "mine" });
    EXPECT_EQ(At("C:\\QUIB Users\\Home\\MINE.TXT"), nullptr);
    EXPECT_EQ(Read("QUIB Users\\Work\\MINE.TXT"), "mine");
    EXPECT_EQ(home->GetHasRealFile(), 0);
    EXPECT_EQ(work->GetHasRealFile(), 1);

    // A file put beside a reference of the same name is not the reference's to delete.
    ASSERT_NE(work->CopyHere(&state, "C:\\Docs\\b.txt", 0, 0), nullptr);
    MakeFile("QUIB Users\\Work\\b.txt", "stray");
    state = kAnswerStateDontAsk;
    EXPECT_EQ(Entry("Work\\b.txt")->Delete(&state, 0, 0), 0);
    EXPECT_EQ(Read("QUIB Users\\Work\\b.txt"), "stray");
    EXPECT_EQ(Read("Docs\\b.txt"), "beta");

    // "C:\QUIB Users\Home\" and the name: a copy whose own file's path would be 260 characters
    // is refused and leaves nothing; one of 259 is made.
    CVirtualFileElement* w = Drive("W");
    for (const auto& [length, made] : { std::pair { 260, false }, { 259, true } }) {
        const std::string name = std::string(std::size_t(length) - 19 - 4, 'n') + ".txt";
        ASSERT_NE(OwnFile(w, name.c_str(), "long"), nullptr) << length;
        state = kAnswerStateDontAsk;
        EXPECT_EQ(home->CopyHere(&state, ("W\\" + name).c_str(), 0, 0) != nullptr, made) << length;
        EXPECT_EQ(Read("QUIB Users\\Home\\" + name), made ? "long" : "<none>") << length;
    }
}

TEST_F(VirtualDrives, AMovedOwnFileLeavesItsOldPlaceOnlyOnceTheNewCopyIsWhole)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* home = Drive("Home");
    CVirtualFileElement* inbox = Folder(home, "Inbox");
    ASSERT_NE(OwnFile(work, "mine.txt", "mine"), nullptr);
    int state = kAnswerStateDontAsk;

    // The copy fails: nothing moves, and the only copy stays.
    win32::InjectFileFault(win32::FileOperation::Copy, 1, ENOSPC);
    VirtualTransfer failed = inbox->MoveInto(&state, "Work\\mine.txt", nullptr, nullptr);
    win32::ClearFileFaults();
    EXPECT_EQ(failed.outcome, VirtualTransfer::Outcome::NothingAdded);
    EXPECT_TRUE(m_host.Called("MessageBox 16 "));
    EXPECT_EQ(Read("QUIB Users\\Work\\mine.txt"), "mine");
    ASSERT_NE(Entry("Work\\mine.txt"), nullptr);
    EXPECT_EQ(inbox->GetChildList()->GetCount(), 0);
    EXPECT_EQ(Read("QUIB Users\\Home\\Inbox\\mine.txt"), "<none>");
    EXPECT_EQ(work->GetHasRealFile(), 1);
    EXPECT_EQ(home->GetHasRealFile(), 0);

    // Now it works: one file, in its new place, and the counts follow it; the viewer has let
    // go of the old one first.
    ASSERT_EQ(ViewerHost().View("C:\\QUIB Users\\Work\\mine.txt", nullptr, 0, 0, 100, 100), 0);
    VirtualTransfer moved = inbox->MoveInto(&state, "Work\\mine.txt", nullptr, nullptr);
    ASSERT_EQ(moved.outcome, VirtualTransfer::Outcome::Added);
    EXPECT_EQ(moved.entry->GetPath(), "Home\\Inbox\\mine.txt");
    EXPECT_EQ(Read("QUIB Users\\Home\\Inbox\\mine.txt"), "mine");
    EXPECT_EQ(Read("QUIB Users\\Work\\mine.txt"), "<none>");
    EXPECT_EQ(At("Work\\mine.txt"), nullptr);
    EXPECT_EQ(At("C:\\QUIB Users\\Work\\mine.txt"), nullptr);
    EXPECT_EQ(work->GetHasRealFile(), 0);
    EXPECT_EQ(home->GetHasRealFile(), 1);
    EXPECT_TRUE(m_host.Called("Increment Moving|mine.txt"));
    EXPECT_FALSE(ViewerHost().Viewer().HasDocument());
    EXPECT_TRUE(Scrapyard().empty());
}

TEST_F(VirtualDrives, ReplacingAnOwnFileKeepsTheOldOneInTheScrapyardOrDoesNothing)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* home = Drive("Home");
    CVirtualFileElement* first = OwnFile(work, "note.txt", "first");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(OwnFile(home, "note.txt", "second"), nullptr);

    struct Case {
        int answer;
        const char* kept; // what Work's file holds afterwards
        bool replaced;
    };
    // No and the silent host's 0 leave everything; Yes keeps the old file in the scrapyard.
    for (const Case& c : { Case { AnswerNo, "first", false }, Case { AnswerNothingAsked, "first", false },
             Case { AnswerYes, "second", true } }) {
        m_host.calls.clear();
        m_host.confirmAnswers = { c.answer };
        int state = kAnswerStateAsk;
        VirtualTransfer done = work->CopyInto(&state, "Home\\note.txt", nullptr, nullptr);
        EXPECT_EQ(m_host.calls.front(), "Confirm 5 Work\\note.txt|Work\\note.txt") << c.answer;
        EXPECT_EQ(done.outcome, c.replaced ? VirtualTransfer::Outcome::Added : VirtualTransfer::Outcome::NothingAdded)
            << c.answer;
        EXPECT_EQ(Read("QUIB Users\\Work\\note.txt"), c.kept) << c.answer;
        EXPECT_EQ(Scrapyard(), c.replaced ? std::vector<std::string> { "first" } : std::vector<std::string> {})
            << c.answer;
        EXPECT_EQ(work->GetHasRealFile(), 1) << c.answer;
        EXPECT_EQ(work->GetChildList()->GetCount(), 1) << c.answer;
    }
    EXPECT_TRUE(Entry("Work\\note.txt")->HoldsRealFile());

    // A reference replacing an entry with its own file: the file goes into the scrapyard too.
    int state = kAnswerStateDontAsk;
    ASSERT_NE(home->CopyHere(&state, "C:\\Docs\\a.txt", 0, 0), nullptr);
    MakeFile("Docs\\note.txt", "real");
    CFileElement* docs = At("C:\\Docs");
    docs->Command(Cmd::Update, 0, 0);
    ASSERT_NE(work->CopyHere(&state, "C:\\Docs\\note.txt", 0, 0), nullptr);
    EXPECT_FALSE(Entry("Work\\note.txt")->HoldsRealFile());
    EXPECT_EQ(Read("QUIB Users\\Work\\note.txt"), "<none>");
    EXPECT_EQ(Scrapyard(), (std::vector<std::string> { "first", "second" }));
    EXPECT_EQ(work->GetHasRealFile(), 0);
}

TEST_F(VirtualDrives, NamesThatCouldLeaveTheUserFolderAreRefused)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* letters = Folder(work, "Letters");
    ASSERT_NE(OwnFile(work, "mine.txt", "mine"), nullptr);
    Snapshot before = Disk();
    LONG count = m_root->GetCount();
    for (const char* bad : { "..", ".", "a\\..\\..\\x", "a/b", "", " ", "   ", "c:d", "what?", "..\\Windows" }) {
        EXPECT_EQ(m_root->AddVirtualDrive(bad), nullptr) << bad;
        EXPECT_EQ(work->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>(bad), 0), 1) << bad;
        EXPECT_EQ(work->CreateUserFolder(bad), -1) << bad;
        EXPECT_EQ(work->CreateUserFile(bad), -1) << bad;
        EXPECT_EQ(letters->Rename(bad), 0) << bad;
        EXPECT_EQ(Entry("Work\\mine.txt")->Rename(bad), 0) << bad;
    }
    // A name that would make the entry's own file's path 260 characters or more; 259 fits.
    const std::string longName = std::string(250, 'n') + ".txt";
    EXPECT_EQ(Entry("Work\\mine.txt")->Rename(longName.c_str()), 0);
    const std::string ownFolder = "C:\\QUIB Users\\Work\\";
    const std::string name260 = std::string(260 - ownFolder.size() - 4, 'n') + ".txt";
    EXPECT_EQ(Entry("Work\\mine.txt")->Rename(name260.c_str()), 0);
    const std::string name259 = name260.substr(1);
    ASSERT_EQ(Entry("Work\\mine.txt")->Rename(name259.c_str()), 1);
    EXPECT_EQ(Read("QUIB Users\\Work\\" + name259), "mine");
    ASSERT_EQ(Entry(("Work\\" + name259).c_str())->Rename("mine.txt"), 1);
    EXPECT_EQ(m_root->GetCount(), count);
    EXPECT_EQ(work->GetChildList()->GetCount(), 2);
    EXPECT_EQ(letters->GetNameRef(), "Letters");
    EXPECT_EQ(Entry("Work\\mine.txt")->GetNameRef(), "mine.txt");

    // A folder whose stored name is no plain name (a damaged database) never reaches the disk.
    CVirtualFileElement* up = CVirtualFileElement::CVirtualFileElementNamed("..", work, m_root.get());
    work->GetChildList()->Append(up);
    EXPECT_FALSE(CVirtualFileElement::UserFolderPath(up).has_value());
    // "c:\QUIB Users\Work\" and the name: 259 characters make a user folder path, 260 do not.
    for (const auto& [length, fits] : { std::pair { 259, true }, { 260, false } }) {
        auto* named = CVirtualFileElement::CVirtualFileElementNamed(CString(std::string(length - 19, 'n').c_str()), work, m_root.get());
        work->GetChildList()->Append(named);
        EXPECT_EQ(CVirtualFileElement::UserFolderPath(named).has_value(), fits) << length;
    }
    EXPECT_EQ(up->MakeUserFolders(), 1);
    int state = kAnswerStateDontAsk;
    EXPECT_EQ(up->CopyHere(&state, "Work\\mine.txt", 0, 0), nullptr);
    EXPECT_EQ(Disk(), before);
}

TEST_F(VirtualDrives, ARestartRefillsTheDrivesAndTheirCountsFromTheUserFolder)
{
    MakeFile("QUIB Users\\Travel\\plan.txt", "plan");
    MakeFile("QUIB Users\\Travel\\Maps\\north.bmp", "north");
    MakeFile("QUIB Users\\Travel\\Maps\\south.bmp", "south");
    MakeFile("QUIB Users\\Travel\\skipped.zzz", "not a listed type");
    MakeFile("QUIB Users\\loose.txt", "a file is no drive");
    Start();

    CVirtualFileElement* travel = Entry("Travel");
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(Entry("loose.txt"), nullptr);
    // The drive fills at its first expansion, its folders at theirs.
    EXPECT_EQ(travel->GetChildren()->GetCount(), 2);
    CVirtualFileElement* plan = Entry("Travel\\plan.txt");
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(plan->HoldsRealFile());
    EXPECT_EQ(plan->GetTargetPath(), "C:\\QUIB Users\\Travel\\plan.txt");
    CVirtualFileElement* maps = Entry("Travel\\Maps");
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->Command(Cmd::CanMove, 0, 0), 1);
    EXPECT_EQ(maps->GetChildren()->GetCount(), 2);
    EXPECT_EQ(travel->GetHasRealFile(), 3);
    EXPECT_EQ(travel->GetChildList()->HasNoRealFiles(), 0);

    // Saved and loaded: the same entries under the same keys, counted afresh (a stored count
    // that went wrong is put right).
    LONG planKey = plan->GetKey();
    LONG planTarget = plan->GetTargetKey();
    travel->SetHasRealFileCount(7);
    Start();
    travel = Entry("Travel");
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(travel->GetHasRealFile(), 3);
    CFileElement* found = nullptr;
    ASSERT_TRUE(m_root->Lookup(planKey, found));
    auto* loaded = dynamic_cast<CVirtualFileElement*>(found);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPath(), "Travel\\plan.txt");
    EXPECT_EQ(loaded->GetTargetKey(), planTarget);
    EXPECT_TRUE(loaded->HoldsRealFile());
    EXPECT_EQ(m_root->GetCount(), 2); // drive C and Travel: nothing made twice

    // A file that went away takes its entry with it at the next refresh.
    std::filesystem::remove(HostPath("QUIB Users\\Travel\\Maps\\south.bmp"));
    travel->Command(Cmd::Update, 0, 0);
    EXPECT_EQ(At("Travel\\Maps\\south.bmp"), nullptr);
    EXPECT_NE(At("Travel\\Maps\\north.bmp"), nullptr);
    EXPECT_EQ(travel->GetHasRealFile(), 2);
}

// A virtual drive's entries are told apart without case, as its drives are: a new folder, the
// user's own folder or file, or an entry brought in, whose name differs from one there by case
// alone makes no twin.
TEST_F(VirtualDrives, NamesThatDifferInCaseAloneNameOneEntry)
{
    CVirtualFileElement* work = Drive("Work");
    ASSERT_NE(Folder(work, "Plans"), nullptr);
    const Snapshot before = Disk();
    EXPECT_EQ(work->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>("plans"), 0), 1);
    EXPECT_EQ(work->CreateUserFolder("PLANS"), -1);
    EXPECT_EQ(work->CreateUserFile("plans"), -1);
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(work->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>("Plans"), 0), 0) << "the folder itself stands";
    EXPECT_EQ(work->GetChildList()->GetCount(), 1);

    // A reference replaces one whose name differs by case alone.
    MakeFile("Other\\A.TXT", "other");
    m_root->Command(Cmd::Update, 0, 0);
    ASSERT_NE(work->AddChild(At("C:\\Docs\\a.txt")), nullptr);
    CFileElement* other = work->AddChild(At("C:\\Other\\A.TXT"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(work->GetChildList()->GetCount(), 2);
    EXPECT_EQ(work->EntryNamedNoCase("a.txt"), other);
    EXPECT_EQ(Disk().at("Docs/a.txt"), "alpha");
}

TEST_F(VirtualDrives, CommandsAnswerByTheSortOfEntry)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* made = Folder(work, "Made");
    int state = kAnswerStateDontAsk;
    auto* reference = dynamic_cast<CVirtualFileElement*>(work->CopyHere(&state, "C:\\Docs\\a.txt", 0, 0));
    auto* folder = dynamic_cast<CVirtualFileElement*>(work->CopyHere(&state, "C:\\Docs\\Sub", 0, 0));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(folder, nullptr);
    struct Case {
        CVirtualFileElement* entry;
        const char* what;
        INT_PTR move, referred;
    };
    for (const Case& c : { Case { work, "drive", 1, work->GetKey() }, Case { made, "'+Dir' folder", 1, made->GetKey() },
             Case { reference, "reference", 0, At("C:\\Docs\\a.txt")->GetKey() },
             Case { folder, "folder reference", 0, At("C:\\Docs\\Sub")->GetKey() } }) {
        EXPECT_EQ(c.entry->Command(Cmd::CanMove, 0, 0), c.move) << c.what;
        EXPECT_EQ(c.entry->Command(Cmd::GetReferredKey, 0, 0), c.referred) << c.what;
        EXPECT_EQ(CVirtualFileElement::GetKeyOrNone(c.entry), c.referred) << c.what;
        EXPECT_EQ(c.entry->Command(Cmd::GetKey, 0, 0), c.entry->GetKey()) << c.what;
        EXPECT_EQ(c.entry->Command(Cmd::DragEffect, 0, 0), 1) << c.what;
    }
    EXPECT_EQ(CVirtualFileElement::GetKeyOrNone(nullptr), -1);
    EXPECT_EQ(reference->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>("Under a file"), 0), 1);

    // What the user made is never pruned as empty.
    m_root->Command(Cmd::PruneEmpty, 0, 0);
    EXPECT_EQ(At("Work\\Made"), made);
    EXPECT_EQ(At("Work\\Sub"), folder);

    // An entry whose parent is unknown has none, and its path is its own name.
    ElementBuilder::SetParentKey(*reference, m_root->GetNextFreeKey() + 10);
    EXPECT_EQ(reference->GetParent(), nullptr);
    EXPECT_EQ(reference->GetPath(), "a.txt");
}

TEST_F(VirtualDrives, RenameChangesTreeAndDiskTogetherOrNothing)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* letters = Folder(work, "Letters");
    CVirtualFileElement* old = Folder(work, "Old");
    CVirtualFileElement* mine = OwnFile(letters, "mine.txt", "mine");
    ASSERT_NE(mine, nullptr);

    // A sibling's name (in any case) is refused.
    EXPECT_EQ(letters->Rename("OLD"), 0);
    EXPECT_EQ(letters->GetNameRef(), "Letters");
    EXPECT_EQ(old->GetNameRef(), "Old");

    // The disk refuses (a file of the new name is there): nothing changes.
    MakeFile("QUIB Users\\Work\\Letters\\taken.txt", "someone else's");
    EXPECT_EQ(mine->Rename("taken.txt"), 0);
    EXPECT_EQ(mine->GetNameRef(), "mine.txt");
    EXPECT_EQ(Read("QUIB Users\\Work\\Letters\\mine.txt"), "mine");
    EXPECT_EQ(Read("QUIB Users\\Work\\Letters\\taken.txt"), "someone else's");

    // The file and the folder move with their entries.
    EXPECT_EQ(mine->Rename("yours.txt"), 1);
    EXPECT_EQ(Read("QUIB Users\\Work\\Letters\\yours.txt"), "mine");
    EXPECT_EQ(mine->GetTargetPath(), "C:\\QUIB Users\\Work\\Letters\\yours.txt");
    EXPECT_EQ(letters->Rename("Post"), 1);
    EXPECT_EQ(Read("QUIB Users\\Work\\Post\\yours.txt"), "mine");
    EXPECT_EQ(mine->GetPath(), "Work\\Post\\yours.txt");
    EXPECT_EQ(mine->GetTargetPath(), "C:\\QUIB Users\\Work\\Post\\yours.txt");
    // A reference has nothing on disk to rename.
    int state = kAnswerStateDontAsk;
    CFileElement* reference = work->CopyHere(&state, "C:\\Docs\\a.txt", 0, 0);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Rename("z.txt"), 1);
    EXPECT_EQ(Read("Docs\\a.txt"), "alpha");
}

TEST_F(VirtualDrives, AFolderOfTheSameNameIsMergedInto)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* docs = Folder(work, "Docs");
    int state = kAnswerStateDontAsk;
    ASSERT_NE(docs->CopyHere(&state, "C:\\Docs\\a.txt", 0, 0), nullptr);

    // A host that answers nothing (0): no second folder, the children go into the one there,
    // the files without a question.
    m_host.calls.clear();
    m_host.defaultConfirm = AnswerNothingAsked;
    state = kAnswerStateAsk;
    VirtualTransfer merged = work->CopyInto(&state, "C:\\Docs", nullptr, nullptr);
    EXPECT_EQ(merged.outcome, VirtualTransfer::Outcome::Added);
    EXPECT_EQ(merged.entry, docs);
    EXPECT_EQ(m_host.calls.front(), "Confirm 6 Work\\Docs|Work\\Docs");
    EXPECT_EQ(Count("Confirm 6"), 1);
    EXPECT_EQ(Count("Confirm 5"), 0);
    EXPECT_EQ(work->GetChildList()->GetCount(), 1);
    EXPECT_EQ(docs->GetChildList()->GetCount(), 3);
    EXPECT_NE(At("Work\\Docs\\Sub\\c.txt"), nullptr);

    // No: the folder is left alone.
    m_host.defaultConfirm = AnswerNo;
    MakeFile("Docs\\d.txt", "delta");
    At("C:\\Docs")->Command(Cmd::Update, 0, 0);
    state = kAnswerStateAsk;
    EXPECT_EQ(work->CopyInto(&state, "C:\\Docs", nullptr, nullptr).outcome, VirtualTransfer::Outcome::NothingAdded);
    EXPECT_EQ(At("Work\\Docs\\d.txt"), nullptr);

    // Cancel stops everything.
    m_host.defaultConfirm = AnswerCancel;
    state = kAnswerStateAsk;
    EXPECT_TRUE(work->CopyInto(&state, "C:\\Docs", nullptr, nullptr).Stopped());
    EXPECT_EQ(state, kAnswerStateCancelled);
    EXPECT_EQ(work->CopyHere(&state, "C:\\Missing\\x.txt", 0, 0), nullptr);
}

TEST_F(VirtualDrives, CopyAndMoveOntoThemselvesAreRefused)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* outer = Folder(work, "Outer");
    CVirtualFileElement* inner = Folder(outer, "Inner");
    CVirtualFileElement* mine = OwnFile(outer, "mine.txt", "mine");
    ASSERT_NE(mine, nullptr);
    Snapshot before = Disk();
    struct Case {
        CVirtualFileElement* into;
        const char* source;
        bool move;
    };
    for (const Case& c : { Case { inner, "Work\\Outer", true }, Case { inner, "Work\\Outer", false },
             Case { outer, "Work\\Outer", false }, Case { outer, "Work\\Outer\\mine.txt", true },
             Case { outer, "Work\\Outer\\mine.txt", false } }) {
        m_host.calls.clear();
        int state = kAnswerStateDontAsk;
        VirtualTransfer done = c.move ? c.into->MoveInto(&state, c.source, nullptr, nullptr)
                                      : c.into->CopyInto(&state, c.source, nullptr, nullptr);
        EXPECT_EQ(done.outcome, VirtualTransfer::Outcome::NothingAdded) << c.source;
        EXPECT_TRUE(m_host.Called("MessageBox 16 ")) << c.source;
        EXPECT_EQ(At("Work\\Outer\\mine.txt"), mine) << c.source;
        EXPECT_EQ(inner->GetChildList()->GetCount(), 0) << c.source;
    }
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(work->GetHasRealFile(), 1);

    // A file moved onto a folder of its name is not taken in, so it stays where it was.
    ASSERT_NE(Folder(inner, "mine.txt"), nullptr);
    int state = kAnswerStateDontAsk;
    EXPECT_EQ(inner->MoveInto(&state, "Work\\Outer\\mine.txt", nullptr, nullptr).outcome,
        VirtualTransfer::Outcome::NothingAdded);
    EXPECT_EQ(At("Work\\Outer\\mine.txt"), mine);
    EXPECT_EQ(Read("QUIB Users\\Work\\Outer\\mine.txt"), "mine");
}

TEST_F(VirtualDrives, AMovedFolderTakesItsEntriesAndLeavesNoFolderBehind)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* home = Drive("Home");
    CVirtualFileElement* trip = Folder(work, "Trip");
    ASSERT_NE(OwnFile(trip, "diary.txt", "diary"), nullptr);
    int state = kAnswerStateDontAsk;
    ASSERT_NE(trip->CopyHere(&state, "C:\\Docs\\a.txt", 0, 0), nullptr);

    VirtualTransfer moved = home->MoveInto(&state, "Work\\Trip", nullptr, nullptr);
    ASSERT_EQ(moved.outcome, VirtualTransfer::Outcome::Added);
    EXPECT_EQ(At("Work\\Trip"), nullptr);
    EXPECT_EQ(Entry("Home\\Trip\\a.txt")->GetTargetPath(), "C:\\Docs\\a.txt");
    EXPECT_EQ(Read("QUIB Users\\Home\\Trip\\diary.txt"), "diary");
    EXPECT_FALSE(std::filesystem::exists(HostPath("QUIB Users\\Work\\Trip")));
    EXPECT_EQ(work->GetHasRealFile(), 0);
    EXPECT_EQ(home->GetHasRealFile(), 1);
    // A refresh of the old drive brings nothing back.
    work->Command(Cmd::Update, 0, 0);
    EXPECT_EQ(work->GetChildList()->GetCount(), 0);

    // A real item moved in stays where it is, in its own tree too: the entry refers to it.
    VirtualTransfer real = work->MoveInto(&state, "C:\\Docs\\b.txt", nullptr, nullptr);
    ASSERT_EQ(real.outcome, VirtualTransfer::Outcome::Added);
    EXPECT_NE(At("C:\\Docs\\b.txt"), nullptr);
    EXPECT_EQ(dynamic_cast<CVirtualFileElement*>(real.entry)->GetTargetPath(), "C:\\Docs\\b.txt");
    EXPECT_EQ(Read("Docs\\b.txt"), "beta");
}

TEST_F(VirtualDrives, DeleteAnswersAndCancel)
{
    CVirtualFileElement* work = Drive("Work");
    CVirtualFileElement* folder = Folder(work, "Keep");
    ASSERT_NE(OwnFile(folder, "mine.txt", "mine"), nullptr);

    // Cancel: nothing goes, the caller's walk stops.
    m_host.confirmAnswers = { AnswerCancel };
    int state = kAnswerStateAsk;
    EXPECT_EQ(folder->Delete(&state, 0, 0), 1);
    EXPECT_EQ(state, kAnswerStateCancelled);
    EXPECT_EQ(At("Work\\Keep\\mine.txt")->GetKey(), Entry("Work\\Keep\\mine.txt")->GetKey());

    // No: the folder stays, and so does what is in it.
    m_host.confirmAnswers = { AnswerNo };
    state = kAnswerStateAsk;
    EXPECT_EQ(folder->Delete(&state, 0, 0), 1);
    EXPECT_NE(At("Work\\Keep\\mine.txt"), nullptr);

    // Yes: one question, the file into the scrapyard, the empty folder gone from the disk.
    m_host.calls.clear();
    state = kAnswerStateAsk;
    EXPECT_EQ(folder->Delete(&state, 0, 0), 0);
    EXPECT_EQ(Count("Confirm"), 1);
    EXPECT_TRUE(m_host.Called("Increment Deleting|mine.txt"));
    EXPECT_TRUE(m_host.Called("Increment Deleting|Keep"));
    EXPECT_TRUE(m_host.Called("ClearCurrentElement"));
    EXPECT_EQ(At("Work\\Keep"), nullptr);
    EXPECT_EQ(Scrapyard(), std::vector<std::string> { "mine" });
    EXPECT_FALSE(std::filesystem::exists(HostPath("QUIB Users\\Work\\Keep")));
    EXPECT_EQ(work->GetHasRealFile(), 0);
}

TEST_F(VirtualDrives, DropFilesNameTheEntryOrTheItem)
{
    CVirtualFileElement* work = Drive("Work");
    int state = kAnswerStateDontAsk;
    CFileElement* reference = work->CopyHere(&state, "C:\\Docs\\a.txt", 0, 0);
    CVirtualFileElement* mine = OwnFile(work, "mine.txt", "mine");
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(mine, nullptr);
    HGLOBAL list = CFileElement::NewDropFiles();
    list = work->AddToDropFiles(list);
    list = reference->AddToDropFiles(list);
    list = mine->AddToDropFiles(list);
    auto* bytes = static_cast<const char*>(::GlobalLock(list));
    std::vector<std::string> names;
    for (const char* name = bytes + 20; *name; name += std::strlen(name) + 1)
        names.emplace_back(name);
    ::GlobalUnlock(list);
    ::GlobalFree(list);
    EXPECT_EQ(names, (std::vector<std::string> { "Work", "C:\\Docs\\a.txt", "Work\\mine.txt" }));
}

TEST_F(VirtualDrives, TheRecordIsTheElementsFollowedByTargetAndOwnFileWords)
{
    CVirtualFileElement* work = Drive("Work");
    int state = kAnswerStateDontAsk;
    CFileElement* reference = work->CopyHere(&state, "C:\\Docs\\a.txt", 0, 0);
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(reference->Rename("unique.txt"), 1);
    std::vector<BYTE> bytes = m_root->DatabaseBytes();
    const std::string name = "\x0Aunique.txt";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    std::size_t nameAt = std::size_t(at - bytes.begin());
    auto word = [&](std::size_t offset) {
        return DWORD(bytes[offset]) | DWORD(bytes[offset + 1]) << 8 | DWORD(bytes[offset + 2]) << 16
            | DWORD(bytes[offset + 3]) << 24;
    };
    ASSERT_GE(nameAt, 48u);
    EXPECT_EQ(word(nameAt - 48), 1u); // the class tag of a virtual entry
    EXPECT_EQ(word(nameAt - 44), DWORD(kKindVirtual));
    EXPECT_EQ(LONG(word(nameAt - 40)), reference->GetKey());
    // After the name: sub-folder state, parent key, an empty configuration (a count and five
    // words), the children flag; then the target key and the own-file word.
    std::size_t after = nameAt + name.size();
    EXPECT_EQ(LONG(word(after + 4)), work->GetKey());
    EXPECT_EQ(word(after + 32), 0u);
    EXPECT_EQ(LONG(word(after + 36)), At("C:\\Docs\\a.txt")->GetKey());
    EXPECT_EQ(word(after + 40), 0u);
}

} // namespace
} // namespace fslib::test
