/*
 * Turns the raw bytes of a viewable file into display text: UTF-8 with "\n" line ends, stopping
 * once kMaxDocumentText is reached. KindOfPath picks a kind from the extension table, and
 * TextOfDocument sends the bytes to the plain, RTF or HTML converter. The plain path checks for a
 * byte-order mark and either decodes UTF-16 through FromUtf16 or copies bytes through. RtfReader
 * and HtmlReader each make one forward pass over the input and keep a read position and an output
 * string as state. Every converter checks Full before each step, so the output can run past the
 * limit by only the last few bytes appended.
 */
#include "platform/viewer/DocumentText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace viewer {
namespace {

// One row of the extension table; the extension keeps its leading dot and is written in lower
// case.
struct ExtensionKind {
    std::string_view extension;
    DocumentKind kind;
};

// Lookups ignore case and compare whole suffixes, so ".TXT" finds ".txt" but ".html" never matches
// the ".htm" row, because the sizes differ.
constexpr std::array kExtensionKinds {
    ExtensionKind { ".txt", DocumentKind::PlainText },
    ExtensionKind { ".text", DocumentKind::PlainText },
    ExtensionKind { ".log", DocumentKind::PlainText },
    ExtensionKind { ".ini", DocumentKind::PlainText },
    ExtensionKind { ".inf", DocumentKind::PlainText },
    ExtensionKind { ".csv", DocumentKind::PlainText },
    ExtensionKind { ".me", DocumentKind::PlainText },
    ExtensionKind { ".bat", DocumentKind::SourceCode },
    ExtensionKind { ".cmd", DocumentKind::SourceCode },
    ExtensionKind { ".reg", DocumentKind::SourceCode },
    ExtensionKind { ".c", DocumentKind::SourceCode },
    ExtensionKind { ".cpp", DocumentKind::SourceCode },
    ExtensionKind { ".cxx", DocumentKind::SourceCode },
    ExtensionKind { ".cc", DocumentKind::SourceCode },
    ExtensionKind { ".h", DocumentKind::SourceCode },
    ExtensionKind { ".hpp", DocumentKind::SourceCode },
    ExtensionKind { ".hxx", DocumentKind::SourceCode },
    ExtensionKind { ".java", DocumentKind::SourceCode },
    ExtensionKind { ".js", DocumentKind::SourceCode },
    ExtensionKind { ".py", DocumentKind::SourceCode },
    ExtensionKind { ".pl", DocumentKind::SourceCode },
    ExtensionKind { ".sh", DocumentKind::SourceCode },
    ExtensionKind { ".pas", DocumentKind::SourceCode },
    ExtensionKind { ".bas", DocumentKind::SourceCode },
    ExtensionKind { ".asm", DocumentKind::SourceCode },
    ExtensionKind { ".css", DocumentKind::SourceCode },
    ExtensionKind { ".xml", DocumentKind::SourceCode },
    ExtensionKind { ".sql", DocumentKind::SourceCode },
    ExtensionKind { ".mak", DocumentKind::SourceCode },
    ExtensionKind { ".rtf", DocumentKind::Rtf },
    ExtensionKind { ".htm", DocumentKind::Html },
    ExtensionKind { ".html", DocumentKind::Html },
    ExtensionKind { ".asp", DocumentKind::Html },
};

// Built at compile time by an immediately invoked lambda, in the same order as kExtensionKinds, so
// ViewableExtensions can hand out a span over static storage.
constexpr auto kExtensions = [] {
    std::array<std::string_view, kExtensionKinds.size()> names {};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = kExtensionKinds[i].extension;
    return names;
}();

// The size test comes first because std::equal with three iterators reads b for a.size() elements;
// the casts to unsigned char keep tolower defined for bytes of 0x80 and up.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Checked before each step rather than after each append, so a result may end a few bytes beyond
// kMaxDocumentText.
bool Full(const std::string& out)
{
    return out.size() >= kMaxDocumentText;
}

// Line ends become "\n"; other control characters a page cannot show become blanks.
void AppendShown(std::string& out, char32_t code)
{
    // Carriage return is a control code here and would become a blank, so callers turn "\r" into
    // "\n" themselves first. Codes of 0x80 and up, such as U+00E9, are encoded by AppendUtf8 as
    // multi-byte UTF-8.
    if (code == U'\t' || code == U'\n')
        out += static_cast<char>(code);
    else if (code == U'\f')
        out += '\n';
    else if (code < 0x20 || code == 0x7F)
        out += ' ';
    else
        AppendUtf8(out, code);
}

// Reads the bytes as 16-bit units in the given byte order, pairing surrogates and folding CR and
// CRLF into "\n". An odd last byte is ignored because each step needs two bytes.
std::string FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian)
{
    std::string out;
    // A high surrogate waiting for its low half; 0 means none, since no high surrogate is 0.
    char32_t pendingHigh = 0;
    // Set after a CR so that the LF of a CRLF pair, already written as "\n", is dropped.
    bool lastWasCr = false;
    for (std::size_t i = 0; i + 1 < bytes.size() && !Full(out); i += 2) {
        // Little endian puts the second byte high: bytes 0x41 0x00 give unit 0x0041, "A".
        char32_t unit = bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
        char32_t code = unit;
        if (unit >= 0xD800 && unit < 0xDC00) {
            // Two high surrogates in a row: the first one has no partner and becomes U+FFFD.
            if (pendingHigh)
                AppendUtf8(out, U'\uFFFD');
            pendingHigh = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit < 0xE000) {
            // For D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low surrogate with
            // no high one before it becomes U+FFFD.
            code = pendingHigh ? 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00) : U'\uFFFD';
            pendingHigh = 0;
        } else if (pendingHigh) {
            // A held high surrogate followed by anything other than a low one is written as U+FFFD
            // before the current character.
            AppendUtf8(out, U'\uFFFD');
            pendingHigh = 0;
        }
        // A lone CR yields "\n" here; a CR followed by LF still yields only one, because of the
        // check below.
        if (code == U'\r') {
            out += '\n';
            lastWasCr = true;
            continue;
        }
        if (!(code == U'\n' && lastWasCr))
            AppendShown(out, code);
        lastWasCr = false;
    }
    return out;
}

