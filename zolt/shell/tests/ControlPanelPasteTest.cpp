/*
 * Tests how the control panel handles a paste from the film, checking what it refuses, what it
 * reports when a transfer fails or is cancelled, and what it shows after a success. The fixture
 * builds a panel over a temporary drive holding a few files and a filter that accepts only .txt
 * and .zzz. It points a fake browser's corridor at the target folder, then pumps CMDMSG_FILM_PASTE
 * with a clip element. Each test then reads three things: the dialogs left in the panel's
 * controls, the files on disk, and the journal's RebuildCorridor entries, plus the map spy's
 * refresh count. The last test checks that cut, copy and paste open the camera or film and slide
 * the panel away until the matching close message arrives.
 */
#include "PanelFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/PanelMap.h"
#include "zolt/shell/testing/FakePlaces.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"

#include "platform/win32/Files.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <iterator>

namespace zolt::test {
namespace {

using zolt::testing::FakeBrowser;
using zolt::testing::FakeJournal;

// The panel's map: counts how often it is asked to show its element again.
class PasteMapSpy final : public zoltControl, public zoltPanelMap {
public:
    void SetButton(zoltControlPanelButton*) override { }
    void SetMain(zoltMessageTarget*) override { }
    void SetShown(bool) override { }
    bool IsShown() const override { return true; }
    // Refresh is the only call the spy records. Tests read refreshes to tell whether the panel
    // re-listed the corridor's rooms: it is 1 after a successful copy and 0 after a failed paste.
    void Refresh() override { ++refreshes; }
    // Answers 1 for any key, so the panel can go on whatever element it sets.
    int SetElement(LONG, bool) override { return 1; }

    int refreshes = 0;
};

// Fixture for paste tests. SetUp must run before Paste, because Paste needs the drive's files, the
// filter, the browser hook and the map spy to exist.
class PanelPasteTest : public PanelTest {
protected:
    void SetUp() override
    {
        zoltControlPanelChildren children;
        // The panel calls this factory while it is being built. The spy is kept in m_map so tests
        // can read its refreshes; m_map stays null if the panel never asks for a map.
        children.mapControl = [this](zoltMessageTarget&) {
            m_map = new PasteMapSpy;
            return m_map;
        };
        // MakePanel gets no first argument and these children. A failed ASSERT here stops the test
        // before any paste.
        ASSERT_TRUE(MakePanel({}, std::move(children)));
        // Docs\Foo and Docs\Foobar share a name prefix so a test can tell a sub-folder from a
        // sibling. b.zzz gives a second accepted type that a test can later drop from the filter.
        for (const char* file : { "Work\\a.txt", "Work\\b.zzz", "Other\\c.txt", "Docs\\Foo\\Sub\\x.txt",
                 "Docs\\Foobar\\y.txt" })
            m_drive.MakeFile(file);
        // The filter is emptied and then accepts only .txt and .zzz with accept-all off. A test
        // that needs another type, such as .zydb, must add it itself.
        CFileFilter& filter = *m_drive.Root().GetFilter();
        filter.RemoveAll();
        filter.AddExtension(".txt", "");
        filter.AddExtension(".zzz", "");
        filter.SetAcceptAll(0);
        // The hook is read at each call, so setting m_inCorridor to false makes the panel get
        // null, as if no corridor were open.
        m_panel.hooks.browser = [this] { return m_inCorridor ? &m_browser : nullptr; };
    }
    // Pastes the item at the path as a clip of the film into the folder's corridor.
    void Paste(int data, const char* item, const char* folder)
    {
        // The film photographed the item where the building showed it, and the corridor shows
        // its folder's rooms: both are in the tree.
        ASSERT_NE(m_drive.Find(item), nullptr) << item;
        // The folder must be in the tree, because its key becomes the corridor the browser reports
        // as current.
        CFileElement* target = m_drive.Find(folder);
        ASSERT_NE(target, nullptr) << folder;
        m_browser.corridor.key = target->GetKey();
        // Only move data yields a move clip; any other data, including CMDDATA_FILM_DO_PASTECOPY,
        // yields a copy clip.
        CFileElement clip(data == CMDDATA_FILM_DO_PASTEMOVE ? kKindMoveClip : kKindCopyClip, item, nullptr, nullptr);
        // Cleared first, so With("browser.RebuildCorridor") sees only entries written by this
        // paste.
        m_journal.Clear();
        // The clip lives on this stack frame, so the panel can only use it during this call.
        m_panel.MessagePump(CMDMSG_FILM_PASTE, data, MsgObject(&clip));
    }
    // Collects every control that is a zoltDialog, in list order. Tests delete these before each
    // case so that a count of 1 means a single notice from the latest paste.
    std::vector<zoltDialog*> Notices() const
    {
        std::vector<zoltDialog*> notices;
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            if (auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos)))
                notices.push_back(dialog);
        return notices;
    }
    // Maps a drive-relative path under the temporary directory's C folder, turning backslashes
    // into slashes. For example, "Work\\a.txt" becomes <temp>/C/Work/a.txt; paths already written
    // with slashes pass through unchanged.
    std::filesystem::path OnDisk(const char* relative) const
    {
        std::string path = relative;
        std::replace(path.begin(), path.end(), '\\', '/');
        return m_temp.Path() / "C" / path;
    }

