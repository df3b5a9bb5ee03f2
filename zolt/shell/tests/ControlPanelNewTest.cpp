/*
 * Tests the panel's commands that make corridors, rooms, floors, pictures and documents, against a
 * temporary drive on the real disk. SetUp builds the panel and seeds Work with a.txt and
 * Old\x.txt. It narrows the drive's filter to .txt only. It installs hooks: the browser lookup
 * returns the fake browser only while the user stands in a corridor, and the launch hook records
 * each launch and reports m_launchWorks. Make switches to the creation page, presses a command's
 * button and types a name into the dialog it opened. It then clears the journals and answers OK,
 * so that each test sees only the reply's effects. The tests then check the disk, the tree, the
 * browser journal, the owner's messages and the notice lines. The skill mode and user name live in
 * shared config, so SetUp saves them and TearDown restores them.
 */
#include "PanelFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/NoticeLines.h"
#include "zolt/shell/TextField.h"
#include "zolt/shell/testing/FakePlaces.h"

#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "testkit/TempFolder.h"
#include "testkit/TreeSnapshot.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

using namespace zolt::panel;
using zolt::testing::FakeBrowser;
using zolt::testing::FakeJournal;

// One call of the launch hook; the defaulted equality lets whole vectors of launches be compared
// in one expectation.
struct DocumentLaunch {
    std::string program;
    std::string parameters;
    friend bool operator==(const DocumentLaunch&, const DocumentLaunch&) = default;
};

