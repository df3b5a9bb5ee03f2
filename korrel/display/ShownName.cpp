#include "korrel/display/ShownName.h"

#include "platform/core/Characters.h"

#include <cstdio>

namespace korrel {

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at)
{
    return tarvik::ReadUtf8(text, at).length;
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
