#pragma once

#include "fslib/PlatformTypes.h"

// Where a path of the drives really leads on the host, links followed, and what that place is to
// the suite: its data root, a drive's folder, or the same place under another drive. Protection
// decided on a path's text alone is passed by a link, by a drive folder inside another drive and
// by the same folder spelled otherwise; decided on the place, it is not.

#include "platform/core/CString.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fslib {

// The host place a Windows path leads to, every link followed, the final name's too (a final name
// that is not there yet is taken as it is). Empty when its drive or a folder on the way is missing,
// and for a path that does not begin with its drive ("X:").
std::string HostPlaceOf(const CString& path);

// One of the suite's own folders on the host, links followed.
struct SuiteHostFolder {
    std::string host;
    char drive = 0; // the drive whose folder it is; 0 for the data root
    CString name; // its last name as the drives show it
};

// The data root and every drive's folder, read now. A removable, optical or network drive's folder
// is taken as the table gives it: following its links could wait on a drive that does not answer.
std::vector<SuiteHostFolder> SuiteHostFolders();

// The suite's own folder that the place lies in (or is) without being reached through that
// folder's own drive: the data root itself, or another drive's folder entered from `drive` (the
// given path's drive letter) or through a link. None for a place at home on its drive.
std::optional<SuiteHostFolder> SuiteFolderEntered(const std::vector<SuiteHostFolder>& folders, char drive,
    std::string_view place);

// The first suite folder that lies below the place (not the place itself).
std::optional<SuiteHostFolder> SuiteFolderBelow(const std::vector<SuiteHostFolder>& folders, std::string_view place);

// The place's path on the drive that holds it most closely ("C:\Windows", not
// "D:\.local\share\tarvik\C\Windows"); nothing outside every drive.
std::optional<CString> HomePathOf(const std::vector<SuiteHostFolder>& folders, std::string_view place);

// The drive letter of a Windows path (relative ones from the current folder), upper case; 0 for none.
char DriveLetterOf(const CString& path);

} // namespace fslib
