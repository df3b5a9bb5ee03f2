// DrawText: lines broken at explicit line ends and, with DT_WORDBREAK, between words (a word too
// long for the line is broken between characters unless an ellipsis is asked for); end and path
// ellipses; alignment; measuring with DT_CALCRECT; writing the shortened text back with
// DT_MODIFYSTRING within the caller's characters.

#include "platform/gdi/TextDraw.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace gdi {
namespace {

// One code point after prefix handling, with the byte span it came from in the caller's text;
// characters inserted later use npos for both ends.
struct Char {
    char32_t code;
    std::size_t byteBegin;
    std::size_t byteEnd;
    bool underlined { false }; // marked by a prefix "&"
};

// One shown line: characters of the text, with "..." put in at `ellipsisAt` when shortened.
struct Line {
    std::vector<Char> chars;
    // Index into chars before which "..." is drawn and measured; -1 means no ellipsis, and
    // chars.size() means after the last character.
    int ellipsisAt { -1 };
};

// Measures characters with the DC's font face, expanding tabs only when the format asks; widths
// start from x 0 at the line's left edge, so tab stops are relative to it.
class Layout {
public:
    // The tab width is clamped to at least 1 so Advance never divides by zero, as happens with
    // DT_TABSTOP and a tab field of 0.
    Layout(FontFace& face, UINT format, int tabWidth)
        : m_face(face)
        , m_format(format)
        , m_tabWidth(std::max(1, tabWidth))
    {
    }

    int Width(const std::vector<Char>& chars, std::size_t begin, std::size_t end) const
    {
        int x = 0;
        for (std::size_t i = begin; i < end; ++i)
            x = Advance(x, chars[i].code);
        return x;
    }

    int Width(const Line& line) const
    {
        int x = 0;
        // Runs to size inclusive so an ellipsis after the last character is counted too.
        for (std::size_t i = 0; i <= line.chars.size(); ++i) {
            if (static_cast<int>(i) == line.ellipsisAt)
                x += Dots();
            if (i < line.chars.size())
                x = Advance(x, line.chars[i].code);
        }
        return x;
    }

    int Advance(int x, char32_t c) const
    {
        if (c == U'\t' && (m_format & DT_EXPANDTABS))
            return (x / m_tabWidth + 1) * m_tabWidth;
        return x + m_face.GlyphOf(c).advance;
    }

    int Dots() const { return 3 * m_face.GlyphOf(U'.').advance; }

private:
    FontFace& m_face;
    UINT m_format;
    int m_tabWidth;
};

bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// Pairs each decoded code point with its bytes. Unless DT_NOPREFIX is set, "&&" becomes one '&'
// spanning only the first '&'. A lone '&' is dropped and underlines the character after it. A '&'
// at the very end is dropped and underlines nothing.
std::vector<Char> ReadChars(std::string_view text, UINT format)
{
    std::vector<Char> chars;
    const std::u32string codes = DecodeText(text);
    std::size_t byte = 0;
    bool underlineNext = false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::size_t length = ByteLengthOf(text.substr(byte), 1);
        const Char c { codes[i], byte, byte + length, underlineNext };
        byte += length;
        underlineNext = false;
        if (!(format & DT_NOPREFIX) && c.code == U'&') {
            if (i + 1 < codes.size() && codes[i + 1] == U'&') {
                chars.push_back(c); // "&&" shows one "&"
                // Skips the second '&' in both codes and bytes so later spans stay in step with
                // the text.
                byte += ByteLengthOf(text.substr(byte), 1);
                ++i;
            } else {
                underlineNext = true;
            }
            continue;
        }
        chars.push_back(c);
    }
    return chars;
}

