#pragma once
// The feedback program's document builder: the pages append runs of text, each with its character
// format, and write them as one RTF file ("output.rtf") that the shell then opens. The runs are
// kept alone; the RTF is the program's own (feedback/RtfText.h), so a run is written whole however
// long it is.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/richedit/CharFormat.h"

#include <span>
#include <string>
#include <vector>

struct RtfRun {
    CHARFORMAT format;
    LONG start { 0 }; // byte offset of the run in the document's accumulated text
    LONG end { 0 }; // start + the text's length
    CString text; // line breaks as "\n"
};

class CRtfDocument : public CObject {
public:
    // The format every run starts from: Arial 10 point, automatic colour, no effects.
    static CHARFORMAT EditorDefaultFormat();

    void Append(const CString& text, const CHARFORMAT& format);
    // Removes every run; a page clears before it builds a document.
    void Clear();
    // The file's bytes: each run as its own document without its tail, then one "}" per run;
    // nothing at all without runs.
    std::string Document() const;
    // Replaces the file at path (a Windows path) with the document, as a regular file of that name:
    // a link there is replaced, never followed. On failure an earlier file stays whole and the last
    // error says why.
    bool Write(LPCSTR path) const;

    std::span<const RtfRun> Runs() const { return m_runs; }

private:
    std::vector<RtfRun> m_runs;
    LONG m_length { 0 };
};

// The program's one builder.
extern CRtfDocument theRtfDocument;
