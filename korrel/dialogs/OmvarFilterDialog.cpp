/*
 * Runs the inclusion-list dialog over a FilterChoice: two list controls show its type and chosen
 * rows with tick pictures as state images, a click on a tick picture goes to the FilterChoice and
 * the lists are redrawn from it, and OK writes the choice into the caller's filter. A 100 ms timer
 * follows the pointer and tells the object TheHelp returns which region or tick box it is over.
 * EditInclusionList suspends that object's hover around one modal run.
 */
#include "korrel/dialogs/OmvarFilterDialog.h"

#include "korrel/dialogs/NewFileTypeDialog.h"
#include "korrel/help/HoverPointer.h"
#include "korrel/help/OVHelp.h"

#include "fslib/types/FileFilter.h"

#include "platform/display/Input.h"
#include "platform/gdi/Images.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Windows.h"

namespace korrel {

namespace {

constexpr UINT kFilterHoverTimer = 1;
constexpr UINT kFilterHoverMilliseconds = 100;
constexpr UINT kFilterUntickedIcon = 164;
constexpr UINT kFilterTickedIcon = 165;
constexpr int kFilterExtensionWidth = 80;
constexpr int kFilterDescriptionWidth = 280;
// Help ids: a region's id is taken from the base, e.g. region 3 gives -603.
constexpr LONG kFilterHelpBase = -600;
constexpr LONG kFilterHelpTypeBox = -602;
constexpr LONG kFilterHelpChosenBox = -604;
constexpr int kFilterRightEdge = -1; // the window's right edge

// A rectangle of the dialog with the region id it reports.
struct FilterRegion {
    int id, left, top, right, bottom;
};

// In the dialog's pixels as it was laid out; the last one holding the point counts.
constexpr FilterRegion kFilterRegions[] = {
    { 0, 0, 0, 404, 503 },
    { 2, 14, 73, 391, 302 },
    { 1, 14, 73, 389, 90 },
    { 4, 14, 330, 391, 460 },
    { 3, 14, 330, 389, 347 },
    { 5, 14, 466, 65, 489 },
    { 6, 83, 466, 149, 489 },
    { 7, 168, 466, 251, 489 },
    { 9, 270, 466, 321, 489 },
    { 8, 339, 466, kFilterRightEdge, 489 },
};

// List row i is rows[i], which the click and hover handlers rely on. The top row is remembered and
// scrolled back to when it still exists, so a redraw does not jump to the start.
void ShowFileTypeRows(CListCtrl& list, const std::vector<FileTypeRow>& rows)
{
    const int top = list.GetTopIndex();
    list.DeleteAllItems();
    int index = 0;
    for (const FileTypeRow& row : rows) {
        const int at = list.InsertItem(index++, row.extension);
        list.SetItemText(at, 1, row.description);
        list.SetCheck(at, row.included ? TRUE : FALSE);
    }
    if (top > 0 && top < static_cast<int>(rows.size()))
        list.EnsureVisible(top, FALSE);
}

} // namespace

// The table was measured from the window's top, so the caption and frame height is taken off each
// top and bottom. Example: frame 30, point (20, 80): region 2 spans 43 to 272 and holds it, region
// 1 spans 43 to 60 and does not, so 2 is returned.
int FilterHoverRegion(POINT client, int captionAndFrame, int windowRight)
{
    int found = -1;
    for (const FilterRegion& region : kFilterRegions) {
        const int right = region.right == kFilterRightEdge ? windowRight : region.right;
        if (client.x >= region.left && client.x < right && client.y >= region.top - captionAndFrame
            && client.y < region.bottom - captionAndFrame)
            found = region.id;
    }
    return found;
}

BEGIN_MESSAGE_MAP(OmvarFilterDialog, CDialog)
ON_BN_CLICKED(kFilterNewType, OnNewType)
ON_BN_CLICKED(kFilterResetToDefault, OnResetToDefault)
ON_BN_CLICKED(kFilterSelectAll, OnSelectAll)
ON_NOTIFY(NM_CLICK, kFilterTypeList, OnTypeClick)
ON_NOTIFY(NM_CLICK, kFilterChosenList, OnChosenClick)
ON_NOTIFY(LVN_COLUMNCLICK, kFilterTypeList, OnTypeColumn)
ON_NOTIFY(LVN_COLUMNCLICK, kFilterChosenList, OnChosenColumn)
ON_WM_TIMER()
END_MESSAGE_MAP()

OmvarFilterDialog::OmvarFilterDialog(CFileFilter& filter, CWnd* parent)
    : CDialog(kFilterTemplate, parent)
    , m_filter(filter)
{
    // Stored so OnNewType asks through it; false when the user cancels.
    m_askType = [this](CString& type, CString& description) {
        NewFileTypeDialog ask(this);
        if (ask.DoModal() != IDOK)
            return false;
        type = ask.m_type;
        description = ask.m_description;
        return true;
    };
}

void OmvarFilterDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kFilterTypeList, m_types);
    DDX_Control(exchange, kFilterChosenList, m_chosen);
}

