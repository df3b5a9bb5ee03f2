#pragma once
// The text of a rich-edit control: runs of one character format each, a selection, the edits the
// control offers (replace the selection, format the selection) and its stream-out as RTF.
// Positions count bytes of the UTF-8 text.

#include "platform/richedit/CharFormat.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace richedit {

class RichText {
public:
    RichText();

    // Arial, 10 point, automatic colour, nothing switched on.
    static CHARFORMAT DefaultFormat();

    std::string Text() const;
    long Length() const;
    void SetText(std::string_view text);

    // (start, end) clamped to the text; a start of -1 leaves nothing selected (the caret at the
    // end), an end of -1 reaches the end.
    void SetSel(long start, long end);
    std::pair<long, long> GetSel() const { return { m_start, m_end }; }
    // The selection's text goes; the new text takes the format typed text would take there and
    // leaves the caret after it.
    void ReplaceSel(std::string_view text);
    // The attributes the mask names, on the selected text (on nothing selected: on what is typed next).
    void SetSelectionCharFormat(const CHARFORMAT& format);
    CHARFORMAT GetSelectionCharFormat() const;

    // The whole text as an RTF document (code page 1252, charset 0; other characters as \uN).
    std::string StreamOutRtf() const;

private:
    struct Run {
        std::string text;
        CHARFORMAT format;
    };

    std::size_t SplitAt(long position);
    CHARFORMAT FormatBefore(long position) const;

    std::vector<Run> m_runs;
    long m_start { 0 };
    long m_end { 0 };
    bool m_hasInsertFormat { false };
    CHARFORMAT m_insertFormat {};
};

} // namespace richedit
