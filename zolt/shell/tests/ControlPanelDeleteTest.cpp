// The delete sequence on a temporary drive: the mascot's steps on the fake clock, the item into
// its drive's scrapyard and back with Undo, and everything that is refused or fails told.

#include "PanelFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Cursor.h"
#include "zolt/shell/DeleteScripts.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/Places.h"
#include "zolt/shell/testing/FakePlaces.h"

#include "zolt/world/AnimatedSprite.h"
#include "zolt/world/Config.h"
#include "zolt/world/Prop.h"
#include "zolt/world/SpritePlayer.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileFilter.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include "testkit/TreeSnapshot.h"

#include <filesystem>
#include <fstream>
#include <tuple>

namespace zolt::test {
namespace {

using zolt::testing::FakeBrowser;
using zolt::testing::FakeJournal;

// Owner given to a picked prop: for any door index it answers with key, which is -1 until PickFile
// or a test sets it to a tree element's key, so the panel resolves the prop to that element.
class ItemDoor : public CObject, public zoltFileDoorsOwner {
public:
    LONG GetFileDoorKey(int) const override { return key; }
    LONG key = -1;
};

// Door-leaf owner for picking a whole drive: the floor key names the drive's element, the door id
// is always 1 and the folder key always -1; tests set floor to C:'s key or to a personal drive's
// key.
class DriveDoorLeaf : public CObject, public zoltDoorLeafOwner {
public:
    int GetDoorId() const override { return 1; }
    LONG GetFloorKey() const override { return floor; }
    LONG GetFolderKey() const override { return -1; }
    LONG floor = -1;
};

// Fixture that builds the panel over a temporary C: with a Work folder, shows Work in the
// browser's corridor and gives the panel a sprite player, a cursor and an escape key it polls; its
// helpers step the main loop, pick items and read the dialogs it opens.
class PanelDeleteTest : public PanelTest {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs, so no test ever starts with a
        // half-built panel.
        ASSERT_TRUE(MakePanel());
        AddDialogArt();
        // Work gets a.txt and keep.txt, and Work\Old gets b.txt and c.txt; keep.txt is the sibling
        // later checked to survive each deletion.
        for (const char* file : { "Work\\a.txt", "Work\\Old\\b.txt", "Work\\Old\\c.txt", "Work\\keep.txt" })
            m_drive.MakeFile(file, 7);
        m_drive.Root().GetFilter()->SetAcceptAll(1);
        CFileElement* work = m_drive.Find("C:\\Work");
        ASSERT_NE(work, nullptr);
        // The corridor shown is the real Work folder; only the categorised-corridor test points it
        // elsewhere and puts it back.
        m_browser.corridor.key = work->GetKey();
        // With m_inCorridor false the hook hands the panel no browser at all.
        m_panel.hooks.browser = [this] { return m_inCorridor ? &m_browser : nullptr; };
        // The panel polls this each tick, so tests set m_escape for exactly one Step and clear it
        // again to avoid ending a later sequence too.
        m_panel.hooks.escapePressed = [this] { return m_escape; };
        // The screen height fixes where the walker stands: the first test expects its y at 480 -
        // 80 = 400.
        m_player.SetScreenSize(640, 480);
        m_panel.hooks.spritePlayer = &m_player;
        m_panel.cursor = &m_pointer;
        m_pointer.SetPosition(300, 200);
    }

