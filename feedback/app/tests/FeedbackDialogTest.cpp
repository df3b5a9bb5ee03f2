// The Feedback program's dialog on the headless display over a temporary suite drive: the start
// (the General Feedback page shown at the top, "Print" hidden, the top panel without a range), the
// container's scrolling of the real pages, the page switches and "Tell Us", a send from typed
// answers to "output.rtf" read back by a real RTF reader, and the Bug Report page's tests.
// TARVIK_UI_SHOTS=<folder> keeps both pages scrolled from top to bottom and the colour warning.
#include "feedback/app/DebugLog.h"
#include "feedback/app/FeedbackDlg.h"
#include "feedback/tests/RtfReader.h"

#include "feedback/DisplayChecks.h"
#include "feedback/PageScroll.h"
#include "feedback/app/MessageDialog.h"

#include "suite/drawing/DrawTextInFont.h"
#include "suite/resources/ResourceScript.h"
#include "suite/system/SystemTexts.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/shell/Execute.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Windows.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using win32::test::TempDrive;

void PumpMessages()
{
    MSG msg {};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Shot(HWND window, const std::string& name)
{
    if (const char* folder = std::getenv("TARVIK_UI_SHOTS")) {
        PumpMessages();
        ui::SaveWindowPng(window, std::string(folder) + "/" + name + ".png");
    }
}

int TopOf(CWnd& child, CWnd& parent)
{
    RECT rect {};
    child.GetWindowRect(&rect);
    POINT origin { rect.left, rect.top };
    ScreenToClient(parent.GetSafeHwnd(), &origin);
    return origin.y;
}

bool Visible(HWND window)
{
    return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What is wrong with the painted texts of a window as its fonts lay them out: a word wider than its
// rectangle (broken inside), lines beyond the rectangle's bottom, past the right edge of what shows
// of the window (a page shows as wide as its container's client area) or below `reach` (where
// scrolling ends), a text under or touching one of the window's shown controls (the outer pixel of a
// text's box holds no ink; two pixels are kept beside a control), struck through by an etched line,
// or over another text. A caption's colon set off by a run of blanks is left out: it stands where the
// font's blanks put it.
std::vector<std::string> LayoutFaults(HWND window, const feedback::PaintedTexts& texts, int reach = 1 << 20)
{
    RECT client {};
    ::GetClientRect(window, &client);
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(window) != nullptr) {
        RECT shown {};
        ::GetClientRect(::GetParent(window), &shown);
        client.right = std::min(client.right, shown.right);
    }
    std::vector<std::string> faults;
    const HDC dc = GetDC(window);
    std::vector<std::pair<RECT, std::string>> laid;
    for (const auto& painted : texts) {
        const bool bold = (painted.style & feedback::kPageBold) != 0;
        const bool italic = (painted.style & feedback::kPageItalic) != 0;
        std::string text(painted.text.view());
        const std::string name = "\"" + text.substr(0, 40) + "\"";
        if (text.ends_with("  :"))
            text.erase(text.find_last_not_of(" :") + 1);
        RECT measured = painted.rect;
        DrawTextInFont(window, dc, painted.size, bold, italic, text.c_str(), &measured, DT_CALCRECT | DT_WORDBREAK);
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
            const std::string word = text.substr(start, end - start);
            RECT w {};
            if (!word.empty()
                && (DrawTextInFont(window, dc, painted.size, bold, italic, word.c_str(), &w, DT_CALCRECT | DT_SINGLELINE),
                    w.right - w.left > painted.rect.right - painted.rect.left))
                faults.push_back(name + ": the word \"" + word + "\" is wider than its rectangle");
            start = end + 1;
        }
        if (measured.bottom > painted.rect.bottom)
            faults.push_back(name + ": cut at the bottom of its rectangle");
        if (measured.right > client.right)
            faults.push_back(name + ": past the window's right edge");
        if (measured.bottom > reach)
            faults.push_back(name + ": below where scrolling ends");
        const RECT ink { measured.left + 1, measured.top, measured.right - 1, measured.bottom };
        // The band of a line's letters without their ascent and descent: an etched line under a
        // heading touches its box, one through the words lies inside this band; beside a control the
        // letters keep two pixels.
        const RECT letters { ink.left, measured.top + 4, ink.right, measured.bottom - 4 };
        const RECT kept { letters.left - 2, letters.top, letters.right + 2, letters.bottom };
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!Visible(child))
                continue;
            RECT control {};
            ::GetWindowRect(child, &control);
            POINT corners[2] { { control.left, control.top }, { control.right, control.bottom } };
            ScreenToClient(window, &corners[0]);
            ScreenToClient(window, &corners[1]);
            const RECT at { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
            if (GetDlgCtrlID(child) == -1) {
                if (Overlap(letters, at))
                    faults.push_back(name + ": struck through by a line at " + std::to_string(at.top));
            } else if (Overlap(ink, at) || Overlap(kept, at)) {
                faults.push_back(name + ": under or touching control " + std::to_string(GetDlgCtrlID(child)));
            }
        }
        for (const auto& [other, otherName] : laid)
            if (Overlap(measured, other))
                faults.push_back(name + ": over " + otherName);
        laid.emplace_back(measured, name);
    }
    ReleaseDC(window, dc);
    return faults;
}

