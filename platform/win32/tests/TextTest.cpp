/*
 * Tests the text and global-memory layer: comparing and copying strings, converting multibyte text
 * to UTF-16 and back, and moveable and fixed global blocks with their lock counts. Conversions are
 * checked both ways, including how a too-small buffer, invalid bytes and a lone surrogate are
 * reported or replaced.
 */
#include "platform/win32/Errors.h"
#include "platform/win32/Memory.h"
#include "platform/win32/Text.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Reduces a comparison result to -1, 0 or 1, because the cases below care only about the sign.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(Text, ComparisonsFoldAsciiOnly)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        { "Scrapyard", "SCRAPYARD", 0 },
        { "a.txt", "B.txt", -1 },
        { "abc", "ab", 1 },
        { "caf\xC3\xA9", "CAF\xC3\xA9", 0 },
        { "caf\xC3\xA9", "CAF\xC3\x89", 1 },
        { "", "", 0 },
    };
    // Only ASCII letters fold. In the fourth case the non-ASCII bytes are identical and compare
    // equal. In the fifth they differ (0xA9 against 0x89) and are compared as they stand, which
    // gives 1.
    for (const auto& c : cases)
        EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    EXPECT_NE(lstrcmp("a", "A"), 0);
    EXPECT_EQ(lstrlen("four"), 4);
    char buffer[4];
    // With a four-byte buffer, lstrcpyn copies three characters and the terminator.
    EXPECT_STREQ(lstrcpyn(buffer, "truncate", sizeof buffer), "tru");
}

TEST(Text, Utf8AndUtf16ConvertBothWays)
{
    const char* text = "C:\\Caf\xC3\xA9\\\xF0\x9F\x98\x80.txt"; // e acute and an emoji (a surrogate pair)
    int needed = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, nullptr, 0);
    // 15 units: seven up to the accented letter, the backslash, two for the surrogate pair, four
    // for ".txt" and the terminator at index 14.
    EXPECT_EQ(needed, 15);
    WCHAR wide[32];
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, 32), 15);
    EXPECT_EQ(wide[6], u'\u00E9');
    EXPECT_EQ(wide[8], 0xD83D);
    EXPECT_EQ(wide[9], 0xDE00);
    EXPECT_EQ(wide[14], 0);
    // A ten-unit buffer cannot hold the 15 units, so the call returns 0 and not a truncated count.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, 10), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    char back[32];
    // 17 text bytes plus the terminator.
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, sizeof back, nullptr, nullptr),
        static_cast<int>(std::strlen(text)) + 1);
    EXPECT_STREQ(back, text);

    const char bad[] = "a\xFF"
                       "b\xC3";
    // Without MB_ERR_INVALID_CHARS, each bad byte becomes U+FFFD: the stray 0xFF and the lead byte
    // left unfinished at the end. So four bytes still give four units.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, bad, 4, wide, 32), 4);
    EXPECT_EQ(wide[1], 0xFFFD);
    EXPECT_EQ(wide[3], 0xFFFD);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bad, 4, wide, 32), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    const WCHAR lone[] = { u'a', 0xD800, u'b', 0 };
    BOOL replaced = FALSE;
    // The lone high surrogate becomes a three-byte replacement, so 1 + 3 + 1 + terminator gives 6,
    // and replaced reports the substitution.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, lone, -1, back, sizeof back, nullptr, &replaced), 6);
    EXPECT_STREQ(back, "a\xEF\xBF\xBD"
                       "b");
    EXPECT_TRUE(replaced);
}

TEST(Text, GlobalBlocks)
{
    HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 21);
    ASSERT_NE(moveable, nullptr);
    EXPECT_EQ(GlobalSize(moveable), 21u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(moveable));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[20], 0);
    bytes[0] = 20;
    EXPECT_EQ(GlobalReAlloc(moveable, 64, GMEM_ZEROINIT), nullptr) << "locked blocks stay put";
    // FALSE here means the lock count reached zero. The ERROR_SUCCESS check tells that apart from
    // a failure.
    EXPECT_FALSE(GlobalUnlock(moveable));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // With GMEM_MOVEABLE, the grown block keeps its handle and first byte, and GMEM_ZEROINIT
    // clears the added bytes 21 to 63.
    ASSERT_EQ(GlobalReAlloc(moveable, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), moveable);
    bytes = static_cast<BYTE*>(GlobalLock(moveable));
    EXPECT_EQ(bytes[0], 20);
    EXPECT_EQ(bytes[63], 0);
    GlobalUnlock(moveable);
    EXPECT_EQ(GlobalFree(moveable), nullptr);
    EXPECT_EQ(GlobalFree(moveable), moveable);

    HGLOBAL fixed = GlobalAlloc(GPTR, 8);
    // A fixed GPTR block's handle is its own address, so locking returns it unchanged.
    EXPECT_EQ(GlobalLock(fixed), static_cast<void*>(fixed));
    EXPECT_EQ(GlobalFree(fixed), nullptr);

    MEMORYSTATUS status {};
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof status);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwMemoryLoad, 100u);
}

}
