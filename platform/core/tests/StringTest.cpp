/*
 * Tests CString search and slicing with out-of-range positions, ASCII-only case changes and
 * ordering, in-place edits that return new lengths or counts, printf-style formatting of any
 * length, and direct buffer access through GetBuffer and ReleaseBuffer. The last test assigns
 * every prefix up to 40 characters over longer existing text.
 */
#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CString, PartsAndSearch)
{
    CString s("C:\\Windows\\System");
    EXPECT_EQ(s.GetLength(), 17);
    EXPECT_EQ(s.Find('\\'), 2);
    EXPECT_EQ(s.Find('\\', 3), 10);
    // Starting the search at the length finds nothing and returns -1.
    EXPECT_EQ(s.Find('\\', 17), -1);
    EXPECT_EQ(s.ReverseFind('\\'), 10);
    EXPECT_EQ(s.Find("System"), 11);
    // "Win" starts at 3, so a search from 4 misses it.
    EXPECT_EQ(s.Find("Win", 4), -1);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.FindOneOf(":/"), 1);
    EXPECT_EQ(s.Left(3), "C:\\");
    EXPECT_EQ(s.Mid(3, 7), "Windows");
    EXPECT_EQ(s.Mid(11), "System");
    EXPECT_EQ(s.Right(6), "System");
    // Out-of-range arguments are clamped, never read outside the text.
    EXPECT_EQ(s.Mid(40), "");
    // Mid(-3, 2) starts from 0 and gives "C:", and Mid(15, 100) keeps only the last two
    // characters.
    EXPECT_EQ(s.Mid(-3, 2), "C:");
    EXPECT_EQ(s.Mid(15, 100), "em");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(100), s);
    EXPECT_EQ(s.Right(100), s);
    EXPECT_EQ(s.GetAt(100), '\0');
    // SpanIncluding takes the leading run of characters in the set, and SpanExcluding takes the
    // run before the first character in the set.
    EXPECT_EQ(s.SpanIncluding("C:"), "C:");
    EXPECT_EQ(s.SpanExcluding("\\"), "C:");
}

TEST(CString, CaseAndComparison)
{
    CString s("Read Me.TXT");
    s.MakeLower();
    EXPECT_EQ(s, "read me.txt");
    s.MakeUpper();
    EXPECT_EQ(s, "READ ME.TXT");
    // Only ASCII letters change; UTF-8 bytes stay as they are.
    CString utf8("\xc3\xa9t\xc3\xa9");
    utf8.MakeUpper();
    EXPECT_EQ(utf8, "\xc3\xa9T\xc3\xa9");

    struct CompareCase {
        const char* a;
        const char* b;
        int exact;
        int noCase;
    };
    const CompareCase cases[] = {
        { "abc", "abc", 0, 0 }, { "abc", "ABC", 1, 0 }, { "ABC", "abd", -1, -1 },
        { "abc", "ab", 1, 1 }, { "", "a", -1, -1 }, { "Zeta", "alpha", -1, 1 },
        { "a_b", "A[B", 1, 1 }, // '_' (0x5F) after '[' (0x5B): no-case compares lower-case letters
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // Results are exactly -1, 0 or 1. "Zeta" sorts before "alpha" exactly because 'Z' is below
        // 'a', but after it ignoring case.
        EXPECT_EQ(CString(c.a).Compare(c.b), c.exact);
        EXPECT_EQ(CString(c.a).CompareNoCase(c.b), c.noCase);
    }
    EXPECT_TRUE(CString("b") > CString("a"));
    EXPECT_TRUE(CString("a") == "a");
    EXPECT_TRUE("a" == CString("a"));
    EXPECT_FALSE(CString("a") == CString("A"));
}

