#include "fslib/PlatformTypes.h"

#include "fslib/operations/FileMove.h"

#include "fslib/host/HostServices.h"
#include "fslib/operations/TransferProgress.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"

BOOL MoveFileCopyAllowed(const char* existing, const char* newName, DWORD flags, TransferProgress* progress)
{
    // Across drives the kernel copies (a link as a link, never replacing a file at the target,
    // as the plain move would not) and deletes the source only after a whole copy; when the
    // source cannot go, the copy goes again.
    return ::MoveFileWithProgress(existing, newName, progress ? &TransferProgress::Routine : nullptr, progress,
        (flags & kMoveCopyAllowed) ? MOVEFILE_COPY_ALLOWED : 0);
}

int ShowSystemErrorRetry(const CString& text)
{
    constexpr UINT kRetryCancel = 0x5;
    constexpr UINT kIconError = 0x10;
    // The system's sentence and the operation's text are two lines, as the system's own
    // message text ends in a line break.
    CString message = CString(SystemErrorText(::GetLastError()));
    if (!message.IsEmpty() && !text.IsEmpty())
        message += "\n";
    message += text;
    return LibraryMessageBox(message, kRetryCancel | kIconError, 0);
}
