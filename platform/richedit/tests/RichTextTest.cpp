// The rich-edit text: edits at the selection, formats on the selection or on what is typed next,
// and the RTF stream-out, read back by a real RTF reader to the same text and formats.

#include "platform/richedit/RichText.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Only cbSize, the mask and the effects are set here; a caller whose mask names other attributes
// fills those fields itself, as the face format below does with its face name, height and colour.
CHARFORMAT Effects(DWORD mask, DWORD effects)
{
    CHARFORMAT f;
    f.cbSize = sizeof f;
    f.dwMask = mask;
    f.dwEffects = effects;
    return f;
}

// Every case starts from "Hello world" (11 bytes). For example, (5, -1) selects bytes 5 to 11, and
// replacing them with "" leaves "Hello" with the caret at 5. For (3, 99), the end is clamped to
// 11, so "Hel" plus "p" gives "Help" with the caret at 4.
TEST(RichText, ReplaceSelEditsAtTheSelectionAndLeavesTheCaretAfter)
{
    struct Case {
        long start;
        long end;
        const char* text;
        const char* result;
        long caret;
    };
    const Case cases[] = {
        { -1, -1, "!", "Hello world!", 12 }, // the end
        { 0, 0, ">", ">Hello world", 1 },
        { 6, 11, "there", "Hello there", 11 },
        { 5, -1, "", "Hello", 5 },
        { 3, 99, "p", "Help", 4 }, // clamped
    };
    for (const Case& c : cases) {
        richedit::RichText text;
        text.SetText("Hello world");
        text.SetSel(c.start, c.end);
        text.ReplaceSel(c.text);
        EXPECT_EQ(text.Text(), c.result) << c.text;
        EXPECT_EQ(text.GetSel(), std::make_pair(c.caret, c.caret)) << c.text;
    }
}

// Bold is set on "bold" (6 to 10). The "!" typed at the end takes the bold of the text before it.
// The next format's mask names bold and italic but switches on only italic, so "?" is italic and
// not bold. The three RTF checks show that "!" joined the bold run, that "?" has a run of its own,
// and that no run carries both.
TEST(RichText, FormatsApplyToTheSelectionOrToWhatIsTypedNext)
{
    richedit::RichText text;
    text.SetText("plain bold");
    text.SetSel(6, 10);
    text.SetSelectionCharFormat(Effects(CFM_BOLD, CFE_BOLD));
    text.SetSel(0, 5);
    EXPECT_FALSE(text.GetSelectionCharFormat().dwEffects & CFE_BOLD);
    text.SetSel(7, 8);
    EXPECT_TRUE(text.GetSelectionCharFormat().dwEffects & CFE_BOLD);
    // Typed after bold text: bold, until the caret is told otherwise.
    text.SetSel(-1, -1);
    text.ReplaceSel("!");
    text.SetSelectionCharFormat(Effects(CFM_BOLD | CFM_ITALIC, CFE_ITALIC));
    text.ReplaceSel("?");
    const std::string rtf = text.StreamOutRtf();
    EXPECT_NE(rtf.find("\\b bold!}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\i ?}"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\b\\i"), std::string::npos) << rtf;
}

// Walks the PATH entries split at ':'. Because the loop runs while at <= size, the last entry is
// also checked. An empty entry yields a candidate with no parent folder and is skipped. An empty
// string means no reader was found.
std::string FindReader()
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    for (std::size_t at = 0; at <= folders.size();) {
        std::size_t colon = folders.find(':', at);
        if (colon == std::string::npos)
            colon = folders.size();
        const auto candidate = std::filesystem::path(folders.substr(at, colon - at)) / "pandoc";
        if (!candidate.parent_path().empty() && std::filesystem::exists(candidate))
            return candidate.string();
        at = colon + 1;
    }
    return {};
}

// Writes the RTF to a temporary file and runs the reader on it with both paths in single quotes.
// Its error output is merged into the result, so a failed run shows up in the mismatch message.
// Trailing line breaks are stripped before the comparison.
std::string ReadBack(const std::string& reader, const std::string& rtf, const char* format)
{
    testkit::TempFolder folder("richedit");
    const std::filesystem::path file = folder.Path() / "out.rtf";
    std::ofstream(file, std::ios::binary) << rtf;
    const std::string command = "'" + reader + "' --wrap=none -f rtf -t " + format + " '" + file.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// Each add() moves the caret to the end and sets the format for typed text before inserting, so
// every run gets exactly the attributes its mask names. For example, "Italic" names bold and
// switches it off.
TEST(RichText, StreamOutIsReadBackToTheSameTextAndFormats)
{
    const std::string reader = FindReader();
    if (reader.empty())
        GTEST_SKIP() << "pandoc, the RTF reader this test checks against, is not installed";
    richedit::RichText text;
    auto add = [&](const char* run, const CHARFORMAT& format) {
        text.SetSel(-1, -1);
        text.SetSelectionCharFormat(format);
        text.ReplaceSel(run);
    };
    // yHeight 360 is written as \fs36, and RGB(200, 0, 0) becomes colour-table entry 1, which the
    // raw RTF checks at the end look for.
    CHARFORMAT face = Effects(CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_UNDERLINE, 0);
    std::strcpy(face.szFaceName, "Courier New");
    face.yHeight = 360;
    face.crTextColor = RGB(200, 0, 0);
    add("Bold", Effects(CFM_BOLD, CFE_BOLD));
    add("Italic", Effects(CFM_BOLD | CFM_ITALIC, CFE_ITALIC));
    add("Under", Effects(CFM_ITALIC | CFM_UNDERLINE, CFE_UNDERLINE));
    add("Red big", face);
    // The reader takes the character after a \uN? escape for its fallback as well, so the escape
    // ends its run here.
    add(" a\\b{c}d\ncaf\xC3\xA9 \xCE\xA9", Effects(CFM_UNDERLINE, 0));
    add(" end", Effects(CFM_BOLD, CFE_BOLD));
    const std::string html = ReadBack(reader, text.StreamOutRtf(), "html");
    EXPECT_NE(html.find("<strong>Bold</strong><em>Italic</em><u>Under</u>"), std::string::npos) << html;
    // In the reader's plain output, the "\n" inside the text comes back as a blank line between
    // paragraphs. The escaped backslash and braces come back as literal characters.
    EXPECT_EQ(ReadBack(reader, text.StreamOutRtf(), "plain"), "BoldItalicUnderRed big a\\b{c}d\n\ncaf\xC3\xA9 \xCE\xA9 end");
    // Sizes and faces the reader does not keep: they are written as the format says.
    const std::string rtf = text.StreamOutRtf();
    EXPECT_NE(rtf.find("{\\f1\\fnil\\fcharset0 Courier New;}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\red200\\green0\\blue0;"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\f1\\fs36\\cf1 Red big a"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("caf\\'e9 \\u937\\'3f}"), std::string::npos) << rtf;
}

} // namespace
