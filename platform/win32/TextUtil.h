/*
 * Letters A–Z and a–z are mapped to each other by a fixed offset, and every other byte is left
 * alone, including every UTF-8 lead and continuation byte. EqualsIgnoringCase rejects differing
 * lengths before comparing byte by byte, and ToAsciiUpper returns a folded copy.
 */
#pragma once

// ASCII-only case folding, so UTF-8 names pass through untouched.

#include <string>
#include <string_view>

namespace win32 {

constexpr char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

inline std::string ToAsciiUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = AsciiUpper(c);
    return result;
}

}
