#pragma once

// How the explorer shows a file's, folder's or drive's name, wherever it shows one: in the panes,
// the questions, the drag question, the properties, the help and the status bar. Every place
// uses this one function, so a name reads the same everywhere.

#include "platform/core/CString.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace korrel {

// The name as it can be shown: bytes that are no UTF-8 become "\xNN" escapes, and the stand-ins
// the drive table uses for characters a Windows name cannot hold (a host name's backslash, colon,
// quote...) show those characters, a control character escaped. Only the shown text changes; the
// element keeps its name. A text that holds a name (a question, a status line) may be passed
// whole: the rest of it is plain text and stays as it is.
std::string ShownName(std::string_view name);
CString ShownName(const CString& name);
inline std::string ShownName(const char* name)
{
    return ShownName(std::string_view(name));
}

// The length of the well-formed UTF-8 character at `at`, or 0 when the bytes there are none.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);

} // namespace korrel
