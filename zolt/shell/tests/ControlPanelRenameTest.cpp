/*
 * Tests the panel's rename commands for rooms, corridors and floors against a temporary drive. The
 * fixture builds a panel with dialog art, makes a few files under Work, and hooks the panel to a
 * fake browser that records its calls in a journal and to an escape flag the tests set. Each test
 * sends a command through the message pump, aims one prop at an element's key, picks it, then
 * ticks the panel and answers the type-in dialog. It then checks the disk, the journal, the
 * notices and the movement messages the owner received. The command must come before the pick, and
 * the pick before the tick that opens the type-in.
 */
#include "PanelFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/Places.h"
#include "zolt/shell/testing/FakePlaces.h"

#include "zolt/world/Prop.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileFilter.h"
#include "fslib/virtual/VirtualFileElement.h"

#include <filesystem>

namespace zolt::test {
namespace {

using zolt::testing::FakeBrowser;
using zolt::testing::FakeJournal;

// A file-door owner whose every door index gives the same key, so PickFor can aim the one prop at
// any element by changing key.
class OneFileDoor : public CObject, public zoltFileDoorsOwner {
public:
    LONG GetFileDoorKey(int) const override { return key; }
    LONG key = -1;
};

// A door leaf with id 8 and no floor key; only its folder key varies, set by the test to the
// folder whose corridor is renamed.
class DoorLeafStandIn : public CObject, public zoltDoorLeafOwner {
public:
    int GetDoorId() const override { return 8; }
    LONG GetFloorKey() const override { return -1; }
    LONG GetFolderKey() const override { return folder; }
    LONG folder = -1;
};

class PanelRenameTest : public PanelTest {
protected:
    // The files are made before the filter and the lookups, and the browser's corridor is keyed to
    // Work, the folder that holds them.
    void SetUp() override
    {
        ASSERT_TRUE(MakePanel());
        AddDialogArt();
        for (const char* file : { "Work\\a.txt", "Work\\b.c.d", "Work\\noext", "Work\\a2.txt", "Work\\taken.txt",
                 "Work\\Sub.dir\\x.txt" })
            m_drive.MakeFile(file);
        m_drive.Root().GetFilter()->SetAcceptAll(1);
        m_work = m_drive.Find("C:\\Work");
        ASSERT_NE(m_work, nullptr);
        m_browser.corridor.key = m_work->GetKey();
        m_panel.hooks.browser = [this] { return &m_browser; };
        m_panel.hooks.escapePressed = [this] { return m_escape; };
    }
    // Starts the command and clicks the door of the item.
    void PickFor(int command, const char* item)
    {
        // The command goes first so the panel is waiting for a pick; the test must already have
        // set m_prop's kind and owner, and the door then hands the item's key to the panel.
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, command, nullptr);
        CFileElement* element = m_drive.Find(item);
        ASSERT_NE(element, nullptr) << item;
        m_door.key = element->GetKey();
        EXPECT_TRUE(m_panel.OnPickProp(&m_prop, 0));
    }
    // The tests treat the first dialog of kind 3 as the type-in; FirstNotice and CountNotices look
    // for kind 0, the notice.
    zoltDialog* TypeIn() const
    {
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            if (auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos)); dialog && dialog->Kind() == 3)
                return dialog;
        return nullptr;
    }
    zoltDialog* FirstNotice() const
    {
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            if (auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos)); dialog && dialog->Kind() == 0)
                return dialog;
        return nullptr;
    }
    int CountNotices() const
    {
        int count = 0;
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            if (auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos)); dialog && dialog->Kind() == 0)
                ++count;
        return count;
    }
    // Takes a path with forward slashes under the drive's folder "C", so "Work/b.txt" is the file
    // the panel knows as C:\Work\b.txt.
    bool OnDisk(const std::string& relative) const { return std::filesystem::exists(m_temp.Path() / "C" / relative); }
    // What the last of the movement messages the main object got says.
    bool UserMayWalk() const
    {
        // Walks from the newest message back; the latest suspend or resume decides, and with
        // neither the user counts as free to walk.
        for (auto r = m_owner.received.rbegin(); r != m_owner.received.rend(); ++r) {
            if (r->message == CMDMSG_SUSPEND_MOVEMENT)
                return false;
            if (r->message == CMDMSG_RESUME_MOVEMENT)
                return true;
        }
        return true;
    }

    // Built from m_temp of the base fixture; m_journal and m_alive are declared before m_browser
    // so they exist when it is built from them.
    TemporaryDrive m_drive { m_temp.Path() };
    CFileElement* m_work = nullptr;
    FakeJournal m_journal;
    zoltBrowserPlace* m_alive = nullptr;
    FakeBrowser m_browser { m_journal, "browser", &m_alive };
    OneFileDoor m_door;
    zoltProp m_prop;
    bool m_escape = false;
};

