#pragma once

// Application profiles (INI files) read and written the way Windows does:
// sections and keys found without regard to case; blanks around keys and values
// ignored; a value in matching quotes loses them; an integer read takes the
// leading number ("255;" reads 255, "-5" reads -5, nothing numeric gives 0) and
// the default only when the key is missing. A file name without a folder is
// taken from the Windows folder. Writes replace the file atomically and keep
// every other line, comments included.

#include "platform/win32/Types.h"

#include <string>
#include <optional>
#include <string_view>
#include <vector>

// A NULL section lists the section names, a NULL key the keys of the section,
// each followed by a NUL, with a final NUL. Returns the characters copied,
// without the terminator (size - 1, or size - 2 for a list, when cut short).
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
    LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// A NULL key removes the section; a NULL value removes the key.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

namespace win32 {

// The parsing rules, on text already in memory (also used for drives.ini and the
// registry store).
class ProfileText {
public:
    explicit ProfileText(std::string_view text);
    // nullptr-free lookups; nothing when missing.
    bool Find(std::string_view section, std::string_view key, std::string& value) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;
    // Edits; the text keeps every other line.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);
    std::string Text() const;

private:
    struct Line {
        std::string text;
    };
    std::vector<Line> m_lines;
    std::string m_newline { "\r\n" };
    // Index of the section header line, or -1.
    long FindSection(std::string_view section) const;
    long SectionEnd(long header) const;
};

// The integer rule: optional blanks, an optional sign, then decimal digits;
// anything after is ignored.
INT ProfileInteger(std::string_view text);

// The host path of a profile file name (bare names live in the Windows folder).
std::optional<std::string> ProfileHostPath(std::string_view fileName, bool forWriting);

}
