/*
 * Serves as the base of both feedback pages. PreparePage lays a page out and loads its pictures
 * and send-button faces, and DrawPictures paints those pictures at their places. SendBy reads the
 * fields and finds the first missing answer. It then hands the send kind, a document built on
 * demand and the send services to SendDocument. A launched opener is watched in the background,
 * and its answer comes back to the page as kOpenerAnswered.
 */
#include "feedback/app/FeedbackPage.h"

#include "feedback/RtfDocument.h"
#include "feedback/app/DialogLines.h"
#include "feedback/app/PageFields.h"
#include "feedback/app/PaperBackground.h"

#include "platform/core/CTime.h"
#include "platform/ui/Resources.h"

// clang-format off
BEGIN_MESSAGE_MAP(CFeedbackPage, CDialog)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(feedback::kOpenerAnswered, OnOpenerAnswered)
END_MESSAGE_MAP()
// clang-format on

namespace {

// The send buttons' faces, the same on both pages.
constexpr UINT kPostNormal = 253;
constexpr UINT kPostPressed = 254;
constexpr UINT kEmailNormal = 264;
constexpr UINT kEmailPressed = 263;
constexpr UINT kFaxNormal = 252;
constexpr UINT kFaxPressed = 251;

} // namespace

// m_services starts as the system's send services.
CFeedbackPage::CFeedbackPage(CPageContainerDlg* container, feedback::SendButtons buttons)
    : m_container(container)
    , m_postFaces(buttons.post, kPostNormal, kPostPressed)
    , m_emailFaces(buttons.email, kEmailNormal, kEmailPressed)
    , m_faxFaces(buttons.fax, kFaxNormal, kFaxPressed)
    , m_services(feedback::SystemSendServices)
{
}

void CFeedbackPage::PreparePage(UINT templateId, std::span<const feedback::PagePicture> pictures)
{
    feedback::PlaceOnDialogLines(*this, templateId);
    feedback::LiftTypingLimits(*this);
    // m_places and m_pictures stay matched index for index, because DrawPictures reads both at the
    // same index. Clearing first keeps a second call from adding the pictures twice.
    m_places.assign(pictures.begin(), pictures.end());
    m_pictures.clear();
    for (const auto& place : m_places) {
        auto picture = std::make_unique<MaskedBitmap>();
        picture->Attach(LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCEA(place.id)));
        picture->SetTransparent(1);
        m_pictures.push_back(std::move(picture));
    }
    for (auto* faces : { &m_postFaces, &m_emailFaces, &m_faxFaces }) {
        faces->Load();
        faces->Show(*this, false);
    }
}

void CFeedbackPage::DrawPictures(HDC dc)
{
    for (std::size_t i = 0; i < m_pictures.size(); ++i)
        m_pictures[i]->DrawHdc(dc, m_places[i].x, m_places[i].y);
}

BOOL CFeedbackPage::OnEraseBkgnd(CDC* dc)
{
    feedback::ErasePaper(*this, dc);
    return TRUE;
}

const feedback::ButtonFaces& CFeedbackPage::FacesOf(feedback::SendKind kind) const
{
    // Post, and any kind not listed here, gets the Post button's faces.
    switch (kind) {
    case feedback::SendKind::Fax:
        return m_faxFaces;
    case feedback::SendKind::Email:
        return m_emailFaces;
    case feedback::SendKind::Post:
        break;
    }
    return m_postFaces;
}

void CFeedbackPage::SendBy(feedback::SendKind kind)
{
    const feedback::ButtonFaces& button = FacesOf(kind);
    button.Show(*this, true);
    UpdateData(TRUE);
    // The date is taken once, so the document carries the moment of the click.
    const CString date = CTime::GetCurrentTime().Format(feedback::kPostDateFormat);
    // This runs after UpdateData, so it judges what the user has typed.
    const auto missing = FirstMissingAnswer();
    feedback::SendServices services = m_services(GetSafeHwnd());
    // The opener's answer comes in the background; the page stays live meanwhile.
    services.watchOpener = [this](HANDLE opener, const suite::LaunchTarget& target) {
        m_openers.Watch(opener, target, GetSafeHwnd(), feedback::kOpenerAnswered);
    };
    const auto outcome
        = feedback::SendDocument(
            kind, missing, [&] { return DocumentFor(kind, date); }, theRtfDocument, services);
    button.Show(*this, false);
    // The user goes on where the warning sent them: the field it named, brought into sight.
    if (outcome == feedback::SendOutcome::AnswerMissing && missing)
        ::SetFocus(::GetDlgItem(GetSafeHwnd(), missing->control));
}

LRESULT CFeedbackPage::OnOpenerAnswered(WPARAM failed, LPARAM)
{
    // A non-zero wparam means the opener failed, and the user is told so.
    if (failed != 0)
        feedback::TellNotOpened(m_services(GetSafeHwnd()));
    return 0;
}
