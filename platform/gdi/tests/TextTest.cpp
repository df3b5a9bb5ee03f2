/*
 * Exercises text drawing and measuring in the gdi layer on a 400 by 200, 32-bit top-down bitmap
 * selected into a memory DC, using a regular sans font with a 14-pixel em. SetUp creates and
 * selects the bitmap and font, and TearDown reselects the originals before deleting them; when no
 * font file is found for the face, every test is skipped. Helper methods measure strings with
 * GetTextExtentPoint32, read the line height from GetTextMetrics and scan pixels for anything not
 * white. The tests then judge metrics, face-to-file lookup, text decoding, TextOut, DrawText
 * wrapping, clipping, ellipses and fallback glyphs by where ink lands.
 */
#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class TextTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means there is no file for the face. Skipping here leaves dc null, which
        // TearDown checks before releasing anything.
        if (gdi::FontFileFor("Arial", false, false).empty())
            GTEST_SKIP() << "fonts-liberation2 is not installed";
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info {};
        // The negative height makes the bitmap top-down, so row 0 is the top of the image and the
        // y coordinates the tests pass count downward.
        info.bmiHeader = { sizeof(BITMAPINFOHEADER), 400, -200, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        // The previously selected objects are kept so TearDown can put them back, since a GDI
        // object should not be deleted while it is selected into a DC.
        oldBitmap = SelectObject(dc, bitmap);
        // A negative height asks for a 14-pixel character (em) height rather than a 14-pixel cell.
        font = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH, "Arial");
        oldFont = SelectObject(dc, font);
    }
    void TearDown() override
    {
        if (dc == nullptr)
            return;
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(font);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Returns only the horizontal extent; an empty string gives 0.
    int Width(const char* text)
    {
        SIZE size {};
        GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
        return size.cx;
    }
    int LineHeight()
    {
        TEXTMETRIC tm {};
        GetTextMetrics(dc, &tm);
        return tm.tmHeight;
    }
    // Scans the half-open rectangle, with left and top included and right and bottom excluded. Any
    // pixel other than pure white counts as ink, whatever its colour.
    bool AnyInk(const RECT& r)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255))
                    return true;
        return false;
    }
    void Clear()
    {
        // Resets the whole bitmap to white so AnyInk sees only what the next drawing call adds.
        RECT all { 0, 0, 400, 200 };
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    HDC dc { nullptr };
    HBITMAP bitmap { nullptr };
    HFONT font { nullptr };
    HGDIOBJ oldBitmap { nullptr }, oldFont { nullptr };
};

TEST_F(TextTest, HeightsFollowTheFontFilesMetrics)
{
    // Negative heights are the character (em) height; positive ones the whole cell.
    TEXTMETRIC tm {};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16); // 14 px em: ascent 13 + descent 3 with the sans face's metrics
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // A positive height of 32 asks for the whole cell, so tmHeight is exactly 32.
    // tmInternalLeading, the cell height less the em height, is then above zero.
    HFONT cell = CreateFont(32, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, cell);
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 32);
    EXPECT_GT(tm.tmInternalLeading, 0);
    // The fixture's font is reselected before cell is deleted, since a selected font should not be
    // deleted.
    SelectObject(dc, font);
    DeleteObject(cell);
    // Widths add up glyph by glyph, and bold is wider.
    EXPECT_EQ(Width("ab"), Width("a") + Width("b"));
    EXPECT_GT(Width("Mississippi"), Width("Miss"));
    HFONT bold = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, bold);
    const int boldWidth = Width("Mississippi");
    SelectObject(dc, font);
    DeleteObject(bold);
    EXPECT_GT(boldWidth, Width("Mississippi"));
    EXPECT_EQ(Width(""), 0);
}

// Lookup ignores case, so bold "arial" finds the bold file, and an unknown face falls back to the
// regular sans file. Each case checks only that the returned path contains the expected file stem.
TEST_F(TextTest, FaceNamesMapToTheStandInFiles)
{
    struct Case {
        const char* face;
        bool bold;
        const char* file;
    } cases[] = { { "Arial", false, "LiberationSans-Regular" }, { "arial", true, "LiberationSans-Bold" },
        { "Times New Roman", false, "LiberationSerif-Regular" }, { "Courier New", false, "LiberationMono-Regular" },
        { "Symbol", false, "DejaVuSans" }, { "MS Sans Serif", false, "LiberationSans-Regular" },
        { "No Such Face", false, "LiberationSans-Regular" } };
    for (const Case& c : cases)
        EXPECT_NE(gdi::FontFileFor(c.face, c.bold, false).find(c.file), std::string::npos) << c.face;
}