    // m_temp belongs to the base fixture, so it already exists when m_drive is built from its
    // path.
    TemporaryDrive m_drive { m_temp.Path() };
    FakeJournal m_journal;
    zoltBrowserPlace* m_alive = nullptr;
    // m_journal is declared before m_browser, so the journal exists when the browser is built with
    // a reference to it. m_alive is handed over by address.
    FakeBrowser m_browser { m_journal, "browser", &m_alive };
    bool m_inCorridor = true;
    PasteMapSpy* m_map = nullptr;
};

TEST_F(PanelPasteTest, RefusalsChangeNothing)
{
    struct Case {
        int data;
        const char* item;
        const char* folder;
        int kind; // of the notice
        const char* line2;
    };
    // Pasting a.txt into its own folder, by copy or by move, clashes with its own name (notice
    // kind 0). Foo pasted into itself, or moved into its own Sub, is refused as a parent going
    // into its child.
    const Case cases[] {
        { CMDDATA_FILM_DO_PASTECOPY, "C:\\Work\\a.txt", "C:\\Work", 0, "A file of that name already" },
        { CMDDATA_FILM_DO_PASTEMOVE, "C:\\Work\\a.txt", "C:\\Work", 0, "A file of that name already" },
        { CMDDATA_FILM_DO_PASTECOPY, "C:\\Docs\\Foo", "C:\\Docs\\Foo", DIALOG_PARENT_IN_CHILD, nullptr },
        { CMDDATA_FILM_DO_PASTEMOVE, "C:\\Docs\\Foo", "C:\\Docs\\Foo\\Sub", DIALOG_PARENT_IN_CHILD, nullptr },
    };
    for (const Case& c : cases) {
        // Notices from the previous case are removed so the size check counts only this case.
        for (zoltDialog* old : Notices())
            m_panel.controls.Delete(old);
        Paste(c.data, c.item, c.folder);
        const auto notices = Notices();
        ASSERT_EQ(notices.size(), 1U) << c.item << " into " << c.folder;
        EXPECT_EQ(notices[0]->Kind(), c.kind) << c.item << " into " << c.folder;
        if (c.line2 != nullptr) {
            EXPECT_EQ(notices[0]->Line(1).value_or(""), c.line2);
        }
        // No RebuildCorridor entry means the corridor was left as it was.
        EXPECT_TRUE(m_journal.With("browser.RebuildCorridor").empty());
    }
    // The refused move left its item where it was.
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Work/a.txt")));
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Docs/Foo/Sub/x.txt")));
    // The refused move of Foo into Sub did not create Foo under Sub.
    EXPECT_FALSE(std::filesystem::exists(OnDisk("Docs/Foo/Sub/Foo")));
}