TEST(CString, ChangingInPlace)
{
    CString s("a.b.c");
    // Replace returns the number of replacements.
    EXPECT_EQ(s.Replace('.', '\\'), 2);
    EXPECT_EQ(s, "a\\b\\c");
    CString t("one two one");
    EXPECT_EQ(t.Replace("one", "three"), 2);
    EXPECT_EQ(t, "three two three");
    // An empty search string replaces nothing.
    EXPECT_EQ(t.Replace("", "x"), 0);
    EXPECT_EQ(t.Replace("three ", ""), 1);
    EXPECT_EQ(t, "two three");
    CString overlap("aaa");
    // Matches do not overlap: "aa" at 0 is replaced and the last "a" stays, giving "ba".
    EXPECT_EQ(overlap.Replace("aa", "b"), 1);
    EXPECT_EQ(overlap, "ba");

    CString padded("  \t text \r\n");
    // With no argument, trimming removes spaces, tabs, CR and LF.
    padded.TrimLeft();
    EXPECT_EQ(padded, "text \r\n");
    padded.TrimRight();
    EXPECT_EQ(padded, "text");
    CString slashes("\\\\path\\\\");
    slashes.TrimRight('\\');
    EXPECT_EQ(slashes, "\\\\path");
    slashes.TrimLeft("\\");
    EXPECT_EQ(slashes, "path");
    CString all("xxx");
    all.TrimRight("x");
    // Trimming every character leaves an empty string.
    EXPECT_EQ(all, "");

    CString edit("abcdef");
    // Delete returns the new length: removing "bc" leaves "adef", 4, and Delete(3, 10) then
    // removes only "f".
    EXPECT_EQ(edit.Delete(1, 2), 4);
    EXPECT_EQ(edit, "adef");
    EXPECT_EQ(edit.Delete(3, 10), 3);
    EXPECT_EQ(edit.Insert(1, "XY"), 5);
    EXPECT_EQ(edit, "aXYde");
    // An index past the end appends.
    EXPECT_EQ(edit.Insert(100, '!'), 6);
    EXPECT_EQ(edit, "aXYde!");
    EXPECT_EQ(edit.Remove('X'), 1);
    EXPECT_EQ(edit, "aYde!");
}

TEST(CString, FormatAndConcatenation)
{
    CString s;
    s.Format("%d object(s) selected  %.1f KB", 3, 12.25);
    // 12.25 prints as 12.2 under %.1f.
    EXPECT_EQ(s, "3 object(s) selected  12.2 KB");
    s.Format("%08x", 26u);
    EXPECT_EQ(s, "0000001a");
    // Longer than any fixed buffer.
    std::string big(5000, 'q');
    s.Format("<%s>", big.c_str());
    // 5000 q characters plus the two brackets make 5002.
    EXPECT_EQ(s.GetLength(), 5002);
    s.AppendFormat("%c", '!');
    EXPECT_EQ(s.Right(2), ">!");
    CString name("QUIB");
    EXPECT_EQ(name + "_" + CString("MAIN") + '1', "QUIB_MAIN1");
    // A char on either side of a CString concatenates.
    EXPECT_EQ('[' + name + ']', "[QUIB]");
    // A null pointer gives an empty string.
    CString fromNull(static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
}

TEST(CString, GetBufferAndReleaseBuffer)
{
    CString s("old");
    // GetBuffer gives writable room for at least 260 characters, and ReleaseBuffer with no length
    // measures up to the first zero.
    char* p = s.GetBuffer(260);
    std::strcpy(p, "C:\\Program Files");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "C:\\Program Files");
    EXPECT_EQ(s.GetLength(), 16);

    p = s.GetBuffer(10);
    p[2] = '\0';
    s.ReleaseBuffer(5); // an explicit length keeps the bytes, zero included
    EXPECT_EQ(s.GetLength(), 5);
    s.ReleaseBuffer(); // -1: up to the first zero byte
    EXPECT_EQ(s, "C:");

    // GetBufferSetLength sets the length to 3 at once, so p[2] is the new third character.
    p = s.GetBufferSetLength(3);
    p[2] = 'x';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "C:x");
}

TEST(CString, AssignEveryShortLength)
{
    const std::string source = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    // n runs from 0 to 40 inclusive, so the empty and full-length assignments are both covered,
    // each over a longer old value.
    for (size_t n = 0; n <= source.size(); ++n) {
        CString s("previous text that is longer than the new one");
        s = std::string_view(source.data(), n);
        EXPECT_EQ(s.str(), source.substr(0, n));
    }
}
