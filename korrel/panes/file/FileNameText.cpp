#include "korrel/panes/file/FileNameText.h"

#include <cstdio>
#include <vector>

namespace korrel {

namespace {

// The length of the well-formed UTF-8 character at `at`, or 0 when the bytes there are none.
std::size_t Utf8CharLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned min = 0;
    unsigned codePoint = 0;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// The drive table shows a host character a Windows name cannot hold as U+F000 plus that
// character, and a character that itself looks like such a stand-in behind the escape U+F000.
constexpr unsigned kNameStandInBase = 0xF000;

unsigned NameStandInAt(std::string_view text, std::size_t at, std::size_t length)
{
    if (length != 3)
        return 0;
    const unsigned codePoint = ((static_cast<unsigned char>(text[at]) & 0x0Fu) << 12)
        | ((static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6) | (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
    return codePoint >= kNameStandInBase && codePoint < kNameStandInBase + 0x80 ? codePoint : 0;
}

void AppendByteEscape(std::string& out, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", value & 0xFFu);
    out += text;
}

// Where each character of a (printable) text begins, and its end.
std::vector<std::size_t> CharacterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (at < text.size()) {
        starts.push_back(at);
        const std::size_t length = Utf8CharLength(text, at);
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

std::string PrintableFileName(std::string_view name)
{
    std::string shown;
    shown.reserve(name.size());
    std::size_t at = 0;
    while (at < name.size()) {
        const std::size_t length = Utf8CharLength(name, at);
        if (length == 0) {
            AppendByteEscape(shown, static_cast<unsigned char>(name[at]));
            ++at;
            continue;
        }
        const unsigned standIn = NameStandInAt(name, at, length);
        if (standIn == kNameStandInBase && at + 3 < name.size()) {
            // The escape: the character after it is the host's own, shown as it is.
            const std::size_t next = Utf8CharLength(name, at + 3);
            if (next != 0) {
                shown.append(name.substr(at + 3, next));
                at += 3 + next;
                continue;
            }
        }
        if (standIn > kNameStandInBase) {
            // The host's character is text (a quote, a colon...) and shows as itself; only a
            // control character is escaped.
            const unsigned host = standIn - kNameStandInBase;
            if (host >= 0x20 && host != 0x7F)
                shown += static_cast<char>(host);
            else
                AppendByteEscape(shown, host);
        } else
            shown.append(name.substr(at, length));
        at += length;
    }
    return shown;
}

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
