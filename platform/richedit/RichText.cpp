// Runs, selection and stream-out of the rich-edit control's text.

#include "platform/richedit/RichText.h"

#include "platform/richedit/RtfText.h"

#include <algorithm>
#include <cstring>

namespace richedit {

namespace {

// Arial 10 point: 200 twips.
constexpr LONG kRichDefaultHeight = 200;

// Merges only the attributes that `from.dwMask` names; everything else in `to` is kept. For
// example, a mask of just CFM_BOLD with no effects clears bold and leaves italic, colour and size
// alone. `to.dwMask` then gains every bit of `from`'s mask.
void ApplyFormat(CHARFORMAT& to, const CHARFORMAT& from)
{
    const DWORD effects = from.dwMask & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED);
    to.dwEffects = (to.dwEffects & ~effects) | (from.dwEffects & effects);
    if (from.dwMask & CFM_COLOR) {
        // A colour change also carries CFE_AUTOCOLOR over, so setting a colour whose auto bit is
        // clear turns the automatic colour off.
        to.dwEffects = (to.dwEffects & ~CFE_AUTOCOLOR) | (from.dwEffects & CFE_AUTOCOLOR);
        to.crTextColor = from.crTextColor;
    }
    if (from.dwMask & CFM_SIZE)
        to.yHeight = from.yHeight;
    if (from.dwMask & CFM_OFFSET)
        to.yOffset = from.yOffset;
    if (from.dwMask & CFM_CHARSET)
        to.bCharSet = from.bCharSet;
    if (from.dwMask & CFM_FACE) {
        // All 32 bytes are copied and the last is forced to zero, so a name of 32 characters or
        // more keeps only its first 31.
        std::memcpy(to.szFaceName, from.szFaceName, sizeof to.szFaceName);
        to.szFaceName[sizeof to.szFaceName - 1] = '\0';
        to.bPitchAndFamily = from.bPitchAndFamily;
    }
    to.dwMask |= from.dwMask;
}

// Compares only the attributes that stream-out writes. Runs that differ only in offset, charset,
// pitch or mask are therefore merged there.
bool SameLook(const CHARFORMAT& a, const CHARFORMAT& b)
{
    return a.dwEffects == b.dwEffects && a.yHeight == b.yHeight && a.crTextColor == b.crTextColor
        && std::strncmp(a.szFaceName, b.szFaceName, sizeof a.szFaceName) == 0;
}

std::string FaceOf(const CHARFORMAT& f)
{
    // strnlen bounds the read, so a face filling all 32 bytes without a terminator still gives a
    // string of at most 32 characters.
    return std::string(f.szFaceName, strnlen(f.szFaceName, sizeof f.szFaceName));
}

} // namespace

RichText::RichText() = default;

CHARFORMAT RichText::DefaultFormat()
{
    CHARFORMAT f;
    f.cbSize = sizeof f;
    f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR | CFM_SIZE | CFM_FACE | CFM_CHARSET;
    f.dwEffects = CFE_AUTOCOLOR;
    f.yHeight = kRichDefaultHeight;
    std::strcpy(f.szFaceName, "Arial");
    return f;
}

std::string RichText::Text() const
{
    std::string out;
    for (const Run& run : m_runs)
        out += run.text;
    return out;
}

long RichText::Length() const
{
    long n = 0;
    for (const Run& run : m_runs)
        n += static_cast<long>(run.text.size());
    return n;
}

void RichText::SetText(std::string_view text)
{
    // Empty text leaves no runs at all, and any pending insert format is dropped.
    m_runs.clear();
    m_hasInsertFormat = false;
    if (!text.empty())
        m_runs.push_back({ std::string(text), DefaultFormat() });
    m_start = m_end = 0;
}

void RichText::SetSel(long start, long end)
{
    const long length = Length();
    // A negative start puts the caret at the end. A negative end selects to the end. Otherwise
    // both are clamped: with length 10, SetSel(4, 2) gives 4..4 and SetSel(12, 3) gives 10..10.
    if (start < 0) {
        m_start = m_end = length;
    } else {
        m_start = std::min(start, length);
        m_end = end < 0 ? length : std::clamp(end, m_start, length);
    }
    m_hasInsertFormat = false;
}

// The index of the run that starts at `position` (splitting a run there if needed).
std::size_t RichText::SplitAt(long position)
{
    long at = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const long size = static_cast<long>(m_runs[i].text.size());
        // Checked before the split test, so a run is never cut at its own start and no empty run
        // is made. A position at or past the end returns m_runs.size().
        if (position == at)
            return i;
        if (position < at + size) {
            // With runs "abc" and "de", position 4 cuts "de" into "d" and "e" and returns 2.
            Run tail { m_runs[i].text.substr(static_cast<std::size_t>(position - at)), m_runs[i].format };
            m_runs[i].text.resize(static_cast<std::size_t>(position - at));
            m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(tail));
            return i + 1;
        }
        at += size;
    }
    return m_runs.size();
}