class PanelNewTest : public PanelTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakePanel());
        AddDialogArt();
        // Shared configuration is saved before the tests change it, and TearDown puts both values
        // back.
        m_skillMode = zoltConfig.SkillMode();
        m_userName = std::string(zoltConfig.UserName());
        zoltConfig.SetSkillMode(0);
        // a.txt is made with its default size, which a later test checks is still 1 to prove
        // nothing overwrote it.
        for (const char* file : { "Work\\a.txt", "Work\\Old\\x.txt" })
            m_drive.MakeFile(file);
        FileSystemRoot& root = m_drive.Root();
        CFileFilter& filter = *root.GetFilter();
        // Only .txt is accepted and accept-all is off, so any other type, or a name with no
        // extension, makes a file that no room shows.
        filter.RemoveAll();
        filter.AddExtension(".txt", "");
        filter.SetAcceptAll(0);
        m_work = m_drive.Find("C:\\Work");
        ASSERT_NE(m_work, nullptr);
        // Returning null outside a corridor is what makes the panel refuse creation in
        // OutsideEveryCorridorOnlyANoticeIsShown.
        m_panel.hooks.browser = [this] { return m_inCorridor ? &m_browser : nullptr; };
        // The third argument is ignored; returning m_launchWorks lets a test make every program
        // fail to start.
        m_panel.hooks.launch = [this](const CString& program, const CString& parameters, bool) {
            m_launched.push_back({ program.c_str(), parameters.c_str() });
            return m_launchWorks;
        };
        // Every test starts standing in Work unless it moves with StandIn.
        StandIn(m_work, "C:\\Work\\");
    }
    void TearDown() override
    {
        zoltConfig.SetSkillMode(m_skillMode);
        zoltConfig.SetUserName(m_userName);
    }
    // The user stands in the corridor of that folder.
    void StandIn(CFileElement* folder, const char* path)
    {
        // StandIn sets the key and path the fake browser reports as the current corridor, so later
        // rebuilds are journalled from this key.
        m_browser.corridor.key = folder->GetKey();
        m_browser.corridor.path = path;
        m_inCorridor = true;
    }
    zoltDialog* LastDialog() const
    {
        // Walks the controls from the head and keeps the last dialog not marked for deletion, so
        // the newest live dialog wins and those closed by CloseDialogs are skipped.
        zoltDialog* last = nullptr;
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            if (auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos)); dialog && !dialog->pendingDelete)
                last = dialog;
        return last;
    }
    std::string LastNotice() const
    {
        zoltDialog* dialog = LastDialog();
        // Gives an empty string when no generic notice is showing, so a room made without a notice
        // compares equal to "".
        if (dialog == nullptr || dialog->Kind() != DIALOG_GENERIC)
            return {};
        return dialog->Line(0).value_or("") + "/" + dialog->Line(1).value_or("");
    }
    // The four lines of the notice shown last.
    std::vector<std::string> NoticeLinesShown() const
    {
        zoltDialog* dialog = LastDialog();
        if (dialog == nullptr || dialog->Kind() != DIALOG_GENERIC)
            return {};
        std::vector<std::string> lines;
        // Always four entries, so a missing line shows as "" and the size check in
        // ExpectToldWhereItIs holds.
        for (int i = 0; i < 4; ++i)
            lines.push_back(dialog->Line(i).value_or(""));
        return lines;
    }
    // The notice of a new file no room shows names the file and the folder it is in on this computer:
    // the whole folder where it fits the notice's two lines, else its start and its end around
    // "...", the end naming the file's own folder. Which of the two depends on how long the tests'
    // temporary folder is, so either is right here (NoticeLinesTest holds each to its exact lines).
    void ExpectToldWhereItIs(const std::string& name, const std::filesystem::path& hostFolder) const
    {
        const std::vector<std::string> lines = NoticeLinesShown();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "No room shows " + name + ",");
        EXPECT_EQ(lines[1], "as its type is not in the inclusion list.");
        // The path shown ends with "/" after the host folder, because the host folder is a path on
        // this machine.
        const std::string whole = "The file is in " + hostFolder.string() + "/";
        const std::string shown = lines[2] + lines[3];
        // Without "..." the two lines must read as the whole text. With it, the text before and
        // after must be a start and an end of the whole, together shorter than it, so only a
        // middle part was dropped.
        const std::size_t cut = shown.find("...");
        if (cut == std::string::npos) {
            EXPECT_EQ(shown, whole);
        } else {
            const std::string head = shown.substr(0, cut);
            const std::string tail = shown.substr(cut + 3);
            EXPECT_TRUE(whole.starts_with(head) && whole.ends_with(tail) && head.size() + tail.size() < whole.size())
                << shown << " is not " << whole << " shortened in the middle";
            EXPECT_TRUE(tail.ends_with("/" + hostFolder.filename().string() + "/")) << shown << " hides the file's own folder";
            // The host folder here is an absolute path starting with "/", so the kept start must
            // reach at least its first separator.
            EXPECT_TRUE(head.starts_with("The file is in /")) << shown;
        }
        // The notice is checked against the disk too: the file exists in the folder it names.
        EXPECT_TRUE(std::filesystem::exists(hostFolder / name)) << "found where the notice says";
    }
    void CloseDialogs()
    {
        // Only marks dialogs for deletion; LastDialog skips these, so the next check sees only
        // dialogs opened afterwards.
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
            if (auto* dialog = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos)))
                dialog->pendingDelete = true;
    }
    // The command's button pressed, then the name typed into the dialog it opened and OK.
    void Make(int command, int reply, const char* name)
    {
        // The command buttons are looked up on the current page, so the page is set before the
        // press.
        m_panel.SetCurrentPage(11);
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, command, m_panel.GetCurrentPage()->FindButton(command));
        zoltDialog* typeIn = LastDialog();
        ASSERT_NE(typeIn, nullptr);
        Type(typeIn, name);
        // Cleared after the type-in opened, so the journal and owner messages hold only what the
        // OK reply did.
        m_journal.lines.clear();
        m_owner.received.clear();
        m_panel.MessagePump(reply, CMDDATA_OK, typeIn);
        // The type-in must close itself on OK, whatever the outcome.
        EXPECT_TRUE(typeIn->pendingDelete);
    }
    static void Type(zoltDialog* typeIn, const char* text)
    {
        ASSERT_TRUE(typeIn->HasTextField());
        ASSERT_NE(typeIn->TextField(), nullptr);
        typeIn->TextField()->SetText(text);
    }
    // Paths are relative to the drive's C folder, written with forward slashes.
    bool OnDisk(const std::string& relative) const { return std::filesystem::exists(m_temp.Path() / "C" / relative); }
    CFileElement* Child(CFileElement* folder, const char* name) const
    {
        // A folder whose child list was never filled has no list; it then counts as having no such
        // child.
        FileElementList* children = folder->GetChildList();
        return children != nullptr ? children->FindChildByName(name) : nullptr;
    }
    // What the fake browser journals when a new item is shown: the corridor rebuilt from the
    // current key to include the new key, then the user moved to it.
    std::vector<std::string> Shows(LONG key) const
    {
        return { "browser.RebuildCorridor " + std::to_string(m_browser.corridor.key) + " " + std::to_string(key),
            "browser.MoveUserToElement " + std::to_string(key) };
    }
    // The drive of that display name in the tree, or none.
    CFileElement* FloorNamed(const char* name)
    {
        // Scans only the root's top level, so only drives are found, matched by display name.
        for (POSITION pos = m_drive.Root().GetHeadPosition(); pos != nullptr;) {
            CFileElement* drive = m_drive.Root().GetNext(pos);
            if (drive->GetDisplayName() == name)
                return drive;
        }
        return nullptr;
    }
    CVirtualFileElement* MakePersonalDrive()
    {
        // The user name is set first, and the personal drive is added under that name; TearDown
        // restores the name.
        zoltConfig.SetUserName("Anna");
        return m_drive.Root().AddVirtualDrive("Anna");
    }

    // Built from m_temp, a member of the base fixture, which is constructed before this member.
    TemporaryDrive m_drive { m_temp.Path() };
    CFileElement* m_work = nullptr;
    FakeJournal m_journal;
    zoltBrowserPlace* m_alive = nullptr;
    // The browser is given m_alive by address.
    FakeBrowser m_browser { m_journal, "browser", &m_alive };
    bool m_inCorridor = false;
    std::vector<DocumentLaunch> m_launched;
    bool m_launchWorks = true;
    int m_skillMode = 0;
    std::string m_userName;
};

