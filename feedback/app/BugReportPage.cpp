/*
 * Builds the Bug Report page: its painted captions, pictures and test rows, the exchange between
 * its controls and a BugAnswers record, and the hand-off to the shared send flow. OnInitDialog
 * lays the page out, fills the country list and ticks every test switch; DoDataExchange then moves
 * the text fields, the country and the switches between the controls and m_answers. The test
 * button runs the tests with the current switches into m_results and repaints after each one, so
 * the values appear as they come. PaintedTexts reads those results on every paint. DocumentFor,
 * FirstMissingAnswer and HasAnswers serve the base page and the main dialog from the same answers
 * and results.
 */
#include "feedback/app/BugReportPage.h"

#include "feedback/app/ListExchange.h"
#include "feedback/app/PageContainerDlg.h"
#include "feedback/app/PageText.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

// clang-format off
BEGIN_MESSAGE_MAP(CBugReportPage, CFeedbackPage)
    ON_WM_SHOWWINDOW()
    ON_WM_PAINT()
    ON_BN_CLICKED(CBugReportPage::kGeneralRadio, OnGeneralFeedback)
    ON_BN_CLICKED(CBugReportPage::kTestButton, RunTests)
    ON_BN_CLICKED(CBugReportPage::kFaxButton, OnFax)
    ON_BN_CLICKED(CBugReportPage::kEmailButton, OnEmail)
    ON_BN_CLICKED(CBugReportPage::kPostButton, OnPost)
END_MESSAGE_MAP()
// clang-format on

