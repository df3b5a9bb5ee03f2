/*
 * Tests the panel's commands from button press to result. Click picks a page, flips a button as a
 * real press does and sends its command through MessagePump. Each test then reads back what the
 * command changed: the open list, the dialogs in the panel's control list, messages the owner
 * received, calls of the launch hook, lines in a fake browser's journal and files on a temporary
 * drive. The hooks replace the browser lookup and program launching, so no real program starts and
 * a test can choose whether a corridor is showing. Dialogs are answered by sending their reply
 * back through MessagePump with the dialog as the pointer. Commands that wait go forward only
 * through Tick or RunToIdle.
 */
#include "PanelFixture.h"
#include "TemporaryDrive.h"

#include "zolt/shell/ControlPanelTables.h"
#include "zolt/shell/Dialog.h"
#include "zolt/shell/DialogKinds.h"
#include "zolt/shell/InclusionDialog.h"
#include "zolt/shell/ListBox.h"
#include "zolt/shell/testing/FakePlaces.h"

#include "zolt/world/Config.h"
#include "zolt/world/EventSlot.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/FileElement.h"

#include "platform/d3drm/D3DRMTypes.h"
#include "platform/win32/Files.h"

#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace zolt::test {
namespace {

using namespace zolt::panel;
using zolt::testing::FakeBrowser;
using zolt::testing::FakeJournal;

// One call of the launch hook; the defaulted == lets whole lists of calls be compared.
struct Launched {
    std::string program;
    std::string parameters;
    bool close;
    friend bool operator==(const Launched&, const Launched&) = default;
};

class PanelCommandsTest : public PanelTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakePanel());
        // The panel sees a browser only while m_inCorridor is set, so each test chooses whether a
        // corridor is showing.
        m_panel.hooks.browser = [this] { return m_inCorridor ? &m_browser : nullptr; };
        // Records every launch and reports m_launchWorks, so a failed start can be tested without
        // running anything.
        m_panel.hooks.launch = [this](const CString& program, const CString& parameters, bool close) {
            m_launched.push_back({ program.c_str(), parameters.c_str(), close });
            return m_launchWorks;
        };
    }

    // The button of the command on the page, lit or put out as a click does, then its command.
    zoltControlPanelButton* Click(int pageId, int command)
    {
        m_panel.SetCurrentPage(pageId);
        auto* button = m_panel.GetCurrentPage()->FindButton(command);
        // A command none of the layout's pages carries gets a spare button. m_spare keeps it alive
        // for the whole test, because the panel may still hold the pointer and the caller reads
        // its lit state after the click.
        if (button == nullptr) {
            // A command no page of this layout carries: a button of its own sends it.
            m_spare.push_back(std::make_unique<zoltControlPanelButton>(&m_panel, command, -1, nullptr, 0, 0, 0, 1, -1, false));
            button = m_spare.back().get();
        }
        // The state is flipped before the message, as a real click does, because handlers tell
        // presses to light from presses to put out by it.
        button->SetState(!button->lit);
        m_panel.MessagePump(CMDMSG_PANEL_COMMAND, command, button);
        return button;
    }
    template<class T>
    std::vector<T*> Controls() const
    {
        std::vector<T*> found;
        for (POSITION pos = m_panel.controls.GetHeadPosition(); pos != nullptr;) {
            auto* control = m_panel.controls.GetNext(pos);
            // Controls already marked pendingDelete are skipped, so a dialog that has been
            // answered but not yet removed no longer counts as open.
            if (auto* typed = dynamic_cast<T*>(control); typed != nullptr && !typed->pendingDelete)
                found.push_back(typed);
        }
        return found;
    }
    // The open dialogs' kinds and second lines, oldest first.
    std::vector<std::string> Dialogs() const
    {
        std::vector<std::string> texts;
        for (zoltDialog* dialog : Controls<zoltDialog>())
            texts.push_back(std::to_string(dialog->Kind()) + ":" + dialog->Line(1).value_or(""));
        return texts;
    }
    zoltDialog* LastDialog() const
    {
        auto dialogs = Controls<zoltDialog>();
        // The last match in control-list order is the newest dialog, the one a command has just
        // opened.
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    void Answer(zoltDialog* dialog, int reply, int data)
    {
        ASSERT_NE(dialog, nullptr);
        // The reply is the message id and data the answer; the dialog goes as the pointer so the
        // panel knows which question was answered.
        m_panel.MessagePump(reply, data, dialog);
    }
    static std::string LineOf(const zoltDialog* dialog, int index) { return dialog->Line(index).value_or(""); }
    std::vector<int> OwnerMessages() const
    {
        std::vector<int> messages;
        for (const auto& r : m_owner.received)
            messages.push_back(r.message);
        return messages;
    }

    // Uses m_temp from the base fixture, which is built before any member of this class.
    TemporaryDrive m_drive { m_temp.Path() };
    FakeJournal m_journal;
    zoltBrowserPlace* m_alive = nullptr;
    FakeBrowser m_browser { m_journal, "browser", &m_alive };
    bool m_inCorridor = false;
    std::vector<Launched> m_launched;
    bool m_launchWorks = true;
    std::vector<std::unique_ptr<zoltControlPanelButton>> m_spare;
};