// The longest processor description there is: another maker's processor after the PentiumPro line,
// with MMX and a four-digit clock.
std::optional<cpuinfo::Library> LoadLongestProcessor()
{
    cpuinfo::Library library {};
    library.wincpuid = [] { return WORD { 7 | cpuinfo::kCloneFlag }; };
    library.wincpuidsupport = [] { return WORD { 1 }; };
    library.wincpufeatures = [] { return cpuinfo::kMmxFeature; };
    library.cpuspeed = [](int) { return cpuinfo::FREQ_INFO { 0, 0, 4700, 4700 }; };
    return library;
}

class FeedbackDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("TARVIK_DISPLAY", "headless", 1); }

    void SetUp() override
    {
        ui::ClearResources();
        std::string error;
        ASSERT_TRUE(suite::AddProgramResources(std::string(FEEDBACK_ART) + "/res", &error)) << error;
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Feedback"));
        suite::ResetCPUDescription(LoadLongestProcessor);
        m_dialog.SetSendServices([this](HWND owner) {
            feedback::SendServices services;
            services.owner = owner;
            services.warn = [this](const char* caption, const CString& text) {
                m_warnings.push_back(std::string(caption) + ": " + std::string(text.view()));
            };
            services.execute = [this](SHELLEXECUTEINFOA* info) {
                m_opened.push_back(std::string(info->lpVerb) + " " + info->lpFile + " in " + info->lpDirectory);
                info->hProcess = nullptr;
                return TRUE;
            };
            return services;
        });
        ASSERT_TRUE(m_dialog.Create(CFeedbackDlg::kTemplateId));
        m_dialog.ShowWindow(SW_SHOW);
        PumpMessages();
    }

    void TearDown() override
    {
        if (m_dialog.GetSafeHwnd() != nullptr)
            m_dialog.DestroyWindow();
        ui::ClearResources();
        suite::ResetCPUDescription(nullptr);
    }

    CPageContainerDlg& Container() { return m_dialog.Container(); }

    void Scroll(UINT code, int thumb = 0)
    {
        Container().SendMessage(WM_VSCROLL, MAKEWPARAM(code, thumb), 0);
        PumpMessages();
    }

    int Position() { return Container().GetScrollPos(SB_VERT); }

    int Range()
    {
        int minimum = 0;
        int maximum = 0;
        Container().GetScrollRange(SB_VERT, &minimum, &maximum);
        return maximum;
    }

    void Click(CWnd& dialog, int id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog.GetSafeHwnd(), id)));
        PumpMessages();
    }

    void Choose(CWnd& dialog, int list, const char* entry)
    {
        const LRESULT index = dialog.SendDlgItemMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>(entry));
        ASSERT_GE(index, 0) << entry;
        dialog.SendDlgItemMessage(list, CB_SETCURSEL, static_cast<WPARAM>(index));
    }

    void AnswerEveryQuestion(CGeneralFeedbackPage& page)
    {
        page.SetDlgItemText(CGeneralFeedbackPage::kNameEdit, "Ada {Quill}");
        page.SetDlgItemText(CGeneralFeedbackPage::kAddressEdit, "12 Canal Row");
        page.SetDlgItemText(CGeneralFeedbackPage::kEmailEdit, "ada@example.org");
        Choose(page, 1142, "65 + yrs");
        Choose(page, 1143, "Male");
        Choose(page, 1008, "Owner");
        Choose(page, 1010, "Retired");
        Choose(page, 1011, "Restaurants, Pubs & Bars");
        Choose(page, 1012, "Recommended");
        Choose(page, 1144, "Total Beginner");
        Choose(page, 1013, "Portable");
        Choose(page, 1015, "Me & My Colleagues");
        Choose(page, 1016, "I don't need a 3D card");
    }

    // Scrolls the shown page from the top to the bottom a page at a time, keeping each picture.
    void ShootPage(const std::string& name)
    {
        Scroll(SB_THUMBTRACK, 0);
        for (int step = 0; step < 12; ++step) {
            Shot(m_dialog.GetSafeHwnd(), name + " " + std::to_string(step));
            const int before = Position();
            Scroll(SB_PAGEDOWN);
            if (Position() == before)
                break;
        }
    }

    TempDrive m_drive;
    CFeedbackDlg m_dialog;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_opened;
};