    // One pass of the main loop: 25 ms on, the mascot, then the panel.
    int Step()
    {
        // The clock moves before the player ticks so the mascot's animations see the 25 ms pass;
        // Tick's return is compared with state numbers such as 28, 31, 32, 33 or -1.
        m_clock.Advance(25);
        m_player.Tick();
        return Tick();
    }
    // Steps until the panel is in the state; false when it never gets there.
    bool RunUntil(PanelState state, int limit = 3000)
    {
        // The state is checked before each step, so a panel already in the state returns true with
        // no step taken; the last check covers the final pass. The default 3000 passes are 75 s on
        // the fake clock.
        for (int pass = 0; pass < limit; ++pass) {
            if (m_panel.machine.PendingState() == state)
                return true;
            Step();
        }
        return m_panel.machine.PendingState() == state;
    }
    // Starts the command and waits for the walker to take aim.
    void Start()
    {
        // A failed ASSERT inside a void helper leaves only the helper, so the calling test runs
        // on; gtest still marks it failed.
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, zolt::panel::kCmdDelete, nullptr);
        ASSERT_TRUE(RunUntil(PanelState::DeleteWaitForItem));
    }
    void PickFile(const char* path)
    {
        CFileElement* element = m_drive.Find(path);
        ASSERT_NE(element, nullptr) << path;
        // The prop's owner answers with this element's key; OnPickProp must accept the pick, which
        // is true even for items the panel goes on to refuse.
        m_door.key = element->GetKey();
        m_prop.kind = 6;
        m_prop.owner = &m_door;
        EXPECT_TRUE(m_panel.OnPickProp(&m_prop, 0));
    }
    zoltDialog* Dialog(int kind) const
    {
        // Controls flagged pendingDelete are skipped, so a dialog closed earlier but still in the
        // list until the next pass is never found.
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;) {
            auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos));
            if (dialog != nullptr && dialog->Kind() == kind && !dialog->pendingDelete)
                return dialog;
        }
        return nullptr;
    }
    // The lines of the open notices, one text per notice.
    std::vector<std::string> Notices() const
    {
        // Each generic notice becomes its four lines, each followed by "/", a missing line
        // counting as empty: lines "", "Sorry! Quib can't delete", "that!" and none give "/Sorry!
        // Quib can't delete/that!//".
        std::vector<std::string> texts;
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;) {
            auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos));
            if (dialog == nullptr || dialog->Kind() != DIALOG_GENERIC || dialog->pendingDelete)
                continue;
            std::string text;
            for (int line = 0; line < 4; ++line)
                text += dialog->Line(line).value_or("") + "/";
            texts.push_back(text);
        }
        return texts;
    }
    // Answers the open question (kind 2) and runs the sequence to its end.
    void AnswerYesAndFinish()
    {
        // The yes goes in under CMDMSG_DLG_DELETE with the question as sender, then the loop runs
        // until the sequence is back at Idle.
        zoltDialog* question = Dialog(DIALOG_YESNO);
        ASSERT_NE(question, nullptr);
        m_panel.MessagePump(CMDMSG_DLG_DELETE, CMDDATA_YES, MsgObject(question));
        ASSERT_TRUE(RunUntil(PanelState::Idle));
    }
    // Looks at the real disk under the temporary C folder, so it only answers for items on C:;
    // relative paths use forward slashes.
    bool OnDisk(const std::string& relative) const { return std::filesystem::exists(m_temp.Path() / "C" / relative); }
    void ExpectIdle()
    {
        // The state the panel must be back in after every sequence, finished or refused:
        // interactive, picker allowed, no pick pending, strip hidden, cursor state 12, and as many
        // resumes of movement as suspends.
        EXPECT_EQ(m_panel.machine.PendingState(), PanelState::Idle);
        EXPECT_TRUE(m_panel.interactive);
        EXPECT_TRUE(m_panel.pickerAllowed);
        EXPECT_FALSE(m_panel.pick.waitingForPick);
        EXPECT_FALSE(m_panel.lcdStrip.Shown());
        EXPECT_EQ(m_pointer.GetState(), 12);
        EXPECT_EQ(m_owner.Count(CMDMSG_SUSPEND_MOVEMENT), m_owner.Count(CMDMSG_RESUME_MOVEMENT));
    }

    // m_temp belongs to the base fixture, which is built before these members, so its path is
    // ready when the drive is made.
    TemporaryDrive m_drive { m_temp.Path() };
    FakeJournal m_journal;
    zoltBrowserPlace* m_alive = nullptr;
    FakeBrowser m_browser { m_journal, "browser", &m_alive };
    // Read by the browser hook set in SetUp.
    bool m_inCorridor = true;
    zoltSpritePlayer m_player;
    zoltCursor m_pointer;
    ItemDoor m_door;
    zoltProp m_prop;
    // Read by the escapePressed hook on every pass.
    bool m_escape = false;
};

TEST_F(PanelDeleteTest, TheMascotTakesAimBeforeTheUserPicks)
{
    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, zolt::panel::kCmdDelete, nullptr);
    // The command itself changes state at once; the first animation only starts on the next Step.
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::DeleteStart);
    EXPECT_FALSE(m_panel.interactive);
    EXPECT_FALSE(m_panel.pickerAllowed);
    EXPECT_EQ(m_panel.lcdStrip.Text(), "Please wait... ");
    // The first pass after the command moves to 28 and starts the flutter sound.
    EXPECT_EQ(Step(), 28);
    EXPECT_EQ(m_sounds.log.back(), "play 07_flutter_22-16");
    // Each animation is waited for before the next starts.
    std::vector<int> states { 28 };
    // A state is recorded only when Step returns something other than the last recorded one, so
    // states that last many passes appear once; the m_ticks cap ends the loop if the pick state is
    // never reached.
    while (m_panel.machine.PendingState() != PanelState::DeleteWaitForItem && m_ticks < 2000)
        if (Step() != states.back())
            states.push_back(static_cast<int>(m_panel.machine.PendingState()));
    EXPECT_EQ(states, (std::vector<int> { 28, 29, 30, 31 }));
    // More than 40 passes is over a second of fake time: 41 × 25 ms = 1025 ms.
    EXPECT_GT(m_ticks, 40); // the flutter, the zoom and the walk take their time
    EXPECT_EQ(m_panel.lcdStrip.Text(), "Now click on the item you wish to delete. ");
    EXPECT_EQ(m_pointer.GetState(), 8);
    EXPECT_TRUE(m_panel.pick.waitingForPick);
    // The walker stays on screen, aiming, while the user picks.
    const zoltAnimatedSprite* walker = m_player.Find(m_panel.deletion.walkerId);
    ASSERT_NE(walker, nullptr);
    EXPECT_FALSE(walker->running);
    EXPECT_EQ(walker->frame, zolt::deletion::FirstFrame("Baz_2.bmp"));
    EXPECT_EQ(walker->y, 480 - 80);
    EXPECT_GT(walker->x, -64);
}

