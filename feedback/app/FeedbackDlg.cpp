#include "feedback/app/FeedbackDlg.h"

#include "feedback/DisplayChecks.h"
#include "feedback/PageScroll.h"
#include "feedback/app/DialogLines.h"
#include "feedback/app/FocusFollow.h"
#include "feedback/app/MessageDialog.h"
#include "feedback/app/PageText.h"
#include "feedback/app/PaperBackground.h"

#include "suite/dialogs/FitToScreen.h"

#include "platform/display/HostQuit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Windows.h"

#include <chrono>
#include <optional>

// clang-format off
BEGIN_MESSAGE_MAP(CFeedbackDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(CFeedbackDlg::kTellUsButton, OnTellUs)
    ON_BN_CLICKED(CFeedbackDlg::kPrintButton, OnPrint)
END_MESSAGE_MAP()
// clang-format on

namespace {

constexpr POINT kTopPanelPlace { 0, 35 };
constexpr int kTopPanelNarrower = 15;
constexpr POINT kContainerPlace { 169, 180 };

constexpr const char* kCloseQuestion = "Close Feedback? What you have typed on its pages will be lost.";

const feedback::PageText kMarginTexts[] = {
    { "Tarvik Feedback - tell us what you think of our products", { 5, 0, 405, 14 }, 8, feedback::kPageBold },
    { " Welcome!", { 4, 16, 405, 30 }, 8, feedback::kPagePlain },
    { "what you think", { 89, 392, 165, 420 }, 8, feedback::kPageItalic },
};

} // namespace

CFeedbackDlg::CFeedbackDlg(CWnd* parent)
    : CDialog(kTemplateId, parent)
{
    m_icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kIconId));
}

CFeedbackDlg::~CFeedbackDlg()
{
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

void CFeedbackDlg::SetSendServices(const feedback::SendServicesFactory& services)
{
    m_container.General().SetSendServices(services);
    m_container.BugReport().SetSendServices(services);
}

BOOL CFeedbackDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    feedback::PlaceOnDialogLines(*this, kTemplateId);
    // The window system shows every control of a template: the one that starts hidden is hidden here.
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), kPrintButton), SW_HIDE);
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    ShowDisplayWarnings();

    m_topPanel.Create(CTopPanelDlg::kTemplateId, this);
    RECT window {};
    GetWindowRect(&window);
    RECT panel {};
    m_topPanel.GetClientRect(&panel);
    m_topPanel.MoveWindow(kTopPanelPlace.x, kTopPanelPlace.y, (window.right - window.left) - kTopPanelNarrower,
        panel.bottom - panel.top);
    m_topPanel.ShowWindow(SW_SHOW);

    m_container.Create(CPageContainerDlg::kTemplateId, this);
    RECT container {};
    m_container.GetWindowRect(&container);
    m_container.MoveWindow(
        kContainerPlace.x, kContainerPlace.y, container.right - container.left, container.bottom - container.top);
    m_container.ShowWindow(SW_SHOW);

    for (auto* faces : { &m_tellUsFaces, &m_cancelFaces, &m_printFaces }) {
        faces->Load();
        faces->Show(*this, false);
    }
    // Grown to the dialog lines after it was placed: moved back onto the screen, whole.
    RECT client {};
    GetClientRect(&client);
    suite::FitWindowToScreen(GetSafeHwnd(), SIZE { client.right, client.bottom });
    return TRUE;
}

void CFeedbackDlg::ShowDisplayWarnings()
{
    int bits = feedback::kLeastBitsPerPixel;
    int pixelsPerInch = feedback::kSmallFontsPixelsPerInch;
    {
        CClientDC dc(this);
        if (dc.m_hDC != nullptr) {
            bits = dc.GetDeviceCaps(BITSPIXEL);
            pixelsPerInch = dc.GetDeviceCaps(LOGPIXELSX);
        }
    }
    for (const auto& warning : feedback::DisplayWarnings(bits, pixelsPerInch)) {
        feedback::FeedbackMessageDialog message(this);
        message.SetMessage(warning.text, warning.caption);
        message.DoModal();
    }
}

void CFeedbackDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        RECT client {};
        GetClientRect(&client);
        const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_icon);
        return;
    }
    CPaintDC paint(this);
    if (paint.GetSafeHdc() == nullptr)
        return;
    SetBkMode(paint.GetSafeHdc(), TRANSPARENT);
    feedback::DrawPainted(GetSafeHwnd(), paint.GetSafeHdc(), PaintedTexts());
}

feedback::PaintedTexts CFeedbackDlg::PaintedTexts() const
{
    feedback::PaintedTexts texts;
    feedback::AddPainted(texts, kMarginTexts, feedback::kPageBlack);
    return texts;
}

BOOL CFeedbackDlg::OnEraseBkgnd(CDC* dc)
{
    feedback::ErasePaper(*this, dc);
    return TRUE;
}

HCURSOR CFeedbackDlg::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(m_icon);
}

void CFeedbackDlg::HideAllPages()
{
    m_container.General().ShowWindow(SW_HIDE);
    m_container.BugReport().ShowWindow(SW_HIDE);
    for (auto* faces : { &m_tellUsFaces, &m_cancelFaces, &m_printFaces })
        faces->Show(*this, false);
    const int position = m_container.GetScrollPos(SB_VERT);
    m_container.ScrollWindow(0, position);
    m_container.SetScrollPos(SB_VERT, 0, TRUE);
}

void CFeedbackDlg::OnTellUs()
{
    HideAllPages();
    m_container.SetScrollRange(SB_VERT, 0, feedback::kGeneralPageRange, FALSE);
    m_container.General().ShowWindow(SW_SHOW);
    m_tellUsFaces.Show(*this, true);
}

void CFeedbackDlg::OnCancel()
{
    // Cancel, Escape, the close box and the desktop's close all come here: what the user typed
    // is not thrown away without asking.
    m_cancelFaces.Show(*this, true);
    if (m_container.General().HasAnswers() || m_container.BugReport().HasAnswers()) {
        // The field the user was in: the Cancel button itself takes the focus when clicked.
        HWND typingIn = ::GetFocus();
        if (typingIn == nullptr || !::IsChild(m_container.GetSafeHwnd(), typingIn))
            typingIn = m_container.LastFocusedControl();
        const bool close
            = MessageBoxA(GetSafeHwnd(), kCloseQuestion, "Feedback", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        // The question guards against a stray Escape or close box. When the host ends the program
        // (a logout) and nobody answered within the grace it gives, the program ends.
        const std::optional<std::chrono::milliseconds> graceLeft = display::TimeLeftToAnswer();
        const bool hostEnds = graceLeft && graceLeft->count() == 0;
        if (!close && !hostEnds) {
            m_cancelFaces.Show(*this, false);
            // Back to the field the user was typing in, with the caret where it was: its text
            // selected whole, the next key would replace what the user chose to keep.
            if (typingIn != nullptr && ::IsWindow(typingIn) && ::IsChild(GetSafeHwnd(), typingIn)
                && ::IsWindowVisible(typingIn))
                feedback::FocusKeepingCaret(typingIn);
            return;
        }
    }
    CDialog::OnCancel();
}

void CFeedbackDlg::OnPrint()
{
    // Never visible: the face changes and nothing else happens.
    m_printFaces.Show(*this, true);
}
