/*
 * Drives the shell's dialog box through its public calls against a recording owner, a controllable
 * clock and the fixture's sprite and picture lists. Each kind is created from a table of expected
 * buttons, text field and text drawing, then one button is clicked and the reply is read only
 * after the tick that follows the 250 ms delay. Helpers turn the dialog's child list into a
 * vector, filter the sprite buttons out of it, and read the log written into the fixture's
 * temporary folder. Further tests cover fixed lines, centring with -1, creation without art,
 * typing, focus, caret blinking, the log, and pictures saved for viewing.
 */
#include "ShellFixture.h"

#include "zolt/shell/Dialog.h"
#include "zolt/shell/TextField.h"

#include "zolt/world/SpriteButton.h"

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace zolt::test {
namespace {

// The constructor adds the dialog art, so every test starts with the dialog sprites in m_sprites.
// m_owner records every message a dialog sends, so tests can count them by command.
class DialogTest : public ShellTest {
protected:
    DialogTest() { AddDialogArt(); }
    // Unlinks the named sprite from the list before deleting it, so the list never holds a freed
    // pointer. The dialog's later lookup of that name then finds nothing.
    void DropSprite(const char* name)
    {
        rtzySprite* sprite = m_sprites.Find(name);
        m_sprites.Remove(sprite);
        delete sprite;
    }

    // GetNext returns the element at pos and advances pos, which becomes nullptr after the tail.
    // The vector therefore keeps list order, and the button-order and "field last" checks rely on
    // that order.
    static std::vector<zoltControl*> ChildrenOf(const zoltDialog& dialog)
    {
        std::vector<zoltControl*> children;
        POSITION pos = dialog.Children().GetHeadPosition();
        while (pos != nullptr)
            children.push_back(static_cast<zoltControl*>(dialog.Children().GetNext(pos)));
        return children;
    }
    // Keeps list order, so index i lines up with the i-th button in the expectation table. The
    // static_cast relies on the controlType check just before it.
    static std::vector<zoltSpriteButton*> ButtonsOf(const zoltDialog& dialog)
    {
        std::vector<zoltSpriteButton*> buttons;
        for (auto* child : ChildrenOf(dialog))
            if (child->controlType == kControlSpriteButton)
                buttons.push_back(static_cast<zoltSpriteButton*>(child));
        return buttons;
    }
    // Binary mode keeps the "\r\n" line ends that the log test searches for. If the file cannot be
    // opened, the stream is empty and so is the returned text.
    std::string LogText() const
    {
        std::ifstream log(m_temp.Path() / "zolt.log", std::ios::binary);
        std::stringstream text;
        text << log.rdbuf();
        return text.str();
    }

    // Collects (command, data, sender) triples from every dialog made in a test; rounds clear it
    // so that counts cover one dialog only.
    RecordingTarget m_owner;
};

// The reply command each dialog is asked to send. It is kept apart from the shell's own commands
// so that Count(kReply) sees only answers.
constexpr int kReply = 99;
// The kinds built with a text field. Only these are expected to suspend movement when created and
// resume it when deleted.
const std::set<int> kTypeIns { 3, 6, 11, 12, 13, 14 };

TEST_F(DialogTest, EveryKindOpensRepliesAndBalancesSuspendAndResume)
{
    // One row per dialog kind. Button positions are relative to the dialog's origin.
    struct Expected {
        int kind;
        std::vector<std::array<int, 3>> buttons; // data, x, y
        int fieldX, fieldY; // -1: no field
        bool drawText;
    };
    const int OK = CMDDATA_OK, CANCEL = CMDDATA_CANCEL, YES = CMDDATA_YES, NO = CMDDATA_NO;
    // Kinds 0 to 29 except 25. Kind 25 is tested apart, as a kind with nothing to build.
    const std::vector<Expected> table {
        { 0, { { OK, 71, 67 } }, -1, -1, true },
        { 1, { { OK, 22, 69 }, { CANCEL, 121, 69 } }, -1, -1, true },
        { 2, { { YES, 22, 69 }, { NO, 121, 69 } }, -1, -1, true },
        { 3, { { OK, 22, 69 }, { CANCEL, 121, 69 } }, 58, 37, true },
        { 4, { { OK, 71, 67 } }, -1, -1, false },
        { 5, { { OK, 220, 38 } }, -1, -1, true },
        { 6, { { CMDDATA_BEGINNER, 16, 209 }, { CMDDATA_POWER_USER, 165, 209 } }, 57, 52, false },
        { 7, { { OK, 96, 244 } }, -1, -1, false },
        { 8, { { YES, 46, 179 }, { NO, 145, 179 } }, -1, -1, false },
        { 9, { { YES, 20, 184 }, { NO, 193, 184 } }, -1, -1, false },
        { 10, { { OK, 165, 70 } }, -1, -1, false },
        { 11, { { OK, 13, 265 }, { CANCEL, 257, 265 } }, 13, 241, false },
        { 12, { { OK, 13, 279 }, { CANCEL, 280, 279 } }, 13, 255, false },
        { 13, { { OK, 14, 262 }, { CANCEL, 136, 262 } }, 14, 234, false },
        { 14, { { OK, 13, 265 }, { CANCEL, 257, 265 } }, 13, 241, false },
        { 15, { { OK, 71, 67 } }, -1, -1, true },
        { 16, { { YES, 22, 69 }, { NO, 121, 69 } }, -1, -1, true },
        { 17, {}, -1, -1, true },
        { 18, { { OK, 113, 89 } }, -1, -1, false },
        { 19, { { OK, 122, 89 } }, -1, -1, false },
        { 20, { { OK, 113, 89 } }, -1, -1, false },
        { 21, { { OK, 56, 89 }, { CANCEL, 187, 89 } }, -1, -1, false },
        { 22, {}, -1, -1, false },
        { 23, {}, -1, -1, false },
        { 24, { { OK, 56, 199 } }, -1, -1, false },
        { 26, { { YES, 205, 118 }, { NO, 280, 118 } }, -1, -1, false },
        { 27, { { OK, 207, 87 } }, -1, -1, false },
        { 28, { { OK, 115, 366 } }, -1, -1, true },
        { 29, { { OK, 71, 184 } }, -1, -1, true },
    };
    // 30 kinds minus kind 25 gives 29 rows. This catches a row dropped or duplicated by accident.
    ASSERT_EQ(table.size(), 29u);
    for (const auto& expected : table) {
        SCOPED_TRACE("kind " + std::to_string(expected.kind));
        // Each button in turn, the dialog made afresh for each.
        const std::size_t rounds = std::max<std::size_t>(1, expected.buttons.size());
        for (std::size_t pressed = 0; pressed < rounds; ++pressed) {
            // Cleared before each new dialog, so each count below sees only this round's messages.
            m_owner.received.clear();
            auto* dialog = new zoltDialog;
            // -1 for both positions asks for centring. Four lines are passed so that every kind
            // has text to place.
            ASSERT_EQ(dialog->Create(&m_owner, kReply, expected.kind, -1, -1, "one", "two", "three", "four"), 1);
            const bool typeIn = kTypeIns.count(expected.kind) == 1;
            // Creating a type-in kind sends exactly one suspend; no other kind sends any.
            EXPECT_EQ(m_owner.Count(CMDMSG_SUSPEND_MOVEMENT), typeIn ? 1 : 0);
            EXPECT_GT(dialog->Width(), 0);
            // Centring is on the 640 by 480 screen: X = 320 - Width / 2 and Y = 240 - Height / 2,
            // with integer halves.
            EXPECT_EQ(dialog->X(), 320 - dialog->Width() / 2);
            EXPECT_EQ(dialog->Y(), 240 - dialog->Height() / 2);
            EXPECT_EQ(dialog->DrawsText(), expected.drawText);

            const auto buttons = ButtonsOf(*dialog);
            ASSERT_EQ(buttons.size(), expected.buttons.size());
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_EQ(buttons[i]->data, expected.buttons[i][0]);
                EXPECT_EQ(buttons[i]->x, expected.buttons[i][1]);
                EXPECT_EQ(buttons[i]->y, expected.buttons[i][2]);
                // An unpressed button shows the frame that DialogButtonFrame gives for its data. A
                // press shows the next frame.
                EXPECT_EQ(buttons[i]->currentFrame, DialogButtonFrame(expected.buttons[i][0]));
                EXPECT_TRUE(buttons[i]->transparent);
            }
            EXPECT_EQ(dialog->HasTextField(), expected.fieldX >= 0);
            if (expected.fieldX >= 0) {
                ASSERT_NE(dialog->TextField(), nullptr);
                // The field is added after every button, so it is the last child.
                EXPECT_EQ(ChildrenOf(*dialog).back(), dialog->TextField()) << "after the buttons";
                EXPECT_EQ(dialog->TextField()->X(), expected.fieldX);
                EXPECT_EQ(dialog->TextField()->Y(), expected.fieldY);
                EXPECT_TRUE(dialog->TextField()->IsFocused());
            }

            if (!buttons.empty()) {
                // A click lights the button; its answer comes 250 ms later, from the tick.
                auto* button = buttons[pressed];
                // Clicks are in screen coordinates: the dialog's origin plus the button's offset,
                // plus 5 to land inside the button.
                const int x = dialog->X() + button->x + 5;
                const int y = dialog->Y() + button->y + 5;
                EXPECT_TRUE(dialog->OnLButtonDown(0, x, y, 0, 0));
                EXPECT_EQ(button->currentFrame, DialogButtonFrame(button->data) + 1);
                // The answer is due at exactly 250 ms. After 249 ms a tick sends nothing; one more
                // millisecond and a tick sends it, once.
                m_clock.Advance(249);
                dialog->Tick();
                EXPECT_EQ(m_owner.Count(kReply), 0);
                m_clock.Advance(1);
                dialog->Tick();
                EXPECT_EQ(m_owner.Count(kReply), 1);
                // The reply carries the pressed button's data and the dialog as sender.
                EXPECT_EQ(m_owner.received.back(), (Received { kReply, button->data, dialog }));
                EXPECT_EQ(m_owner.Count(CMDMSG_DLG_BUTTON), 0) << "the buttons' own message stays inside";
                // ResetButtons returns the lit button to its unpressed frame.
                dialog->ResetButtons();
                EXPECT_EQ(button->currentFrame, DialogButtonFrame(button->data));
            }
            delete dialog;
            // Deleting a type-in kind sends the one resume that balances its suspend. Other kinds
            // send neither.
            EXPECT_EQ(m_owner.Count(CMDMSG_RESUME_MOVEMENT), typeIn ? 1 : 0);
        }
    }
}

TEST_F(DialogTest, FixedLinesReplaceOnlyTheirOwnLinesAndAbsentLinesStayAbsent)
{
    zoltDialog power;
    power.Create(&m_owner, kReply, DIALOG_POWERUSER, 10, 10, "first", "second", nullptr, "fourth");
    EXPECT_EQ(power.Line(0), "first");
    EXPECT_EQ(power.Line(1), "You're a Power User! This");
    EXPECT_EQ(power.Line(2), "shortcut is just for beginners.");
    EXPECT_EQ(power.Line(3), "fourth");
    zoltDialog leave;
    leave.Create(&m_owner, kReply, DIALOG_LEAVE, 10, 10, nullptr);
    EXPECT_FALSE(leave.Line(0).has_value());
    EXPECT_EQ(leave.Line(1), "You are about to leave the");
    EXPECT_EQ(leave.Line(2), "safety of Quib Zolt.");
    EXPECT_EQ(leave.Line(3), "Are you sure you want to continue?");
}

TEST_F(DialogTest, MinusOneCentresEachAxisWithItsHalvesTruncated)
{
    // Replaces the background with a 300 by 101 sprite, so that both halves of the size are known.
    DropSprite("DialogGenericBack.bmp");
    AddSprite("DialogGenericBack.bmp", 300, 101);
    zoltDialog both;
    both.Create(&m_owner, kReply, DIALOG_GENERIC, -1, -1);
    // X = 320 - 300 / 2 = 170, and Y = 240 - 101 / 2 = 240 - 50 = 190. The half height is
    // truncated.
    EXPECT_EQ(both.X(), 170);
    EXPECT_EQ(both.Y(), 190);
    zoltDialog across;
    // -1 centres only the axis it is given for; the 12 for Y is kept as passed.
    across.Create(&m_owner, kReply, DIALOG_GENERIC, -1, 12);
    EXPECT_EQ(across.X(), 170);
    EXPECT_EQ(across.Y(), 12);
    // The hit box includes both ends: 170 + 300 = 470 hits and 471 misses. In y, 113 is 12 + 101,
    // which is also included.
    EXPECT_TRUE(across.HitTest(470, 113, 0, 0)) << "both ends included";
    EXPECT_FALSE(across.HitTest(471, 113, 0, 0));
}

TEST_F(DialogTest, ADialogWithoutItsPictureAnswersNoAtOnceInsteadOfLeavingItsOwnerWaiting)
{
    struct Case {
        int kind;
        int answer; // 0: none
    };
    const Case cases[] = {
        { DIALOG_GENERIC, CMDDATA_OK },
        { DIALOG_OKCANCEL, CMDDATA_CANCEL },
        { DIALOG_YESNO, CMDDATA_NO },
        { DIALOG_TYPEIN, CMDDATA_CANCEL },
        { DIALOG_SKILLMODE, CMDDATA_BEGINNER },
        { DIALOG_E_STOP, CMDDATA_NO },
        { DIALOG_RESET, CMDDATA_CANCEL },
        { DIALOG_EXIT, CMDDATA_NO },
        { DIALOG_DBUPDATE, 0 },
    };
    // Empties both the sprite and the picture lists, so no kind finds its art.
    m_sprites.DeleteAll();
    m_dibs.DeleteAll();
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        m_owner.received.clear();
        auto* dialog = new zoltDialog;
        // Without art, Create returns 0 but keeps the given position. It has zero width and no
        // children, so it neither hits nor takes a click.
        EXPECT_EQ(dialog->Create(&m_owner, kReply, c.kind, 5, 6, "a"), 0);
        EXPECT_EQ(dialog->X(), 5);
        EXPECT_EQ(dialog->Y(), 6);
        EXPECT_EQ(dialog->Width(), 0);
        EXPECT_TRUE(dialog->Children().IsEmpty());
        EXPECT_FALSE(dialog->HitTest(5, 6, 0, 0));
        EXPECT_FALSE(dialog->OnLButtonDown(0, 5, 6, 0, 0));
        EXPECT_TRUE(m_owner.received.empty()) << "nothing during its opener's own call";
        // Its opener puts it among the controls; the first tick answers.
        dialog->Tick();
        dialog->Tick();
        // DIALOG_DBUPDATE has no answer to give and stays silent.
        if (c.answer != 0)
            EXPECT_EQ(m_owner.received, (std::vector<Received> { { kReply, c.answer, dialog } }));
        else
            EXPECT_TRUE(m_owner.received.empty());
        delete dialog;
        // A dialog that failed to build never suspended movement, so it has nothing to resume
        // either.
        EXPECT_EQ(m_owner.Count(CMDMSG_SUSPEND_MOVEMENT), m_owner.Count(CMDMSG_RESUME_MOVEMENT));
        EXPECT_EQ(m_owner.Count(CMDMSG_RESUME_MOVEMENT), 0);
    }

    zoltDialog unknown;
    // Kind 25 is built with no art and no size. Create still returns 1, and the dialog takes no
    // hits.
    EXPECT_EQ(unknown.Create(&m_owner, kReply, 25, 5, 6), 1) << "no kind 25";
    EXPECT_EQ(unknown.Width(), 0);
    EXPECT_FALSE(unknown.HitTest(5, 6, 0, 0));
}

