/*
 * Tests dialogs, message boxes and common controls on the headless display. SetUp registers three
 * dialog templates that tests open by id, and a few tests add their own. Modal loops are answered
 * in three ways: ScriptedAnswers hands out results in the order dialogs ask, a modal responder is
 * called with each request, and an idle hook runs while a loop waits and drives keys or events
 * through `headless`. Tests that set a responder or an idle hook reset it to nullptr when done, so
 * the next loop in the same test is not answered by a lambda that has gone stale.
 */
#include "UiFixture.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/afx/AfxControls.h"
#include "platform/ui/afx/AfxDialog.h"
#include "platform/ui/controls/EditLines.h"
#include "platform/win32/Errors.h"

namespace ui::test {
namespace {

// Template ids, looked up by the dialogs and by CreateDialogParamA.
constexpr int kOuterDialog = 300;
constexpr int kInnerDialog = 301;
constexpr int kFormDialog = 302;
// Control ids used by the form template, by DDX in FormDialog and by the tests' GetDlgItem calls.
constexpr int kName = 1001;
constexpr int kAgree = 1002;
constexpr int kSize = 1003;
constexpr int kSmall = 1004;
constexpr int kLarge = 1005;
constexpr int kList = 1006;
constexpr int kProgress = 1007;
constexpr int kOpenInner = 1010;

class DialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Empties the resource table so each test sees only these templates plus any it adds
        // itself, such as 303 and 310.
        ClearResources();
        DialogTemplate outer;
        outer.id = kOuterDialog;
        outer.cx = 180;
        outer.cy = 60;
        outer.caption = "Outer";
        outer.items = { DefPushButton("OK", IDOK, 10, 40, 50, 14), PushButton("Cancel", IDCANCEL, 70, 40, 50, 14),
            PushButton("Inner...", kOpenInner, 130, 40, 40, 14) };
        AddDialog(outer);
        // Copied from outer, so it keeps the 180 by 60 size and only its id, caption and buttons
        // change.
        DialogTemplate inner = outer;
        inner.id = kInnerDialog;
        inner.caption = "Inner";
        inner.items = { DefPushButton("OK", IDOK, 10, 40, 50, 14), PushButton("Cancel", IDCANCEL, 70, 40, 50, 14) };
        AddDialog(inner);
        DialogTemplate form;
        form.id = kFormDialog;
        form.cx = 200;
        form.cy = 130;
        form.caption = "Preview settings";
        // Small carries WS_GROUP and starts the radio group, and Large follows in it. This is why
        // DDX_Radio reads size 0 as Small and 1 as Large.
        form.items = {
            LText("&Name:", IDC_STATIC, 7, 9, 30, 8),
            EditText(kName, 40, 7, 100, 12),
            CheckBox("I agree", kAgree, 7, 25, 80, 10),
            GroupBox("Size", IDC_STATIC, 7, 40, 90, 40),
            RadioButton("Small", kSmall, 14, 52, 60, 10, WS_GROUP | WS_TABSTOP),
            RadioButton("Large", kLarge, 14, 64, 60, 10),
            ListBox(kList, 105, 40, 88, 40),
            Progress(kProgress, 7, 88, 186, 10),
            DefPushButton("OK", IDOK, 88, 108, 50, 14),
            PushButton("Cancel", IDCANCEL, 143, 108, 50, 14),
        };
        AddDialog(form);
    }
};

// The outer dialog opens the inner one from OnInitDialog; answers unwind them in order.
class OuterDialog : public CDialog {
public:
    explicit OuterDialog(CWnd* parent)
        : CDialog(kOuterDialog, parent)
    {
    }
    // The inner dialog's DoModal result and the order of the lifecycle steps, both read by the
    // test afterwards.
    INT_PTR innerResult { 0 };
    std::vector<std::string> events;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        events.push_back("outer init");
        // This nested modal loop starts and ends inside the outer dialog's OnInitDialog, before
        // the outer loop runs. So the inner dialog is asked for its answer first.
        CDialog inner(kInnerDialog, this);
        innerResult = inner.DoModal();
        events.push_back("inner ended");
        // While the inner dialog ran, this one was disabled.
        return TRUE;
    }
    void OnOK() override
    {
        events.push_back("outer ok");
        CDialog::OnOK();
    }
};