namespace {

using feedback::kPageBold;
using feedback::kPageItalic;
using feedback::kPagePlain;

// Introduction text, painted in black as the first entry of kBugExplanations.
constexpr const char* kBugIntroduction
    = "Before any of our products is released, we work hard to remove every bug we can find. But no maker can "
      "test every combination of hardware, software and drivers that our users have, and now and then something "
      "goes wrong that we have never seen.\n\n"
      "This page is your direct line back to us. The more detail you give us, the better our chances of "
      "repeating the problem here, finding its cause and fixing it.\n\n"
      "We hope you will seldom need it.";

// Privacy note, painted in dark red as the first entry of kBugRedExplanations.
constexpr const char* kBugPrivacy
    = "Tarvik uses what you tell us only to improve the service we give you. We pass it to nobody outside our own "
      "delivery, supply and development.";

// Each entry gives a bitmap resource id and the x and y where DrawPictures draws it; they are
// drawn in this order, so a later picture covers an earlier one where they overlap.
constexpr feedback::PagePicture kBugPictures[] = { { 265, 6, 20 }, { 269, 25, 122 }, { 268, 370, 580 }, { 146, 290, 760 } };

// Black texts at the head of the page, including the captions of the General Feedback and Bug
// Report choice.
const feedback::PageText kBugHeadTexts[] = {
    { "Please choose the nature of your feedback:", { 6, 100, 430, 120 }, 8, kPageBold },
    { "General Feedback", { 92, 123, 430, 145 }, 8, kPagePlain },
    { "Bug Report", { 133, 144, 430, 160 }, 8, kPagePlain },
};

// Dark red section headings, listed from the top of the page down by their y.
const feedback::PageText kBugSectionTexts[] = {
    { "About the Bug", { 6, 570, 430, 590 }, 10, kPageBold },
    { "Please describe the problem in the box below :", { 6, 588, 430, 615 }, 9, kPageBold },
    { "About You", { 6, 751, 430, 775 }, 10, kPageBold },
    { "About Your PC", { 6, 1018, 430, 1036 }, 10, kPageBold },
};

// Black texts of the lower part; the three italic ones caption the System, User and GDI resource
// fields. Their boxes end at 1900, the same bottom as kBugRowBottom.
const feedback::PageText kBugLowerTexts[] = {
    { "Other programs running at the same time the bug occured (if known):", { 6, 1383, 448, 1900 }, 9, kPageBold },
    { "Windows Resources when the bug occured (if known):", { 6, 1530, 430, 1900 }, 9, kPageBold },
    { "System (%)", { 83, 1550, 430, 1900 }, 8, kPageItalic },
    { "User (%)", { 212, 1550, 430, 1900 }, 8, kPageItalic },
    { "GDI (%)", { 327, 1550, 430, 1900 }, 8, kPageItalic },
    { "Thank you for reporting this problem to us, it will receive prompt attention.", { 6, 1647, 430, 1900 }, 8,
        kPageBold },
};

// Dark red captions of the Post, Email and Fax buttons, from left to right.
const feedback::PageText kBugSendCaptions[] = {
    { "Send Feedback by Land Mail - Slow but sure!", { 8, 1704, 170, 1900 }, 8, kPageItalic },
    { "Send Feedback by Email - it's the best!", { 180, 1704, 280, 1900 }, 8, kPageItalic },
    { "Send Feedback by Fax - if you don't have Email", { 300, 1704, 448, 1900 }, 8, kPageItalic },
};

const feedback::PageText kBugExplanations[] = {
    { kBugIntroduction, { 6, 165, 430, 450 }, 8, kPageItalic },
    { "All of the following questions are optional - it's not necessary to answer all of them to file your report, "
      "but the more information you can give us, the greater our chances of tracking down the problem. Thanks.",
        { 6, 441, 448, 498 }, 8, kPageBold },
};

// Dark red notes and the contact field labels. The padding spaces line up the colons, and the
// labels at x 250 form the right-hand column: State, Country and Email.
const feedback::PageText kBugRedExplanations[] = {
    { kBugPrivacy, { 6, 509, 430, 570 }, 8, kPageItalic },
    { "(Where possible, please include clear instructions so that we have the best chance of repeating the "
      "problem).",
        { 6, 630, 124, 730 }, 8, kPageItalic },
    { "First Name                :", { 6, 796, 430, 811 }, 9, kPageBold },
    { "Last Name                :", { 6, 829, 430, 844 }, 9, kPageBold },
    { "Street Address 1     :", { 6, 862, 430, 879 }, 9, kPageBold },
    { "Street Address 2     :", { 6, 895, 430, 914 }, 9, kPageBold },
    { "City                              :", { 6, 928, 430, 949 }, 9, kPageBold },
    { "Zip or Post Code      :", { 6, 961, 430, 984 }, 9, kPageBold },
    { "Phone                         :", { 6, 994, 430, 1014 }, 9, kPageBold },
    { "State        :", { 250, 928, 430, 949 }, 9, kPageBold },
    { "Country   :", { 250, 961, 430, 984 }, 9, kPageBold },
    { "Email       :", { 250, 994, 430, 1014 }, 9, kPageBold },
    { "Please push the button below to test your hardware. If your PC is not stable enough to support certain tests, "
      "disable them by removing the check from the relevant boxes.",
        { 6, 1036, 430, 1078 }, 8, kPageItalic },
};

// Black hints painted under the running-programs and resources headings.
const feedback::PageText kBugHints[] = {
    { "When the bug occurs, hold down the CTRL, ALT and DEL keys simultaneously to summon the Windows Task Manager, "
      "and make a note of any listed applications.",
        { 6, 1405, 148, 1530 }, 8, kPageItalic },
    { "Resources can be determined by running the 'Resource Monitor' program, found on the Start Menu under "
      "Programs/ Accessories/ System Tools. When running, double-click on the icon which appears on the start-bar to "
      "get a detailed breakdown of these figures. If you do this prior or during the bug's appearance, it will give "
      "the most accurate reading.",
        { 6, 1575, 430, 1650 }, 8, kPageItalic },
};

// Shared bottom edge of every test row's caption and value boxes, the same bottom the lower texts
// use.
constexpr int kBugRowBottom = 1900;
// The x where each test's value is painted, to the right of its caption, which starts at x 6.
constexpr int kBugValueLeft = 140;

// Pairs an edit control's id with the BugAnswers string it fills, so a single loop can exchange
// every text field.
struct BugEdit {
    int id;
    CString feedback::BugAnswers::*answer;
};

// DoDataExchange goes through the fields in this order. The country is left out because it comes
// from the list kCountryList.
const BugEdit kBugEdits[] = {
    { 1151, &feedback::BugAnswers::description },
    { 1129, &feedback::BugAnswers::firstName },
    { 1130, &feedback::BugAnswers::lastName },
    { 1131, &feedback::BugAnswers::street1 },
    { 1132, &feedback::BugAnswers::street2 },
    { 1133, &feedback::BugAnswers::city },
    { 1137, &feedback::BugAnswers::state },
    { 1134, &feedback::BugAnswers::zip },
    { 1135, &feedback::BugAnswers::phone },
    { 1138, &feedback::BugAnswers::email },
    { 1152, &feedback::BugAnswers::otherPrograms },
    { 1153, &feedback::BugAnswers::systemResources },
    { 1154, &feedback::BugAnswers::userResources },
    { 1155, &feedback::BugAnswers::gdiResources },
};

} // namespace

// The three send buttons' ids go to the base page, which loads and shows their faces in
// PreparePage.
CBugReportPage::CBugReportPage(CPageContainerDlg* container)
    : CFeedbackPage(container, { kPostButton, kEmailButton, kFaxButton })
{
}

void CBugReportPage::DoDataExchange(CDataExchange* dx)
{
    // Each entry's member pointer picks its field of m_answers. When saving, the typed text goes
    // into the field; otherwise the field's text goes into the control.
    for (const auto& edit : kBugEdits)
        DDX_Text(dx, edit.id, m_answers.*edit.answer);
    // The country is exchanged as the selected text of the list.
    feedback::DDX_ListText(dx, kCountryList, m_answers.country);
    // Each row's switch is stored at the index of its test's enum value, so switches needs a slot
    // for every BugTest.
    for (const auto& row : feedback::BugTestRows())
        DDX_Check(dx, row.switchId, m_answers.switches[static_cast<std::size_t>(row.test)]);
    // The spare switch has no test and so no slot in switches; it is kept in its own field.
    DDX_Check(dx, kSpareSwitch, m_spareSwitch);
}