// ---- RTF ----

// Groups whose contents are not document text.
constexpr std::array<std::string_view, 27> kHiddenDestinations {
    "fonttbl",
    "colortbl",
    "stylesheet",
    "info",
    "pict",
    "object",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "listtable",
    "listoverridetable",
    "rsidtbl",
    "generator",
    "themedata",
    "colorschememapping",
    "datastore",
    "latentstyles",
    "filetbl",
    "revtbl",
    "fldinst",
    "xmlnstbl",
    "mmathPr",
};

struct RtfState {
    // Once set, every nested group is hidden too, since each copies this value.
    bool hidden { false };
    int unicodeSkip { 1 };
};

// One pass over RTF bytes: braces push and pop RtfState, a backslash starts a control symbol or
// control word, and every other byte is a text character. The span is not owned and must outlive
// the reader.
class RtfReader {
public:
    explicit RtfReader(std::span<const std::uint8_t> bytes)
        : m_in(bytes)
    {
    }

    std::string Read()
    {
        // Starts with one base state, and the pop below never removes it, so a stray "}" cannot
        // empty the stack.
        std::vector<RtfState> stack { RtfState {} };
        while (m_pos < m_in.size() && !Full(m_out)) {
            const std::uint8_t c = m_in[m_pos++];
            if (c == '{') {
                // Nesting deeper than kMaxDepth ends the conversion with the text read so far,
                // which bounds the stack's memory.
                if (stack.size() >= kMaxDepth)
                    break;
                stack.push_back(stack.back());
                // Marks the next token as the first in the group; only there do "\*" and
                // destination words hide the group.
                m_groupStart = true;
                continue;
            }
            if (c == '}') {
                if (stack.size() > 1)
                    stack.pop_back();
                m_groupStart = false;
                continue;
            }
            // Any byte other than a brace ends the group start, even a space: "{\fonttbl ...}" is
            // hidden, but in "{ \fonttbl ...}" the space comes first and the group is not hidden.
            const bool atGroupStart = m_groupStart;
            m_groupStart = false;
            if (c == '\\') {
                ControlSymbol(stack.back(), atGroupStart);
                continue;
            }
            // Line breaks in the RTF source are not text; only control words such as \par make
            // lines.
            if (c == '\r' || c == '\n')
                continue;
            Emit(stack.back(), tarvik::FromWindows1252(c));
        }
        return std::move(m_out);
    }

private:
    static constexpr std::size_t kMaxDepth = 1024;

