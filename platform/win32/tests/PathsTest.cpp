#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace win32;
using win32::test::TempDrive;

namespace {

// An input path and the full path it must resolve to.
struct FullPathCase {
    const char* input;
    const char* expected;
};

TEST(Paths, FullPathsResolveAgainstTheCurrentFolderAndStopAtTheRoot)
{
    TempDrive drive;
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"));
    // Forward slashes, doubled separators, "." and a trailing separator all collapse. A bare "e:"
    // or "E:y\\z" resolves against E:'s root, while a bare "C:" gives C:'s current folder.
    const FullPathCase cases[] = {
        { "..\\Common Files\\Share.txt", "C:\\Program Files\\Tarvik\\Common Files\\Share.txt" },
        { "zolt.log", "C:\\Program Files\\Tarvik\\Zolt\\zolt.log" },
        { ".\\a\\.\\b", "C:\\Program Files\\Tarvik\\Zolt\\a\\b" },
        { "c:\\a\\..\\..\\..\\b", "C:\\b" },
        { "..\\..\\..\\..\\..\\..\\x", "C:\\x" },
        { "\\Windows\\zolt.ini", "C:\\Windows\\zolt.ini" },
        { "C:/a//b/./c/", "C:\\a\\b\\c" },
        { "e:", "E:\\" },
        { "E:y\\z", "E:\\y\\z" },
        { "C:", "C:\\Program Files\\Tarvik\\Zolt" },
    };
    for (const auto& c : cases) {
        auto full = FullWindowsPath(c.input);
        ASSERT_TRUE(full.has_value()) << c.input;
        EXPECT_EQ(*full, c.expected) << c.input;
    }
}

TEST(Paths, BadPathsAreRefusedWithWindowsErrors)
{
    TempDrive drive;
    // '*', '"' or a ':' after the drive give ERROR_INVALID_NAME. An unknown drive letter, a UNC
    // share or an empty path give ERROR_PATH_NOT_FOUND.
    const std::pair<const char*, DWORD> cases[] = {
        { "C:\\a:b", ERROR_INVALID_NAME },
        { "C:\\a*b\\c", ERROR_INVALID_NAME },
        { "C:\\a\"b", ERROR_INVALID_NAME },
        { "Q:\\x", ERROR_PATH_NOT_FOUND },
        // Letters at both ends of the alphabet name drives (none here); the characters beside them do not.
        { "A:\\x", ERROR_PATH_NOT_FOUND },
        { "z:\\x", ERROR_PATH_NOT_FOUND },
        { "@:\\x", ERROR_INVALID_NAME },
        { "[:\\x", ERROR_INVALID_NAME },
        { "\\\\server\\share\\x", ERROR_PATH_NOT_FOUND },
        { "", ERROR_PATH_NOT_FOUND },
    };
    for (const auto& [path, error] : cases) {
        // Clearing the error first means a code left over from an earlier case cannot satisfy the
        // check.
        SetLastError(0);
        EXPECT_FALSE(ResolvePath(path).has_value()) << path;
        EXPECT_EQ(GetLastError(), error) << path;
    }
}

// The private-use stand-ins, written out: U+F000 (the escape), U+F02A ('*'), U+F05C ('\').
#define PU_ESCAPE "\xEF\x80\x80"
#define PU_STAR "\xEF\x80\xAA"
#define PU_BACKSLASH "\xEF\x81\x9C"

TEST(Paths, HostNamesThatCannotBeWindowsNamesRoundTrip)
{
    // Every awkward name, including host names that already hold the stand-ins or the escape:
    // each has its own Windows name, which maps back to it.
    const std::string names[] = { "a\\b", "what?", "x:y*z", "\"quoted\" <tag> |pipe|", "tab\there", "plain.txt",
        "caf\xC3\xA9", "a*", "a" PU_STAR, "a" PU_ESCAPE PU_STAR, PU_ESCAPE, PU_ESCAPE PU_ESCAPE, "a" PU_ESCAPE "b",
        "a" PU_BACKSLASH "b", PU_STAR "*" PU_STAR, "\xEF\x81\x81" /* U+F041 stands for nothing */,
        "trail"
        "\xEF\x80",
        "x" PU_ESCAPE, "notes~0123456789abcdef.txt", "a~0123456789abcdef", "a~0123456789abcdef~0123456789abcdef",
        "\xEF\x81\xBE" /* U+F07E */, "a~b" };
    // Collects each Windows form so that two host names shown under the same name fail the test.
    std::set<std::string> shown;
    for (const std::string& name : names) {
        std::string windows = HostNameToWindows(name);
        EXPECT_TRUE(IsValidWindowsName(windows)) << name;
        EXPECT_EQ(WindowsNameToHost(windows), name);
        EXPECT_TRUE(shown.insert(windows).second) << "two host names shown as " << windows;
    }
    EXPECT_EQ(HostNameToWindows("a*"), "a" PU_STAR);
    EXPECT_EQ(HostNameToWindows("a" PU_STAR), "a" PU_ESCAPE PU_STAR);
    // U+F000 stands for nothing by itself: a name holding it alone is no name any host name
    // is shown as, and it is refused.
    EXPECT_FALSE(IsValidWindowsName("a" PU_ESCAPE "b"));
    // The Windows path layer itself refuses the stray escape, not only the name check.
    SetLastError(0);
    EXPECT_FALSE(ResolvePath("C:\\a" PU_ESCAPE "b").has_value());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    EXPECT_EQ(HostNameToWindows("a\\b"), "a\xEF\x81\x9C"
                                         "b");
    // U+F000 would stand for NUL, which no host name holds: it stays as it is.
    EXPECT_EQ(WindowsNameToHost("a\xEF\x80\x80"
                                "b"),
        "a\xEF\x80\x80"
        "b");
}

TEST(Paths, NamesThatHoldTheStandInsAreNeverTakenForOthers)
{
    TempDrive drive;
    std::filesystem::create_directory(drive.C() + "/pair");
    TempDrive::WriteHostFile(drive.C() + "/pair/a*", "star");
    TempDrive::WriteHostFile(drive.C() + "/pair/a" PU_STAR, "stand-in");
    std::set<std::string> listed;
    WIN32_FIND_DATA data {};
    HANDLE find = FindFirstFile("C:\\pair\\*.*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (std::string_view(data.cFileName) != "." && std::string_view(data.cFileName) != "..")
            listed.insert(data.cFileName);
    } while (FindNextFile(find, &data));
    FindClose(find);
    // Listing must show two separate entries, not one name twice.
    ASSERT_EQ(listed.size(), 2u);
    for (const std::string& name : listed) {
        // Because the copy fails if the target exists, two names that collapsed into one would
        // make the second copy fail.
        ASSERT_TRUE(CopyFile(("C:\\pair\\" + name).c_str(), ("C:\\Windows\\" + name).c_str(), TRUE)) << name;
    }
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/Windows/a*"), "star");
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/Windows/a" PU_STAR), "stand-in");
    ASSERT_TRUE(DeleteFile("C:\\pair\\a" PU_ESCAPE PU_STAR));
    EXPECT_FALSE(TempDrive::HostExists(drive.C() + "/pair/a" PU_STAR));
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/pair/a*"), "star");
}

// A file whose own name is the alias of a long name beside it: each keeps its own Windows name.
TEST(Paths, AShortNameLikeAnAliasIsNeverTakenForTheLongName)
{
    TempDrive drive;
    // The 100 letters, 60 colons at three bytes each and ".txt" make 284 bytes. That is past 259,
    // so the name is shown under an alias containing '~'.
    const std::string longName = std::string(100, 'l') + std::string(60, ':') + ".txt";
    const std::string alias = HostNameToWindows(longName);
    ASSERT_NE(alias.find('~'), std::string::npos);
    std::filesystem::create_directory(drive.C() + "/pair");
    TempDrive::WriteHostFile(drive.C() + "/pair/" + longName, "long");
    // A second host file whose own host name is exactly that alias.
    TempDrive::WriteHostFile(drive.C() + "/pair/" + alias, "planted");
    // The planted file needs a Windows name of its own, or it would hide the long-named file.
    EXPECT_NE(HostNameToWindows(alias), alias);
    std::set<std::string> listed;
    WIN32_FIND_DATA data {};
    HANDLE find = FindFirstFile("C:\\pair\\*.*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (std::string_view(data.cFileName) != "." && std::string_view(data.cFileName) != "..")
            listed.insert(data.cFileName);
    } while (FindNextFile(find, &data));
    FindClose(find);
    // Listing shows the alias for the long file and the planted file under its distinct name.
    EXPECT_EQ(listed, (std::set<std::string> { alias, HostNameToWindows(alias) }));
    // Deleting through the alias removes the long-named file and leaves the planted one.
    ASSERT_TRUE(DeleteFile(("C:\\pair\\" + alias).c_str()));
    EXPECT_FALSE(TempDrive::HostExists(drive.C() + "/pair/" + longName));
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/pair/" + alias), "planted");
    ASSERT_TRUE(DeleteFile(("C:\\pair\\" + HostNameToWindows(alias)).c_str()));
    EXPECT_FALSE(TempDrive::HostExists(drive.C() + "/pair/" + alias));
}

TEST(Paths, FilesWithBackslashesInTheirNamesCanBeListedCopiedAndDeleted)
{
    TempDrive drive;
    // The host name holds a real backslash and a '?', neither of which Windows allows.
    TempDrive::WriteHostFile(drive.C() + "/back\\slash?.txt", "data");
    WIN32_FIND_DATA data {};
    // "back*" matches because the Windows form keeps the leading "back".
    HANDLE find = FindFirstFile("C:\\back*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    std::string shown = data.cFileName;
    EXPECT_EQ(shown, HostNameToWindows("back\\slash?.txt"));
    EXPECT_EQ(shown.find('\\'), std::string::npos);

    // Copying by the Windows name recreates the host name with its literal backslash.
    ASSERT_TRUE(CopyFile(("C:\\" + shown).c_str(), ("C:\\Windows\\" + shown).c_str(), TRUE));
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/Windows/back\\slash?.txt"), "data");
    ASSERT_TRUE(DeleteFile(("C:\\" + shown).c_str()));
    EXPECT_FALSE(TempDrive::HostExists(drive.C() + "/back\\slash?.txt"));
}

// Host names up to the host's limit of 255 bytes, whose Windows forms run from
// 255 bytes to three times that (mapped characters take three bytes): those
// that fit are shown whole, the rest under an alias; every one can be listed,
// read, copied and deleted, and its folder then removed.
TEST(Paths, NamesPastTheLengthLimitAreReachableThroughAnAlias)
{
    TempDrive drive;
    // A folder case gets an inner file, so removing it is first refused as not empty.
    struct NameCase {
        std::string host;
        bool folder;
        bool whole; // shown as its full Windows form
    };
    // Windows lengths: 253 'b' plus two colons is 253 + 6 = 259 and is shown whole; 251 plus three
    // colons is 260 and is aliased. The two 'd' names share a start and ".txt", so their aliases
    // must still differ.
    const NameCase cases[] = {
        { std::string(255, 'a'), false, true }, // the host's longest name
        { std::string(253, 'b') + "::", false, true }, // 259 bytes: the longest that fits
        { std::string(251, 'c') + ":::", false, false }, // 260 bytes: the shortest that does not
        { std::string(255, ':'), false, false }, // 765 bytes
        { std::string(200, 'd') + std::string(40, '*') + ".txt", false, false },
        { std::string(200, 'd') + std::string(39, '*') + "?.txt", false, false }, // same start and extension
        { std::string(100, 'e') + std::string(100, '|'), true, false },
    };
    const std::string hostFolder = drive.C() + "/long";
    ASSERT_EQ(mkdir(hostFolder.c_str(), 0700), 0);
    for (const auto& c : cases) {
        if (c.folder) {
            ASSERT_EQ(mkdir((hostFolder + "/" + c.host).c_str(), 0700), 0);
            TempDrive::WriteHostFile(hostFolder + "/" + c.host + "/inner.txt", "inner");
        } else {
            TempDrive::WriteHostFile(hostFolder + "/" + c.host, c.host);
        }
    }
    ASSERT_TRUE(CreateDirectory("C:\\copies", nullptr));

    std::vector<std::string> shown;
    WIN32_FIND_DATA data {};
    HANDLE find = FindFirstFile("C:\\long\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..")
            shown.push_back(name);
    } while (FindNextFile(find, &data));
    FindClose(find);
    // Every host entry, however long, appears once in the listing.
    ASSERT_EQ(shown.size(), std::size(cases)) << "every entry is listed";

    for (const auto& c : cases) {
        const std::string windows = HostNameToWindows(c.host);
        SCOPED_TRACE(windows);
        EXPECT_LT(windows.size(), static_cast<size_t>(MAX_PATH));
        // Each host name here is at least 255 bytes, so a whole Windows form is at least that
        // long, while an alias stays below 255.
        EXPECT_EQ(windows.size() >= 255, c.whole) << "an alias is short";
        EXPECT_EQ(std::count(shown.begin(), shown.end(), windows), 1);
        if (c.whole) {
            EXPECT_EQ(WindowsNameToHost(windows), c.host);
        }
        // An alias keeps the ".txt" extension of the name it stands for.
        if (c.host.ends_with(".txt")) {
            EXPECT_TRUE(windows.ends_with(".txt"));
        }
        const std::string path = "C:\\long\\" + windows;
        EXPECT_NE(GetFileAttributes(path.c_str()), INVALID_FILE_ATTRIBUTES);
        if (c.folder) {
            EXPECT_TRUE(GetFileAttributes(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
            EXPECT_FALSE(RemoveDirectory(path.c_str()));
            EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
            ASSERT_TRUE(DeleteFile((path + "\\inner.txt").c_str()));
            EXPECT_TRUE(RemoveDirectory(path.c_str()));
            continue;
        }
        std::FILE* file = OpenFile(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        // Each file's contents are its own host name of at most 255 bytes, so 512 bytes reads it
        // whole.
        std::string contents(512, '\0');
        contents.resize(std::fread(contents.data(), 1, contents.size(), file));
        std::fclose(file);
        EXPECT_EQ(contents, c.host);
        // Copies are named by case index, which keeps the copy side free of long names.
        const std::string copy = "C:\\copies\\" + std::to_string(&c - cases);
        ASSERT_TRUE(CopyFile(path.c_str(), copy.c_str(), TRUE));
        EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/copies/" + std::to_string(&c - cases)), c.host);
        EXPECT_TRUE(DeleteFile(path.c_str()));
        EXPECT_FALSE(TempDrive::HostExists(hostFolder + "/" + c.host));
    }
    // Succeeds only if every case above deleted its file or folder.
    EXPECT_TRUE(RemoveDirectory("C:\\long")) << "the folder is empty and goes";
    EXPECT_FALSE(TempDrive::HostExists(hostFolder));
}

TEST(Paths, WritesNeverLeaveTheDrive)
{
    TempDrive drive;
    // "away" leads to the outside folder, "victim-link" to an outside file, and "dangling" to an
    // outside file that does not exist.
    ASSERT_EQ(symlink(drive.Outside().c_str(), (drive.C() + "/away").c_str()), 0);
    TempDrive::WriteHostFile(drive.Outside() + "/victim.txt", "keep");
    ASSERT_EQ(symlink((drive.Outside() + "/victim.txt").c_str(), (drive.C() + "/victim-link").c_str()), 0);
    TempDrive::WriteHostFile(drive.C() + "/source.txt", "new");
    ASSERT_EQ(symlink((drive.Outside() + "/planted.txt").c_str(), (drive.C() + "/dangling").c_str()), 0);

    struct Refusal {
        const char* what;
        std::function<BOOL()> call;
    };
    // Each call would change something outside the drive or remove the drive root, and each must
    // fail with ERROR_ACCESS_DENIED.
    const Refusal refusals[] = {
        { "create folder through a link", [] { return CreateDirectory("C:\\away\\made", nullptr); } },
        { "delete through a link", [] { return DeleteFile("C:\\away\\victim.txt"); } },
        { "copy into a link", [] { return CopyFile("C:\\source.txt", "C:\\away\\victim.txt", FALSE); } },
        { "move into a link", [] { return MoveFile("C:\\source.txt", "C:\\away\\moved.txt"); } },
        { "attributes through a final link", [] { return SetFileAttributes("C:\\victim-link", FILE_ATTRIBUTE_READONLY); } },
        { "open for writing through a link", [] {
             std::FILE* file = OpenFile("C:\\away\\victim.txt", "w");
             if (file)
                 std::fclose(file);
             return file ? TRUE : FALSE;
         } },
        { "open for writing a final link", [] {
             std::FILE* file = OpenFile("C:\\victim-link", "a");
             if (file)
                 std::fclose(file);
             return file ? TRUE : FALSE;
         } },
        { "create through a dangling link", [] {
             std::FILE* file = OpenFile("C:\\dangling", "w");
             if (file)
                 std::fclose(file);
             return file ? TRUE : FALSE;
         } },
        { "delete the drive root", [] { return RemoveDirectory("C:\\"); } },
    };
    for (const auto& refusal : refusals) {
        SetLastError(0);
        EXPECT_FALSE(refusal.call()) << refusal.what;
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << refusal.what;
    }
    // The outside folder is untouched: the victim keeps its text, nothing new appears there, and
    // the read-only attribute was not set.
    EXPECT_EQ(TempDrive::ReadHostFile(drive.Outside() + "/victim.txt"), "keep");
    EXPECT_FALSE(TempDrive::HostExists(drive.Outside() + "/made"));
    EXPECT_FALSE(TempDrive::HostExists(drive.Outside() + "/moved.txt"));
    EXPECT_FALSE(TempDrive::HostExists(drive.Outside() + "/planted.txt"));
    // With true, no host path is given for a path through the link. With false, the path through
    // the link under C: is returned.
    EXPECT_FALSE(HostPathForOpen("C:\\away\\victim.txt", true).has_value());
    EXPECT_EQ(HostPathForOpen("C:\\away\\victim.txt", false), drive.C() + "/away/victim.txt");
    struct stat info { };
    ASSERT_EQ(stat((drive.Outside() + "/victim.txt").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IWUSR);

    // Reading through the link is allowed, and so is deleting the link itself.
    EXPECT_NE(GetFileAttributes("C:\\away\\victim.txt"), INVALID_FILE_ATTRIBUTES);
    // Removing the link itself only removes the link: its target remains.
    EXPECT_TRUE(DeleteFile("C:\\victim-link"));
    EXPECT_TRUE(TempDrive::HostExists(drive.Outside() + "/victim.txt"));

    // ".." stops at the root, so this lands inside C:.
    EXPECT_TRUE(CreateDirectory("C:\\..\\..\\escape", nullptr));
    EXPECT_TRUE(TempDrive::HostExists(drive.C() + "/escape"));
}

TEST(Paths, CurrentFolder)
{
    TempDrive drive;
    ASSERT_TRUE(CreateDirectory("C:\\work", nullptr));
    ASSERT_TRUE(SetCurrentDirectory("C:\\work"));
    char buffer[MAX_PATH];
    // 7 is the length of "C:\\work" without the terminator.
    EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), 7u);
    EXPECT_STREQ(buffer, "C:\\work");
    EXPECT_EQ(GetCurrentDirectory(5, buffer), 8u); // needed size with the terminator

    // A relative name opens in the current folder set above.
    std::FILE* file = OpenFile("notes.txt", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("hello", file);
    std::fclose(file);
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/work/notes.txt"), "hello");

    // A missing folder gives ERROR_FILE_NOT_FOUND and a file gives ERROR_DIRECTORY. Neither
    // failure changes the current folder.
    EXPECT_FALSE(SetCurrentDirectory("C:\\missing"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetCurrentDirectory("C:\\work\\notes.txt"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    GetCurrentDirectory(sizeof buffer, buffer);
    EXPECT_STREQ(buffer, "C:\\work");

    LPSTR name = nullptr;
    char full[MAX_PATH];
    // ".." leaves C:\work, giving "C:\\x\\y.txt" of 10 characters, and the name pointer lands on
    // its final part.
    EXPECT_EQ(GetFullPathName("..\\x\\y.txt", sizeof full, full, &name), 10u);
    EXPECT_STREQ(full, "C:\\x\\y.txt");
    EXPECT_STREQ(name, "y.txt");
}

TEST(Paths, HostPathsMapBackToTheirDrive)
{
    TempDrive drive;
    EXPECT_EQ(WindowsPathOfHost(drive.C() + "/Windows/zolt.ini"), "C:\\Windows\\zolt.ini");
    EXPECT_EQ(WindowsPathOfHost(drive.E()), "E:\\");
    EXPECT_EQ(WindowsPathOfHost(drive.C() + "/a:b"), "C:\\a\xEF\x80\xBA"
                                                     "b");
    // A host path outside every drive folder, or one that only shares the C: folder's text without
    // a separator, has no Windows path.
    EXPECT_FALSE(WindowsPathOfHost(drive.Outside()).has_value());
    EXPECT_FALSE(WindowsPathOfHost(drive.C() + "x").has_value());
}

}
