#include "zolt/building/LabelFit.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide, so a 60-pixel column holds six.
int TenEach(std::string_view text)
{
    int characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80 ? 1 : 0;
    return characters * 10;
}

TEST(LabelFit, FitsBreaksAndShortens)
{
    struct Case {
        const char* name;
        int width;
        const char* label;
    };
    const Case cases[] = {
        { "a.txt", 60, "a.txt" }, // fits on one line
        { "abcdef", 60, "abcdef" }, // exactly the width
        { "abcd.txt", 60, "abcd\r\n.txt" }, // broken before the extension's dot
        { "abc.defgh", 60, "abc\r\n.defgh" }, // the rest, dot first, fits the second line
        { "abcdefg", 60, "abcdef\r\ng" }, // no dot: broken where the line is full
        { "abcdefgh.t", 60, "abcdef\r\ngh.t" }, // the dot lies beyond the first line
        { ".abcdefg", 60, ".abcde\r\nfg" }, // a dot in first place is no extension
        { "abcdefghijklmnop.txt", 80, "abcdefgh\r\nij...txt" }, // still too long: "..." and the extension
        { "Quarterly.report.docx", 80, "Quarterl\r\ny...docx" }, // the last dot's extension
        { "abcdefghijklmnop", 60, "abcdef\r\nghi..." }, // no dot at all: just "..."
        { "abcdefghij.longext", 60, "abcdef\r\n...longext" }, // the ending alone fills the line
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoltFitLabel(c.name, c.width, TenEach), c.label) << c.name;
}

TEST(LabelFit, NeverCutsInsideACharacter)
{
    // Seven two-byte characters: the break falls between the sixth and the seventh.
    EXPECT_EQ(zoltFitLabel("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 60, TenEach),
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\r\n\xC3\xA9");
}

} // namespace