    void Emit(const RtfState& state, char32_t code)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (!state.hidden)
            AppendShown(m_out, code);
    }

    // Called with m_pos just past the backslash. A non-letter makes a one-character control
    // symbol; letters make a control word with an optional signed number and one delimiting space.
    // A backslash at the very end of the input is dropped.
    void ControlSymbol(RtfState& state, bool atGroupStart)
    {
        if (m_pos >= m_in.size())
            return;
        const std::uint8_t c = m_in[m_pos];
        if (!std::isalpha(c)) {
            ++m_pos;
            switch (c) {
            case '\\':
            case '{':
            case '}':
                Emit(state, c);
                break;
            case '~':
                Emit(state, U'\u00A0');
                break;
            case '_':
                Emit(state, U'-');
                break;
            case '\'':
                Emit(state, HexByte());
                break;
            case '*':
                // "\*" hides the group only as the group's first token, so "{\*\anything ...}" is
                // hidden even for destination names missing from the list.
                state.hidden = state.hidden || atGroupStart;
                break;
            case '\r':
            case '\n':
                // A backslash followed by a raw line break counts as a paragraph break.
                Emit(state, U'\n');
                break;
            default:
                break; // optional hyphen and others show nothing
            }
            return;
        }
        // Only the first 32 letters are kept and the rest are skipped, so an overlong word cannot
        // grow without limit; a cut word matches nothing.
        std::string word;
        while (m_pos < m_in.size() && std::isalpha(m_in[m_pos]) && word.size() < 32)
            word += static_cast<char>(m_in[m_pos++]);
        while (m_pos < m_in.size() && std::isalpha(m_in[m_pos]))
            ++m_pos;
        bool hasNumber = false;
        bool negative = false;
        long number = 0;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        // Digits stop counting once the value reaches 1,000,000, so nothing overflows:
        // "\bin99999999" reads as 9999999, and the remaining digit is consumed but ignored.
        while (m_pos < m_in.size() && std::isdigit(m_in[m_pos])) {
            hasNumber = true;
            if (number < 1000000)
                number = number * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        if (negative)
            number = -number;
        // A single space after a control word is its delimiter, not text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        Word(state, word, hasNumber, number, atGroupStart);
    }

    // Reads the two hex digits after "\'": "\'e9" gives 0xE9, which goes through
    // tarvik::FromWindows1252. A missing or non-hex digit gives U+FFFD and leaves that byte
    // unread.
    char32_t HexByte()
    {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            if (m_pos >= m_in.size() || !std::isxdigit(m_in[m_pos]))
                return U'\uFFFD';
            const int c = std::tolower(m_in[m_pos++]);
            value = value * 16 + (std::isdigit(c) ? c - '0' : c - 'a' + 10);
        }
        return tarvik::FromWindows1252(static_cast<std::uint8_t>(value));
    }

    // Destination names count only at group start; elsewhere they fall through, and an unknown
    // word shows nothing.
    void Word(RtfState& state, const std::string& word, bool hasNumber, long number, bool atGroupStart)
    {
        if (atGroupStart && std::find(kHiddenDestinations.begin(), kHiddenDestinations.end(), word) != kHiddenDestinations.end()) {
            state.hidden = true;
            return;
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row")
            Emit(state, U'\n');
        else if (word == "tab" || word == "cell")
            Emit(state, U'\t');
        else if (word == "emdash")
            Emit(state, U'\u2014');
        else if (word == "endash")
            Emit(state, U'\u2013');
        else if (word == "bullet")
            Emit(state, U'\u2022');
        else if (word == "lquote")
            Emit(state, U'\u2018');
        else if (word == "rquote")
            Emit(state, U'\u2019');
        else if (word == "ldblquote")
            Emit(state, U'\u201C');
        else if (word == "rdblquote")
            Emit(state, U'\u201D');
        else if (word == "bin" && hasNumber && number > 0)
            m_pos += std::min(static_cast<std::size_t>(number), m_in.size() - m_pos); // raw bytes, never text
        else if (word == "uc" && hasNumber)
            state.unicodeSkip = static_cast<int>(std::clamp(number, 0L, 16L));
        else if (word == "u" && hasNumber) {
            const long code = number < 0 ? number + 65536 : number;
            Emit(state, code >= 0xD800 && code < 0xE000 ? U'\uFFFD' : static_cast<char32_t>(code));
            m_skip = state.unicodeSkip;
        }
    }

    std::span<const std::uint8_t> m_in;
    std::size_t m_pos { 0 };
    std::string m_out;
    int m_skip { 0 }; // characters that stand in for the last \u
    bool m_groupStart { false };
};

