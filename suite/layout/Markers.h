#pragma once

// The marker files every program of the suite that opens the shared databases keeps the same
// way (names in CommonFiles.h). Paths are relative to the current folder, the program's own.

#include "platform/ui/WinUser.h"
#include "platform/win32/Types.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace suite {

// Waits while the hand-over marker exists, at most `bound` ms: the program that ends deletes it
// once its databases are written. No marker, no wait.
void WaitForHandOver(DWORD bound);
// Makes the hand-over marker before starting the program that takes over; false when it could not.
bool CreateHandOverMarker();
void RemoveHandOverMarker();

// Whether the crash marker of an earlier run is there.
bool CrashMarkerFound();
// Makes the (empty) crash marker of this run; false when it could not.
bool WriteCrashMarker();
void RemoveCrashMarker();

// At a program's start: the temporary files that killed runs of the suite left are removed
// (win32::RemoveTemporariesOfEndedRuns). After a run that did not end: when the crash marker is
// there, `askReset` is asked whether to start the databases afresh, and on yes all of `databases`
// are deleted together. When one of them cannot go, none goes and `tellKept` is given why: the
// program then starts on the databases as they are, as after a no. The marker goes either way.
// True when there was a marker.
bool RecoverFromCrash(const std::function<bool()>& askReset, const std::function<void(DWORD error)>& tellKept,
    std::span<const char* const> databases);
// The caption of the question `askReset` shows and of the notice `tellKept` shows.
inline constexpr const char* kCrashCaption = "Crash Detection";
// The buttons of the question: No is the default, so that a stray Enter keeps the user's databases
// (one that is damaged is set aside when it is read, whatever the answer).
inline constexpr UINT kCrashQuestionType = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
inline constexpr UINT kCrashNoticeType = MB_OK | MB_ICONWARNING;
// The notice's text for `program` ("Zolt", "Korrel") when the databases could not be deleted.
std::string DatabasesKeptText(std::string_view program, DWORD error);

} // namespace suite
