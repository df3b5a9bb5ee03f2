#include "korrel/display/ShownName.h"

#include <cstdio>

namespace korrel {

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at)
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

namespace {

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

} // namespace

std::string ShownName(std::string_view name)
{
    std::string shown;
    shown.reserve(name.size());
    std::size_t at = 0;
    while (at < name.size()) {
        const std::size_t length = Utf8CharacterLength(name, at);
        if (length == 0) {
            AppendByteEscape(shown, static_cast<unsigned char>(name[at]));
            ++at;
            continue;
        }
        const unsigned standIn = NameStandInAt(name, at, length);
        if (standIn == kNameStandInBase && at + 3 < name.size()) {
            // The escape: the character after it is the host's own, shown as it is.
            const std::size_t next = Utf8CharacterLength(name, at + 3);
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

CString ShownName(const CString& name)
{
    return CString(ShownName(name.view()).c_str());
}

} // namespace korrel