// Nothing goes into a protected folder, also through a link that leads there, and a cut takes
// nothing out of one or away from the running suite, whatever the film was told; a copy out of one
// is free. The stop sign (or the notice of what the suite holds) says so, and nothing moves.
TEST_F(PanelPasteTest, APasteIntoOrACutOutOfAProtectedFolderIsRefused)
{
    // Builds a protected Windows folder, a link to it and a suite file. .zydb is added to the
    // filter so the suite file appears in the tree, and the root is refreshed so the tree sees all
    // three.
    m_drive.MakeFile("Windows\\system.txt");
    m_drive.MakeFile("Program Files\\Tarvik\\Common Files\\PinBoard.zydb");
    std::filesystem::create_directory_symlink(OnDisk("Windows"), OnDisk("WinLink"));
    m_drive.Root().GetFilter()->AddExtension(".zydb", "");
    m_drive.Root().SetUserLevel(0);
    m_drive.Find("C:\\")->Refresh();
    struct Case {
        int data;
        const char* item;
        const char* folder;
        int kind; // of the answer: the stop sign, a notice, or -1 for a paste that goes
    };
    // Each case is run at user levels 0 and 1 and must give the same answer both times. The last
    // case, a copy out of Windows, is the only one expected to go through.
    const Case cases[] {
        { CMDDATA_FILM_DO_PASTECOPY, "C:\\Work\\a.txt", "C:\\Windows", DIALOG_B_STOP },
        { CMDDATA_FILM_DO_PASTECOPY, "C:\\Work\\a.txt", "C:\\WinLink", DIALOG_B_STOP },
        { CMDDATA_FILM_DO_PASTEMOVE, "C:\\Windows\\system.txt", "C:\\Other", DIALOG_B_STOP },
        { CMDDATA_FILM_DO_PASTEMOVE, "C:\\WinLink\\system.txt", "C:\\Other", DIALOG_B_STOP },
        { CMDDATA_FILM_DO_PASTEMOVE, "C:\\Program Files\\Tarvik\\Common Files\\PinBoard.zydb", "C:\\Other", DIALOG_GENERIC },
        { CMDDATA_FILM_DO_PASTECOPY, "C:\\Windows\\system.txt", "C:\\Other", -1 },
    };
    for (int level : { 0, 1 }) {
        m_drive.Root().SetUserLevel(level);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.item) + " into " + c.folder + " " + std::to_string(level));
            for (zoltDialog* old : Notices())
                m_panel.controls.Delete(old);
            // The allowed copy leaves Other/system.txt behind, so it is removed before each case
            // and Other is refreshed to match the disk.
            std::filesystem::remove(OnDisk("Other/system.txt"));
            m_drive.Find("C:\\Other")->Refresh();
            Paste(c.data, c.item, c.folder);
            const auto notices = Notices();
            if (c.kind < 0) {
                EXPECT_TRUE(notices.empty());
                EXPECT_TRUE(std::filesystem::exists(OnDisk("Other/system.txt")));
                continue;
            }
            ASSERT_EQ(notices.size(), 1U);
            EXPECT_EQ(notices[0]->Kind(), c.kind);
            // Only the suite file's generic notice is checked by its third line.
            if (c.kind == DIALOG_GENERIC) {
                EXPECT_EQ(notices[0]->Line(2).value_or(""), "The suite's running programs");
            }
            EXPECT_TRUE(m_journal.With("browser.RebuildCorridor").empty());
        }
    }
    // After every case at both levels, nothing left the protected folders and nothing arrived in
    // them.
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Windows/system.txt")));
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Program Files/Tarvik/Common Files/PinBoard.zydb")));
    EXPECT_FALSE(std::filesystem::exists(OnDisk("Windows/a.txt")));
    EXPECT_FALSE(std::filesystem::exists(OnDisk("Other/PinBoard.zydb")));
}

