#pragma once

// Emptying the scrapyards: the walk over the drives the monitor and the Edit menu share, and the
// menu's Empty Scrapyard command.

#include "platform/core/CString.h"
#include "platform/ui/WinUser.h"

#include <functional>
#include <optional>

namespace korrel {

inline constexpr UINT kEmptyScrapyardCommand = 32853;

// Calls `visit` with every drive root ("C:\") that is not removable, in the order of the letters.
void ForEachScrapyardDrive(const std::function<void(const CString& root)>& visit);

// The scrapyard's size as its "size" file holds it (the high and the low half, each the pattern of
// an unsigned 32-bit number); 0 when the file cannot be read; nothing when there is no such file.
std::optional<ULONGLONG> ReadScrapyardSizeFile(const CString& root);

// True for a folder that is no link (what a link leads to is no part of a scrapyard).
bool IsFolderItself(const CString& path);

// Deletes what the drive's scrapyard holds, keeping its "info2" files and the folder itself; a
// scrapyard that is a link is left alone, and nothing below it follows a link.
void EmptyScrapyardOf(const CString& root);

// Empty Scrapyard: asks (the box owned by `owner`) and on Yes empties every non-removable drive's
// scrapyard. True when they were emptied.
bool EmptyAllScrapyards(HWND owner);

} // namespace korrel
