/*
 * These are byte-string helpers and converters between UTF-8 and UTF-16 in which the code-page
 * argument plays no part. The lstr functions treat a null string as an empty one. DecodeUtf8 feeds
 * MultiByteToWideChar one character at a time. Both conversions build the whole result in a
 * temporary string first, so one pass answers a size query (buffer size 0), reports a short
 * buffer, or copies the result out.
 */
#include "platform/win32/Text.h"

#include "platform/core/TextEncoding.h"

#include "platform/win32/Errors.h"
#include "platform/win32/TextUtil.h"

#include <cstring>
#include <string>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character; false for a malformed one (one byte is used).
bool DecodeUtf8(const unsigned char* text, std::size_t length, std::size_t& used, char32_t& codePoint)
{
    // The lead byte gives the sequence length and how many payload bits it carries. Bad lead
    // bytes, missing continuation bytes and truncated sequences use one byte. A sequence that
    // decodes but is overlong, a surrogate or above U+10FFFF uses all of its bytes.
    unsigned char lead = text[0];
    std::size_t count;
    char32_t minimum;
    if (lead < 0x80) {
        used = 1;
        codePoint = lead;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        count = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        used = 1;
        return false;
    }
    // The input ends inside the sequence, so the decoder does not read past the given length.
    if (count > length) {
        used = 1;
        return false;
    }
    for (std::size_t i = 1; i < count; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            used = 1;
            return false;
        }
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
    }
    used = count;
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80. ED A0 80
    // decodes to 0xD800, a surrogate, and is rejected as well.
    return codePoint >= minimum && codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
}

}

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++x, ++y) {
        // Bytes are folded and compared as unsigned values, so a byte of 0x80 or above sorts after
        // every ASCII letter. The loop ends at the first difference or at a terminator that both
        // strings share.
        int cx = static_cast<unsigned char>(win32::AsciiLower(static_cast<char>(*x)));
        int cy = static_cast<unsigned char>(win32::AsciiLower(static_cast<char>(*y)));
        if (cx != cy || cx == 0)
            return cx - cy;
    }
}

int lstrcmp(LPCSTR a, LPCSTR b)
{
    return std::strcmp(a ? a : "", b ? b : "");
}

int lstrlen(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int maxLength)
{
    if (destination == nullptr || maxLength <= 0)
        return destination;
    int i = 0;
    // A null source copies nothing. A maxLength of 1 writes only the terminator.
    for (; source != nullptr && i < maxLength - 1 && source[i] != '\0'; ++i)
        destination[i] = source[i];
    destination[i] = '\0';
    return destination;
}

int MultiByteToWideChar(UINT, DWORD flags, LPCSTR text, int length, LPWSTR wide, int wideSize)
{
    if (text == nullptr || wideSize < 0 || (wideSize > 0 && wide == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With a negative length the terminator is counted, so it is converted and included in the
    // returned count. An explicit length converts exactly those bytes, embedded NULs included.
    std::size_t bytes = length < 0 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
    std::u16string out;
    const auto* input = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t at = 0; at < bytes;) {
        std::size_t used = 0;
        char32_t c = 0;
        if (!DecodeUtf8(input + at, bytes - at, used, c)) {
            if (flags & MB_ERR_INVALID_CHARS) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            c = kReplacement;
        }
        at += used;
        // A code point above the BMP splits into a surrogate pair. For example, U+1F600 gives
        // 0xF600 after the subtraction, which yields D800+0x3D = D83D and DC00+0x200 = DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    // A size query writes nothing and ignores the buffer.
    if (wideSize == 0)
        return static_cast<int>(out.size());
    if (out.size() > static_cast<std::size_t>(wideSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // No terminator is added beyond any that the counted input carried.
    std::memcpy(wide, out.data(), out.size() * sizeof(WCHAR));
    return static_cast<int>(out.size());
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, int length, LPSTR text, int textSize, LPCSTR,
    BOOL* usedDefaultChar)
{
    if (wide == nullptr || textSize < 0 || (textSize > 0 && text == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t units = 0;
    if (length < 0) {
        while (wide[units] != 0)
            ++units;
        ++units;
    } else {
        units = static_cast<std::size_t>(length);
    }
    std::string out;
    bool replaced = false;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = wide[i];
        // A high surrogate joins the next unit only when that unit is a low surrogate. For
        // example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
            replaced = true;
        }
        tarvik::AppendUtf8(out, c);
    }
    // The replacement flag is reported even when the call then fails for a short buffer.
    if (usedDefaultChar)
        *usedDefaultChar = replaced ? TRUE : FALSE;
    if (textSize == 0)
        return static_cast<int>(out.size());
    if (out.size() > static_cast<std::size_t>(textSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(text, out.data(), out.size());
    return static_cast<int>(out.size());
}