TEST_F(PanelCommandsTest, ListButtonsOpenReplaceAndCloseTheirLists)
{
    // Carpets is list 0 and walls list 1; only one list box exists at a time.
    auto* carpets = Click(8, kCmdCarpets);
    ASSERT_NE(m_panel.openList, nullptr);
    EXPECT_EQ(m_panel.openList->ListId(), 0);
    EXPECT_EQ(m_panel.openList->ItemCount(), 5);
    EXPECT_EQ(m_panel.openList->Item(0)->Text(), "Tessary (Default)");
    EXPECT_TRUE(carpets->lit);

    // Another list button replaces the list and puts the first button out.
    auto* walls = Click(8, kCmdWalls);
    ASSERT_NE(m_panel.openList, nullptr);
    EXPECT_EQ(m_panel.openList->ListId(), 1);
    EXPECT_FALSE(carpets->lit);
    EXPECT_TRUE(walls->lit);
    EXPECT_EQ(Controls<zoltControlListBox>().size(), 1u);

    // Its own button again closes it.
    Click(8, kCmdWalls);
    EXPECT_EQ(m_panel.openList, nullptr);
    EXPECT_FALSE(walls->lit);
    EXPECT_TRUE(Controls<zoltControlListBox>().empty());

    // The tutorials list: eighteen items and its swatch sheet's place.
    Click(10, kCmdTutorials);
    ASSERT_NE(m_panel.openList, nullptr);
    EXPECT_EQ(m_panel.openList->ItemCount(), 18);
    EXPECT_EQ(m_panel.openList->Item(17)->Text(), "Virtual Drives");
    EXPECT_EQ(m_panel.display.swatchOffsetX, zoltControlPanel::kSwatchOffsetX);
}

TEST_F(PanelCommandsTest, PageButtonsMoveAnOpenListOrJustGoOut)
{
    // No list open: the button goes out at once.
    auto* down = Click(10, kCmdOptionsPageDown);
    EXPECT_FALSE(down->lit);
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::Idle);

    // A list that can move: it pages, and the button goes out after the short wait.
    Click(10, kCmdTutorials);
    down = Click(10, kCmdOptionsPageDown);
    EXPECT_TRUE(m_panel.openList->IsScrolling());
    EXPECT_TRUE(down->lit);
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::WaitThenUnlight);
    RunToIdle();
    EXPECT_FALSE(down->lit);

    // The first page cannot go up further once it is back at the top.
    for (int i = 0; i < 40 && m_panel.openList->IsScrolling(); ++i)
        m_panel.openList->Tick();
    Click(10, kCmdOptionsPageUp);
    for (int i = 0; i < 40 && m_panel.openList->IsScrolling(); ++i)
        m_panel.openList->Tick();
    // The list is back at its top, so this page-up cannot move and the button goes out at once, as
    // with no list.
    auto* up = Click(10, kCmdOptionsPageUp);
    EXPECT_FALSE(up->lit);
}