TEST_F(PanelPasteTest, ANameTakenOnlyOnDiskIsRefusedAndTheFileKept)
{
    // The corridor's list was read before the file appeared on disk.
    CFileElement* other = m_drive.Find("C:\\Other");
    ASSERT_NE(other, nullptr);
    // Other's children are read now, before a.txt is written, so the tree does not know the name
    // is taken.
    other->ExpandChildren();
    ASSERT_EQ(other->GetChildList()->FindChildByName("a.txt"), nullptr);
    {
        // The inner block closes the stream, so its bytes are on disk before the paste runs.
        std::ofstream made(OnDisk("Other/a.txt"), std::ios::binary);
        made << "kept as it was";
    }
    for (int data : { CMDDATA_FILM_DO_PASTECOPY, CMDDATA_FILM_DO_PASTEMOVE }) {
        for (zoltDialog* old : Notices())
            m_panel.controls.Delete(old);
        Paste(data, "C:\\Work\\a.txt", "C:\\Other");
        const auto notices = Notices();
        ASSERT_EQ(notices.size(), 1U) << data;
        EXPECT_EQ(notices[0]->Line(1).value_or(""), "A file of that name already") << data;
        EXPECT_TRUE(m_journal.With("browser.RebuildCorridor").empty()) << data;
    }
    std::ifstream kept(OnDisk("Other/a.txt"), std::ios::binary);
    // The existing file keeps its bytes after both the refused copy and the refused move.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept as it was");
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Work/a.txt")));
    // The refused pastes also created no Scrapyard folder on the drive.
    EXPECT_FALSE(std::filesystem::exists(OnDisk("Scrapyard")));
}

// Every file of the drive with its bytes (the scrapyard's too): equal before and after a paste
// that changed nothing.
std::map<std::string, std::string> DriveContents(const std::filesystem::path& drive)
{
    // Keys are paths relative to the drive and values are the full bytes of each file, so two
    // snapshots are equal only if no file was added, removed or changed.
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drive)) {
        // Entries that are links are skipped, so a link such as WinLink or ToSub is not counted as
        // a file.
        if (entry.is_symlink() || !entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        contents[std::filesystem::relative(entry.path(), drive).string()]
            = std::string(std::istreambuf_iterator<char>(file), {});
    }
    return contents;
}

