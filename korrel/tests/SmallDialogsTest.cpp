// The name boxes, the drag question and the picture notices, run modally on the headless screen
// with scripted answers.
#include "DialogFixture.h"

#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/dialogs/NameRules.h"
#include "korrel/dialogs/NoticeDialogs.h"
#include "korrel/dialogs/RenameFileDialog.h"
#include "korrel/dialogs/StringInputDialog.h"
#include "korrel/dialogs/TemplateText.h"

#include "fslib/tree/FileElement.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using korrel::test::ScriptedSteps;
using korrel::test::TypeAndPress;

// Dialog fixture with nothing added; the tests drive each modal box through scripted steps.
class SmallDialogsTest : public korrel::test::DialogFixture { };

// Reads a control's text into a 600-byte buffer, so any longer text comes back cut short.
std::string ItemText(HWND dialog, int id)
{
    char text[600] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

bool ItemEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// PlainNameProblem returns null only for a name it accepts. Dots are refused only as "." or "..",
// so "..." and "a.b.c" pass, and a semicolon or leading space is allowed, while separators, a
// drive colon, wildcards, quotes, angle brackets and the pipe are refused.
TEST(NameRules, OnlyOnePlainNameOfAFolderIsTaken)
{
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        { "Letters", true },
        { "a.b.c", true },
        { "...", true },
        { "semi;colon", true },
        { " x", true },
        { "", false },
        { ".", false },
        { "..", false },
        { "..\\x", false },
        { "a/b", false },
        { "c:x", false },
        { "a*", false },
        { "a?", false },
        { "say \"hi\"", false },
        { "<a>", false },
        { "a|b", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(korrel::PlainNameProblem(c.name) == nullptr, c.plain) << '"' << c.name << '"';
}

// Substituted text is never scanned again, so "%2" inside the first argument stays literal. A
// placeholder with no matching argument, such as %3 given one value, stays as written, and so does
// a lone trailing %.
TEST(TemplateText, PlaceholdersAreFilledInOnePass)
{
    EXPECT_EQ(korrel::FillTemplate("'%1' in '%2'", { "a%2b", "C:\\X" }), "'a%2b' in 'C:\\X'");
    EXPECT_EQ(korrel::FillTemplate("100% of %3", { "a" }), "100% of %3");
    EXPECT_EQ(korrel::FillTemplate("%1%", { "x" }), "x%");
}

TEST_F(SmallDialogsTest, TheDragQuestionNamesWhatGoesWhereAndAnswersByButton)
{
    struct Case {
        int button;
        int answer;
    };
    const Case answers[] = {
        { korrel::kConfirmDragYes, korrel::kDragAnswerYes },
        { korrel::kConfirmDragNo, korrel::kDragAnswerNo },
        { korrel::kConfirmDragDontAsk, korrel::kDragAnswerDontAsk },
        { IDCANCEL, IDCANCEL },
    };
    // Each of the three dialog buttons maps to its own answer code, while IDCANCEL passes through
    // unchanged.
    for (const auto& c : answers) {
        std::string shown;
        bool dontAskShown = false;
        ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
            shown = ItemText(request.window, korrel::kConfirmDragText);
            dontAskShown = IsWindowVisible(GetDlgItem(request.window, korrel::kConfirmDragDontAsk));
            return c.button;
        } });
        korrel::ConfirmDragDialog dialog;
        // These flags give the copy wording for the selected files, with the Don't ask button
        // shown.
        dialog.SetTexts("a.txt", "Letters", FALSE, TRUE, TRUE);
        EXPECT_EQ(dialog.DoModal(), c.answer) << c.button;
        EXPECT_EQ(shown, "Are you sure you want to copy the selected files to Letters ?");
        EXPECT_TRUE(dontAskShown);
    }

    std::string shown;
    bool dontAskShown = true;
    ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
        shown = ItemText(request.window, korrel::kConfirmDragText);
        dontAskShown = IsWindowVisible(GetDlgItem(request.window, korrel::kConfirmDragDontAsk));
        return korrel::kConfirmDragYes;
    } });
    korrel::ConfirmDragDialog dialog;
    // These flags name the single item and use the move wording, and they hide Don't ask; the %1
    // in the file name is shown as typed, not filled in.
    dialog.SetTexts("50%1 off.txt", "C:\\Docs", TRUE, FALSE, FALSE);
    EXPECT_EQ(dialog.DoModal(), korrel::kDragAnswerYes);
    EXPECT_EQ(shown, "Are you sure you want to move 50%1 off.txt to C:\\Docs ?");
    EXPECT_FALSE(dontAskShown) << "offered only to users who know most of the help";
}