TEST_F(PanelCommandsTest, LobbyAndCorridorSettingsOpenOnlyWhereTheyApply)
{
    struct Case {
        int command;
        int question;
        std::optional<bool> answer; // none: the main object does not know
        bool opens;
    };
    // The two commands read the owner's answer the opposite way: floors open only on true
    // (question 0), corridor size only on false (question 2). An unknown answer refuses both.
    const Case cases[] {
        { kCmdLobbyFloors, 0, true, true },
        { kCmdLobbyFloors, 0, false, false },
        { kCmdLobbyFloors, 0, std::nullopt, false },
        { kCmdCorridorSize, 2, false, true },
        { kCmdCorridorSize, 2, true, false },
        { kCmdCorridorSize, 2, std::nullopt, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.command) + " answer " + (test.answer ? std::to_string(*test.answer) : "unknown"));
        m_owner.states.clear();
        if (test.answer)
            m_owner.states[test.question] = *test.answer;
        // Another list is open before.
        Click(6, kCmdScreenSize);
        ASSERT_NE(m_panel.openList, nullptr);
        auto* button = Click(6, test.command);
        if (test.opens) {
            ASSERT_NE(m_panel.openList, nullptr);
            EXPECT_EQ(m_panel.openList->ListId(), test.command == kCmdLobbyFloors ? 4 : 6);
            EXPECT_TRUE(button->lit);
        } else {
            EXPECT_FALSE(button->lit);
            ASSERT_NE(LastDialog(), nullptr);
            EXPECT_EQ(LineOf(LastDialog(), 1),
                test.command == kCmdLobbyFloors ? "Sorry! Quib can only change" : "Sorry! Quib can't change");
            // The corridor size refusal leaves the open list as it was.
            if (test.command == kCmdCorridorSize) {
                EXPECT_NE(m_panel.openList, nullptr);
            }
        }
        // Each case is cleared before the next: the list is closed and all dialogs are marked for
        // deletion, so LastDialog finds only the new one.
        m_panel.CloseList();
        for (zoltDialog* dialog : Controls<zoltDialog>())
            dialog->pendingDelete = true;
    }
}

TEST_F(PanelCommandsTest, ChosenItemsAreAppliedAndTheListStaysOpen)
{
    struct Case {
        int data;
        std::vector<Received> sent;
    };
    // States 3 and 4 let the two-floor lobby items (137, 138) through their memory check.
    m_owner.states[3] = true;
    m_owner.states[4] = true;
    // Item data maps by range: 96 to 100 are carpets 0 to 4 and 101 to 105 walls 0 to 4. 136 to
    // 138 are display 4 to 6, and 139 to 142 are viewports 3 down to 0. 146 to 163 are tutorial
    // pages, whose numbers are not spaced evenly.
    const Case cases[] {
        { 96, { { CMDMSG_SET_CARPET, 0, nullptr } } },
        { 100, { { CMDMSG_SET_CARPET, 4, nullptr } } },
        { 101, { { CMDMSG_SET_WALL, 0, nullptr } } },
        { 105, { { CMDMSG_SET_WALL, 4, nullptr } } },
        { 136, { { CMDMSG_DISPLAY, 4, nullptr } } },
        { 137, { { CMDMSG_DISPLAY, 5, nullptr } } },
        { 138, { { CMDMSG_DISPLAY, 6, nullptr } } },
        { 139, { { CMDMSG_SET_VIEWPORT, 3, nullptr } } },
        { 142, { { CMDMSG_SET_VIEWPORT, 0, nullptr } } },
        { 146, { { CMDMSG_SHOW_TUTORIAL_PAGE, 2, nullptr } } },
        { 158, { { CMDMSG_SHOW_TUTORIAL_PAGE, 34, nullptr } } },
        { 163, { { CMDMSG_SHOW_TUTORIAL_PAGE, 45, nullptr } } },
    };
    Click(8, kCmdCarpets);
    auto* list = m_panel.openList;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.data);
        m_owner.received.clear();
        m_panel.MessagePump(CMDMSG_LIST_SELECT, test.data, list);
        EXPECT_EQ(m_owner.received, test.sent);
        EXPECT_EQ(m_panel.openList, list);
    }

    // The corridor sizes go into the configuration.
    const int batch = zoltConfig.CorridorBatchSize();
    // 143 to 145 set batch sizes 1 to 3 (data - 142). zoltConfig is shared state, so the old size
    // is put back afterwards.
    for (int data : { 143, 144, 145 }) {
        m_panel.MessagePump(CMDMSG_LIST_SELECT, data, list);
        EXPECT_EQ(zoltConfig.CorridorBatchSize(), data - 142);
    }
    zoltConfig.SetCorridorBatchSize(batch);
}

