/*
 * Builds the General Feedback page. Static tables give each painted text its rectangle, font size
 * and style. DoDataExchange moves typed text and list choices into m_answers, OnPaint probes the
 * PC and paints the pictures and then PaintedTexts in order, and FirstMissingAnswer and
 * DocumentFor answer the base page's pure virtuals from m_answers and m_probes. Choosing the Bug
 * Report radio asks the container to switch pages.
 */
#include "feedback/app/GeneralFeedbackPage.h"

#include "feedback/PcProbes.h"
#include "feedback/app/ListExchange.h"
#include "feedback/app/PageContainerDlg.h"
#include "feedback/app/PageText.h"

#include "platform/ui/Paint.h"

#include <algorithm>

// clang-format off
BEGIN_MESSAGE_MAP(CGeneralFeedbackPage, CFeedbackPage)
    ON_WM_SHOWWINDOW()
    ON_WM_PAINT()
    ON_BN_CLICKED(CGeneralFeedbackPage::kBugReportRadio, OnBugReport)
    ON_BN_CLICKED(CGeneralFeedbackPage::kFaxButton, OnFax)
    ON_BN_CLICKED(CGeneralFeedbackPage::kEmailButton, OnEmail)
    ON_BN_CLICKED(CGeneralFeedbackPage::kPostButton, OnPost)
END_MESSAGE_MAP()
// clang-format on

namespace {

using feedback::kPageBold;
using feedback::kPageItalic;
using feedback::kPagePlain;

// Painted italic among the head texts; its blank lines survive because the texts are drawn with
// word breaks, not as single lines.
constexpr const char* kGeneralIntroduction
    = "How would you like to take an active part in helping us develop the kind of software you want to see? "
      "Every suggestion you make here is read and discussed with our design team, and many of the features of "
      "our products began as a letter from a user like you.\n\n"
      "Please answer the questions below as honestly as you can - tell us what you like, and even more what you "
      "do not. There are no wrong answers.\n\n"
      "With best wishes from all of us at Tarvik.";

constexpr const char* kGeneralPrivacy
    = "Tarvik uses what you tell us only to improve the service we give you. We pass it to nobody outside our own "
      "delivery, supply and development.";

// Each entry is a picture id and its x and y on the page, handed to PreparePage.
constexpr feedback::PagePicture kGeneralPictures[] = { { 265, 6, 20 }, { 261, 6, 170 }, { 262, 6, 445 } };

// The page's texts from the top down to the send captions; the colour changes after
// kGeneralBlackTexts and again before the thank-you line.
const feedback::PageText kGeneralHeadTexts[] = {
    { "Please choose the nature of your feedback:", { 6, 100, 430, 120 }, 8, kPageBold },
    { "General Feedback", { 92, 123, 430, 145 }, 8, kPagePlain },
    { "Bug Report", { 133, 144, 430, 160 }, 8, kPagePlain },
    { kGeneralIntroduction, { 6, 200, 430, 1600 }, 8, kPageItalic },
};

// Its "%s" takes m_probes.score in PaintedTexts, painted between the first two red texts and the
// rest.
const feedback::PageText kGeneralScore { "Your Score (Korrel only) : %s", { 6, 584, 430, 2000 }, 9, kPageBold };
// The processor and memory lines go through AddValueLine, which may run them wider and wrap them;
// memory's top is then pushed below where the processor text ends.
const feedback::PageText kGeneralProcessor { "CPU Type                   :  %s", { 6, 957, 430, 994 }, 9, kPageBold };
const feedback::PageText kGeneralMemory { "RAM (MB)                   :  %s", { 6, 974, 430, 2000 }, 9, kPageBold };

// PaintedTexts splits this table at 2: the privacy text and "About You" come before the score
// line, the rest after it.
const feedback::PageText kGeneralRedTexts[] = {
    { kGeneralPrivacy, { 6, 490, 430, 1600 }, 8, kPageItalic },
    { "About You", { 6, 555, 430, 2000 }, 10, kPageBold },
    { "Your Name                 :", { 6, 617, 430, 2000 }, 9, kPageBold },
    { "Your Address            :", { 6, 649, 430, 2000 }, 9, kPageBold },
    { "Your Age                    :", { 6, 712, 430, 794 }, 9, kPageBold },
    { "Your Gender              :", { 6, 746, 430, 794 }, 9, kPageBold },
    { "Your Home                 :", { 6, 778, 430, 894 }, 9, kPageBold },
    { "Your Lifestyle            :", { 6, 811, 430, 894 }, 9, kPageBold },
    { "Favorite Hobby        :", { 6, 843, 430, 994 }, 9, kPageBold },
    { "How did you hear about us?", { 6, 869, 117, 994 }, 9, kPageBold },
    { "Your Email                  :", { 6, 906, 430, 994 }, 9, kPageBold },
    { ":", { 119, 876, 430, 994 }, 9, kPageBold },
    { "About your PC", { 6, 931, 430, 994 }, 10, kPageBold },
};

const feedback::PageText kGeneralPcTexts[] = {
    { "Your PC Competence", { 6, 1007, 117, 1094 }, 9, kPageBold },
    { ":", { 119, 1010, 430, 1194 }, 9, kPageBold },
    { "Access to PC             :", { 6, 1041, 430, 1094 }, 9, kPageBold },
    { "User(s) of PC             :", { 6, 1077, 430, 1094 }, 9, kPageBold },
    { "My next 3D Card will be", { 6, 1099, 117, 1194 }, 9, kPageBold },
    { ":", { 119, 1104, 430, 1194 }, 9, kPageBold },
    { "Your comments", { 6, 1143, 430, 2000 }, 10, kPageBold },
    { "Please click the appropriate button for each of the questions below, and feel free to provide any comments "
      "and suggestions that you feel appropriate.",
        { 6, 1160, 448, 2000 }, 8, kPageItalic },
};

const feedback::PageText kGeneralThanks { "Thank you for taking part in shaping our future software creations, and for "
                                          "telling us what we should do to improve our existing products to be more "
                                          "beneficial to you.",
    { 6, 2128, 430, 3000 }, 8, kPageBold };

// Left to right: the Post, Email and Fax captions, all on one row.
const feedback::PageText kGeneralSendCaptions[] = {
    { "Send Feedback by Land Mail - Slow but sure!", { 20, 2199, 170, 3000 }, 8, kPageItalic },
    { "Send Feedback by Email - it's the best!", { 180, 2199, 278, 3000 }, 8, kPageItalic },
    { "Send Feedback by Fax - if you don't have Email", { 280, 2199, 420, 3000 }, 8, kPageItalic },
};

// The last three comment captions reach further down.
constexpr int kGeneralLongCaptions = 3;

} // namespace

