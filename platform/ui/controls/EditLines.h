#pragma once
// The lines of a multi-line edit control: its text broken at line breaks ("\r\n", "\n" or a lone
// "\r") and wrapped at blanks to the control's width, with the caret's place among them.

#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace ui {

struct EditLine {
    std::size_t start; // byte offsets into the text; the break itself is in neither line
    std::size_t end;
};

// At least one line, however empty the text.
std::vector<EditLine> WrapEditLines(HDC hdc, std::string_view text, int width);
// The line holding a text offset (at a wrap, the later line).
std::size_t EditLineOf(const std::vector<EditLine>& lines, std::size_t offset);
// The offset in a line nearest to x pixels from its start.
std::size_t EditOffsetAt(HDC hdc, std::string_view text, const EditLine& line, int x);
// The length of the line break that starts at `at` (0, 1 or 2 bytes) or ends just before it.
std::size_t EditBreakAt(std::string_view text, std::size_t at);
std::size_t EditBreakBefore(std::string_view text, std::size_t at);

// The text is UTF-8: the caret and the selection stand between whole characters.
// The bytes of the character or line break that starts at `at` (0 at the end), and of the one
// that ends just before it (0 at the start): the steps the caret takes.
std::size_t EditStepAt(std::string_view text, std::size_t at);
std::size_t EditStepBefore(std::string_view text, std::size_t at);
// An offset moved back to the start of the character it falls in.
std::size_t EditCharacterStart(std::string_view text, std::size_t at);
// The characters of a text, as the length limit counts them (a "\r\n" line break is two).
std::size_t EditCharacterCount(std::string_view text);
// The bytes of the first `characters` characters of a text.
std::size_t EditBytesOf(std::string_view text, std::size_t characters);
// Where Ctrl+Right and Ctrl+Left take the caret: the start of the next word, or of the word the
// caret is in or after. Words are what stands between blanks and line breaks.
std::size_t EditNextWordStart(std::string_view text, std::size_t at);
std::size_t EditWordStartBefore(std::string_view text, std::size_t at);

} // namespace ui
