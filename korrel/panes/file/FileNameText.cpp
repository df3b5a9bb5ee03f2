#include "korrel/panes/file/FileNameText.h"

#include "korrel/display/ShownName.h"

#include <vector>

namespace korrel {

namespace {

// Where each character of a (printable) text begins, and its end.
std::vector<std::size_t> CharacterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (at < text.size()) {
        starts.push_back(at);
        const std::size_t length = Utf8CharacterLength(text, at);
        at += length == 0 ? 1 : length;
    }
    starts.push_back(text.size());
    return starts;
}

// The widest form of a too-wide second line that still fits: a start of it followed by the
// tail, then by "..." alone; empty when not even "..." fits.
std::string FittingShortLine(std::string_view line, const std::string& tail, int available, const TextWidthFn& width)
{
    const auto starts = CharacterStarts(line);
    for (const std::string& end : { tail, std::string("...") }) {
        for (std::size_t k = starts.size(); k-- > 0;) {
            std::string candidate = std::string(line.substr(0, starts[k])) + end;
            if (width(candidate) <= available)
                return candidate;
        }
    }
    return {};
}

} // namespace

std::string SplitFileName(std::string_view name, int available, const TextWidthFn& width)
{
    if (width(name) <= available)
        return std::string(name);
    const auto starts = CharacterStarts(name);
    const std::size_t lastDot = name.rfind('.');

    // The longest start that fits (always at least one character), and whether it holds the
    // name's last dot past its first character.
    std::size_t fitting = 1;
    while (fitting + 1 < starts.size() && width(name.substr(0, starts[fitting + 1])) <= available)
        ++fitting;
    const bool breakAtDot = lastDot != std::string_view::npos && lastDot > 0 && lastDot < starts[fitting];
    const std::size_t cut = breakAtDot ? lastDot : starts[fitting];
    std::string first(name.substr(0, cut));
    std::string second(name.substr(cut));

    if (width(second) > available) {
        const std::size_t secondDot = second.rfind('.');
        const std::string tail = "..." + (secondDot == std::string::npos ? std::string() : second.substr(secondDot + 1));
        const auto secondStarts = CharacterStarts(second);
        const std::size_t characters = secondStarts.size() - 1;
        bool cutShort = false;
        for (std::size_t j = 0; j + CharacterStarts(tail).size() - 1 < characters; ++j) {
            if (width(second.substr(0, secondStarts[j + 1]) + tail) > available) {
                second = second.substr(0, secondStarts[j]) + tail;
                cutShort = true;
                break;
            }
        }
        // No shortened form overflowed (a line shorter than its own tail): keep what fits
        // rather than leave the line out.
        if (!cutShort)
            second = FittingShortLine(second, tail, available, width);
    }
    return second.empty() ? first : first + "\n" + second;
}

} // namespace korrel