TEST_F(PanelPasteTest, APasteThatFailsSaysWhatAndWhyAndChangesNothing)
{
    struct Case {
        const char* what;
        int data;
        const char* item;
        std::function<void()> arrange;
        std::vector<std::string> lines;
    };
    // Each case sets up its failure in arrange. The injected faults make the first Copy or first
    // Move call fail with the given errno; the third case deletes the cut file from disk while the
    // tree still lists it.
    const Case cases[] {
        { "read-only folder", CMDDATA_FILM_DO_PASTECOPY, "C:\\Work\\a.txt",
            [] { win32::InjectFileFault(win32::FileOperation::Copy, 1, EACCES); },
            { "Sorry! Quib couldn't copy", "a.txt", "Quib has no permission to", "change the files there." } },
        { "full drive", CMDDATA_FILM_DO_PASTEMOVE, "C:\\Work\\a.txt",
            [] { win32::InjectFileFault(win32::FileOperation::Move, 1, ENOSPC); },
            { "Sorry! Quib couldn't move", "a.txt", "There is not enough room", "on that drive." } },
        { "cut clip whose file was deleted", CMDDATA_FILM_DO_PASTEMOVE, "C:\\Work\\b.zzz",
            [this] { std::filesystem::remove(OnDisk("Work/b.zzz")); },
            { "Sorry! Quib couldn't move", "b.zzz", "It is no longer there.", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (zoltDialog* old : Notices())
            m_panel.controls.Delete(old);
        // The item must be in the tree before arrange runs, because arrange may remove it from
        // disk.
        ASSERT_NE(m_drive.Find(c.item), nullptr);
        c.arrange();
        // The snapshot is taken after arrange, so a file that arrange deleted is already absent
        // from it.
        const auto before = DriveContents(m_temp.Path() / "C");
        Paste(c.data, c.item, "C:\\Other");
        // Cleared after the paste, so a fault that was never used cannot reach the next case.
        win32::ClearFileFaults();
        const auto notices = Notices();
        ASSERT_EQ(notices.size(), 1U);
        // All four lines are compared; a missing line reads as "", which is what the third case
        // expects for its fourth line.
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(notices[0]->Line(line).value_or(""), c.lines[std::size_t(line)]) << line;
        EXPECT_EQ(DriveContents(m_temp.Path() / "C"), before);
        EXPECT_TRUE(m_journal.With("browser.RebuildCorridor").empty());
        // A failed paste leaves the map unrefreshed.
        EXPECT_EQ(m_map->refreshes, 0);
    }
}

// An overlay that shows nothing: the job's window is up, so Escape can end it.
class SilentOverlay final : public zoltProgressOverlay {
public:
    // Create reports success, so the job's progress window counts as up even though nothing is
    // drawn.
    bool Create() override { return true; }
    void SetText(const CString&) override { }
    void SetPicture(int) override { }
    void SetPercent(int) override { }
    void Update() override { }
};

TEST_F(PanelPasteTest, ACopyOrMoveTheUserEndsWithEscapeSaysItWasCancelled)
{
    // Large enough that its progress shows from the start, where Escape is read.
    constexpr std::size_t kLongTransferBytes = 17u << 20;
    m_drive.MakeFile("Work\\big.txt", kLongTransferBytes);
    // The overlay factory returns a SilentOverlay, and the second callback always answers true.
    // ScopedLibraryHost keeps this host installed for the rest of the test.
    zoltLibraryHost escaping([] { return std::make_unique<SilentOverlay>(); }, [] { return true; });
    fslib::ScopedLibraryHost installed(escaping);
    struct Case {
        int data;
        std::vector<std::string> lines;
    };
    const Case cases[] {
        { CMDDATA_FILM_DO_PASTECOPY, { "You cancelled the copy of", "big.txt", "Nothing was changed.", "" } },
        { CMDDATA_FILM_DO_PASTEMOVE, { "You cancelled the move of", "big.txt", "Nothing was changed.", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        for (zoltDialog* old : Notices())
            m_panel.controls.Delete(old);
        // A move copies only across drives.
        win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
        const auto before = DriveContents(m_temp.Path() / "C");
        Paste(c.data, "C:\\Work\\big.txt", "C:\\Other");
        win32::ClearFileFaults();
        const auto notices = Notices();
        ASSERT_EQ(notices.size(), 1U);
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(notices[0]->Line(line).value_or(""), c.lines[std::size_t(line)]) << line;
        // An equal snapshot shows the cancelled transfer left no partial file and took nothing
        // away.
        EXPECT_EQ(DriveContents(m_temp.Path() / "C"), before);
    }
}

TEST_F(PanelPasteTest, AFolderMovedOnlyInPartSaysWhatMovedAndWhatStayedAndShowsIt)
{
    for (const char* file : { "Work\\Big\\1.txt", "Work\\Big\\2.txt", "Work\\Big\\3.txt", "Work\\Big\\4.txt" })
        m_drive.MakeFile(file);
    ASSERT_NE(m_drive.Find("C:\\Work\\Big"), nullptr);
    // The third file finds the drive full.
    win32::InjectFileFault(win32::FileOperation::Move, 3, ENOSPC);
    Paste(CMDDATA_FILM_DO_PASTEMOVE, "C:\\Work\\Big", "C:\\Other");
    win32::ClearFileFaults();

    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1U);
    // The notice reports 3 of the 4 files moved and 1 left behind, and gives the full drive as the
    // reason.
    const std::vector<std::string> lines { "Quib moved 3 of 4 files of", "Big", "1 stayed where they were:",
        "the drive is full." };
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(notices[0]->Line(line).value_or(""), lines[std::size_t(line)]) << line;
    auto count = [](const std::filesystem::path& folder) {
        return std::distance(std::filesystem::directory_iterator(folder), {});
    };
    // The disk agrees with the notice: 3 files in the new folder and 1 in the old one.
    EXPECT_EQ(count(OnDisk("Other/Big")), 3);
    EXPECT_EQ(count(OnDisk("Work/Big")), 1);
    // The corridor shows the folder that arrived, and the map lists it.
    CFileElement* arrived = m_drive.Find("C:\\Other\\Big");
    ASSERT_NE(arrived, nullptr);
    // Exactly one rebuild is logged, naming the corridor's key and then the arrived folder's key.
    EXPECT_EQ(m_journal.With("browser.RebuildCorridor"),
        std::vector<std::string> { "browser.RebuildCorridor " + std::to_string(m_browser.corridor.key) + " "
            + std::to_string(arrived->GetKey()) });
}

TEST_F(PanelPasteTest, AFolderPastedIntoALinkThatLeadsBackInsideItIsRefused)
{
    // Other\ToSub leads into Docs\Foo\Sub, so pasting Foo there would place Foo inside itself.
    // Other is refreshed so the tree sees the link.
    std::filesystem::create_directory_symlink(OnDisk("Docs/Foo/Sub"), OnDisk("Other/ToSub"));
    CFileElement* other = m_drive.Find("C:\\Other");
    ASSERT_NE(other, nullptr);
    other->Refresh();
    const auto before = DriveContents(m_temp.Path() / "C");
    Paste(CMDDATA_FILM_DO_PASTECOPY, "C:\\Docs\\Foo", "C:\\Other\\ToSub");
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0]->Kind(), DIALOG_PARENT_IN_CHILD);
    EXPECT_EQ(DriveContents(m_temp.Path() / "C"), before);
}

TEST_F(PanelPasteTest, OutsideEveryCorridorOnlyTheNoticeShows)
{
    // The browser hook now returns null.
    m_inCorridor = false;
    Paste(CMDDATA_FILM_DO_PASTECOPY, "C:\\Work\\a.txt", "C:\\Other");
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0]->Line(1).value_or(""), "Sorry! Quib can only paste");
    EXPECT_FALSE(std::filesystem::exists(OnDisk("Other/a.txt")));
    // The notice closes when it answers.
    m_panel.MessagePump(CMDMSG_DLG_MESSAGE, CMDDATA_OK, MsgObject(notices[0]));
    Tick();
    EXPECT_TRUE(Notices().empty());
}

