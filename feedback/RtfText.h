#pragma once
// The feedback documents' RTF: each run is a complete document of its own (header, format, text)
// written without its tail, so that runs written one after another nest, and the document closes
// them with one brace per run. User text is escaped so that it can never open or close a group or
// start a control word.

#include "platform/richedit/CharFormat.h"

#include <string>
#include <string_view>

namespace feedback {

// Appends one run: its header (Arial 10 point), the attributes its format switches on over the
// editor default (bold, italic, underline; a mask of 0 applies nothing), and its text. The final
// paragraph mark and closing brace are left off.
void AppendRtfRun(std::string& out, std::string_view text, const CHARFORMAT& format);

// Appends UTF-8 text as RTF text: "\", "{" and "}" escaped; each line break ("\n", "\r\n" or a
// lone "\r") a paragraph mark; tabs as tabs; characters of Windows-1252 beyond ASCII as \'xx and
// every other character as \uN? (UTF-16 units, surrogate pairs beyond the first plane); other
// control characters as \'xx; malformed UTF-8 as U+FFFD.
void AppendRtfText(std::string& out, std::string_view text);

} // namespace feedback
