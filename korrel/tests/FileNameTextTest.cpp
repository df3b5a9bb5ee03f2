// How the file pane shows a name: escaped where it cannot be printed, and split over two lines.
#include "korrel/display/ShownName.h"
#include "korrel/panes/file/FileNameText.h"

#include "platform/gdi/Cdc.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"

#include <gtest/gtest.h>

namespace {

// Six pixels a character (not a byte), so the cases read as character counts.
int SixPixelsACharacter(std::string_view text)
{
    int characters = 0;
    for (char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters * 6;
}

TEST(FileNameSplit, TenCharactersFitAndTheBreakFollowsTheLastDotOnlyWithinThem)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        { "letter.doc", "letter.doc" }, // exactly fits
        { "memo.text.backup", "memo.text\n.backup" }, // the last dot lies within the part that fits
        { "report.final.txt", "report.fin\nal.txt" }, // it lies beyond: break at the first that does not fit
        { ".verylongconfig", ".verylongc\nonfig" }, // a leading dot is no place to break
        { "abcdefghijklmnopqrstuvwxyz.txt", "abcdefghij\nklmn...txt" }, // second line cut, extension kept
        { "abcdefghijklmnopqrstuvwxyz", "abcdefghij\nklmnopq..." }, // no extension: "..." alone
        { "abcdefghij.klmnopqrstu", "abcdefghij\n.klmnop..." }, // a line shorter than its own tail stays readable
        { "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",
            "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\n\xC3\xA4\xC3\xA4" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(korrel::SplitFileName(c.name, 60, SixPixelsACharacter), c.shown) << c.name;
}

TEST(FileNameSplit, WithThePaneFontEachLineFitsItsRoom)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
    HGDIOBJ old = SelectObject(dc, font.GetSafeHandle());
    const korrel::TextWidthFn width = [dc](std::string_view text) {
        SIZE size {};
        GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    const std::string name = "Quarterly figures for the board meeting.xlsx";
    for (int room : { 90, 120, 160 }) {
        const std::string shown = korrel::SplitFileName(name, room, width);
        const auto cut = shown.find('\n');
        ASSERT_NE(cut, std::string::npos) << room;
        EXPECT_LE(width(shown.substr(0, cut)), room);
        EXPECT_LE(width(shown.substr(cut + 1)), room);
        EXPECT_TRUE(shown.ends_with("xlsx")) << shown;
        EXPECT_TRUE(name.starts_with(shown.substr(0, cut))) << shown;
    }
    EXPECT_EQ(korrel::SplitFileName("a.txt", 90, width), "a.txt");
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(ShownName, WhatCannotBePrintedIsEscapedAndNothingIsDropped)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        { "plain.txt", "plain.txt" },
        { "caf\xC3\xA9.txt", "caf\xC3\xA9.txt" },
        { "bad\xFF.txt", "bad\\xFF.txt" }, // no UTF-8
        { "cut\xC3", "cut\\xC3" }, // a character's bytes cut short
        { "a\xEF\x81\x9C"
          "b",
            "a\\b" }, // the drive table's stand-in for a host backslash: text, shown as itself
        { "say \xEF\x80\xA2hi\xEF\x80\xA2", "say \"hi\"" }, // a host double quote
        { "bell\xEF\x80\x87", "bell\\x07" }, // a control character is no text
        { "x\xEF\x80\x80\xEF\x81\x9C", "x\xEF\x81\x9C" }, // behind the escape: the host's own character
    };
    for (const auto& c : cases)
        EXPECT_EQ(korrel::ShownName(c.name), c.shown) << c.name;
}

} // namespace