TEST_F(PanelDeleteTest, AFileAndAFolderGoIntoTheScrapyardAndUndoBringsThemBack)
{
    struct Case {
        const char* item;
        const char* relative;
        std::vector<std::string> inside; // what must come back with it
    };
    const Case cases[] {
        { "C:\\Work\\a.txt", "Work/a.txt", {} },
        { "C:\\Work\\Old", "Work/Old", { "Work/Old/b.txt", "Work/Old/c.txt" } },
    };
    // Each case clears the journal and the owner's received messages first, so the counts below
    // belong to that case alone.
    for (const Case& c : cases) {
        m_journal.Clear();
        m_owner.received.clear();
        Start();
        PickFile(c.item);
        EXPECT_EQ(Step(), 32) << c.item;
        zoltDialog* question = Dialog(DIALOG_YESNO);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->Line(0).value_or(""), "You are about to delete");
        EXPECT_EQ(question->Line(1).value_or(""), std::filesystem::path(c.relative).filename().string());
        EXPECT_EQ(question->Line(2).value_or(""), "Do you wish to go ahead?");
        EXPECT_EQ(m_pointer.GetState(), 10);
        // Movement is suspended once while the question is open; ExpectIdle later checks it was
        // resumed.
        EXPECT_EQ(m_owner.Count(CMDMSG_SUSPEND_MOVEMENT), 1);
        AnswerYesAndFinish();

        // The item leaves both disk and tree while keep.txt stays; the user is moved to element
        // -1, the corridor rebuilt once and one notice says so.
        EXPECT_FALSE(OnDisk(c.relative)) << c.item;
        EXPECT_TRUE(OnDisk("Work/keep.txt"));
        EXPECT_EQ(m_drive.Find(c.item), nullptr);
        EXPECT_EQ(m_panel.deletion.deleteOutcome, zoltControlPanel::kDeleteDone);
        EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), 1);
        EXPECT_EQ(m_journal.With("browser.RebuildCorridor").size(), 1u);
        EXPECT_EQ(m_journal.With("browser.MoveUserToElement -1").size(), 1u);
        EXPECT_EQ(m_owner.Count(CMDMSG_USER_SET_DIRECTION), 1);
        EXPECT_EQ(Notices(), (std::vector<std::string> { "Corridor updated. /You have been moved/to the beginning.//" }));
        ExpectIdle();
        EXPECT_TRUE(m_sounds.log.end() != std::find(m_sounds.log.begin(), m_sounds.log.end(), "play 05_boomsmash_44-8"));

        // The deletion left an undo step; undoing it brings the item back on disk, with a folder's
        // files inside it.
        ASSERT_TRUE(CanUndoFileOperation());
        CString firstFolder;
        UndoFileOperation(&firstFolder);
        EXPECT_TRUE(OnDisk(c.relative)) << c.item;
        for (const std::string& inner : c.inside)
            EXPECT_TRUE(OnDisk(inner)) << inner;
        // Back in the tree too, once its folder is read again.
        m_drive.Find("C:\\Work")->Refresh();
        EXPECT_NE(m_drive.Find(c.item), nullptr) << c.item;
        // Every control is flagged and one pass taken, so the notice from this case is gone before
        // the next case opens its own.
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            static_cast<zoltControl*>(m_panel.controls.GetNext(pos))->pendingDelete = true;
        Step();
    }
}