TEST_F(DialogTest, AModalDialogInsideAModalDialogIsAnsweredByScript)
{
    HWND main = MakeWindow();
    Pump();
    // Answers are used in the order dialogs ask. The inner dialog asks first and gets IDCANCEL,
    // and the outer one gets IDOK, which reaches OnOK.
    ScriptedAnswers answers { IDCANCEL, IDOK };
    OuterDialog outer(CWnd::FromHandle(main));
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(outer.innerResult, IDCANCEL);
    EXPECT_EQ(outer.events, (std::vector<std::string> { "outer init", "inner ended", "outer ok" }));
    const auto asked = answers.Asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].templateId, kInnerDialog);
    // The inner dialog's owner is the outer dialog's window, not main.
    EXPECT_EQ(asked[0].owner, asked[1].window); // the inner one belongs to the outer one
    EXPECT_EQ(asked[1].templateId, kOuterDialog);
    EXPECT_EQ(asked[1].owner, main);
    // After both loops end, the owner is enabled and active again, and both dialog windows are
    // destroyed.
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_FALSE(IsWindow(asked[0].window));
    EXPECT_FALSE(IsWindow(asked[1].window));
}

TEST_F(DialogTest, AModalDialogDisablesItsOwnerWhileItRuns)
{
    HWND main = MakeWindow();
    bool ownerEnabledInside = true;
    // The responder runs while the dialog is up, so it samples the owner's enabled state during
    // the modal loop.
    SetModalResponder([&](const ModalRequest&) -> std::optional<int> {
        ownerEnabledInside = IsWindowEnabled(main) != FALSE;
        return IDOK;
    });
    CDialog dialog(kInnerDialog, CWnd::FromHandle(main));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(main));
}

// A box the program shows while it stepped aside for another program (its window minimised),
// showing itself without taking the user from that program.
class WaitingDialog : public CDialog {
public:
    explicit WaitingDialog(CWnd* parent)
        : CDialog(kInnerDialog, parent)
    {
    }
    // Shows the dialog without activating it. Returning FALSE means no control is given the focus
    // here.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ShowWindow(SW_SHOWNA);
        return FALSE;
    }
};

