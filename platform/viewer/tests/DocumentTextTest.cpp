// Text of the documents the viewer shows: what survives of plain text, RTF and HTML, and that
// damaged or hostile inputs end cleanly within the text bound.

#include "platform/viewer/DocumentText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Views the string's bytes as the unsigned span the converters take; the span borrows the string's
// storage, so the string must outlive it, as it does here because each use ends within one
// expression.
std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// One parameterised case; `name` becomes the gtest case name through the lambda at the end of the
// instantiation, so each name must be unique and made of letters and digits only.
struct TextCase {
    const char* name;
    viewer::DocumentKind kind;
    std::string input;
    std::string expected;
};

class DocumentTextTest : public testing::TestWithParam<TextCase> { };

// The whole converted text is compared, so an extra or missing character, line end or trailing
// blank fails the case.
TEST_P(DocumentTextTest, ConvertsToShownText)
{
    EXPECT_EQ(viewer::TextOfDocument(GetParam().kind, Bytes(GetParam().input)), GetParam().expected);
}

using viewer::DocumentKind;

INSTANTIATE_TEST_SUITE_P(Documents, DocumentTextTest, testing::Values(TextCase { "CrLfAndLoneCr", DocumentKind::PlainText, "one\r\ntwo\rthree\n", "one\ntwo\nthree\n" }, TextCase { "ControlsBecomeBlanks", DocumentKind::PlainText, std::string("a\0b\x07"
                                                                                                                                                                                                                                                 "c\td",
                                                                                                                                                                                                                                         7),
                                                                                                                                                                             "a b c\td" },
                                                          TextCase { "Utf8BomDropped", DocumentKind::PlainText, "\xEF\xBB\xBFhi", "hi" }, TextCase { "Utf16LittleEndian", DocumentKind::PlainText, std::string("\xFF\xFEh\0i\0\r\0\n\0\xAC\x20", 12), "hi\n\xE2\x82\xAC" }, TextCase { "Utf16BigEndianLoneSurrogate", DocumentKind::PlainText, std::string("\xFE\xFF\xD8\x00\x00x", 6), "\xEF\xBF\xBDx" }, TextCase { "RtfParagraphsAndEscapes", DocumentKind::Rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs20 Caf\\'e9 \\{x\\}\\par\r\nNext\\tab line}", "Caf\xC3\xA9 {x}\nNext\tline" }, TextCase { "RtfIgnorableAndUnicode", DocumentKind::Rtf, "{\\rtf1{\\*\\generator Writer;}\\uc1\\u8364?5 \\u-3913?\\ldblquote q\\rdblquote}", "\xE2\x82\xAC"
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                "5 \xEF\x82\xB7\xE2\x80\x9Cq\xE2\x80\x9D" },
                                                          TextCase { "RtfPictureHidden", DocumentKind::Rtf, "{\\rtf1 a{\\pict\\wmetafile8 0102ff}b}", "ab" }, TextCase { "RtfBinaryDataSkipped", DocumentKind::Rtf, "{\\rtf1 a\\bin5 \\}{xyb}", "ab" }, TextCase { "NotRtfShownAsText", DocumentKind::Rtf, "plain words", "plain words" }, TextCase { "HtmlTagsEntitiesBlocks", DocumentKind::Html, "<html><head><title>T</title><style>p{color:red}</style><script>if (a<b) x();</script></head>"
                                                                                                                                                                                                                                                                                                                                                                                                    "<body><h1>Head &amp; Title</h1><p>One&nbsp;two   three<br>four &#65;&#x42; &lt;tag&gt; &bogus;</p>"
                                                                                                                                                                                                                                                                                                                                                                                                    "<!-- hidden <p>no</p> --><% server %></body></html>",
                                                                                                                                                                                                                                                                                                                                               "T\nHead & Title\nOne\xC2\xA0two three\nfour AB <tag> &bogus;" },
                                                          TextCase { "HtmlPreKeepsLines", DocumentKind::Html, "<pre>a\n  b</pre>c", "a\n  b\nc" }, TextCase { "HtmlQuotedGreaterThan", DocumentKind::Html, "<a title=\"x>y\">link</a> 1 < 2", "link 1 < 2" }, TextCase { "HtmlBadNumericEntity", DocumentKind::Html, "&#0;&#xD800;&#99999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" }),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// The bound checked here is kMaxDocumentText plus 4, slack for one multi-byte character written at
// the limit.
TEST(DocumentText, HostileInputsEndWithinTheBound)
{
    const std::vector<std::string> inputs {
        "{\\rtf1" + std::string(200000, '{') + "deep",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'z",
        "{\\rtf1 \\u",
        "{\\rtf1 \\u99999999999 x",
        "{\\rtf1 \\",
        "{\\rtf1 " + std::string(100000, '}'),
        "<!--" + std::string(1000, '-'),
        "<script>" + std::string(1000, '<'),
        "&#x" + std::string(100, 'f'),
        "<" + std::string(100000, 'a'),
    };
    for (const auto& input : inputs) {
        // Every input goes through all three converters, so an RTF-shaped input must also end
        // cleanly on the HTML and plain-text paths.
        for (auto kind : { DocumentKind::Rtf, DocumentKind::Html, DocumentKind::PlainText })
            EXPECT_LE(viewer::TextOfDocument(kind, Bytes(input)).size(), viewer::kMaxDocumentText + 4);
    }
    // Three times the bound of single-byte 'x' leaves no character to straddle the limit, so plain
    // text is cut at exactly kMaxDocumentText, not merely at most.
    const std::string huge(3 * viewer::kMaxDocumentText, 'x');
    EXPECT_EQ(viewer::TextFromPlain(Bytes(huge)).size(), viewer::kMaxDocumentText);
}

TEST(DocumentText, KindsByExtension)
{
    struct Case {
        const char* path;
        std::optional<DocumentKind> kind;
    };
    // Matching ignores case (".TXT", ".Html"), looks only at the last path component
    // ("C:\\dir.txt\\file" has no extension), and gives no kind for a name without an extension,
    // an unknown one, or an empty path.
    const Case cases[] {
        { "C:\\a\\readme.TXT", DocumentKind::PlainText },
        { "x.rtf", DocumentKind::Rtf },
        { "page.Html", DocumentKind::Html },
        { "main.cpp", DocumentKind::SourceCode },
        { "letter.doc", std::nullopt },
        { "photo.jpg", std::nullopt },
        { "README", std::nullopt },
        { "C:\\dir.txt\\file", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewer::KindOfPath(c.path), c.kind) << c.path;
    // Each extension the viewer lists as viewable must map back to a kind after a one-letter name,
    // keeping that list and KindOfPath in step.
    for (auto extension : viewer::ViewableExtensions())
        EXPECT_TRUE(viewer::KindOfPath(std::string("f") + std::string(extension))) << extension;
}

} // namespace
