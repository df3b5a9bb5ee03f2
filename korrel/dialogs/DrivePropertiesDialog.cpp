#include "korrel/dialogs/DrivePropertiesDialog.h"

#include "korrel/dialogs/PropertiesPainting.h"

#include "fslib/tree/FileElement.h"
#include "fslib/util/PathText.h"

#include "platform/win32/Drives.h"

#include <optional>

namespace korrel {

namespace {

struct DriveSpace {
    ULONGLONG used { 0 };
    ULONGLONG free { 0 };
};

// The system offers the extended query, so it answers for real drives; the others are asked
// the classic way, which knows no path that is not a drive.
std::optional<DriveSpace> AskDriveSpace(const CString& path, bool realDrive)
{
    if (realDrive) {
        ULARGE_INTEGER available {}, total {}, totalFree {};
        if (!::GetDiskFreeSpaceEx(path.c_str(), &available, &total, &totalFree))
            return std::nullopt;
        return DriveSpace { total.QuadPart - available.QuadPart, available.QuadPart };
    }
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!::GetDiskFreeSpace(path.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return std::nullopt;
    const ULONGLONG cluster = ULONGLONG(sectorsPerCluster) * bytesPerSector;
    const ULONGLONG free = ULONGLONG(freeClusters) * cluster;
    return DriveSpace { ULONGLONG(totalClusters) * cluster - free, free };
}

} // namespace

BEGIN_MESSAGE_MAP(DrivePropertiesDialog, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

DrivePropertiesDialog::DrivePropertiesDialog(CWnd* parent, CFileElement& drive)
    : CDialog(kDrivePropertiesTemplate, parent)
    , m_icon(drive)
{
    const int kind = drive.GetKind();
    const bool realDrive = kind == kKindDrive;
    m_type = realDrive ? "Local Drive" : kind == kKindVirtual ? "Virtual Drive "
                                                              : "Categorised Drive ";
    m_name = drive.GetDisplayName();
    m_location = drive.GetPath();
    if (const auto space = AskDriveSpace(m_location, realDrive)) {
        m_used = FormatFileSize(LONGLONG(space->used));
        if (realDrive)
            m_free = FormatFileSize(LONGLONG(space->free));
    } else {
        m_used = kDriveNotAccessible;
    }
}

void DrivePropertiesDialog::DoDataExchange(CDataExchange* exchange)
{
    DDX_Text(exchange, kPropertiesType, m_type);
    DDX_Text(exchange, kPropertiesName, m_name);
    DDX_Text(exchange, kPropertiesLocation, m_location);
    DDX_Text(exchange, kPropertiesSize, m_used);
    DDX_Text(exchange, kDrivePropertiesFree, m_free);
}

BOOL DrivePropertiesDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText((m_name + " Properties").c_str());
    return TRUE;
}

void DrivePropertiesDialog::OnPaint()
{
    CPaintDC dc(this);
    m_icon.Paint(dc);
}

} // namespace korrel
