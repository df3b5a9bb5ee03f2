#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"

#include "fslib/operations/GashBucket.h"

#include "platform/win32/Files.h"
#include "platform/win32/Time.h"
#include "testkit/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fslib::test {
namespace {

constexpr ULONGLONG kStoreTime = 0x01D9'0000'1234'5678ULL;

class Scrapyard : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        ::SetSystemTimeSource([] { return MakeFileTime(kStoreTime); });
    }
    void TearDown() override
    {
        ::SetSystemTimeSource(nullptr);
        TreeFixture::TearDown();
    }
    std::vector<std::uint8_t> Index() const { return *testkit::ReadFileBytes(HostPath("Scrapyard\\info2")); }
    std::string SizeText() const
    {
        auto bytes = testkit::ReadFileBytes(HostPath("Scrapyard\\size"));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    }
};

// One record as the index lays it out, over the previous record's bytes.
std::vector<std::uint8_t> Record(std::vector<std::uint8_t> previous, std::string_view path, DWORD number)
{
    previous.resize(800);
    auto put32 = [&](std::size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i)
            previous[at + i] = std::uint8_t(v >> (8 * i));
    };
    std::memcpy(previous.data(), path.data(), path.size());
    previous[path.size()] = 0;
    put32(0x104, number);
    put32(0x108, 2); // C
    put32(0x10C, DWORD(kStoreTime));
    put32(0x110, DWORD(kStoreTime >> 32));
    put32(0x114, 0);
    for (std::size_t i = 0; i <= path.size(); ++i) {
        previous[0x118 + 2 * i] = i < path.size() ? std::uint8_t(path[i]) : 0;
        previous[0x118 + 2 * i + 1] = 0;
    }
    return previous;
}

TEST_F(Scrapyard, TwoStoresWriteTheHeaderAndRecordsThatRepeatThePreviousTail)
{
    CString first = "C:\\Work\\a rather long name.txt";
    CString second = "C:\\Work\\Docs";
    CZyGashBucket bucket;
    ASSERT_EQ(bucket.Store(first), 0);
    ASSERT_EQ(bucket.Store(second), 0);
    EXPECT_EQ(first, "C:\\Scrapyard\\DC1.txt");
    EXPECT_EQ(second, "C:\\Scrapyard\\DC2");
    EXPECT_FALSE(bucket.IsOpen());

    DWORD attributes = ::GetFileAttributes("C:\\Scrapyard");
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);

    std::vector<std::uint8_t> expected = { 0x05, 0x00, 0x00, 0x00, 0x7A, 0x9D, 0x86, 0x70, 0x20, 0xD8, 0xEB, 0x03,
        0x20, 0x03, 0x00, 0x00, 0xE2, 0xD5, 0xEB, 0x03 };
    auto one = Record({}, "C:\\Work\\a rather long name.txt", 1);
    auto two = Record(one, "C:\\Work\\Docs", 2);
    expected.insert(expected.end(), one.begin(), one.end());
    expected.insert(expected.end(), two.begin(), two.end());
    auto index = Index();
    ASSERT_EQ(index.size(), 20u + 1600u);
    EXPECT_EQ(index, expected);
    // The tail of the second record repeats the first's name after its own terminator.
    EXPECT_EQ(index[20 + 800 + 12], 0);
    EXPECT_EQ(index[20 + 800 + 13], 'h');
}