// ---- HTML ----

struct NamedEntity {
    std::string_view name;
    char32_t code;
};

// Looked up by exact, case-sensitive name: "&amp;" decodes, "&AMP;" stays as text.
constexpr std::array kEntities {
    NamedEntity { "amp", U'&' },
    NamedEntity { "lt", U'<' },
    NamedEntity { "gt", U'>' },
    NamedEntity { "quot", U'"' },
    NamedEntity { "apos", U'\'' },
    NamedEntity { "nbsp", U'\u00A0' },
    NamedEntity { "copy", U'\u00A9' },
    NamedEntity { "reg", U'\u00AE' },
    NamedEntity { "trade", U'\u2122' },
    NamedEntity { "mdash", U'\u2014' },
    NamedEntity { "ndash", U'\u2013' },
    NamedEntity { "hellip", U'\u2026' },
    NamedEntity { "laquo", U'\u00AB' },
    NamedEntity { "raquo", U'\u00BB' },
    NamedEntity { "bull", U'\u2022' },
    NamedEntity { "euro", U'\u20AC' },
    NamedEntity { "pound", U'\u00A3' },
    NamedEntity { "deg", U'\u00B0' },
};

// Opening or closing any of these starts a new line.
constexpr std::array<std::string_view, 24> kBlockTags {
    "p",
    "br",
    "div",
    "h1",
    "h2",
    "h3",
    "h4",
    "h5",
    "h6",
    "li",
    "tr",
    "table",
    "title",
    "ul",
    "ol",
    "pre",
    "blockquote",
    "hr",
    "dt",
    "dd",
    "dl",
    "center",
    "address",
    "form",
};

// One forward pass over HTML text: "<" goes to Markup, "&" to Entity, and any other byte to Text.
// The string_view is not owned, so the bytes must outlive the reader.
class HtmlReader {
public:
    explicit HtmlReader(std::string_view text)
        : m_in(text)
    {
    }

    std::string Read()
    {
        while (m_pos < m_in.size() && !Full(m_out)) {
            const char c = m_in[m_pos];
            if (c == '<') {
                Markup();
            } else if (c == '&') {
                ++m_pos;
                Text(Entity());
            } else {
                ++m_pos;
                Text(static_cast<unsigned char>(c), true);
            }
        }
        // Trailing blanks and line breaks left by the last tags are trimmed.
        while (!m_out.empty() && (m_out.back() == ' ' || m_out.back() == '\n'))
            m_out.pop_back();
        return std::move(m_out);
    }

private:
    // Bytes pass through unchanged (UTF-8 stays UTF-8); white space collapses outside <pre>.
    void Text(char32_t code, bool rawByte = false)
    {
        // Outside <pre>, a run of white space becomes one space, and no space is added at the
        // start or right after a line break: "a \n\t b" gives "a b".
        const bool space = code == ' ' || code == '\t' || code == '\n' || code == '\r' || code == '\f';
        if (space && m_pre == 0) {
            if (!m_out.empty() && m_out.back() != ' ' && m_out.back() != '\n')
                m_out += ' ';
            return;
        }
        // Inside <pre>, "\r" is dropped, so CRLF keeps only its "\n".
        if (code == '\r')
            return;
        // Source bytes of 0x80 and up are copied as they are, so UTF-8 sequences pass through byte
        // by byte. Entity codes are encoded instead: "&#233;" writes C3 A9.
        if (rawByte && code >= 0x80)
            m_out += static_cast<char>(code);
        else
            AppendShown(m_out, code);
    }

