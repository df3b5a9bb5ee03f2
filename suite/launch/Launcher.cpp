#include "suite/launch/Launcher.h"

#include "suite/launch/ShortcutResolver.h"

#include "platform/ui/Windows.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"

#include <string>

namespace suite {

namespace {

// The record size and flags the suite's launches have always used.
constexpr DWORD kExecuteRecordSize = 60;

} // namespace

std::optional<LaunchTarget> ResolveLaunchTarget(const CString& file, const CString& folder, const CString& parameters)
{
    LaunchTarget launch { file, folder, parameters };
    CString target;
    if (ResolveShortcut(file, folder, target, launch.parameters)) {
        if (target.IsEmpty())
            return std::nullopt;
        launch.file = target;
        launch.folder = "";
    }
    return launch;
}

LaunchOutcome StartTarget(LaunchTarget& target, HWND owner, SHELLEXECUTEINFOA& info, const ExecuteFunction& execute)
{
    char remembered[MAX_PATH + 1] {};
    GetCurrentDirectory(MAX_PATH, remembered);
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
    info.lpFile = target.file.c_str();
    info.lpParameters = target.parameters.c_str();
    info.lpDirectory = target.folder.c_str();
    info.nShow = SW_SHOWNORMAL;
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
    return code == 0 || code == STILL_ACTIVE ? LaunchOutcome::Started : LaunchOutcome::NoViewer;
}

} // namespace suite