// The registry is read again on each call.
std::vector<FileTypeRow> OmvarFilterDialog::Registered()
{
    return RegisteredFileTypes(m_filter.GetRegistry());
}

BOOL OmvarFilterDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Unticked goes in first and ticked second, the order of the two states SetCheck uses.
    m_states.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0);
    // The list keeps copies of the pictures.
    for (const UINT id : { kFilterUntickedIcon, kFilterTickedIcon }) {
        HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(static_cast<WORD>(id)));
        m_states.Add(icon);
        if (icon != nullptr)
            DestroyIcon(icon);
    }
    for (CListCtrl* list : { &m_types, &m_chosen }) {
        list->SetImageList(&m_states, LVSIL_STATE);
        list->InsertColumn(0, "Extension", LVCFMT_LEFT, kFilterExtensionWidth);
        list->InsertColumn(1, "Description", LVCFMT_LEFT, kFilterDescriptionWidth);
    }
    m_choice.Fill(Registered(), m_filter);
    ShowRows();
    // Cleared so the first timer tick reports the control under the pointer.
    TheHelp().m_lastControl = -1;
    SetTimer(kFilterHoverTimer, kFilterHoverMilliseconds, nullptr);
    return TRUE;
}

void OmvarFilterDialog::ShowRows()
{
    ShowFileTypeRows(m_types, m_choice.Types());
    ShowFileTypeRows(m_chosen, m_choice.Chosen());
}

// GetNextItem walks the selected rows in ascending order.
std::set<int> OmvarFilterDialog::SelectedRows(const CListCtrl& list)
{
    std::set<int> rows;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.insert(row);
    return rows;
}

void OmvarFilterDialog::OnTypeClick(NMHDR* header, LRESULT* result)
{
    const auto* note = reinterpret_cast<const NMLISTVIEW*>(header);
    UINT flags = 0;
    const int row = m_types.HitTest(note->ptAction, &flags);
    // Only a hit on the tick picture counts; clicks elsewhere just select. Both lists are redrawn
    // because a tick in one changes the other.
    if (row >= 0 && (flags & LVHT_ONITEMSTATEICON)) {
        m_choice.ClickTypeBox(row, SelectedRows(m_types));
        ShowRows();
    }
    *result = 0;
}

void OmvarFilterDialog::OnChosenClick(NMHDR* header, LRESULT* result)
{
    const auto* note = reinterpret_cast<const NMLISTVIEW*>(header);
    UINT flags = 0;
    const int row = m_chosen.HitTest(note->ptAction, &flags);
    if (row >= 0 && (flags & LVHT_ONITEMSTATEICON)) {
        m_choice.ClickChosenBox(row, SelectedRows(m_chosen));
        ShowRows();
    }
    *result = 0;
}

void OmvarFilterDialog::OnTypeColumn(NMHDR* header, LRESULT* result)
{
    const auto* note = reinterpret_cast<const NMLISTVIEW*>(header);
    // Column 0 is Extension; any other sorts by description. Only the sorted list is redrawn.
    m_choice.SortTypes(note->iSubItem == 0 ? FileTypeColumn::kExtension : FileTypeColumn::kDescription);
    ShowFileTypeRows(m_types, m_choice.Types());
    *result = 0;
}