    // Trailing spaces are trimmed, then at most one "\n" is added, so consecutive block tags never
    // make blank lines and nothing is added at the start.
    void LineBreak()
    {
        while (!m_out.empty() && m_out.back() == ' ')
            m_out.pop_back();
        if (!m_out.empty() && m_out.back() != '\n')
            m_out += '\n';
    }

    // When end is not found, the rest of the input is consumed and false is returned.
    bool SkipPast(std::string_view end)
    {
        const auto found = m_in.find(end, m_pos);
        m_pos = found == std::string_view::npos ? m_in.size() : found + end.size();
        return found != std::string_view::npos;
    }

    // Used for script and style, whose contents are never text. A name cut short by the end of the
    // input fails the size test in EqualsNoCase and does not match.
    void SkipElement(std::string_view name)
    {
        // Up to the closing tag, compared without regard to case.
        while (m_pos < m_in.size()) {
            const auto open = m_in.find("</", m_pos);
            if (open == std::string_view::npos) {
                m_pos = m_in.size();
                return;
            }
            m_pos = open + 2;
            if (EqualsNoCase(m_in.substr(m_pos, name.size()), name)) {
                SkipPast(">");
                return;
            }
        }
    }

    // Handles comments and "<% %>" blocks whole; otherwise reads a tag name, skips the tag, then
    // applies the tag's effect on lines, spacing or <pre>.
    void Markup()
    {
        const std::string_view rest = m_in.substr(m_pos);
        if (rest.starts_with("<!--")) {
            m_pos += 4;
            SkipPast("-->");
            return;
        }
        if (rest.starts_with("<%")) {
            m_pos += 2;
            SkipPast("%>");
            return;
        }
        // The name is lower-cased, made of letters and digits, and at most 16 characters;
        // SkipTagBody takes whatever is left of the tag.
        std::size_t p = m_pos + 1;
        const bool closing = p < m_in.size() && m_in[p] == '/';
        if (closing)
            ++p;
        std::string name;
        while (p < m_in.size() && (std::isalnum(static_cast<unsigned char>(m_in[p]))) && name.size() < 16)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(m_in[p++])));
        // "a < b" keeps its "<" as text, while "<!DOCTYPE ...>" and "<?xml ...?>" are skipped as
        // tags with no name.
        if (name.empty() && !closing && (p >= m_in.size() || (m_in[p] != '!' && m_in[p] != '?'))) {
            ++m_pos;
            Text(U'<'); // a lone "<" is text
            return;
        }
        m_pos = p;
        SkipTagBody();
        // Only an opening script or style tag skips to its closing tag; a stray "</script>" is
        // just dropped.
        if (!closing && (name == "script" || name == "style")) {
            SkipElement(name);
            return;
        }
        if (name == "pre")
            m_pre = closing ? std::max(0, m_pre - 1) : m_pre + 1;
        if (std::find(kBlockTags.begin(), kBlockTags.end(), name) != kBlockTags.end())
            LineBreak();
        else if (name == "td" || name == "th")
            Text(U' ');
    }

    // Past the tag's closing ">", minding quoted attribute values.
    void SkipTagBody()
    {
        char quote = 0;
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return;
            }
        }
    }

    // Called with m_pos just past "&", and moves it only when an entity is recognised. Otherwise
    // it returns "&" and the following characters are read again as text. The closing ";" is
    // optional: "&#x41;" and "&#65" both give "A", while "&#" gives "&" followed by "#".
    char32_t Entity()
    {
        std::size_t p = m_pos;
        if (p < m_in.size() && m_in[p] == '#') {
            ++p;
            const bool hex = p < m_in.size() && (m_in[p] == 'x' || m_in[p] == 'X');
            if (hex)
                ++p;
            std::uint32_t value = 0;
            std::size_t digits = 0;
            while (p < m_in.size() && (hex ? std::isxdigit(static_cast<unsigned char>(m_in[p])) : std::isdigit(static_cast<unsigned char>(m_in[p])))) {
                const int c = std::tolower(static_cast<unsigned char>(m_in[p++]));
                // Growth stops once the value exceeds 0x10FFFF, which keeps it within 32 bits;
                // such values, 0 and surrogates all become U+FFFD below.
                if (value <= 0x10FFFF)
                    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(std::isdigit(c) ? c - '0' : c - 'a' + 10);
                ++digits;
            }
            if (digits == 0)
                return U'&';
            if (p < m_in.size() && m_in[p] == ';')
                ++p;
            m_pos = p;
            if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
                return U'\uFFFD';
            return value;
        }
        std::string name;
        while (p < m_in.size() && std::isalnum(static_cast<unsigned char>(m_in[p])) && name.size() < 8)
            name += m_in[p++];
        for (const auto& entity : kEntities) {
            if (entity.name == name) {
                if (p < m_in.size() && m_in[p] == ';')
                    ++p;
                m_pos = p;
                return entity.code;
            }
        }
        return U'&';
    }

    std::string_view m_in;
    std::size_t m_pos { 0 };
    std::string m_out;
    // The number of <pre> elements currently open; white space is kept while it is above 0.
    int m_pre { 0 };
};

} // namespace