TEST_F(SmallDialogsTest, TheRenameBoxStartsWithTheNameSelectedAndEnablesOkOnlyForAName)
{
    std::filesystem::create_directories(HostC("Docs"));
    win32::test::TempDrive::WriteHostFile(HostC("Docs/Old Name.txt"), "x");
    CFileElement* file = Find("C:\\Docs\\Old Name.txt");
    ASSERT_NE(file, nullptr);

    std::string prompt, startName;
    bool okAtStart = false, okWhenEmpty = true, okWithOne = false;
    DWORD selection = 0;
    // One step reads the box's starting state, then tries an empty name and a one-letter name to
    // see when OK is enabled.
    ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
        HWND box = request.window;
        prompt = ItemText(box, korrel::kNamePromptControl);
        startName = ItemText(box, korrel::kNameEditControl);
        okAtStart = ItemEnabled(box, IDOK);
        // EM_GETSEL packs the selection's start into the low word and its end into the high word.
        selection = static_cast<DWORD>(SendDlgItemMessageA(box, korrel::kNameEditControl, EM_GETSEL, 0, 0));
        SetDlgItemTextA(box, korrel::kNameEditControl, "");
        okWhenEmpty = ItemEnabled(box, IDOK);
        SetDlgItemTextA(box, korrel::kNameEditControl, "N");
        okWithOne = ItemEnabled(box, IDOK);
        SetDlgItemTextA(box, korrel::kNameEditControl, "New Name.txt");
        return IDOK;
    } });
    // The box starts with the file's current name, and NewName returns what was in the edit
    // control when OK was pressed.
    korrel::RenameFileDialog dialog(nullptr, *file);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(prompt, "Enter the new name for Old Name.txt");
    EXPECT_EQ(startName, "Old Name.txt");
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), startName.size()) << "the whole name is selected";
    EXPECT_TRUE(okAtStart);
    EXPECT_FALSE(okWhenEmpty);
    EXPECT_TRUE(okWithOne);
    EXPECT_EQ(dialog.NewName(), "New Name.txt");
}

TEST_F(SmallDialogsTest, ARenameToAPathOrToTheFolderItselfIsRefusedWithAMessageAndTheBoxStays)
{
    win32::test::TempDrive::WriteHostFile(HostC("a.txt"), "x");
    CFileElement* file = Find("C:\\a.txt");
    ASSERT_NE(file, nullptr);
    // Covers a parent-relative path, the parent name alone, and a forbidden character.
    for (const char* bad : { "..\\escaped.txt", "..", "x|y" }) {
        std::string message;
        // The first step types the bad name and presses OK. The second answers the refusal
        // message, whose owner is the rename box, by typing a good name and posting OK to that
        // box.
        ScriptedSteps steps({ TypeAndPress(korrel::kNameEditControl, bad, IDOK),
            [&](const ui::ModalRequest& request) -> std::optional<int> {
                message = request.text;
                // The box stays: the user types a plain name and presses OK again.
                SetDlgItemTextA(request.owner, korrel::kNameEditControl, "b.txt");
                PostMessageA(request.owner, WM_COMMAND, IDOK, 0);
                return IDOK;
            } });
        korrel::RenameFileDialog dialog(nullptr, *file);
        ASSERT_EQ(dialog.DoModal(), IDOK) << bad;
        // Exactly two steps were taken, so the box showed one refusal and then accepted the plain
        // name.
        EXPECT_EQ(steps.Taken(), 2u) << bad;
        EXPECT_FALSE(message.empty()) << bad;
        EXPECT_EQ(dialog.NewName(), "b.txt") << bad;
    }
}