TEST_F(FeedbackDialogTest, StartsOnTheGeneralPageAtTheTopWithPrintHidden)
{
    EXPECT_TRUE(Visible(Container().General().GetSafeHwnd()));
    EXPECT_FALSE(Visible(Container().BugReport().GetSafeHwnd()));
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(Range(), feedback::kGeneralPageRange);
    EXPECT_FALSE(Visible(::GetDlgItem(m_dialog.GetSafeHwnd(), CFeedbackDlg::kPrintButton)));
    EXPECT_TRUE(Visible(::GetDlgItem(m_dialog.GetSafeHwnd(), CFeedbackDlg::kTellUsButton)));
    EXPECT_FALSE(Visible(::GetDlgItem(Container().BugReport().GetSafeHwnd(), CBugReportPage::kSpareSwitch)));
    RECT page {};
    Container().General().GetWindowRect(&page);
    EXPECT_EQ(page.bottom - page.top, feedback::kGeneralPageHeight);
    // The general page's own choice is set; every list shows its blank entry.
    EXPECT_EQ(Container().General().IsDlgButtonChecked(CGeneralFeedbackPage::kGeneralRadio), 1u);
    EXPECT_EQ(Container().General().SendDlgItemMessage(1142, CB_GETCURSEL), 0);
}

// On a 640 x 480 screen the whole dialog shows: its buttons and the container's scroll bar too.
TEST_F(FeedbackDialogTest, TheDialogFitsA640By480Screen)
{
    display::Get().SetMode(display::Mode { 640, 480, 32 }, false);
    CFeedbackDlg small;
    small.SetSendServices([](HWND owner) {
        feedback::SendServices services;
        services.owner = owner;
        return services;
    });
    ASSERT_TRUE(small.Create(CFeedbackDlg::kTemplateId));
    small.ShowWindow(SW_SHOW);
    PumpMessages();
    RECT window {};
    small.GetWindowRect(&window);
    RECT container {};
    small.Container().GetWindowRect(&container);
    small.DestroyWindow();
    display::Get().RestoreMode();
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 0);
    EXPECT_LE(window.right, 640);
    EXPECT_LE(window.bottom, 480);
    EXPECT_LE(container.bottom, window.bottom);
}

TEST_F(FeedbackDialogTest, TheContainerMovesThePagesByExactlyTheChangeOfPosition)
{
    CWnd& page = Container().General();
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(Position(), 10);
    EXPECT_EQ(TopOf(page, Container()), -10);
    Scroll(SB_THUMBTRACK, 1970);
    EXPECT_EQ(Position(), 1970);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(Position(), 1976);
    EXPECT_EQ(TopOf(page, Container()), -1976);
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(TopOf(page, Container()), -1976);
    Scroll(SB_TOP);
    Scroll(SB_BOTTOM);
    EXPECT_EQ(Position(), 1976);
    RECT client {};
    Container().GetClientRect(&client);
    Scroll(SB_PAGEUP);
    EXPECT_EQ(Position(), 1976 - (client.bottom - client.top - 20));
    EXPECT_EQ(TopOf(page, Container()), -Position());
}