TEST_F(PanelRenameTest, ARoomKeepsItsTypeThroughARename)
{
    // Kind 6 with a file-door owner makes the prop a file door for the room rename.
    m_prop.kind = 6;
    m_prop.owner = &m_door;
    struct Case {
        const char* item;
        const char* shown; // in the type-in
        const char* typed;
        const char* result; // on disk afterwards; null: refused
        const char* told = nullptr; // the refusal's notice, in part
        bool stays = true; // the tree still shows the renamed room
    };
    // The type-in shows the name without its last extension and the rename keeps that extension,
    // so b.c.d shows "b.c" and "e" gives e.d, while noext has none to keep.
    const Case cases[] {
        { "C:\\Work\\a.txt", "a", "b", "Work/b.txt" },
        { "C:\\Work\\b.c.d", "b.c", "e", "Work/e.d" },
        { "C:\\Work\\noext", "noext", "yes", "Work/yes" },
        { "C:\\Work\\a2.txt", "a2", "taken", nullptr, "already being" },
        // An empty name would make the room ".txt"; no name, no path.
        { "C:\\Work\\a2.txt", "a2", "", nullptr, "can't use that" },
        { "C:\\Work\\a2.txt", "a2", "..\\up", nullptr, "can't use that" },
        // A hidden name is a name, but the refresh drops the room from the tree.
        { "C:\\Work\\yes", "yes", ".quiet", "Work/.quiet", nullptr, false },
    };
    // Order matters: the last case renames "yes", which the third case made, and the refusals rely
    // on taken.txt and a2.txt being unchanged.
    for (const Case& c : cases) {
        m_journal.Clear();
        PickFor(zolt::panel::kCmdRenameRoom, c.item);
        // The pick is taken, so this tick reaches the state in which the type-in is open.
        EXPECT_EQ(Tick(), 45) << c.item;
        zoltDialog* typeIn = TypeIn();
        ASSERT_NE(typeIn, nullptr) << c.item;
        CString shown;
        typeIn->GetText(shown);
        EXPECT_STREQ(shown.c_str(), c.shown);
        EXPECT_FALSE(UserMayWalk()) << c.item;
        typeIn->SetText(c.typed);
        // The OK reply is sent as the rename dialog's message; the next tick ends with no state,
        // and the one after removes the dialog.
        m_panel.MessagePump(CMDMSG_DLG_RENAME, CMDDATA_OK, MsgObject(typeIn));
        EXPECT_EQ(Tick(), -1) << c.item;
        Tick();
        EXPECT_EQ(TypeIn(), nullptr);
        EXPECT_TRUE(UserMayWalk()) << c.item;
        EXPECT_TRUE(m_panel.interactive);
        // A success rebuilds the corridor once and moves the user to the room only while the
        // refreshed tree still shows it.
        if (c.result != nullptr) {
            EXPECT_TRUE(OnDisk(c.result)) << c.result;
            EXPECT_EQ(m_journal.With("browser.RebuildCorridor").size(), 1U) << c.item;
            EXPECT_EQ(m_journal.With("browser.MoveUserToElement").size(), c.stays ? 1U : 0U) << c.item;
            EXPECT_EQ(CountNotices(), 0);
        } else {
            EXPECT_TRUE(OnDisk("Work/a2.txt")) << c.typed;
            EXPECT_TRUE(OnDisk("Work/taken.txt"));
            EXPECT_FALSE(OnDisk("Work/.txt"));
            EXPECT_TRUE(m_journal.With("browser.RebuildCorridor").empty());
            EXPECT_EQ(CountNotices(), 1) << c.typed;
            if (zoltDialog* notice = FirstNotice()) {
                // The refusal's words are searched across the notice's first two lines, since they
                // may wrap onto the second.
                EXPECT_NE((notice->Line(0).value_or("") + notice->Line(1).value_or("")).find(c.told), std::string::npos) << c.typed;
            }
        }
        // Notices are removed by hand and the received messages cleared so the next case's counts
        // and UserMayWalk start fresh.
        while (zoltDialog* notice = FirstNotice())
            m_panel.controls.Remove(notice), delete notice;
        m_owner.received.clear();
    }
}

