/*
 * Checks the RTF writer from two sides: how AppendRtfText escapes plain text, and the documents
 * CRtfDocument builds from formatted runs and writes to the suite's temporary drive. TokensOf
 * scans output the way a reader would, counting unescaped braces and collecting control words, so
 * tests can show that text opens no group. Each test gets a fresh drive and document, and Output
 * reads back the host file behind C:\output.rtf. Write failures are forced by injected file faults
 * and, in a forked child, by a file-size limit. Where pandoc is installed, it reads the result
 * back as a user's program would.
 */
#include "feedback/RtfDocument.h"
#include "feedback/RtfText.h"
#include "RtfReader.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using feedback::test::ReadBack;
using feedback::test::RtfReaderProgram;

CHARFORMAT RunFormat(DWORD mask)
{
    // Mask and effects get the same bits, which turns on every masked attribute, since CFE_BOLD,
    // CFE_ITALIC and CFE_UNDERLINE share their values with the matching CFM_ flags; a mask of 0
    // gives a run with no attribute applied.
    CHARFORMAT format = CRtfDocument::EditorDefaultFormat();
    format.dwMask = mask;
    format.dwEffects = mask;
    return format;
}

// Runs text through the escaper alone, with no document header or braces around it.
std::string EscapedRtf(std::string_view text)
{
    std::string out;
    feedback::AppendRtfText(out, text);
    return out;
}

// The unescaped braces and the control words of RTF text, as a reader would see them.
struct RtfTokens {
    // Only '{' and '}' that are not part of a control symbol are counted, so an escaped brace adds
    // to neither count.
    int opens { 0 };
    int closes { 0 };
    std::vector<std::string> words;
};

RtfTokens TokensOf(std::string_view rtf)
{
    RtfTokens tokens;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '{') {
            ++tokens.opens;
        } else if (rtf[i] == '}') {
            ++tokens.closes;
        } else if (rtf[i] == '\\' && i + 1 < rtf.size()) {
            std::size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
                ++end;
            // No letter followed the backslash, so the next character is a control symbol such as
            // \{, \} or \'.
            if (end == i + 1)
                tokens.words.push_back(std::string(1, rtf[end])); // a control symbol
            else
                tokens.words.push_back(std::string(rtf.substr(i + 1, end - i - 1)));
            // Leaves i on the last character consumed so the loop's ++i steps past it: over the
            // symbol of a control symbol, or onto the first non-letter after a word, e.g. for
            // \par{ i stops on r and the next pass counts the brace. A lone backslash at the very
            // end is skipped by the i + 1 check.
            i = end == i + 1 ? end : end - 1;
        }
    }
    return tokens;
}

class RtfDocumentTest : public ::testing::Test {
protected:
    std::string OutputHostPath() const { return m_drive.C() + "/output.rtf"; }
    std::string Output() const { return win32::test::TempDrive::ReadHostFile(OutputHostPath()); }

    win32::test::TempDrive m_drive;
    CRtfDocument m_document;
};