TEST_F(SmallDialogsTest, TheStringInputOpensWithTheCallersCaptionAndOkDisabled)
{
    std::string caption, prompt;
    bool okAtStart = true;
    ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
        char text[100] = {};
        GetWindowTextA(request.window, text, sizeof text);
        caption = text;
        prompt = ItemText(request.window, korrel::kNamePromptControl);
        okAtStart = ItemEnabled(request.window, IDOK);
        SetDlgItemTextA(request.window, korrel::kNameEditControl, "Holiday");
        return IDOK;
    } });
    korrel::StringInputDialog dialog;
    CString name = "unchanged";
    // Ask returns 1 for OK and writes the typed text into `name`.
    ASSERT_EQ(dialog.Ask("New Folder", "Please enter the name for the new folder", name), 1);
    EXPECT_EQ(caption, "New Folder");
    EXPECT_EQ(prompt, "Please enter the name for the new folder");
    EXPECT_FALSE(okAtStart);
    EXPECT_EQ(name, "Holiday");

    // On Cancel, Ask returns 0 and leaves `name` at its earlier value, even though Other was
    // typed.
    ScriptedSteps cancelled({ TypeAndPress(korrel::kNameEditControl, "Other", IDCANCEL) });
    EXPECT_EQ(dialog.Ask("New Folder", "Please enter the name for the new folder", name), 0);
    EXPECT_EQ(name, "Holiday");
}

TEST_F(SmallDialogsTest, TheStringInputLeavesTheCallersOwnCharactersToThemAndRefusesTheRest)
{
    // The callers answer : \ / * ? ; with their own messages: those names come back as typed.
    ScriptedSteps steps({ TypeAndPress(korrel::kNameEditControl, "a;b:c", IDOK) });
    korrel::StringInputDialog dialog;
    CString name;
    ASSERT_EQ(dialog.Ask("New File", "Please enter the name for the new file", name), 1);
    EXPECT_EQ(name, "a;b:c");

    std::string message;
    ScriptedSteps refused({ TypeAndPress(korrel::kNameEditControl, "..", IDOK),
        [&](const ui::ModalRequest& request) -> std::optional<int> {
            message = request.text;
            // Cancelling from inside the message box ends the input box itself, so Ask returns 0.
            PostMessageA(request.owner, WM_COMMAND, IDCANCEL, 0);
            return IDOK;
        } });
    EXPECT_EQ(dialog.Ask("New File", "Please enter the name for the new file", name), 0);
    // The refusal message quotes the rejected name.
    EXPECT_NE(message.find("\"..\""), std::string::npos) << message;
}

TEST_F(SmallDialogsTest, ThePictureNoticesShowTheirPicturesAndCloseWithOk)
{
    for (UINT id : { korrel::kNotFoundTemplate, korrel::kOverviewNoticeTemplate }) {
        HBITMAP okPicture = nullptr;
        std::string caption;
        ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
            // BM_GETIMAGE returns the bitmap on the OK button, which is non-null when the notice
            // shows its picture.
            okPicture = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(request.window, IDOK, BM_GETIMAGE, IMAGE_BITMAP, 0));
            caption = request.caption;
            return IDOK;
        } });
        const INT_PTR answer = id == korrel::kNotFoundTemplate ? korrel::NotFoundDialog().DoModal()
                                                               : korrel::OverviewNoticeDialog().DoModal();
        EXPECT_EQ(answer, IDOK);
        EXPECT_NE(okPicture, nullptr) << id;
    }
}

} // namespace