TEST_F(PanelPasteTest, ACopyShowsItsNewRoomUnlessItsTypeIsLeftOut)
{
    // A copy leaves the source file in place and logs one rebuild with the corridor's key and the
    // new file's key.
    Paste(CMDDATA_FILM_DO_PASTECOPY, "C:\\Work\\a.txt", "C:\\Other");
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Other/a.txt")));
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Work/a.txt")));
    CFileElement* copy = m_drive.Find("C:\\Other\\a.txt");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(m_journal.With("browser.RebuildCorridor"),
        std::vector<std::string> { "browser.RebuildCorridor " + std::to_string(m_browser.corridor.key) + " "
            + std::to_string(copy->GetKey()) });
    // The map's list of the corridor's rooms shows the new one too.
    ASSERT_NE(m_map, nullptr);
    // One refresh, from the successful copy above.
    EXPECT_EQ(m_map->refreshes, 1);

    // A type the building leaves out (since the clip was taken) is copied on disk, and no
    // corridor changes.
    ASSERT_NE(m_drive.Find("C:\\Work\\b.zzz"), nullptr);
    // .zzz is dropped from the filter after b.zzz was found, so the file is now of a type the tree
    // leaves out.
    m_drive.Root().GetFilter()->RemoveAll();
    m_drive.Root().GetFilter()->AddExtension(".txt", "");
    // Pumped by hand rather than through Paste; the corridor key is still C:\Other from the first
    // paste.
    CFileElement clip(kKindCopyClip, "C:\\Work\\b.zzz", nullptr, nullptr);
    m_journal.Clear();
    m_panel.MessagePump(CMDMSG_FILM_PASTE, CMDDATA_FILM_DO_PASTECOPY, MsgObject(&clip));
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Other/b.zzz")));
    EXPECT_TRUE(m_journal.With("browser.RebuildCorridor").empty());

    // A sibling whose name only begins with the folder's is no sub-folder: the folder goes in.
    Paste(CMDDATA_FILM_DO_PASTECOPY, "C:\\Docs\\Foo", "C:\\Docs\\Foobar");
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Docs/Foobar/Foo/Sub/x.txt")));
    // The journal was cleared by this Paste, so this counts only the Foo copy's rebuild.
    EXPECT_EQ(m_journal.With("browser.RebuildCorridor").size(), 1U);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(PanelPasteTest, AMoveLeavesItsOldFolderAndShowsInTheNewOne)
{
    CFileElement* oldFolder = m_drive.Find("C:\\Other");
    ASSERT_NE(oldFolder, nullptr);
    Paste(CMDDATA_FILM_DO_PASTEMOVE, "C:\\Other\\c.txt", "C:\\Work");
    EXPECT_FALSE(std::filesystem::exists(OnDisk("Other/c.txt")));
    EXPECT_TRUE(std::filesystem::exists(OnDisk("Work/c.txt")));
    CFileElement* moved = m_drive.Find("C:\\Work\\c.txt");
    ASSERT_NE(moved, nullptr);
    // The old folder's child list is either not loaded or no longer names c.txt.
    EXPECT_EQ(m_journal.With("browser.RebuildCorridor").size(), 1U);
    FileElementList* oldChildren = oldFolder->GetChildList();
    EXPECT_TRUE(oldChildren == nullptr || oldChildren->FindChildByName("c.txt") == nullptr);
}

}
}