// A room in a protected folder, also reached through a link, and a database the running suite
// holds are refused before the name is asked for, at both levels, and keep their names.
TEST_F(PanelRenameTest, AProtectedOrHeldRoomIsRefusedBeforeTheNameIsAsked)
{
    m_prop.kind = 6;
    m_prop.owner = &m_door;
    m_drive.MakeFile("Windows\\system.txt");
    m_drive.MakeFile("Program Files\\Tarvik\\Common Files\\PinBoard.zydb");
    std::filesystem::create_directory_symlink(m_temp.Path() / "C" / "Windows", m_temp.Path() / "C" / "WinLink");
    m_drive.Find("C:\\")->Refresh();
    for (int level : { 0, 1 }) {
        m_drive.Root().SetUserLevel(level);
        for (const auto& [item, kind] : { std::pair { "C:\\Windows\\system.txt", int(DIALOG_B_STOP) },
                 { "C:\\WinLink\\system.txt", int(DIALOG_B_STOP) },
                 { "C:\\Program Files\\Tarvik\\Common Files\\PinBoard.zydb", int(DIALOG_GENERIC) } }) {
            SCOPED_TRACE(std::string(item) + " " + std::to_string(level));
            PickFor(zolt::panel::kCmdRenameRoom, item);
            Tick();
            EXPECT_EQ(TypeIn(), nullptr);
            int answers = 0;
            // Exactly one dialog of the expected kind must answer; marking it for deletion lets
            // the following tick remove it before the next item.
            for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;) {
                auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos));
                if (dialog != nullptr && dialog->Kind() == kind) {
                    ++answers;
                    dialog->pendingDelete = true;
                }
            }
            EXPECT_EQ(answers, 1);
            EXPECT_TRUE(m_panel.interactive);
            Tick();
        }
    }
    EXPECT_TRUE(OnDisk("Windows/system.txt"));
    EXPECT_TRUE(OnDisk("Program Files/Tarvik/Common Files/PinBoard.zydb"));
}

TEST_F(PanelRenameTest, ARoomThatGoesWhileItsNameIsTypedIsLeftAlone)
{
    m_prop.kind = 6;
    m_prop.owner = &m_door;
    PickFor(zolt::panel::kCmdRenameRoom, "C:\\Work\\a.txt");
    EXPECT_EQ(Tick(), 45);
    zoltDialog* typeIn = TypeIn();
    ASSERT_NE(typeIn, nullptr);
    // Meanwhile the file goes, and a refresh of its folder drops its element.
    std::filesystem::remove(m_temp.Path() / "C" / "Work" / "a.txt");
    m_work->Refresh();
    ASSERT_EQ(m_drive.Find("C:\\Work\\a.txt"), nullptr);
    typeIn->SetText("b");
    m_panel.MessagePump(CMDMSG_DLG_RENAME, CMDDATA_OK, MsgObject(typeIn));
    EXPECT_EQ(Tick(), -1);
    EXPECT_FALSE(OnDisk("Work/b.txt"));
    EXPECT_TRUE(m_journal.With("browser.RebuildCorridor").empty());
    EXPECT_EQ(CountNotices(), 0);
    EXPECT_TRUE(m_panel.interactive);
}

TEST_F(PanelRenameTest, ACorridorGetsExactlyTheTypedName)
{
    // A door leaf with a folder key is the door of a corridor; unlike a room, the folder's ".dir"
    // is not kept, so Sub.dir becomes exactly Renamed.
    m_prop.kind = kPropKindDoorLeaf;
    DoorLeafStandIn branch;
    m_prop.owner = &branch;
    CFileElement* folder = m_drive.Find("C:\\Work\\Sub.dir");
    ASSERT_NE(folder, nullptr);
    branch.folder = folder->GetKey();
    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, zolt::panel::kCmdRenameCorridor, nullptr);
    EXPECT_TRUE(m_panel.OnPickProp(&m_prop, 0));
    EXPECT_EQ(Tick(), 45);
    zoltDialog* typeIn = TypeIn();
    ASSERT_NE(typeIn, nullptr);
    typeIn->SetText("Renamed");
    m_panel.MessagePump(CMDMSG_DLG_RENAME, CMDDATA_OK, MsgObject(typeIn));
    EXPECT_EQ(Tick(), -1);
    EXPECT_TRUE(OnDisk("Work/Renamed/x.txt"));
}