// The ids go in SendButtons' field order: post, email, fax.
CGeneralFeedbackPage::CGeneralFeedbackPage(CPageContainerDlg* container)
    : CFeedbackPage(container, { kPostButton, kEmailButton, kFaxButton })
{
}

void CGeneralFeedbackPage::DoDataExchange(CDataExchange* dx)
{
    // Edit fields exchange as plain text; each question list writes into the GeneralAnswers member
    // its table entry points at.
    DDX_Text(dx, kNameEdit, m_answers.name);
    DDX_Text(dx, kAddressEdit, m_answers.address);
    DDX_Text(dx, kEmailEdit, m_answers.email);
    for (const auto& list : feedback::GeneralQuestionLists())
        feedback::DDX_ListText(dx, list.id, m_answers.*list.answer);
    const auto boxes = feedback::GeneralComments();
    // Comment box i maps to comments[i], so comments must hold at least as many entries as
    // GeneralComments has boxes.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        DDX_Text(dx, boxes[i].id, m_answers.comments[i]);
}

BOOL CGeneralFeedbackPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    PreparePage(kTemplateId, kGeneralPictures);
    for (const auto& list : feedback::GeneralQuestionLists())
        feedback::FillList(*this, list.id, list.entries, true);
    for (const auto& box : feedback::GeneralComments())
        SetDlgItemText(box.id, feedback::kCommentPrompt);
    UpdateData(TRUE);
    return TRUE;
}