TEST_F(PanelNewTest, ANewCorridorIsMadeOnDiskAndShown)
{
    // The first make succeeds and asks for exactly one refresh; Make cleared the owner's messages,
    // so the count covers only the reply.
    Make(kCmdNewCorridor, CMDMSG_DLG_NEWCORRIDOR, "Letters");
    EXPECT_TRUE(std::filesystem::is_directory(m_temp.Path() / "C" / "Work" / "Letters"));
    CFileElement* made = Child(m_work, "Letters");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(LastNotice(), "Your corridor has been created/and you can either walk there");
    EXPECT_EQ(m_journal.lines, Shows(made->GetKey()));
    EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), 1);

    // A second one of the name is refused.
    CloseDialogs();
    // Same name again: the notice names the failure and the browser journal stays empty, so
    // nothing is shown.
    Make(kCmdNewCorridor, CMDMSG_DLG_NEWCORRIDOR, "Letters");
    EXPECT_EQ(LastNotice(), "/Sorry! Quib couldn't create the");
    EXPECT_TRUE(m_journal.lines.empty());
}

TEST_F(PanelNewTest, ANewRoomIsShownOnlyWhenTheInclusionListTakesItsType)
{
    // A .txt name passes the filter, so the room is shown at once, the file is empty, and no
    // notice follows.
    Make(kCmdNewRoom, CMDMSG_DLG_NEWROOM, "note.txt");
    ASSERT_TRUE(OnDisk("Work/note.txt"));
    EXPECT_EQ(std::filesystem::file_size(m_temp.Path() / "C" / "Work" / "note.txt"), 0u);
    CFileElement* note = Child(m_work, "note.txt");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(m_journal.lines, Shows(note->GetKey()));
    EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), 1);
    EXPECT_EQ(LastDialog(), nullptr) << "made without a notice";

    // An excluded type, or none at all: made on disk, the corridor stays as it is, and the user is
    // told where the file went.
    for (const char* hidden : { "sketch.zzz", "Fresh" }) {
        SCOPED_TRACE(hidden);
        CloseDialogs();
        Make(kCmdNewRoom, CMDMSG_DLG_NEWROOM, hidden);
        EXPECT_TRUE(OnDisk(std::string("Work/") + hidden));
        EXPECT_TRUE(m_journal.lines.empty());
        ExpectToldWhereItIs(hidden, m_temp.Path() / "C" / "Work");
        EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), 1);
    }
}

TEST_F(PanelNewTest, ANameInUseOrNoPlainNameMakesNothing)
{
    // Made behind the tree's back: on disk but not in the tree.
    m_drive.MakeFile("Work\\hidden.txt", 3);
    struct Case {
        int command;
        const char* name;
        const char* notice;
    };
    // Names in use (a file, a file unknown to the tree, a folder), names reaching up or into a
    // subfolder, an empty name and one with '?'. The two commands answer with different notices,
    // and an existing folder named for a corridor gets the generic refusal.
    const Case cases[] {
        { kCmdNewRoom, "a.txt", "That name is already being/used in this corridor. Please" },
        { kCmdNewRoom, "hidden.txt", "That name is already being/used in this corridor. Please" },
        { kCmdNewRoom, "Old", "That name is already being/used in this corridor. Please" },
        { kCmdNewRoom, "..\\escape.txt", "/Sorry! Quib couldn't create" },
        { kCmdNewRoom, "Old\\inner.txt", "/Sorry! Quib couldn't create" },
        { kCmdNewRoom, "", "/Sorry! Quib couldn't create" },
        { kCmdNewRoom, "what?.txt", "/Sorry! Quib couldn't create" },
        { kCmdNewCorridor, "..\\Escape", "/Sorry! Quib couldn't create the" },
        { kCmdNewCorridor, "..", "/Sorry! Quib couldn't create the" },
        { kCmdNewCorridor, "Old", "/Sorry! Quib couldn't create the" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CloseDialogs();
        Make(test.command, test.command == kCmdNewRoom ? CMDMSG_DLG_NEWROOM : CMDMSG_DLG_NEWCORRIDOR, test.name);
        EXPECT_EQ(LastNotice(), test.notice);
        EXPECT_TRUE(m_journal.lines.empty());
        EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), 0);
    }
    // The sizes are unchanged, so no refused make truncated or replaced an existing file.
    EXPECT_EQ(std::filesystem::file_size(m_temp.Path() / "C" / "Work" / "a.txt"), 1u);
    EXPECT_EQ(std::filesystem::file_size(m_temp.Path() / "C" / "Work" / "hidden.txt"), 3u);
    // Where "..\\" would have led: the drive's C folder itself.
    EXPECT_FALSE(OnDisk("escape.txt"));
    EXPECT_FALSE(OnDisk("Escape"));
    EXPECT_FALSE(OnDisk("Work/Old/inner.txt"));
}

