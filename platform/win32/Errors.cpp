/*
 * Keeps each thread's last error and maps host errno values onto Windows error codes. Failing
 * calls elsewhere store a code with SetLastError, often from ErrorFromErrno, and callers read it
 * back with GetLastError. SystemErrorText looks a code up in the kErrorTexts table. FormatMessage
 * supports only the system-message case, returning that text with a line ending.
 */
#include "platform/win32/Errors.h"

#include <cerrno>
#include <cstring>

namespace {

// Thread-local, so a failure on one thread never overwrites the code another thread is about to
// read.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// Pairs an error code with the message returned for it.
struct ErrorText {
    DWORD number;
    const char* text;
};

// The texts Windows gives for the errors this layer reports.
constexpr ErrorText kErrorTexts[] = {
    { ERROR_SUCCESS, "The operation completed successfully." },
    { ERROR_INVALID_FUNCTION, "Incorrect function." },
    { ERROR_FILE_NOT_FOUND, "The system cannot find the file specified." },
    { ERROR_PATH_NOT_FOUND, "The system cannot find the path specified." },
    { ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file." },
    { ERROR_ACCESS_DENIED, "Access is denied." },
    { ERROR_INVALID_HANDLE, "The handle is invalid." },
    { ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command." },
    { ERROR_INVALID_DRIVE, "The system cannot find the drive specified." },
    { ERROR_CURRENT_DIRECTORY, "The directory cannot be removed." },
    { ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive." },
    { ERROR_NO_MORE_FILES, "There are no more files." },
    { ERROR_WRITE_PROTECT, "The media is write protected." },
    { ERROR_NOT_READY, "The device is not ready." },
    { ERROR_GEN_FAILURE, "A device attached to the system is not functioning." },
    { ERROR_SHARING_VIOLATION,
        "The process cannot access the file because it is being used by another process." },
    { ERROR_HANDLE_DISK_FULL, "The disk is full." },
    { ERROR_NOT_SUPPORTED, "The request is not supported." },
    { ERROR_FILE_EXISTS, "The file exists." },
    { ERROR_INVALID_PARAMETER, "The parameter is incorrect." },
    { ERROR_BROKEN_PIPE, "The pipe has been ended." },
    { ERROR_DISK_FULL, "There is not enough space on the disk." },
    { ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small." },
    { ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect." },
    { ERROR_MOD_NOT_FOUND, "The specified module could not be found." },
    { ERROR_PROC_NOT_FOUND, "The specified procedure could not be found." },
    { ERROR_DIR_NOT_EMPTY, "The directory is not empty." },
    { ERROR_BUSY, "The requested resource is in use." },
    { ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application." },
    { ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists." },
    { ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long." },
    { ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved." },
    { ERROR_MORE_DATA, "More data is available." },
    { ERROR_NO_MORE_ITEMS, "No more data is available." },
    { ERROR_DIRECTORY, "The directory name is invalid." },
    { ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller." },
    { ERROR_NOT_LOCKED, "The segment is already unlocked." },
    { ERROR_FILE_INVALID, "The volume for a file has been externally altered so that the opened file is no longer valid." },
    { ERROR_PROCESS_ABORTED, "The process terminated unexpectedly." },
    { ERROR_NO_UNICODE_TRANSLATION, "No mapping for the Unicode character exists in the target multi-byte code page." },
    { ERROR_NOT_FOUND, "Element not found." },
    { ERROR_NO_ASSOCIATION, "No application is associated with the specified file for this operation." },
    { ERROR_REQUEST_ABORTED, "The request was aborted." },
    { ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle." },
    { ERROR_TIMEOUT, "This operation returned because the timeout period expired." },
    { ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system." },
};

}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

DWORD ErrorFromErrno(int hostErrno)
{
    // Several errno values share one code: EACCES, EPERM and EISDIR all give ERROR_ACCESS_DENIED.
    // ENOENT means a missing file while ENOTDIR means a missing path, and any value not listed
    // gives ERROR_GEN_FAILURE.
    switch (hostErrno) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EBUSY:
        return ERROR_BUSY;
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case ECANCELED:
        return ERROR_REQUEST_ABORTED;
    case ENOTSUP:
        return ERROR_NOT_SUPPORTED;
    case ENXIO:
    case ENODEV:
        return ERROR_NOT_READY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// A linear search of the table; a code not in it gives an empty string, which FormatMessage
// reports as ERROR_NOT_FOUND.
std::string SystemErrorText(DWORD error)
{
    for (const auto& entry : kErrorTexts) {
        if (entry.number == error)
            return entry.text;
    }
    return {};
}

DWORD FormatMessage(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*)
{
    // Only FORMAT_MESSAGE_FROM_SYSTEM is looked at. Other flag bits, the source, the language and
    // the argument list are ignored, so a text such as the one containing %1 comes back unchanged.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string text = SystemErrorText(messageId);
    if (text.empty()) {
        SetLastError(ERROR_NOT_FOUND);
        return 0;
    }
    text += "\r\n";
    // "The disk is full." has 17 characters, 19 with the line ending, so it needs a size of at
    // least 20 and the call returns 19.
    if (text.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}