// A valid UTF-8 sequence is read as UTF-8, and a byte that does not start one is read as a
// single-byte ANSI character. The same character therefore measures the same width whichever way
// it is encoded.
TEST_F(TextTest, AnsiBytesAndUtf8BothReadAsCharacters)
{
    EXPECT_EQ(gdi::DecodeText("\x99"), std::u32string(U"\u2122"));
    EXPECT_EQ(gdi::DecodeText("\xE2\x84\xA2"), std::u32string(U"\u2122"));
    EXPECT_EQ(gdi::DecodeText("caf\xE9"), std::u32string(U"caf\u00E9"));
    EXPECT_EQ(Width("QUIB Zolt\x99"), Width("QUIB Zolt\xE2\x84\xA2"));
}

// TRANSPARENT mode leaves the background untouched. More than 20 red pixels must fall inside the
// measured cell, and nothing may appear from one pixel right of the text's width up to x 100.
TEST_F(TextTest, TextOutDrawsInTheTextColourAndOpaqueModeFillsTheCell)
{
    Clear();
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(dc, 10, 10, "Hello", 5));
    int red = 0;
    for (int y = 10; y < 10 + LineHeight(); ++y)
        for (int x = 10; x < 10 + Width("Hello"); ++x)
            red += GetPixel(dc, x, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 20);
    EXPECT_FALSE(AnyInk({ 10 + Width("Hello") + 1, 10, 100, 40 }));
    // In OPAQUE mode the character cell is filled with the background colour, so even the cell's
    // top-left pixel, (10, 50), is blue.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    TextOut(dc, 10, 50, "Hi", 2);
    EXPECT_EQ(GetPixel(dc, 10, 50), RGB(0, 0, 255));
    // Centred alignment puts the middle of the text at x.
    Clear();
    SetBkMode(dc, TRANSPARENT);
    // With TA_CENTER the text spans about 200 - w/2 to 200 + w/2, where w is the width of "WWWW".
    // The checks expect no ink more than a pixel left of that span and some ink in its left half.
    // Alignment goes back to TA_LEFT right after, so later calls start from the left again.
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOut(dc, 200, 100, "WWWW", 4);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    EXPECT_FALSE(AnyInk({ 0, 100, 200 - Width("WWWW") / 2 - 1, 120 }));
    EXPECT_TRUE(AnyInk({ 200 - Width("WWWW") / 2, 100, 200, 120 }));
    // ETO_CLIPPED keeps ink inside the rectangle.
    Clear();
    // Eight Ms are far wider than this 10-pixel clip, so without clipping the ink would reach past
    // x 20.
    RECT clip { 10, 150, 20, 170 };
    ExtTextOut(dc, 10, 150, ETO_CLIPPED, &clip, "MMMMMMMM", 8, nullptr);
    EXPECT_TRUE(AnyInk(clip));
    EXPECT_FALSE(AnyInk({ 20, 150, 120, 170 }));
}

// A lines value of 0 marks a case whose count is not fixed; the test checks a lower bound for it
// instead.
struct WrapCase {
    const char* text;
    int widthInMs; // box width in widths of "M"
    UINT format;
    int lines;
};