TEST_F(PanelDeleteTest, NoLetsTheUserPickAgainAndEscapeThenEndsTheSequence)
{
    Start();
    PickFile("C:\\Work\\a.txt");
    EXPECT_EQ(Step(), 32);
    // No is sent under the same message as yes, with the open question as sender.
    m_panel.MessagePump(CMDMSG_DLG_DELETE, CMDDATA_NO, MsgObject(Dialog(DIALOG_YESNO)));
    // No returns to 31, the pick state: the cursor is back to 8 and movement resumes, while the
    // walker's waiting partner is removed from the player.
    EXPECT_EQ(Step(), 31);
    EXPECT_TRUE(m_panel.pick.waitingForPick);
    EXPECT_EQ(m_pointer.GetState(), 8);
    EXPECT_EQ(m_owner.Count(CMDMSG_RESUME_MOVEMENT), 1);
    EXPECT_EQ(m_player.Find(m_panel.deletion.waitingId), nullptr); // the waiting porter went

    m_escape = true;
    // Escape during the pick moves to 33, the ending state, and hides the strip at once.
    EXPECT_EQ(Step(), 33);
    m_escape = false;
    EXPECT_FALSE(m_panel.lcdStrip.Shown());
    ASSERT_TRUE(RunUntil(PanelState::Idle));
    ExpectIdle();
    // Nothing was deleted, refreshed or told.
    EXPECT_TRUE(OnDisk("Work/a.txt"));
    EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), 0);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(PanelDeleteTest, EscapeOrAClickOnNoItemEndsThePickWithTheWalkerLeaving)
{
    struct Case {
        const char* what;
        bool escape;
        bool clickElsewhere;
        std::vector<std::string> notices;
    };
    const Case cases[] {
        { "escape", true, false, {} },
        { "empty floor", false, true, { "/Sorry! Quib can't delete/that!//" } },
    };
    for (const Case& c : cases) {
        Start();
        // Counted after Start, so the check below measures only the walker's leaving.
        const int ticksBefore = m_ticks;
        if (c.clickElsewhere) {
            zoltProp carpet;
            carpet.kind = 2;
            // A prop of kind 2 is not taken as an item: OnPickProp returns false, and the panel
            // tells the user on the next pass.
            EXPECT_FALSE(m_panel.OnPickProp(&carpet, 0));
        }
        m_escape = c.escape;
        // Both ways out reach 33 on the same pass; only the click elsewhere leaves a notice.
        EXPECT_EQ(Step(), 33) << c.what;
        m_escape = false;
        EXPECT_EQ(Notices(), c.notices) << c.what;
        // The walker walks off before the panel comes back.
        const zoltAnimatedSprite* walker = m_player.Find(m_panel.deletion.walkerId);
        ASSERT_NE(walker, nullptr);
        // In 33 the walker runs again to walk off, and the panel returns to Idle only after more
        // than five passes (over 125 ms).
        EXPECT_TRUE(walker->running);
        ASSERT_TRUE(RunUntil(PanelState::Idle));
        EXPECT_GT(m_ticks - ticksBefore, 5);
        ExpectIdle();
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            static_cast<zoltControl*>(m_panel.controls.GetNext(pos))->pendingDelete = true;
        Step();
    }
}

TEST_F(PanelDeleteTest, AProtectedFolderOrADriveIsRefusedAtEverySkillLevel)
{
    // Files made after SetUp are not in the tree until their folder is read again, hence each
    // Refresh.
    m_drive.MakeFile("Windows\\system.ini", 3);
    m_drive.Find("C:\\Windows")->Refresh();
    // A file directly on C: is guarded by the folders C: holds.
    m_drive.MakeFile("top.txt", 3);
    m_drive.Find("C:\\")->Refresh();
    DriveDoorLeaf driveDoor;
    CFileElement* drive = m_drive.Find("C:\\");
    ASSERT_NE(drive, nullptr);
    // Points the leaf at C:'s own element, so the pick below is of the whole drive.
    driveDoor.floor = drive->GetKey();
    for (int level : { 0, 1 }) {
        // Every check below runs at both skill levels 0 and 1, each level bringing the same
        // refusals.
        m_drive.Root().SetUserLevel(level);

        // A file in a protected folder, or in a folder holding one: the stop sign tells before
        // any question, and no answer to it deletes.
        for (const auto& [file, answer] : { std::pair { "C:\\Windows\\system.ini", CMDDATA_OK }, { "C:\\Windows\\system.ini", CMDDATA_YES },
                 { "C:\\top.txt", CMDDATA_YES } }) {
            SCOPED_TRACE(file);
            m_owner.received.clear();
            Start();
            PickFile(file);
            // A refused item gives -1 on the pass after the pick, with the stop sign open and
            // neither the question nor the other stop sign.
            EXPECT_EQ(Step(), -1) << level;
            EXPECT_EQ(Dialog(DIALOG_YESNO), nullptr) << level;
            zoltDialog* sign = Dialog(DIALOG_B_STOP);
            ASSERT_NE(sign, nullptr) << level;
            EXPECT_EQ(Dialog(DIALOG_E_STOP), nullptr);
            // Both OK and YES to the sign only return to the pick, and that happens inside
            // MessagePump: the state is checked with no Step between.
            m_panel.MessagePump(CMDMSG_DLG_DELETE_SIGN, answer, MsgObject(sign));
            EXPECT_EQ(m_panel.machine.PendingState(), PanelState::DeleteWaitForItem);
            EXPECT_TRUE(m_panel.pick.waitingForPick);
            m_escape = true;
            // Escape then ends the pick, so each file gets a fresh Start.
            Step();
            m_escape = false;
            ASSERT_TRUE(RunUntil(PanelState::Idle));
            ExpectIdle();
            EXPECT_TRUE(OnDisk("Windows/system.ini")) << level;
            EXPECT_TRUE(OnDisk("top.txt")) << level;
            EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), 0);
            // One extra pass after Idle before the next Start.
            Step();
        }

        // A drive's door: refused before any question.
        Start();
        zoltProp leaf;
        leaf.kind = kPropKindDoorLeaf;
        leaf.owner = &driveDoor;
        // The drive's leaf is accepted as a pick and refused on the next pass, ending at 33 with a
        // notice instead of any question.
        EXPECT_TRUE(m_panel.OnPickProp(&leaf, 0));
        EXPECT_EQ(Step(), 33) << level;
        EXPECT_EQ(Dialog(DIALOG_YESNO), nullptr);
        EXPECT_EQ(Notices(), (std::vector<std::string> { "/Sorry! Quib can't delete/a whole drive.//" }));
        ASSERT_TRUE(RunUntil(PanelState::Idle));
        ExpectIdle();
        EXPECT_TRUE(OnDisk("Work/a.txt"));
        // The tree still holds the very same C: element.
        EXPECT_EQ(m_drive.Find("C:\\"), drive);
        // Flags the drive notice and takes one pass so the next level starts with no dialog open.
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            static_cast<zoltControl*>(m_panel.controls.GetNext(pos))->pendingDelete = true;
        Step();
    }
}

