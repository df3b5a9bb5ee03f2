/*
 * A modal dialog that chooses how a categorised drive is built, holding the answers in m_choices.
 * The constructor loads the remembered choices and DDX moves them between the controls and
 * m_choices. Each click reads the controls back and asks EnablingFor which controls may be used:
 * level clicks recheck everything, drive clicks only OK. OK stores the choices as the remembered
 * ones. A 100 ms timer points the help at whichever control is under the pointer, and
 * AskForCategoriser pauses the help's hover for the modal run.
 */
#include "korrel/dialogs/CategorizeDialog.h"

#include "korrel/help/HoverPointer.h"
#include "korrel/help/OVHelp.h"

#include "fslib/categorised/FileCategoriser.h"

#include "platform/display/Input.h"
#include "platform/ui/Windows.h"

namespace korrel {

namespace {

constexpr UINT kCategorizeHoverTimer = 1;
constexpr UINT kCategorizeHoverMilliseconds = 100;
constexpr LONG kCategorizeHelpBackground = 154;
constexpr LONG kCategorizeHelpOk = -105;
constexpr LONG kCategorizeHelpCancel = -106;

// Indexed by level in UpdateEnabling, so these must follow the order of EnablingFor's secondLevel
// flags and be at least as many; ThenNone is not here, so that loop never disables it.
constexpr UINT kCategorizeSecondLevelButtons[] = {
    kCategorizeThenFilename,
    kCategorizeThenType,
    kCategorizeThenYear,
    kCategorizeThenMonth,
    kCategorizeThenWeek,
};

// Added in this order, so combo index dateUsed 0 is "Date Created", 1 "Date Modified" and 2 "Date
// Last Accessed".
constexpr const char* kCategorizeDates[] = { "Date Created", "Date Modified", "Date Last Accessed" };

} // namespace

BEGIN_MESSAGE_MAP(CategorizeDialog, CDialog)
ON_BN_CLICKED(kCategorizeFirstFilename, OnLevelClicked)
ON_BN_CLICKED(kCategorizeFirstType, OnLevelClicked)
ON_BN_CLICKED(kCategorizeFirstYear, OnLevelClicked)
ON_BN_CLICKED(kCategorizeFirstMonth, OnLevelClicked)
ON_BN_CLICKED(kCategorizeFirstWeek, OnLevelClicked)
ON_BN_CLICKED(kCategorizeFirstNone, OnLevelClicked)
ON_BN_CLICKED(kCategorizeThenFilename, OnLevelClicked)
ON_BN_CLICKED(kCategorizeThenType, OnLevelClicked)
ON_BN_CLICKED(kCategorizeThenYear, OnLevelClicked)
ON_BN_CLICKED(kCategorizeThenMonth, OnLevelClicked)
ON_BN_CLICKED(kCategorizeThenWeek, OnLevelClicked)
ON_BN_CLICKED(kCategorizeThenNone, OnLevelClicked)
ON_BN_CLICKED(kCategorizeCdRoms, OnDriveClicked)
ON_BN_CLICKED(kCategorizeLocal, OnDriveClicked)
ON_BN_CLICKED(kCategorizeNetwork, OnDriveClicked)
ON_BN_CLICKED(kCategorizeRemovable, OnDriveClicked)
ON_WM_TIMER()
END_MESSAGE_MAP()

CategorizeDialog::CategorizeDialog(CWnd* parent)
    : CDialog(kCategorizeTemplate, parent)
    , m_choices(RememberedCategorizeChoices())
{
}

void CategorizeDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    // DDX_Radio stores the checked button's position in the group that starts at this ID, or -1
    // when none is checked.
    DDX_Radio(exchange, kCategorizeFirstFilename, m_choices.firstLevel);
    DDX_Check(exchange, kCategorizeCdRoms, m_choices.includeCdRoms);
    DDX_Check(exchange, kCategorizeLocal, m_choices.includeLocal);
    DDX_Check(exchange, kCategorizeNetwork, m_choices.includeNetwork);
    DDX_Check(exchange, kCategorizeRemovable, m_choices.includeRemovable);
    DDX_CBIndex(exchange, kCategorizeDateList, m_choices.dateUsed);
    DDX_Radio(exchange, kCategorizeThenFilename, m_choices.secondLevel);
}

