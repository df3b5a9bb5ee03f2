#pragma once

// The texts of the file-operation confirmations: the names they quote, capitalised word by word,
// and the date-and-size line of a file about to be replaced.

#include "platform/core/CString.h"
#include "platform/win32/Types.h"

#include <string_view>

namespace korrel {

// Lower case, then upper case for the first character and each one after a character that is
// neither a letter nor a digit: "c:\my files\a.txt" gives "C:\My Files\A.Txt". Letters of every
// script count ("notes été.txt" gives "Notes Été.Txt"); bytes that are no UTF-8 stay as they are.
CString CapitaliseWords(std::string_view text);

// The template of a confirmation filled for the names the library gave: %1 the second name's
// drive and folder (without the file part and without a trailing backslash), or the first
// name's file part when no second name is given; %2 the first name's file part. Both capitalised.
CString FillConfirmation(std::string_view templateText, const char* firstName, const char* secondName);

// "dd/mm/yyyy hh:mm, size <size>" for a file on disk, its last write time as stored (not turned
// into local time); empty when no such file exists.
CString DiskFileDateAndSize(const char* path);
// The same line from what the tree knows: the element's access date text and its size.
CString ElementDateAndSize(const CString& dateText, ULONGLONG size);
// For a folder on disk that a file would replace: what it holds, all the way down ("a folder
// holding 4 files in 2 folders", "an empty folder"); empty for anything else.
CString FolderHoldingsText(const char* path);

} // namespace korrel