namespace zolt::test {
namespace {

// Builds its own panel with film and camera callbacks that record each open and close call in
// order.
TEST_F(PanelTest, CutCopyAndPasteSlideThePanelAwayUntilTheFilmCloses)
{
    ASSERT_TRUE(MakePanel());
    std::vector<std::string> calls;
    zoltControlPanelChildren children;
    children.openFilm = [&](zoltControl*, int mode) { calls.push_back("film.Open " + std::to_string(mode)); };
    children.closeFilm = [&](zoltControl*) { calls.push_back("film.Close"); };
    children.openCamera = [&](zoltControl*, int cut) { calls.push_back("camera.Open " + std::to_string(cut)); };
    children.closeCamera = [&](zoltControl*) { calls.push_back("camera.Close"); };
    zoltControlPanel panel;
    ASSERT_EQ(panel.Create(&m_owner, nullptr, children, m_sounds), 1);
    // The panel's resting y, used to check that it slid away and then came back.
    const int upY = panel.y;

    struct Case {
        int command;
        std::vector<std::string> opened;
        int closeMessage;
        int closeData;
        std::vector<std::string> closed;
    };
    // Cut opens the camera with 1 and copy opens it with 0, each followed by the film with the
    // same number. Paste opens only the film with 2 and closes on CMDMSG_FILM_PASTE with data 169.
    const Case cases[] {
        { zolt::panel::kCmdCut, { "camera.Open 1", "film.Open 1" }, CMDMSG_CAMERA_OFF, CMDDATA_CAMERA_OFF,
            { "camera.Close", "film.Close" } },
        { zolt::panel::kCmdCopy, { "camera.Open 0", "film.Open 0" }, CMDMSG_CAMERA_OFF, CMDDATA_CAMERA_OFF,
            { "camera.Close", "film.Close" } },
        { zolt::panel::kCmdPaste, { "film.Open 2" }, CMDMSG_FILM_PASTE, 169, { "film.Close" } },
    };
    for (const Case& c : cases) {
        calls.clear();
        panel.MessagePump(CMDMSG_PANEL_COMMAND, c.command, nullptr);
        EXPECT_EQ(calls, c.opened) << c.command;
        EXPECT_FALSE(panel.interactive);
        // 200 ticks are given for the slide to finish before y is checked.
        for (int tick = 0; tick < 200; ++tick)
            panel.Tick();
        EXPECT_GT(panel.y, upY) << c.command;
        EXPECT_EQ(panel.machine.PendingState(), PanelState::WaitForFilm) << c.command;

        // Other data leave everything as it is.
        panel.MessagePump(c.closeMessage, 170, nullptr);
        EXPECT_EQ(calls, c.opened) << c.command;

        calls.clear();
        // The matching close data closes what was opened, makes the panel interactive again, and
        // after the ticks the panel is back at upY and idle.
        panel.MessagePump(c.closeMessage, c.closeData, nullptr);
        EXPECT_EQ(calls, c.closed) << c.command;
        EXPECT_TRUE(panel.interactive);
        for (int tick = 0; tick < 200; ++tick)
            panel.Tick();
        EXPECT_EQ(panel.y, upY) << c.command;
        EXPECT_EQ(panel.machine.PendingState(), PanelState::Idle) << c.command;
    }
}

}
}