std::optional<DocumentKind> KindOfPath(std::string_view path)
{
    // The extension runs from the last dot: "notes.backup.TXT" gives ".TXT", which is PlainText;
    // "file." gives ".", which matches nothing.
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view extension = path.substr(dot);
    // For example "dir.v2/readme", where the last dot comes before a slash.
    if (extension.find_first_of("\\/") != std::string_view::npos)
        return std::nullopt; // the dot belongs to a folder name
    for (const auto& entry : kExtensionKinds)
        if (EqualsNoCase(entry.extension, extension))
            return entry.kind;
    return std::nullopt;
}

std::span<const std::string_view> ViewableExtensions()
{
    // Points at static storage, so the span stays valid for the whole program.
    return kExtensions;
}

std::string TextFromPlain(std::span<const std::uint8_t> bytes)
{
    // FF FE selects UTF-16 little endian and FE FF big endian; an EF BB BF mark is dropped and the
    // rest is read as bytes.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return FromUtf16(bytes.subspan(2), false);
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return FromUtf16(bytes.subspan(2), true);
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        bytes = bytes.subspan(3);
    std::string out;
    // Never reserves more than the cap, even for very large inputs.
    out.reserve(std::min(bytes.size(), kMaxDocumentText));
    for (std::size_t i = 0; i < bytes.size() && !Full(out); ++i) {
        const std::uint8_t c = bytes[i];
        // CR and CRLF each give one "\n"; a lone LF passes through AppendShown unchanged.
        if (c == '\r') {
            out += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (c >= 0x80) {
            out += static_cast<char>(c); // UTF-8, or a single-byte character the text layer reads as such
        } else {
            AppendShown(out, c);
        }
    }
    return out;
}

std::string TextFromRtf(std::span<const std::uint8_t> bytes)
{
    static constexpr std::string_view kMagic = "{\\rtf";
    // Only input that begins exactly with "{\rtf" (case-sensitive) is parsed as RTF; anything else
    // is shown as plain text.
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return TextFromPlain(bytes);
    return RtfReader(bytes).Read();
}

std::string TextFromHtml(std::span<const std::uint8_t> bytes)
{
    // A UTF-8 mark is dropped so it does not show as text; the remaining bytes are read as they
    // are.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        bytes = bytes.subspan(3);
    return HtmlReader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).Read();
}

std::string TextOfDocument(DocumentKind kind, std::span<const std::uint8_t> bytes)
{
    switch (kind) {
    case DocumentKind::Rtf:
        return TextFromRtf(bytes);
    case DocumentKind::Html:
        return TextFromHtml(bytes);
    case DocumentKind::PlainText:
    case DocumentKind::SourceCode:
        break;
    }
    return TextFromPlain(bytes);
}

} // namespace viewer
