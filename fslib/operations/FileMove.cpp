#include "fslib/PlatformTypes.h"

#include "fslib/operations/FileMove.h"

#include "fslib/host/HostServices.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"

BOOL MoveFileCopyAllowed(const char* existing, const char* newName, DWORD flags)
{
    if (::MoveFile(existing, newName))
        return TRUE;
    if (::GetLastError() != ERROR_NOT_SAME_DEVICE || !(flags & kMoveCopyAllowed))
        return FALSE;
    // The copy never replaces a file at the target: the plain move would not have either.
    if (!::CopyFile(existing, newName, TRUE))
        return FALSE;
    return ::DeleteFile(existing);
}

int ShowSystemErrorRetry(const CString& text)
{
    constexpr UINT kRetryCancel = 0x5;
    constexpr UINT kIconError = 0x10;
    CString message = CString(SystemErrorText(::GetLastError())) + text;
    return LibraryMessageBox(message, kRetryCancel | kIconError, 0);
}
