#include "korrel/dialogs/GuardianDialog.h"

#include "korrel/dialogs/TemplateText.h"

#include "suite/drawing/DrawTextInFont.h"

#include "platform/gdi/Text.h"
#include "platform/ui/Resources.h"

namespace korrel {

namespace {

constexpr int kGuardianTextSize = 8;
constexpr RECT kGuardianWarningRect { 10, 75, 246, 160 };
constexpr RECT kGuardianLabelRect { 27, 199, 246, 215 };
constexpr RECT kGuardianClosingRect { 10, 165, 246, 210 };
constexpr int kGuardianPictureX = 25;
constexpr int kGuardianPictureY = 3;

void DrawGuardianText(CDC& dc, HWND window, const CString& text, RECT rect)
{
    DrawTextInFont(window, dc.GetSafeHdc(), kGuardianTextSize, 0, 0, text.c_str(), &rect, DT_WORDBREAK);
}

} // namespace

BEGIN_MESSAGE_MAP(GuardianDialog, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

GuardianDialog::GuardianDialog(const CString& folder, int kind, int beginner, CWnd* parent)
    : CDialog(kGuardianTemplate, parent)
    , m_warningTemplate("The '%1' folder and its content, including any sub-folders and files thereof, is critical to "
                        "Windows or one of its supporting programs. This operation will change the content and could "
                        "therefore have a negative effect on your PC.")
    , m_folder(folder)
    , m_kind(kind)
    , m_beginner(beginner)
    , m_question("Do you wish to go ahead?")
    , m_refusal("If you still wish to go ahead, then you must change your user-level to 'expert' by pushing the "
                "appropriate button on the toolbar, then try again.")
{
}

const char* GuardianDialog::CheckLabel() const
{
    if (!OffersChoice())
        return "";
    return m_beginner == 0 && m_kind != kCriticalToSystem ? "Don't ask about this folder again, EVER!"
                                                          : "Don't ask about this folder again this session";
}

CString GuardianDialog::Warning() const
{
    return FillTemplate(m_warningTemplate.view(), { m_folder.view() });
}

BOOL GuardianDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HBITMAP picture = ::LoadBitmap(nullptr, MAKEINTRESOURCEA(kGuardianPicture)))
        m_picture.Attach(picture);
    SetDlgItemText(kGuardianWarning, Warning().c_str());
    ShowChoice();
    SetDlgItemText(kGuardianClosing, ClosingSentence().c_str());
    return TRUE;
}

void GuardianDialog::ShowChoice()
{
    const int show = OffersChoice() ? SW_SHOW : SW_HIDE;
    if (CWnd* checkBox = GetDlgItem(kGuardianDontAsk)) {
        checkBox->SetWindowText(CheckLabel());
        checkBox->ShowWindow(show);
    }
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->ShowWindow(show);
}

void GuardianDialog::OnPaint()
{
    CPaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (m_picture.GetSafeHandle() != nullptr)
        m_picture.DrawTransparent(dc.GetSafeHdc(), kGuardianPictureX, kGuardianPictureY);
    DrawGuardianText(dc, m_hWnd, Warning(), kGuardianWarningRect);
    if (OffersChoice())
        DrawGuardianText(dc, m_hWnd, CheckLabel(), kGuardianLabelRect);
    DrawGuardianText(dc, m_hWnd, ClosingSentence(), kGuardianClosingRect);
}

void GuardianDialog::OnOK()
{
    if (!OffersChoice()) {
        EndDialog(kGuardianRefused);
        return;
    }
    EndDialog(IsDlgButtonChecked(kGuardianDontAsk) == BST_CHECKED ? kGuardianGoOnDontAsk : kGuardianGoOn);
}

void GuardianDialog::OnCancel()
{
    EndDialog(kGuardianRefused);
}

} // namespace korrel