void CGeneralFeedbackPage::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // Each show or hide checks the General radio, as this page is the General one.
    CheckRadioButton(kGeneralRadio, kBugReportRadio, kGeneralRadio);
    // A hide reads the controls too, so m_answers holds what was on the page when it was left.
    UpdateData(TRUE);
    // Reading and writing back chooses the blank entry of every list left unanswered.
    if (show)
        UpdateData(FALSE);
}

void CGeneralFeedbackPage::OnPaint()
{
    CPaintDC paint(this);
    const HDC dc = paint.GetSafeHdc();
    // Without a paint DC nothing is drawn.
    if (dc == nullptr)
        return;
    const HWND window = GetSafeHwnd();
    // Transparent text lies over the paper and the pictures instead of over boxes of background
    // colour.
    SetBkMode(dc, TRANSPARENT);
    DrawPictures(dc);

    // The probes are run on every paint and kept in m_probes, so DocumentFor sends the values of
    // the last painting.
    feedback::GetExplorerScore(m_probes.score);
    feedback::GetCpuType(m_probes.processor);
    feedback::GetRamSize(m_probes.memory);
    feedback::DrawPainted(window, dc, PaintedTexts());
}

feedback::PaintedTexts CGeneralFeedbackPage::PaintedTexts() const
{
    using feedback::AddPainted;
    using feedback::kPageBlack;
    using feedback::kPageDarkRed;
    // Paint order: head texts in black, then red texts with the score and the two value lines set
    // in, the PC texts, the comment captions, the thanks in black and the send captions.
    const std::span<const feedback::PageText> red(kGeneralRedTexts);
    feedback::PaintedTexts texts;
    AddPainted(texts, kGeneralHeadTexts, kPageBlack);
    AddPainted(texts, red.first(2), kPageDarkRed);
    AddPainted(texts, { &kGeneralScore, 1 }, kPageDarkRed, m_probes.score.c_str());
    AddPainted(texts, red.subspan(2), kPageDarkRed);
    const RECT processor
        = feedback::AddValueLine(texts, kGeneralProcessor, kPageDarkRed, m_probes.processor.c_str(), GetSafeHwnd());
    // Below the processor's text where it needs a second line.
    feedback::PageText memory = kGeneralMemory;
    // With the processor text ending at 1000 the memory line starts at 1000; ending at 990, it
    // keeps its own top of 974.
    memory.rect.top = std::max(memory.rect.top, processor.bottom);
    feedback::AddValueLine(texts, memory, kPageDarkRed, m_probes.memory.c_str(), GetSafeHwnd());
    AddPainted(texts, kGeneralPcTexts, kPageDarkRed);
    const auto boxes = feedback::GeneralComments();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // The last kGeneralLongCaptions boxes get a bottom of 3000, the rest 2000: with 13 boxes,
        // indices 10, 11 and 12 reach 3000.
        const int bottom = i + kGeneralLongCaptions >= boxes.size() ? 3000 : 2000;
        // Each caption comes from its box's table entry: its text and top, from x 6 to 430.
        const feedback::PageText caption { boxes[i].caption, { 6, boxes[i].captionY, 430, bottom }, 8, kPageBold };
        AddPainted(texts, { &caption, 1 }, kPageDarkRed);
    }
    AddPainted(texts, { &kGeneralThanks, 1 }, kPageBlack);
    AddPainted(texts, kGeneralSendCaptions, kPageDarkRed);
    return texts;
}

void CGeneralFeedbackPage::OnBugReport()
{
    // False selects the Bug Report page.
    Container().SwitchPage(false);
}

std::optional<feedback::MissingAnswer> CGeneralFeedbackPage::FirstMissingAnswer() const
{
    return feedback::FirstMissingGeneralAnswer(m_answers);
}

feedback::DocumentRuns CGeneralFeedbackPage::DocumentFor(feedback::SendKind kind, const CString& date)
{
    return feedback::GeneralDocumentRuns(kind, m_answers, m_probes, date);
}

bool CGeneralFeedbackPage::HasAnswers()
{
    // The controls are read first, so the check sees what is on the page now; this also overwrites
    // m_answers.
    UpdateData(TRUE);
    return feedback::AnythingAnswered(m_answers);
}