TEST_F(FeedbackDialogTest, ThePointerOnTheContainersBarScrollsThePage)
{
    auto backend = std::make_unique<display::HeadlessBackend>();
    display::HeadlessBackend* headless = backend.get();
    display::Install(std::move(backend));
    RECT bar {};
    Container().GetWindowRect(&bar);
    // Below the thumb on the track, where the page reaches under the bar: a page down.
    headless->Click(display::Button::Left, bar.right - 8, bar.bottom - 40);
    for (int i = 0; i < 50 && headless->HasPendingEvents(); ++i) {
        PumpMessages();
        ::usleep(5000);
    }
    PumpMessages();
    RECT client {};
    Container().GetClientRect(&client);
    EXPECT_EQ(Position(), client.bottom - client.top - 20);
}

TEST_F(FeedbackDialogTest, TabGoesThroughTheShownPagesFields)
{
    // Tab from the page's choice reaches the name and then the address, not the margin's Cancel
    // (where a space would end the program and lose what was typed).
    const HWND dialog = m_dialog.GetSafeHwnd();
    const HWND general = Container().General().GetSafeHwnd();
    const HWND choice = ::GetDlgItem(general, CGeneralFeedbackPage::kGeneralRadio);
    const HWND name = ::GetDlgItem(general, CGeneralFeedbackPage::kNameEdit);
    EXPECT_EQ(GetNextDlgTabItem(dialog, choice, FALSE), name);
    EXPECT_EQ(GetNextDlgTabItem(dialog, name, FALSE), ::GetDlgItem(general, CGeneralFeedbackPage::kAddressEdit));
    // The hidden Bug Report page's fields are no stops.
    const HWND fax = ::GetDlgItem(general, CGeneralFeedbackPage::kFaxButton);
    EXPECT_EQ(GetNextDlgTabItem(dialog, fax, FALSE), ::GetDlgItem(dialog, CFeedbackDlg::kTellUsButton));
}

TEST_F(FeedbackDialogTest, TheRadiosSwitchPagesAndTellUsComesBackToTheTop)
{
    Scroll(SB_THUMBTRACK, 300);
    Click(Container().General(), CGeneralFeedbackPage::kBugReportRadio);
    EXPECT_TRUE(Visible(Container().BugReport().GetSafeHwnd()));
    EXPECT_FALSE(Visible(Container().General().GetSafeHwnd()));
    EXPECT_EQ(Range(), feedback::kBugPageRange);
    EXPECT_EQ(Position(), 300); // the position stays
    EXPECT_EQ(Container().BugReport().IsDlgButtonChecked(CBugReportPage::kBugReportRadio), 1u);

    Click(m_dialog, CFeedbackDlg::kTellUsButton);
    EXPECT_TRUE(Visible(Container().General().GetSafeHwnd()));
    EXPECT_FALSE(Visible(Container().BugReport().GetSafeHwnd()));
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(Range(), feedback::kGeneralPageRange);
    EXPECT_EQ(TopOf(Container().General(), Container()), 0);
    EXPECT_EQ(TopOf(Container().BugReport(), Container()), 0);
    EXPECT_EQ(Container().General().IsDlgButtonChecked(CGeneralFeedbackPage::kGeneralRadio), 1u);
}

TEST_F(FeedbackDialogTest, ATypedSendReachesTheDocumentAndTheShell)
{
    CGeneralFeedbackPage& page = Container().General();
    // A missing answer first: named, nothing written.
    Click(page, CGeneralFeedbackPage::kEmailButton);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(m_warnings[0],
        "Email Warning: Not all of the fields have been filled in - Email not created.\n\nPlease fill in: Your Name");
    EXPECT_FALSE(TempDrive::HostExists(m_drive.C() + "/Program Files/Tarvik/Feedback/output.rtf"));

    AnswerEveryQuestion(page);
    page.SetDlgItemText(1031, "The lift\\par and the {fire}");
    // A long text pasted into a comment reaches the document whole.
    const std::string pasted = std::string(40000, 'x') + " end of the paste";
    page.SendDlgItemMessage(1032, EM_SETSEL, 0, -1);
    page.SendDlgItemMessage(1032, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(pasted.c_str()));
    Click(page, CGeneralFeedbackPage::kPostButton);
    EXPECT_EQ(m_warnings.size(), 1u);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], "open output.rtf in C:\\Program Files\\Tarvik\\Feedback");

    const std::string reader = feedback::test::RtfReaderProgram();
    if (reader.empty())
        GTEST_SKIP() << "pandoc is not installed (tools/setup-deps.sh installs it)";
    const std::string text = feedback::test::ReadBack(
        reader, m_drive.C() + "/Program Files/Tarvik/Feedback/output.rtf", "plain");
    for (const char* expected : { "From : Ada {Quill}", "12 Canal Row", "Age : 65 + yrs",
             "Favorite Hobby : Restaurants, Pubs & Bars", "My next 3D Card : I don't need a 3D card",
             "What I like the best :", "The lift\\par and the {fire}", pasted.c_str() })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n"
                                                          << text;
}

