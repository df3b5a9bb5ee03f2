#pragma once
// A text value: UTF-8 bytes, lengths and positions in bytes. Mirrors the operations the
// system's code calls on the class library's string (Find, Mid, Format, case changes, ...).

#include "platform/core/CopyBytes.h"
#include "platform/core/Types.h"

#include <compare>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* text)
        : m_text(text ? text : "")
    {
    } // NOLINT: implicit like the original
    CString(const char* text, int length);
    CString(std::string_view text)
        : m_text(text)
    {
    } // NOLINT
    CString(std::string text)
        : m_text(std::move(text))
    {
    } // NOLINT
    CString(char ch, int repeat = 1);

    // Size and access.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator const char*() const { return m_text.c_str(); } // NOLINT: implicit like the original
    const char* c_str() const { return m_text.c_str(); }
    std::string_view view() const { return m_text; }
    const std::string& str() const { return m_text; }

    // Assignment and concatenation.
    CString& operator=(const char* text);
    CString& operator=(std::string_view text)
    {
        m_text.resize(text.size());
        tarvik::detail::CopyBytes(m_text.data(), text.data(), text.size());
        return *this;
    }
    CString& operator=(std::string text)
    {
        m_text = std::move(text);
        return *this;
    }
    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(std::string_view text);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Comparison: byte order, and without regard to ASCII case.
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b)
    {
        return a.m_text <=> b.m_text;
    }
    friend std::strong_ordering operator<=>(const CString& a, const char* b)
    {
        return a.m_text <=> std::string_view(b ? b : "");
    }

    // Parts.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // Searching: positions in bytes, -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // Changing in place.
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    void TrimLeft();
    void TrimLeft(char ch);
    void TrimLeft(const char* set);
    void TrimRight();
    void TrimRight(char ch);
    void TrimRight(const char* set);
    void Trim()
    {
        TrimRight();
        TrimLeft();
    }

    // printf-style formatting into this string. Pass texts as const char* (a CString converts).
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Direct writing: GetBuffer gives room for at least minLength bytes plus a terminator;
    // ReleaseBuffer sets the length (-1: up to the first zero byte).
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_text;
};

template<>
struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