// D: is a home folder beside C:'s folder and the data root, with links to both and a drive (E:)
// whose folder lies inside it; C: holds the running browser's folder and a database.
class PanelDeleteThroughLinksTest : public PanelDeleteTest {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // The data root is temp/data/tarvik with a drives.ini; home holds media/Films/f.txt and
        // three directory links: SuiteLink to the data root, Alias to C's folder and Ext to
        // home/media, which is also E:'s folder.
        fs::create_directories(m_temp.Path() / "data" / "tarvik");
        std::ofstream(m_temp.Path() / "data" / "tarvik" / "drives.ini") << "[C]\n";
        fs::create_directories(m_temp.Path() / "home" / "media" / "Films");
        std::ofstream(m_temp.Path() / "home" / "media" / "Films" / "f.txt") << "film";
        fs::create_directory_symlink(m_temp.Path() / "data" / "tarvik", m_temp.Path() / "home" / "SuiteLink");
        fs::create_directory_symlink(m_temp.Path() / "C", m_temp.Path() / "home" / "Alias");
        fs::create_directory_symlink(m_temp.Path() / "home" / "media", m_temp.Path() / "home" / "Ext");
        m_drive.MakeFile("Windows\\system.ini", 3);
        m_drive.MakeFile("Program Files\\Tarvik\\Common Files\\PinBoard.zydb", 5);
        m_drive.MakeFile("Program Files\\Tarvik\\Zolt\\zolt", 5);
        // D: is home and E: is home/media, so E: lies inside D:, and D:\Ext reaches E:'s folder a
        // second way.
        win32::SetDriveTable({ win32::DriveInfo { 'C', (m_temp.Path() / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
            win32::DriveInfo { 'D', (m_temp.Path() / "home").string(), DRIVE_FIXED, "HOME", 0x5678 },
            win32::DriveInfo { 'E', (m_temp.Path() / "home" / "media").string(), DRIVE_FIXED, "MEDIA", 0x9abc } });
        // The drive table and current directory are set before the base SetUp builds the panel and
        // the drive.
        ASSERT_TRUE(::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"));
        PanelDeleteTest::SetUp();
        // An expert sees the links; the tree keeps them once read.
        m_drive.Root().SetUserLevel(0);
        for (const char* folder : { "D:\\SuiteLink", "D:\\Alias\\Windows", "D:\\Ext\\Films", "C:\\Program Files\\Tarvik\\Common Files" })
            ASSERT_NE(m_drive.Find(folder), nullptr) << folder;
    }
};

// Reached through a link on another drive, the data root, C:'s folder and a drive inside another
// drive are refused as by their own paths, before the question and at every level; so is what the
// running browser holds, with a notice that says why. Nothing on disk changes.
TEST_F(PanelDeleteThroughLinksTest, TheSuitesFoldersAreRefusedThroughLinksBeforeTheQuestion)
{
    // What must not change: the data root, the home drive (with its scrapyard), C:'s Windows
    // folder and the shared databases.
    auto snapshot = [this] {
        // Each tree's paths get the folder as prefix: "tarvik/drives.ini" under "data" becomes
        // "data/tarvik/drives.ini", so the four trees share one map.
        testkit::TreeSnapshot trees;
        for (const char* folder : { "data", "home", "C/Windows", "C/Program Files/Tarvik/Common Files" }) {
            for (auto& [path, content] : testkit::SnapshotTree(m_temp.Path() / folder))
                trees[std::string(folder) + "/" + path] = std::move(content);
        }
        return trees;
    };
    const testkit::TreeSnapshot before = snapshot();
    struct Case {
        const char* item;
        const char* notice; // the held item's notice, or null for the stop sign
    };
    // A case with a notice expects a generic notice with that text; one without expects the stop
    // sign.
    const Case cases[] = {
        { "D:\\SuiteLink\\drives.ini", nullptr },
        { "D:\\Alias\\Windows\\system.ini", nullptr },
        { "D:\\Alias\\Windows", nullptr },
        { "D:\\Ext\\Films\\f.txt", nullptr },
        { "C:\\Program Files\\Tarvik\\Common Files\\PinBoard.zydb",
            "Sorry! Quib can't change/PinBoard.zydb/The suite's running programs/need it where it is./" },
        { "D:\\Alias\\Program Files\\Tarvik\\Zolt",
            "Sorry! Quib can't change/Zolt/The suite's running programs/need it where it is./" },
    };
    for (int level : { 0, 1 }) {
        m_drive.Root().SetUserLevel(level);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.item) + " " + std::to_string(level));
            Start();
            PickFile(c.item);
            // As with the protected folders: -1 and no question; the sign or notice is then
            // answered with OK, which only returns to the pick.
            EXPECT_EQ(Step(), -1);
            EXPECT_EQ(Dialog(DIALOG_YESNO), nullptr);
            zoltDialog* answer = c.notice != nullptr ? Dialog(DIALOG_GENERIC) : Dialog(DIALOG_B_STOP);
            ASSERT_NE(answer, nullptr);
            if (c.notice != nullptr) {
                EXPECT_EQ(Notices(), std::vector<std::string> { c.notice });
            }
            m_panel.MessagePump(CMDMSG_DLG_DELETE_SIGN, CMDDATA_OK, MsgObject(answer));
            EXPECT_EQ(m_panel.machine.PendingState(), PanelState::DeleteWaitForItem);
            m_escape = true;
            Step();
            m_escape = false;
            ASSERT_TRUE(RunUntil(PanelState::Idle));
            ExpectIdle();
            // One extra pass after Idle before the next case, as in the protected-folder test.
            Step();
        }
    }
    // The four trees come out unchanged after both levels and all six cases.
    EXPECT_EQ(testkit::TreeChanges(before, snapshot()), std::vector<std::string> {});
    // The browser's own folder lies outside the snapshot, so its file is checked by itself.
    EXPECT_TRUE(OnDisk("Program Files/Tarvik/Zolt/zolt"));
}

