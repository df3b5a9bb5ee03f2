// A page's send from answers to the opened file: a scripted send writes "output.rtf", a real RTF
// reader finds the answers in it whole, and the recording shell is asked to "open" it; a missing
// answer is named and writes nothing; a failed write is told and opens nothing; a document that
// nothing opens is told with its place.
#include "feedback/GeneralFeedback.h"
#include "feedback/RtfDocument.h"
#include "feedback/SendDocument.h"
#include "RtfReader.h"

#include "platform/shell/Execute.h"
#include "platform/win32/Files.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using feedback::SendKind;
using feedback::SendOutcome;
using win32::test::TempDrive;

// One shell request as the recording execute hook saw it.
struct Opened {
    std::string verb;
    std::string file;
    std::string folder;
};

// One warning box's caption and text, as passed to warn.
struct Warned {
    std::string caption;
    std::string text;
};

class SendDocumentTest : public ::testing::Test {
protected:
    SendDocumentTest()
    {
        // The send services are swapped for recorders, so no window appears and no program starts;
        // each call is kept for the test to inspect.
        m_services.warn = [this](const char* caption, const CString& text) {
            m_warnings.push_back({ caption, std::string(text.view()) });
        };
        m_services.execute = [this](SHELLEXECUTEINFOA* info) {
            m_opened.push_back({ info->lpVerb, info->lpFile, info->lpDirectory });
            // No process handle is returned, so there is none to wait on or close.
            info->hProcess = nullptr;
            if (m_noViewer) {
                // With m_noViewer set, the request fails the way ShellExecute reports a file type
                // that has no associated program.
                info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(SE_ERR_NOASSOC));
                return FALSE;
            }
            // Under the ShellExecute convention, any hInstApp above 32 counts as success.
            info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(42));
            return TRUE;
        };
    }

    static feedback::GeneralAnswers Answers()
    {
        feedback::GeneralAnswers a;
        // Every answer is filled in. The braces in the name and the \par in the address check that
        // answers are escaped, not read as RTF.
        a.name = "Ada {Quill}";
        a.address = "12 Canal Row\\par Leeds";
        a.age = "25 - 34 yrs";
        a.gender = "Female";
        a.home = "Renting";
        a.lifestyle = "Student";
        a.hobby = "Music";
        a.heard = "Other";
        a.email = "ada@example.org";
        a.competence = "Expert user";
        a.access = "At Home";
        a.users = "Only me";
        a.card3d = "An average 3D card";
        // All comments start as the prompt text, and a test changes only the ones it needs.
        a.comments.fill(feedback::kCommentPrompt);
        return a;
    }

    SendOutcome Send(SendKind kind, const feedback::GeneralAnswers& answers)
    {
        // The first missing answer is found here, and the runs are built in a callback with fixed
        // machine facts and a fixed date, so the output does not depend on the host.
        return feedback::SendDocument(
            kind, feedback::FirstMissingGeneralAnswer(answers),
            [&] { return feedback::GeneralDocumentRuns(kind, answers, { "Not Available", "Intel Pentium", "64.00 MB" },
                      "Tue, Dec 15, 2026"); },
            m_document, m_services);
    }

    std::string OutputHostPath() const { return m_drive.C() + "/output.rtf"; }

    TempDrive m_drive;
    CRtfDocument m_document;
    feedback::SendServices m_services;
    std::vector<Warned> m_warnings;
    std::vector<Opened> m_opened;
    bool m_noViewer { false };
};

TEST_F(SendDocumentTest, AScriptedSendWritesTheAnswersWholeAndOpensTheFile)
{
    const std::string reader = feedback::test::RtfReaderProgram();
    if (reader.empty())
        GTEST_SKIP() << "pandoc, the RTF reader this test checks against, is not installed "
                        "(tools/setup-deps.sh installs it)";
    feedback::GeneralAnswers answers = Answers();
    // A long comment full of what could end a group or start a control word.
    std::string comment = "Start \xC3\xA9 ";
    // Repeats a closing brace, an opening brace, \b0 and \'41 until the comment passes 200000
    // bytes, so any escaping slip would cut the comment or change its formatting.
    while (comment.size() < 200000)
        comment += "}{\\b0 \\'41 ";
    comment += "End";
    // Only comment 11 differs from the prompt. The checks below expect its heading, and not the
    // heading of a comment left at the prompt.
    answers.comments[11] = comment;

    EXPECT_EQ(Send(SendKind::Post, answers), SendOutcome::Opened);
    EXPECT_TRUE(m_warnings.empty());
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].verb, "open");
    EXPECT_EQ(m_opened[0].file, "output.rtf");
    // The shell is asked to open the bare file name, with the drive root as the working folder.
    EXPECT_EQ(m_opened[0].folder, "C:\\");

    const std::string text = feedback::test::ReadBack(reader, OutputHostPath(), "plain");
    for (const char* expected : { "Post to : Tarvik", "Tue, Dec 15, 2026", "From : Ada {Quill}",
             "12 Canal Row\\par Leeds", "Email : ada@example.org", "Age : 25 - 34 yrs",
             "My next 3D Card : An average 3D card", "What I like the least :" })
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The reader must return the whole comment as typed.
    EXPECT_NE(text.find(comment), std::string::npos) << "the comment is not whole";
    EXPECT_EQ(text.find("What I like the best"), std::string::npos);
}