TEST_F(PanelCommandsTest, TwoFloorLobbiesNeedTheTextureMemory)
{
    // For each two-floor item, both a false answer and no answer give the item's own notice and
    // send no display message. OK then closes the notice.
    for (int data : { 137, 138 }) {
        for (std::optional<bool> enough : { std::optional<bool>(false), std::optional<bool>() }) {
            SCOPED_TRACE(data);
            m_owner.states.clear();
            if (enough)
                m_owner.states[data == 137 ? 3 : 4] = *enough;
            m_owner.received.clear();
            m_panel.MessagePump(CMDMSG_LIST_SELECT, data, nullptr);
            EXPECT_EQ(m_owner.Count(CMDMSG_DISPLAY), 0);
            ASSERT_NE(LastDialog(), nullptr);
            EXPECT_EQ(LastDialog()->Kind(), data == 137 ? DIALOG_LOBBY2E_NO : DIALOG_LOBBY2F_NO);
            Answer(LastDialog(), CMDMSG_DLG_MESSAGE, CMDDATA_OK);
            EXPECT_EQ(LastDialog(), nullptr);
        }
    }
}

TEST_F(PanelCommandsTest, PointedItemsShowTheirSwatch)
{
    Click(8, kCmdCarpets);
    const struct {
        int data;
        int frame;
    } cases[] { { 96, 0 }, { 99, 3 }, { 103, 2 }, { 106, 0 }, { 117, 11 }, { 118, 0 }, { 135, 17 }, { 146, 0 },
        { 163, 17 } };
    for (const auto& test : cases) {
        m_panel.MessagePump(CMDMSG_LIST_HOVER, test.data, m_panel.openList);
        EXPECT_EQ(m_panel.display.swatchFrame, test.frame) << test.data;
    }
    // The lobby, screen and corridor items have no swatch.
    for (int data : { 136, 140, 145 }) {
        m_panel.MessagePump(CMDMSG_LIST_HOVER, data, m_panel.openList);
        EXPECT_EQ(m_panel.display.swatchFrame, 17) << data;
    }
}

TEST_F(PanelCommandsTest, CommandsThatAnswerAtOnce)
{
    struct Case {
        int page;
        int command;
        std::vector<Received> sent;
        bool litAfter;
    };
    // Help buttons send their own tooltip numbers; command 99 is handled by no part of the panel,
    // so its button only goes out.
    const Case cases[] {
        { 9, kCmdExit, { { CMDMSG_EXIT, 0, nullptr } }, false },
        { 9, kCmdHelpOptions, { { CMDMSG_TOOLTIP, 27, nullptr } }, false },
        { 1, 38, { { CMDMSG_TOOLTIP, 8, nullptr } }, false },
        { 2, 39, { { CMDMSG_TOOLTIP, 12, nullptr } }, false },
        { 4, 40, { { CMDMSG_TOOLTIP, 17, nullptr } }, false },
        { 8, 41, { { CMDMSG_TOOLTIP, 20, nullptr } }, false },
        { 11, 42, { { CMDMSG_TOOLTIP, 33, nullptr } }, false },
        { 13, 43, { { CMDMSG_TOOLTIP, 37, nullptr } }, false },
        { 14, 44, { { CMDMSG_TOOLTIP, 41, nullptr } }, false },
        { 17, 45, { { CMDMSG_TOOLTIP, 47, nullptr } }, false },
        { 6, 81, { { CMDMSG_TOOLTIP, 73, nullptr } }, false },
        { 10, kCmdUserLevel, { { CMDMSG_SHOW_SKILLMODE, 0, nullptr } }, false },
        { 6, 99, {}, false }, // no command of the panel's: the button only goes out
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        m_owner.received.clear();
        auto* button = Click(test.page, test.command);
        EXPECT_EQ(m_owner.received, test.sent);
        EXPECT_EQ(button->lit, test.litAfter);
    }
}

