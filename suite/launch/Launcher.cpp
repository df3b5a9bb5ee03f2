/*
 * Starts documents and programs through a shell-execute function and explains failures.
 * ResolveLaunchTarget turns a shortcut into its target, and StartTarget fills the execute record
 * and runs it with the working folder set and restored. OutcomeOfEndedLaunch judges a document
 * launch by its viewer's exit code. WhyProgramDidNotStart builds a sentence from the program's
 * host file and, when given, how its process ended.
 */
#include "suite/launch/Launcher.h"

#include "suite/launch/ShortcutResolver.h"

#include "platform/ui/Windows.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/TextUtil.h"
#include "platform/win32/Threads.h"

#include <csignal>
#include <string>
#include <sys/stat.h>

namespace suite {

namespace {

// The record size and flags the suite's launches have always used.
constexpr DWORD kExecuteRecordSize = 60;

// What a signal that ended a program did, as a person would say it; empty for one that says
// nothing plain.
const char* WhatTheSignalDid(int signal)
{
    // Each text starts with a comma since it follows the number inside the parentheses, as in
    // "(signal N, killed)".
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGSYS:
        return ", a crash";
    case SIGABRT:
        return ", it gave up on an error";
    case SIGKILL:
        return ", killed";
    case SIGTERM:
    case SIGINT:
    case SIGHUP:
    case SIGQUIT:
        return ", told to end";
    default:
        return "";
    }
}

bool HostFileThere(const std::string& hostPath)
{
    struct stat info { };
    // Only a regular file counts; a folder of that name does not.
    return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::optional<LaunchTarget> ResolveLaunchTarget(const CString& file, const CString& folder, const CString& parameters)
{
    LaunchTarget launch { file, folder, parameters };
    CString target;
    if (ResolveShortcut(file, folder, target, launch.parameters)) {
        if (target.IsEmpty())
            return std::nullopt;
        launch.file = target;
        // The folder is cleared so StartTarget runs the target from its own folder.
        launch.folder = "";
    }
    return launch;
}

LaunchOutcome StartTarget(LaunchTarget& target, HWND owner, SHELLEXECUTEINFOA& info, const ExecuteFunction& execute)
{
    char remembered[MAX_PATH + 1] {};
    GetCurrentDirectory(MAX_PATH, remembered);
    // Without a folder, the working folder becomes the file's own for the call, and the remembered
    // one is put back afterwards whatever the result.
    if (target.folder.IsEmpty()) {
        const std::string path(target.file.view());
        if (const auto slash = path.rfind('\\'); slash != std::string::npos)
            SetCurrentDirectory(path.substr(0, slash).c_str());
    }

    info = {};
    info.cbSize = kExecuteRecordSize;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = "open";
    // These point into target's texts, so target must outlive any use of info.
    info.lpFile = target.file.c_str();
    info.lpParameters = target.parameters.c_str();
    info.lpDirectory = target.folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    // Recorded before the call so OutcomeOfEndedLaunch can later judge the ended process.
    target.document = shell::OpensAsDocument(info.lpFile, info.lpDirectory);
    const BOOL started = execute(&info);

    SetCurrentDirectory(remembered);
    if (started)
        return LaunchOutcome::Started;
    const bool noAssociation = reinterpret_cast<std::intptr_t>(info.hInstApp) == SE_ERR_NOASSOC;
    return target.document && noAssociation ? LaunchOutcome::NoViewer : LaunchOutcome::NotStarted;
}

LaunchOutcome OutcomeOfEndedLaunch(const LaunchTarget& target, HANDLE process)
{
    DWORD code = 0;
    if (!target.document || process == nullptr || !GetExitCodeProcess(process, &code))
        return LaunchOutcome::Started;
    // STILL_ACTIVE means the viewer still runs, while any other nonzero code, say 1, counts as
    // NoViewer.
    return code == 0 || code == STILL_ACTIVE ? LaunchOutcome::Started : LaunchOutcome::NoViewer;
}

CString WhyProgramDidNotStart(std::string_view program, HANDLE ended)
{
    const std::string full = win32::FullWindowsPath(program).value_or(std::string(program));
    // The file as it is on this computer, where programs carry no ".exe".
    const auto runnable = win32::ProgramHostPath(full);
    std::string file = runnable.value_or(std::string());
    bool there = runnable.has_value();
    if (!runnable) {
        if (const auto host = win32::HostPathOf(full)) {
            // The size check keeps a bare ".exe" from becoming an empty name, while "a.exe" gives
            // "a".
            const bool exe = host->size() > 4 && win32::EqualsIgnoringCase(std::string_view(*host).substr(host->size() - 4), ".exe");
            const std::string bare = exe ? host->substr(0, host->size() - 4) : *host;
            const bool asNamed = HostFileThere(*host);
            there = asNamed || HostFileThere(bare);
            file = asNamed ? *host : bare;
        }
    }
    CString text(full.c_str());
    if (ended != nullptr) {
        DWORD code = 0;
        GetExitCodeProcess(ended, &code);
        // A signal, when the process ended by one, is reported in place of the exit code.
        if (const auto signal = win32::ProcessEndSignal(ended))
            text.AppendFormat(" ended at once (signal %d%s)", *signal, WhatTheSignalDid(*signal));
        else
            text.AppendFormat(" ended at once (exit code %lu)", static_cast<unsigned long>(code));
    } else if (!there) {
        text += " was not found";
    } else if (runnable) {
        text += " is there, but is not a program this computer can run";
    } else {
        text += " is there, but is not marked as a program that may be run";
    }
    text += ".";
    // The host file line follows whenever one was worked out, worded by whether it exists.
    if (!file.empty())
        text.AppendFormat(there ? "\nOn this computer it is the file %s." : "\nOn this computer it would be the file %s.",
            file.c_str());
    return text;
}

} // namespace suite
