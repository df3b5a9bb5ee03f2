#pragma once
// Characters of UTF-8 text read one by one, and the letters, digits and case of single characters
// of any script as the C library's Unicode tables (its C.UTF-8 locale) give them, whatever locale
// the program runs in. Where the system has no such tables, ASCII letters and digits only.

#include <cstddef>
#include <string_view>

namespace tarvik {

// One well-formed UTF-8 character read at `at`: its code and its length in bytes; length 0 where
// the bytes there are none (cut short, overlong, a surrogate, past U+10FFFF).
struct Utf8Character {
    char32_t code { 0 };
    std::size_t length { 0 };
};

inline Utf8Character ReadUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return { lead, 1 };
    std::size_t length = 0;
    char32_t least = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
        code = lead & 0x07;
    } else {
        return {};
    }
    if (at + length > text.size())
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return { code, length };
}

bool IsLetterOrDigit(char32_t code);
bool IsLowerCaseLetter(char32_t code);
// The one-character lower and upper case of a character; the character itself where it has none.
char32_t LowerCaseOf(char32_t code);
char32_t UpperCaseOf(char32_t code);

} // namespace tarvik