// Splits a paragraph into lines no wider than maxWidth where it can.
void Wrap(const Layout& layout, const std::vector<Char>& para, int maxWidth, bool keepLongWords, std::vector<Line>& out)
{
    // Each pass builds one line by adding words, each with its leading spaces, while the width
    // stays within maxWidth; the first word of a line is always taken even when too wide.
    std::size_t start = 0;
    while (true) {
        Line line;
        if (start >= para.size()) {
            // Only reached before any line is made, so an empty paragraph still yields one empty
            // line.
            if (out.empty() || start == 0)
                out.push_back(line);
            return;
        }
        // Furthest end that fits, at a gap between words.
        std::size_t end = start, fitEnd = start, nextStart = start;
        bool found = false;
        int width = 0; // of para[start, end)
        while (end < para.size()) {
            std::size_t wordEnd = end;
            int wordWidth = width;
            while (wordEnd < para.size() && IsSpace(para[wordEnd].code))
                wordWidth = layout.Advance(wordWidth, para[wordEnd++].code);
            while (wordEnd < para.size() && !IsSpace(para[wordEnd].code))
                wordWidth = layout.Advance(wordWidth, para[wordEnd++].code);
            // A later word that does not fit ends the line before it.
            if (wordWidth > maxWidth && found)
                break;
            if (wordWidth > maxWidth) {
                // The first word alone is too wide.
                if (keepLongWords) {
                    // With an ellipsis requested the long word stays whole so the ellipsis pass
                    // can shorten it.
                    fitEnd = wordEnd;
                } else {
                    // Otherwise it is cut between characters, keeping at least one: with maxWidth
                    // 20 and glyphs 8 wide, "abcdef" leaves "ab" on this line.
                    std::size_t cut = start + 1;
                    while (cut < wordEnd && layout.Width(para, start, cut + 1) <= maxWidth)
                        ++cut;
                    fitEnd = cut;
                }
                nextStart = fitEnd;
                found = true;
                break;
            }
            fitEnd = wordEnd;
            nextStart = wordEnd;
            found = true;
            end = wordEnd;
            width = wordWidth;
        }
        // Spaces at the break belong to neither line.
        std::size_t shownEnd = fitEnd;
        while (shownEnd > start && IsSpace(para[shownEnd - 1].code))
            --shownEnd;
        while (nextStart < para.size() && IsSpace(para[nextStart].code))
            ++nextStart;
        line.chars.assign(para.begin() + static_cast<std::ptrdiff_t>(start), para.begin() + static_cast<std::ptrdiff_t>(shownEnd));
        out.push_back(line);
        if (nextStart >= para.size())
            return;
        start = nextStart;
    }
}

// Drops characters from the end until the rest plus "..." fits; if even the dots alone are too
// wide, the line becomes just "...".
void EndEllipsis(const Layout& layout, Line& line, int maxWidth)
{
    std::size_t keep = line.chars.size();
    while (keep > 0 && layout.Width(line.chars, 0, keep) + layout.Dots() > maxWidth)
        --keep;
    line.chars.resize(keep);
    line.ellipsisAt = static_cast<int>(keep);
}

// Keeps everything from the last '\' or '/' on and removes characters just before it, so
// "C:\dir\sub\file" can become "C:\d...\file"; with no separator it falls back to an end ellipsis.
void PathEllipsis(const Layout& layout, Line& line, int maxWidth, bool alsoEnd)
{
    std::size_t separator = line.chars.size();
    for (std::size_t i = line.chars.size(); i-- > 0;)
        if (line.chars[i].code == U'\\' || line.chars[i].code == U'/') {
            separator = i;
            break;
        }
    if (separator == line.chars.size()) {
        EndEllipsis(layout, line, maxWidth);
        return;
    }
    const int tail = layout.Width(line.chars, separator, line.chars.size());
    std::size_t keep = separator;
    // The head shrinks one character at a time; the characters between keep and separator are the
    // ones removed.
    while (keep > 0 && layout.Width(line.chars, 0, keep) + layout.Dots() + tail > maxWidth)
        --keep;
    line.chars.erase(line.chars.begin() + static_cast<std::ptrdiff_t>(keep),
        line.chars.begin() + static_cast<std::ptrdiff_t>(separator));
    line.ellipsisAt = static_cast<int>(keep);
    if (alsoEnd && layout.Width(line) > maxWidth) {
        // Even "...\name" is too wide: shorten the name too.
        Line rest;
        rest.chars = line.chars;
        std::size_t cut = rest.chars.size();
        // cut moves back toward keep while the part from keep to cut, plus two sets of dots, is
        // still too wide.
        while (cut > keep && layout.Dots() + layout.Width(rest.chars, keep, cut) + layout.Dots() > maxWidth)
            --cut;
        line.chars.resize(cut);
        // Both ellipses: the path one stays, the end one is written as characters.
        for (int i = 0; i < 3; ++i)
            line.chars.push_back({ U'.', std::string::npos, std::string::npos });
    }
}