// With DT_CALCRECT, DrawText returns the text height without drawing and moves r's edges to fit
// the text; the height must be a whole number of line heights. The second case breaks at "\n",
// "\r\n" and a lone "\r" for four lines, DT_SINGLELINE ignores such breaks, and an empty string
// still measures one line.
TEST_F(TextTest, DrawTextBreaksLinesAsAskedAndMeasures)
{
    const int m = Width("M");
    const WrapCase cases[] = {
        { "one two three four", 100, DT_WORDBREAK, 1 },
        { "first\nsecond\r\nthird\rfourth", 100, 0, 4 },
        { "first\nsecond", 100, DT_SINGLELINE, 1 },
        { "abcdefghijklmnopqrstuvwxyz", 4, DT_WORDBREAK, 0 }, // a long word breaks between letters
        { "", 10, DT_WORDBREAK, 1 },
    };
    for (const WrapCase& c : cases) {
        RECT r { 0, 0, c.widthInMs * m, 1000 };
        const int height = DrawText(dc, c.text, -1, &r, c.format | DT_CALCRECT);
        const int lines = height / LineHeight();
        EXPECT_EQ(height % LineHeight(), 0) << c.text;
        if (c.lines > 0) {
            EXPECT_EQ(lines, c.lines) << c.text;
        } else {
            // Broken between letters: every line full but the last.
            EXPECT_GE(lines, Width(c.text) / (c.widthInMs * m)) << c.text;
        }
        // The measured right edge never exceeds the box, even where a word had to be split.
        EXPECT_LE(r.right, c.widthInMs * m) << c.text;
    }
    // Greedy breaking: as many words on a line as fit.
    const int box = Width("one two") + 1;
    // The box is one pixel wider than "one two", so greedy breaking gives "one two", "three" and
    // "four" on three lines, and the widest line sets r.right.
    RECT r { 0, 0, box, 1000 };
    EXPECT_EQ(DrawText(dc, "one two three four", -1, &r, DT_WORDBREAK | DT_CALCRECT), 3 * LineHeight());
    EXPECT_EQ(r.right, Width("one two"));
    // Single line: the rectangle grows to the text.
    RECT s { 5, 5, 6, 6 };
    // With DT_SINGLELINE and DT_CALCRECT the rectangle keeps its top-left corner at (5, 5). Its
    // right and bottom edges move out to the text's width and one line height.
    DrawText(dc, "wide text", -1, &s, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(s.right, 5 + Width("wide text"));
    EXPECT_EQ(s.bottom, 5 + LineHeight());
    // Prefix: "&" underlines and disappears, "&&" shows one.
    RECT p { 0, 0, 400, 100 };
    // The single "&" is dropped and "&&" becomes one "&", so the width equals that of "File &
    // Edit". DT_NOPREFIX measures the text exactly as given.
    DrawText(dc, "&File && Edit", -1, &p, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(p.right, Width("File & Edit"));
    RECT q { 0, 0, 400, 100 };
    DrawText(dc, "&File", -1, &q, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(q.right, Width("&File"));
}

// The rectangle is 200 by 40 with its middle at x 200. With the 16-pixel line asserted earlier for
// this font, the text top is 20 + (40 - 16) / 2 = 32, and the return value is 32 - 20 + 16 = 28.
// The AnyInk checks allow a pixel or two of slack on each side of the centred text.
TEST_F(TextTest, DrawTextCentresAndClips)
{
    Clear();
    SetBkMode(dc, TRANSPARENT);
    RECT r { 100, 20, 300, 60 };
    const int result = DrawText(dc, "Mid", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const int w = Width("Mid");
    const int top = 20 + (40 - LineHeight()) / 2;
    EXPECT_EQ(result, top - 20 + LineHeight());
    EXPECT_FALSE(AnyInk({ 100, 20, 200 - w / 2 - 1, 60 }));
    EXPECT_FALSE(AnyInk({ 200 + w / 2 + 2, 20, 300, 60 }));
    EXPECT_TRUE(AnyInk({ 200 - w / 2 - 1, top, 200 + w / 2 + 2, top + LineHeight() }));
    // Text is clipped to the rectangle unless DT_NOCLIP.
    Clear();
    // The rectangle is 20 pixels wide, far narrower than eight Ws. The second call draws over the
    // first without clearing, so any ink right of x 30 comes from DT_NOCLIP.
    RECT small { 10, 100, 30, 120 };
    DrawText(dc, "WWWWWWWW", -1, &small, DT_SINGLELINE);
    EXPECT_FALSE(AnyInk({ 30, 100, 200, 130 }));
    DrawText(dc, "WWWWWWWW", -1, &small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_TRUE(AnyInk({ 30, 100, 200, 130 }));
}

TEST_F(TextTest, EllipsesShortenToTheBoxAndModifyStringStaysInTheBuffer)
{
    // The box fits "A long file name", so the first two texts must be shortened with "...", while
    // "short" fits as it is.
    const int box = Width("A long file name");
    struct Case {
        const char* text;
        UINT format;
        const char* shown;
    } cases[] = {
        { "A long file name that goes on", DT_END_ELLIPSIS, nullptr },
        { "C:\\Program Files\\Tarvik\\Common Files\\report.txt", DT_PATH_ELLIPSIS, nullptr },
        { "short", DT_END_ELLIPSIS, "short" },
    };
    for (const Case& c : cases) {
        char buffer[128];
        // The buffer is filled with '#' before the copy, so buffer[length] is the terminator and
        // buffer[length + 1] stays '#' unless DrawText writes beyond the string.
        std::memset(buffer, '#', sizeof(buffer));
        std::strcpy(buffer, c.text);
        const std::size_t length = std::strlen(c.text);
        RECT r { 0, 0, box, 50 };
        DrawText(dc, buffer, -1, &r, DT_SINGLELINE | c.format | DT_MODIFYSTRING);
        EXPECT_LE(Width(buffer), box) << c.text;
        if (c.shown)
            EXPECT_STREQ(buffer, c.shown);
        else
            EXPECT_NE(std::string(buffer).find("..."), std::string::npos) << buffer;
        EXPECT_EQ(buffer[length + 1], '#') << "wrote past the caller's string";
    }
    // The path keeps its last part.
    char path[] = "C:\\Program Files\\Tarvik\\Common Files\\report.txt";
    // The box is the width of a short form that keeps the drive and the file name. rfind checks
    // that "\\report.txt", eleven characters, ends the result, and find checks that "C:\\" still
    // starts it.
    RECT r { 0, 0, Width("C:\\Prog...\\report.txt"), 50 };
    DrawText(dc, path, -1, &r, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(std::string(path).rfind("\\report.txt"), std::strlen(path) - 11) << path;
    EXPECT_EQ(std::string(path).find("C:\\"), 0u) << path;
    // A shortened text longer than the one given (a very narrow box: "..." for "ab") is cut to fit
    // the caller's characters.
    char tiny[4] = { 'a', 'b', '#', '#' };
    RECT narrow { 0, 0, 1, 50 };
    // tiny has no terminator and a length of 2 is passed, so the three-character ellipsis has only
    // two characters of room. Bytes 2 and 3 must stay '#'.
    DrawText(dc, tiny, 2, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(tiny[2], '#');
    EXPECT_EQ(tiny[3], '#');
}

// The ink of a text drawn at (10, 10), as rows of '#' and '.'.
std::string InkOf(HDC dc, const char* text, int width, int height)
{
    // Clears to white, draws the text in black at (10, 10), then records the width by height block
    // there, one string row per pixel row. Equal strings therefore mean identical pixel coverage.
    RECT all { 0, 0, 400, 200 };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, 10, 10, text, static_cast<int>(std::strlen(text)));
    std::string ink;
    for (int y = 10; y < 10 + height; ++y, ink += '\n')
        for (int x = 10; x < 10 + width; ++x)
            ink += GetPixel(dc, x, y) != RGB(255, 255, 255) ? '#' : '.';
    return ink;
}

// Characters Arial's stand-in lacks come from other installed faces: two different characters
// draw two different glyphs, where the face alone would draw the same empty box for both.
TEST_F(TextTest, CharactersTheFaceLacksAreDrawnFromAnotherInstalledFace)
{
    // Each pair holds two different characters from one script, given as UTF-8 bytes.
    struct Case {
        const char* script;
        const char* first;
        const char* second;
    } cases[] = {
        { "Chinese", "\xE4\xB8\xAD", "\xE6\x96\x87" }, // U+4E2D, U+6587
        { "Arabic", "\xD8\xB9", "\xD8\xB1" }, // U+0639, U+0631
        { "emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x8E" }, // U+1F600, U+1F60E
        { "symbols", "\xE2\x98\x80", "\xE2\x9C\x93" }, // U+2600, U+2713
    };
    for (const Case& c : cases) {
        // The wider of the two advances is scanned so neither glyph is cut off. A width above 3
        // shows the characters got a real advance.
        const int width = std::max(Width(c.first), Width(c.second));
        EXPECT_GT(width, 3) << c.script;
        const std::string first = InkOf(dc, c.first, width, LineHeight());
        const std::string second = InkOf(dc, c.second, width, LineHeight());
        // The first glyph must leave ink, and the two pictures must differ.
        EXPECT_NE(first.find('#'), std::string::npos) << c.script;
        EXPECT_NE(first, second) << c.script << ": the same box for both\n"
                                 << first;
    }
}

} // namespace
