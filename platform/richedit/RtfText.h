#pragma once
// UTF-8 text written as RTF text, shared by the rich-edit control's stream-out and the programs
// that write RTF themselves.

#include <string>
#include <string_view>

namespace richedit {

// Appends UTF-8 text as RTF text: "\", "{" and "}" escaped; each line break ("\n", "\r\n" or a
// lone "\r") a paragraph mark; tabs as tabs; characters of Windows-1252 beyond ASCII as \'xx and
// every other character as \uN? (UTF-16 units, surrogate pairs beyond the first plane; the
// document says \uc1); other control characters as \'xx; malformed UTF-8 as U+FFFD.
void AppendRtfText(std::string& out, std::string_view text);

} // namespace richedit