BOOL CBugReportPage::OnInitDialog()
{
    // The base call already runs a first exchange, before the list is filled and the switches are
    // set; that is why UpdateData(FALSE) runs again below.
    CDialog::OnInitDialog();
    // Lays the page on the dialog lines, loads the pictures of kBugPictures and shows the send
    // buttons' normal faces.
    PreparePage(kTemplateId, kBugPictures);
    // The window system shows every control of a template: the switch without a test is hidden here.
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), kSpareSwitch), SW_HIDE);
    // The countries go in before the exchange, so DDX_ListText can find the stored country.
    feedback::FillList(*this, kCountryList, feedback::Countries(), false);
    // Every test starts switched on, and so does the spare switch; the user unticks the tests the
    // PC cannot bear.
    m_answers.switches.fill(1);
    m_spareSwitch = 1;
    // Pushes those switches and the empty answers into the controls.
    UpdateData(FALSE);
    return TRUE;
}

void CBugReportPage::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // Each time the page shows, Bug Report is ticked and General is cleared, because
    // CheckRadioButton clears the other buttons in the range.
    CheckRadioButton(kGeneralRadio, kBugReportRadio, kBugReportRadio);
}

void CBugReportPage::RunTests()
{
    // Once the results are no longer pending, this does nothing, so the tests run at most once.
    // After the first run, the call DocumentFor makes before each send is therefore harmless.
    if (!m_results.Pending())
        return;
    // Reads the switches as the user left them, so unticked tests are passed as off.
    UpdateData(TRUE);
    // The probes take the install folder as it stands at this moment.
    feedback::SystemBugProbes probes(m_installFolder);
    // After each test the page is invalidated and repainted at once, so that test's value shows
    // while the following tests still run.
    m_results.RunTests(m_answers.switches, probes, [this](feedback::BugTest) {
        Invalidate(TRUE);
        UpdateWindow();
    });
}

void CBugReportPage::OnPaint()
{
    CPaintDC paint(this);
    const HDC dc = paint.GetSafeHdc();
    // Without a device context there is nothing to draw.
    if (dc == nullptr)
        return;
    const HWND window = GetSafeHwnd();
    // Transparent text keeps the paper that OnEraseBkgnd laid down.
    SetBkMode(dc, TRANSPARENT);
    // Pictures are drawn first; the texts are painted over them.
    DrawPictures(dc);

    feedback::DrawPainted(window, dc, PaintedTexts());
}

feedback::PaintedTexts CBugReportPage::PaintedTexts() const
{
    using feedback::AddPainted;
    using feedback::kPageBlack;
    using feedback::kPageDarkRed;
    feedback::PaintedTexts texts;
    AddPainted(texts, kBugHeadTexts, kPageBlack);
    AddPainted(texts, kBugSectionTexts, kPageDarkRed);
    // Each row adds its caption and a "%s" line filled with the test's current value, both in dark
    // red; captionY and valueY give the tops of the two lines.
    for (const auto& row : feedback::BugTestRows()) {
        const feedback::PageText caption { row.caption, { 6, row.captionY, 430, kBugRowBottom }, 9, kPageBold };
        const feedback::PageText value { "%s", { kBugValueLeft, row.valueY, 430, kBugRowBottom }, 9, kPageBold };
        // A span of one element wraps the single caption for AddPainted.
        AddPainted(texts, { &caption, 1 }, kPageDarkRed);
        feedback::AddValueLine(texts, value, kPageDarkRed, m_results.Value(row.test).c_str(), GetSafeHwnd());
    }
    // DrawPainted receives the texts in the order of these calls.
    AddPainted(texts, kBugLowerTexts, kPageBlack);
    AddPainted(texts, kBugSendCaptions, kPageDarkRed);
    AddPainted(texts, kBugExplanations, kPageBlack);
    AddPainted(texts, kBugRedExplanations, kPageDarkRed);
    AddPainted(texts, kBugHints, kPageBlack);
    return texts;
}

void CBugReportPage::OnGeneralFeedback()
{
    // Clicking General asks the container to change pages.
    Container().SwitchPage(true);
}

std::optional<feedback::MissingAnswer> CBugReportPage::FirstMissingAnswer() const
{
    // Judges m_answers as last exchanged; SendBy calls UpdateData(TRUE) before asking.
    return feedback::FirstMissingBugAnswer(m_answers);
}

feedback::DocumentRuns CBugReportPage::DocumentFor(feedback::SendKind kind, const CString& date)
{
    // Pending tests run first, so their values go into the document and show on the page.
    RunTests();
    // Reads the fields again, because RunTests reads them only while tests are still pending.
    UpdateData(TRUE);
    return feedback::BugDocumentRuns(kind, m_answers, m_results, date);
}

bool CBugReportPage::HasAnswers()
{
    // Typed text reaches m_answers only through an exchange, so the controls are read first; the
    // main dialog asks this before it closes.
    UpdateData(TRUE);
    return feedback::AnythingAnswered(m_answers);
}