void OmvarFilterDialog::OnChosenColumn(NMHDR* header, LRESULT* result)
{
    const auto* note = reinterpret_cast<const NMLISTVIEW*>(header);
    m_choice.SortChosen(note->iSubItem == 0 ? FileTypeColumn::kExtension : FileTypeColumn::kDescription);
    ShowFileTypeRows(m_chosen, m_choice.Chosen());
    *result = 0;
}

void OmvarFilterDialog::OnNewType()
{
    CString type, description;
    // Nothing changes when there is no asker, the user cancels or the type is empty; only the
    // chosen list can change.
    if (m_askType && m_askType(type, description) && m_choice.AddNewType(type, description))
        ShowFileTypeRows(m_chosen, m_choice.Chosen());
}

void OmvarFilterDialog::OnResetToDefault()
{
    m_choice.ResetToDefault(Registered());
    ShowRows();
}

void OmvarFilterDialog::OnSelectAll()
{
    m_choice.SelectAll(Registered());
    ShowRows();
}

void OmvarFilterDialog::OnOK()
{
    // The filter is written before the base OnOK ends the dialog.
    m_choice.Apply(m_filter);
    CDialog::OnOK();
}

// True only when the dialog closes with OK; the hover is resumed whatever the outcome.
bool EditInclusionList(CFileFilter& filter, CWnd* parent)
{
    COVHelp& help = TheHelp();
    help.SuspendHover(true);
    OmvarFilterDialog dialog(filter, parent);
    const bool ok = dialog.DoModal() == IDOK;
    help.SuspendHover(false);
    return ok;
}

// The screen point is turned into the list's coordinates; -1 unless it is on a row's tick picture.
int OmvarFilterDialog::StateBoxRowAt(CListCtrl& list, POINT screen)
{
    POINT local = screen;
    ::ScreenToClient(list.m_hWnd, &local);
    UINT flags = 0;
    const int row = list.HitTest(local, &flags);
    return row >= 0 && (flags & LVHT_ONITEMSTATEICON) ? row : -1;
}

void OmvarFilterDialog::OnTimer(UINT_PTR id)
{
    if (id != kFilterHoverTimer) {
        CDialog::OnTimer(id);
        return;
    }
    POINT pointer {};
    // With the pointer elsewhere nothing is updated.
    if (!PointerOverWindow(m_hWnd, pointer))
        return;
    RECT window {}, client {};
    GetWindowRect(&window);
    GetClientRect(&client);
    COVHelp& help = TheHelp();
    POINT local = pointer;
    ScreenToClient(&local);
    // Window height less client height; e.g. window 533 and client 503 give 30.
    const int frame = (window.bottom - window.top) - client.bottom;
    const int region = FilterHoverRegion(local, frame, window.right - window.left);
    if (region >= 0)
        help.SetControl(kFilterHelpBase - region);
    // A tick box under the pointer overrides the region's help; the row index reads the
    // FilterChoice because both lists share its order.
    if (const int row = StateBoxRowAt(m_types, pointer); row >= 0) {
        help.SetControl(kFilterHelpTypeBox);
        const FileTypeRow& shown = m_choice.Types()[static_cast<std::size_t>(row)];
        help.SetFilterHover(1, shown.extension, shown.included);
    } else if (const int chosen = StateBoxRowAt(m_chosen, pointer); chosen >= 0) {
        help.SetControl(kFilterHelpChosenBox);
        const FileTypeRow& shown = m_choice.Chosen()[static_cast<std::size_t>(chosen)];
        help.SetFilterHover(2, shown.extension, shown.included);
    } else {
        help.SetFilterHover(0, CString(), false);
        if (region == 2 || region == 4)
            help.SetControl(kFilterHelpBase);
    }
    // The help is updated on each tick, whether or not anything changed.
    help.Update();
}

} // namespace korrel
