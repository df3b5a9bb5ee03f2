/*
 * Answers letter, digit and case questions about single characters from the C.UTF-8 locale's
 * tables, made once by UnicodeTables, and uses ASCII rules wherever that locale cannot be made.
 */
#include "platform/core/Characters.h"

#include <locale.h>
#include <wctype.h>

namespace tarvik {

namespace {

// Made once and kept for the life of the program.
locale_t UnicodeTables()
{
    // newlocale gives a null locale_t when C.UTF-8 is missing; each function below tests for it
    // and then falls back to ASCII ranges. The static is initialized once, even with several
    // threads.
    static const locale_t tables = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t {});
    return tables;
}

} // namespace

bool IsLetterOrDigit(char32_t code)
{
    if (const locale_t tables = UnicodeTables())
        return iswalnum_l(static_cast<wint_t>(code), tables) != 0;
    return (code >= U'a' && code <= U'z') || (code >= U'A' && code <= U'Z') || (code >= U'0' && code <= U'9');
}

bool IsLowerCaseLetter(char32_t code)
{
    if (const locale_t tables = UnicodeTables())
        return iswlower_l(static_cast<wint_t>(code), tables) != 0;
    return code >= U'a' && code <= U'z';
}

char32_t LowerCaseOf(char32_t code)
{
    if (const locale_t tables = UnicodeTables())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(code), tables));
    return code >= U'A' && code <= U'Z' ? code - U'A' + U'a' : code;
}

char32_t UpperCaseOf(char32_t code)
{
    if (const locale_t tables = UnicodeTables())
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), tables));
    return code >= U'a' && code <= U'z' ? code - U'a' + U'A' : code;
}

} // namespace tarvik
