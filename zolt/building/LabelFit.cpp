/*
 * Splits a name into at most two lines, each measured against maxWidth with the caller's width
 * function. A character is a UTF-8 lead byte together with its continuation bytes. Prefixes grow
 * one whole character at a time until one is too wide, so a cut never splits a character.
 */
#include "zolt/building/LabelFit.h"

#include <vector>

namespace {

// The byte offsets at which each character ends.
std::vector<std::size_t> CharacterEnds(std::string_view text)
{
    // Each character is its first byte plus any following bytes of the form 10xxxxxx. For example,
    // "aé" (61 C3 A9) gives ends {1, 3}.
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size();) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        ends.push_back(i);
    }
    return ends;
}

// The longest prefix of at most `limit` characters whose text (followed by `ending`) fits,
// measured one character longer at a time: its length in bytes.
std::size_t FittingPrefix(std::string_view text, std::size_t limit, std::string_view ending, int maxWidth,
    const zoltTextWidth& width)
{
    const std::vector<std::size_t> ends = CharacterEnds(text);
    std::size_t fits = 0;
    // The loop stops at the first prefix that is too wide, so fits holds the byte length of the
    // last prefix that fit. It stays 0 when even one character is too wide.
    for (std::size_t n = 1; n <= limit && n <= ends.size(); ++n) {
        std::string candidate(text.substr(0, ends[n - 1]));
        candidate += ending;
        if (width(candidate) > maxWidth)
            break;
        fits = ends[n - 1];
    }
    return fits;
}

} // namespace

std::string zoltFitLabel(std::string_view name, int maxWidth, const zoltTextWidth& width)
{
    if (width(name) <= maxWidth)
        return std::string(name);
    std::size_t cut = FittingPrefix(name, name.size(), {}, maxWidth, width);
    const std::size_t dot = name.rfind('.');
    // The line breaks at the last dot when that dot lies inside the fitting part and is not the
    // first byte. For example, in "report.final.docx" with cut 14, the break moves to 12 and line
    // two begins ".docx".
    if (dot != std::string_view::npos && dot != 0 && dot < cut)
        cut = dot;
    std::string label(name.substr(0, cut));
    label += "\r\n";
    const std::string_view rest = name.substr(cut);
    if (width(rest) <= maxWidth)
        return label + std::string(rest);
    const std::size_t restDot = rest.rfind('.');
    std::string ending = "...";
    if (restDot != std::string_view::npos)
        ending += rest.substr(restDot + 1);
    const std::size_t restChars = CharacterEnds(rest).size();
    const std::size_t endingChars = CharacterEnds(ending).size();
    // Leaves room for as many characters as the ending adds. When the rest is no longer than the
    // ending, the limit is 0 and line two is the ending alone.
    const std::size_t limit = restChars > endingChars ? restChars - endingChars : 0;
    label += rest.substr(0, FittingPrefix(rest, limit, ending, maxWidth, width));
    return label + ending;
}