// D: is the home folder: it holds C:'s folder and the data root ("data\\tarvik"). A file of the
// person's in it, or in the folder between it and the data root, is deleted after the usual
// question at every skill level; the data root's own files keep the stop sign.
class PanelDeleteInHomeTest : public PanelDeleteTest {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // D: is the temporary root itself, so it holds C's folder and data/tarvik; victim.txt sits
        // at its top and note.txt in data, between D: and the data root.
        fs::create_directories(m_temp.Path() / "data" / "tarvik");
        std::ofstream(m_temp.Path() / "data" / "tarvik" / "drives.ini") << "[C]\n";
        std::ofstream(m_temp.Path() / "victim.txt") << "mine";
        std::ofstream(m_temp.Path() / "data" / "note.txt") << "mine";
        win32::SetDriveTable({ win32::DriveInfo { 'C', (m_temp.Path() / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
            win32::DriveInfo { 'D', m_temp.Path().string(), DRIVE_FIXED, "HOME", 0x5678 } });
        PanelDeleteTest::SetUp();
    }
};

TEST_F(PanelDeleteInHomeTest, TheHomeFoldersOwnFilesAreDeletedAfterTheUsualQuestionAtEveryLevel)
{
    namespace fs = std::filesystem;
    // The file is looked up at level 0 first so the tree has read it before the level loop.
    m_drive.Root().SetUserLevel(0);
    ASSERT_NE(m_drive.Find("D:\\data\\tarvik\\drives.ini"), nullptr);
    // The data root's own file: the stop sign, before any question.
    for (int level : { 0, 1 }) {
        m_drive.Root().SetUserLevel(level);
        Start();
        PickFile("D:\\data\\tarvik\\drives.ini");
        // At both levels the data root's file gets -1 and the stop sign, and its answer returns to
        // the pick.
        EXPECT_EQ(Step(), -1) << level;
        EXPECT_EQ(Dialog(DIALOG_YESNO), nullptr) << level;
        zoltDialog* sign = Dialog(DIALOG_B_STOP);
        ASSERT_NE(sign, nullptr) << level;
        m_panel.MessagePump(CMDMSG_DLG_DELETE_SIGN, CMDDATA_OK, MsgObject(sign));
        EXPECT_EQ(m_panel.machine.PendingState(), PanelState::DeleteWaitForItem);
        m_escape = true;
        Step();
        m_escape = false;
        ASSERT_TRUE(RunUntil(PanelState::Idle));
        // Flags the open controls and takes one pass so the next level starts with none open.
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            static_cast<zoltControl*>(m_panel.controls.GetNext(pos))->pendingDelete = true;
        Step();
    }
    // The data root's file is still on disk after both levels.
    EXPECT_TRUE(fs::exists(m_temp.Path() / "data" / "tarvik" / "drives.ini"));

    // The person's own: the question, then into D:'s scrapyard.
    for (const auto& [level, item, relative] : { std::tuple { 1, "D:\\victim.txt", "victim.txt" },
             std::tuple { 0, "D:\\data\\note.txt", "data/note.txt" } }) {
        SCOPED_TRACE(item);
        m_drive.Root().SetUserLevel(level);
        Start();
        PickFile(item);
        EXPECT_EQ(Step(), 32);
        ASSERT_EQ(Dialog(DIALOG_B_STOP), nullptr);
        AnswerYesAndFinish();
        EXPECT_FALSE(fs::exists(m_temp.Path() / relative));
        EXPECT_EQ(m_panel.deletion.deleteOutcome, zoltControlPanel::kDeleteDone);
        // Flags the open controls and takes one pass so the next item starts with none open.
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            static_cast<zoltControl*>(m_panel.controls.GetNext(pos))->pendingDelete = true;
        Step();
    }
}

TEST_F(PanelDeleteTest, ADeletionThatFailsIsToldAndNotShownAsDone)
{
    Start();
    PickFile("C:\\Work\\a.txt");
    EXPECT_EQ(Step(), 32);
    // The file goes from under the tree before the deletion reaches it.
    std::filesystem::remove(m_temp.Path() / "C" / "Work" / "a.txt");
    AnswerYesAndFinish();
    // A failed deletion ends as kDeleteFailed with its own notice; the user is neither moved nor
    // turned, and the panel still returns to normal.
    EXPECT_EQ(m_panel.deletion.deleteOutcome, zoltControlPanel::kDeleteFailed);
    EXPECT_EQ(Notices(), (std::vector<std::string> { "Sorry! Quib couldn't delete/a.txt/It is still there.//" }));
    EXPECT_TRUE(m_journal.With("browser.MoveUserToElement").empty());
    EXPECT_EQ(m_owner.Count(CMDMSG_USER_SET_DIRECTION), 0);
    ExpectIdle();
}

TEST_F(PanelDeleteTest, APersonalDriveAsksItsOwnQuestionAndTheUsersOwnIsNeverDeleted)
{
    FileSystemRoot& root = m_drive.Root();
    // Two personal drives: Quib, which the user name set below makes the user's own, and Spare.
    CFileElement* own = root.AddVirtualDrive("Quib");
    CFileElement* spare = root.AddVirtualDrive("Spare");
    ASSERT_TRUE(own != nullptr && spare != nullptr);
    const LONG ownKey = own->GetKey();
    const LONG spareKey = spare->GetKey();
    zoltConfig.SetUserName("Quib");
    DriveDoorLeaf door;
    zoltProp leaf;
    leaf.kind = kPropKindDoorLeaf;
    leaf.owner = &door;
    // The leaf is aimed at the given drive's key; a personal drive asks its own question, not the
    // yes/no one, and its yes comes in under CMDMSG_DLG_NOTICE.
    const auto deleteDrive = [&](LONG key) {
        m_owner.received.clear();
        door.floor = key;
        Start();
        EXPECT_TRUE(m_panel.OnPickProp(&leaf, 0));
        EXPECT_EQ(Step(), 32);
        zoltDialog* question = Dialog(DIALOG_DELVIRTUAL);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(Dialog(DIALOG_YESNO), nullptr);
        m_panel.MessagePump(CMDMSG_DLG_NOTICE, CMDDATA_YES, MsgObject(question));
        ASSERT_TRUE(RunUntil(PanelState::Idle));
        ExpectIdle();
    };

    // The user's own drive: the tarpaulin comes down and goes up, nothing changes, and the
    // user is told so.
    deleteDrive(ownKey);
    CFileElement* left = nullptr;
    EXPECT_TRUE(root.Lookup(ownKey, left));
    EXPECT_EQ(m_panel.deletion.deleteOutcome, zoltControlPanel::kDeleteKept);
    EXPECT_EQ(Notices(), (std::vector<std::string> { "/Sorry! Quib can't delete/Quib//" }));
    EXPECT_EQ(m_owner.Count(CMDMSG_TELEPORT), 0);
    // Flags the open controls and takes one pass so the Spare run starts with none open.
    for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
        static_cast<zoltControl*>(m_panel.controls.GetNext(pos))->pendingDelete = true;
    Step();

    // Another: gone (on disk too once the reply's call has returned), and the user is taken to
    // drive C: with the browser closed.
    ASSERT_NE(m_drive.SavedAfterTheCall()->FindChildByName("Spare"), nullptr);
    deleteDrive(spareKey);
    EXPECT_FALSE(root.Lookup(spareKey, left));
    EXPECT_EQ(m_drive.SavedAfterTheCall()->FindChildByName("Spare"), nullptr);
    EXPECT_EQ(m_panel.deletion.deleteOutcome, zoltControlPanel::kDeleteDone);
    CFileElement* driveC = m_drive.Find("C:\\");
    ASSERT_NE(driveC, nullptr);
    bool teleported = false;
    // The teleport must carry the drive data and C:'s key as sender; any one matching message is
    // enough.
    for (const Received& r : m_owner.received)
        teleported |= r.message == CMDMSG_TELEPORT && r.data == CMDDATA_TELEPORT_DRIVE && r.sender.AsKey() == driveC->GetKey();
    EXPECT_TRUE(teleported);
    EXPECT_EQ(m_owner.Count(CMDMSG_CLOSE_BROWSER), 1);
    // The browser is closed instead, so no corridor rebuild is asked for.
    EXPECT_TRUE(m_journal.With("browser.RebuildCorridor").empty());
    // zoltConfig is shared beyond this test, so the user name is cleared again here.
    zoltConfig.SetUserName("");
}

TEST_F(PanelDeleteTest, APersonalDrivesEntryHoldingItsOwnFileOrFolderIsNotDeletedHere)
{
    FileSystemRoot& root = m_drive.Root();
    CVirtualFileElement* notes = root.AddVirtualDrive("Notes");
    ASSERT_NE(notes, nullptr);
    // The entries' own file and folder lie in the user folder; the drive finds them when it is
    // brought up to date.
    m_drive.MakeFile("QUIB Users\\Notes\\mine.txt", 5);
    m_drive.MakeFile("QUIB Users\\Notes\\Sub\\inside.txt", 5);
    // The Update command makes the drive read its folder, after which mine.txt shows as an entry
    // holding a real file.
    notes->Command(fslib::Cmd::Update, 0, 0);
    ASSERT_TRUE(dynamic_cast<CVirtualFileElement*>(m_drive.Find("Notes\\mine.txt"))->HoldsRealFile());

    // A file entry and a folder entry, each paired with the real file that must stay on disk.
    for (const auto& [entry, own] : { std::pair { "Notes\\mine.txt", "QUIB Users/Notes/mine.txt" }, { "Notes\\Sub", "QUIB Users/Notes/Sub/inside.txt" } }) {
        SCOPED_TRACE(entry);
        CFileElement* element = m_drive.Find(entry);
        ASSERT_NE(element, nullptr);
        const LONG key = element->GetKey();
        Start();
        m_door.key = key;
        m_prop.kind = 6;
        m_prop.owner = &m_door;
        EXPECT_TRUE(m_panel.OnPickProp(&m_prop, 0));
        // Either entry is refused on the pass after the pick, ending at 33 with the SORRYDELP
        // dialog and no question; the entry stays in the tree and its file on disk.
        EXPECT_EQ(Step(), 33);
        EXPECT_NE(Dialog(DIALOG_SORRYDELP), nullptr);
        EXPECT_EQ(Dialog(DIALOG_YESNO), nullptr);
        ASSERT_TRUE(RunUntil(PanelState::Idle));
        ExpectIdle();
        CFileElement* left = nullptr;
        EXPECT_TRUE(root.Lookup(key, left));
        EXPECT_TRUE(OnDisk(own));
        // Flags the open controls and takes one pass so the next entry starts with none open.
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            static_cast<zoltControl*>(m_panel.controls.GetNext(pos))->pendingDelete = true;
        Step();
    }
}

TEST_F(PanelDeleteTest, NothingIsDeletedFromACategorisedCorridor)
{
    CFileElement* work = m_drive.Find("C:\\Work");
    // A categorised element made directly on the root and shown as the corridor.
    auto* category = new CFileElement(kKindCategorised, "Letters", nullptr, &m_drive.Root());
    m_browser.corridor.key = category->GetKey();
    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, zolt::panel::kCmdDelete, nullptr);
    // The command is refused inside MessagePump: the state never leaves Idle, no animation starts
    // and only the notice appears.
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::Idle);
    EXPECT_EQ(Notices(), (std::vector<std::string> { "/You cannot delete items from/your categorized drive.//" }));
    // The corridor goes back to Work before the element is removed, leaving the fixture as SetUp
    // made it.
    m_browser.corridor.key = work->GetKey();
    category->RemoveAndDelete();
}

}
}
