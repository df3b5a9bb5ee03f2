/*
 * Sorts a Windows error code into the few problem kinds the browser can name. Any code not listed
 * here, zero included, counts as Other.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/FileProblem.h"

#include "platform/win32/Errors.h"

zoltFileProblem zoltFileProblemOf(DWORD error)
{
    switch (error) {
    // Running out of room counts as NoRoom, whether the drive is full or the file hit its size
    // limit.
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
        return zoltFileProblem::NoRoom;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
        return zoltFileProblem::NoPermission;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return zoltFileProblem::Gone;
    default:
        return zoltFileProblem::Other;
    }
}