// The modal loop must not show such a dialog again, which would take the user; and the user
// coming back to the program must come to the dialog, not to the minimised window it holds.
TEST_F(DialogTest, ADialogShownWithoutTheUserGetsItWhenTheUserComesBack)
{
    HWND main = MakeWindow();
    Pump();
    // With main minimised nothing is active, which the next line checks as a precondition.
    ShowWindow(main, SW_MINIMIZE);
    ASSERT_EQ(GetActiveWindow(), nullptr);
    WaitingDialog dialog(CWnd::FromHandle(main));
    int waits = 0;
    bool tookTheUser = false;
    HWND activeOnReturn = nullptr;
    bool buttonHasTheKeyboard = false;
    // Counts only idles while the box is visible. Idles 1 to 4 check that nothing became active,
    // and idle 5 pushes an Activate event as the user's return. Idle 6 records where activation
    // and focus went, then ends the dialog.
    SetIdleHook([&] {
        HWND box = dialog.GetSafeHwnd();
        if (box == nullptr || !IsWindowVisible(box))
            return;
        if (++waits < 5) {
            tookTheUser = tookTheUser || GetActiveWindow() != nullptr;
        } else if (waits == 5) {
            display::Event back;
            back.type = display::EventType::Activate;
            headless->Push(back);
        } else {
            activeOnReturn = GetActiveWindow();
            // The default OK button should hold the keyboard once the user is back.
            buttonHasTheKeyboard = GetFocus() == GetDlgItem(box, IDOK);
            EndDialog(box, IDOK);
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetIdleHook(nullptr);
    EXPECT_FALSE(tookTheUser);
    EXPECT_NE(activeOnReturn, nullptr);
    EXPECT_NE(activeOnReturn, main);
    EXPECT_TRUE(buttonHasTheKeyboard);
}

TEST_F(DialogTest, TabGoesThroughTheControlsOfAChildThatIsAControlParent)
{
    // A dialog with a button and a page (a child dialog marked as a control parent) holding two
    // fields, and a second page without the mark whose field Tab never reaches.
    HWND dialog = MakeWindow();
    // The y place grows by 20 per id, so 1001 stands at 20 and 1002 at 40. The edits inside a page
    // get the same formula relative to their page.
    auto make = [](DWORD exStyle, const char* cls, DWORD style, int id, HWND parent) {
        return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, 0, id * 20 - 20000, 50, 18, parent,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    };
    HWND button = make(0, "Button", WS_TABSTOP, 1001, dialog);
    HWND page = make(WS_EX_CONTROLPARENT, "Recorder", 0, 1002, dialog);
    HWND first = make(0, "Edit", WS_TABSTOP, 1003, page);
    HWND second = make(0, "Edit", WS_TABSTOP, 1004, page);
    // Without WS_EX_CONTROLPARENT, this page's edit 1006 is never returned as a tab stop.
    HWND plain = make(0, "Recorder", 0, 1005, dialog);
    make(0, "Edit", WS_TABSTOP, 1006, plain);
    EXPECT_EQ(GetNextDlgTabItem(dialog, button, FALSE), first);
    EXPECT_EQ(GetNextDlgTabItem(dialog, first, FALSE), second);
    // Past the last stop, the order wraps round to the first.
    EXPECT_EQ(GetNextDlgTabItem(dialog, second, FALSE), button);
    // TRUE asks for the previous stop, so the order runs backwards.
    EXPECT_EQ(GetNextDlgTabItem(dialog, first, TRUE), button);
    // A hidden page's fields are no stops.
    ShowWindow(page, SW_HIDE);
    // With the page hidden, the button is the only stop left, so it is its own next one.
    EXPECT_EQ(GetNextDlgTabItem(dialog, button, FALSE), button);
}

// A pair of radio buttons on a page, as the feedback program's page choice: only the first is a
// stop, and the group runs on into a field that no WS_GROUP closes it from.
TEST_F(DialogTest, ArrowKeysChooseWithinARadioGroupAndTabLandsOnTheCheckedOne)
{
    HWND dialog = MakeWindow();
    auto make = [](DWORD exStyle, const char* cls, DWORD style, int id, HWND parent, int y) {
        return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, 10, y, 14, 14, parent,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    };
    HWND button = make(0, "Button", WS_TABSTOP, 1001, dialog, 0);
    HWND page = make(WS_EX_CONTROLPARENT, "Recorder", 0, 1002, dialog, 20);
    // Only general has WS_GROUP and WS_TABSTOP. bugReport has neither and so belongs to the same
    // group, and field follows with no WS_GROUP to start a new one.
    HWND general = make(0, "Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1097, page, 0);
    HWND bugReport = make(0, "Button", BS_AUTORADIOBUTTON, 1098, page, 20);
    HWND field = make(0, "Edit", WS_TABSTOP, 1019, page, 40);
    CheckRadioButton(page, 1097, 1098, 1097);
    // Builds a key-down for whatever holds the focus and hands it to the outer dialog's
    // IsDialogMessageA, which returns whether it processed it.
    const auto press = [&](UINT key) {
        MSG msg {};
        msg.hwnd = GetFocus();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return IsDialogMessageA(dialog, &msg);
    };
    // Looks in the log for a BN_CLICKED sent to the page with this id. Log is cleared before each
    // step, so only that step's notifications count.
    const auto clicked = [&](int id) {
        for (const auto& r : Log())
            if (r.window == page && r.message == WM_COMMAND && LOWORD(r.wParam) == id && HIWORD(r.wParam) == BN_CLICKED)
                return true;
        return false;
    };
    struct Step {
        UINT key;
        HWND focus; // afterwards
        int checked; // the id checked afterwards
    };
    SetFocus(general);
    // Arrows move between the two radio buttons only and wrap round: Down from bugReport goes back
    // to general, skipping field. Each move also checks the auto radio button that gains the
    // focus.
    for (const Step& step : { Step { VK_DOWN, bugReport, 1098 }, Step { VK_DOWN, general, 1097 },
             Step { VK_UP, bugReport, 1098 }, Step { VK_LEFT, general, 1097 }, Step { VK_RIGHT, bugReport, 1098 } }) {
        SCOPED_TRACE(step.key);
        Log().clear();
        EXPECT_TRUE(press(step.key));
        EXPECT_EQ(GetFocus(), step.focus);
        EXPECT_EQ(IsDlgButtonChecked(page, step.checked), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(page, step.checked == 1097 ? 1098 : 1097), BST_UNCHECKED);
        EXPECT_TRUE(clicked(step.checked)) << "the page did not hear the choice";
    }
    // Tab into the group lands on the radio button checked, not on the group's first stop.
    SetFocus(button);
    // After the last step (VK_RIGHT) bugReport is checked, so Tab into the page lands on it rather
    // than on general.
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(GetFocus(), bugReport);
    // The next Tab leaves the group for field, which is a tab stop of its own.
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(GetFocus(), field);
    // A field keeps its arrows.
    EXPECT_TRUE(press(VK_DOWN));
    EXPECT_EQ(GetFocus(), field);
}

// A radio button whose text its dialog draws shows the focus round its circle.
TEST_F(DialogTest, ARadioButtonWithoutTextShowsItsFocus)
{
    HWND dialog = MakeWindow();
    HWND radio = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP, 10, 10, 14,
        14, dialog, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(1097)), nullptr, nullptr);
    HWND other = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 40, 10, 40, 14, dialog, nullptr,
        nullptr, nullptr);
    // Pumps first so pending paints are done before the pixels are captured.
    const auto picture = [&] {
        Pump();
        return CaptureWindow(dialog).pixels;
    };
    SetFocus(other);
    const auto unfocused = picture();
    SetFocus(radio);
    // The only change between the two captures is which button has the focus, so any pixel
    // difference is the radio button's focus mark.
    EXPECT_NE(picture(), unfocused);
}

TEST_F(DialogTest, AMissingTemplateGivesTheFailureResult)
{
    // No template 999 exists, since SetUp registered only 300 to 302.
    CDialog dialog(999);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_FALSE(dialog.Create(999));
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, nullptr, 0), -1);
    // Starts non-empty, so the check below shows that LoadStringA writes an empty string even when
    // it finds nothing.
    char text[8] = "x";
    EXPECT_EQ(LoadStringA(nullptr, 4242, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(4242)), nullptr);
}

