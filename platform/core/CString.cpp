/*
 * Implements CString over a std::string. Indexes and counts are clamped so out-of-range calls give
 * shortened or empty results, and null text arguments act as empty text or make the call do
 * nothing. Case changes and case-blind comparison touch ASCII letters only. Format and
 * AppendFormat share one printf helper, which tries a 256-byte stack buffer before sizing the
 * string exactly.
 */
#include "platform/core/CString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Only ASCII letters change, so the result never depends on the C locale, and bytes above 127 pass
// through unchanged.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Requires low <= high. Mid keeps this true because the count's upper bound is taken after first
// is clamped.
int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

void AppendVFormat(std::string& out, const char* format, va_list args)
{
    va_list copy;
    // vsnprintf uses up a va_list, so the sizing pass runs on a copy and the final pass on the
    // original.
    va_copy(copy, args);
    char small[256];
    int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0)
        return;
    // needed excludes the terminator. A 300-character result misses the stack buffer, so the
    // string grows by 301 for the written terminator and is then trimmed back by one. A negative
    // result appends nothing.
    if (static_cast<size_t>(needed) < sizeof small) {
        out.append(small, static_cast<size_t>(needed));
        return;
    }
    size_t old = out.size();
    out.resize(old + static_cast<size_t>(needed) + 1);
    std::vsnprintf(out.data() + old, static_cast<size_t>(needed) + 1, format, args);
    out.resize(old + static_cast<size_t>(needed));
}

} // namespace

CString::CString(const char* text, int length)
{
    // length is trusted, not measured against the text. A null pointer or non-positive length
    // gives an empty string.
    if (text && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

char CString::GetAt(int index) const
{
    // Out of range, GetAt answers '\0' and SetAt does nothing.
    if (index < 0 || index >= GetLength())
        return '\0';
    return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator=(const char* text)
{
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}
CString& CString::operator+=(const char* text)
{
    if (text)
        m_text += text;
    return *this;
}
CString& CString::operator+=(std::string_view text)
{
    m_text += text;
    return *this;
}
CString& CString::operator+=(char ch)
{
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    return CString(a.m_text + b.m_text);
}
CString operator+(const CString& a, const char* b)
{
    return CString(a.m_text + (b ? b : ""));
}
CString operator+(const char* a, const CString& b)
{
    return CString((a ? a : "") + b.m_text);
}
CString operator+(const CString& a, char b)
{
    return CString(a.m_text + b);
}
CString operator+(char a, const CString& b)
{
    return CString(a + b.m_text);
}

int CString::Compare(const char* other) const
{
    // strcmp's result is normalized to -1, 0 or 1, and a null argument compares as empty text.
    int r = std::strcmp(m_text.c_str(), other ? other : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_text.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(other ? other : "");
    // Bytes are compared unsigned after lowering, so "abc" against "ABD" stops at c versus d and
    // gives -1. The loop ends at the first difference or at the shared terminator.
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // For "HELLO", Mid(3, 10) clamps count to 2 and gives "LO", and Mid(-2, 3) starts at 0 and
    // gives "HEL".
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Right(10) on "HELLO" clamps to 5 and returns the whole text.
    count = Clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(const char* set) const
{
    // Runs to the first character outside the set. When there is none, npos makes substr return
    // the whole text.
    size_t n = m_text.find_first_not_of(set ? set : "");
    return CString(m_text.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const
{
    size_t n = m_text.find_first_of(set ? set : "");
    return CString(m_text.substr(0, n));
}

int CString::Find(char ch, int start) const
{
    // A start equal to the length gives -1 here, while the substring Find below accepts it, so an
    // empty substring is found at the end.
    if (start < 0 || start >= GetLength())
        return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* set) const
{
    size_t at = m_text.find_first_of(set ? set : "");
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiUpper);
}
void CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiLower);
}
void CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : m_text) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* from, const char* to)
{
    // An empty pattern would match at the same place forever, so it replaces nothing.
    if (!from || !*from)
        return 0;
    std::string_view f(from);
    std::string_view t(to ? to : "");
    std::string out;
    int count = 0;
    size_t pos = 0;
    for (;;) {
        // Matches are found left to right without overlap, and scanning resumes after each match,
        // so replaced text is never matched again. Replacing "aa" with "b" in "aaa" gives "ba" and
        // a count of 1.
        size_t at = m_text.find(f, pos);
        if (at == std::string::npos)
            break;
        out.append(m_text, pos, at - pos);
        out.append(t);
        pos = at + f.size();
        ++count;
    }
    if (count == 0)
        return 0;
    out.append(m_text, pos, std::string::npos);
    m_text = std::move(out);
    return count;
}

int CString::Remove(char ch)
{
    auto end = std::remove(m_text.begin(), m_text.end(), ch);
    // std::remove packs the kept characters to the front, so the tail it leaves is exactly the
    // removed count.
    int count = static_cast<int>(m_text.end() - end);
    m_text.erase(end, m_text.end());
    return count;
}

int CString::Insert(int index, char ch)
{
    // Positions past either end are clamped, so Insert(99, 'x') appends. The new length is
    // returned.
    index = Clamp(index, 0, GetLength());
    m_text.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = Clamp(index, 0, GetLength());
    if (text)
        m_text.insert(static_cast<size_t>(index), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index < 0)
        index = 0;
    // A negative index counts as 0. An index at or past the end, or a count of zero or less,
    // changes nothing.
    if (index < GetLength() && count > 0) {
        count = std::min(count, GetLength() - index);
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    }
    return GetLength();
}

void CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_text.size() && IsSpace(m_text[n]))
        ++n;
    m_text.erase(0, n);
}
void CString::TrimLeft(char ch)
{
    size_t n = 0;
    while (n < m_text.size() && m_text[n] == ch)
        ++n;
    m_text.erase(0, n);
}
void CString::TrimLeft(const char* set)
{
    size_t n = m_text.find_first_not_of(set ? set : "");
    // When every character is in the set, the whole text is erased.
    m_text.erase(0, n == std::string::npos ? m_text.size() : n);
}
void CString::TrimRight()
{
    while (!m_text.empty() && IsSpace(m_text.back()))
        m_text.pop_back();
}
void CString::TrimRight(char ch)
{
    while (!m_text.empty() && m_text.back() == ch)
        m_text.pop_back();
}
void CString::TrimRight(const char* set)
{
    size_t n = m_text.find_last_not_of(set ? set : "");
    // npos means every character is in the set, so everything from position 0 is erased.
    m_text.erase(n == std::string::npos ? 0 : n + 1);
}

void CString::Format(const char* format, ...)
{
    // Formatting goes into a separate string and replaces the text only at the end, so arguments
    // that point at this string's own text stay valid throughout.
    std::string out;
    va_list args;
    va_start(args, format);
    AppendVFormat(out, format, args);
    va_end(args);
    m_text = std::move(out);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendVFormat(m_text, format, args);
    va_end(args);
}

char* CString::GetBuffer(int minLength)
{
    // The buffer grows with zero bytes but never shrinks. The pointer stays valid until the next
    // change to the text.
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        // With -1, the length is measured to the first NUL within the current size. After
        // GetBuffer(64) and writing "abc" and a NUL, the length becomes 3. The length never grows
        // past the current size.
        newLength = static_cast<int>(strnlen(m_text.c_str(), m_text.size()));
    }
    m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}