BOOL CategorizeDialog::OnInitDialog()
{
    // Filled before the base call, because the base OnInitDialog runs UpdateData(FALSE), which
    // selects the combo item by dateUsed and needs the items in place.
    for (const char* date : kCategorizeDates)
        SendDlgItemMessage(kCategorizeDateList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(date));
    CDialog::OnInitDialog();
    // Runs after the base call, so the controls already show the remembered choices when they are
    // read back here.
    UpdateEnabling();
    SetTimer(kCategorizeHoverTimer, kCategorizeHoverMilliseconds, nullptr);
    return TRUE;
}

void CategorizeDialog::Enable(UINT id, bool enable)
{
    if (CWnd* item = GetDlgItem(static_cast<int>(id)))
        item->EnableWindow(enable ? TRUE : FALSE);
}

void CategorizeDialog::UpdateEnabling()
{
    // Reads the controls into m_choices, so EnablingFor judges what is on screen and not the
    // remembered values.
    UpdateData(TRUE);
    const CategorizeEnabling enabling = EnablingFor(m_choices);
    Enable(kCategorizeDateList, enabling.dateList);
    for (std::size_t level = 0; level < enabling.secondLevel.size(); ++level) {
        const UINT button = kCategorizeSecondLevelButtons[level];
        Enable(button, enabling.secondLevel[level]);
        // A second-level button that is being disabled also loses its check, so no unusable choice
        // stays selected.
        if (!enabling.secondLevel[level] && IsDlgButtonChecked(static_cast<int>(button)))
            CheckDlgButton(static_cast<int>(button), BST_UNCHECKED);
    }
    // UpdateOk reads the controls again, so the OK state also reflects any check cleared above.
    UpdateOk();
}

void CategorizeDialog::UpdateOk()
{
    UpdateData(TRUE);
    Enable(IDOK, EnablingFor(m_choices).ok);
}

void CategorizeDialog::OnLevelClicked()
{
    UpdateEnabling();
}

void CategorizeDialog::OnDriveClicked()
{
    UpdateOk();
}

void CategorizeDialog::OnOK()
{
    // UpdateData fails when validation fails; the dialog then stays open and the remembered
    // choices are left unchanged.
    if (!UpdateData(TRUE))
        return;
    // Only OK writes the remembered choices; Cancel leaves them as they were for the next opening.
    RememberedCategorizeChoices() = m_choices;
    EndDialog(IDOK);
}

// The help follows the control under the pointer; group boxes let it see the buttons inside.
void CategorizeDialog::OnTimer(UINT_PTR id)
{
    // Timers other than the hover timer go to the base handler.
    if (id != kCategorizeHoverTimer) {
        CDialog::OnTimer(id);
        return;
    }
    POINT pointer {};
    if (!PointerOverWindow(m_hWnd, pointer))
        return;
    POINT local = pointer;
    ScreenToClient(&local);
    // Returns the dialog itself when the point lies on no visible, non-transparent child.
    HWND under = ChildWindowFromPointEx(m_hWnd, local, CWP_SKIPTRANSPARENT | CWP_SKIPINVISIBLE);
    if (under == nullptr)
        return;
    // The dialog itself maps to 0, and so does a child whose control ID is 0; both get the
    // background's help.
    LONG control = under == m_hWnd ? 0 : static_cast<LONG>(::GetDlgCtrlID(under));
    if (control == 0)
        control = kCategorizeHelpBackground;
    else if (control == IDOK)
        control = kCategorizeHelpOk;
    else if (control == IDCANCEL)
        control = kCategorizeHelpCancel;
    COVHelp& help = TheHelp();
    // The same control as the last tick is skipped, so the help is not redrawn every 100 ms while
    // the pointer rests.
    if (control == help.m_lastControl)
        return;
    help.SetControl(control);
    help.Update();
}

bool AskForCategoriser(CWnd* parent, std::unique_ptr<FileCategoriser>& categoriser)
{
    COVHelp& help = TheHelp();
    // Hover stays paused for the whole modal run and is resumed whatever the answer.
    help.SuspendHover(true);
    CategorizeDialog dialog(parent);
    const bool ok = dialog.DoModal() == IDOK;
    help.SuspendHover(false);
    // On Cancel the caller's categoriser is left untouched.
    if (ok)
        categoriser = dialog.MakeCategoriser();
    return ok;
}

} // namespace korrel
