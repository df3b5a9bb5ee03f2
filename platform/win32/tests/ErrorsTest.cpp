/*
 * Tests the mapping of host errno values to Windows error numbers and their FormatMessage texts,
 * and scans the layer's own sources to check that every ERROR_ name used is declared in Errors.h
 * and has a text. A last test checks that the runtime folder is narrowed to its owner and refused
 * when it is a link, so shared memory and window registration then fail and make nothing.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Environment.h"
#include "platform/win32/Errors.h"
#include "platform/win32/SharedMemory.h"
#include "platform/win32/WindowRegistry.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace win32;
using win32::test::TempDrive;

namespace {

TEST(Errors, HostErrorsMapToWindowsNumbersWithTheirTexts)
{
    const std::pair<int, DWORD> cases[] = {
        { ENOENT, ERROR_FILE_NOT_FOUND },
        { EACCES, ERROR_ACCESS_DENIED },
        { EPERM, ERROR_ACCESS_DENIED },
        { EEXIST, ERROR_ALREADY_EXISTS },
        { EXDEV, ERROR_NOT_SAME_DEVICE },
        { ENOSPC, ERROR_DISK_FULL },
        { EFBIG, ERROR_FILE_TOO_LARGE },
        { ENOTEMPTY, ERROR_DIR_NOT_EMPTY },
        { ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE },
        { EROFS, ERROR_WRITE_PROTECT },
    };
    for (const auto& [hostErrno, error] : cases) {
        // Every number in the mapping must also have a nonempty text.
        EXPECT_EQ(ErrorFromErrno(hostErrno), error) << hostErrno;
        EXPECT_FALSE(SystemErrorText(error).empty()) << error;
    }
    char text[128];
    DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        ERROR_NOT_SAME_DEVICE, 0, text, sizeof text, nullptr);
    EXPECT_STREQ(text, "The system cannot move the file to a different disk drive.\r\n");
    // The length counts characters without the terminator: 58 for the sentence plus CR LF is 60.
    EXPECT_EQ(length, 60u);
    // A 10-character buffer is too short, so the call returns 0 and sets
    // ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ALREADY_EXISTS, 0, text, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // A number with no text gives 0.
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999, 0, text, sizeof text, nullptr), 0u);
}

std::string SourceText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every ERROR_ name the layer's sources use is declared in Errors.h, and every
// number declared there has a FormatMessage text: no code can be set without
// one.
TEST(Errors, EveryCodeTheLayerSetsHasItsText)
{
    // WIN32_SOURCE_DIR is supplied at build time as the folder holding Errors.h and the layer's
    // other sources.
    const std::filesystem::path folder = WIN32_SOURCE_DIR;
    std::map<std::string, DWORD> declared;
    const std::string header = SourceText(folder / "Errors.h");
    // Only declarations written exactly in this form with a decimal number are counted.
    const std::regex declaration(R"(constexpr DWORD (ERROR_\w+) = (\d+);)");
    for (std::sregex_iterator it(header.begin(), header.end(), declaration), end; it != end; ++it)
        declared[(*it)[1]] = static_cast<DWORD>(std::stoul((*it)[2]));
    // A header whose style stops matching the pattern fails here, rather than passing with an
    // empty map.
    ASSERT_GT(declared.size(), 40u);

    std::set<std::string> used;
    const std::regex name(R"(\bERROR_[A-Z0-9_]+\b)");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string text = SourceText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it)
            used.insert(it->str());
    }
    // One name the sources are known to use must turn up, which shows the scan reached them.
    EXPECT_TRUE(used.contains("ERROR_NO_UNICODE_TRANSLATION"));
    for (const auto& code : used)
        EXPECT_TRUE(declared.contains(code)) << code << " is not declared in Errors.h";

    for (const auto& [code, number] : declared) {
        char text[256];
        DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, number, 0,
            text, sizeof text, nullptr);
        // More than 2 characters, so a text of nothing but CR LF does not count.
        EXPECT_GT(length, 2u) << code << " (" << number << ") has no text";
    }
}

TEST(Errors, RuntimeFilesStayPrivate)
{
    TempDrive drive;
    const std::string runtime = drive.Base() + "/run/tarvik";
    // Made with 0755; RuntimeFolder must narrow it to 0700.
    ASSERT_EQ(mkdir(runtime.c_str(), 0755), 0);
    EXPECT_EQ(RuntimeFolder(), runtime);
    struct stat info { };
    ASSERT_EQ(stat(runtime.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "an open folder is closed to others";

    // A folder that is really a link elsewhere is not trusted: nothing shared is made.
    ASSERT_EQ(rmdir(runtime.c_str()), 0);
    // The runtime folder is replaced by a link to the outside folder; the checks below show
    // nothing was made through it.
    ASSERT_EQ(symlink(drive.Outside().c_str(), runtime.c_str()), 0);
    EXPECT_EQ(RuntimeFolder(), "");
    EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, "The Zolt App"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(RegisterTopLevelWindow(NewWindowHandle(), "Class", "Title"));
    EXPECT_EQ(RegisteredWindows().size(), 0u);
    EXPECT_FALSE(TempDrive::HostExists(drive.Outside() + "/shm"));
    EXPECT_FALSE(TempDrive::HostExists(drive.Outside() + "/windows"));
}

}
