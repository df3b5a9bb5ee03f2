// The categorise page: its key buttons as a state table, the categoriser they describe, and
// building and removing the categorised drives on a temporary drive.

#include "PanelFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"

#include "fslib/categorised/FileCategoriser.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/types/FileFilter.h"

#include "platform/win32/Drives.h"

#include <set>

namespace zolt::test {
namespace {

using namespace zolt::panel;

class PanelCategoriseTest : public PanelTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakePanel());
        m_panel.SetCurrentPage(1);
    }
    // A press as the button makes it: the button toggles, then sends its command.
    void Toggle(int command)
    {
        // The page's own lit state is flipped before the command is sent, so the handler sees the
        // state a real press would leave.
        zoltControlPanelPage* page = m_panel.GetCurrentPage();
        page->SetButtonState(command, !page->IsButtonLit(command));
        // The button is passed as the message's pointer; FindButton gives null for a command the
        // current page does not carry.
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, command, page->FindButton(command));
    }
    std::set<int> Lit() const
    {
        // Gathers the lit buttons among commands kCmdFirstDate to kCmdThenName, the range the key
        // buttons are looked up in. Comparing whole sets also catches a button left lit by
        // mistake.
        std::set<int> lit;
        for (int command = kCmdFirstDate; command <= kCmdThenName; ++command)
            if (m_panel.GetCurrentPage()->IsButtonLit(command))
                lit.insert(command);
        return lit;
    }
};

TEST_F(PanelCategoriseTest, TheKeyButtonsNeverLetBothKeysSortTheSameWay)
{
    // The page comes up sorting first by date, then by name.
    EXPECT_EQ(m_panel.categorise.firstKey, 2);
    EXPECT_EQ(m_panel.categorise.secondKey, 1);
    EXPECT_EQ(Lit(), (std::set<int> { kCmdFirstDate, kCmdThenName }));
    EXPECT_EQ(m_panel.lcdStrip.Text(), "Categorise... first by...DATE ... then by...NAME ");
    struct Step {
        int press;
        int first;
        int second;
        std::set<int> lit;
        const char* text;
    };
    // The two slots number the same key differently: date is 2 as the first key but 3 as the
    // second, and name is 1 as the second key. Pressing a key the other slot already holds is
    // refused: the button goes out again and nothing changes. Pressing the lit second key turns it
    // off (0, NONE). Pressing another first key moves the first slot to it.
    const Step steps[] {
        { kCmdFirstName, 2, 1, { kCmdFirstDate, kCmdThenName }, "DATE ... then by...NAME " }, // name is taken
        { kCmdFirstType, 1, 1, { kCmdFirstType, kCmdThenName }, "TYPE ... then by...NAME " },
        { kCmdThenType, 1, 1, { kCmdFirstType, kCmdThenName }, "TYPE ... then by...NAME " }, // type is taken
        { kCmdThenDate, 1, 3, { kCmdFirstType, kCmdThenDate }, "TYPE ... then by...DATE " },
        { kCmdFirstDate, 1, 3, { kCmdFirstType, kCmdThenDate }, "TYPE ... then by...DATE " }, // date is taken
        { kCmdThenDate, 1, 0, { kCmdFirstType }, "TYPE ... then by...NONE " }, // off again: no second key
        { kCmdFirstDate, 2, 0, { kCmdFirstDate }, "DATE ... then by...NONE " },
        { kCmdThenName, 2, 1, { kCmdFirstDate, kCmdThenName }, "DATE ... then by...NAME " },
        { kCmdFirstName, 2, 1, { kCmdFirstDate, kCmdThenName }, "DATE ... then by...NAME " },
    };
    for (const Step& step : steps) {
        Toggle(step.press);
        EXPECT_EQ(m_panel.categorise.firstKey, step.first) << step.press;
        EXPECT_EQ(m_panel.categorise.secondKey, step.second) << step.press;
        EXPECT_EQ(Lit(), step.lit) << step.press;
        EXPECT_EQ(m_panel.lcdStrip.Text(), std::string("Categorise... first by...") + step.text) << step.press;
        // No key press starts a timed state; each is settled within its MessagePump call.
        EXPECT_EQ(m_panel.machine.PendingState(), PanelState::Idle);
    }
    // Another face and back: the page starts again from its first settings.
    m_panel.SetCurrentPage(2);
    // Pressing a button on page 2 must not change the categorise settings, and coming back to page
    // 1 restores date then name.
    Toggle(kCmdFirstType);
    m_panel.SetCurrentPage(1);
    EXPECT_EQ(m_panel.categorise.firstKey, 2);
    EXPECT_EQ(m_panel.categorise.secondKey, 1);
}