TEST_F(Scrapyard, NumbersGoOnAfterEmptyingAndNeverReuseAnOccupiedName)
{
    CZyGashBucket bucket;
    CString path = "C:\\Work\\a.txt";
    ASSERT_EQ(bucket.Store(path), 0);
    MakeFile("Scrapyard\\DC1.txt", "kept");
    MakeFile("Scrapyard\\Sub\\deep.txt", "kept");
    DeleteFolderContentsOnDisk("C:\\Scrapyard");
    EXPECT_FALSE(std::filesystem::exists(HostPath("Scrapyard\\DC1.txt")));
    EXPECT_FALSE(std::filesystem::exists(HostPath("Scrapyard\\Sub")));
    ASSERT_TRUE(std::filesystem::exists(HostPath("Scrapyard\\info2")));

    path = "C:\\Work\\b.txt";
    ASSERT_EQ(bucket.Store(path), 0);
    EXPECT_EQ(path, "C:\\Scrapyard\\DC2.txt");

    // An index lost by hand starts again at 1, but an item already kept under a name is
    // never displaced: the number moves on.
    MakeFile("Scrapyard\\DC2.txt", "an item kept earlier");
    std::filesystem::remove(HostPath("Scrapyard\\info2"));
    MakeFile("Scrapyard\\DC1.txt", "another");
    path = "C:\\Work\\c.txt";
    ASSERT_EQ(bucket.Store(path), 0);
    EXPECT_EQ(path, "C:\\Scrapyard\\DC3.txt");
}

TEST_F(Scrapyard, APathTooLongForItsRecordIsRefusedWithAMessage)
{
    CZyGashBucket bucket;
    CString first = "C:\\Work\\a.txt";
    ASSERT_EQ(bucket.Store(first), 0);
    auto before = Index();
    // 260 bytes: the shortest path whose terminator no longer fits.
    CString path = "C:\\Work\\" + CString(std::string(260 - 8, 'n').c_str());
    CString original = path;
    EXPECT_EQ(bucket.Store(path), 1);
    EXPECT_EQ(path, original);
    EXPECT_EQ(Index(), before);
    EXPECT_TRUE(m_host.Called("MessageBox 16 The path"));
    // A path of exactly 259 bytes still fits with its terminator.
    CString fits = "C:\\Work\\" + CString(std::string(259 - 8, 'f').c_str());
    EXPECT_EQ(bucket.Store(fits), 0);
    const auto index = Index();
    ASSERT_EQ(index.size(), before.size() + fslib::kScrapyardRecordBytes);
    // An empty path has no record either.
    ASSERT_EQ(bucket.Open("C:\\Work\\a.txt"), 0);
    CString empty;
    EXPECT_EQ(bucket.AppendRecord(empty), 1);
    bucket.Close();
    EXPECT_EQ(Index(), index);
    // Its wide copy keeps the first 247 characters and a terminator.
    const std::uint8_t* wide = index.data() + before.size() + 0x118;
    EXPECT_EQ(wide[2 * 246], 'f');
    EXPECT_EQ(wide[2 * 247] | wide[2 * 247 + 1], 0);
}

// The index cannot be written (a full disk): the path is not given a place, the index stays as
// it was, and the user is told.
TEST_F(Scrapyard, AFailedIndexWriteGivesNoPlaceAndIsTold)
{
    CZyGashBucket bucket;
    CString first = "C:\\Work\\a.txt";
    ASSERT_EQ(bucket.Store(first), 0);
    const auto before = Index();
    CString path = "C:\\Work\\b.txt";
    m_host.calls.clear();
    win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
    EXPECT_EQ(bucket.Store(path), 1);
    win32::ClearFileFaults();
    EXPECT_EQ(path, "C:\\Work\\b.txt");
    EXPECT_EQ(Index(), before);
    EXPECT_TRUE(m_host.Called("MessageBox 16 "));
    EXPECT_NE(m_host.calls.back().find("Failed to write the database"), std::string::npos) << m_host.calls.back();
    // The next store takes the number the failed one did not use.
    ASSERT_EQ(bucket.Store(path), 0);
    EXPECT_EQ(path, "C:\\Scrapyard\\DC2.txt");
}

