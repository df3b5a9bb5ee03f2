/*
 * Turns the text of a multi-line edit control into lines and moves the caret through it in whole
 * UTF-8 characters and whole line breaks. WrapEditLines cuts the text at each line break, then
 * wraps each paragraph by measured pixel widths. It uses an EditAdvances cache, so each ASCII
 * character is measured once per call. EditLineOf and EditOffsetAt map between byte offsets and
 * the resulting lines and pixel positions. The step, character and word helpers find where the
 * caret may stand; most of them clamp or return 0 at the ends of the text instead of reading past
 * them.
 */
#include "platform/ui/controls/EditLines.h"

#include "platform/gdi/Text.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {

// Width in pixels of the text in the font currently selected into hdc; size starts at zero, so a
// failed measurement gives 0.
int EditTextWidth(HDC hdc, std::string_view text)
{
    SIZE size {};
    GetTextExtentPoint32A(hdc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The character's own byte plus every continuation byte (10xxxxxx) after it: a lead byte followed
// by two continuation bytes gives 3. The first byte is not checked, so a stray continuation byte
// counts together with any that follow it.
std::size_t EditCharacterLength(std::string_view text, std::size_t at)
{
    std::size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// The widths of single characters, ASCII ones measured once per wrapping.
class EditAdvances {
public:
    explicit EditAdvances(HDC hdc)
        : m_hdc(hdc)
    {
        // -1 marks an ASCII width not yet measured; the first Of call for that byte fills it in.
        m_ascii.fill(-1);
    }
    // The character must not be empty, since front() is read. Single bytes below 128 are cached,
    // and anything longer is measured on every call.
    int Of(std::string_view character)
    {
        const auto first = static_cast<unsigned char>(character.front());
        if (character.size() == 1 && first < m_ascii.size()) {
            if (m_ascii[first] < 0)
                m_ascii[first] = EditTextWidth(m_hdc, character);
            return m_ascii[first];
        }
        return EditTextWidth(m_hdc, character);
    }

private:
    HDC m_hdc;
    std::array<int, 128> m_ascii {};
};

} // namespace

// "\r\n" gives 2, a lone "\r" or "\n" gives 1, and anything else, including the end of the text,
// gives 0.
std::size_t EditBreakAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    if (text[at] == '\r')
        return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    return text[at] == '\n' ? 1 : 0;
}

// Looks backwards: a "\r\n" ending at `at` gives 2, and a lone "\n" or "\r" gives 1.
std::size_t EditBreakBefore(std::string_view text, std::size_t at)
{
    if (at == 0 || at > text.size())
        return 0;
    if (text[at - 1] == '\n')
        return at >= 2 && text[at - 2] == '\r' ? 2 : 1;
    return text[at - 1] == '\r' ? 1 : 0;
}

namespace {

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// A line break is a single step, so the caret crosses "\r\n" in one keypress rather than stopping
// between its two bytes.
std::size_t EditStepAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    if (const std::size_t lineBreak = EditBreakAt(text, at); lineBreak > 0)
        return lineBreak;
    return EditCharacterLength(text, at);
}

std::size_t EditStepBefore(std::string_view text, std::size_t at)
{
    if (at == 0 || at > text.size())
        return 0;
    if (const std::size_t lineBreak = EditBreakBefore(text, at); lineBreak > 0)
        return lineBreak;
    // Goes back to the lead byte of the character that ends at at-1. With a three-byte character
    // at 4..6 and at 7, EditCharacterStart(6) returns 4 and the step is 3.
    return at - EditCharacterStart(text, at - 1);
}

std::size_t EditCharacterStart(std::string_view text, std::size_t at)
{
    // Stops at a lead byte, at offset 0, or at the end of the text.
    at = std::min(at, text.size());
    // A lead byte is at most three continuation bytes back; further back they are stray bytes.
    for (std::size_t back = 0; back < 3 && at > 0 && at < text.size() && IsContinuation(text[at]); ++back)
        --at;
    return at;
}

std::size_t EditCharacterCount(std::string_view text)
{
    std::size_t count = 0;
    // Counts every byte that is not a continuation byte, so each character counts once and each
    // byte of a break counts once.
    for (char c : text)
        count += IsContinuation(c) ? 0 : 1;
    return count;
}

std::size_t EditBytesOf(std::string_view text, std::size_t characters)
{
    std::size_t at = 0;
    // Stops early at the end of the text, so asking for more characters than there are returns
    // text.size().
    for (std::size_t n = 0; n < characters && at < text.size(); ++n)
        at += EditCharacterLength(text, at);
    return at;
}

std::vector<EditLine> WrapEditLines(HDC hdc, std::string_view text, int width)
{
    EditAdvances advances(hdc);
    std::vector<EditLine> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        // end is the first line break at or after start, or the end of the text.
        while (end < text.size() && EditBreakAt(text, end) == 0)
            ++end;
        // The paragraph from start to end, wrapped after its last blank that fits (or, in a word
        // longer than the line, after its last character that fits).
        std::size_t from = start;
        std::size_t at = start;
        std::size_t lastBlank = std::string_view::npos;
        int x = 0;
        while (at < end) {
            const std::size_t length = EditCharacterLength(text, at);
            const int advance = advances.Of(text.substr(at, length));
            // Blanks hang past the edge; the line breaks before the next word.
            if (x + advance > width && at > from && text[at] != ' ') {
                // Breaks after the last blank if there was one, else inside the word at this
                // character. The `at > from` test keeps at least one character per line, so one
                // over-wide character still advances.
                const std::size_t to = lastBlank != std::string_view::npos ? lastBlank + 1 : at;
                lines.push_back({ from, to });
                from = at = to;
                lastBlank = std::string_view::npos;
                x = 0;
                continue;
            }
            if (text[at] == ' ')
                lastBlank = at;
            x += advance;
            at += length;
        }
        // The rest of the paragraph; it is empty when the paragraph itself is empty.
        lines.push_back({ from, end });
        if (end >= text.size())
            break;
        start = end + EditBreakAt(text, end);
        // Text that ends in a break gets an empty last line after it, where the caret can stand.
        // Empty text gets its single {0,0} line from the push above.
        if (start >= text.size()) {
            lines.push_back({ start, start });
            break;
        }
    }
    return lines;
}