// The desktop's opener takes its time to find no program for the document (it ends with a failure
// only once told to here): the send does not wait for it, the dialog goes on taking what is typed,
// and the failure, when it comes, tells where the document is.
TEST_F(FeedbackDialogTest, AnOpenerThatFailsLateIsToldWithThePlaceWhileTheDialogStaysLive)
{
    const std::string go = m_drive.Outside() + "/go";
    const std::string opener = m_drive.Outside() + "/slow-opener";
    TempDrive::WriteHostFile(opener, "#!/bin/sh\nwhile [ ! -e '" + go + "' ]; do sleep 0.02; done\nexit 3\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    win32::SetDocumentOpener(opener);
    m_dialog.SetSendServices([this](HWND owner) {
        feedback::SendServices services = feedback::SystemSendServices(owner);
        services.warn = [this](const char* caption, const CString& text) {
            m_warnings.push_back(std::string(caption) + ": " + std::string(text.view()));
        };
        return services;
    });
    CGeneralFeedbackPage& page = Container().General();
    AnswerEveryQuestion(page);
    Click(page, CGeneralFeedbackPage::kPostButton);
    EXPECT_TRUE(m_warnings.empty());
    // Live: a comment typed now arrives while the opener still looks.
    const HWND comment = ::GetDlgItem(page.GetSafeHwnd(), 1031);
    ::SetFocus(comment);
    for (const char key : std::string("ok"))
        ::SendMessageA(comment, WM_CHAR, static_cast<WPARAM>(key), 0);
    char typed[512] {};
    ::GetWindowTextA(comment, typed, sizeof typed);
    EXPECT_NE(std::string(typed).find("ok"), std::string::npos);

    TempDrive::WriteHostFile(go, "");
    for (int i = 0; i < 400 && m_warnings.empty(); ++i) {
        PumpMessages();
        ::usleep(10000);
    }
    win32::SetDocumentOpener("");
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("no program on this desktop opens it"), std::string::npos) << m_warnings[0];
    EXPECT_NE(m_warnings[0].find(m_drive.C() + "/Program Files/Tarvik/Feedback/output.rtf"), std::string::npos)
        << m_warnings[0];
}

TEST_F(FeedbackDialogTest, TheBugReportTestsRunOnceAndASendWithoutThemRunsThem)
{
    CBugReportPage& page = Container().BugReport();
    Container().SwitchPage(false);
    // Turned off before the tests run: its row stays empty.
    page.CheckDlgButton(1048, 0);
    const char* fields[][2] = { { "1129", "Ada" }, { "1130", "Quill" }, { "1131", "12 Canal Row" },
        { "1133", "Leeds" }, { "1137", "Yorkshire" }, { "1134", "LS1" }, { "1135", "0113" }, { "1138", "a@b.org" } };
    for (const auto& field : fields)
        page.SetDlgItemText(std::atoi(field[0]), field[1]);
    // No country chosen: every send stops with its button's warning.
    Click(page, CBugReportPage::kFaxButton);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("Fax Warning: "), std::string::npos);
    EXPECT_NE(m_warnings[0].find("Please fill in: Country"), std::string::npos);
    EXPECT_TRUE(page.Results().Pending());

    Choose(page, CBugReportPage::kCountryList, "United Kingdom");
    Click(page, CBugReportPage::kEmailButton);
    EXPECT_EQ(m_warnings.size(), 1u);
    EXPECT_FALSE(page.Results().Pending());
    EXPECT_FALSE(page.Results().Value(feedback::BugTest::DirectX).IsEmpty());
    EXPECT_TRUE(page.Results().Value(feedback::BugTest::ExeDates).IsEmpty());
    EXPECT_STREQ(page.Results().Value(feedback::BugTest::InstallFolder).c_str(), page.m_installFolder.c_str());
    ASSERT_EQ(m_opened.size(), 1u);
    const std::string document = TempDrive::ReadHostFile(m_drive.C() + "/Program Files/Tarvik/Feedback/output.rtf");
    EXPECT_NE(document.find("Test Disabled"), std::string::npos);
    EXPECT_NE(document.find("bugs@tarvik.example"), std::string::npos);
}

