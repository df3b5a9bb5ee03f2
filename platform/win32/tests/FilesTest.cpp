/*
 * Tests the file layer against real host files on the fixture's C: and E:: listing attributes,
 * sizes and times; listings that pick entries or record a folder stamp; moves, copies with
 * progress and cancelling; deletion rules; injected faults; and whole-file reads. Each test builds
 * its own host tree with POSIX calls, makes the Win32 calls, and then compares their results and
 * last errors with what the host holds afterwards. InjectFileFault makes the count-th matching
 * operation fail once with the given errno, so the fixture clears faults in TearDown to keep an
 * unused one from hitting the next test.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Time.h"
#include "platform/win32/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <vector>
#include <string>
#include <cstring>
#include <dirent.h>
#include <thread>
#include <fstream>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace win32;
using win32::test::TempDrive;

namespace {

// 3 May 2001 12:00:00.1234567 UTC.
constexpr timespec kStamp { 988891200, 123456789 };

void SetHostTimes(const std::string& path, timespec modified)
{
    // Access and modification times both get the stamp; AT_SYMLINK_NOFOLLOW stamps a link itself
    // rather than what it names.
    const timespec times[2] = { modified, modified };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Gathers a whole search into a map keyed by name, so order does not matter; a failed first call
// gives an empty map, and a finished search must end with ERROR_NO_MORE_FILES.
std::map<std::string, WIN32_FIND_DATA> List(const char* pattern)
{
    std::map<std::string, WIN32_FIND_DATA> entries;
    WIN32_FIND_DATA data {};
    HANDLE find = FindFirstFile(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    do {
        entries[data.cFileName] = data;
    } while (FindNextFile(find, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return entries;
}

// directory_iterator leaves out . and .., so the set holds only real names.
std::set<std::string> HostNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class Files : public ::testing::Test {
protected:
    void TearDown() override { ClearFileFaults(); }
    TempDrive drive;
};

TEST_F(Files, ListingShowsAttributesTimesAndSizesByTheHostRules)
{
    const std::string c = drive.C();
    TempDrive::WriteHostFile(c + "/a.txt", "hello");
    SetHostTimes(c + "/a.txt", kStamp);
    TempDrive::WriteHostFile(c + "/.hidden", "");
    TempDrive::WriteHostFile(c + "/ro.txt", "");
    chmod((c + "/ro.txt").c_str(), 0444);
    mkdir((c + "/Scrapyard").c_str(), 0700);
    mkdir((c + "/folder").c_str(), 0700);
    mkfifo((c + "/pipe").c_str(), 0600);
    symlink("folder", (c + "/folder-link").c_str());
    symlink("missing", (c + "/dangling").c_str());
    int big = open((c + "/big.bin").c_str(), O_WRONLY | O_CREAT, 0600);
    // A sparse file over 4 GiB checks the high size word without writing any data.
    ASSERT_EQ(ftruncate(big, 5'000'000'000LL), 0);
    close(big);

    auto entries = List("C:\\*.*");
    EXPECT_FALSE(entries.contains(".")) << "a drive root lists no dot entries";
    EXPECT_FALSE(entries.contains(".."));

    // Hidden comes from a leading dot and read-only from a mode without write. Scrapyard is marked
    // hidden and system as well, a FIFO is system and device, and a link carries the reparse flag,
    // adding directory only when it names a folder. Windows comes from the suite layout.
    const std::pair<const char*, DWORD> expected[] = {
        { "a.txt", FILE_ATTRIBUTE_ARCHIVE },
        { ".hidden", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN },
        { "ro.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY },
        { "Scrapyard", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM },
        { "folder", FILE_ATTRIBUTE_DIRECTORY },
        { "pipe", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE },
        { "folder-link", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT },
        { "dangling", FILE_ATTRIBUTE_REPARSE_POINT },
        { "big.bin", FILE_ATTRIBUTE_ARCHIVE },
        { "Windows", FILE_ATTRIBUTE_DIRECTORY },
    };
    for (const auto& [name, attributes] : expected) {
        ASSERT_TRUE(entries.contains(name)) << name;
        EXPECT_EQ(entries[name].dwFileAttributes, attributes) << name;
        // GetFileAttributes on each path must agree with what the listing reported.
        EXPECT_EQ(GetFileAttributes((std::string("C:\\") + name).c_str()), attributes) << name;
    }
    EXPECT_EQ(entries["folder-link"].dwReserved0, IO_REPARSE_TAG_SYMLINK);

    const auto& file = entries["a.txt"];
    EXPECT_EQ(file.nFileSizeLow, 5u);
    EXPECT_EQ(file.nFileSizeHigh, 0u);
    // 100 ns ticks since 1601: the nanoseconds are cut to whole ticks.
    EXPECT_EQ(FileTimeValue(file.ftLastWriteTime), (988891200ull + 11644473600ull) * 10'000'000 + 1234567);
    EXPECT_NE(FileTimeValue(file.ftCreationTime), 0u);
    // 5,000,000,000 is 1 times 2^32 plus 705032704, so the high word is 1.
    ULONGLONG size = (static_cast<ULONGLONG>(entries["big.bin"].nFileSizeHigh) << 32) | entries["big.bin"].nFileSizeLow;
    EXPECT_EQ(size, 5'000'000'000ull);
}

// A chosen listing asks about each entry with what the listing tells (the full record for a link)
// and gives back, as full records, only the entries taken.
TEST_F(Files, AChosenListingSeesEachEntryAsTheListingShowsItAndKeepsWhatItTakes)
{
    const std::string c = drive.C();
    TempDrive::WriteHostFile(c + "/a.txt", "hello");
    TempDrive::WriteHostFile(c + "/.hidden", "");
    TempDrive::WriteHostFile(c + "/ro.txt", "");
    chmod((c + "/ro.txt").c_str(), 0444);
    mkdir((c + "/Scrapyard").c_str(), 0700);
    mkdir((c + "/folder").c_str(), 0700);
    mkfifo((c + "/pipe").c_str(), 0600);
    symlink("folder", (c + "/folder-link").c_str());
    symlink("missing", (c + "/dangling").c_str());

    std::map<std::string, DWORD> seen;
    const std::set<std::string> taken { "a.txt", "folder-link", "pipe" };
    std::map<std::string, WIN32_FIND_DATA> kept;
    WIN32_FIND_DATA data {};
    // The callback sees each entry before anything is kept; returning true keeps it.
    HANDLE find = FindFirstFileWanted("C:\\*.*", &data, [&](const WIN32_FIND_DATA& entry) {
        seen[entry.cFileName] = entry.dwFileAttributes;
        return taken.contains(entry.cFileName);
    });
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        kept[data.cFileName] = data;
    } while (FindNextFile(find, &data));
    FindClose(find);

    const auto full = List("C:\\*.*");
    // The callback must have been shown every entry the plain listing gives.
    ASSERT_EQ(seen.size(), full.size());
    for (const auto& [name, entry] : full) {
        ASSERT_TRUE(seen.contains(name)) << name;
        // What the callback sees never has the read-only bit, so ro.txt shows only archive there;
        // the kept records below carry it again.
        EXPECT_EQ(seen[name], entry.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY)) << name;
    }
    ASSERT_EQ(kept.size(), taken.size());
    for (const std::string& name : taken)
        EXPECT_EQ(kept[name].dwFileAttributes, full.at(name).dwFileAttributes) << name;
    EXPECT_EQ(kept["a.txt"].nFileSizeLow, 5u);
    EXPECT_EQ(FileTimeValue(kept["a.txt"].ftLastWriteTime), FileTimeValue(full.at("a.txt").ftLastWriteTime));

    // Nothing taken in a folder that is there, and a folder that is not.
    auto none = [](const WIN32_FIND_DATA&) { return false; };
    // With nothing taken, a search fails as not found whether its folder has entries or the
    // pattern names one file; only a missing folder gives ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(FindFirstFileWanted("C:\\*.*", &data, none), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileWanted("C:\\a.txt", &data, none), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileWanted("C:\\nowhere\\*.*", &data, none), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A large folder is read in runs whose details two threads read: every entry comes once, in
// the listing's order, with its own details, whether the search is read to its end or closed
// while the details are still being read.
TEST_F(Files, ALargeFolderListsEveryEntryOnceWithItsOwnDetails)
{
    const std::string c = drive.C();
    mkdir((c + "/big").c_str(), 0700);
    // Each file fN.txt holds N bytes, so every entry's size shows whether its details belong to
    // it: f42.txt has 42 bytes.
    constexpr int kFiles = 700;
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(c + "/big/f" + std::to_string(i) + ".txt") << std::string(std::size_t(i), 'x');
    std::vector<std::string> listed;
    DIR* folder = opendir((c + "/big").c_str());
    ASSERT_NE(folder, nullptr);
    // The expected order is the host's own readdir order, with the dot entries skipped.
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] != '.')
            listed.push_back(entry->d_name);
    }
    closedir(folder);
    ASSERT_EQ(listed.size(), std::size_t(kFiles));

    struct Case {
        const char* what;
        std::function<bool(const std::string&)> wanted; // null: FindFirstFile
    };
    const Case cases[] {
        { "every entry", nullptr },
        { "every other entry", [](const std::string& name) { return name.size() % 2 == 0; } },
    };
    for (const Case& each : cases) {
        std::vector<std::string> expected;
        for (const std::string& name : listed)
            if (!each.wanted || each.wanted(name))
                expected.push_back(name);
        std::vector<std::string> found;
        WIN32_FIND_DATA data {};
        HANDLE find = each.wanted ? FindFirstFileWanted("C:\\big\\*.txt", &data,
                          [&](const WIN32_FIND_DATA& entry) { return each.wanted(entry.cFileName); })
                                  : FindFirstFile("C:\\big\\*.txt", &data);
        ASSERT_NE(find, INVALID_HANDLE_VALUE) << each.what;
        do {
            found.push_back(data.cFileName);
            // The name without the leading f and the 4-character ".txt" is the number: strlen - 5,
            // so "f42.txt" gives "42".
            const std::string number(data.cFileName + 1, std::strlen(data.cFileName) - 5);
            EXPECT_EQ(data.nFileSizeLow, DWORD(std::stoi(number))) << data.cFileName;
            EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE)) << data.cFileName;
        } while (FindNextFile(find, &data));
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        FindClose(find);
        // The order must match the host's exactly, not just the set of names.
        EXPECT_EQ(found, expected) << each.what;
    }

    // Closed at once, again and again, while the rest of the first run is still being read.
    for (int round = 0; round < 50; ++round) {
        WIN32_FIND_DATA data {};
        // Closing right after the first call tears the search down while its details are still
        // being read; 50 rounds give such a race more chances to show.
        HANDLE find = FindFirstFile("C:\\big\\*.*", &data);
        ASSERT_NE(find, INVALID_HANDLE_VALUE);
        FindClose(find);
    }
}

// A listing's stamp is the folder's as it was opened, read also when nothing in it is wanted,
// and the same as a later reading's until an entry changes or another folder takes its place.
TEST_F(Files, AFolderStampHoldsUntilTheFolderChanges)
{
    const std::string c = drive.C();
    mkdir((c + "/docs").c_str(), 0700);
    std::ofstream(c + "/docs/a.txt") << "a";
    // Adding a.txt moved the folder's times, so they are set back to the stamp only afterwards.
    SetHostTimes(c + "/docs", kStamp);

    FolderStamp listed;
    WIN32_FIND_DATA data {};
    auto none = [](const WIN32_FIND_DATA&) { return false; };
    // The stamp is filled even though no entry is wanted and the search fails.
    EXPECT_EQ(FindFirstFileStamped("C:\\docs\\*.*", &data, none, listed), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(listed.write, FileTimeValue(FileTimeFromUnix(kStamp)));
    // The change time is the host's, which the utimensat call itself moved to now, so it is later
    // than the old write stamp.
    EXPECT_GT(listed.change, listed.write);
    EXPECT_NE(listed.folder, 0u);

    FolderStamp read;
    ASSERT_TRUE(ReadFolderStamp("C:\\docs\\", read));
    EXPECT_EQ(read, listed);
    // The folder gives the same stamp with or without a trailing backslash.
    ASSERT_TRUE(ReadFolderStamp("C:\\docs", read));
    EXPECT_EQ(read, listed);

    // Its times set back to what they were after an entry was added: the change time still moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(c + "/docs/b.txt") << "b";
    SetHostTimes(c + "/docs", kStamp);
    ASSERT_TRUE(ReadFolderStamp("C:\\docs", read));
    EXPECT_NE(read, listed);

    // Another folder in its place, with the same times.
    FolderStamp before;
    ASSERT_TRUE(ReadFolderStamp("C:\\docs", before));
    mkdir((c + "/other").c_str(), 0700);
    // The old folder is renamed away and a new empty one takes its name; only the folder field
    // must tell them apart.
    rename((c + "/docs").c_str(), (c + "/old").c_str());
    rename((c + "/other").c_str(), (c + "/docs").c_str());
    ASSERT_TRUE(ReadFolderStamp("C:\\docs", read));
    EXPECT_NE(read.folder, before.folder);

    EXPECT_FALSE(ReadFolderStamp("C:\\nowhere", read));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A path that ends at a file, even one reached through .., gives no stamp.
    EXPECT_FALSE(ReadFolderStamp("C:\\docs\\..\\old\\a.txt", read));
}

TEST_F(Files, SubfoldersListDotEntriesAndPatternsIgnoreCase)
{
    mkdir((drive.C() + "/docs").c_str(), 0700);
    for (const char* name : { "one.txt", "TWO.TXT", "three.doc", "noext" })
        TempDrive::WriteHostFile(drive.C() + "/docs/" + name, "x");
    auto all = List("C:\\docs\\*.*");
    // Four files plus . and .. in a subfolder.
    EXPECT_EQ(all.size(), 6u);
    EXPECT_TRUE(all.contains(".") && all.contains(".."));
    EXPECT_EQ(all["."].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);

    auto texts = List("C:\\docs\\*.txt");
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts.contains("TWO.TXT"));
    // ? stands for one character, so only TWO.TXT fits t?o.* with case ignored.
    EXPECT_EQ(List("C:\\docs\\t?o.*").size(), 1u);
    // noext.* matches a name with no dot.
    EXPECT_EQ(List("C:\\docs\\noext.*").size(), 1u);

    WIN32_FIND_DATA data {};
    EXPECT_NE(FindFirstFile("C:\\docs\\three.doc", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFile("C:\\docs\\absent.doc", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFile("C:\\docs\\*.xyz", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFile("C:\\nowhere\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A made-up handle value is refused with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(FindNextFile(reinterpret_cast<HANDLE>(12345), &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Files, MoveNeverReplaces)
{
    TempDrive::WriteHostFile(drive.C() + "/a.txt", "source");
    TempDrive::WriteHostFile(drive.C() + "/b.txt", "target");
    mkdir((drive.C() + "/dir").c_str(), 0700);
    // A move never overwrites, whether the target is a file or a folder, and the source stays as
    // it was.
    EXPECT_FALSE(MoveFile("C:\\a.txt", "C:\\b.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(MoveFile("C:\\a.txt", "C:\\dir"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(MoveFile("C:\\dir", "C:\\b.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/a.txt"), "source");
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/b.txt"), "target");

    EXPECT_FALSE(MoveFile("C:\\missing.txt", "C:\\c.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(MoveFile("C:\\a.txt", "C:\\nofolder\\c.txt"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_TRUE(MoveFile("C:\\a.txt", "C:\\dir\\a.txt"));
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/dir/a.txt"), "source");
    // Either the folder moves to E: or the call reports ERROR_NOT_SAME_DEVICE; both count as
    // passing.
    EXPECT_TRUE(MoveFile("C:\\dir", "E:\\dir") || GetLastError() == ERROR_NOT_SAME_DEVICE);
}

TEST_F(Files, MoveAcrossDevicesReportsErrorSeventeenAndKeepsTheSource)
{
    TempDrive::WriteHostFile(drive.C() + "/a.txt", "source");
    SetHostTimes(drive.C() + "/a.txt", kStamp);
    // The fault makes the next move fail with EXDEV, as across devices; without
    // MOVEFILE_COPY_ALLOWED the move just fails.
    InjectFileFault(FileOperation::Move, 1, EXDEV);
    EXPECT_FALSE(MoveFile("C:\\a.txt", "E:\\a.txt"));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/a.txt"), "source");
    EXPECT_FALSE(TempDrive::HostExists(drive.E() + "/a.txt"));

    // With copying allowed the move goes through as copy and delete.
    InjectFileFault(FileOperation::Move, 1, EXDEV);
    EXPECT_TRUE(MoveFileEx("C:\\a.txt", "E:\\a.txt", MOVEFILE_COPY_ALLOWED));
    EXPECT_FALSE(TempDrive::HostExists(drive.C() + "/a.txt"));
    struct stat info { };
    ASSERT_EQ(stat((drive.E() + "/a.txt").c_str(), &info), 0);
    // The copy made for the move keeps the source's modification time.
    EXPECT_EQ(info.st_mtim.tv_sec, kStamp.tv_sec);

    // A failed copy keeps the source.
    TempDrive::WriteHostFile(drive.C() + "/b.txt", "second");
    InjectFileFault(FileOperation::Move, 1, EXDEV);
    // The move falls back to copying, and the copy then fails with ENOSPC, which is the error the
    // caller sees.
    InjectFileFault(FileOperation::Copy, 1, ENOSPC);
    EXPECT_FALSE(MoveFileEx("C:\\b.txt", "E:\\b.txt", MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/b.txt"), "second");
    EXPECT_FALSE(TempDrive::HostExists(drive.E() + "/b.txt"));
}

TEST_F(Files, LinksAreCopiedAndMovedAcrossDevicesAsLinks)
{
    const std::string c = drive.C();
    std::filesystem::create_directory(c + "/folder");
    TempDrive::WriteHostFile(c + "/folder/inside.txt", "inside");
    symlink("folder/inside.txt", (c + "/file-link").c_str());
    symlink("folder", (c + "/folder-link").c_str());
    symlink("missing", (c + "/dangling").c_str());
    auto linkText = [](const std::string& path) {
        char text[256] = {};
        // readlink does not end the text with a NUL; the zeroed buffer and size - 1 keep it
        // terminated, and "<no link>" marks a path that is no link.
        return readlink(path.c_str(), text, sizeof text - 1) < 0 ? std::string("<no link>") : std::string(text);
    };
    for (const char* name : { "file-link", "folder-link", "dangling" }) {
        std::string from = std::string("C:\\") + name;
        std::string to = std::string("E:\\") + name;
        // COPY_FILE_COPY_SYMLINK copies the link itself, dangling ones too; a second copy with
        // COPY_FILE_FAIL_IF_EXISTS must fail with ERROR_FILE_EXISTS.
        EXPECT_TRUE(CopyFileEx(from.c_str(), to.c_str(), nullptr, nullptr, nullptr,
            COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK))
            << name;
        EXPECT_EQ(linkText(drive.E() + "/" + name), linkText(c + "/" + name)) << name;
        EXPECT_FALSE(CopyFileEx(from.c_str(), to.c_str(), nullptr, nullptr, nullptr,
            COPY_FILE_FAIL_IF_EXISTS | COPY_FILE_COPY_SYMLINK))
            << name;
        EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS) << name;
    }
    // Without the flag the file a link names is copied.
    EXPECT_TRUE(CopyFileEx("C:\\file-link", "E:\\plain.txt", nullptr, nullptr, nullptr, COPY_FILE_FAIL_IF_EXISTS));
    EXPECT_EQ(linkText(drive.E() + "/plain.txt"), "<no link>");
    EXPECT_EQ(TempDrive::ReadHostFile(drive.E() + "/plain.txt"), "inside");

    // A move across devices takes the link itself along.
    InjectFileFault(FileOperation::Move, 1, EXDEV);
    EXPECT_TRUE(MoveFileEx("C:\\folder-link", "E:\\moved-link", MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(linkText(drive.E() + "/moved-link"), "folder");
    EXPECT_EQ(linkText(c + "/folder-link"), "<no link>");
    // The folder the moved link named is left as it was.
    EXPECT_EQ(TempDrive::ReadHostFile(c + "/folder/inside.txt"), "inside");
}

// A long copy tells its progress routine how far it is, chunk by chunk, and ends when the routine
// or the cancel flag says so: the target is then as it was, and nothing of the copy is left.
TEST_F(Files, ACopyReportsItsProgressAndACancelledOneLeavesTheTargetAsItWas)
{
    struct Seen {
        std::vector<ULONGLONG> copied;
        ULONGLONG total = 0;
        std::size_t cancelAfter = SIZE_MAX;
        BOOL* cancelFlag = nullptr;
    };
    // Records the total and each copied count. It answers PROGRESS_CONTINUE until cancelAfter
    // calls have come; then, without a cancel flag, it answers PROGRESS_CANCEL, and with one it
    // sets the flag and keeps answering continue, so both ways of stopping are exercised.
    auto routine = [](LARGE_INTEGER total, LARGE_INTEGER copied, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE,
                       HANDLE, LPVOID data) -> DWORD {
        auto* seen = static_cast<Seen*>(data);
        seen->total = ULONGLONG(total.QuadPart);
        seen->copied.push_back(ULONGLONG(copied.QuadPart));
        if (seen->copied.size() < seen->cancelAfter)
            return PROGRESS_CONTINUE;
        if (seen->cancelFlag == nullptr)
            return PROGRESS_CANCEL;
        *seen->cancelFlag = TRUE;
        return PROGRESS_CONTINUE;
    };
    // Five whole chunks plus 123 bytes, so the last chunk is partial: one call at 0 and six chunk
    // calls make at least 7.
    const ULONGLONG size = 5 * kCopyChunkBytes + 123;
    {
        // The inner scope closes the stream so the empty file exists before truncate extends it,
        // sparse, to size.
        std::ofstream(drive.C() + "/big.bin");
    }
    ASSERT_EQ(truncate((drive.C() + "/big.bin").c_str(), off_t(size)), 0);

    Seen whole;
    ASSERT_TRUE(CopyFileEx("C:\\big.bin", "E:\\big.bin", routine, &whole, nullptr, COPY_FILE_FAIL_IF_EXISTS));
    EXPECT_EQ(whole.total, size);
    ASSERT_GE(whole.copied.size(), 7u); // the start, then each chunk
    EXPECT_EQ(whole.copied.front(), 0u);
    EXPECT_EQ(whole.copied.back(), size);
    EXPECT_TRUE(std::is_sorted(whole.copied.begin(), whole.copied.end()));

    TempDrive::WriteHostFile(drive.E() + "/old.bin", "old");
    BOOL cancel = FALSE;
    Seen byFlag;
    byFlag.cancelAfter = 3;
    byFlag.cancelFlag = &cancel;
    Seen byAnswer;
    byAnswer.cancelAfter = 2;
    // byAnswer stops on its 2nd call by answer and byFlag on its 3rd by flag; both copy over an
    // existing old.bin without COPY_FILE_FAIL_IF_EXISTS, must fail with ERROR_REQUEST_ABORTED, and
    // must leave it holding "old".
    for (auto [seen, flag] : { std::pair { &byAnswer, (BOOL*)nullptr }, std::pair { &byFlag, &cancel } }) {
        EXPECT_FALSE(CopyFileEx("C:\\big.bin", "E:\\old.bin", routine, seen, flag, 0));
        EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
        EXPECT_EQ(TempDrive::ReadHostFile(drive.E() + "/old.bin"), "old");
    }
    // A move across drives that is ended keeps its source, and makes nothing.
    Seen moved;
    moved.cancelAfter = 2;
    InjectFileFault(FileOperation::Move, 1, EXDEV);
    EXPECT_FALSE(MoveFileWithProgress("C:\\big.bin", "E:\\moved.bin", routine, &moved, MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
    EXPECT_TRUE(TempDrive::HostExists(drive.C() + "/big.bin"));
    // E: holds only the two files from before: no partial moved.bin and no temporary file.
    EXPECT_EQ(HostNames(drive.E()), (std::set<std::string> { "big.bin", "old.bin" }));
}

TEST_F(Files, AMoveAcrossDevicesWhoseSourceCannotGoLeavesNoCopy)
{
    TempDrive::WriteHostFile(drive.C() + "/a.txt", "source");
    InjectFileFault(FileOperation::Move, 1, EXDEV);
    // The copy to E: succeeds, but removing the source fails, so the copy must be taken back and
    // the file exist only once.
    InjectFileFault(FileOperation::Delete, 1, EACCES);
    EXPECT_FALSE(MoveFileEx("C:\\a.txt", "E:\\a.txt", MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/a.txt"), "source");
    EXPECT_FALSE(TempDrive::HostExists(drive.E() + "/a.txt"));
}

TEST_F(Files, CopyKeepsModeAndTimesAndNeverLeavesHalfAFile)
{
    TempDrive::WriteHostFile(drive.C() + "/a.txt", std::string(300'000, 'x'));
    chmod((drive.C() + "/a.txt").c_str(), 0640);
    SetHostTimes(drive.C() + "/a.txt", kStamp);
    ASSERT_TRUE(CopyFile("C:\\a.txt", "C:\\b.txt", TRUE));
    struct stat info { };
    ASSERT_EQ(stat((drive.C() + "/b.txt").c_str(), &info), 0);
    // 07777 takes in the special bits too, so a setuid, setgid or sticky bit added by the copy
    // would fail here.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_mtim.tv_sec, kStamp.tv_sec);
    EXPECT_EQ(info.st_mtim.tv_nsec, kStamp.tv_nsec);
    EXPECT_EQ(info.st_size, 300'000);

    TempDrive::WriteHostFile(drive.C() + "/c.txt", "old");
    EXPECT_FALSE(CopyFile("C:\\a.txt", "C:\\c.txt", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/c.txt"), "old");

    InjectFileFault(FileOperation::Copy, 1, ENOSPC);
    EXPECT_FALSE(CopyFile("C:\\a.txt", "C:\\c.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/c.txt"), "old");
    // The names are the three files plus the suite layout's three folders.
    EXPECT_EQ(HostNames(drive.C()), (std::set<std::string> { "a.txt", "b.txt", "c.txt", "Windows", "Program Files", "QUIB Users" }))
        << "no temporary file is left behind";

    EXPECT_TRUE(CopyFile("C:\\a.txt", "C:\\c.txt", FALSE));
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/c.txt").size(), 300'000u);

    chmod((drive.C() + "/c.txt").c_str(), 0444);
    // A read-only target refuses overwriting with ERROR_ACCESS_DENIED.
    EXPECT_FALSE(CopyFile("C:\\b.txt", "C:\\c.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A file copied onto itself gives ERROR_SHARING_VIOLATION.
    EXPECT_FALSE(CopyFile("C:\\a.txt", "C:\\a.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // A folder is refused as a copy source.
    EXPECT_FALSE(CopyFile("C:\\Windows", "C:\\w", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CopyFile("C:\\missing", "C:\\w", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Files, FifosAreNeverOpened)
{
    ASSERT_EQ(mkfifo((drive.C() + "/pipe").c_str(), 0600), 0);
    EXPECT_FALSE(CopyFile("C:\\pipe", "C:\\copy", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenFile("C:\\pipe", "rb"), nullptr);
    EXPECT_EQ(OpenFile("C:\\pipe", "wb"), nullptr);
    // Deleting a FIFO removes its name without opening it.
    EXPECT_TRUE(DeleteFile("C:\\pipe"));
}

TEST_F(Files, DeletingFollowsTheWindowsRulesAndNeverTheLink)
{
    const std::string c = drive.C();
    TempDrive::WriteHostFile(c + "/a.txt", "");
    TempDrive::WriteHostFile(c + "/ro.txt", "");
    chmod((c + "/ro.txt").c_str(), 0444);
    mkdir((c + "/full").c_str(), 0700);
    TempDrive::WriteHostFile(c + "/full/inside.txt", "keep");
    symlink("full", (c + "/full-link").c_str());
    symlink("full/inside.txt", (c + "/file-link").c_str());

    // In order: each step sees the state the earlier ones left.
    struct Step {
        const char* what;
        std::function<BOOL()> call;
        DWORD error; // 0: succeeds
    };
    const Step steps[] = {
        { "file", [] { return DeleteFile("C:\\a.txt"); }, 0 },
        { "missing file", [] { return DeleteFile("C:\\a.txt"); }, ERROR_FILE_NOT_FOUND },
        { "missing folder", [] { return DeleteFile("C:\\nowhere\\a.txt"); }, ERROR_PATH_NOT_FOUND },
        { "read-only file", [] { return DeleteFile("C:\\ro.txt"); }, ERROR_ACCESS_DENIED },
        { "folder as a file", [] { return DeleteFile("C:\\full"); }, ERROR_ACCESS_DENIED },
        { "link to a file", [] { return DeleteFile("C:\\file-link"); }, 0 },
        { "folder not empty", [] { return RemoveDirectory("C:\\full"); }, ERROR_DIR_NOT_EMPTY },
        { "file as a folder", [] { return RemoveDirectory("C:\\ro.txt"); }, ERROR_DIRECTORY },
        { "link to a folder", [] { return RemoveDirectory("C:\\full-link"); }, 0 },
        { "link already gone", [] { return RemoveDirectory("C:\\full-link"); }, ERROR_FILE_NOT_FOUND },
        { "existing folder", [] { return CreateDirectory("C:\\full", nullptr); }, ERROR_ALREADY_EXISTS },
        { "folder in a missing folder", [] { return CreateDirectory("C:\\no\\such", nullptr); }, ERROR_PATH_NOT_FOUND },
    };
    for (const auto& step : steps) {
        // Cleared first, so an error left by an earlier step cannot pass as this one's.
        SetLastError(0);
        EXPECT_EQ(step.call(), step.error == 0 ? TRUE : FALSE) << step.what;
        if (step.error != 0) {
            EXPECT_EQ(GetLastError(), step.error) << step.what;
        }
    }
    EXPECT_TRUE(TempDrive::HostExists(c + "/ro.txt"));
    EXPECT_EQ(TempDrive::ReadHostFile(c + "/full/inside.txt"), "keep");
    EXPECT_FALSE(TempDrive::HostExists(c + "/full-link"));
    EXPECT_FALSE(TempDrive::HostExists(c + "/file-link"));
}

TEST_F(Files, InjectedFaultsReachTheCallerAsWindowsErrors)
{
    TempDrive::WriteHostFile(drive.C() + "/a.txt", "x");
    // Count 2: the first delete goes through and the second fails.
    InjectFileFault(FileOperation::Delete, 2, EACCES);
    TempDrive::WriteHostFile(drive.C() + "/b.txt", "x");
    EXPECT_TRUE(DeleteFile("C:\\a.txt"));
    EXPECT_FALSE(DeleteFile("C:\\b.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(TempDrive::HostExists(drive.C() + "/b.txt"));
    // The fault is spent, so the same delete now succeeds.
    EXPECT_TRUE(DeleteFile("C:\\b.txt"));

    // Any matches the next file operation of whatever kind.
    InjectFileFault(FileOperation::Any, 1, ENOSPC);
    EXPECT_FALSE(CreateDirectory("C:\\new", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_TRUE(CreateDirectory("C:\\new", nullptr));
}

TEST_F(Files, AttributesAndWholeFileReplacement)
{
    TempDrive::WriteHostFile(drive.C() + "/a.txt", "old");
    ASSERT_TRUE(SetFileAttributes("C:\\a.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    // Hidden is not stored, since it comes only from a leading dot; read-only is, and a file
    // always shows archive.
    EXPECT_EQ(GetFileAttributes("C:\\a.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    // FILE_ATTRIBUTE_NORMAL clears the read-only bit again.
    ASSERT_TRUE(SetFileAttributes("C:\\a.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes("C:\\a.txt"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(GetFileAttributes("C:\\missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A drive root is a plain folder: directory only.
    EXPECT_EQ(GetFileAttributes("C:\\"), FILE_ATTRIBUTE_DIRECTORY);

    InjectFileFault(FileOperation::Write, 1, ENOSPC);
    // A failed replacement leaves the old contents whole.
    EXPECT_FALSE(ReplaceFileContents("C:\\a.txt", "new", 3));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/a.txt"), "old");
    EXPECT_TRUE(ReplaceFileContents("C:\\a.txt", "new", 3));
    EXPECT_EQ(TempDrive::ReadHostFile(drive.C() + "/a.txt"), "new");

    ULONGLONG size = 0;
    EXPECT_TRUE(GetFileSizeOf("C:\\a.txt", &size));
    EXPECT_EQ(size, 3u);
    WIN32_FILE_ATTRIBUTE_DATA data {};
    EXPECT_TRUE(GetFileAttributesEx("C:\\a.txt", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 3u);
}

// A whole-file read takes a file of exactly the caller's limit and refuses one byte more, and
// never a FIFO.
TEST_F(Files, WholeFileReadsStopAtTheCallersLimit)
{
    TempDrive::WriteHostFile(drive.C() + "/four.bin", "abcd");
    // A limit equal to the 4-byte size is accepted; 3 is refused.
    const auto read = ReadWholeFile("C:\\four.bin", 4);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(read->begin(), read->end()), "abcd");
    EXPECT_FALSE(ReadWholeFile("C:\\four.bin", 3).has_value());
    EXPECT_TRUE(ReadWholeHostFile(drive.C() + "/four.bin", 4).has_value());
    EXPECT_FALSE(ReadWholeHostFile(drive.C() + "/four.bin", 3).has_value());
    ASSERT_EQ(mkfifo((drive.C() + "/pipe").c_str(), 0600), 0);
    // A FIFO is refused even with the default limit.
    EXPECT_FALSE(ReadWholeHostFile(drive.C() + "/pipe").has_value());
}

}
