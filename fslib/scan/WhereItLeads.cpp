#include "fslib/PlatformTypes.h"
#include "fslib/scan/WhereItLeads.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Environment.h"
#include "platform/win32/Paths.h"

#include <cctype>

namespace fslib {

namespace {

// The host name after the last slash, as the drives show it; empty for "/".
CString ShownLastName(std::string_view host)
{
    const std::size_t slash = host.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? host : host.substr(slash + 1);
    return name.empty() ? CString() : CString(win32::HostNameToWindows(name));
}

// Following the links of a drive that may not answer could wait for it.
bool DriveFolderAnswersAtOnce(UINT type)
{
    return type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

} // namespace

std::string HostPlaceOf(const CString& path)
{
    // Only a path that names its drive leads anywhere: the entries of virtual and categorised
    // drives name paths relative to nothing, which the current folder must not complete.
    if (path.GetLength() < 2 || path.GetAt(1) != ':' || !std::isalpha(static_cast<unsigned char>(path.GetAt(0))))
        return {};
    // A bare "X:" is the drive itself here, never the current folder on it.
    const CString full = path.GetLength() == 2 ? path + "\\" : path;
    std::string place = win32::CanonicalHostPath(full.view(), true);
    if (place.empty())
        place = win32::CanonicalHostPath(full.view(), false);
    return place;
}

std::vector<SuiteHostFolder> SuiteHostFolders()
{
    std::vector<SuiteHostFolder> folders;
    if (const std::string dataRoot = win32::DataRoot(); !dataRoot.empty()) {
        if (std::string real = win32::RealHostPath(dataRoot); !real.empty()) {
            CString name = ShownLastName(real);
            folders.push_back({ std::move(real), 0, std::move(name) });
        }
    }
    for (const auto& drive : win32::DriveTable()) {
        std::string host = drive.hostRoot;
        if (DriveFolderAnswersAtOnce(drive.type)) {
            std::string real = win32::RealHostPath(host);
            if (real.empty())
                continue; // a folder that is not there holds nothing
            host = std::move(real);
        }
        CString name = ShownLastName(host);
        if (name.IsEmpty())
            name = CString(std::string { drive.letter, ':' });
        folders.push_back({ std::move(host), drive.letter, std::move(name) });
    }
    return folders;
}

std::optional<SuiteHostFolder> SuiteFolderEntered(const std::vector<SuiteHostFolder>& folders, char drive,
    std::string_view place)
{
    if (place.empty())
        return std::nullopt;
    // The folder that holds the place most closely decides; of two alike, the path's own drive.
    const SuiteHostFolder* closest = nullptr;
    for (const SuiteHostFolder& folder : folders) {
        if (!win32::HostPathIsInside(place, folder.host))
            continue;
        const bool closer = closest == nullptr || folder.host.size() > closest->host.size()
            || (folder.host.size() == closest->host.size() && folder.drive != 0 && folder.drive == drive);
        if (closer)
            closest = &folder;
    }
    if (closest == nullptr || (closest->drive != 0 && closest->drive == drive))
        return std::nullopt;
    return *closest;
}

std::optional<SuiteHostFolder> SuiteFolderBelow(const std::vector<SuiteHostFolder>& folders, std::string_view place)
{
    if (place.empty())
        return std::nullopt;
    for (const SuiteHostFolder& folder : folders) {
        if (folder.host != place && win32::HostPathIsInside(folder.host, place))
            return folder;
    }
    return std::nullopt;
}

std::optional<CString> HomePathOf(const std::vector<SuiteHostFolder>& folders, std::string_view place)
{
    const SuiteHostFolder* home = nullptr;
    for (const SuiteHostFolder& folder : folders) {
        if (folder.drive != 0 && win32::HostPathIsInside(place, folder.host)
            && (home == nullptr || folder.host.size() > home->host.size()))
            home = &folder;
    }
    if (home == nullptr)
        return std::nullopt;
    std::string path { home->drive, ':', '\\' };
    std::string_view rest = place.substr(home->host == "/" ? 0 : home->host.size());
    bool first = true;
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of('/');
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const std::size_t end = rest.find('/');
        if (!first)
            path += '\\';
        path += win32::HostNameToWindows(rest.substr(0, end));
        first = false;
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    return CString(path);
}

char DriveLetterOf(const CString& path)
{
    const std::optional<std::string> full = win32::FullWindowsPath(path.view());
    if (!full || full->size() < 2 || (*full)[1] != ':')
        return 0;
    return char(std::toupper(static_cast<unsigned char>((*full)[0])));
}

} // namespace fslib
