#pragma once
// What a page appends to the document: runs of text, each in one of the five styles the pages
// use, built as plain values so that a page's document can be compared with a table before it is
// written. The maker's addresses the headers carry live here too, and the warning each send
// button gives when an answer is missing.

#include "feedback/Forward.h"

#include "platform/core/CString.h"
#include "platform/richedit/CharFormat.h"

#include <span>
#include <string_view>
#include <vector>

namespace feedback {

// A style is the mask of the effects it switches on (the effects equal the mask).
enum class RunStyle : DWORD {
    Plain = 0,
    Bold = CFM_BOLD,
    Italic = CFM_ITALIC,
    BoldItalic = CFM_BOLD | CFM_ITALIC,
    BoldItalicUnderlined = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE,
};

struct DocumentRun {
    RunStyle style { RunStyle::Plain };
    CString text;

    friend bool operator==(const DocumentRun& a, const DocumentRun& b)
    {
        return a.style == b.style && a.text == b.text;
    }
};

using DocumentRuns = std::vector<DocumentRun>;

// The editor default with the style's mask and effects.
CHARFORMAT RunCharFormat(RunStyle style);
// Clears the builder and appends the runs in order.
void FillDocument(CRtfDocument& document, std::span<const DocumentRun> runs);

// The three ways a page sends its document.
enum class SendKind {
    Fax,
    Email,
    Post,
};

struct SendWarning {
    const char* caption;
    const char* text;
};

// The box a send button shows when an answer is missing.
SendWarning MissingAnswerWarning(SendKind kind);

// A required question left unanswered: the caption the page shows beside it, and its control.
struct MissingAnswer {
    const char* caption;
    int control;
};

// An answer of nothing but blanks and line breaks is no answer.
bool Unanswered(const CString& answer);

// The maker, as the headers name it.
inline constexpr const char* kMakerName = "Tarvik";
inline constexpr const char* kMakerFax = "Fax +44 1632 960 417 (United Kingdom)";
inline constexpr const char* kFeedbackAddress = "feedback@tarvik.example";
inline constexpr const char* kBugReportAddress = "bugs@tarvik.example";
// Five lines, each ending in "\n".
inline constexpr const char* kMakerPostalAddress = "Tarvik Software Ltd\n"
                                                   "Unit 4, Riverside Works\n"
                                                   "Mill Lane\n"
                                                   "Cambridge CB2 1XX\n"
                                                   "United Kingdom\n";
// Today's date in the postal header.
inline constexpr const char* kPostDateFormat = "%a, %b %d, %Y";

// The first header run of a send: the fax line, the e-mail line, or the postal block up to the
// date (the maker's name, the address, the date). `emailAddress` is the page's own address.
void AppendMakerHeader(DocumentRuns& runs, SendKind kind, std::string_view emailAddress, const CString& date);

} // namespace feedback