TEST_F(PanelNewTest, PersonalAndCategorisedCorridorsByTheirKind)
{
    // A folder of a personal drive: the item is made in the user's own folder and entered.
    CVirtualFileElement* personal = MakePersonalDrive();
    ASSERT_NE(personal, nullptr);
    // Inside the personal drive, where items are made in the user's own folder.
    StandIn(personal, "Anna\\");
    Make(kCmdNewCorridor, CMDMSG_DLG_NEWCORRIDOR, "Plans");
    CFileElement* plans = Child(personal, "Plans");
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(m_journal.lines, Shows(plans->GetKey()));
    Make(kCmdNewRoom, CMDMSG_DLG_NEWROOM, "list.txt");
    CFileElement* list = Child(personal, "list.txt");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(m_journal.lines, Shows(list->GetKey()));
    // tune.zzz fails the filter, so nothing is shown; a second list.txt then gets the generic
    // refusal rather than the name-in-use notice.
    Make(kCmdNewRoom, CMDMSG_DLG_NEWROOM, "tune.zzz");
    EXPECT_TRUE(m_journal.lines.empty());
    CloseDialogs();
    Make(kCmdNewRoom, CMDMSG_DLG_NEWROOM, "list.txt");
    EXPECT_EQ(LastNotice(), "/Sorry! Quib couldn't create");

    // A categorised entry takes nothing.
    CFileElement* drive = m_drive.Find("C:\\");
    ASSERT_NE(drive, nullptr);
    // A categorised entry added straight to the tree, with no folder behind it on disk.
    CFileElement* category = drive->AddChild(new CFileElement(kKindCategorised, "By Type", drive, &m_drive.Root()));
    ASSERT_NE(category, nullptr);
    StandIn(category, "C:\\By Type\\");
    for (int command : { kCmdNewCorridor, kCmdNewRoom }) {
        CloseDialogs();
        Make(command, command == kCmdNewRoom ? CMDMSG_DLG_NEWROOM : CMDMSG_DLG_NEWCORRIDOR, "x.txt");
        // Each command has its own refusal, and the final check confirms nothing was made on disk
        // under that name.
        EXPECT_EQ(LastNotice(), command == kCmdNewRoom ? "/You cannot create new rooms" : "/You cannot create new");
        EXPECT_TRUE(m_journal.lines.empty());
    }
    EXPECT_FALSE(OnDisk("By Type"));
}

// In a protected folder's corridor, also one reached through a link, the stop sign comes instead
// of the type-in, at both levels, and nothing is made.
TEST_F(PanelNewTest, NothingIsMadeInAProtectedFolderByAnyPath)
{
    m_drive.MakeFile("Windows\\system.txt");
    // The link is made after the drive was seeded, so C is refreshed for the tree to see it.
    std::filesystem::create_directory_symlink(m_temp.Path() / "C" / "Windows", m_temp.Path() / "C" / "WinLink");
    m_drive.Find("C:\\")->Refresh();
    // Snapshot of the protected folder, compared at the end so that any file made through either
    // path, at either level, shows as a change.
    const testkit::TreeSnapshot before = testkit::SnapshotTree(m_temp.Path() / "C" / "Windows");
    for (int level : { 0, 1 }) {
        m_drive.Root().SetUserLevel(level);
        for (const char* folder : { "C:\\Windows", "C:\\WinLink" }) {
            CFileElement* element = m_drive.Find(folder);
            ASSERT_NE(element, nullptr) << folder;
            StandIn(element, (std::string(folder) + "\\").c_str());
            for (int command : { kCmdNewCorridor, kCmdNewRoom }) {
                m_panel.SetCurrentPage(11);
                m_panel.MessagePump(CMDMSG_PANEL_COMMAND, command, m_panel.GetCurrentPage()->FindButton(command));
                zoltDialog* answer = LastDialog();
                ASSERT_NE(answer, nullptr) << folder;
                EXPECT_EQ(answer->Kind(), DIALOG_B_STOP) << folder << " " << command << " " << level;
                CloseDialogs();
                // Ticks after closing, so the next press starts with the stop dialog gone.
                Tick();
            }
        }
    }
    EXPECT_EQ(testkit::TreeChanges(before, testkit::SnapshotTree(m_temp.Path() / "C" / "Windows")), std::vector<std::string> {});
}

