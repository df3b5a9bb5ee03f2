// The General Feedback page's document as runs: the whole run list of each send button against
// its table, the comment rules, the order in which missing answers are found, and the lists.
#include "feedback/GeneralFeedback.h"
#include "ExpectRuns.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <string>

namespace {

using feedback::DocumentRun;
using feedback::DocumentRuns;
using feedback::GeneralAnswers;
using feedback::kCommentPrompt;
using feedback::SendKind;
using feedback::test::ExpectRuns;
// Short names for the run styles, so the long expected tables stay readable.
constexpr auto kGP = feedback::RunStyle::Plain;
constexpr auto kGB = feedback::RunStyle::Bold;
constexpr auto kGI = feedback::RunStyle::Italic;
constexpr auto kGBIU = feedback::RunStyle::BoldItalicUnderlined;

// Answers every required question and leaves every comment box holding its prompt, which is the
// state UnchangedBody describes.
GeneralAnswers EveryQuestionAnswered()
{
    GeneralAnswers a;
    a.name = "Ada Quill";
    a.address = "12 Canal Row\nLeeds";
    a.age = "25 - 34 yrs";
    a.gender = "Female";
    a.home = "Renting";
    a.lifestyle = "Student";
    a.hobby = "Music";
    a.heard = "Magazine Review";
    a.email = "ada@example.org";
    a.competence = "Expert user";
    a.access = "At Home";
    a.users = "Only me";
    a.card3d = "The best there is";
    // A comment that still holds the prompt counts as untouched. Among the first ten comments only
    // the label is shown; the last three show nothing.
    a.comments.fill(kCommentPrompt);
    return a;
}

// The three probe texts in the order the body shows them: score, processor, memory.
const feedback::GeneralProbeTexts kGeneralProbes { "Expert. 45/50 (90.0%) Timer: 3/04/25", "Intel Pentium 200MHz",
    "64.00 MB" };

// The body of EveryQuestionAnswered with no comment changed.
DocumentRuns UnchangedBody()
{
    // Labels are bold and answers italic, each in its own run, and the section headings start with
    // one or two line breaks. Name, address and email are not in the body; they appear only in the
    // post header.
    DocumentRuns runs = {
        { kGBIU, "\nAbout Me" },
        { kGB, "\nScore (Korrel only) : " },
        { kGI, "Expert. 45/50 (90.0%) Timer: 3/04/25" },
        { kGB, "\nAge : " },
        { kGI, "25 - 34 yrs" },
        { kGB, "\nGender : " },
        { kGI, "Female" },
        { kGB, "\nHome : " },
        { kGI, "Renting" },
        { kGB, "\nLifestyle : " },
        { kGI, "Student" },
        { kGB, "\nFavorite Hobby : " },
        { kGI, "Music" },
        { kGB, "\nHow I heard about you : " },
        { kGI, "Magazine Review" },
        { kGBIU, "\n\nAbout my PC" },
        { kGB, "\nCPU Type : " },
        { kGI, "Intel Pentium 200MHz" },
        { kGB, "\nRAM (MB) : " },
        { kGI, "64.00 MB" },
        { kGB, "\nYour PC Competence  : " },
        { kGI, "Expert user" },
        { kGB, "\nAccess to  PC : " },
        { kGI, "At Home" },
        { kGB, "\nUser(s) of PC : " },
        { kGI, "Only me" },
        { kGB, "\nMy next 3D Card : " },
        { kGI, "The best there is" },
        { kGBIU, "\n\nMy Comments" },
        { kGB, "\nScreen Layout : " },
        { kGB, "\nGround-up style of drives, folders, and files : " },
        { kGB, "\nPreview window : " },
        { kGB, "\nMulti-Clipboard : " },
        { kGB, "\nThe Omvar Help System : " },
        { kGB, "\nThe Omvar Scoring System : " },
        { kGB, "\nCategorized Drives : " },
        { kGB, "\nVirtual Drives : " },
        { kGB, "\nInclusion List : " },
        { kGB, "\nLight-up Buttons : " },
    };
    return runs;
}

TEST(GeneralFeedback, EachSendButtonsWholeDocument)
{
    // Passed in, so the post header's date run is fixed.
    const CString date = "Tue, Dec 15, 2026";
    struct Case {
        SendKind kind;
        DocumentRuns header;
    };
    // The fax and email headers have two runs. The post header adds the maker's postal block, the
    // date, and the sender's name, address and email before the title.
    const Case cases[] = {
        { SendKind::Fax,
            { { kGBIU, "FACSIMILE Message to Tarvik, Fax +44 1632 960 417 (United Kingdom)\n" },
                { kGBIU, "\nGeneral Feedback" } } },
        { SendKind::Email, { { kGBIU, "Email: feedback@tarvik.example\n" }, { kGBIU, "\nGeneral Feedback" } } },
        { SendKind::Post,
            { { kGBIU, "Post to : Tarvik\n" }, { kGP, feedback::kMakerPostalAddress }, { kGI, "Tue, Dec 15, 2026" },
                { kGBIU, "\n\nFrom : " }, { kGBIU, "Ada Quill" }, { kGI, "\n12 Canal Row\nLeeds" },
                { kGB, "\nEmail : " }, { kGI, "ada@example.org" }, { kGBIU, "\n\nGeneral Feedback" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Each document is its header followed by the same body, so only the header depends on the
        // send kind.
        DocumentRuns expected = c.header;
        const DocumentRuns body = UnchangedBody();
        expected.insert(expected.end(), body.begin(), body.end());
        ExpectRuns(feedback::GeneralDocumentRuns(c.kind, EveryQuestionAnswered(), kGeneralProbes, date), expected);
    }
    // The postal block is five lines, each ending in a line break.
    const std::string postal = feedback::kMakerPostalAddress;
    EXPECT_EQ(std::count(postal.begin(), postal.end(), '\n'), 5);
    EXPECT_EQ(postal.back(), '\n');
}

TEST(GeneralFeedback, CommentsChangedEmptiedOrLeftAsPrompted)
{
    GeneralAnswers answers = EveryQuestionAnswered();
    answers.comments[1] = ""; // emptied: the label and an empty line
    answers.comments[10] = "The lift {and} the \\fire"; // one of the last three: label and text
    answers.comments[12] = kCommentPrompt; // left alone: nothing at all
    // GeneralBodyRuns gives the body without a header, so it can be compared with UnchangedBody
    // directly.
    const DocumentRuns body = feedback::GeneralBodyRuns(answers, kGeneralProbes);
    DocumentRuns expected = UnchangedBody();
    const auto emptied = std::find_if(expected.begin(), expected.end(),
        [](const DocumentRun& run) { return run.text == "\nGround-up style of drives, folders, and files : "; });
    // The emptied comment's italic line-break run goes straight after its label.
    expected.insert(emptied + 1, DocumentRun { kGI, "\n" });
    // A changed comment from the last three is appended at the end, with its text in italics after
    // a line break. Braces and backslashes pass through as typed.
    expected.push_back({ kGB, "\nWhat I like the best : " });
    expected.push_back({ kGI, "\nThe lift {and} the \\fire" });
    ExpectRuns(body, expected);
}

TEST(GeneralFeedback, MissingAnswersAreFoundInThePagesOrder)
{
    // Emptied one at a time in the order the page checks them; comments are never required.
    struct Field {
        // A pointer to member lets one loop empty each answer in turn.
        CString GeneralAnswers::*answer;
        const char* caption;
    };
    const Field order[] = {
        { &GeneralAnswers::name, "Your Name" },
        { &GeneralAnswers::address, "Your Address" },
        { &GeneralAnswers::age, "Your Age" },
        { &GeneralAnswers::gender, "Your Gender" },
        { &GeneralAnswers::home, "Your Home" },
        { &GeneralAnswers::lifestyle, "Your Lifestyle" },
        { &GeneralAnswers::hobby, "Favorite Hobby" },
        { &GeneralAnswers::email, "Your Email" },
        { &GeneralAnswers::heard, "How did you hear about us?" },
        { &GeneralAnswers::competence, "Your PC Competence" },
        { &GeneralAnswers::access, "Access to PC" },
        { &GeneralAnswers::users, "User(s) of PC" },
        { &GeneralAnswers::card3d, "My next 3D Card will be" },
    };
    GeneralAnswers answers = EveryQuestionAnswered();
    // With every comment empty as well, the first check shows an empty comment is not a missing
    // answer.
    answers.comments.fill("");
    EXPECT_FALSE(feedback::FirstMissingGeneralAnswer(answers));
    // Nothing, or only blanks and line breaks, is no answer.
    const char* const blanks[] = { "", " ", "   ", "\r\n \t" };
    // Walks the order backwards, emptying one more field each time. The newly emptied field is
    // then always the earliest empty one and must be the one reported. For example, with Your
    // Email and everything after it empty, emptying Favorite Hobby must report Favorite Hobby.
    for (std::size_t i = std::size(order); i-- > 0;) {
        // Cycles through the four blank forms, so each form is tried on several fields.
        answers.*order[i].answer = blanks[i % std::size(blanks)];
        const auto missing = feedback::FirstMissingGeneralAnswer(answers);
        ASSERT_TRUE(missing) << order[i].caption;
        EXPECT_STREQ(missing->caption, order[i].caption);
    }
}

TEST(GeneralFeedback, TheListsHoldTheirEntriesInOrder)
{
    const auto lists = feedback::GeneralQuestionLists();
    // Ten lists, checked by control id and entry count in the page's order, with a few entries
    // spot-checked by text.
    ASSERT_EQ(lists.size(), 10u);
    const std::size_t counts[] = { 7, 2, 3, 12, 13, 7, 4, 4, 3, 5 };
    const int ids[] = { 1142, 1143, 1008, 1010, 1011, 1012, 1144, 1013, 1015, 1016 };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(lists[i].id, ids[i]);
        EXPECT_EQ(lists[i].entries.size(), counts[i]) << lists[i].id;
    }
    EXPECT_STREQ(lists[3].entries[4], "Part-time Employed US$16,001 +");
    EXPECT_STREQ(lists[3].entries[10], "Full-time Employed US$70,001+");
    EXPECT_STREQ(lists[5].entries[0], "Tarvik's Website");
    EXPECT_STREQ(lists[9].entries[4], "I don't need a 3D card");
    // The comments start at id 1021 and end at 1033, and each label carries its own leading line
    // break.
    const auto comments = feedback::GeneralComments();
    EXPECT_EQ(comments.front().id, 1021);
    EXPECT_EQ(comments.back().id, 1033);
    EXPECT_STREQ(comments[2].label, "\nPreview window : ");
}

} // namespace

namespace {

TEST(GeneralFeedback, AnythingAnsweredIsWhatClosingWouldThrowAway)
{
    // Each case changes one thing on an otherwise fresh page.
    const struct {
        const char* what;
        std::function<void(GeneralAnswers&)> change;
        bool answered;
    } cases[] = {
        { "the page as it starts", [](GeneralAnswers&) {}, false },
        { "blanks in the name", [](GeneralAnswers& a) { a.name = "  \r\n"; }, false },
        { "a name", [](GeneralAnswers& a) { a.name = "Ada"; }, true },
        { "a list chosen", [](GeneralAnswers& a) { a.hobby = "Music"; }, true },
        { "a comment box emptied", [](GeneralAnswers& a) { a.comments[4] = ""; }, false },
        { "a comment typed over the prompt", [](GeneralAnswers& a) { a.comments[12] = "A lift to the roof"; }, true },
    };
    for (const auto& c : cases) {
        GeneralAnswers answers;
        // The page starts with the prompt, not an empty string, in every comment. The cases show
        // that an emptied box counts as nothing answered, while typed text counts.
        answers.comments.fill(feedback::kCommentPrompt);
        c.change(answers);
        EXPECT_EQ(feedback::AnythingAnswered(answers), c.answered) << c.what;
    }
}

} // namespace