TEST_F(PanelCommandsTest, DisplayAndGoStartWaitBeforeTheButtonGoesOut)
{
    for (int command : { kCmdBrighter, kCmdDarker }) {
        m_owner.received.clear();
        auto* button = Click(6, command);
        EXPECT_EQ(m_owner.received, (std::vector<Received> { { CMDMSG_DISPLAY, command == kCmdBrighter ? 1 : 2, nullptr } }));
        // Fifteen ticks are not yet enough for the display buttons to go out; only running to idle
        // puts them out.
        for (int tick = 0; tick < 15; ++tick)
            Tick();
        EXPECT_TRUE(button->lit);
        RunToIdle();
        EXPECT_FALSE(button->lit);
    }

    m_owner.received.clear();
    auto* start = Click(9, kCmdGoStart);
    // Go-start is sent on the second tick, not at the click or on the first tick, and its button
    // is out by the third.
    Tick();
    EXPECT_EQ(m_owner.Count(CMDMSG_GO_START), 0);
    Tick();
    EXPECT_EQ(m_owner.Count(CMDMSG_GO_START), 1);
    Tick();
    EXPECT_FALSE(start->lit);
}

TEST_F(PanelCommandsTest, TheFrameRateButtonPostsItsState)
{
    // The button starts lit (the rate is shown); each click posts its new state.
    for (int expected : { 0, 1 }) {
        TheEventSlot().Clear();
        Click(9, kCmdFrameRate);
        EXPECT_EQ(TheEventSlot().type, kEventFrameRate);
        EXPECT_EQ(TheEventSlot().data, expected);
    }
    TheEventSlot().Clear();
}

TEST_F(PanelCommandsTest, ResetAsksFirstAndOnlyOkResets)
{
    for (int answer : { CMDDATA_CANCEL, CMDDATA_OK }) {
        SCOPED_TRACE(answer);
        Click(10, kCmdTutorials);
        m_owner.received.clear();
        // Reset closes the tutorials list and puts its button out before asking.
        auto* reset = Click(10, kCmdReset);
        EXPECT_TRUE(reset->lit);
        EXPECT_EQ(m_panel.openList, nullptr);
        EXPECT_FALSE(m_panel.GetCurrentPage()->IsButtonLit(kCmdTutorials));
        zoltDialog* question = LastDialog();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->Kind(), DIALOG_RESET);
        Answer(question, CMDMSG_DLG_RESET, answer);
        // Only OK sends the reset, but either answer closes the question and puts the button out.
        EXPECT_EQ(m_owner.Count(CMDMSG_RESET), answer == CMDDATA_OK ? 1 : 0);
        EXPECT_TRUE(question->pendingDelete);
        EXPECT_FALSE(reset->lit);
    }
}