TEST_F(PanelNewTest, OutsideEveryCorridorOnlyANoticeIsShown)
{
    // The browser hook now returns null, so the panel sees no corridor.
    m_inCorridor = false;
    m_panel.SetCurrentPage(11);
    for (int command : { kCmdNewCorridor, kCmdNewRoom }) {
        CloseDialogs();
        auto* button = m_panel.GetCurrentPage()->FindButton(command);
        // Lit by hand as a click would; the refusal must turn it off again.
        button->SetState(true);
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, command, button);
        EXPECT_EQ(LastNotice(), "/Sorry! Quib can only create");
        EXPECT_FALSE(button->lit);
    }
    // A reply that arrives after the user left the corridor does nothing.
    for (int reply : { CMDMSG_DLG_NEWCORRIDOR, CMDMSG_DLG_NEWROOM }) {
        CloseDialogs();
        // A type-in built here with the reply as its message, standing for a dialog answered after
        // the user left; the panel must neither make the file nor open a notice.
        zoltDialog dialog;
        dialog.Create(&m_panel, reply, DIALOG_TYPEIN, -1, -1);
        dialog.SetText("late.txt");
        m_panel.MessagePump(reply, CMDDATA_OK, &dialog);
        EXPECT_EQ(LastDialog(), nullptr);
    }
    EXPECT_FALSE(OnDisk("Work/late.txt"));
}

// What is made is the person's change, on disk once the reply that made it has returned: a browser
// killed right then loses none of it.
TEST_F(PanelNewTest, WhatIsMadeIsOnDiskWhenItsNoticeShows)
{
    // Reads the saved tree file, with an empty list if it cannot be read, and walks every element
    // list depth first on a stack, collecting each element's path.
    const auto storedPaths = [this] {
        const std::filesystem::path file = m_temp.Path() / "C" / "Program Files" / "Tarvik" / "Common Files" / "FileSystem.zydb";
        std::vector<std::string> paths;
        const auto bytes = testkit::ReadFileBytes(file);
        if (!bytes)
            return paths;
        auto stored = FileSystemRoot::FromBytes(kListDrives, std::span(reinterpret_cast<const BYTE*>(bytes->data()), bytes->size()));
        std::vector<FileElementList*> lists { stored.get() };
        while (!lists.empty()) {
            FileElementList* list = lists.back();
            lists.pop_back();
            for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
                CFileElement* element = list->GetNext(pos);
                paths.emplace_back(element->GetPath().view());
                if (element->GetChildList() != nullptr)
                    lists.push_back(element->GetChildList());
            }
        }
        return paths;
    };
    struct Case {
        int command;
        int reply;
        const char* name;
        const char* notice;
        const char* stored;
    };
    // A room passing the filter has no notice, so its expected notice is "".
    const Case cases[] = {
        { kCmdNewFloor, CMDMSG_DLG_NEWFLOOR, "Trips", "Your floor has been created,/and Quib has moved you there", "Trips" },
        { kCmdNewCorridor, CMDMSG_DLG_NEWCORRIDOR, "Letters", "Your corridor has been created/and you can either walk there",
            "C:\\Work\\Letters" },
        { kCmdNewRoom, CMDMSG_DLG_NEWROOM, "note.txt", "", "C:\\Work\\note.txt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseDialogs();
        Make(c.command, c.reply, c.name);
        EXPECT_EQ(LastNotice(), c.notice);
        // What the main window does once the call that carried the reply has returned.
        ASSERT_TRUE(TheDatabaseManager().SaveUserChanges());
        const std::vector<std::string> paths = storedPaths();
        EXPECT_NE(std::find(paths.begin(), paths.end(), c.stored), paths.end());
    }
}