TEST_F(DialogTest, AMessageBoxWorksWithNoWindowAtAll)
{
    // Precondition: there is no top-level window at all, so the box has to run with a null owner.
    ASSERT_EQ(GetTopWindow(nullptr), nullptr);
    ScriptedAnswers answers { IDNO };
    EXPECT_EQ(MessageBoxA(nullptr, "Reset the database?", "Zolt", MB_YESNO | MB_ICONQUESTION), IDNO);
    const auto asked = answers.Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Reset the database?");
    EXPECT_EQ(asked[0].caption, "Zolt");
    EXPECT_EQ(asked[0].owner, nullptr);
    // The box leaves no window behind once it is answered.
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

// What Escape gives for each button set (the close box means Cancel only where there is one),
// and what Enter gives with the default button.
TEST_F(DialogTest, MessageBoxButtonSetsAnswerEnterAndEscape)
{
    struct Row {
        UINT type;
        int enter;
        int escape; // 0: Escape does nothing
    };
    // For example, MB_YESNO has no Cancel, so Escape does nothing. MB_DEFBUTTON2 makes No the
    // default, so Enter gives IDNO.
    const Row rows[] = {
        { MB_OK, IDOK, IDOK },
        { MB_OKCANCEL, IDOK, IDCANCEL },
        { MB_YESNO, IDYES, 0 },
        { MB_YESNO | MB_DEFBUTTON2, IDNO, 0 },
        { MB_YESNOCANCEL, IDYES, IDCANCEL },
        { MB_RETRYCANCEL | MB_ICONERROR, IDRETRY, IDCANCEL },
    };
    for (const Row& row : rows) {
        for (const UINT key : { VK_RETURN, VK_ESCAPE }) {
            int expected = key == VK_RETURN ? row.enter : row.escape;
            bool pressed = false;
            // Returning nullopt leaves the box to its own loop, so only the keys below decide the
            // result.
            SetModalResponder([&](const ModalRequest&) -> std::optional<int> { return std::nullopt; });
            // The first idle sends the key. If that key was Escape on a box without Cancel, the
            // box is still up at the next idle, and Enter answers it with the default.
            SetIdleHook([&] {
                if (!pressed) {
                    pressed = true;
                    headless->Key(key);
                } else if (expected == 0) {
                    // Escape did nothing; the box is still up, so answer it.
                    headless->Key(VK_RETURN);
                    expected = row.enter;
                }
            });
            EXPECT_EQ(MessageBoxA(nullptr, "Text", "Caption", row.type), expected) << row.type << " key " << key;
            SetIdleHook(nullptr);
        }
    }
}

// A button's access key ("&No") presses it, with Alt or without; a letter that is no button's does
// nothing.
TEST_F(DialogTest, AMessageBoxButtonIsPressedByItsAccessKey)
{
    struct Row {
        UINT type;
        UINT key;
        bool alt;
        int answer; // 0: nothing happens (Enter then answers with the default)
    };
    // Alt+Y on a box whose default is No still picks Yes. 'X' matches no button, so the Enter sent
    // at the next idle gives the default.
    const Row rows[] = {
        { MB_YESNO, 'N', false, IDNO },
        { MB_YESNO, 'Y', false, IDYES },
        { MB_YESNO | MB_DEFBUTTON2, 'Y', true, IDYES },
        { MB_ABORTRETRYIGNORE, 'I', false, IDIGNORE },
        { MB_YESNO | MB_DEFBUTTON2, 'X', false, 0 },
    };
    for (const Row& row : rows) {
        int step = 0;
        SetModalResponder([&](const ModalRequest&) -> std::optional<int> { return std::nullopt; });
        SetIdleHook([&] {
            if (step == 0) {
                if (row.alt)
                    headless->KeyDown(VK_MENU);
                headless->Key(row.key);
                if (row.alt)
                    headless->KeyUp(VK_MENU);
            } else if (step == 1) {
                headless->Key(VK_RETURN); // the box is still up when the letter did nothing
            }
            ++step;
        });
        // For the 'X' row the default decides the answer: MB_DEFBUTTON2 makes it IDNO, otherwise
        // it is IDYES.
        const int expected = row.answer != 0 ? row.answer : (row.type & MB_DEFBUTTON2) ? IDNO
                                                                                       : IDYES;
        EXPECT_EQ(MessageBoxA(nullptr, "Text", "Caption", row.type), expected) << row.type << " key " << char(row.key);
        SetIdleHook(nullptr);
    }
}

TEST_F(DialogTest, AnUnansweredMessageBoxOnTheHeadlessDisplayEndsAsCancelled)
{
    // With nobody answering, a box with Cancel gives IDCANCEL, and this Yes/No box with No as its
    // default is expected to give IDNO.
    SetUnansweredTimeout(50);
    EXPECT_EQ(MessageBoxA(nullptr, "Nobody is there", "Caption", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "Nobody is there", "Caption", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

class FormDialog : public CDialog {
public:
    FormDialog()
        : CDialog(kFormDialog)
    {
    }
    // These values are loaded into the controls: "Hotel", agree checked, size 1 (Large) and pick
    // 1, which is the second row, "Wall".
    CString name { "Hotel" };
    int agree { 1 };
    int size { 1 };
    int pick { 1 };
    CListBox list;
    CProgressCtrl progress;
    std::function<void(FormDialog&)> whileUp;

    void DoDataExchange(CDataExchange* dx) override
    {
        // Binds the controls first, so the list can be filled through `list`.
        DDX_Control(dx, kList, list);
        DDX_Control(dx, kProgress, progress);
        // Rows are added only when loading into an empty list, so a later exchange never
        // duplicates them. They must exist before DDX_LBIndex can select row 1.
        if (!dx->m_bSaveAndValidate && list.GetCount() == 0) {
            list.AddString("Carpet");
            list.AddString("Wall");
            list.AddString("Poster");
        }
        DDX_Text(dx, kName, name);
        DDX_Check(dx, kAgree, agree);
        DDX_Radio(dx, kSmall, size);
        DDX_LBIndex(dx, kList, pick);
    }
};

TEST_F(DialogTest, DataExchangeFillsTheControlsAndReadsThemBack)
{
    FormDialog form;
    // Checks the loaded values, then changes each control as a user would. The values read back
    // after IDOK show the saving exchange.
    SetModalResponder([&](const ModalRequest& request) -> std::optional<int> {
        HWND d = request.window;
        char text[32];
        GetDlgItemTextA(d, kName, text, sizeof text);
        EXPECT_STREQ(text, "Hotel");
        EXPECT_EQ(IsDlgButtonChecked(d, kAgree), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, kLarge), BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessageA(d, kList, LB_GETCURSEL, 0, 0), 1);
        // The user changes them.
        SetDlgItemTextA(d, kName, "Foyer");
        SendDlgItemMessageA(d, kAgree, BM_CLICK, 0, 0);
        SendDlgItemMessageA(d, kSmall, BM_CLICK, 0, 0);
        SendDlgItemMessageA(d, kList, LB_SETCURSEL, 2, 0);
        return IDOK;
    });
    ASSERT_EQ(form.DoModal(), IDOK);
    // BM_CLICK on the checked box unchecks it (0), Small gives size 0, and row 2 is "Poster".
    EXPECT_EQ(form.name, "Foyer");
    EXPECT_EQ(form.agree, 0);
    EXPECT_EQ(form.size, 0);
    EXPECT_EQ(form.pick, 2);
}

// A name of at most 255 characters: the limit counts the characters the user sees, not the bytes
// of their UTF-8 (a Greek letter takes two, a CJK one three).
class LimitedNameDialog : public CDialog {
public:
    LimitedNameDialog()
        : CDialog(kFormDialog)
    {
    }
    CString name;
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, kName, name);
        // A longer name makes the exchange fail, shows a message box, and leaves the dialog open.
        DDV_MaxChars(dx, name, 255);
    }
};

std::string RepeatedText(std::string_view unit, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

TEST_F(DialogTest, ALengthLimitCountsCharactersNotBytes)
{
    struct Case {
        std::string typed;
        bool accepted;
    } cases[] = {
        { RepeatedText("\u03b1", 200), true }, // 400 bytes
        { RepeatedText("\u4e2d", 255), true }, // 765 bytes
        { RepeatedText("\u03b1", 256), false },
        { RepeatedText("a", 255), true },
        { RepeatedText("a", 256), false },
    };
    for (const Case& c : cases) {
        LimitedNameDialog dialog;
        std::vector<std::string> boxes;
        HWND shown = nullptr;
        // The name typed, then OK; a refused name's box answered, then the dialog cancelled.
        SetModalResponder([&](const ModalRequest& request) -> std::optional<int> {
            if (request.kind == ModalRequest::Kind::MessageBox) {
                boxes.push_back(request.text);
                PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
                return IDOK;
            }
            shown = request.window;
            SetDlgItemTextA(request.window, kName, c.typed.c_str());
            return IDOK;
        });
        const INT_PTR result = dialog.DoModal();
        // Cleared before the next case builds a responder that captures new locals.
        SetModalResponder(nullptr);
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.typed.size() << " bytes";
        if (c.accepted) {
            EXPECT_EQ(dialog.name, c.typed.c_str());
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(boxes, std::vector<std::string> { "Enter no more than 255 characters." });
        }
    }
}

TEST_F(DialogTest, ControlsAnswerClicksAndTypingFromTheDisplay)
{
    // A modeless dialog from the form template with no owner. It is shown and pumped before any
    // control's screen place is read.
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kFormDialog), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    Pump();
    auto centre = [](HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    };
    // Each click is preceded by Advance(1000), keeping successive clicks apart in time.
    auto click = [&](HWND control) {
        const POINT p = centre(control);
        Advance(1000);
        headless->Click(display::Button::Left, p.x, p.y);
        Pump();
    };
    // Typing into the edit after clicking it replaces nothing: the caret is at the end.
    click(GetDlgItem(dialog, kName));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
    // The field starts empty, so Backspace takes only the "y" at the caret.
    headless->Type("Lobby");
    headless->Key(VK_BACK);
    Pump();
    char text[32];
    GetDlgItemTextA(dialog, kName, text, sizeof text);
    EXPECT_STREQ(text, "Lobb");
    // Check box and radio buttons.
    click(GetDlgItem(dialog, kAgree));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kAgree), BST_CHECKED);
    click(GetDlgItem(dialog, kLarge));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLarge), BST_CHECKED);
    click(GetDlgItem(dialog, kSmall));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSmall), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLarge), BST_UNCHECKED);
    // The list: the row under the pointer; the arrow keys move on.
    HWND list = GetDlgItem(dialog, kList);
    for (const char* item : { "one", "two", "three" })
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    RECT r;
    GetWindowRect(list, &r);
    Advance(1000);
    const int row = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    // Half a row past the first row (plus a 2-pixel inset) is the middle of row 1. For a 16-pixel
    // row this is r.top + 2 + 16 + 8.
    headless->Click(display::Button::Left, r.left + 10, r.top + 2 + row + row / 2);
    Pump();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    headless->Key(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    // Progress keeps to its range.
    HWND progress = GetDlgItem(dialog, kProgress);
    SendMessageA(progress, PBM_SETRANGE, 0, MAKELPARAM(0, 50));
    // The range is 0 to 50. PBM_SETPOS returns the previous position (0) and clamps 80 to 50.
    EXPECT_EQ(SendMessageA(progress, PBM_SETPOS, 80, 0), 0);
    EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 50);
    // PBM_DELTAPOS also returns the previous position (50), and then 50 - 10 leaves 40.
    EXPECT_EQ(SendMessageA(progress, PBM_DELTAPOS, static_cast<WPARAM>(-10), 0), 50);
    EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 40);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, AMultiLineFieldTakesEnterMovesByLinesAndDeletesABreakWhole)
{
    constexpr int kNotesDialog = 303;
    constexpr int kNotes = 1020;
    constexpr int kOneLine = 1021;
    DialogTemplate notes;
    notes.id = kNotesDialog;
    notes.cx = 200;
    notes.cy = 100;
    // Only the notes field has ES_WANTRETURN. The one-line field is multi-line but does not claim
    // Enter.
    notes.items = { EditText(kNotes, 7, 7, 120, 40, ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP),
        EditText(kOneLine, 7, 60, 120, 12, ES_MULTILINE | WS_TABSTOP), DefPushButton("OK", IDOK, 140, 80, 50, 14) };
    AddDialog(notes);
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kNotesDialog), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    HWND field = GetDlgItem(dialog, kNotes);
    // Enter is the field's own only where it wants it; elsewhere it presses the default button.
    EXPECT_NE(SendMessageA(field, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS, 0);
    EXPECT_EQ(SendMessageA(field, WM_GETDLGCODE, 'A', 0) & DLGC_WANTALLKEYS, 0);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, kOneLine), WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS, 0);

    SetFocus(field);
    auto text = [&] {
        char buffer[64] {};
        GetDlgItemTextA(dialog, kNotes, buffer, sizeof buffer);
        return std::string(buffer);
    };
    // Adds the WM_CHAR that a translated key-down would bring, 13 for Enter and 8 for Backspace.
    auto press = [&](UINT key) {
        SendMessageA(field, WM_KEYDOWN, key, 0);
        if (key == VK_RETURN || key == VK_BACK)
            SendMessageA(field, WM_CHAR, key == VK_RETURN ? 13 : 8, 0);
    };
    for (char c : std::string("one"))
        SendMessageA(field, WM_CHAR, static_cast<WPARAM>(c), 0);
    press(VK_RETURN);
    for (char c : std::string("two"))
        SendMessageA(field, WM_CHAR, static_cast<WPARAM>(c), 0);
    // Enter inserted a CR LF pair.
    EXPECT_EQ(text(), "one\r\ntwo");
    // Up to the end of the first line, as far across as "two".
    press(VK_UP);
    SendMessageA(field, WM_CHAR, '!', 0);
    EXPECT_EQ(text(), "one!\r\ntwo");
    // Right steps over the whole break; Backspace then takes the break whole.
    press(VK_RIGHT);
    press(VK_BACK);
    EXPECT_EQ(text(), "one!two");
    DestroyWindow(dialog);
}