TEST_F(PanelCommandsTest, WindowsQuestionsAskWhenLitAndActOnYes)
{
    struct Case {
        int command;
        const char* line3;
        int reply;
        int data;
        std::vector<Launched> launched;
        std::vector<int> sent;
    };
    // Desktop's Yes sends the owner a display message and launches nothing. WinTips and Calculator
    // launch their programs without closing the panel (close is false).
    const Case cases[] {
        { kCmdDesktop, "to the Windows Desktop now?", CMDMSG_DLG_DESKTOP, CMDDATA_YES, {}, { CMDMSG_DISPLAY } },
        { kCmdDesktop, "to the Windows Desktop now?", CMDMSG_DLG_DESKTOP, CMDDATA_NO, {}, {} },
        // This system reports itself as Windows 4.10, which has the welcome tour.
        { kCmdWinTips, "Wintips now?", CMDMSG_DLG_WINTIPS, CMDDATA_YES, { { "welcome", "", false } }, {} },
        { kCmdCalculator, "Windows Calculator now?", CMDMSG_DLG_CALCULATOR, CMDDATA_YES, { { "calc", "", false } }, {} },
        { kCmdCalculator, "Windows Calculator now?", CMDMSG_DLG_CALCULATOR, CMDDATA_NO, {}, {} },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.command) + " " + std::to_string(test.data));
        m_launched.clear();
        m_owner.received.clear();
        auto* button = Click(17, test.command);
        EXPECT_TRUE(button->lit);
        // While a question is open the panel stops taking input and shows the strip; the answer
        // brings both back.
        EXPECT_FALSE(m_panel.interactive);
        EXPECT_TRUE(m_panel.lcdStrip.Shown());
        zoltDialog* question = LastDialog();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->Kind(), DIALOG_YESNO);
        EXPECT_EQ(LineOf(question, 2), test.line3);
        Answer(question, test.reply, test.data);
        EXPECT_EQ(m_launched, test.launched);
        EXPECT_EQ(OwnerMessages(), test.sent);
        EXPECT_FALSE(button->lit);
        EXPECT_TRUE(m_panel.interactive);
        EXPECT_FALSE(m_panel.lcdStrip.Shown());
        EXPECT_TRUE(question->pendingDelete);
    }

    // Pressed while lit (it goes out): no question.
    auto* button = Click(17, kCmdCalculator);
    Answer(LastDialog(), CMDMSG_DLG_CALCULATOR, CMDDATA_NO);
    button->SetState(true);
    const auto before = Controls<zoltDialog>().size();
    Click(17, kCmdCalculator);
    EXPECT_EQ(Controls<zoltDialog>().size(), before);
}

TEST_F(PanelCommandsTest, AFailedLaunchSaysSorry)
{
    m_launchWorks = false;
    Click(17, kCmdCalculator);
    // The launch hook returns false here, so the Yes opens a four-line sorry notice naming the
    // program.
    Answer(LastDialog(), CMDMSG_DLG_CALCULATOR, CMDDATA_YES);
    ASSERT_NE(LastDialog(), nullptr);
    EXPECT_EQ(LastDialog()->Kind(), DIALOG_SORRY);
    // The notice names the program and why.
    const std::vector<std::string> calculator { "Sorry! Quib couldn't start", "Windows Calculator.",
        "The program cannot start", "on this computer." };
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(LastDialog()->Line(line).value_or(""), calculator[std::size_t(line)]);
    Answer(LastDialog(), CMDMSG_DLG_MESSAGE, CMDDATA_OK);

    Click(9, kCmdFeedback);
    Answer(LastDialog(), CMDMSG_DLG_HANDOVER, CMDDATA_YES);
    // The launch is tried, with close set, before the sorry notice replaces the hand-over.
    EXPECT_EQ(m_launched.back(), (Launched { "..\\Feedback\\Feedback.exe", "", true }));
    ASSERT_NE(LastDialog(), nullptr);
    EXPECT_EQ(LastDialog()->Kind(), DIALOG_SORRY);
    EXPECT_EQ(LastDialog()->Line(1).value_or(""), "Feedback.");
}

TEST_F(PanelCommandsTest, TheHandOverMarkerIsThereAsSoonAsTheExplorerQuestionShows)
{
    const auto tarvik = m_temp.Path() / "C" / "Program Files" / "Tarvik";
    const auto marker = tarvik / "Common Files" / "Share.txt";

    // Without the explorer: its notice, and no marker.
    auto* button = Click(9, kCmdExplorer);
    ASSERT_NE(LastDialog(), nullptr);
    EXPECT_EQ(LastDialog()->Kind(), DIALOG_KRNOTFOUND);
    Answer(LastDialog(), CMDMSG_DLG_MESSAGE, CMDDATA_OK);
    EXPECT_FALSE(button->lit);
    EXPECT_FALSE(std::filesystem::exists(marker));

    // The explorer as make run stages it: named as the build names it, without ".exe".
    m_drive.MakeFile("Program Files\\Tarvik\\Korrel\\Korrel");
    for (int answer : { CMDDATA_NO, CMDDATA_YES }) {
        SCOPED_TRACE(answer);
        std::filesystem::remove(marker);
        m_launched.clear();
        Click(9, kCmdExplorer);
        zoltDialog* question = LastDialog();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->Kind(), DIALOG_YESNO);
        EXPECT_EQ(LineOf(question, 0), "Korrel makes it easy");
        // The empty marker is written when the question opens, before any answer, and it stays
        // after No as well as Yes.
        EXPECT_TRUE(std::filesystem::exists(marker));
        EXPECT_EQ(std::filesystem::file_size(marker), 0u);
        Answer(question, CMDMSG_DLG_HANDOVER, answer);
        // The marker stays for the program's exit to remove, also after No.
        EXPECT_TRUE(std::filesystem::exists(marker));
        if (answer == CMDDATA_YES)
            EXPECT_EQ(m_launched, (std::vector<Launched> { { "..\\Korrel\\Korrel.exe", "", true } }));
        else
            EXPECT_TRUE(m_launched.empty());
    }
}