TEST_F(PanelNewTest, ANewFloorIsAPersonalDriveTheUserIsTakenTo)
{
    Make(kCmdNewFloor, CMDMSG_DLG_NEWFLOOR, "Trips");
    CFileElement* floor = FloorNamed("Trips");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetKind(), kKindVirtual);
    EXPECT_EQ(LastNotice(), "Your floor has been created,/and Quib has moved you there");
    // The owner gets exactly a refresh, then a teleport to the new floor's key.
    EXPECT_EQ(m_owner.received,
        (std::vector<Received> { { CMDMSG_REFRESH, 0, nullptr },
            { CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, MsgObject::Key(floor->GetKey()) } }));

    // A name in use, or none: the floor is not made. A name no floor may have, as both programs
    // name floors: refused as such.
    const std::pair<const char*, const char*> refused[] {
        { "trips", "/Sorry! Quib couldn't create the" },
        { "", "/Sorry! Quib couldn't create the" },
        { "a\\b", "/Sorry! Quib can't use that" },
        { "a/b", "/Sorry! Quib can't use that" },
        { "a;b", "/Sorry! Quib can't use that" },
    };
    for (const auto& [name, notice] : refused) {
        SCOPED_TRACE(name);
        CloseDialogs();
        Make(kCmdNewFloor, CMDMSG_DLG_NEWFLOOR, name);
        EXPECT_EQ(LastNotice(), notice);
        // A refused floor sends the owner nothing: no refresh, no teleport.
        EXPECT_TRUE(m_owner.received.empty());
    }
}

TEST_F(PanelNewTest, BeginnersMakeTheirItemsOnTheirPersonalDrive)
{
    // Skill mode 1, the beginners' level this test covers.
    zoltConfig.SetSkillMode(1);
    // Types the building shows, so that each item made shows a room.
    m_drive.Root().GetFilter()->AddExtension(".bmp", "");
    m_drive.Root().GetFilter()->AddExtension(".wri", "");
    // Without a personal drive: the notice, and no type-in.
    m_panel.SetCurrentPage(11);
    // Without a personal drive, the press opens only a notice.
    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, kCmdNewCorridor, m_panel.GetCurrentPage()->FindButton(kCmdNewCorridor));
    ASSERT_NE(LastDialog(), nullptr);
    EXPECT_EQ(LastDialog()->Line(1).value_or(""), "find your personal drive.");
    CloseDialogs();

    CVirtualFileElement* personal = MakePersonalDrive();
    ASSERT_NE(personal, nullptr);
    struct Case {
        int page;
        int command;
        int kind;
        int reply;
        const char* name;
        const char* made;
    };
    // Page, command, expected dialog kind, reply and typed name, then the name made; the picture
    // and document commands add their own extension.
    const Case cases[] {
        { 11, kCmdNewCorridor, DIALOG_NEWFOLDER, CMDMSG_DLG_NEWFOLDERS, "Recipes", "Recipes" },
        { 11, kCmdNewRoom, DIALOG_NEWFILE, CMDMSG_DLG_NEWFILES, "todo.txt", "todo.txt" },
        { 17, kCmdNewPicture, DIALOG_NEWBMP, CMDMSG_DLG_NEWBITMAP, "Garden", "Garden.bmp" },
        { 17, kCmdNewDocument, DIALOG_NEWWRI, CMDMSG_DLG_NEWWRITE, "Letter", "Letter.wri" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.made);
        CloseDialogs();
        m_owner.received.clear();
        m_launched.clear();
        m_panel.SetCurrentPage(test.page);
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, test.command, m_panel.GetCurrentPage()->FindButton(test.command));
        // The user is taken to the personal drive, and the dialog of the command opens (and stops
        // the user while it is open).
        EXPECT_EQ(m_owner.received,
            (std::vector<Received> { { CMDMSG_TELEPORT, CMDDATA_TELEPORT_FOLDER, MsgObject::Key(personal->GetKey()) },
                { CMDMSG_SUSPEND_MOVEMENT, 0, nullptr } }));
        zoltDialog* typeIn = LastDialog();
        ASSERT_NE(typeIn, nullptr);
        EXPECT_EQ(typeIn->Kind(), test.kind);
        Type(typeIn, test.name);
        m_journal.lines.clear();
        m_panel.MessagePump(test.reply, CMDDATA_OK, typeIn);

        CFileElement* made = Child(personal, test.made);
        ASSERT_NE(made, nullptr);
        const std::string rebuilt = "browser.RebuildCorridor " + std::to_string(m_browser.corridor.key) + " "
            + std::to_string(made->GetKey());
        // Only the first journal line is checked: the rebuild that adds the new element.
        ASSERT_FALSE(m_journal.lines.empty());
        EXPECT_EQ(m_journal.lines[0], rebuilt);
        const bool document = test.command == kCmdNewPicture || test.command == kCmdNewDocument;
        if (document) {
            // The new document opens in its program, its real file's path one quoted argument.
            const CString path = static_cast<CVirtualFileElement*>(made)->GetTargetPath();
            ASSERT_FALSE(path.IsEmpty());
            EXPECT_EQ(m_launched, (std::vector<DocumentLaunch> { { test.command == kCmdNewPicture ? "mspaint" : "wordpad", "\"" + std::string(path.c_str()) + "\"" } }));
        } else {
            EXPECT_TRUE(m_launched.empty());
        }
    }
}

