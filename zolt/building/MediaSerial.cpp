/*
 * Keeps one program-wide serial and compares removable and CD-ROM volumes against it, so a changed
 * disc makes the drive re-read itself.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/MediaSerial.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Drives.h"

DWORD& zoltLastMediaSerial()
{
    // The function-local static is shared by every caller and starts at 0.
    static DWORD serial = 0;
    return serial;
}

bool zoltCheckMediaChange(CFileElement* drive)
{
    if (drive == nullptr)
        return false;
    const UINT type = drive->GetDriveType();
    if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM)
        return false;
    // The first three characters form the volume root, such as "D:\".
    const CString root = drive->GetPath(true).Left(3);
    DWORD serial = 0;
    // A failed query, such as an empty drive, leaves the remembered serial untouched.
    if (!GetVolumeInformation(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return false;
    if (serial == zoltLastMediaSerial())
        return false;
    zoltLastMediaSerial() = serial;
    drive->Command(fslib::Cmd::Update, 0, 0);
    return true;
}