TEST_F(PanelCommandsTest, ThePreviewerGetsTheTreeWrittenBeforeTheQuestion)
{
    m_drive.MakeFile("Work\\a.txt");
    FileSystemRoot& root = m_drive.Root();
    const auto copy = m_temp.Path() / "C" / "Program Files" / "Tarvik" / "Common Files" / "FileSystem.zydb";

    Click(9, kCmdPreviewer);
    // The database copy exists, at the size of the root's database bytes, before the question is
    // answered. No launches nothing; Yes launches the previewer without closing the panel.
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(std::filesystem::file_size(copy), root.DatabaseBytes().size());
    zoltDialog* question = LastDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(LineOf(question, 0), "The Pixmill");

    Answer(question, CMDMSG_DLG_PIXMILL, CMDDATA_NO);
    EXPECT_TRUE(m_launched.empty());
    Click(9, kCmdPreviewer);
    Answer(LastDialog(), CMDMSG_DLG_PIXMILL, CMDDATA_YES);
    EXPECT_EQ(m_launched, (std::vector<Launched> { { "..\\Pixmill\\Pixmill.exe", "", false } }));
}

TEST_F(PanelCommandsTest, UndoPutsBackTheLastOperationAndShowsTheCorridorFromItsStart)
{
    m_drive.MakeFile("Work\\a.txt");
    m_drive.MakeFile("Other\\keep.txt");
    m_drive.Root();
    CFileElement* work = m_drive.Find("C:\\Work");
    ASSERT_NE(work, nullptr);

    // Nothing to undo: the button only goes out.
    while (CanUndoFileOperation())
        UndoFileOperation(nullptr);
    auto* undo = Click(14, kCmdUndo);
    EXPECT_FALSE(undo->lit);
    EXPECT_TRUE(m_owner.received.empty());

    int answer = 1;
    // The copy is done inside one group so that a single undo takes it back.
    BeginFileOperationGroup(1);
    ASSERT_NE(work->CopyHere(&answer, "C:\\Other\\keep.txt", 0, 0), nullptr);
    EndFileOperationGroup();
    const auto copied = m_temp.Path() / "C" / "Work" / "keep.txt";
    ASSERT_TRUE(std::filesystem::exists(copied));
    ASSERT_TRUE(CanUndoFileOperation());

    m_inCorridor = true;
    m_browser.corridor.key = work->GetKey();
    m_journal.Clear();
    undo = Click(14, kCmdUndo);
    EXPECT_FALSE(std::filesystem::exists(copied));
    EXPECT_FALSE(undo->lit);
    // With the corridor of the changed folder showing, undo rebuilds it from its start (-1) and
    // moves the user there. The owner then gets a refresh and a direction message, in that order.
    EXPECT_EQ(m_journal.lines, (std::vector<std::string> { "browser.RebuildCorridor " + std::to_string(work->GetKey()) + " -1", "browser.MoveUserToElement -1" }));
    ASSERT_EQ(OwnerMessages(), (std::vector<int> { CMDMSG_REFRESH, CMDMSG_USER_SET_DIRECTION }));
}