// Scans backwards for the last line that starts at or before offset. At a wrap the offset equals
// the next line's start, so the later line wins. Offsets below the first start give 0.
std::size_t EditLineOf(const std::vector<EditLine>& lines, std::size_t offset)
{
    for (std::size_t i = lines.size(); i-- > 0;)
        if (offset >= lines[i].start)
            return i;
    return 0;
}

// Measures every prefix that ends on a character boundary and keeps the one whose width is nearest
// x. Ties keep the earlier offset, and an x left of the line gives line.start.
std::size_t EditOffsetAt(HDC hdc, std::string_view text, const EditLine& line, int x)
{
    std::size_t best = line.start;
    int bestDistance = x < 0 ? -x : x;
    for (std::size_t at = line.start + 1; at <= line.end; ++at) {
        if (at < line.end && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            continue;
        const int distance = EditTextWidth(hdc, text.substr(line.start, at - line.start)) - x;
        if ((distance < 0 ? -distance : distance) < bestDistance) {
            bestDistance = distance < 0 ? -distance : distance;
            best = at;
        }
    }
    return best;
}

namespace {

bool IsEditBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Skips the rest of the current word, then the blanks after it; from inside the last word it ends
// at text.size().
std::size_t EditNextWordStart(std::string_view text, std::size_t at)
{
    at = std::min(at, text.size());
    while (at < text.size() && !IsEditBlank(text[at]))
        ++at;
    while (at < text.size() && IsEditBlank(text[at]))
        ++at;
    return at;
}

// Skips blanks before `at`, then the word before them: in "ab  cd", from offset 4 it passes both
// blanks and returns 0.
std::size_t EditWordStartBefore(std::string_view text, std::size_t at)
{
    at = std::min(at, text.size());
    while (at > 0 && IsEditBlank(text[at - 1]))
        --at;
    while (at > 0 && !IsEditBlank(text[at - 1]))
        --at;
    return at;
}

} // namespace ui
