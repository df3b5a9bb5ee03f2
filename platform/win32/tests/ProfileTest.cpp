/*
 * Tests for the INI profile functions against files written onto a temporary drive, where a bare
 * file name resolves to C:\Windows. Reads are checked for trimming, quote stripping,
 * case-insensitive names, integer clamping, defaults and duplicate keys. Other cases check how
 * strings and NUL-separated name lists are cut to the buffer size, and that writes update, add or
 * delete keys and sections while keeping the rest of the file. A last test runs many writers on
 * one file, as threads and as helper processes, and counts keys lost.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Process.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Threads.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace win32;
using win32::test::TempDrive;

namespace {

// Lines end in CRLF. The text holds a comment line, spaces around "=", integers at and beyond the
// 32-bit limits, quote edge cases, a section name padded with spaces, two keys differing only in
// case, and a second [Render] section.
constexpr const char* kSettings = "; settings written by hand\r\n"
                                  "[Debug]\r\n"
                                  "Brightness=255;\r\n"
                                  "Offset = -5 \r\n"
                                  "Largest=2147483647\r\n"
                                  "PastLargest=2147483648\r\n"
                                  "Smallest=-2147483648\r\n"
                                  "PastSmallest=-2147483649\r\n"
                                  "Digits25=9999999999999999999999999\r\n"
                                  "Negative25=-9999999999999999999999999\r\n"
                                  "EmptyQuoted=\"\"\r\n"
                                  "LoneQuote=\"\r\n"
                                  "Mixed='x\"\r\n"
                                  "Altitude=1.5\r\n"
                                  "Quoted=\"  spaced  \"\r\n"
                                  "Empty=\r\n"
                                  "Junk=abc\r\n"
                                  "Huge=99999999999\r\n"
                                  "\r\n"
                                  "[ render ]\r\n"
                                  "DisplayWidth=800\r\n"
                                  "displaywidth=1024\r\n"
                                  "[Render]\r\n"
                                  "DisplayHeight=600\r\n";

// One lookup with the string and integer results it must give.
struct ReadCase {
    const char* section;
    const char* key;
    const char* text; // expected string read (default "dflt  ")
    INT number; // expected integer read (default 7)
};

TEST(Profile, ReadsFollowTheWindowsParsingRules)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/Windows/zolt.ini", kSettings);
    // "255;" is kept whole as a string while the integer read stops at the digits. "1.5" reads as
    // 1. Out-of-range numbers clamp to INT_MAX or INT_MIN, and the default "dflt  " comes back
    // with its trailing spaces trimmed.
    const ReadCase cases[] = {
        { "Debug", "Brightness", "255;", 255 },
        { "DEBUG", "brightness", "255;", 255 },
        { "Debug", "Offset", "-5", -5 },
        { "Debug", "Altitude", "1.5", 1 },
        { "Debug", "Quoted", "  spaced  ", 0 },
        { "Debug", "Empty", "", 0 },
        { "Debug", "EmptyQuoted", "", 0 }, // the quotes go, leaving nothing
        { "Debug", "LoneQuote", "\"", 0 }, // one quote is no pair
        { "Debug", "Mixed", "'x\"", 0 },
        { "Debug", "Junk", "abc", 0 },
        { "Debug", "Huge", "99999999999", 2147483647 },
        { "Debug", "Largest", "2147483647", 2147483647 },
        { "Debug", "PastLargest", "2147483648", 2147483647 },
        { "Debug", "Smallest", "-2147483648", INT_MIN },
        { "Debug", "PastSmallest", "-2147483649", INT_MIN },
        { "Debug", "Digits25", "9999999999999999999999999", 2147483647 },
        { "Debug", "Negative25", "-9999999999999999999999999", INT_MIN },
        { "Debug", "Missing", "dflt", 7 },
        { "Nowhere", "Brightness", "dflt", 7 },
        { "Render", "DisplayWidth", "800", 800 }, // first of two same keys, section name trimmed
        { "Render", "DisplayHeight", "dflt", 7 }, // a second [Render] is not read
    };
    for (const auto& c : cases) {
        char buffer[64];
        // The returned length is the number of characters copied, not counting the terminating
        // NUL.
        DWORD length = GetPrivateProfileString(c.section, c.key, "dflt  ", buffer, sizeof buffer, "zolt.ini");
        EXPECT_STREQ(buffer, c.text) << c.section << "/" << c.key;
        EXPECT_EQ(length, std::string(c.text).size());
        // `GetPrivateProfileInt` returns UINT, so -5 comes back as 4294967291, and the cast turns
        // it into -5 for comparison.
        EXPECT_EQ(static_cast<INT>(GetPrivateProfileInt(c.section, c.key, 7, "zolt.ini")), c.number)
            << c.section << "/" << c.key;
    }
}

TEST(Profile, BuffersListsAndMissingFiles)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/Windows/zolt.ini", kSettings);
    char small[4];
    // A 4-byte buffer takes three characters and a NUL: "800" fits exactly, while "  spaced  " is
    // cut to "  s" with length 3.
    EXPECT_EQ(GetPrivateProfileString("Render", "DisplayWidth", "", small, sizeof small, "zolt.ini"), 3u);
    EXPECT_STREQ(small, "800");
    EXPECT_EQ(GetPrivateProfileString("Debug", "Quoted", "", small, sizeof small, "zolt.ini"), 3u);
    EXPECT_STREQ(small, "  s");

    char list[256];
    // Null section and key list the section names, each ended by a NUL, as written after trimming.
    // "render" and "Render" both appear: 7 + 7 + 6 = 20 bytes.
    DWORD length = GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, "zolt.ini");
    EXPECT_EQ(std::string(list, length), std::string("Debug\0render\0Render\0", 20));
    // "render" matches the " render " section, and both of its keys are listed even though they
    // differ only in case.
    length = GetPrivateProfileString("render", nullptr, "", list, sizeof list, "zolt.ini");
    EXPECT_EQ(std::string(list, length), std::string("DisplayWidth\0displaywidth\0", 26));
    // The list and its final terminator in exactly 27 bytes; one byte less cuts it.
    char exact[27];
    EXPECT_EQ(GetPrivateProfileString("render", nullptr, "", exact, sizeof exact, "zolt.ini"), 26u);
    EXPECT_EQ(std::string(exact, 27), std::string("DisplayWidth\0displaywidth\0\0", 27));
    // One byte short, the 26-byte buffer gets the first 24 bytes of the list and two NULs, and the
    // call returns 24, which is size - 2.
    EXPECT_EQ(GetPrivateProfileString("render", nullptr, "", exact, 26, "zolt.ini"), 24u);
    char cut[8];
    EXPECT_EQ(GetPrivateProfileString("render", nullptr, "", cut, sizeof cut, "zolt.ini"), 6u);
    // With 8 bytes: the first 6 list bytes ("Displa"), two NULs, and a returned length of 6.
    EXPECT_EQ(std::string(cut, 8), std::string("Display\0", 8).substr(0, 6) + std::string("\0\0", 2));

    // A missing file, in the Windows folder or in a missing folder, yields the default, and for
    // strings the default's length.
    EXPECT_EQ(GetPrivateProfileInt("Debug", "Brightness", 3, "absent.ini"), 3u);
    EXPECT_EQ(GetPrivateProfileString("Debug", "Brightness", "none", list, sizeof list, "C:\\nowhere\\x.ini"), 4u);
    EXPECT_STREQ(list, "none");
}

// Every buffer size from nothing to more than enough, for both kinds of list: a
// list that does not fit is its first size - 2 bytes and two NULs, and nothing
// is written past the buffer.
TEST(Profile, NameListsAreCutShortInsideTheBufferAtEverySize)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/Windows/list.ini", "[abcdef]\r\nk=1\r\nkey2=2\r\n[x]\r\n[yz]\r\n");
    struct ListCase {
        const char* section;
        std::string full; // the whole list with its final NUL
    };
    const ListCase lists[] = {
        { nullptr, std::string("abcdef\0x\0yz\0\0", 13) },
        { "abcdef", std::string("k\0key2\0\0", 8) },
    };
    // Bytes past the stated size are pre-filled with this value, so any write beyond the buffer
    // shows up as a changed guard.
    constexpr char kGuard = '\x7E';
    constexpr DWORD kGuardBytes = 16;
    for (const auto& list : lists) {
        const auto needed = static_cast<DWORD>(list.full.size());
        // Trace for the section list, where needed is 13: size 5 gives "abc" and two NULs with
        // length 3; size 1 gives one NUL with length 0; size 0 writes nothing and returns 0.
        for (DWORD size = 0; size <= needed + 2; ++size) {
            std::vector<char> buffer(size + kGuardBytes, kGuard);
            DWORD length = GetPrivateProfileString(list.section, nullptr, "", buffer.data(), size, "list.ini");
            std::string expected;
            if (size >= needed)
                expected = list.full;
            else if (size >= 2)
                expected = list.full.substr(0, size - 2) + std::string(2, '\0');
            else
                expected = std::string(size, '\0');
            SCOPED_TRACE(testing::Message() << (list.section ? list.section : "sections") << ", size " << size);
            EXPECT_EQ(std::string(buffer.data(), expected.size()), expected);
            // When the list fits, the length excludes only the final extra NUL: 13 - 1 = 12 for
            // the section list.
            EXPECT_EQ(length, size >= needed ? needed - 1 : (size >= 2 ? size - 2 : 0));
            EXPECT_EQ(std::string(buffer.data() + size, kGuardBytes), std::string(kGuardBytes, kGuard));
        }
    }
}

TEST(Profile, WritesKeepTheRestOfTheFile)
{
    TempDrive drive;
    TempDrive::WriteHostFile(drive.C() + "/Windows/zolt.ini", kSettings);
    // Section and key names match without regard to case when writing, so this changes the value
    // read back for Render/DisplayWidth to 640.
    ASSERT_TRUE(WritePrivateProfileString("render", "DISPLAYWIDTH", "640", "zolt.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Debug", "NewKey", "1", "zolt.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Browser", "Speed1", "2.5", "zolt.ini"));
    // A null value deletes the key. A later read then falls back to its default, 9.
    ASSERT_TRUE(WritePrivateProfileString("Debug", "Junk", nullptr, "zolt.ini"));
    EXPECT_EQ(GetPrivateProfileInt("Render", "DisplayWidth", 0, "zolt.ini"), 640u);
    EXPECT_EQ(GetPrivateProfileInt("Debug", "NewKey", 0, "zolt.ini"), 1u);
    EXPECT_EQ(GetPrivateProfileInt("Debug", "Junk", 9, "zolt.ini"), 9u);
    char buffer[32];
    GetPrivateProfileString("Browser", "Speed1", "", buffer, sizeof buffer, "zolt.ini");
    EXPECT_STREQ(buffer, "2.5");

    std::string text = TempDrive::ReadHostFile(drive.C() + "/Windows/zolt.ini");
    EXPECT_NE(text.find("; settings written by hand\r\n"), std::string::npos);
    // Junk is gone and NewKey is added after the last existing Debug key, ahead of the blank line
    // that ends the section.
    EXPECT_NE(text.find("Altitude=1.5\r\nQuoted=\"  spaced  \"\r\nEmpty=\r\nHuge=99999999999\r\nNewKey=1\r\n"),
        std::string::npos);
    EXPECT_NE(text.find("\r\n[Browser]\r\nSpeed1=2.5\r\n"), std::string::npos);

    // A null key deletes the whole Debug section, while other sections keep their values.
    ASSERT_TRUE(WritePrivateProfileString("Debug", nullptr, nullptr, "zolt.ini"));
    EXPECT_EQ(GetPrivateProfileInt("Debug", "Brightness", -1, "zolt.ini"), static_cast<UINT>(-1));
    EXPECT_EQ(GetPrivateProfileInt("Render", "DisplayWidth", 0, "zolt.ini"), 640u);

    // A new file is made in the Windows folder; a path names its own place.
    ASSERT_TRUE(WritePrivateProfileString("A", "b", "c", "fresh.ini"));
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/Windows/fresh.ini"), "[A]\r\nb=c\r\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "b", "c", "C:\\QUIB Users\\mine.ini"));
    EXPECT_TRUE(TempDrive::HostExists(drive.C() + "/QUIB Users/mine.ini"));
    // Writing fails when the folder does not exist or when the section is null.
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "c", "C:\\nowhere\\x.ini"));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "b", "c", "zolt.ini"));
}

// Writers that change one profile at once take turns; every key arrives, as
// threads of one program and as separate programs.
TEST(Profile, ConcurrentWritersLoseNoKey)
{
    // Each writer sets keys named w<writer>k<key> to the key number in its own case's file. If
    // updates overwrote one another, some of those keys would go missing.
    TempDrive drive;
    struct WriterCase {
        const char* what;
        bool processes;
        int writers;
        int keys;
    };
    const WriterCase cases[] = {
        { "two threads", false, 2, 60 },
        { "eight threads", false, 8, 30 },
        { "two processes", true, 2, 60 },
        { "sixteen processes", true, 16, 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate file per case, such as "threads8.ini", keeps the cases from seeing each
        // other's keys.
        const std::string file = std::string(c.processes ? "processes" : "threads") + std::to_string(c.writers) + ".ini";
        TempDrive::WriteHostFile(drive.C() + "/" + file, "; kept\r\n[Keys]\r\nfirst=1\r\n");
        if (c.processes) {
            std::vector<HANDLE> children;
            for (int writer = 0; writer < c.writers; ++writer) {
                const std::vector<std::string> arguments { WIN32_TEST_HELPER, "profile-writer", drive.C(), file,
                    std::to_string(writer), std::to_string(c.keys) };
                children.push_back(StartProcess(arguments));
                ASSERT_NE(children.back(), nullptr);
            }
            for (HANDLE child : children) {
                ASSERT_EQ(WaitForSingleObject(child, 60000), WAIT_OBJECT_0);
                DWORD code = 99;
                // The code starts at 99, so a failed `GetExitCodeProcess` also counts as a failed
                // writer.
                GetExitCodeProcess(child, &code);
                EXPECT_EQ(code, 0u) << "a write failed";
                CloseHandle(child);
            }
        } else {
            std::vector<std::thread> threads;
            for (int writer = 0; writer < c.writers; ++writer) {
                // Captures by reference `file` and `c`, which outlive the threads because all are
                // joined before the loop moves on.
                threads.emplace_back([&, writer] {
                    const std::string path = "C:\\" + file;
                    for (int key = 0; key < c.keys; ++key) {
                        const std::string name = "w" + std::to_string(writer) + "k" + std::to_string(key);
                        EXPECT_TRUE(WritePrivateProfileString("Keys", name.c_str(), std::to_string(key).c_str(), path.c_str()));
                    }
                });
            }
            for (auto& thread : threads)
                thread.join();
        }
        const std::string path = "C:\\" + file;
        int missing = 0;
        for (int writer = 0; writer < c.writers; ++writer) {
            for (int key = 0; key < c.keys; ++key) {
                const std::string name = "w" + std::to_string(writer) + "k" + std::to_string(key);
                // The default -1 can never match a written value, since those run from 0 to keys -
                // 1, so an absent key always counts as missing.
                if (static_cast<INT>(GetPrivateProfileInt("Keys", name.c_str(), -1, path.c_str())) != key)
                    ++missing;
            }
        }
        EXPECT_EQ(missing, 0);
        // The key and comment written before the run must survive every rewrite of the file.
        EXPECT_EQ(GetPrivateProfileInt("Keys", "first", 0, path.c_str()), 1u);
        EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/" + file).substr(0, 8), "; kept\r\n");
    }
}

}
