#pragma once

// Where the suite keeps its data and its runtime files on the host.

#include <optional>
#include <string>

namespace win32 {

// The user's home folder: $HOME, else the account's home in the password
// database; empty when neither names a folder.
std::string HomeFolder();

// $XDG_CACHE_HOME, else ~/.cache: where programs keep what they can make again. Read
// from the environment on every call.
std::string CacheFolder();

// $XDG_DATA_HOME/tarvik, else ~/.local/share/tarvik. Read from the environment on
// every call, so tests can point it at a temporary folder.
std::string DataRoot();

// $XDG_RUNTIME_DIR/tarvik, else /tmp/tarvik-<uid>; created mode 0700 and checked
// to belong to this user. Empty when it cannot be made private.
std::string RuntimeFolder();

// A subfolder of the runtime folder, created mode 0700; empty on failure.
std::string RuntimeSubfolder(const char* name);

// Creates a folder and its missing parents with the given mode. True when the
// folder exists afterwards.
bool MakeHostFolders(const std::string& hostPath, unsigned mode);

}
