#pragma once
// The General Feedback page's answers and what a send makes of them: the questionnaire's lists,
// the comment boxes, the check that every question is answered (in the order the page asks) and
// the document's runs for each send button. Headless: the page reads its controls into
// GeneralAnswers and hands them here.

#include "feedback/DocumentRuns.h"

#include <array>
#include <optional>
#include <span>

namespace feedback {

inline constexpr int kGeneralCommentCount = 13;

struct GeneralAnswers {
    CString name;
    CString address;
    CString age;
    CString gender;
    CString home;
    CString lifestyle;
    CString hobby;
    CString heard;
    CString email;
    CString competence;
    CString access;
    CString users;
    CString card3d;
    // The comment boxes in the order of kGeneralComments.
    std::array<CString, kGeneralCommentCount> comments;
};

// The probe texts of the page's last painting.
struct GeneralProbeTexts {
    CString score;
    CString processor;
    CString memory;
};

// A drop-down list of the questionnaire: its control, where its answer goes, and its entries
// after the blank first one.
struct QuestionList {
    int id;
    CString GeneralAnswers::*answer;
    std::span<const char* const> entries;
};

// In the order of the page's controls.
std::span<const QuestionList> GeneralQuestionLists();

struct CommentBox {
    int id;
    const char* caption; // painted above the box
    const char* label; // in the document
    int captionY; // page pixels
};

std::span<const CommentBox, kGeneralCommentCount> GeneralComments();

// The text every comment box starts with; a box still holding it has not been changed.
inline constexpr const char* kCommentPrompt
    = "Please tell us which Product(s) your feedback refers to by typing the name(s) in this box. If you like, you "
      "can also add more specific comments or suggestions. Thanks!";

// Whether the user has given any answer: a field or comment typed (a comment other than its
// prompt), a list chosen. Closing asks before such answers are thrown away.
bool AnythingAnswered(const GeneralAnswers& answers);

// The first required answer left empty or blank; nothing when all thirteen are given (the
// comments are optional).
std::optional<MissingAnswer> FirstMissingGeneralAnswer(const GeneralAnswers& answers);

// The runs of the document a send button makes: its header, then the body. `date` is today's
// date in the postal header's format (only Post uses it).
DocumentRuns GeneralHeaderRuns(SendKind kind, const GeneralAnswers& answers, const CString& date);
DocumentRuns GeneralBodyRuns(const GeneralAnswers& answers, const GeneralProbeTexts& probes);
// The whole document: the header, then the body.
DocumentRuns GeneralDocumentRuns(
    SendKind kind, const GeneralAnswers& answers, const GeneralProbeTexts& probes, const CString& date);

} // namespace feedback