TEST_F(DialogTest, TheTextFieldTakesNameCharactersUpToItsWidth)
{
    zoltDialog dialog;
    // DIALOG_NEWFOLDER has a focused field, so characters go to it.
    ASSERT_EQ(dialog.Create(&m_owner, kReply, DIALOG_NEWFOLDER, 0, 0), 1);
    // Backspace is left to the field's key handling (and Enter to the box, which it confirms).
    EXPECT_FALSE(dialog.OnChar(8u, 1, 0));
    // Every other character stays as typed, those no name may hold too: the name's owner refuses
    // such a name with a word instead of its changing here without one.
    for (unsigned int taken : { unsigned('a'), unsigned('/'), unsigned('\\'), unsigned('*'), unsigned(':'),
             unsigned(';'), unsigned('?') })
        EXPECT_TRUE(dialog.OnChar(taken, 1, 0)) << taken;
    CString typed;
    // Characters that file names cannot hold are kept as typed.
    dialog.GetText(typed);
    EXPECT_STREQ(typed, "a/\\*:;?");
    // Empties the field directly, so the next checks start from nothing.
    dialog.TextField()->SetText("");
    for (unsigned int taken : { unsigned('a'), unsigned(' '), unsigned('.'), unsigned('B'), 0xE9u })
        EXPECT_TRUE(dialog.OnChar(taken, 1, 0)) << taken;
    CString text;
    dialog.GetText(text);
    // GetText returns the field's bytes, so 0xE9 appears as a multibyte sequence. The two
    // backspaces below remove it and 'B' as whole characters, leaving "a .".
    EXPECT_STREQ(text, "a .B\xC3\xA9");
    EXPECT_TRUE(dialog.OnKeyDown(8, 1, 0));
    EXPECT_TRUE(dialog.OnKeyDown(8, 1, 0));
    dialog.GetText(text);
    EXPECT_STREQ(text, "a .") << "backspace takes whole characters";
    // Any character typed is taken as typed, those beyond U+FFFF too; control characters are not.
    for (unsigned int taken : { 0x20ACu, 0x3B1u, 0x4E2Du, 0x1F600u, 0x80u, 0x9Fu })
        EXPECT_TRUE(dialog.OnChar(taken, 1, 0)) << taken;
    dialog.GetText(text);
    EXPECT_STREQ(text, "a .\xE2\x82\xAC\xCE\xB1\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // One backspace removes the whole four-byte sequence of the last character, not one byte.
    EXPECT_TRUE(dialog.OnKeyDown(8, 1, 0));
    dialog.GetText(text);
    EXPECT_STREQ(text, "a .\xE2\x82\xAC\xCE\xB1\xE4\xB8\xAD");
    // SetText on the dialog replaces the field's text, so the width test below starts from a known
    // string.
    dialog.SetText("a .");
    EXPECT_TRUE(dialog.OnKeyDown('Q', 1, 0)) << "a focused field takes every key";

    // Typing stops where text, character and caret reach the field's width.
    zoltTextField* field = dialog.TextField();
    // 200 characters are more than the field can hold, so typing is certain to reach its limit.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(dialog.OnChar('W', 1, 0));
    // The stop rule is that text plus caret stays narrower than MaxTextWidth, while one more 'W'
    // plus the caret would reach it. The field therefore filled as far as it could.
    EXPECT_LT(zoltTextField::TextWidth(field->Text() + "|"), field->MaxTextWidth());
    EXPECT_GE(zoltTextField::TextWidth(field->Text() + "W|"), field->MaxTextWidth());
}

// Enter in a box that asks for a name answers OK as a click on OK does; the box that asks for the
// user's name and level has no OK and waits for a click on one of its two choices.
TEST_F(DialogTest, EnterConfirmsANameBoxThroughItsOkButton)
{
    struct Case {
        int kind;
        bool confirms;
    };
    // Every kind with an OK button confirms on Enter. DIALOG_SKILLMODE has no OK, so Enter returns
    // false.
    const Case cases[] = { { DIALOG_TYPEIN, true }, { DIALOG_NEWFOLDER, true }, { DIALOG_NEWFILE, true },
        { DIALOG_NEWBMP, true }, { DIALOG_NEWWRI, true }, { DIALOG_SKILLMODE, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_owner.received.clear();
        zoltDialog dialog;
        ASSERT_EQ(dialog.Create(&m_owner, kReply, c.kind, -1, -1), 1);
        dialog.OnChar('a', 1, 0);
        EXPECT_EQ(dialog.OnChar(13, 1, 0), c.confirms);
        // Confirming through OK follows the same 250 ms path as a click, so one tick at 250 ms
        // delivers the reply.
        m_clock.Advance(250);
        dialog.Tick();
        if (c.confirms) {
            ASSERT_EQ(m_owner.Count(kReply), 1);
            EXPECT_EQ(m_owner.received.back(), (Received { kReply, CMDDATA_OK, &dialog }));
        } else {
            EXPECT_EQ(m_owner.Count(kReply), 0);
        }
        CString text;
        dialog.GetText(text);
        // The Enter itself is never added to the text.
        EXPECT_STREQ(text, "a");
    }
}

TEST_F(DialogTest, AClickOnTheBackgroundTakesTheFocusButCharactersStillAppend)
{
    zoltDialog dialog;
    ASSERT_EQ(dialog.Create(&m_owner, kReply, DIALOG_TYPEIN, 100, 100), 1);
    dialog.SetText("Old name");
    // (105, 105) is inside the dialog but outside the field, which sits at offset (58, 37). The
    // click is consumed and takes the focus away from the field.
    EXPECT_TRUE(dialog.OnLButtonDown(0, 105, 105, 0, 0)) << "consumed";
    EXPECT_FALSE(dialog.TextField()->IsFocused());
    // Without focus the field refuses key-downs, but OnChar still appends.
    EXPECT_FALSE(dialog.OnKeyDown(8, 1, 0));
    EXPECT_TRUE(dialog.OnChar('s', 1, 0));
    CString text;
    dialog.GetText(text);
    EXPECT_STREQ(text, "Old names");
    EXPECT_EQ(m_owner.Count(kReply), 0);
    // A click on the field gives it back.
    EXPECT_TRUE(dialog.OnLButtonDown(0, 100 + 58 + 3, 100 + 37 + 3, 0, 0));
    EXPECT_TRUE(dialog.TextField()->IsFocused());

    // The caret blinks every 500 ms while focused, and stays as it is without the focus.
    EXPECT_FALSE(dialog.TextField()->IsCaretVisible());
    m_clock.Advance(499);
    dialog.Tick();
    EXPECT_FALSE(dialog.TextField()->IsCaretVisible());
    m_clock.Advance(1);
    dialog.Tick();
    EXPECT_TRUE(dialog.TextField()->IsCaretVisible());
    // After the focus is lost, 2000 ms of ticks leave the caret exactly as it was.
    dialog.OnLButtonDown(0, 105, 105, 0, 0);
    m_clock.Advance(2000);
    dialog.Tick();
    EXPECT_TRUE(dialog.TextField()->IsCaretVisible());
}

TEST_F(DialogTest, OnlyTheGeneralTypeInAndTheSkillModeTakeAPrefilledText)
{
    // The type-in kinds plus kind 0, which has no field.
    for (int kind : { 3, 6, 11, 12, 13, 14, 0 }) {
        zoltDialog dialog;
        dialog.Create(&m_owner, kReply, kind, 0, 0);
        dialog.SetText("Ann");
        CString text("unchanged");
        dialog.GetText(text);
        // Kinds 3 and 6 take the text. The other field kinds stay empty, and kind 0 leaves
        // GetText's argument untouched.
        EXPECT_STREQ(text, kind == 3 || kind == 6 ? "Ann" : kind == 0 ? "unchanged"
                                                                      : "")
            << kind;
    }
}

TEST_F(DialogTest, AFieldWithoutItsPictureDrawsNothingAndTakesNoCharacters)
{
    // Drops the field's picture while the dialog art stays in place.
    DropSprite("DialogTypeIn.bmp");
    auto* dialog = new zoltDialog;
    ASSERT_EQ(dialog->Create(&m_owner, kReply, DIALOG_TYPEIN, 0, 0), 1);
    EXPECT_TRUE(dialog->HasTextField());
    // The field is still built but never focused, so it refuses both characters and keys.
    EXPECT_FALSE(dialog->TextField()->IsFocused());
    EXPECT_FALSE(dialog->OnChar('a', 1, 0));
    EXPECT_FALSE(dialog->OnKeyDown(8, 1, 0));
    delete dialog;
    // Movement is still suspended and resumed once, because the field exists.
    EXPECT_EQ(m_owner.Count(CMDMSG_SUSPEND_MOVEMENT), 1);
    EXPECT_EQ(m_owner.Count(CMDMSG_RESUME_MOVEMENT), 1);
}

TEST_F(DialogTest, TheNewFileKindLogsItsBuilding)
{
    zoltDialog dialog;
    dialog.Create(&m_owner, kReply, DIALOG_NEWFILE, 0, 0);
    const std::string log = LogText();
    // "\r\n" anchors the marker at the start of a line. The end marker is searched only after the
    // start marker.
    const auto start = log.find("\r\nDIALOG_NEWFILE start");
    ASSERT_NE(start, std::string::npos);
    EXPECT_NE(log.find("\r\nDIALOG_NEWFILE end", start), std::string::npos);
}

TEST_F(DialogTest, DialogsDrawnForAPersonToLookAt)
{
    struct Shot {
        int kind;
        const char* lines[4];
        const char* typed;
        const char* file;
    };
    const Shot shots[] = {
        { DIALOG_YESNO, { "About to open", "Letter to Ann.txt", nullptr, nullptr }, nullptr, "dialog-yesno.png" },
        { DIALOG_LEAVE, { nullptr, nullptr, nullptr, nullptr }, nullptr, "dialog-leave.png" },
        { DIALOG_TYPEIN, { "Rename:", nullptr, nullptr, nullptr }, "Holiday 1999", "dialog-typein.png" },
        { DIALOG_SKILLMODE, { nullptr, nullptr, nullptr, nullptr }, "Ann", "dialog-skillmode.png" },
        { DIALOG_RESET, { nullptr, nullptr, nullptr, nullptr }, nullptr, "dialog-reset.png" },
    };
    for (const auto& shot : shots) {
        // A fresh 640 by 480 surface filled with one colour, so any dialog pixel stands out
        // against it.
        auto screen = MakeSurface(640, 480);
        screen->Fill(0x203040, nullptr);
        zoltDialog dialog;
        ASSERT_EQ(dialog.Create(&m_owner, kReply, shot.kind, -1, -1, shot.lines[0], shot.lines[1], shot.lines[2],
                      shot.lines[3]),
            1);
        // Characters are typed one at a time through OnChar, as a user would type them.
        if (shot.typed)
            for (const char* c = shot.typed; *c; ++c)
                dialog.OnChar(unsigned(*c), 1, 0);
        // 500 ms and a tick make the caret visible in the saved picture.
        m_clock.Advance(500);
        dialog.Tick();
        dialog.Draw(screen.get(), 0, 0);
        // The background's corner and a button's face are where they belong.
        EXPECT_NE(ColourAt(*screen, dialog.X() + 1, dialog.Y() + 1), 0x203040u);
        EXPECT_TRUE(SavePng(*screen, PictureFolder() + "/" + shot.file));
    }
}

}
}