// A file made on a personal drive, by either level's command: the tree of the next start (saved,
// then read again) holds what the user was shown, and a file no room shows was told as such.
TEST_F(PanelNewTest, AFileOnAPersonalDriveIsShownOrToldAndTheNextStartAgrees)
{
    struct Case {
        int level;
        int command;
        const char* typed;
        const char* made;
        bool shown;
    };
    // Level, command, typed name, the name made, and whether a room shows it. Garden.bmp is not
    // shown here because this test does not add .bmp to the filter, though the picture still
    // launches.
    const Case cases[] {
        { 1, kCmdNewRoom, "notes", "notes", false },
        { 1, kCmdNewRoom, "sketch.zzz", "sketch.zzz", false },
        { 1, kCmdNewRoom, "todo.txt", "todo.txt", true },
        { 1, kCmdNewPicture, "Garden", "Garden.bmp", false },
        { 0, kCmdNewRoom, "memo", "memo", false },
        { 0, kCmdNewRoom, "list.txt", "list.txt", true },
    };
    CVirtualFileElement* personal = MakePersonalDrive();
    ASSERT_NE(personal, nullptr);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        CloseDialogs();
        m_launched.clear();
        zoltConfig.SetSkillMode(test.level);
        StandIn(personal, "Anna\\");
        if (test.level == 1) {
            const bool picture = test.command == kCmdNewPicture;
            m_panel.SetCurrentPage(picture ? 17 : 11);
            m_panel.MessagePump(CMDMSG_PANEL_COMMAND, test.command, m_panel.GetCurrentPage()->FindButton(test.command));
            zoltDialog* typeIn = LastDialog();
            ASSERT_NE(typeIn, nullptr);
            Type(typeIn, test.typed);
            m_journal.lines.clear();
            m_panel.MessagePump(picture ? CMDMSG_DLG_NEWBITMAP : CMDMSG_DLG_NEWFILES, CMDDATA_OK, typeIn);
        } else {
            Make(kCmdNewRoom, CMDMSG_DLG_NEWROOM, test.typed);
        }
        // Every case writes the file under the user's folder in QUIB Users, shown or not.
        EXPECT_TRUE(OnDisk(std::string("QUIB Users/Anna/") + test.made)) << "the file is made either way";
        CFileElement* entry = Child(personal, test.made);
        EXPECT_EQ(entry != nullptr, test.shown);
        if (test.shown) {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(m_journal.lines, Shows(entry->GetKey()));
            EXPECT_EQ(LastDialog(), nullptr);
        } else {
            EXPECT_TRUE(m_journal.lines.empty()) << "no door is shown";
            ExpectToldWhereItIs(test.made, m_temp.Path() / "C" / "QUIB Users" / "Anna");
        }
        EXPECT_EQ(m_launched.size(), test.command == kCmdNewPicture ? 1u : 0u) << "a picture opens all the same";
    }

    // The next start reads the saved tree and refills the drive from its folder: what was shown
    // is there, and nothing else.
    CloseDialogs();
    // After a tick, the database is closed and the first root forgotten; the drive is then found
    // again by name, and its children must match exactly the cases marked shown.
    Tick();
    TheDatabaseManager().Close();
    FileSystemRoot::ForgetFirstRoot();
    CFileElement* again = FloorNamed("Anna");
    ASSERT_NE(again, nullptr);
    FileElementList* children = again->GetChildren();
    ASSERT_NE(children, nullptr);
    for (const Case& test : cases)
        EXPECT_EQ(children->FindChildByName(test.made) != nullptr, test.shown) << test.made;
}

