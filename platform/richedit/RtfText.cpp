// Text as RTF: the escapes that keep user text from opening or closing a group or starting a
// control word, line breaks as paragraph marks, and characters beyond ASCII in code page 1252
// or as Unicode escapes.

#include "platform/richedit/RtfText.h"

#include "platform/core/TextEncoding.h"

#include <cstdint>

namespace richedit {

namespace {

void AppendRtfHexByte(std::string& out, unsigned byte)
{
    constexpr char kRtfHexDigits[] = "0123456789abcdef";
    out += "\\'";
    out += kRtfHexDigits[(byte >> 4) & 0xF];
    out += kRtfHexDigits[byte & 0xF];
}

void AppendRtfUnicodeUnit(std::string& out, char16_t unit)
{
    // RTF takes the unit as a signed 16-bit number. The reader's stand-in ("?") is written as a
    // hex escape: readers take a plain "?" after the number as its end and skip the next character
    // as the stand-in (pandoc loses one letter, unrtf the rest of the word).
    out += "\\u";
    out += std::to_string(static_cast<int>(static_cast<std::int16_t>(unit)));
    out += "\\'3f";
}

// The code point starting at text[at] and its length in bytes; U+FFFD for one byte that does not
// start a well-formed sequence (overlong forms, surrogates and values past U+10FFFF included).
std::pair<char32_t, std::size_t> DecodeRtfUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return { U'\uFFFD', 1 };
    }
    if (text.size() - at < length)
        return { U'\uFFFD', 1 };
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return { U'\uFFFD', 1 };
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return { U'\uFFFD', 1 };
    return { code, length };
}

void AppendRtfCharacter(std::string& out, char32_t code)
{
    const int cp1252 = tarvik::ToWindows1252(code);
    if (cp1252 >= 0) {
        AppendRtfHexByte(out, static_cast<unsigned>(cp1252));
    } else if (code < 0x10000) {
        AppendRtfUnicodeUnit(out, static_cast<char16_t>(code));
    } else {
        const char32_t offset = code - 0x10000;
        AppendRtfUnicodeUnit(out, static_cast<char16_t>(0xD800 + (offset >> 10)));
        AppendRtfUnicodeUnit(out, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
}

} // namespace

void AppendRtfText(std::string& out, std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // Plain ASCII goes across in one piece.
        std::size_t plain = at;
        while (plain < text.size()) {
            const auto byte = static_cast<unsigned char>(text[plain]);
            if (byte < 0x20 || byte >= 0x7F || byte == '\\' || byte == '{' || byte == '}')
                break;
            ++plain;
        }
        out.append(text, at, plain - at);
        at = plain;
        if (at == text.size())
            break;
        const auto byte = static_cast<unsigned char>(text[at]);
        switch (byte) {
        case '\\':
        case '{':
        case '}':
            out += '\\';
            out += static_cast<char>(byte);
            ++at;
            break;
        case '\r':
            out += "\\par\n";
            at += (at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
            break;
        case '\n':
            out += "\\par\n";
            ++at;
            break;
        case '\t':
            out += "\\tab ";
            ++at;
            break;
        default:
            if (byte < 0x80) {
                AppendRtfHexByte(out, byte); // other control characters and DEL
                ++at;
            } else {
                const auto [code, length] = DecodeRtfUtf8(text, at);
                AppendRtfCharacter(out, code);
                at += length;
            }
            break;
        }
    }
}

} // namespace richedit