TEST_F(SendDocumentTest, AMissingAnswerIsNamedAndNothingIsWritten)
{
    TempDrive::WriteHostFile(OutputHostPath(), "an earlier report");
    feedback::GeneralAnswers answers = Answers();
    // Email is the only empty answer, so each warning must name it.
    answers.email = "";
    const struct {
        SendKind kind;
        const char* caption;
        const char* text;
    } cases[] = {
        { SendKind::Fax, "Fax Warning", "Not all of the fields have been filled in - Fax not created." },
        { SendKind::Email, "Email Warning", "Not all of the fields have been filled in - Email not created." },
        { SendKind::Post, "Document Warning", "Not all of the fields have been filled in - Document not created." },
    };
    for (const auto& c : cases) {
        m_warnings.clear();
        EXPECT_EQ(Send(c.kind, answers), SendOutcome::AnswerMissing);
        ASSERT_EQ(m_warnings.size(), 1u);
        EXPECT_EQ(m_warnings[0].caption, c.caption);
        // The caption and first sentence depend on the kind, and the missing answer is named after
        // a blank line.
        EXPECT_EQ(m_warnings[0].text, std::string(c.text) + "\n\nPlease fill in: Your Email");
    }
    // Across all three kinds, the earlier file is untouched and nothing is opened.
    EXPECT_EQ(TempDrive::ReadHostFile(OutputHostPath()), "an earlier report");
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(SendDocumentTest, AFailedWriteIsToldKeepsTheEarlierReportAndOpensNothing)
{
    const struct {
        const char* what;
        bool earlier;
    } cases[] = { { "over an earlier report", true }, { "where there was none", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_warnings.clear();
        if (c.earlier)
            TempDrive::WriteHostFile(OutputHostPath(), "an earlier report");
        else
            std::remove(OutputHostPath().c_str());
        // The disk is full.
        win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
        // The fault is cleared right after the send, so it cannot reach the checks or the next
        // case.
        EXPECT_EQ(Send(SendKind::Fax, Answers()), SendOutcome::WriteFailed);
        win32::ClearFileFaults();
        ASSERT_EQ(m_warnings.size(), 1u);
        EXPECT_EQ(m_warnings[0].caption, "Fax Warning");
        const std::string& text = m_warnings[0].text;
        EXPECT_NE(text.find("could not be written to C:\\output.rtf"), std::string::npos) << text;
        EXPECT_NE(text.find("nothing has been opened"), std::string::npos) << text;
        // Only when a report existed before does the warning say it was kept.
        EXPECT_EQ(text.find("earlier document of that name has been kept") != std::string::npos, c.earlier) << text;
        EXPECT_TRUE(m_opened.empty());
        if (c.earlier)
            EXPECT_EQ(TempDrive::ReadHostFile(OutputHostPath()), "an earlier report");
        else
            EXPECT_FALSE(TempDrive::HostExists(OutputHostPath()));
    }
}

TEST_F(SendDocumentTest, ADocumentNothingOpensIsToldWithItsPlace)
{
    // Makes the recorded shell refuse, as if no program opened RTF files.
    m_noViewer = true;
    EXPECT_EQ(Send(SendKind::Email, Answers()), SendOutcome::NotOpened);
    ASSERT_EQ(m_warnings.size(), 1u);
    // The warning gives both the drive path and the host path, and the file itself stays written.
    EXPECT_NE(m_warnings[0].text.find("written to C:\\output.rtf"), std::string::npos) << m_warnings[0].text;
    // And where the desktop's own file manager finds it.
    EXPECT_NE(m_warnings[0].text.find("the file " + OutputHostPath() + "."), std::string::npos) << m_warnings[0].text;
    EXPECT_TRUE(TempDrive::HostExists(OutputHostPath()));
}

} // namespace