// Every painted text shows whole with this machine's fonts: no word broken, nothing cut, nothing
// under a control or over another text; the margin, both pages, the Bug Report page with its tests run.
TEST_F(FeedbackDialogTest, EveryPaintedTextShowsWhole)
{
    CBugReportPage& bug = Container().BugReport();
    EXPECT_EQ(LayoutFaults(m_dialog.GetSafeHwnd(), m_dialog.PaintedTexts()), std::vector<std::string> {});
    RECT view {};
    Container().GetClientRect(&view);
    Container().General().Invalidate(TRUE);
    PumpMessages();
    EXPECT_EQ(LayoutFaults(Container().General().GetSafeHwnd(), Container().General().PaintedTexts(),
                  feedback::kGeneralPageRange + view.bottom),
        std::vector<std::string> {});
    Container().SwitchPage(false);
    bug.RunTests();
    PumpMessages();
    EXPECT_EQ(LayoutFaults(bug.GetSafeHwnd(), bug.PaintedTexts(), feedback::kBugPageRange + view.bottom),
        std::vector<std::string> {});
}

TEST_F(FeedbackDialogTest, BothPagesTopToBottom)
{
    if (std::getenv("TARVIK_UI_SHOTS") == nullptr)
        GTEST_SKIP() << "set TARVIK_UI_SHOTS=<folder> to keep the pictures";
    ShootPage("feedback general");
    Click(Container().General(), CGeneralFeedbackPage::kBugReportRadio);
    Click(Container().BugReport(), CBugReportPage::kTestButton);
    ShootPage("feedback bug");
}

TEST_F(FeedbackDialogTest, TheColourWarningShowsItsOkBelowItsPanel)
{
    const auto warning = feedback::DisplayWarnings(8, 96).front();
    feedback::FeedbackMessageDialog message(&m_dialog);
    message.SetMessage(warning.text, warning.caption);
    RECT ok {};
    RECT panel {};
    int minimum = 0;
    int maximum = 0;
    ui::SetIdleHook([&] {
        if (message.GetSafeHwnd() == nullptr)
            return;
        ::GetWindowRect(::GetDlgItem(message.GetSafeHwnd(), IDOK), &ok);
        message.Panel().GetWindowRect(&panel);
        message.Panel().GetScrollRange(SB_VERT, &minimum, &maximum);
        Shot(message.GetSafeHwnd(), "feedback message");
        ::PostMessageA(message.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(message.DoModal(), IDOK);
    ui::SetIdleHook(nullptr);
    EXPECT_GE(ok.top, panel.bottom);
    // The text is taller than the panel: it scrolls.
    EXPECT_GT(maximum, 0);
}

} // namespace

namespace {

// The debugger output of a run lands in the program's log, which each run starts empty.
TEST(FeedbackDebugLog, TheDebuggerOutputOfARunIsKeptInTheProgramsLog)
{
    win32::test::TempDrive drive;
    const std::string log = drive.Outside() + "/" + feedback::kDebugLogName;
    win32::test::TempDrive::WriteHostFile(log, "an earlier run\r\n");
    feedback::KeepDebugOutputIn(drive.Outside());
    OutputDebugString("Couldn't create DDraw\r\n");
    OutputDebugString("Couldn't CreateSurface\r\n");
    win32::SetDebugOutputSink(nullptr);
    EXPECT_EQ(win32::test::TempDrive::ReadHostFile(log), "Couldn't create DDraw\r\nCouldn't CreateSurface\r\n");
}

} // namespace
