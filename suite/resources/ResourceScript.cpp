/*
 * Reads a program's resource script, a text of string tables, menus, accelerator tables and
 * dialogs each keyed by a number from 0 to 0xFFFF, and hands what it holds to the window system
 * with the numbered bitmap and icon files beside it. ScriptReader splits the text into lines and
 * walks them with NextLine; each line goes to a fresh ScriptFields, which takes its fields left to
 * right and turns false at the first one that does not fit. Any failure stops the reader, which
 * keeps the first message and its line, and then nothing of the script is registered.
 */
#include "suite/resources/ResourceScript.h"

#include "platform/display/VirtualKeys.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/WinUser.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace suite {

namespace {

// Far more than any program's script; a larger file is not one.
constexpr std::uintmax_t kLargestResourceScript = 4 * 1024 * 1024;
// Deeper pop-ups than any menu has are taken for a damaged script.
constexpr int kDeepestMenu = 8;

// A name as a script writes it, with its number; the tables are searched in order for an exact,
// case-sensitive match.
struct NamedValue {
    std::string_view name;
    DWORD value;
};

// Names that STYLE, EXSTYLE and a control's flags may use. Window and extended styles share one
// table, so either statement takes any name here, and some names share a number (ACS_CENTER and
// LVS_REPORT are both 0x0001); only the number is kept.
constexpr NamedValue kStyleNames[] = {
    { "WS_POPUP", WS_POPUP },
    { "WS_CHILD", WS_CHILD },
    { "WS_VISIBLE", WS_VISIBLE },
    { "WS_DISABLED", WS_DISABLED },
    { "WS_CAPTION", WS_CAPTION },
    { "WS_BORDER", WS_BORDER },
    { "WS_VSCROLL", WS_VSCROLL },
    { "WS_HSCROLL", WS_HSCROLL },
    { "WS_SYSMENU", WS_SYSMENU },
    { "WS_THICKFRAME", WS_THICKFRAME },
    { "WS_GROUP", WS_GROUP },
    { "WS_TABSTOP", WS_TABSTOP },
    { "WS_MINIMIZEBOX", WS_MINIMIZEBOX },
    { "WS_MAXIMIZEBOX", WS_MAXIMIZEBOX },
    { "WS_EX_APPWINDOW", WS_EX_APPWINDOW },
    { "WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW },
    { "WS_EX_TOPMOST", WS_EX_TOPMOST },
    { "WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE },
    { "WS_EX_STATICEDGE", WS_EX_STATICEDGE },
    { "WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT },
    { "DS_MODALFRAME", DS_MODALFRAME },
    { "DS_CENTER", DS_CENTER },
    { "SS_LEFT", SS_LEFT },
    { "SS_CENTER", SS_CENTER },
    { "SS_RIGHT", SS_RIGHT },
    { "SS_ICON", SS_ICON },
    { "SS_BITMAP", SS_BITMAP },
    { "SS_WHITEFRAME", SS_WHITEFRAME },
    { "SS_ETCHEDHORZ", SS_ETCHEDHORZ },
    { "SS_SUNKEN", SS_SUNKEN },
    { "SS_NOTIFY", SS_NOTIFY },
    { "SS_NOPREFIX", SS_NOPREFIX },
    { "BS_PUSHBUTTON", BS_PUSHBUTTON },
    { "BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON },
    { "BS_CHECKBOX", BS_CHECKBOX },
    { "BS_AUTOCHECKBOX", BS_AUTOCHECKBOX },
    { "BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON },
    { "BS_GROUPBOX", BS_GROUPBOX },
    { "BS_OWNERDRAW", BS_OWNERDRAW },
    { "BS_BITMAP", BS_BITMAP },
    { "ES_AUTOHSCROLL", ES_AUTOHSCROLL },
    { "ES_MULTILINE", ES_MULTILINE },
    { "ES_AUTOVSCROLL", ES_AUTOVSCROLL },
    { "ES_WANTRETURN", ES_WANTRETURN },
    { "ES_READONLY", ES_READONLY },
    { "LBS_NOTIFY", LBS_NOTIFY },
    { "CBS_DROPDOWNLIST", CBS_DROPDOWNLIST },
    { "SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP },
    { "SBS_HORZ", SBS_HORZ },
    { "SBS_VERT", SBS_VERT },
    // Controls the window system does not make yet; their styles are the platform's numbers.
    { "ACS_CENTER", 0x0001 },
    { "ACS_TRANSPARENT", 0x0002 },
    { "ACS_AUTOPLAY", 0x0004 },
    { "LVS_REPORT", 0x0001 },
    { "LVS_SHOWSELALWAYS", 0x0008 },
    { "LVS_SORTASCENDING", 0x0010 },
};

// Keys an accelerator may name without quotes; any other key must be a quoted capital letter or
// digit.
constexpr NamedValue kVirtualKeyNames[] = {
    { "VK_BACK", VK_BACK },
    { "VK_TAB", VK_TAB },
    { "VK_RETURN", VK_RETURN },
    { "VK_ESCAPE", VK_ESCAPE },
    { "VK_SPACE", VK_SPACE },
    { "VK_PRIOR", VK_PRIOR },
    { "VK_NEXT", VK_NEXT },
    { "VK_END", VK_END },
    { "VK_HOME", VK_HOME },
    { "VK_LEFT", VK_LEFT },
    { "VK_UP", VK_UP },
    { "VK_RIGHT", VK_RIGHT },
    { "VK_DOWN", VK_DOWN },
    { "VK_INSERT", VK_INSERT },
    { "VK_DELETE", VK_DELETE },
    { "VK_F1", VK_F1 },
    { "VK_F2", VK_F2 },
    { "VK_F3", VK_F3 },
    { "VK_F4", VK_F4 },
    { "VK_F5", VK_F5 },
    { "VK_F6", VK_F6 },
    { "VK_F10", VK_F10 },
    { "VK_F12", VK_F12 },
};

// Drops spaces, tabs and carriage returns at both ends, so a script saved with "\r\n" reads like
// one with "\n"; inside the text nothing is touched.
std::string_view TrimmedScriptText(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Reads one line's fields in turn; any field that is not there or not what was asked for fails
// the whole reader.
class ScriptFields {
public:
    // Keeps a view into the reader's line, so the script text must outlive the fields.
    explicit ScriptFields(std::string_view line)
        : m_rest(TrimmedScriptText(line))
    {
    }
    // After a failure the other calls still run and return something, but nothing read since is to
    // be used; callers check Ok once a line's fields are all taken.
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_rest.empty(); }

    // Matches a whole word: "MENU" takes "MENU" or "MENU, ..." but not "MENUITEM". A miss consumes
    // only leading spaces and does not fail the reader, so a caller can try words in turn.
    bool Word(std::string_view word)
    {
        Skip();
        if (!m_rest.starts_with(word) || (m_rest.size() > word.size() && m_rest[word.size()] != ' ' && m_rest[word.size()] != ','))
            return false;
        m_rest.remove_prefix(word.size());
        return true;
    }
    // Runs to the next comma or space; at ",," or at the line's end the token is empty and the
    // reader fails.
    std::string_view Token()
    {
        Skip();
        std::size_t end = 0;
        while (end < m_rest.size() && m_rest[end] != ',' && m_rest[end] != ' ')
            ++end;
        const auto token = m_rest.substr(0, end);
        m_rest.remove_prefix(end);
        if (token.empty())
            m_ok = false;
        return token;
    }
    // Decimal only: from_chars takes "-12" but not "+12" or "0x10", and a number too large for
    // long fails; callers check the range.
    long Number()
    {
        const auto token = Token();
        long value = 0;
        const auto [end, failure] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (failure != std::errc {} || end != token.data() + token.size())
            m_ok = false;
        return value;
    }
    // A text in double quotes with the escapes \n, \t, \" and \\; any other escape, or a line that
    // ends before the closing quote, fails. Example: "Open\tCtrl+O" gives "Open", a tab and
    // "Ctrl+O".
    std::string Quoted()
    {
        Skip();
        std::string text;
        if (m_rest.empty() || m_rest.front() != '"') {
            m_ok = false;
            return text;
        }
        std::size_t i = 1;
        for (; i < m_rest.size() && m_rest[i] != '"'; ++i) {
            char c = m_rest[i];
            if (c == '\\') {
                // A backslash as the line's last character leaves i at the end, which the check
                // below takes as an unclosed quote.
                if (++i == m_rest.size())
                    break;
                switch (m_rest[i]) {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case '"':
                case '\\':
                    c = m_rest[i];
                    break;
                default:
                    m_ok = false;
                }
            }
            text += c;
        }
        if (i >= m_rest.size()) {
            m_ok = false;
            return {};
        }
        // Steps past the closing quote, so the next field starts right after it.
        m_rest.remove_prefix(i + 1);
        return text;
    }
    // Flag names joined by "|", "NOT <name>" taking one away, or a number.
    void Flags(DWORD& set, DWORD& cleared)
    {
        // The flags run to the next comma or the line's end and are split on "|". Example:
        // "WS_CHILD | NOT WS_VISIBLE" adds WS_CHILD to `set` and WS_VISIBLE to `cleared`; "0" adds
        // nothing; any other name fails, since NamedFlag takes only the literal "0" as a number.
        Skip();
        std::size_t end = m_rest.find(',');
        const std::string_view all = TrimmedScriptText(m_rest.substr(0, end));
        // The comma itself stays, for the caller's Comma.
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end);
        std::string_view rest = all;
        while (m_ok) {
            const auto bar = rest.find('|');
            std::string_view name = TrimmedScriptText(rest.substr(0, bar));
            bool negated = false;
            if (name.starts_with("NOT ")) {
                negated = true;
                name = TrimmedScriptText(name.substr(4));
            }
            DWORD value = 0;
            // An unknown name leaves value at 0, so the OR below changes nothing and the loop ends
            // at its next test of m_ok.
            if (!NamedFlag(name, value))
                m_ok = false;
            (negated ? cleared : set) |= value;
            if (bar == std::string_view::npos)
                break;
            rest.remove_prefix(bar + 1);
        }
    }
    // Unlike Word, a missing comma fails the reader.
    bool Comma()
    {
        Skip();
        if (m_rest.empty() || m_rest.front() != ',') {
            m_ok = false;
            return false;
        }
        m_rest.remove_prefix(1);
        return true;
    }

private:
    // Only spaces: tabs at a line's ends were trimmed when the fields were made, and one inside a
    // line stays part of a token.
    void Skip()
    {
        while (!m_rest.empty() && m_rest.front() == ' ')
            m_rest.remove_prefix(1);
    }
    // Only the literal "0" and the names of kStyleNames count; the first entry with the name wins.
    static bool NamedFlag(std::string_view name, DWORD& value)
    {
        if (name == "0") {
            value = 0;
            return true;
        }
        for (const auto& entry : kStyleNames)
            if (entry.name == name) {
                value = entry.value;
                return true;
            }
        return false;
    }

    std::string_view m_rest;
    bool m_ok { true };
};

// Reads a whole script: a top-level line starts a resource, and each Read method consumes that
// resource's lines through to its END, adding it to the script only once it has been read whole.
class ScriptReader {
public:
    // Splits on "\n" into views of `text`, which must outlive the reader. "a\nb" gives "a" and
    // "b"; "a\n" gives "a" and an empty line, and empty text gives one empty line; NextLine skips
    // both.
    explicit ScriptReader(std::string_view text)
    {
        std::size_t start = 0;
        while (start <= text.size()) {
            const auto end = text.find('\n', start);
            m_lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    }

    std::optional<ResourceScript> Read(std::string* error)
    {
        ResourceScript script;
        // Ends at the first failure; the rest of the text is not read.
        while (m_ok && NextLine()) {
            ScriptFields fields(m_line);
            // A string table has no number; every other resource starts "<number> <kind>", e.g.
            // "101 MENU".
            if (fields.Word("STRINGTABLE")) {
                ReadStrings(script);
                continue;
            }
            const long id = fields.Number();
            // Resource numbers run from 0 to 0xFFFF.
            if (!fields.Ok() || id < 0 || id > 0xFFFF)
                Fail("a resource must start with its number");
            else if (fields.Word("MENU"))
                ReadMenu(script, static_cast<UINT>(id));
            else if (fields.Word("ACCELERATORS"))
                ReadAccelerators(script, static_cast<UINT>(id));
            else if (fields.Word("DIALOGEX"))
                ReadDialog(script, static_cast<int>(id), fields);
            else
                Fail("unknown kind of resource");
        }
        if (!m_ok) {
            if (error != nullptr)
                *error = "line " + std::to_string(m_lineNumber) + ": " + m_error;
            return std::nullopt;
        }
        return script;
    }

private:
    // The next line that is not empty; false at the end.
    bool NextLine()
    {
        // m_lineNumber becomes the one-based number of the line just taken, so an error names the
        // line that caused it.
        while (m_next < m_lines.size()) {
            m_line = TrimmedScriptText(m_lines[m_next++]);
            m_lineNumber = m_next;
            if (!m_line.empty())
                return true;
        }
        return false;
    }
    bool Expect(std::string_view word)
    {
        // The whole trimmed line must be the word: "BEGIN // x" does not count.
        if (!NextLine() || m_line != word) {
            Fail(std::string("expected ") + std::string(word));
            return false;
        }
        return true;
    }
    void Fail(std::string what)
    {
        // Only the first message is kept, so the error tells where reading first went wrong rather
        // than what followed from it.
        if (m_ok)
            m_error = std::move(what);
        m_ok = false;
    }

    // Lines such as `101, "Text"` up to END; a number that comes twice is kept both times, in
    // order.
    void ReadStrings(ResourceScript& script)
    {
        if (!Expect("BEGIN"))
            return;
        while (NextLine() && m_line != "END") {
            ScriptFields fields(m_line);
            const long id = fields.Number();
            fields.Comma();
            std::string text = fields.Quoted();
            if (!fields.Ok() || !fields.AtEnd() || id < 0 || id > 0xFFFF)
                return Fail("a string is a number and a quoted text");
            script.strings.emplace_back(static_cast<UINT>(id), std::move(text));
        }
        // When the lines run out, m_line is still the last line read, which was not END.
        if (m_line != "END")
            Fail("the string table has no END");
    }

    // Reads a BEGIN ... END block of POPUP and MENUITEM lines, calling itself for each pop-up. The
    // menu bar is depth 0, so with kDeepestMenu at 8 nine levels of blocks are read and a tenth
    // fails.
    bool ReadMenuEntries(std::vector<ui::MenuEntry>& entries, int depth)
    {
        if (depth > kDeepestMenu) {
            Fail("menus nested too deep");
            return false;
        }
        if (!Expect("BEGIN"))
            return false;
        while (NextLine() && m_line != "END") {
            ScriptFields fields(m_line);
            if (fields.Word("POPUP")) {
                std::string text = fields.Quoted();
                if (!fields.Ok() || !fields.AtEnd()) {
                    Fail("a pop-up is a quoted text");
                    return false;
                }
                std::vector<ui::MenuEntry> items;
                // A failure inside a pop-up is passed up at once, so no caller goes on reading
                // lines that belonged to the inner block.
                if (!ReadMenuEntries(items, depth + 1))
                    return false;
                entries.push_back(ui::Popup(std::move(text), std::move(items)));
            } else if (fields.Word("MENUITEM")) {
                // "MENUITEM SEPARATOR" carries no text or number.
                if (fields.Word("SEPARATOR")) {
                    entries.push_back(ui::MenuSeparator());
                    continue;
                }
                std::string text = fields.Quoted();
                // An item line is `MENUITEM "&Open", 101`.
                fields.Comma();
                const long id = fields.Number();
                if (!fields.Ok() || !fields.AtEnd() || id < 0 || id > 0xFFFF) {
                    Fail("a menu item is a quoted text and a number");
                    return false;
                }
                entries.push_back(ui::MenuItem(std::move(text), static_cast<UINT>(id)));
            } else {
                Fail("a menu holds pop-ups and items");
                return false;
            }
        }
        if (m_line != "END") {
            Fail("a menu has no END");
            return false;
        }
        return true;
    }

    void ReadMenu(ResourceScript& script, UINT id)
    {
        std::vector<ui::MenuEntry> bar;
        // A menu that fails is not added; Read stops on the failure as well.
        if (ReadMenuEntries(bar, 0))
            script.menus.emplace_back(id, std::move(bar));
    }

    // Lines such as `"A", 101, VIRTKEY, CONTROL` or `VK_F1, 102, SHIFT` up to END; one bad line
    // drops the whole table.
    void ReadAccelerators(ResourceScript& script, UINT id)
    {
        if (!Expect("BEGIN"))
            return;
        std::vector<ACCEL> table;
        while (NextLine() && m_line != "END") {
            ScriptFields fields(m_line);
            ACCEL entry;
            // Every entry is a virtual-key entry, a quoted key too: the virtual-key codes of A-Z
            // and 0-9 are their ASCII codes, which is why only capitals and digits are taken.
            entry.fVirt = FVIRTKEY;
            bool known = false;
            // NextLine never gives an empty line, so front() has a character to look at.
            if (m_line.front() == '"') {
                const std::string key = fields.Quoted();
                known = key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'));
                if (known)
                    entry.key = static_cast<WORD>(key[0]);
            } else {
                const auto name = fields.Token();
                for (const auto& vk : kVirtualKeyNames)
                    if (vk.name == name) {
                        entry.key = static_cast<WORD>(vk.value);
                        known = true;
                    }
            }
            fields.Comma();
            const long command = fields.Number();
            // Each modifier follows a comma; VIRTKEY is taken and changes nothing, and any other
            // word rejects the line.
            while (fields.Ok() && !fields.AtEnd()) {
                fields.Comma();
                const auto flag = fields.Token();
                if (flag == "CONTROL")
                    entry.fVirt |= FCONTROL;
                else if (flag == "SHIFT")
                    entry.fVirt |= FSHIFT;
                else if (flag == "ALT")
                    entry.fVirt |= FALT;
                else if (flag != "VIRTKEY")
                    known = false;
            }
            if (!known || !fields.Ok() || command < 0 || command > 0xFFFF)
                return Fail("an accelerator is a key, a command and its modifiers");
            entry.cmd = static_cast<WORD>(command);
            table.push_back(entry);
        }
        if (m_line != "END")
            return Fail("an accelerator table has no END");
        script.accelerators.emplace_back(id, std::move(table));
    }

    // The head line is "<id> DIALOGEX x, y, cx, cy"; STYLE, EXSTYLE, CAPTION and FONT lines follow
    // until BEGIN, then CONTROL lines until END.
    void ReadDialog(ResourceScript& script, int id, ScriptFields& head)
    {
        ui::DialogTemplate dialog;
        dialog.id = id;
        dialog.x = static_cast<int>(head.Number());
        head.Comma();
        dialog.y = static_cast<int>(head.Number());
        head.Comma();
        dialog.cx = static_cast<int>(head.Number());
        head.Comma();
        dialog.cy = static_cast<int>(head.Number());
        if (!head.Ok() || !head.AtEnd())
            return Fail("a dialog gives its place and size");
        // STYLE lines add together, starting from no style.
        dialog.style = 0;
        while (NextLine() && m_line != "BEGIN") {
            ScriptFields fields(m_line);
            DWORD cleared = 0;
            if (fields.Word("STYLE"))
                fields.Flags(dialog.style, cleared);
            else if (fields.Word("EXSTYLE"))
                fields.Flags(dialog.exStyle, cleared);
            else if (fields.Word("CAPTION"))
                dialog.caption = fields.Quoted();
            else if (fields.Word("FONT")) {
                // FONT is read and checked, size then face, and not kept.
                fields.Number();
                fields.Comma();
                fields.Quoted();
            } else
                return Fail("unknown dialog statement");
            if (!fields.Ok() || !fields.AtEnd())
                return Fail("a dialog statement that cannot be read");
        }
        if (m_line != "BEGIN")
            return Fail("a dialog has no BEGIN");
        // A control line is CONTROL "text", id, "class", flags, x, y, cx, cy, e.g. `CONTROL "OK",
        // 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 80, 50, 14`.
        while (NextLine() && m_line != "END") {
            ScriptFields fields(m_line);
            if (!fields.Word("CONTROL"))
                return Fail("a dialog holds controls");
            ui::DialogItem item;
            item.text = fields.Quoted();
            fields.Comma();
            item.id = static_cast<int>(fields.Number());
            fields.Comma();
            item.className = fields.Quoted();
            fields.Comma();
            DWORD cleared = 0;
            fields.Flags(item.style, cleared);
            // x, y, cx and cy in that order, each after its comma.
            for (int* value : { &item.x, &item.y, &item.cx, &item.cy }) {
                fields.Comma();
                *value = static_cast<int>(fields.Number());
            }
            if (!fields.Ok() || !fields.AtEnd())
                return Fail("a control is a text, a number, a class, its flags, place and size");
            // The window system shows every control of a template; one the script starts hidden
            // is hidden by its dialog when it opens.
            dialog.items.push_back(std::move(item));
        }
        if (m_line != "END")
            return Fail("a dialog has no END");
        script.dialogs.push_back(std::move(dialog));
    }

    std::vector<std::string_view> m_lines;
    std::size_t m_next { 0 };
    std::size_t m_lineNumber { 0 };
    std::string_view m_line;
    bool m_ok { true };
    std::string m_error;
};

// "<prefix><id><extension>" with a number in the middle, else nothing.
std::optional<UINT> ResourceFileNumber(const std::string& name, std::string_view prefix, std::string_view extension)
{
    // "bitmap_130.bmp" gives 130; "bitmap_.bmp", "bitmap_13a.bmp", "Bitmap_1.bmp" and numbers
    // above 0xFFFF give nothing. The size check keeps a name with no digits between prefix and
    // extension out.
    if (!name.starts_with(prefix) || !name.ends_with(extension) || name.size() <= prefix.size() + extension.size())
        return std::nullopt;
    const auto digits = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - extension.size());
    UINT id = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (failure != std::errc {} || end != digits.data() + digits.size() || id > 0xFFFF)
        return std::nullopt;
    return id;
}

} // namespace

std::optional<ResourceScript> ParseResourceScript(std::string_view text, std::string* error)
{
    // A fresh reader for each call, so calls share no state.
    return ScriptReader(text).Read(error);
}

bool AddProgramResources(const std::string& hostResourceFolder, std::string* error)
{
    namespace fs = std::filesystem;
    const fs::path folder(hostResourceFolder);
    std::error_code failure;
    const fs::path scriptPath = folder / "resources.rc";
    // The error_code form of file_size: a missing or unreadable file sets `failure` instead of
    // throwing, and its message goes to `error`.
    const auto size = fs::file_size(scriptPath, failure);
    if (failure || size > kLargestResourceScript) {
        if (error != nullptr)
            *error = scriptPath.string() + ": " + (failure ? failure.message() : std::string("too large for a resource script"));
        return false;
    }
    // Read in binary, so carriage returns reach the parser, which trims them.
    std::ifstream in(scriptPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string reason;
    const auto script = ParseResourceScript(text.str(), &reason);
    if (!script) {
        if (error != nullptr)
            *error = scriptPath.string() + ": " + reason;
        return false;
    }
    // Registered only after the whole script has parsed: strings, menus, accelerators and dialogs,
    // then the files.
    for (const auto& [id, value] : script->strings)
        ui::AddString(id, value);
    for (const auto& [id, bar] : script->menus)
        ui::AddMenu(id, bar);
    for (const auto& [id, table] : script->accelerators)
        ui::AddAccelerators(id, table);
    for (const auto& dialog : script->dialogs)
        ui::AddDialog(dialog);
    // A folder that cannot be listed yields no entries here; the script's resources stay
    // registered and the result is still true. Files not named "bitmap_<n>.bmp" or "icon_<n>.ico"
    // are passed over.
    for (const auto& entry : fs::directory_iterator(folder, failure)) {
        const std::string name = entry.path().filename().string();
        if (const auto bitmap = ResourceFileNumber(name, "bitmap_", ".bmp"))
            ui::AddBitmapFile(*bitmap, entry.path().string());
        else if (const auto icon = ResourceFileNumber(name, "icon_", ".ico"))
            ui::AddIconFile(*icon, entry.path().string());
    }
    return true;
}

} // namespace suite