// The box that offers to retry names the reason the folder could not be made (a read-only disk,
// a refused right), not the look for it that followed.
TEST_F(Scrapyard, AFolderThatCannotBeMadeIsToldWithItsReason)
{
    struct Case {
        int hostErrno;
        const char* reason;
    } cases[] = { { EROFS, "The media is write protected." }, { EACCES, "Access is denied." } };
    for (const Case& c : cases) {
        CString path = "C:\\Work\\a.txt";
        CZyGashBucket bucket;
        m_host.calls.clear();
        m_host.messageBoxAnswers = { 2 }; // IDCANCEL
        win32::InjectFileFault(win32::FileOperation::CreateFolder, 1, c.hostErrno);
        EXPECT_EQ(bucket.Store(path), 1);
        win32::ClearFileFaults();
        EXPECT_EQ(path, "C:\\Work\\a.txt");
        ASSERT_TRUE(m_host.Called("MessageBox "));
        EXPECT_NE(m_host.calls.back().find(c.reason), std::string::npos) << m_host.calls.back();
        EXPECT_NE(m_host.calls.back().find("Cannot create the directory used for storing deleted items"), std::string::npos);
    }
}

TEST_F(Scrapyard, AFileInThePlaceOfTheFolderIsKeptUnlessTheUserAgrees)
{
    MakeFile("Scrapyard", "a file of the user's");
    CString path = "C:\\Work\\a.txt";
    CZyGashBucket bucket;
    m_host.messageBoxAnswers = { 7 }; // IDNO
    EXPECT_EQ(bucket.Store(path), 1);
    EXPECT_EQ(path, "C:\\Work\\a.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(HostPath("Scrapyard")));

    m_host.messageBoxAnswers = { 6 }; // IDYES
    EXPECT_EQ(bucket.Store(path), 0);
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("Scrapyard")));
    // Moved aside, not destroyed.
    std::ifstream aside(HostPath("Scrapyard (file 1)"));
    std::string text;
    std::getline(aside, text);
    EXPECT_EQ(text, "a file of the user's");
}

// A folder stands where the index goes, in a scrapyard that is otherwise whole: only the index's
// own check refuses it. The user may retry; nothing is stored and the folder is left as it is.
TEST_F(Scrapyard, AFolderInThePlaceOfTheIndexIsReportedAndLeftAlone)
{
    MakeFile("Scrapyard\\size", "0 0");
    MakeFile("Scrapyard\\info2\\note.txt", "the user's");
    CZyGashBucket bucket;
    CString path = "C:\\Work\\a.txt";
    m_host.calls.clear();
    m_host.messageBoxAnswers = { 4, 2 }; // Retry, then Cancel
    EXPECT_EQ(bucket.Store(path), 1);
    EXPECT_EQ(path, "C:\\Work\\a.txt");
    EXPECT_FALSE(bucket.IsOpen());
    // Asked twice whether to try again, each time about the index.
    int asked = 0;
    for (const std::string& call : m_host.calls) {
        if (call.starts_with("MessageBox ")) {
            ++asked;
            EXPECT_TRUE(call.starts_with("MessageBox 21 Access is denied.\nFailed to create database [C:\\Scrapyard\\info2]"))
                << call;
        }
    }
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(std::filesystem::is_directory(HostPath("Scrapyard\\info2")));
    EXPECT_TRUE(std::filesystem::exists(HostPath("Scrapyard\\info2\\note.txt")));
}

TEST_F(Scrapyard, EmptyingRemovesLinksAndNeverWhatTheyPointAt)
{
    MakeFile("Keep\\precious.txt", "precious");
    MakeFile("Scrapyard\\DC4\\inner.txt", "gone");
    MakeFile("Scrapyard\\info2", "index");
    std::filesystem::create_directory_symlink(HostPath("Keep"), HostPath("Scrapyard\\DC5"));
    std::filesystem::create_directory_symlink(HostPath("Keep"), HostPath("Scrapyard\\DC4\\link"));
    std::filesystem::create_symlink(HostPath("Keep\\precious.txt"), HostPath("Scrapyard\\DC6.txt"));
    std::filesystem::permissions(HostPath("Scrapyard\\DC4\\inner.txt"), std::filesystem::perms::owner_read);

    DeleteFolderContentsOnDisk("C:\\Scrapyard");

    EXPECT_TRUE(std::filesystem::exists(HostPath("Keep\\precious.txt")));
    EXPECT_TRUE(std::filesystem::exists(HostPath("Scrapyard\\info2")));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath("Scrapyard")))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> { "info2" });

    // Through the silent host too, for every drive, and a drive without a scrapyard is fine.
    std::filesystem::remove_all(HostPath("Scrapyard"));
    SilentLibraryHost silent;
    ScopedLibraryHost installed(silent);
    EXPECT_EQ(EmptyScrapyards(), 0);
    EXPECT_TRUE(std::filesystem::exists(HostPath("Keep\\precious.txt")));
}

