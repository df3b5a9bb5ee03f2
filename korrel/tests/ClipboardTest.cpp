/*
 * Tests the clipboard rules as plain functions first: the send and pin limits, how a drop counts
 * what went on, where a dropped entry lands and which half of the sign lies under a point. Then,
 * through ClipboardStoreTest, it tests the pin board the explorer's document keeps on a temporary
 * C:. Those tests cover reloading after a restart, saving after each change, keeping a damaged
 * database aside, the per-clipboard capacity and taking off the entries inside a folder. The store
 * tests check both clipboards at once through EntryPaths.
 */
#include "korrel/app/ExplorerDoc.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/clipboard/ClipboardRules.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/core/CFile.h"
#include "platform/ui/Script.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

TEST(ClipboardRules, TheSendCommandsNeedASelectionAndRoomForAllOfIt)
{
    struct Case {
        int selected, onOther;
        bool allowed;
    };
    // Traced from the cases: a send needs at least one selected item, and the selected count plus
    // the other clipboard's count must stay at ten or less, so 1+9 and 3+7 pass while 1+10 and 3+8
    // fail.
    const Case cases[] = { { 0, 0, false }, { 1, 0, true }, { 1, 9, true }, { 1, 10, false }, { 3, 7, true },
        { 3, 8, false }, { 10, 0, true }, { 11, 0, false } };
    for (const Case& c : cases)
        EXPECT_EQ(korrel::CanSendToOtherClipboard(c.selected, c.onOther), c.allowed) << c.selected << "+" << c.onOther;

    struct PinCase {
        bool fileList;
        int shown;
        bool anyNew;
        bool allowed;
    };
    // A pin drop needs a file list and at least one new path, and fewer than ten entries shown: 9
    // shown passes, 10 fails.
    const PinCase pins[] = { { true, 0, true, true }, { true, 9, true, true }, { true, 10, true, false },
        { true, 3, false, false }, { false, 3, true, false } };
    for (const PinCase& c : pins)
        EXPECT_EQ(korrel::CanPinDrop(c.fileList, c.shown, c.anyNew), c.allowed) << c.shown;
}

TEST(ClipboardRules, ADropAddsWhileThereIsRoomAndSaysHowManyOfHowManyWentOn)
{
    const std::vector<CString> three { "C:\\a", "C:\\b", "C:\\c" };
    struct Case {
        const char* what;
        int shown;
        std::vector<korrel::PinResult> answers;
        int added;
        bool full;
        int asked;
    };
    using R = korrel::PinResult;
    // Each case scripts the callback's answers in order and counts its calls: with 8 shown, two
    // adds reach ten, so the third path is never asked and full is set; a skipped path uses no
    // room; a refusal stops the drop without marking it full.
    const Case cases[] = {
        { "room for all", 0, { R::kAdded, R::kAdded, R::kAdded }, 3, false, 3 },
        { "room for two", 8, { R::kAdded, R::kAdded, R::kAdded }, 2, true, 2 },
        { "a full clipboard takes none", 10, { R::kAdded }, 0, true, 0 },
        { "a path already on takes no room", 9, { R::kSkipped, R::kAdded, R::kAdded }, 1, true, 2 },
        { "a protected folder ends the drop", 0, { R::kAdded, R::kRefused, R::kAdded }, 1, false, 2 },
    };
    for (const Case& c : cases) {
        std::size_t asked = 0;
        const korrel::ClipboardDropOutcome outcome = korrel::DropOntoClipboard(c.shown, three, [&](const CString&) {
            // Past the scripted answers the callback answers added, so `asked` counts every call
            // made.
            return asked < c.answers.size() ? c.answers[asked++] : R::kAdded;
        });
        EXPECT_EQ(outcome.added, c.added) << c.what;
        EXPECT_EQ(outcome.full, c.full) << c.what;
        EXPECT_EQ(static_cast<int>(asked), c.asked) << c.what;
        // Dropped is the number of paths offered, whatever was added.
        EXPECT_EQ(outcome.dropped, 3);
    }
    const std::vector<CString> one { "C:\\a" };
    // Ten already shown: nothing is added, and the text reports 0 of 1.
    const auto refused = korrel::DropOntoClipboard(10, one, [](const CString&) { return R::kAdded; });
    EXPECT_EQ(korrel::ClipboardFullText(refused),
        "Can't complete this operation because the \nclipboard is full. 0 of 1 files were copied.");
}

