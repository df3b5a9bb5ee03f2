#pragma once

// The hidden temporary files that copies and whole-file saves write before renaming them into
// place (".~tarvik-<pid>-<n>", TemporaryNameBeside) outlive a process killed half-way. They are
// removed once their process no longer runs: when a listing of their folder meets them, and at a
// program's start for the folders where runs that ended without tidying up made any. Only names
// of that exact form go, only on local file systems (where a process id names a process of this
// machine), and never while their process runs.

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace win32 {

// The process that made a temporary of that name; none for any other name.
std::optional<pid_t> TemporaryNameOwner(std::string_view hostName);

// Removes the entry of the open folder when it is a temporary whose process has ended; true when
// it went.
bool RemoveIfStaleTemporary(int folderFd, const char* hostName);

// Every stale temporary of one host folder; the number removed.
int RemoveStaleTemporaries(const std::string& hostFolder);

// Notes that this process makes temporaries in the folder, in its record under the data root
// (once per folder); a process that ends normally removes its record.
void NoteTemporaryFolder(const std::string& hostFolder);

// For a tool that writes only into folders of its own (the build's generators): its temporaries
// are noted nowhere, so that it writes nothing under the user's data root. A temporary a killed
// run of it leaves is still removed by the next listing of its folder.
void KeepNoTemporaryRecords();

// At a program's start: the folders recorded by processes that ended without removing their
// record are swept, and the records go. The number of temporaries removed.
int RemoveTemporariesOfEndedRuns();

}
