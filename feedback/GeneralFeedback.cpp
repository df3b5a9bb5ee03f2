/*
 * Builds the General Feedback page's lists, its required-answer check and its document. The tables
 * tie each list and comment box to its control and to a GeneralAnswers field or document label.
 * AnythingAnswered and FirstMissingGeneralAnswer read those same fields. GeneralDocumentRuns joins
 * a header shaped by the send kind to a body of labelled answers, probe texts and comments.
 */
#include "feedback/GeneralFeedback.h"

namespace feedback {

namespace {

const char* const kAgeEntries[]
    = { "1 - 15 yrs", "16 - 24 yrs", "25 - 34 yrs", "35 - 44 yrs", "45 - 54 yrs", "55 - 64 yrs", "65 + yrs" };
const char* const kGenderEntries[] = { "Male", "Female" };
const char* const kHomeEntries[] = { "Owner", "Renting", "Other" };
const char* const kLifestyleEntries[] = { "Student", "Homemaker", "Part-time Employed US$0 - 8,000",
    "Part-time Employed US$8,001 - 16,000", "Part-time Employed US$16,001 +", "Full-time Employed US$0 - 16,000",
    "Full-time Employed US$16,001 - 29,000", "Full-time Employed US$29,001 - 42,000",
    "Full-time Employed US$42,001 - 56,000", "Full-time Employed US$56,001 - 70,000", "Full-time Employed US$70,001+",
    "Retired" };
const char* const kHobbyEntries[] = { "Computers (games)", "Computers (non-games)", "TV / Video / Cinema", "Theatre",
    "Music", "Sport", "Shopping", "Travel", "Restaurants, Pubs & Bars", "Reading", "Art", "Exercise", "Other" };
const char* const kHeardEntries[] = { "Tarvik's Website", "Magazine Cover disks", "Magazine Review", "Another Website",
    "Internet Newsgroup", "Recommended", "Other" };
const char* const kCompetenceEntries[]
    = { "Total Beginner", "Regular user, yet not really confident", "Regular user and confident", "Expert user" };
const char* const kAccessEntries[] = { "At Work", "At Home", "At Work & Home", "Portable" };
const char* const kUsersEntries[] = { "Only me", "Me & My Colleagues", "Me & My Family / Friends" };
const char* const kCardEntries[] = { "The best there is", "The best I can afford", "An average 3D card",
    "What comes with the PC", "I don't need a 3D card" };

// Each list's control, the answer field its chosen entry lands in, and its entries in list order;
// GeneralQuestionLists hands out this table, and AnythingAnswered walks it.
const QuestionList kGeneralLists[] = {
    { 1142, &GeneralAnswers::age, kAgeEntries },
    { 1143, &GeneralAnswers::gender, kGenderEntries },
    { 1008, &GeneralAnswers::home, kHomeEntries },
    { 1010, &GeneralAnswers::lifestyle, kLifestyleEntries },
    { 1011, &GeneralAnswers::hobby, kHobbyEntries },
    { 1012, &GeneralAnswers::heard, kHeardEntries },
    { 1144, &GeneralAnswers::competence, kCompetenceEntries },
    { 1013, &GeneralAnswers::access, kAccessEntries },
    { 1015, &GeneralAnswers::users, kUsersEntries },
    { 1016, &GeneralAnswers::card3d, kCardEntries },
};

// Of each box, only the label is read here, as the document line before the comment; the boxes
// keep the page's order.
const CommentBox kGeneralCommentBoxes[kGeneralCommentCount] = {
    { 1021, "Screen layout :", "\nScreen Layout : ", 1190 },
    { 1022, "Ground-up style of drives, folders, and files :", "\nGround-up style of drives, folders, and files : ",
        1262 },
    { 1023, "Preview Capability :", "\nPreview window : ", 1335 },
    { 1024, "Multi-Clipboard / Camera Snapshot:", "\nMulti-Clipboard : ", 1405 },
    { 1025, "The Omvar Help System :", "\nThe Omvar Help System : ", 1477 },
    { 1026, "The Omvar Scoring System (Korrel only):", "\nThe Omvar Scoring System : ", 1548 },
    { 1027, "Categorized Drives :", "\nCategorized Drives : ", 1621 },
    { 1028, "Virtual Drives :", "\nVirtual Drives : ", 1693 },
    { 1029, "Inclusion List :", "\nInclusion List : ", 1764 },
    { 1030, "Light-up buttons :", "\nLight-up Buttons : ", 1835 },
    { 1031, "What do you like the Best?", "\nWhat I like the best : ", 1907 },
    { 1032, "What do you like the Least?", "\nWhat I like the least : ", 1977 },
    { 1033, "What new features would you like to see added?", "\nNew Features I would like to see added : ", 2048 },
};

// The first ten boxes always carry their label; the last three only when the user wrote in them.
constexpr int kAlwaysLabelledComments = 10;

struct RequiredAnswer {
    CString GeneralAnswers::*answer;
    MissingAnswer missing;
};

// In the order the page checks them: the first unanswered entry gives the caption and control
// returned, so the name is reported before the address even when both are empty.
const RequiredAnswer kGeneralRequired[] = {
    { &GeneralAnswers::name, { "Your Name", 1019 } },
    { &GeneralAnswers::address, { "Your Address", 1020 } },
    { &GeneralAnswers::age, { "Your Age", 1142 } },
    { &GeneralAnswers::gender, { "Your Gender", 1143 } },
    { &GeneralAnswers::home, { "Your Home", 1008 } },
    { &GeneralAnswers::lifestyle, { "Your Lifestyle", 1010 } },
    { &GeneralAnswers::hobby, { "Favorite Hobby", 1011 } },
    { &GeneralAnswers::email, { "Your Email", 1034 } },
    { &GeneralAnswers::heard, { "How did you hear about us?", 1012 } },
    { &GeneralAnswers::competence, { "Your PC Competence", 1144 } },
    { &GeneralAnswers::access, { "Access to PC", 1013 } },
    { &GeneralAnswers::users, { "User(s) of PC", 1015 } },
    { &GeneralAnswers::card3d, { "My next 3D Card will be", 1016 } },
};

// A bold label followed by the value in italics, as two runs even when the value is empty.
void AppendLabelled(DocumentRuns& runs, const char* label, const CString& value)
{
    runs.push_back({ RunStyle::Bold, label });
    runs.push_back({ RunStyle::Italic, value });
}

// Puts the text on a line of its own in the document.
CString OnNewLine(const CString& text)
{
    CString line("\n");
    line += text;
    return line;
}

} // namespace

std::span<const QuestionList> GeneralQuestionLists()
{
    return kGeneralLists;
}

std::span<const CommentBox, kGeneralCommentCount> GeneralComments()
{
    return kGeneralCommentBoxes;
}

bool AnythingAnswered(const GeneralAnswers& answers)
{
    // The free-typed fields come first, then each list, whose answer counts once its chosen text
    // is not blank.
    for (const CString* field : { &answers.name, &answers.address, &answers.email })
        if (!Unanswered(*field))
            return true;
    for (const auto& list : GeneralQuestionLists())
        if (!Unanswered(answers.*list.answer))
            return true;
    // A box still showing kCommentPrompt is untouched, so a comment counts only when it is not
    // blank and differs from the prompt.
    for (const auto& comment : answers.comments)
        if (!Unanswered(comment) && comment != kCommentPrompt)
            return true;
    return false;
}

std::optional<MissingAnswer> FirstMissingGeneralAnswer(const GeneralAnswers& answers)
{
    for (const auto& required : kGeneralRequired)
        if (Unanswered(answers.*required.answer))
            return required.missing;
    // Nothing is missing once every required field has text that is not blank.
    return std::nullopt;
}

DocumentRuns GeneralHeaderRuns(SendKind kind, const GeneralAnswers& answers, const CString& date)
{
    DocumentRuns runs;
    AppendMakerHeader(runs, kind, kFeedbackAddress, date);
    // Fax and e-mail headers carry only the maker line and the title; only the post adds the
    // sender's name, address and email.
    if (kind != SendKind::Post) {
        runs.push_back({ RunStyle::BoldItalicUnderlined, "\nGeneral Feedback" });
        return runs;
    }
    runs.push_back({ RunStyle::BoldItalicUnderlined, "\n\nFrom : " });
    runs.push_back({ RunStyle::BoldItalicUnderlined, answers.name });
    runs.push_back({ RunStyle::Italic, OnNewLine(answers.address) });
    runs.push_back({ RunStyle::Bold, "\nEmail : " });
    runs.push_back({ RunStyle::Italic, answers.email });
    runs.push_back({ RunStyle::BoldItalicUnderlined, "\n\nGeneral Feedback" });
    return runs;
}

DocumentRuns GeneralBodyRuns(const GeneralAnswers& answers, const GeneralProbeTexts& probes)
{
    DocumentRuns runs;
    // The body always has three sections in a fixed order: About Me, About my PC, then My
    // Comments.
    runs.push_back({ RunStyle::BoldItalicUnderlined, "\nAbout Me" });
    AppendLabelled(runs, "\nScore (Korrel only) : ", probes.score);
    AppendLabelled(runs, "\nAge : ", answers.age);
    AppendLabelled(runs, "\nGender : ", answers.gender);
    AppendLabelled(runs, "\nHome : ", answers.home);
    AppendLabelled(runs, "\nLifestyle : ", answers.lifestyle);
    AppendLabelled(runs, "\nFavorite Hobby : ", answers.hobby);
    AppendLabelled(runs, "\nHow I heard about you : ", answers.heard);

    // The processor and memory come from the probes' texts, not from the page.
    runs.push_back({ RunStyle::BoldItalicUnderlined, "\n\nAbout my PC" });
    AppendLabelled(runs, "\nCPU Type : ", probes.processor);
    AppendLabelled(runs, "\nRAM (MB) : ", probes.memory);
    AppendLabelled(runs, "\nYour PC Competence  : ", answers.competence);
    AppendLabelled(runs, "\nAccess to  PC : ", answers.access);
    AppendLabelled(runs, "\nUser(s) of PC : ", answers.users);
    AppendLabelled(runs, "\nMy next 3D Card : ", answers.card3d);

    runs.push_back({ RunStyle::BoldItalicUnderlined, "\n\nMy Comments" });
    // Trace: box index 3 unchanged gives only its label, box index 12 unchanged gives nothing, and
    // any changed box gives its label and then its text on a new line.
    for (int i = 0; i < kGeneralCommentCount; ++i) {
        const CString& text = answers.comments[static_cast<std::size_t>(i)];
        // Change is judged against the prompt alone, so a box the user emptied still differs, and
        // it gets its label and an empty line.
        const bool changed = text != kCommentPrompt;
        if (i < kAlwaysLabelledComments || changed)
            runs.push_back({ RunStyle::Bold, kGeneralCommentBoxes[i].label });
        if (changed)
            runs.push_back({ RunStyle::Italic, OnNewLine(text) });
    }
    return runs;
}

DocumentRuns GeneralDocumentRuns(
    SendKind kind, const GeneralAnswers& answers, const GeneralProbeTexts& probes, const CString& date)
{
    // The header supplies the first runs, and the body's runs follow unchanged.
    DocumentRuns runs = GeneralHeaderRuns(kind, answers, date);
    const DocumentRuns body = GeneralBodyRuns(answers, probes);
    runs.insert(runs.end(), body.begin(), body.end());
    return runs;
}

} // namespace feedback
