#include "suite/host/HeldItems.h"

#include "suite/instance/InstanceNames.h"
#include "suite/instance/SingleInstanceGuard.h"
#include "suite/layout/CommonFiles.h"
#include "suite/watchdog/WatchdogBlock.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <string>
#include <string_view>

namespace suite {

namespace {

// The full path of a place named from the program's folder, or of the folder that holds it.
CString FullPlace(std::string_view place, bool folderOfIt)
{
    if (folderOfIt)
        place = place.substr(0, place.find_last_of('\\'));
    return CString(win32::FullWindowsPath(place).value_or(std::string()));
}

} // namespace

std::vector<fslib::HeldItem> SuiteHeldItems()
{
    using Kind = fslib::HeldItem::Kind;
    std::vector<fslib::HeldItem> held;
    // A drive's root is no program's folder (a program started elsewhere stands there).
    if (const std::string own = win32::CurrentWindowsFolder(); own.size() > 3)
        held.push_back({ Kind::ProgramFolder, CString(own) });
    struct Running {
        const char* block;
        const char* program;
    };
    for (const Running& running : { Running { kZoltInstanceName, kBrowserProgram },
             Running { kExplorerInstanceName, kExplorerProgram }, Running { kPixmillInstanceName, kPreviewProgram } }) {
        if (IsInstanceRunning(running.block))
            held.push_back({ Kind::ProgramFolder, FullPlace(running.program, true) });
    }
    if (WatchdogPresent(kWatchdogBlockName))
        held.push_back({ Kind::ProgramFolder, FullPlace(kWatchdogProgram, true) });
    for (const char* database : { kFileSystemDatabase.file, kPinBoardDatabase.file, kFilmClipsDatabase.file,
             kThumbStore.file, kThumbIndexFile })
        held.push_back({ Kind::Database, FullPlace(database, false) });
    // What the explorer writes back when it ends would take the place of what was put there.
    if (IsInstanceRunning(kExplorerInstanceName)) {
        held.push_back({ Kind::Settings, FullPlace(kExplorerScoreFile, false) });
        char windows[MAX_PATH] = {};
        const UINT length = GetWindowsDirectory(windows, sizeof windows);
        if (length > 0 && length < sizeof windows)
            held.push_back({ Kind::Settings, CString(std::string(windows) + "\\" + kExplorerSettingsFile) });
    }
    std::erase_if(held, [](const fslib::HeldItem& item) { return item.path.IsEmpty(); });
    return held;
}

} // namespace suite
