/*
 * Implements the private profile calls (INI files) over host files. ProfileText keeps a file as
 * lines, word for word, finds sections and keys ignoring case, edits single lines, and writes the
 * lines back with the newline it found. GetPrivateProfileString and GetPrivateProfileInt parse a
 * fresh copy of the file on each call. WritePrivateProfileString reads, edits and replaces the
 * whole file under a lock on its folder. A bare file name is looked up in the Windows folder by
 * ProfileHostPath.
 */
#include "platform/win32/Profile.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/FolderLock.h"
#include "platform/win32/Paths.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/TextUtil.h"

#include <climits>
#include <cstring>

namespace win32 {

namespace {

// Spaces and tabs go from both ends; a '\r' goes only from the end.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "[name]" gives name; anything else nothing.
bool SectionName(std::string_view line, std::string_view& name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    auto close = line.find(']');
    // Without ']' the rest of the line is the name, so "[abc" gives "abc"; "[ a ]" gives "a".
    name = Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

// "key=value" gives both; a line without "=" is a key with no value. Comment
// lines (";") and blank lines are not keys.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value)
{
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[')
        return false;
    auto equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        key = trimmed;
        value = {};
        return true;
    }
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    // Only a value wrapped in matching quotes loses them: key="a b" gives a b, while a lone quote
    // stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

}

ProfileText::ProfileText(std::string_view text)
{
    // A UTF-8 byte order mark is dropped, and Text does not write it back.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    auto firstNewline = text.find('\n');
    // The newline style comes from the first line alone: a bare "\n" there makes Text write "\n";
    // otherwise m_newline keeps its initial value.
    if (firstNewline != std::string_view::npos && (firstNewline == 0 || text[firstNewline - 1] != '\r'))
        m_newline = "\n";
    // Each line loses its '\r'. A final newline adds no empty line, since the loop ends when the
    // text runs out; Text then ends every line with a newline.
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_lines.push_back(Line { std::string(line) });
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

long ProfileText::FindSection(std::string_view section) const
{
    // The first matching header wins, compared with the section name trimmed. The result is its
    // index, or -1 when there is none.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view name;
        if (SectionName(m_lines[i].text, name) && EqualsIgnoringCase(name, Trim(section)))
            return static_cast<long>(i);
    }
    return -1;
}

long ProfileText::SectionEnd(long header) const
{
    // The section ends at the next header or at the line count, so the range header+1..end-1 holds
    // its keys, comments and blank lines.
    size_t i = static_cast<size_t>(header) + 1;
    std::string_view ignored;
    while (i < m_lines.size() && !SectionName(m_lines[i].text, ignored))
        ++i;
    return static_cast<long>(i);
}

bool ProfileText::Find(std::string_view section, std::string_view key, std::string& value) const
{
    long header = FindSection(section);
    if (header < 0)
        return false;
    long end = SectionEnd(header);
    // The first matching key wins; later duplicates are never read.
    for (long i = header + 1; i < end; ++i) {
        std::string_view k, v;
        if (KeyValue(m_lines[static_cast<size_t>(i)].text, k, v) && EqualsIgnoringCase(k, Trim(key))) {
            value = std::string(v);
            return true;
        }
    }
    return false;
}

std::vector<std::string> ProfileText::Sections() const
{
    std::vector<std::string> names;
    for (const auto& line : m_lines) {
        std::string_view name;
        if (SectionName(line.text, name))
            names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> ProfileText::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    long header = FindSection(section);
    if (header < 0)
        return keys;
    long end = SectionEnd(header);
    for (long i = header + 1; i < end; ++i) {
        std::string_view k, v;
        if (KeyValue(m_lines[static_cast<size_t>(i)].text, k, v))
            keys.emplace_back(k);
    }
    return keys;
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value)
{
    std::string newLine = std::string(Trim(key)) + "=" + std::string(value);
    long header = FindSection(section);
    if (header < 0) {
        // A missing section is appended at the end, after a blank line unless the last line is
        // already blank.
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
            m_lines.push_back(Line { "" });
        std::string header(1, '[');
        header.append(Trim(section));
        header.push_back(']');
        m_lines.push_back(Line { std::move(header) });
        m_lines.push_back(Line { newLine });
        return;
    }
    long end = SectionEnd(header);
    long lastContent = header;
    for (long i = header + 1; i < end; ++i) {
        auto& line = m_lines[static_cast<size_t>(i)];
        std::string_view k, v;
        if (KeyValue(line.text, k, v) && EqualsIgnoringCase(k, Trim(key))) {
            // An existing key keeps its spelling from the file; its old value, quotes included, is
            // replaced.
            line.text = std::string(k) + "=" + std::string(value);
            return;
        }
        if (!Trim(line.text).empty())
            lastContent = i;
    }
    // A new key goes after the section's last non-blank line. With a header at 0, "a=1" at 1, a
    // blank line at 2 and the next header at 3, it lands at 2 and the blank line stays before the
    // next header.
    m_lines.insert(m_lines.begin() + lastContent + 1, Line { newLine });
}

void ProfileText::RemoveKey(std::string_view section, std::string_view key)
{
    long header = FindSection(section);
    if (header < 0)
        return;
    long end = SectionEnd(header);
    for (long i = header + 1; i < end; ++i) {
        std::string_view k, v;
        if (KeyValue(m_lines[static_cast<size_t>(i)].text, k, v) && EqualsIgnoringCase(k, Trim(key))) {
            // Only the first matching key is removed.
            m_lines.erase(m_lines.begin() + i);
            return;
        }
    }
}

void ProfileText::RemoveSection(std::string_view section)
{
    long header = FindSection(section);
    if (header < 0)
        return;
    long end = SectionEnd(header);
    // Removes the header and everything up to the next header, comments and blank lines included.
    m_lines.erase(m_lines.begin() + header, m_lines.begin() + end);
}

std::string ProfileText::Text() const
{
    std::string text;
    for (const auto& line : m_lines) {
        text += line.text;
        text += m_newline;
    }
    return text;
}

INT ProfileInteger(std::string_view text)
{
    text = Trim(text);
    bool negative = false;
    // A sign is read, then digits up to the first non-digit, so "12ab" gives 12 and no digits give
    // 0. The total is held at INT_MAX+1, so "-2147483648" gives INT_MIN and any larger positive
    // number gives INT_MAX.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<INT>(value);
}

std::optional<std::string> ProfileHostPath(std::string_view fileName, bool forWriting)
{
    std::string windowsPath(fileName);
    // A name with no separator or drive colon is placed in the Windows folder. The call fails when
    // that folder's path does not fit the buffer.
    if (windowsPath.find_first_of("\\/:") == std::string::npos) {
        char folder[MAX_PATH];
        UINT length = GetWindowsDirectory(folder, sizeof folder);
        if (length == 0 || length >= sizeof folder)
            return std::nullopt;
        windowsPath = std::string(folder) + "\\" + windowsPath;
    }
    return HostPathOf(windowsPath, forWriting ? PathAccess::WriteThrough : PathAccess::Read);
}

}

namespace {

std::optional<std::string> ReadProfileFile(LPCSTR fileName)
{
    if (fileName == nullptr)
        return std::nullopt;
    auto hostPath = win32::ProfileHostPath(fileName, false);
    if (!hostPath)
        return std::nullopt;
    std::string text;
    if (!win32::ReadHostFile(*hostPath, text))
        return std::nullopt;
    return text;
}

// Copies a list of names, each followed by a NUL, with a final NUL.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    if (size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    DWORD used = 0;
    for (const auto& name : names) {
        // Each name needs room for itself, its NUL and the final NUL. With size 8 and names "ab"
        // and "cdef": "ab\0" uses 3, "cdef" needs 9, so "cde" is copied, bytes 6 and 7 become NUL,
        // and 6 is returned.
        if (used + name.size() + 2 > size) {
            // Cut short: as much as fits, then the double terminator. The names
            // before may already reach the last byte but one.
            DWORD room = used < size - 2 ? size - 2 - used : 0;
            std::memcpy(buffer + used, name.data(), room);
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + used, name.c_str(), name.size() + 1);
        used += static_cast<DWORD>(name.size()) + 1;
    }
    buffer[used] = '\0';
    return used;
}

DWORD CopyText(std::string_view text, LPSTR buffer, DWORD size)
{
    if (size == 0)
        return 0;
    // The text is cut to size-1 characters; the return is the length copied, without the NUL.
    DWORD length = static_cast<DWORD>(std::min<size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

}

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
    LPCSTR fileName)
{
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A missing or unreadable file is parsed as empty text, so lists come back empty and lookups
    // fall back to the default.
    auto text = ReadProfileFile(fileName);
    win32::ProfileText profile(text ? *text : std::string());
    // A null section lists the section names, and a null key lists that section's keys, each as a
    // NUL-separated list.
    if (section == nullptr)
        return CopyList(profile.Sections(), buffer, size);
    if (key == nullptr)
        return CopyList(profile.Keys(section), buffer, size);
    std::string value;
    if (profile.Find(section, key, value))
        return CopyText(value, buffer, size);
    std::string_view fallback = defaultValue ? defaultValue : "";
    // Trailing spaces leave the default, and ERROR_FILE_NOT_FOUND is set even though the default
    // is returned.
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.remove_suffix(1);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyText(fallback, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    if (section == nullptr || key == nullptr)
        return static_cast<UINT>(defaultValue);
    auto text = ReadProfileFile(fileName);
    if (!text)
        return static_cast<UINT>(defaultValue);
    std::string value;
    if (!win32::ProfileText(*text).Find(section, key, value))
        return static_cast<UINT>(defaultValue);
    // A negative value comes back as the UINT with the same bits.
    return static_cast<UINT>(win32::ProfileInteger(value));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (section == nullptr || fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto hostPath = win32::ProfileHostPath(fileName, true);
    if (!hostPath)
        return FALSE;
    // Writers of one file take turns, each reading, changing and replacing it
    // whole under a lock on its folder; a reader never sees half a file. A link
    // is written through to the file it names.
    auto target = win32::ReplaceableTarget(*hostPath);
    if (!target)
        return FALSE;
    win32::FolderLock lock;
    // The lock covers the target's folder, the path up to and including its last '/'.
    if (!lock.Take(target->substr(0, target->find_last_of('/') + 1)))
        return FALSE;
    std::string text;
    if (!win32::ReadHostFile(*target, text))
        return FALSE;
    win32::ProfileText profile(text);
    // A null key removes the whole section; a null value removes only the key.
    if (key == nullptr)
        profile.RemoveSection(section);
    else if (value == nullptr)
        profile.RemoveKey(section, key);
    else
        profile.Set(section, key, value);
    std::string updated = profile.Text();
    if (!win32::ReplaceHostFile(*target, updated.data(), updated.size()))
        return FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