TEST(ClipboardRules, ADroppedEntryGoesInFrontOfTheEntryAtItsHeightWhateverItsX)
{
    std::vector<RECT> entries;
    for (int i = 0; i < 4; ++i) {
        const int top = korrel::kClipboardFirstEntryY + i * korrel::kClipboardEntryHeight;
        entries.push_back({ 10, top, 10 + 120, top + korrel::kClipboardEntryHeight });
    }
    struct Case {
        POINT at;
        int index;
    };
    // The literals assume entries 34 high from y 82: y 115 is the first entry's last row, y 218
    // lies just past the fourth and means the end, and x 300 lies beyond the entries' right edge
    // of 130 yet still hits the third.
    const Case cases[] = {
        { { 300, 82 + 2 * 34 + 5 }, 2 }, // onto the third entry, far to its right
        { { 0, 82 }, 0 },
        { { 40, 82 + 34 - 1 }, 0 },
        { { 40, 82 + 4 * 34 }, -1 }, // below the last: at the end
        { { 40, 20 }, -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(korrel::ClipboardInsertionIndex(entries, c.at), c.index) << c.at.x << "," << c.at.y;
}

TEST(ClipboardRules, TheSignsFirstPixelsSwitchByHalfAndTellTheHelpWhichHalf)
{
    // The board of a 400-wide pane: corner 24 x 51, top tile 14 wide, the MOVE sign 173 x 20.
    const RECT sign = korrel::ClipboardSignRect(400, { 24, 51 }, { 14, 51 }, 20);
    // Left is the corner's width and right is the pane width less it (400 - 24 = 376); bottom is
    // top plus the sign's height (51 + 20).
    EXPECT_EQ(sign.left, 24);
    EXPECT_EQ(sign.top, 51);
    EXPECT_EQ(sign.right, 376);
    EXPECT_EQ(sign.bottom, 71);
    struct Case {
        POINT at;
        korrel::SignHalf half;
        long help;
    };
    // The split uses the words' width of 173: offsets 0 to 85 are MOVE, 86 is COPY with the
    // neutral help, 87 to 171 are COPY, and from 172 on nothing; y 71 is the bottom edge and lies
    // outside.
    const Case cases[] = {
        { { 24, 60 }, korrel::SignHalf::kMove, -210 },
        { { 24 + 85, 60 }, korrel::SignHalf::kMove, -210 },
        { { 24 + 86, 60 }, korrel::SignHalf::kCopy, -200 }, // the very middle
        { { 24 + 87, 60 }, korrel::SignHalf::kCopy, -209 },
        { { 24 + 171, 60 }, korrel::SignHalf::kCopy, -209 },
        { { 24 + 172, 60 }, korrel::SignHalf::kNone, -200 }, // past the sign's words
        { { 100, 71 }, korrel::SignHalf::kNone, -200 }, // below it
        { { 10, 60 }, korrel::SignHalf::kNone, -200 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(korrel::SignHalfAt(sign, c.at, 173), c.half) << c.at.x << "," << c.at.y;
        EXPECT_EQ(korrel::SignHelpControlAt(sign, c.at, 173), c.help) << c.at.x << "," << c.at.y;
    }
}

// The explorer's document on a temporary C: with three files to put on the clipboards.
class ClipboardStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CFile opens of drive paths are routed to the temporary drive's host files.
        CFile::SetPathMapper(win32::HostPathForOpen);
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        // The document runs from the program folder, as the explorer would.
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        for (const char* name : { "one.txt", "two.txt", "three.txt" })
            TempDrive::WriteHostFile(m_drive.C() + "/" + name, name);
    }
    // Restores the current folder so later tests do not start in this one.
    void TearDown() override { win32::ResetCurrentFolder(); }
    // The host path of the shared folder where the pin board database is stored.
    std::string Common(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Common Files/" + name; }
    // Walks the list head to tail, tagging move-clipboard entries with " move", so one vector
    // checks both the order and which clipboard each entry is on.
    static std::vector<std::string> EntryPaths(FileSystemRoot& clipboards)
    {
        std::vector<std::string> paths;
        for (POSITION at = clipboards.GetHeadPosition(); at != nullptr;) {
            CFileElement* entry = clipboards.GetNext(at);
            paths.push_back(std::string(entry->GetPath().c_str()) + (entry->GetKind() == kKindMoveClip ? " move" : ""));
        }
        return paths;
    }

    TempDrive m_drive;
    ui::ScriptedAnswers m_answers {};
};

TEST_F(ClipboardStoreTest, ThreeFilesPutOnTheClipboardsAreStillThereAfterARestart)
{
    {
        korrel::CExplorerDoc document;
        FileSystemRoot& clipboards = document.Clipboards();
        bool added = false;
        // A key of -1 appends at the end.
        ASSERT_EQ(korrel::PinToClipboard(clipboards, "C:\\three.txt", kKindCopyClip, -1, added), 0);
        ASSERT_TRUE(added);
        ASSERT_EQ(korrel::PinToClipboard(clipboards, "C:\\two.txt", kKindMoveClip, -1, added), 0);
        // One goes in front of the first entry; a second pin of a path on a clipboard adds nothing.
        POSITION head = clipboards.GetHeadPosition();
        const LONG first = clipboards.GetNext(head)->GetKey();
        // Passing an entry's key inserts in front of that entry.
        ASSERT_EQ(korrel::PinToClipboard(clipboards, "C:\\one.txt", kKindCopyClip, first, added), 0);
        // two.txt is already on the move clipboard, so pinning it to the copy clipboard adds
        // nothing and returns 0.
        ASSERT_EQ(korrel::PinToClipboard(clipboards, "C:\\two.txt", kKindCopyClip, -1, added), 0);
        EXPECT_FALSE(added);
        EXPECT_EQ(korrel::CountClipboardEntries(clipboards, kKindCopyClip), 2);
        EXPECT_EQ(korrel::CountClipboardEntries(clipboards, kKindMoveClip), 1);
    }
    // A new document reads the board back from disk; the order shows one.txt went in front of
    // three.txt.
    korrel::CExplorerDoc again;
    EXPECT_EQ(again.Clipboards().GetLoadState(), FileSystemRoot::LoadState::Loaded);
    EXPECT_EQ(EntryPaths(again.Clipboards()),
        (std::vector<std::string> { "C:\\one.txt", "C:\\three.txt", "C:\\two.txt move" }));
    EXPECT_TRUE(TempDrive::HostExists(m_drive.C() + "/one.txt")) << "the clipboards never touch the files";
}

// Each change of the board is on disk once the command that made it has returned (the explorer's
// loop saves what a person changed after each message): an explorer killed right after (it never
// gets to its end's save) loses none of it.
TEST_F(ClipboardStoreTest, ThePinBoardOnDiskFollowsEachChangeAtOnce)
{
    // Parses the file's bytes directly, so the check sees what is stored and not the document's
    // list.
    const auto onDisk = [this] {
        const std::string bytes = TempDrive::ReadHostFile(Common("PinBoard.zydb"));
        auto stored = FileSystemRoot::FromBytes(kListClipboard, std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        return EntryPaths(*stored);
    };
    korrel::CExplorerDoc document;
    FileSystemRoot& clipboards = document.Clipboards();
    bool added = false;
    ASSERT_EQ(korrel::PinToClipboard(clipboards, "C:\\one.txt", kKindCopyClip, -1, added), 0);
    ASSERT_EQ(korrel::PinToClipboard(clipboards, "C:\\two.txt", kKindMoveClip, -1, added), 0);
    // Stands in for the save the explorer's loop makes after each message.
    document.SaveUserChanges();
    EXPECT_EQ(onDisk(), (std::vector<std::string> { "C:\\one.txt", "C:\\two.txt move" }));
    POSITION head = clipboards.GetHeadPosition();
    // Takes off the head entry, one.txt, by its key.
    korrel::RemoveClipboardEntries(clipboards, { clipboards.GetNext(head)->GetKey() });
    document.SaveUserChanges();
    EXPECT_EQ(onDisk(), (std::vector<std::string> { "C:\\two.txt move" }));
}

// A drive added to the drive table since the explorer's database was saved is among its drives at
// the next start.
TEST_F(ClipboardStoreTest, ADriveAddedSinceTheLastStartIsAmongTheDrives)
{
    {
        korrel::CExplorerDoc first;
    }
    // The new drive is a host folder beside C:, entered in the drive table only after the first
    // document has closed.
    const std::string d = m_drive.C() + "/../d";
    std::filesystem::create_directories(d);
    std::vector<win32::DriveInfo> table = win32::DriveTable();
    table.push_back(win32::DriveInfo { 'D', d, DRIVE_FIXED, "Data", 0x5678 });
    win32::SetDriveTable(table);
    korrel::CExplorerDoc again;
    ASSERT_EQ(again.Drives().GetLoadState(), FileSystemRoot::LoadState::Loaded);
    CFileElement* drive = nullptr;
    // FindPath returns 0 when the path is found.
    EXPECT_EQ(again.Drives().FindPath("D:\\", drive), 0);
}

TEST_F(ClipboardStoreTest, ATenthEntryFillsAClipboardAndTheOtherStillTakesEntries)
{
    korrel::CExplorerDoc document;
    FileSystemRoot& clipboards = document.Clipboards();
    bool added = false;
    // Fills the copy clipboard to capacity.
    for (int i = 0; i < korrel::kClipboardCapacity; ++i)
        ASSERT_EQ(korrel::PinToClipboard(clipboards, CString("C:\\f") + std::to_string(i).c_str(), kKindCopyClip, -1, added), 0);
    // The eleventh is refused with 2 and leaves nothing behind.
    EXPECT_EQ(korrel::PinToClipboard(clipboards, "C:\\eleventh", kKindCopyClip, -1, added), 2);
    EXPECT_FALSE(added);
    EXPECT_TRUE(korrel::IsOffClipboards(clipboards, "C:\\eleventh")) << "a refused entry leaves nothing behind";
    // Capacity is per clipboard: the same path goes onto the move clipboard.
    EXPECT_EQ(korrel::PinToClipboard(clipboards, "C:\\eleventh", kKindMoveClip, -1, added), 0);
    EXPECT_TRUE(added);
}

// Each damage keeps its own copy; the second never replaces the first.
TEST_F(ClipboardStoreTest, ADamagedClipboardDatabaseIsKeptAsideAndAnEmptyBoardStarts)
{
    // The second damage finds the first aside name taken, so it is kept under a numbered name.
    const std::pair<const char*, const char*> damages[] = {
        { "not a database at all", "PinBoard.zydb.bad" },
        { "damaged again", "PinBoard.zydb.2.bad" },
    };
    for (const auto& [bytes, aside] : damages) {
        SCOPED_TRACE(aside);
        TempDrive::WriteHostFile(Common("PinBoard.zydb"), bytes);
        {
            korrel::CExplorerDoc document;
            EXPECT_EQ(document.Clipboards().GetLoadState(), FileSystemRoot::LoadState::Damaged);
            EXPECT_TRUE(document.Clipboards().GetAsidePath().view().ends_with(aside))
                << document.Clipboards().GetAsidePath().str();
            EXPECT_EQ(document.Clipboards().GetCount(), 0);
        }
        // The aside file holds the damaged bytes exactly as written.
        EXPECT_EQ(TempDrive::ReadHostFile(Common(aside)), bytes);
        // After the damaged file is set aside, the next start loads without damage.
        korrel::CExplorerDoc again;
        EXPECT_EQ(again.Clipboards().GetLoadState(), FileSystemRoot::LoadState::Loaded);
    }
    // The second round left the first aside copy untouched.
    EXPECT_EQ(TempDrive::ReadHostFile(Common("PinBoard.zydb.bad")), "not a database at all");
}

TEST_F(ClipboardStoreTest, RenamingOrDeletingAFolderAnnouncesAndTakesOffTheEntriesInsideIt)
{
    korrel::CExplorerDoc document;
    FileSystemRoot& clipboards = document.Clipboards();
    bool added = false;
    // The paths include the folder itself in other case (DOCS), a deeper file, and two look-alikes
    // (Docs2, Doc) that are not inside it.
    for (const char* path : { "C:\\Docs\\a.txt", "C:\\DOCS", "C:\\Docs2\\b.txt", "C:\\Doc", "C:\\Docs\\Deep\\c.txt" })
        ASSERT_EQ(korrel::PinToClipboard(clipboards, path, kKindCopyClip, -1, added), 0);
    ui::ScriptedAnswers answers { IDOK, IDOK, IDOK };
    // One question is shown for each of the three entries inside; only their keys come back, and
    // removal is a separate step.
    const std::vector<LONG> marked = korrel::AnnounceClipboardEntriesWithin(clipboards, "C:\\Docs", nullptr);
    ASSERT_EQ(answers.Asked().size(), 3u);
    EXPECT_EQ(answers.Asked()[0].text, "Completing this operation will remove \nC:\\Docs\\a.txt from the clipboard");
    korrel::RemoveClipboardEntries(clipboards, marked);
    EXPECT_EQ(EntryPaths(clipboards), (std::vector<std::string> { "C:\\Docs2\\b.txt", "C:\\Doc" }));
}

} // namespace
