/*
 * Turns runs into character formats and document text, and holds the shared steps of every page's
 * send: the blank-answer test, the missing-answer warning and the maker's header.
 */
#include "feedback/DocumentRuns.h"

#include "feedback/RtfDocument.h"

namespace feedback {

CHARFORMAT RunCharFormat(RunStyle style)
{
    // The default's own mask is replaced, so only the style's effects are marked as set; Plain
    // gives a mask of zero.
    CHARFORMAT format = CRtfDocument::EditorDefaultFormat();
    format.dwMask = static_cast<DWORD>(style);
    format.dwEffects = static_cast<DWORD>(style);
    return format;
}

void FillDocument(CRtfDocument& document, std::span<const DocumentRun> runs)
{
    document.Clear();
    for (const auto& run : runs)
        document.Append(run.text, RunCharFormat(run.style));
}

bool Unanswered(const CString& answer)
{
    // An empty answer has no character outside the blanks either, so it also counts as unanswered.
    return answer.view().find_first_not_of(" \t\r\n") == std::string_view::npos;
}

SendWarning MissingAnswerWarning(SendKind kind)
{
    switch (kind) {
    case SendKind::Fax:
        return { "Fax Warning", "Not all of the fields have been filled in - Fax not created." };
    case SendKind::Email:
        return { "Email Warning", "Not all of the fields have been filled in - Email not created." };
    case SendKind::Post:
        break;
    }
    // Post, and any other value, falls through to the document warning.
    return { "Document Warning", "Not all of the fields have been filled in - Document not created." };
}

void AppendMakerHeader(DocumentRuns& runs, SendKind kind, std::string_view emailAddress, const CString& date)
{
    CString line;
    switch (kind) {
    case SendKind::Fax:
        line.Format("FACSIMILE Message to %s, %s\n", kMakerName, kMakerFax);
        runs.push_back({ RunStyle::BoldItalicUnderlined, line });
        return;
    case SendKind::Email:
        line = "Email: ";
        line += CString(emailAddress);
        line += "\n";
        runs.push_back({ RunStyle::BoldItalicUnderlined, line });
        return;
    // Only the postal header takes three runs; the fax and e-mail headers end in one.
    case SendKind::Post:
        line.Format("Post to : %s\n", kMakerName);
        runs.push_back({ RunStyle::BoldItalicUnderlined, line });
        runs.push_back({ RunStyle::Plain, kMakerPostalAddress });
        runs.push_back({ RunStyle::Italic, date });
        return;
    }
}

} // namespace feedback