TEST_F(PanelNewTest, ADocumentWhoseProgramCannotStartLeavesNoEmptyFileAndSaysSo)
{
    zoltConfig.SetSkillMode(1);
    CVirtualFileElement* personal = MakePersonalDrive();
    ASSERT_NE(personal, nullptr);
    // Every launch now fails, so each document must be undone.
    m_launchWorks = false;
    const struct {
        int command;
        int reply;
        const char* made;
        const char* program;
    } cases[] {
        { kCmdNewPicture, CMDMSG_DLG_NEWBITMAP, "Garden.bmp", "Paint for your new picture." },
        { kCmdNewDocument, CMDMSG_DLG_NEWWRITE, "Letter.wri", "WordPad for your document." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        CloseDialogs();
        m_panel.SetCurrentPage(17);
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, c.command, m_panel.GetCurrentPage()->FindButton(c.command));
        zoltDialog* typeIn = LastDialog();
        ASSERT_NE(typeIn, nullptr);
        // The typed name is the made name up to its first dot, for example "Garden" for
        // "Garden.bmp"; the command adds the extension.
        Type(typeIn, std::string(c.made).substr(0, std::string(c.made).find('.')).c_str());
        m_journal.lines.clear();
        m_panel.MessagePump(c.reply, CMDDATA_OK, typeIn);

        ASSERT_NE(LastDialog(), nullptr);
        EXPECT_EQ(LastDialog()->Kind(), DIALOG_SORRY);
        EXPECT_EQ(LastDialog()->Line(0).value_or(""), "Sorry! Quib couldn't start");
        EXPECT_EQ(LastDialog()->Line(1).value_or(""), c.program);
        // The failed launch leaves no element, no file on disk and no browser change.
        EXPECT_EQ(Child(personal, c.made), nullptr);
        EXPECT_FALSE(OnDisk(std::string("QUIB Users/Anna/") + c.made));
        EXPECT_TRUE(m_journal.lines.empty());
    }
}

TEST_F(PanelNewTest, DocumentsAreForBeginnersOnly)
{
    // The skill mode is still 0 from SetUp, so both document commands are refused with the
    // power-user dialog; the button goes dark and the owner hears nothing.
    MakePersonalDrive();
    m_panel.SetCurrentPage(17);
    for (int command : { kCmdNewPicture, kCmdNewDocument }) {
        CloseDialogs();
        m_owner.received.clear();
        auto* button = m_panel.GetCurrentPage()->FindButton(command);
        button->SetState(true);
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, command, button);
        ASSERT_NE(LastDialog(), nullptr);
        EXPECT_EQ(LastDialog()->Kind(), DIALOG_POWERUSER);
        EXPECT_FALSE(button->lit);
        EXPECT_TRUE(m_owner.received.empty());
    }
}

}
}

// The notice of a file no room shows fits its four lines: the name, why, and the folder broken
// after a separator, shortened in the middle only where two lines cannot hold it.
TEST(RoomNotShownNotice, TheNameAndTheFolderFitTheNoticesLines)
{
    // Five pixels a character, about the notice's font: 46 characters a line.
    const zoltNoticeTextWidth width = [](std::string_view text) { return 5 * int(text.size()); };
    // A file path, the name expected on the first line, and the expected third and fourth lines.
    struct Case {
        const char* file; // on a drive with no host folder: named as the drive names it
        const char* name;
        const char* line3;
        const char* line4;
    };
    // Second case as a worked example: "The file is in " (15 characters) plus "Q:\Projects\Client
    // letters\" (27) makes 42. That fits one line, but adding "Archive 1998\" would reach 55, so
    // the break comes after the last separator that fits. The third case cuts a folder name in the
    // middle; the fourth cuts the file name on the first line.
    const Case cases[] = {
        { "Q:\\Work\\sketch.zzz", "sketch.zzz", "The file is in Q:\\Work\\", "" },
        { "Q:\\Projects\\Client letters\\Archive 1998\\draft.zzz", "draft.zzz", "The file is in Q:\\Projects\\Client letters\\",
            "Archive 1998\\" },
        { "Q:\\A\\Quarterly reports of the board\\Nineteen ninety-eight\\Final\\f.zzz", "f.zzz", "The file is in Q:\\A\\",
            "Quarterly repo...\\Nineteen ninety-eight\\Final\\" },
        { "Q:\\W\\An uncommonly long name for a file of notes.zzz", "An uncomm...a file of notes.zzz", "The file is in Q:\\W\\",
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto lines = RoomNotShownLines(c.file, width);
        EXPECT_EQ(lines[0], std::string("No room shows ") + c.name + ",");
        EXPECT_EQ(lines[1], "as its type is not in the inclusion list.");
        EXPECT_EQ(lines[2], c.line3);
        EXPECT_EQ(lines[3], c.line4);
        // Every line, not only the shortened ones, must fit the notice's width under this measure.
        for (const std::string& line : lines)
            EXPECT_LE(width(line), kNoticeTextWidth) << line;
    }
}
