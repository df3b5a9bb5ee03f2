/*
 * Lays out and paints the warning shown before a change inside a critical folder. The warning is
 * filled with the folder's shown name; LayOut measures the warning, the closing sentence and the
 * tick-box label in the drawing font and moves each block, the buttons and the window's height
 * down as far as the text needs. OnPaint then draws those texts itself into the measured
 * rectangles on white. The kind and the beginner flag decide whether the tick box and Cancel are
 * offered, and OnOK and OnCancel turn the outcome into one of three return codes.
 */
#include "korrel/dialogs/GuardianDialog.h"

#include "korrel/display/ShownName.h"

#include "korrel/dialogs/TemplateText.h"

#include "suite/drawing/DrawTextInFont.h"

#include "platform/gdi/Text.h"
#include "platform/ui/Resources.h"

#include <algorithm>

namespace korrel {

namespace {

// The same size is used to measure and to draw, so the painted text fits the measured rectangles.
constexpr int kGuardianTextSize = 8;
// The page's places in pixels: the texts at the least where the guardian has always drawn them,
// each moved down when the one above needs more room in the font it is drawn in.
constexpr int kGuardianTextLeft = 10;
constexpr int kGuardianTextRight = 246;
constexpr int kGuardianWarningTop = 75;
constexpr int kGuardianClosingTop = 165;
constexpr int kGuardianChoiceTop = 199;
constexpr int kGuardianLabelLeft = 27;
constexpr int kGuardianButtonsTop = 216;
// Example: a warning whose text ends at 162 pushes the closing sentence from 165 down to 168.
constexpr int kGuardianGap = 6;
// Room kept under the buttons when the client height is worked out.
constexpr int kGuardianBelowButtons = 13;
constexpr int kGuardianPictureX = 25;
constexpr int kGuardianPictureY = 3;

// The rectangle the text takes from `top` down, wrapped between `left` and the right margin.
RECT MeasureGuardianText(HWND window, const CString& text, int left, int top)
{
    // The rectangle starts with no height; with DT_CALCRECT DrawTextInFont sets the bottom the
    // wrapped text needs instead of drawing.
    RECT rect { left, top, kGuardianTextRight, top };
    HDC dc = ::GetDC(window);
    DrawTextInFont(window, dc, kGuardianTextSize, 0, 0, text.c_str(), &rect, DT_WORDBREAK | DT_CALCRECT);
    ::ReleaseDC(window, dc);
    // The right edge goes back to the margin so the drawn rectangle does not depend on the widest
    // line.
    rect.right = kGuardianTextRight;
    return rect;
}

void DrawGuardianText(CDC& dc, HWND window, const CString& text, RECT rect)
{
    DrawTextInFont(window, dc.GetSafeHdc(), kGuardianTextSize, 0, 0, text.c_str(), &rect, DT_WORDBREAK);
}

// The control keeps its width and height and is only moved; a missing control is skipped.
void PlaceGuardianControl(CWnd& dialog, int id, int left, int top)
{
    if (CWnd* control = dialog.GetDlgItem(id)) {
        RECT place {};
        control->GetWindowRect(&place);
        dialog.ScreenToClient(&place);
        control->MoveWindow(left, top, place.right - place.left, place.bottom - place.top);
    }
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

// Example: an expert before a program's folder gets the "EVER" label; an expert before a system
// folder, or a beginner before a program's folder, gets the session label.
const char* GuardianDialog::CheckLabel() const
{
    if (!OffersChoice())
        return "";
    return m_beginner == 0 && m_kind != kCriticalToSystem ? "Don't ask about this folder again, EVER!"
                                                          : "Don't ask about this folder again this session";
}

// FillTemplate puts the folder's shown name in place of %1.
CString GuardianDialog::Warning() const
{
    return FillTemplate(m_warningTemplate.view(), { ShownName(m_folder.view()) });
}

BOOL GuardianDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // When the picture cannot be loaded OnPaint simply leaves it out.
    if (HBITMAP picture = ::LoadBitmap(nullptr, MAKEINTRESOURCEA(kGuardianPicture)))
        m_picture.Attach(picture);
    // LayOut measures the strings themselves, not the control texts, so it can run before the
    // texts are set.
    LayOut();
    // The texts are kept in their controls but painted by the dialog itself.
    for (int text : { kGuardianWarning, kGuardianClosing })
        if (CWnd* control = GetDlgItem(text))
            control->ShowWindow(SW_HIDE);
    SetDlgItemText(kGuardianWarning, Warning().c_str());
    // Sets the label and shows or hides the tick box and Cancel together.
    ShowChoice();
    SetDlgItemText(kGuardianClosing, ClosingSentence().c_str());
    return TRUE;
}

// Each block's top is the larger of its fixed place and the block above's bottom plus the gap, so
// text never overlaps however long the folder name makes the warning.
void GuardianDialog::LayOut()
{
    m_warningRect = MeasureGuardianText(m_hWnd, Warning(), kGuardianTextLeft, kGuardianWarningTop);
    m_closingRect = MeasureGuardianText(m_hWnd, ClosingSentence(), kGuardianTextLeft,
        std::max<int>(kGuardianClosingTop, m_warningRect.bottom + kGuardianGap));
    int buttonsTop = std::max<int>(kGuardianButtonsTop, m_closingRect.bottom + kGuardianGap);
    if (OffersChoice()) {
        m_labelRect = MeasureGuardianText(m_hWnd, CheckLabel(), kGuardianLabelLeft,
            std::max<int>(kGuardianChoiceTop, m_closingRect.bottom + kGuardianGap));
        // The tick box sits at the left margin, one pixel below the label's top; the label is
        // drawn to its right from 27.
        PlaceGuardianControl(*this, kGuardianDontAsk, kGuardianTextLeft, m_labelRect.top + 1);
        buttonsTop = std::max<int>(buttonsTop, m_labelRect.bottom + kGuardianGap);
    }
    RECT ok {}, client {}, window {};
    if (CWnd* button = GetDlgItem(IDOK))
        button->GetWindowRect(&ok);
    // The button height comes from OK; without an OK button it is 0.
    const int buttonHeight = ok.bottom - ok.top;
    // Each button keeps its horizontal place and only moves down to the common top.
    for (int id : { IDOK, IDCANCEL }) {
        if (CWnd* button = GetDlgItem(id)) {
            RECT place {};
            button->GetWindowRect(&place);
            ScreenToClient(&place);
            PlaceGuardianControl(*this, id, place.left, buttonsTop);
        }
    }
    GetWindowRect(&window);
    GetClientRect(&client);
    // The client height never shrinks. Example: window 300 high with client 270 gives a frame of
    // 30; buttons at 250, 23 high, need 250+23+13=286, so the window becomes 316 high.
    const int height = std::max<int>(client.bottom, buttonsTop + buttonHeight + kGuardianBelowButtons);
    SetWindowPos(nullptr, 0, 0, window.right - window.left, (window.bottom - window.top) - client.bottom + height,
        SWP_NOMOVE | SWP_NOZORDER);
    // Recentred because the height may have changed.
    CenterWindow();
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
    // The text controls are hidden, so the dialog paints everything over a white fill.
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (m_picture.GetSafeHandle() != nullptr)
        m_picture.DrawTransparent(dc.GetSafeHdc(), kGuardianPictureX, kGuardianPictureY);
    DrawGuardianText(dc, m_hWnd, Warning(), m_warningRect);
    if (OffersChoice())
        DrawGuardianText(dc, m_hWnd, CheckLabel(), m_labelRect);
    DrawGuardianText(dc, m_hWnd, ClosingSentence(), m_closingRect);
}

void GuardianDialog::OnOK()
{
    // Without a choice even OK answers refused, so a beginner cannot go on before a system folder.
    if (!OffersChoice()) {
        EndDialog(kGuardianRefused);
        return;
    }
    EndDialog(IsDlgButtonChecked(kGuardianDontAsk) == BST_CHECKED ? kGuardianGoOnDontAsk : kGuardianGoOn);
}

// Cancel and closing the box both answer refused.
void GuardianDialog::OnCancel()
{
    EndDialog(kGuardianRefused);
}

} // namespace korrel