// Only a personal drive's own door renames a floor: an entry inside one, a real folder or a real
// drive is refused with the notice, and nothing is renamed; only a corridor's door renames a
// corridor.
TEST_F(PanelRenameTest, OnlyAPersonalDriveRenamesAFloorAndOnlyAFolderACorridor)
{
    FileSystemRoot& root = m_drive.Root();
    // The files are made under the virtual drive's folder and the Update command makes the drive
    // see its Sub entry.
    CVirtualFileElement* notes = root.AddVirtualDrive("Notes");
    ASSERT_NE(notes, nullptr);
    m_drive.MakeFile("QUIB Users\\Notes\\Sub\\inside.txt");
    notes->Command(fslib::Cmd::Update, 0, 0);
    m_prop.kind = 6;
    m_prop.owner = &m_door;
    struct Refusal {
        int command;
        const char* item;
        int state;
        int line; // of the notice that tells
        const char* told;
    };
    // A floor refusal ends in state 47 and tells on the notice's second line; a corridor refusal
    // ends in 48 and tells on its first line.
    const Refusal refusals[] = {
        { zolt::panel::kCmdRenameFloor, "Notes\\Sub", 47, 1, "Only doors to Virtual drives" },
        { zolt::panel::kCmdRenameFloor, "C:\\Work", 47, 1, "Only doors to Virtual drives" },
        { zolt::panel::kCmdRenameFloor, "C:\\", 47, 1, "Only doors to Virtual drives" },
        { zolt::panel::kCmdRenameCorridor, "C:\\Work\\a.txt", 48, 0, "You can only rename corridors" },
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.item);
        PickFor(r.command, r.item);
        EXPECT_EQ(Tick(), r.state);
        EXPECT_EQ(TypeIn(), nullptr);
        EXPECT_EQ(Tick(), -1);
        ASSERT_NE(FirstNotice(), nullptr);
        EXPECT_EQ(FirstNotice()->Line(r.line).value_or(""), r.told);
        EXPECT_NE(m_drive.Find(r.item), nullptr) << "not renamed";
        // Every control is marked for deletion so the next refusal starts with no notice.
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            static_cast<zoltControl*>(m_panel.controls.GetNext(pos))->pendingDelete = true;
        Tick();
    }
    const LONG key = notes->GetKey();
    // The saved tree holds Notes before the rename, so finding Journal and not Notes afterwards
    // shows the rename was saved.
    ASSERT_NE(m_drive.SavedAfterTheCall()->FindChildByName("Notes"), nullptr);
    PickFor(zolt::panel::kCmdRenameFloor, "Notes");
    EXPECT_EQ(Tick(), 46);
    zoltDialog* typeIn = TypeIn();
    ASSERT_NE(typeIn, nullptr);
    typeIn->SetText("Journal");
    m_panel.MessagePump(CMDMSG_DLG_RENAME, CMDDATA_OK, MsgObject(typeIn));
    EXPECT_EQ(Tick(), -1);
    CFileElement* renamed = nullptr;
    // The key taken before the rename still finds the drive, now shown as Journal.
    ASSERT_TRUE(root.Lookup(key, renamed));
    EXPECT_EQ(renamed->GetDisplayName(), "Journal");
    // On disk once the reply's call has returned.
    auto saved = m_drive.SavedAfterTheCall();
    EXPECT_NE(saved->FindChildByName("Journal"), nullptr);
    EXPECT_EQ(saved->FindChildByName("Notes"), nullptr);
}

TEST_F(PanelRenameTest, EscapeEndsEveryPickingStateAndARoomRenameWaitsPastAFolder)
{
    // For each command the first tick returns the state the command left pending; escape then ends
    // it with no state, gives the panel back and stops the wait for a pick.
    for (int command : { zolt::panel::kCmdRenameFloor, zolt::panel::kCmdRenameCorridor, zolt::panel::kCmdRenameRoom }) {
        m_escape = false;
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, command, nullptr);
        const int waiting = static_cast<int>(m_panel.machine.PendingState());
        EXPECT_EQ(Tick(), waiting) << command;
        EXPECT_FALSE(m_panel.interactive);
        m_escape = true;
        EXPECT_EQ(Tick(), -1) << command;
        EXPECT_TRUE(m_panel.interactive);
        EXPECT_FALSE(m_panel.pick.waitingForPick);
    }
    m_escape = false;

    // Renaming a room, the door of a corridor is taken and then left waiting.
    m_prop.kind = 6;
    m_prop.owner = &m_door;
    // A folder's door is taken for a room rename, but the state stays 44 for every tick and no
    // type-in opens, until escape ends it.
    PickFor(zolt::panel::kCmdRenameRoom, "C:\\Work\\Sub.dir");
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_EQ(Tick(), 44);
    EXPECT_EQ(TypeIn(), nullptr);
    m_escape = true;
    EXPECT_EQ(Tick(), -1);

    // Renaming a corridor, a click on something that is no door ends with the notice.
    m_escape = false;
    // A default prop with no owner is no door: the panel does not take the pick, yet the corridor
    // rename goes to 48, then ends with one notice.
    zoltProp plain;
    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, zolt::panel::kCmdRenameCorridor, nullptr);
    EXPECT_FALSE(m_panel.OnPickProp(&plain, 0));
    EXPECT_EQ(Tick(), 48);
    EXPECT_EQ(Tick(), -1);
    EXPECT_EQ(CountNotices(), 1);
}

}
}