TEST(RtfText, EscapesEveryCharacterThatCouldChangeTheStructure)
{
    struct Case {
        const char* name;
        std::string text;
        std::string rtf;
    };
    const Case cases[] = {
        { "folder path", "C:\\Quib\\Zolt", "C:\\\\Quib\\\\Zolt" },
        { "braces", "{a}", "\\{a\\}" },
        { "line break", "a\nb", "a\\par\nb" },
        { "carriage return and line feed", "a\r\nb", "a\\par\nb" },
        { "lone carriage return", "a\rb", "a\\par\nb" },
        { "ends in a line break", "last\n", "last\\par\n" },
        { "tab", "a\tb", "a\\tab b" },
        { "Latin-1 letter", "caf\xC3\xA9", "caf\\'e9" },
        { "Windows-1252 only", "\xE2\x82\xAC", "\\'80" },
        { "beyond the code page", "\xE6\x97\xA5", "\\u26085\\'3f" },
        { "high half of the plane", "\xEF\xBC\xA1", "\\u-223\\'3f" },
        { "beyond the first plane", "\xF0\x9F\x98\x80", "\\u-10179\\'3f\\u-8704\\'3f" },
        { "malformed UTF-8", "a\xFF"
                             "b",
            "a\\u-3\\'3fb" },
        { "truncated sequence", "a\xE6\x97", "a\\u-3\\'3f\\u-3\\'3f" },
        { "control character", std::string("a\x01"
                                           "b"),
            "a\\'01b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapedRtf(c.text), c.rtf) << c.name;
}

TEST(RtfText, HostileTextOpensNoGroupAndStartsNoOtherControlWord)
{
    // These texts are made of RTF syntax. After escaping, none may add a brace or a control word,
    // so only the escaped symbols \\, \{ and \} may appear.
    const std::string hostile[] = {
        "}}}}{\\rtf1\\b injected",
        "\\par}{\\*\\generator x}",
        "\\'41\\u65?\\\\{",
        "\\",
        "}",
    };
    for (const auto& text : hostile) {
        const auto tokens = TokensOf(EscapedRtf(text));
        EXPECT_EQ(tokens.opens, 0) << text;
        EXPECT_EQ(tokens.closes, 0) << text;
        for (const auto& word : tokens.words)
            EXPECT_TRUE(word == "\\" || word == "{" || word == "}") << text << ": " << word;
    }
}

TEST_F(RtfDocumentTest, TwoRunsNestAndCloseWithOneBracePerRun)
{
    // Each run carries its own {\rtf1 header and stays open to the end, so the second run nests
    // inside the first and the document closes with one brace per run: two runs give two rtf words
    // and a trailing }}.
    m_document.Append("A", RunFormat(CFM_BOLD));
    m_document.Append("B", RunFormat(CFM_ITALIC));
    ASSERT_TRUE(m_document.Write("output.rtf"));
    const std::string file = Output();
    EXPECT_TRUE(file.ends_with("\\i B}}")) << file;
    const auto tokens = TokensOf(file);
    EXPECT_EQ(tokens.opens, tokens.closes);
    EXPECT_EQ(std::count(tokens.words.begin(), tokens.words.end(), "rtf"), 2);
}

TEST_F(RtfDocumentTest, AMaskOfNothingAppliesNothingWhateverTheEffectsHold)
{
    CHARFORMAT format = RunFormat(0);
    format.dwEffects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE;
    m_document.Append("plain", format);
    m_document.Append("all", RunFormat(CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE));
    const std::string file = m_document.Document();
    EXPECT_NE(file.find("\\fs20 plain"), std::string::npos) << file;
    EXPECT_NE(file.find("\\fs20\\b\\i\\ul all"), std::string::npos) << file;
}

TEST_F(RtfDocumentTest, AnEmptyRunKeepsItsHeaderAndItsBrace)
{
    // Even empty text gets its header and closing brace. The space after \fs20 ends that control
    // word, so the file ends in \fs20 }.
    m_document.Append("", RunFormat(0));
    const std::string file = m_document.Document();
    EXPECT_TRUE(file.starts_with("{\\rtf1"));
    EXPECT_TRUE(file.ends_with("\\fs20 }")) << file;
}

TEST_F(RtfDocumentTest, ClearLeavesNoRunsAndAnEmptyFile)
{
    m_document.Append("old", RunFormat(CFM_BOLD));
    m_document.Clear();
    EXPECT_TRUE(m_document.Runs().empty());
    ASSERT_TRUE(m_document.Write("output.rtf"));
    EXPECT_TRUE(win32::test::TempDrive::HostExists(OutputHostPath()));
    // After Clear, Write still creates the file, with zero bytes.
    EXPECT_EQ(Output(), "");
    // Offsets count from the new document's start.
    m_document.Append("abc", RunFormat(0));
    m_document.Append("de", RunFormat(0));
    // Offsets are half-open character positions: abc spans 0 to 3, so de runs from 3 to 5.
    EXPECT_EQ(m_document.Runs()[1].start, 3);
    EXPECT_EQ(m_document.Runs()[1].end, 5);
}

TEST_F(RtfDocumentTest, AMegabyteCommentIsWrittenWhole)
{
    std::string comment;
    // Lines are added until the raw text reaches 1 MiB. Each line holds two backslashes and a
    // newline, so the escaped form is larger still.
    for (int line = 0; comment.size() < 1024 * 1024; ++line)
        comment += "line " + std::to_string(line) + " of a long comment about C:\\Quib\\Zolt\n";
    comment += "THE END";
    m_document.Append("Comment: ", RunFormat(CFM_BOLD));
    m_document.Append(comment, RunFormat(0));
    ASSERT_TRUE(m_document.Write("output.rtf"));
    const std::string file = Output();
    // Two runs give two closing braces after the last text, and the whole escaped comment must
    // appear unbroken.
    EXPECT_TRUE(file.ends_with("THE END}}"));
    std::string expected;
    feedback::AppendRtfText(expected, comment);
    EXPECT_NE(file.find(expected), std::string::npos);
}

TEST_F(RtfDocumentTest, ASecondWriteReplacesTheFirst)
{
    // The first text is the longer one, so a write that left the old file's tail in place would
    // fail the equality below.
    m_document.Append("first report, rather longer than the second", RunFormat(0));
    ASSERT_TRUE(m_document.Write("output.rtf"));
    m_document.Clear();
    m_document.Append("second", RunFormat(0));
    ASSERT_TRUE(m_document.Write("output.rtf"));
    EXPECT_EQ(Output(), m_document.Document());
}

TEST_F(RtfDocumentTest, AFailedWriteKeepsTheEarlierReportWhole)
{
    m_document.Append("the earlier report", RunFormat(0));
    ASSERT_TRUE(m_document.Write("output.rtf"));
    const std::string earlier = Output();
    m_document.Clear();
    m_document.Append("this report", RunFormat(0));
    // The first write operation fails with ENOSPC, which GetLastError reports as ERROR_DISK_FULL,
    // and the earlier file must still read back unchanged.
    win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
    EXPECT_FALSE(m_document.Write("output.rtf"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    EXPECT_EQ(Output(), earlier);
    // Cleared before the next part, so the writes that follow run without the fault.
    win32::ClearFileFaults();

    // A real short write: the host refuses the bytes past a file-size limit.
    m_document.Clear();
    m_document.Append(CString(std::string(64 * 1024, 'x')), RunFormat(0));
    // Counts the entries in the drive's host folder, to show that a failed write leaves no extra
    // file behind.
    const auto entries = [&] { return std::distance(std::filesystem::directory_iterator(m_drive.C()), {}); };
    const auto before = entries();
    // The file-size limit is set in a forked child so it does not bind the test process. The child
    // inherits m_document with its 64 KiB run, far over the 4096-byte limit.
    const pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size { 4096, 4096 };
        // The exit code carries the verdict: 0 only when the limit was set and Write returned
        // false. _exit skips destructors and exit handlers, so the child runs none of the
        // fixture's teardown.
        _exit(setrlimit(RLIMIT_FSIZE, &size) == 0 && !m_document.Write("output.rtf") ? 0 : 1);
    }
    // Starts at 1, so the status reads as failure unless waitpid fills it.
    int status = 1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";
    EXPECT_EQ(Output(), earlier);
    EXPECT_EQ(entries(), before) << "nothing left beside it";

    // A folder that does not exist: nothing is made.
    EXPECT_FALSE(m_document.Write("C:\\missing\\output.rtf"));
    // Write must fail without creating the missing folder on the host.
    EXPECT_FALSE(win32::test::TempDrive::HostExists(m_drive.C() + "/missing"));
}

// A link planted under the report's name, to a file of the suite's drive or beyond it, or to
// nothing: the report replaces the link and what it named stays as it was.
TEST_F(RtfDocumentTest, ALinkNamedLikeTheReportIsReplacedNeverFollowed)
{
    using win32::test::TempDrive;
    // Three link targets: a file inside the drive, one outside it, and a path that does not exist.
    const struct {
        const char* what;
        std::string target;
    } links[] = {
        { "a settings file on the drive", m_drive.C() + "/zolt.ini" },
        { "a file off the drive", m_drive.Outside() + "/database.zydb" },
        { "nothing", m_drive.C() + "/nowhere" },
    };
    m_document.Append("the report", RunFormat(0));
    for (const auto& link : links) {
        SCOPED_TRACE(link.what);
        // Only real targets get content to compare afterwards; the dangling target must still be
        // absent after the write.
        if (link.target.find("nowhere") == std::string::npos)
            TempDrive::WriteHostFile(link.target, "[Render]\r\nDevice=1\r\n");
        // symlink fails if the path already exists, which is why each pass removes the report at
        // its end.
        ASSERT_EQ(symlink(link.target.c_str(), OutputHostPath().c_str()), 0);
        EXPECT_TRUE(m_document.Write("output.rtf"));
        struct stat info { };
        ASSERT_EQ(lstat(OutputHostPath().c_str(), &info), 0);
        // lstat does not follow links, so a regular file here means the link itself was replaced.
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(Output(), m_document.Document());
        if (link.target.find("nowhere") == std::string::npos)
            EXPECT_EQ(TempDrive::ReadHostFile(link.target), "[Render]\r\nDevice=1\r\n");
        else
            EXPECT_FALSE(TempDrive::HostExists(link.target));
        std::filesystem::remove(OutputHostPath());
    }
}

TEST_F(RtfDocumentTest, ARealReaderSeesTheRunsWithTheirFormatsAndTheTextAsTyped)
{
    const std::string reader = RtfReaderProgram();
    // Skips, rather than fails, when pandoc is not on the PATH.
    if (reader.empty())
        GTEST_SKIP() << "pandoc, the RTF reader this test checks against, is not installed "
                        "(tools/setup-deps.sh installs it)";

    m_document.Append("A", RunFormat(CFM_BOLD));
    m_document.Append("B", RunFormat(CFM_ITALIC));
    m_document.Append("C", RunFormat(CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE));
    ASSERT_TRUE(m_document.Write("output.rtf"));
    // Each run's attributes reach the reader on their own: bold, then italic, then all three, with
    // nothing carried into the next run.
    EXPECT_EQ(ReadBack(reader, OutputHostPath(), "html"), "<p><strong>A</strong><em>B</em><strong><em><u>C</u></em></strong></p>");

    // Characters beyond the first plane are left to the escaping table: this reader does not join
    // the two halves of a surrogate pair written as \uN.
    m_document.Clear();
    m_document.Append("Folder: ", RunFormat(CFM_BOLD));
    // Backslashes, braces and a typed \par must come back as literal text. The newline becomes a
    // paragraph break, which the plain output shows as an empty line.
    m_document.Append("C:\\Quib\\{not a group}\\par \xC3\xA9\xE2\x82\xAC\xE6\x97\xA5\nnext line",
        RunFormat(0));
    ASSERT_TRUE(m_document.Write("output.rtf"));
    EXPECT_EQ(ReadBack(reader, OutputHostPath(), "plain"),
        "Folder: C:\\Quib\\{not a group}\\par \xC3\xA9\xE2\x82\xAC\xE6\x97\xA5\n\nnext line");
}

} // namespace