CHARFORMAT RichText::FormatBefore(long position) const
{
    long at = 0;
    const Run* before = nullptr;
    for (const Run& run : m_runs) {
        // Keeps the last run that starts before `position`, which is the run holding the character
        // just before it. With runs "abc" and "de", position 3 gives "abc" and position 4 gives
        // "de". Position 0 gives the first run, and no runs gives DefaultFormat().
        if (at >= position && before != nullptr)
            break;
        before = &run;
        at += static_cast<long>(run.text.size());
    }
    return before != nullptr ? before->format : DefaultFormat();
}

void RichText::ReplaceSel(std::string_view text)
{
    // The format is taken before splitting, from the pending insert format or else the text before
    // the caret. The new text becomes one run, and neighbours that look the same are only merged
    // at stream-out.
    const CHARFORMAT format = m_hasInsertFormat ? m_insertFormat : FormatBefore(m_start);
    // Splitting does not move character offsets, so the second split still finds m_end.
    const std::size_t first = SplitAt(m_start);
    const std::size_t last = SplitAt(m_end);
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(first), m_runs.begin() + static_cast<std::ptrdiff_t>(last));
    if (!text.empty())
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(first), Run { std::string(text), format });
    m_start = m_end = m_start + static_cast<long>(text.size());
    m_hasInsertFormat = false;
}

void RichText::SetSelectionCharFormat(const CHARFORMAT& format)
{
    // With a collapsed selection the change is held as the insert format for the next ReplaceSel.
    // It is seeded from the text before the caret so that unmasked attributes carry over, and
    // SetSel or SetText drop it.
    if (m_start == m_end) {
        if (!m_hasInsertFormat)
            m_insertFormat = FormatBefore(m_start);
        ApplyFormat(m_insertFormat, format);
        m_hasInsertFormat = true;
        return;
    }
    const std::size_t first = SplitAt(m_start);
    const std::size_t last = SplitAt(m_end);
    for (std::size_t i = first; i < last; ++i)
        ApplyFormat(m_runs[i].format, format);
}

CHARFORMAT RichText::GetSelectionCharFormat() const
{
    if (m_hasInsertFormat)
        return m_insertFormat;
    // With a selection, m_start + 1 picks the run of the first selected character, and only that
    // run's format is reported.
    return FormatBefore(m_start == m_end ? m_start : m_start + 1);
}

std::string RichText::StreamOutRtf() const
{
    // The tables first: each face and each colour once, in the order met.
    std::vector<std::string> faces { FaceOf(DefaultFormat()) };
    std::vector<COLORREF> colours;
    for (const Run& run : m_runs) {
        if (std::find(faces.begin(), faces.end(), FaceOf(run.format)) == faces.end())
            faces.push_back(FaceOf(run.format));
        if (!(run.format.dwEffects & CFE_AUTOCOLOR)
            && std::find(colours.begin(), colours.end(), run.format.crTextColor) == colours.end())
            colours.push_back(run.format.crTextColor);
    }
    // Face 0 is always the default face, which is the one \deff0 names.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (std::size_t i = 0; i < faces.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
        std::string name = faces[i];
        // A semicolon would end the font table entry early, so it is removed from the name.
        std::erase(name, ';');
        AppendRtfText(out, name);
        out += ";}";
    }
    // The leading empty entry is the automatic colour, so \cf indices start at 1, as the + 1 below
    // gives.
    out += "}{\\colortbl ;";
    for (COLORREF c : colours)
        out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue"
            + std::to_string(GetBValue(c)) + ";";
    out += "}\n\\pard\\plain";
    // Neighbouring runs that look the same are written as one.
    for (std::size_t i = 0; i < m_runs.size();) {
        const CHARFORMAT& f = m_runs[i].format;
        std::string text;
        for (; i < m_runs.size() && SameLook(m_runs[i].format, f); ++i)
            text += m_runs[i].text;
        out += "{\\f" + std::to_string(std::find(faces.begin(), faces.end(), FaceOf(f)) - faces.begin());
        // RTF \fs counts half-points and 10 twips make one, so 200 twips give \fs20. A height of
        // zero or less uses the default, and the result is at least 1.
        out += "\\fs" + std::to_string(std::max<LONG>(1, (f.yHeight > 0 ? f.yHeight : kRichDefaultHeight) / 10));
        if (f.dwEffects & CFE_BOLD)
            out += "\\b";
        if (f.dwEffects & CFE_ITALIC)
            out += "\\i";
        if (f.dwEffects & CFE_UNDERLINE)
            out += "\\ul";
        if (f.dwEffects & CFE_STRIKEOUT)
            out += "\\strike";
        if (!(f.dwEffects & CFE_AUTOCOLOR))
            out += "\\cf" + std::to_string(std::find(colours.begin(), colours.end(), f.crTextColor) - colours.begin() + 1);
        out += ' ';
        AppendRtfText(out, text);
        out += '}';
    }
    out += "\n}";
    return out;
}

} // namespace richedit
