/*
 * Turns a drive root into its free and total bytes and into the status-bar line for the selected
 * drive. QueryDriveSpace asks the system only after the root answers. GetDriveFreeSpace and
 * DriveStatusText both build on its optional result, so a silent drive gives all ones or the "not
 * accessible" line.
 */
#include "korrel/panes/drive/DriveStatus.h"

#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "fslib/util/PathText.h"

#include "platform/core/CString.h"
#include "platform/win32/Drives.h"

namespace korrel {

std::optional<DriveSpace> QueryDriveSpace(const char* rootPath)
{
    // Asking a dead network mount for its space never returns: ask only a drive that answers.
    if (!DriveRootAnswers(rootPath))
        return std::nullopt;
    ULARGE_INTEGER available {};
    ULARGE_INTEGER total {};
    if (!::GetDiskFreeSpaceEx(rootPath, &available, &total, nullptr))
        return std::nullopt;
    return DriveSpace { available.QuadPart, total.QuadPart };
}

ULONGLONG GetDriveFreeSpace(const char* rootPath)
{
    const std::optional<DriveSpace> space = QueryDriveSpace(rootPath);
    // All ones is the largest ULONGLONG, so an unknown amount cannot be mistaken for a full disk's
    // zero.
    return space ? space->free : ~ULONGLONG(0);
}

CString DriveStatusText(const CFileElement* selected, const std::optional<DriveSpace>& space)
{
    if (selected == nullptr)
        return "0 Objects selected";
    // Only the disk kind has space to report; any other selected kind gets the bare count without
    // asking the system.
    if (selected->GetKind() != kKindDrive)
        return "1 Object selected";
    if (!space)
        return "Drive is not accessible";
    CString text;
    // The byte counts are cast to signed because FormatFileSize takes a LONGLONG.
    text.Format("1 Object selected  Free space %s, capacity %s",
        FormatFileSize(static_cast<LONGLONG>(space->free)).c_str(), FormatFileSize(static_cast<LONGLONG>(space->total)).c_str());
    return text;
}

} // namespace korrel