// A link in the scrapyard's place is never filled or emptied: it is moved aside like a
// file, and whatever it names is left alone.
TEST_F(Scrapyard, ALinkInThePlaceOfTheFolderIsMovedAsideAndNeverFollowed)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*make)(const fs::path& target, const fs::path& link);
    };
    const Case cases[] = {
        { "a link to a folder", [](const fs::path& t, const fs::path& l) { fs::create_directory_symlink(t, l); } },
        { "a link to a file",
            [](const fs::path& t, const fs::path& l) { fs::create_symlink(t / "precious.txt", l); } },
        { "a dangling link", [](const fs::path& t, const fs::path& l) { fs::create_symlink(t / "gone", l); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        fs::remove_all(HostPath("Scrapyard"), error);
        fs::remove_all(HostPath("Scrapyard (file 1)"), error);
        fs::remove_all(HostPath("Keep"), error);
        MakeFile("Keep\\precious.txt", "precious");
        c.make(HostPath("Keep"), HostPath("Scrapyard"));
        const auto keep = [&] {
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(HostPath("Keep")))
                names.push_back(entry.path().filename().string());
            return names;
        };

        // Emptying and counting through the link touch nothing.
        {
            SilentLibraryHost silent;
            ScopedLibraryHost installed(silent);
            EXPECT_EQ(EmptyScrapyards(), 0);
        }
        AddToScrapyardSize("C:\\Work\\a.txt", 100);
        EXPECT_EQ(keep(), std::vector<std::string> { "precious.txt" });

        CString path = "C:\\Work\\a.txt";
        CZyGashBucket refused;
        m_host.messageBoxAnswers = { 7 }; // IDNO
        EXPECT_EQ(refused.Store(path), 1);
        EXPECT_TRUE(fs::is_symlink(HostPath("Scrapyard")));

        CZyGashBucket bucket;
        m_host.messageBoxAnswers = { 6 }; // IDYES
        EXPECT_EQ(bucket.Store(path), 0);
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(HostPath("Scrapyard"))));
        EXPECT_TRUE(fs::is_symlink(HostPath("Scrapyard (file 1)")));
        EXPECT_EQ(keep(), std::vector<std::string> { "precious.txt" });
    }
}

TEST_F(Scrapyard, SizeFileKeepsTotalsBeyondThirtyTwoBits)
{
    struct Case {
        ULONGLONG add;
        const char* text;
        ULONGLONG total;
    };
    const Case cases[] = {
        { 100, "0 100", 100 },
        { 0x7FFFFFFFULL, "0 -2147483549", 0x8000'0063ULL },
        { 0x1'0000'0000ULL, "1 -2147483549", 0x1'8000'0063ULL },
    };
    EXPECT_EQ(ReadScrapyardSize("C:\\Work\\a.txt"), 0u);
    MakeFolder("Scrapyard");
    for (const auto& c : cases) {
        AddToScrapyardSize("C:\\Work\\a.txt", c.add);
        EXPECT_EQ(SizeText(), c.text);
        EXPECT_EQ(ReadScrapyardSize("C:\\"), c.total);
    }
    RemoveScrapyardSize("C:\\x");
    EXPECT_EQ(SizeText(), "<none>");
    EXPECT_EQ(ReadScrapyardSize("C:\\"), 0u);
    // A path without a drive has no scrapyard.
    CZyGashBucket bucket;
    CString network = "\\\\server\\share\\a.txt";
    EXPECT_EQ(bucket.Store(network), 1);
}

} // namespace
} // namespace fslib::test
