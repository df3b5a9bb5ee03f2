/*
 * Carries out one send after the page has read its controls. A missing answer is named in a
 * warning and ends the send. Otherwise the runs fill the document, which is written as
 * kOutputDocument and then opened by the shell through the suite launcher. Every outcome the user
 * must hear of goes through services.warn, and the opener's process goes to services.watchOpener
 * when one is set, so SystemSendServices or a test decides what really happens.
 */
#include "feedback/SendDocument.h"

#include "feedback/RtfDocument.h"

#include "platform/shell/Execute.h"
#include "platform/ui/MessageBox.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Threads.h"

namespace feedback {

namespace {

CString FullOutputPath()
{
    // One byte more than the length passed leaves room for the terminator; if the call fails, the
    // bare relative name is shown instead.
    char path[MAX_PATH + 1] {};
    if (GetFullPathName(kOutputDocument, MAX_PATH, path, nullptr) == 0)
        return kOutputDocument;
    return path;
}

CString CurrentFolder()
{
    char folder[MAX_PATH + 1] {};
    // The result is not checked: if the call fails, the zeroed buffer gives an empty folder.
    GetCurrentDirectory(MAX_PATH, folder);
    return folder;
}

// Whether a regular file already stands under the document's name (a failed write keeps it).
bool HoldsEarlierReport()
{
    const DWORD attributes = GetFileAttributes(kOutputDocument);
    // A directory under the name does not count as an earlier report.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

SendServices SystemSendServices(HWND owner)
{
    SendServices services;
    services.owner = owner;
    services.warn = [owner](const char* caption, const CString& text) {
        MessageBoxA(owner, text.c_str(), caption, MB_ICONEXCLAMATION | MB_OK);
    };
    services.execute = [](SHELLEXECUTEINFOA* info) { return ShellExecuteEx(info); };
    return services;
}

SendOutcome SendDocument(SendKind kind, std::optional<MissingAnswer> missing, const std::function<DocumentRuns()>& runs,
    CRtfDocument& document, const SendServices& services)
{
    // Worked out before either branch because both the missing-answer warning and the
    // write-failure warning use its caption.
    const SendWarning warning = MissingAnswerWarning(kind);
    if (missing) {
        CString text = warning.text;
        text.AppendFormat("\n\nPlease fill in: %s", missing->caption);
        services.warn(warning.caption, text);
        return SendOutcome::AnswerMissing;
    }

    // Runs are built only after the answers pass, so a failed check never touches the document.
    FillDocument(document, runs());
    // Checked before the write, which replaces the file, so the message can say whether an old
    // report survived.
    const bool earlier = HoldsEarlierReport();
    if (!document.Write(kOutputDocument)) {
        CString text;
        text.Format("The document could not be written to %s (%s), so nothing has been opened.",
            FullOutputPath().c_str(), SystemErrorText(GetLastError()).c_str());
        if (earlier)
            text += "\n\nThe earlier document of that name has been kept as it was.";
        services.warn(warning.caption, text);
        return SendOutcome::WriteFailed;
    }

    // The document opens with the current folder as its working folder and no parameters.
    suite::LaunchTarget target { kOutputDocument, CurrentFolder(), "" };
    SHELLEXECUTEINFOA info {};
    const suite::LaunchOutcome outcome = suite::StartTarget(target, services.owner, info, services.execute);
    if (outcome == suite::LaunchOutcome::Started) {
        // The process handle may be null; when it is not, it is either handed to watchOpener or
        // closed here.
        if (info.hProcess != nullptr) {
            if (services.watchOpener)
                services.watchOpener(info.hProcess, target);
            else
                CloseHandle(info.hProcess);
        }
        return SendOutcome::Opened;
    }
    // Any launch outcome other than Started ends here.
    TellNotOpened(services);
    return SendOutcome::NotOpened;
}

void TellNotOpened(const SendServices& services)
{
    const CString place = FullOutputPath();
    CString text;
    text.Format("The document has been written to %s, but no program on this desktop opens it.\n\n", place.c_str());
    // Where the desktop's own file manager finds it.
    if (const auto host = win32::HostPathOf(place.view()))
        text.AppendFormat("On this computer it is the file %s.\n\n", host->c_str());
    text += "Open it from there to print, fax or send it.";
    services.warn("Feedback", text);
}

} // namespace feedback