// Rebuilds the shown line as bytes: characters copied from the original by their spans, inserted
// ones written from their code, and "..." at ellipsisAt.
std::string TextOfLine(const Line& line, std::string_view original)
{
    std::string out;
    for (std::size_t i = 0; i <= line.chars.size(); ++i) {
        if (static_cast<int>(i) == line.ellipsisAt)
            out += "...";
        if (i < line.chars.size()) {
            const Char& c = line.chars[i];
            if (c.byteBegin == std::string::npos)
                out += static_cast<char>(c.code);
            else
                out.append(original.substr(c.byteBegin, c.byteEnd - c.byteBegin));
        }
    }
    return out;
}

// Splits the text into lines and shortens overlong ones. It then either reports the size
// (DT_CALCRECT) or draws each line, and may write the first line back. Returns the text height, or
// 0 for a missing DC, rect or font, or null text with a non-zero count.
int DrawTextCore(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params)
{
    DeviceContext* dc = Context(hdc);
    if (dc == nullptr || rect == nullptr || (text == nullptr && count != 0))
        return 0;
    // A negative count means a NUL-terminated string.
    const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    const std::string_view original(text ? text : "", length);
    FontFace* face = FaceOf(*dc);
    if (face == nullptr)
        return 0;
    const int leftMargin = params ? params->iLeftMargin : 0;
    const int rightMargin = params ? params->iRightMargin : 0;
    const int tabChars = params && params->iTabLength > 0 ? params->iTabLength : 8;
    // DT_TABSTOP takes the tab size in characters from bits 8 to 15 of format, otherwise
    // iTabLength or 8 is used; either is scaled by the font's average width.
    const int tabWidth = (format & DT_TABSTOP) ? ((format >> 8) & 0xFF) * face->averageWidth()
                                               : tabChars * face->averageWidth();
    Layout layout(*face, format, tabWidth);
    const int lineHeight = face->height();
    // Margins narrow only the left and right sides.
    const RECT bounds { rect->left + leftMargin, rect->top, rect->right - rightMargin, rect->bottom };
    const int maxWidth = std::max<int>(0, bounds.right - bounds.left);
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;

    const std::vector<Char> chars = ReadChars(original, format);
    std::vector<Line> lines;
    std::vector<Char> para;
    auto flush = [&] {
        // ellipsis is passed as keepLongWords, so with an ellipsis flag an overlong word stays
        // whole and is shortened afterwards instead of broken.
        if ((format & DT_WORDBREAK) && !single)
            Wrap(layout, para, maxWidth, ellipsis, lines);
        else
            lines.push_back({ para, -1 });
        para.clear();
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].code;
        if (c == U'\r' || c == U'\n') {
            // A single line drops line ends instead of showing them.
            if (single)
                continue;
            // CR LF counts as one line end; a lone CR or LF also ends a line.
            if (c == U'\r' && i + 1 < chars.size() && chars[i + 1].code == U'\n')
                ++i;
            flush();
            continue;
        }
        para.push_back(chars[i]);
    }
    // The final flush means even empty text yields one line.
    flush();

    for (Line& line : lines) {
        if (!ellipsis || layout.Width(line) <= maxWidth)
            continue;
        // Path ellipsis wins when flags are combined, and an end or word ellipsis as well makes it
        // shorten the last part too; DT_WORD_ELLIPSIS on its own is handled as an end ellipsis.
        if (format & DT_PATH_ELLIPSIS)
            PathEllipsis(layout, line, maxWidth, (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0);
        else
            EndEllipsis(layout, line, maxWidth);
    }

    int widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, layout.Width(line));
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;

    if (params)
        params->uiLengthDrawn = static_cast<UINT>(length);

    if (format & DT_CALCRECT) {
        // DT_CALCRECT returns before drawing and before DT_MODIFYSTRING; the reported width
        // includes both margins.
        rect->right = rect->left + leftMargin + widest + rightMargin;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int y = bounds.top;
    // Vertical placement applies only to single lines: a 100-pixel box with 16-pixel lines puts y
    // 42 below the top.
    if (single && (format & DT_VCENTER))
        y = bounds.top + (bounds.bottom - bounds.top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = bounds.bottom - lineHeight;

    RECT clip = DrawableArea(*dc);
    if (!(format & DT_NOCLIP)) {
        const RECT box = ToDevice(*dc, *rect);
        // The clip box is the caller's whole rect, margins included; no overlap leaves an empty
        // clip, so nothing is drawn.
        if (!IntersectRect(&clip, &clip, &box))
            SetRectEmpty(&clip);
    }
    const int top = y;
    for (const Line& line : lines) {
        const int width = layout.Width(line);
        int x = bounds.left;
        // Centred within the margins: maxWidth 100 and width 60 put x 20 past bounds.left.
        if (format & DT_CENTER)
            x = bounds.left + (maxWidth - width) / 2;
        else if (format & DT_RIGHT)
            x = bounds.right - width;
        const POINT origin = ToDevice(*dc, x, y);
        if (dc->state.bkMode == OPAQUE) {
            // The opaque background covers only the line's measured width and the line height.
            RECT cell { origin.x, origin.y, origin.x + width, origin.y + lineHeight };
            if (IntersectRect(&cell, &cell, &clip))
                FillDeviceRect(*dc, cell, dc->state.bkColor);
        }
        // Draw runs between tabs and the ellipsis so that each lands where it was measured.
        const int baseline = origin.y + face->ascent();
        std::u32string codes;
        codes.reserve(line.chars.size());
        for (const Char& c : line.chars)
            codes.push_back(c.code);
        int pen = 0;
        std::size_t runStart = 0;
        int runPen = 0;
        auto flushRun = [&](std::size_t end) {
            if (end > runStart)
                DrawRun(*dc, *face, std::u32string_view(codes).substr(runStart, end - runStart), origin.x + runPen,
                    baseline, clip);
        };
        for (std::size_t i = 0; i <= line.chars.size(); ++i) {
            if (static_cast<int>(i) == line.ellipsisAt) {
                flushRun(i);
                // The ellipsis is drawn as its own run, and pen moves by the advance DrawRun
                // returns.
                pen += DrawRun(*dc, *face, U"...", origin.x + pen, baseline, clip);
                runStart = i;
                runPen = pen;
            }
            if (i == line.chars.size()) {
                flushRun(i);
                break;
            }
            const char32_t c = line.chars[i].code;
            const int next = layout.Advance(pen, c);
            if (c == U'\t' && (format & DT_EXPANDTABS)) {
                flushRun(i);
                // An expanded tab draws nothing; the next run starts at the tab stop.
                runStart = i + 1;
                runPen = next;
            } else if (line.chars[i].underlined) {
                // The underline is a one-pixel strip just below the baseline across the
                // character's advance; expanded tabs are never underlined.
                RECT under { origin.x + pen, baseline + 1, origin.x + next, baseline + 2 };
                if (IntersectRect(&under, &under, &clip))
                    FillDeviceRect(*dc, under, dc->state.textColor);
            }
            pen = next;
        }
        y += lineHeight;
    }

    // Only the first line is written back, and only when an ellipsis flag was given and text
    // exists.
    if ((format & DT_MODIFYSTRING) && ellipsis && text != nullptr && !lines.empty()) {
        const std::string shown = TextOfLine(lines.front(), original);
        // Room: the characters given, plus the terminator of a string whose length was not given.
        const std::size_t room = length + (count < 0 ? 1 : 0);
        char* buffer = const_cast<char*>(text);
        // With count -1 and 11 characters, room is 12; an 11-byte shown line is copied with a NUL
        // after it.
        const std::size_t n = std::min(shown.size(), room);
        std::memcpy(buffer, shown.data(), n);
        // A result that fills room exactly gets no terminator.
        if (n < room)
            buffer[n] = '\0';
    }
    // A vertically placed single line adds its offset from the top: 42 + 16 = 58 in the centring
    // example.
    return (single && (format & (DT_VCENTER | DT_BOTTOM))) ? (top - bounds.top) + textHeight : textHeight;
}

} // namespace
} // namespace gdi

// No DRAWTEXTPARAMS are passed, so the margins are 0 and tabs are 8 characters.
int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    return gdi::DrawTextCore(hdc, text, count, rect, format, nullptr);
}

// Takes a writable string, which DT_MODIFYSTRING may overwrite up to the room described there.
int DrawTextExA(HDC hdc, LPSTR text, int count, LPRECT rect, UINT format, DRAWTEXTPARAMS* params)
{
    return gdi::DrawTextCore(hdc, text, count, rect, format, params);
}
