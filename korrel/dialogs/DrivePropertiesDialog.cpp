/*
 * Shows a drive's properties. The constructor builds every text once, from the element and, for a
 * real drive only, the disk's space query. DoDataExchange puts the texts into the controls,
 * OnInitDialog titles the window from the name, and OnPaint draws the icon held since
 * construction.
 */
#include "korrel/dialogs/DrivePropertiesDialog.h"

#include "korrel/display/ShownName.h"

#include "korrel/dialogs/PropertiesPainting.h"
#include "korrel/panes/drive/DriveStatus.h"

#include "fslib/tree/FileElement.h"
#include "fslib/util/PathText.h"

#include <optional>

namespace korrel {

BEGIN_MESSAGE_MAP(DrivePropertiesDialog, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

DrivePropertiesDialog::DrivePropertiesDialog(CWnd* parent, CFileElement& drive)
    : CDialog(kDrivePropertiesTemplate, parent)
    , m_icon(drive)
{
    const int kind = drive.GetKind();
    const bool realDrive = kind == kKindDrive;
    // Any kind other than a real drive or a virtual one is shown as a categorised drive.
    m_type = realDrive ? "Local Drive" : kind == kKindVirtual ? "Virtual Drive "
                                                              : "Categorised Drive ";
    m_name = ShownName(drive.GetDisplayName());
    m_location = ShownName(drive.GetPath());
    // Only a real drive's path names a disk; a virtual or categorised drive's would be taken as a
    // folder of the current one.
    const std::optional<DriveSpace> space = realDrive ? QueryDriveSpace(m_location.c_str()) : std::nullopt;
    if (space) {
        // Used space is total minus free, both as the space query reports them.
        m_used = FormatFileSize(LONGLONG(space->total - space->free));
        m_free = FormatFileSize(LONGLONG(space->free));
    } else {
        // A drive with no space figures, which includes every virtual or categorised drive, says
        // it is not accessible and leaves the free text empty.
        m_used = kDriveNotAccessible;
    }
}

void DrivePropertiesDialog::DoDataExchange(CDataExchange* exchange)
{
    // Each text goes to its control; the texts are only ever shown, never read back.
    DDX_Text(exchange, kPropertiesType, m_type);
    DDX_Text(exchange, kPropertiesName, m_name);
    DDX_Text(exchange, kPropertiesLocation, m_location);
    DDX_Text(exchange, kPropertiesSize, m_used);
    DDX_Text(exchange, kDrivePropertiesFree, m_free);
}

BOOL DrivePropertiesDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The title is the shown name followed by " Properties".
    SetWindowText((m_name + " Properties").c_str());
    return TRUE;
}

void DrivePropertiesDialog::OnPaint()
{
    CPaintDC dc(this);
    m_icon.Paint(dc);
}

} // namespace korrel