TEST_F(PanelCommandsTest, TheInclusionListIsOpenedAndItsOkRebuildsTheCorridor)
{
    m_drive.Root();
    auto* button = Click(2, kCmdInclusion);
    // The inclusion button goes out at once; the dialog it opens stays as the only one of its
    // kind.
    EXPECT_FALSE(button->lit);
    auto dialogs = Controls<zoltInclusionDialog>();
    ASSERT_EQ(dialogs.size(), 1u);

    m_inCorridor = true;
    for (int answer : { CMDDATA_CANCEL, CMDDATA_OK }) {
        m_journal.Clear();
        m_owner.received.clear();
        m_panel.MessagePump(CMDMSG_DLG_INCLUSION, answer, dialogs[0]);
        EXPECT_TRUE(dialogs[0]->pendingDelete);
        // Both answers close the dialog; only OK refreshes the owner and rebuilds the current
        // corridor.
        EXPECT_EQ(m_owner.Count(CMDMSG_REFRESH), answer == CMDDATA_OK ? 1 : 0);
        EXPECT_EQ(m_journal.Has("browser.RebuildCurrentCorridor"), answer == CMDDATA_OK);
    }
}

TEST_F(PanelCommandsTest, PassedOnMessagesAndTheLowDiskNotice)
{
    LONG key = 5;
    m_panel.MessagePump(CMDMSG_SHOW_LABEL, 9, &key);
    m_panel.MessagePump(CMDMSG_SHOW_TUTORIAL, 12, &key);
    // Both messages reach the owner with the same pointer. The label's data arrives as 0, while
    // the tutorial's 12 is kept.
    EXPECT_EQ(m_owner.received,
        (std::vector<Received> { { CMDMSG_SHOW_LABEL, 0, &key }, { CMDMSG_SHOW_TUTORIAL, 12, &key } }));

    m_panel.MessagePump(CMDMSG_DISK_LOW, 0, nullptr);
    ASSERT_NE(LastDialog(), nullptr);
    EXPECT_EQ(LastDialog()->Kind(), DIALOG_DISKLOW);
    Answer(LastDialog(), CMDMSG_DLG_MESSAGE, CMDDATA_OK);
    // The low-disk notice is a dialog like any other: OK removes it and leaves no dialog open.
    EXPECT_TRUE(Controls<zoltDialog>().empty());
}

TEST_F(PanelCommandsTest, ThePosterPickOpensTheListOfItsFormAndTheChoiceHangsOnIt)
{
    auto* posters = Click(8, kCmdPosters);
    EXPECT_TRUE(posters->lit);
    EXPECT_TRUE(m_panel.poster.posterPickMode);
    // The poster button starts a pick: the panel waits with a prompt on the strip until a poster
    // is clicked.
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::WaitForPosterPick);
    EXPECT_EQ(m_panel.lcdStrip.Text(), "Please click on a poster. ");

    // The pick (a portrait poster) ends the wait, and its list opens.
    m_panel.poster.posterPickMode = false;
    m_panel.poster.posterLandscape = false;
    Tick();
    ASSERT_NE(m_panel.openList, nullptr);
    EXPECT_EQ(m_panel.openList->ListId(), 3);
    EXPECT_EQ(m_panel.openList->ItemCount(), 18);
    EXPECT_FALSE(m_panel.openList->Item(0)->Text().empty());

    // Escape while it waits ends the pick with nothing chosen.
    m_panel.CloseList();
    bool escape = false;
    // The hook lets the test press Escape between ticks: a tick without it keeps waiting, and one
    // with it ends the pick, puts the button out and hides the strip.
    m_panel.hooks.escapePressed = [&escape] { return escape; };
    posters = Click(8, kCmdPosters);
    ASSERT_TRUE(m_panel.poster.posterPickMode);
    Tick();
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::WaitForPosterPick);
    escape = true;
    Tick();
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::Idle);
    EXPECT_FALSE(m_panel.poster.posterPickMode);
    EXPECT_FALSE(m_panel.lcdStrip.Shown());
    EXPECT_FALSE(posters->lit);
    EXPECT_EQ(m_panel.openList, nullptr);
    escape = false;

    // Pressed again while it waits: the pick is off.
    Click(8, kCmdPosters);
    ASSERT_TRUE(m_panel.poster.posterPickMode);
    // A second press during the wait cancels the pick as Escape does, with no list opened.
    Click(8, kCmdPosters);
    EXPECT_FALSE(m_panel.poster.posterPickMode);
    EXPECT_EQ(m_panel.machine.PendingState(), PanelState::Idle);
    EXPECT_EQ(m_panel.openList, nullptr);
}

}
}