TEST_F(PanelCategoriseTest, TheSettingsDescribeTheCategoriser)
{
    struct Case {
        int first;
        int second;
        bool allDrives;
        int mode; // -1: no categoriser
        int subMode;
    };
    // A mode of -1 marks first keys (5, -1) for which BuildCategoriser returns null. The date
    // selector and drive flags are set the same way on every case, so only the keys decide mode
    // and sub-mode here.
    const Case cases[] {
        { 0, 1, false, kCategoryFirstLetter, kCategoryFirstLetter },
        { 1, 2, false, 1, 1 },
        { 2, 3, false, 2, 2 },
        { 2, 5, true, 2, 4 },
        { 4, 0, false, 4, 0 }, // no second key: the sub-mode is left alone
        { 1, 7, false, 1, 0 },
        { 5, 1, false, -1, 0 },
        { -1, 1, false, -1, 0 },
    };
    for (const Case& c : cases) {
        m_panel.categorise.firstKey = c.first;
        m_panel.categorise.secondKey = c.second;
        m_panel.categorise.dateSelector = 3;
        m_panel.categorise.driveCdRom = m_panel.categorise.driveRemote = m_panel.categorise.driveRemovable = c.allDrives ? 1 : 0;
        std::unique_ptr<FileCategoriser> categoriser = m_panel.BuildCategoriser();
        ASSERT_EQ(categoriser != nullptr, c.mode >= 0) << c.first;
        if (categoriser == nullptr)
            continue;
        EXPECT_EQ(categoriser->GetMode(), c.mode) << c.first;
        EXPECT_EQ(categoriser->GetSubMode(), c.subMode) << c.first << " " << c.second;
        EXPECT_EQ(categoriser->GetDateSelector(), 3);
        // The fixed drive type is always included; setting all three flags adds CD-ROM, remote and
        // removable drives.
        const std::set<UINT> expected = c.allDrives
            ? std::set<UINT> { DRIVE_CDROM, DRIVE_FIXED, DRIVE_REMOTE, DRIVE_REMOVABLE }
            : std::set<UINT> { DRIVE_FIXED };
        EXPECT_EQ(categoriser->GetDriveTypes(), expected);
    }
}

TEST_F(PanelCategoriseTest, CategoriseBuildsTheNewFloorsAndUncategoriseTakesThemAway)
{
    // Three files with two extensions, so categorising by type gives exactly two categories, .TXT
    // and .ABC.
    TemporaryDrive drive(m_temp.Path());
    for (const char* file : { "Work\\a.txt", "Work\\b.txt", "Work\\c.abc" })
        drive.MakeFile(file, 4);
    FileSystemRoot& root = drive.Root();
    // Accept-all filter, so no file is left out of the categories.
    root.GetFilter()->SetAcceptAll(1);
    AddDialogArt();
    Toggle(kCmdFirstType);
    Toggle(kCmdThenName); // off: no second key
    ASSERT_EQ(m_panel.categorise.secondKey, 0);

    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, kCmdCategorise, m_panel.GetCurrentPage()->FindButton(kCmdCategorise));
    EXPECT_EQ(m_panel.lcdStrip.Text(), "< Press the ESC (escape) button on keyboard to cancel > ");
    // The first Tick only puts the cancel text on screen and builds nothing, so the prompt is
    // visible before the work starts. The second Tick does the work and returns 0.
    EXPECT_EQ(Tick(), 51); // one pass with the text on screen first
    EXPECT_EQ(root.GetAttachment(), nullptr);
    EXPECT_EQ(Tick(), 0);
    ASSERT_NE(root.GetAttachment(), nullptr);
    std::set<std::string> categories;
    // Category names are wide strings; each is copied into std::string so it can be looked up.
    for (const auto& [name, key] : root.GetAttachment()->GetCategories())
        categories.insert(name.c_str());
    EXPECT_EQ(categories.count(".TXT"), 1u);
    EXPECT_EQ(categories.count(".ABC"), 1u);
    // Building the categories sends the owner exactly one refresh.
    EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), 1);
    int notices = 0;
    for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;)
        if (auto* notice = dynamic_cast<zoltDialog*>(m_panel.controls.GetNext(pos)))
            notices += notice->Line(1).value_or("") == "Categorization complete. Use";
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(m_panel.lcdStrip.Text(), "Categorise... first by...TYPE ... then by...NONE ");
    // On disk once the call that built them has returned.
    EXPECT_NE(drive.SavedAfterTheCall()->GetAttachment(), nullptr);
    RunToIdle();
    // The categorise button stays lit through the work and goes out only once the panel has run to
    // idle.
    EXPECT_FALSE(m_panel.GetCurrentPage()->IsButtonLit(kCmdCategorise));

    // Uncategorise is synchronous: the attachment goes away and a second refresh is sent within
    // this one call.
    m_panel.MessagePump(CMDMSG_PANEL_COMMAND, kCmdUncategorise, m_panel.GetCurrentPage()->FindButton(kCmdUncategorise));
    EXPECT_EQ(root.GetAttachment(), nullptr);
    EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), 2);
    EXPECT_EQ(drive.SavedAfterTheCall()->GetAttachment(), nullptr);
}

}
}