TEST_F(DialogTest, AMultiLineFieldWrapsAtBlanksAndBreaks)
{
    // A memory DC that only serves to measure text.
    HDC hdc = CreateCompatibleDC(nullptr);
    SIZE word {};
    GetTextExtentPoint32A(hdc, "aaa bbb", 7, &word);
    const std::string text = "aaa bbb ccc\r\n\nddd";
    // The width fits "aaa bbb" but not "aaa bbb ccc", so the first line breaks after the blank,
    // which stays on it. The "\r\n" ends "ccc", and the lone "\n" ends an empty line.
    const auto lines = WrapEditLines(hdc, text, word.cx + 2);
    DeleteDC(hdc);
    std::vector<std::string> shown;
    for (const auto& line : lines)
        shown.push_back(text.substr(line.start, line.end - line.start));
    EXPECT_EQ(shown, (std::vector<std::string> { "aaa bbb ", "ccc", "", "ddd" }));
    EXPECT_EQ(EditLineOf(lines, 9), 1u);
}

TEST_F(DialogTest, ADropDownListOpensBelowAndTakesTheClickedItem)
{
    DialogTemplate t;
    t.id = 310;
    t.cx = 120;
    t.cy = 80;
    t.caption = "Display";
    t.items = { DropDownList(20, 10, 10, 100, 60) };
    AddDialog(t);
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(310), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    HWND combo = GetDlgItem(dialog, 20);
    for (const char* mode : { "640 x 480", "800 x 600", "1024 x 768" })
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Pump();
    RECT r;
    GetWindowRect(combo, &r);
    Advance(1000);
    // Near the right edge is the arrow that opens the list.
    headless->Click(display::Button::Left, r.right - 5, r.top + 5);
    Pump();
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    const int row = DialogBaseUnits().cy;
    Advance(1000);
    // The click goes past the closed box (row + 8 + 1), then two rows, then half of the third.
    // With a 16-pixel row that is r.top + 65, the middle of item 2, "1024 x 768".
    headless->Click(display::Button::Left, r.left + 10, r.top + row + 8 + 1 + 2 * row + row / 2);
    Pump();
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    DestroyWindow(dialog);
}

} // namespace
} // namespace ui::test
