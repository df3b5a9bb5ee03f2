#include "fslib/PlatformTypes.h"

#include "ByteWriter.h"
#include "TreeFixture.h"

#include "fslib/categorised/FileCategoriser.h"
#include "fslib/database/LargeBlocks.h"
#include "fslib/tree/FileConfigElement.h"
#include "fslib/tree/FileElement.h"
#include "fslib/testing/HeldDriveRoots.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/ElementBuilder.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/types/FileFilter.h"
#include "fslib/util/PathText.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/database/LargeBlocks.h"
#include "fslib/database/TreeReadAhead.h"
#include "fslib/database/ZyArchive.h"
#include "fslib/categorised/LinkFileElement.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/win32/Files.h"
#include "platform/win32/Time.h"
#include "testkit/FuzzCorpus.h"
#include "testkit/Golden.h"
#include "testkit/Sanitizers.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>
#include <sys/stat.h>

namespace fslib::test {
namespace {

constexpr ULONGLONG kDocsTime = 0x01C0000000000001ULL;
constexpr ULONGLONG kReadmeTime = 0x01C0000000000004ULL;

// Where the golden file's fields that the damage cases change begin.
struct GoldenMarks {
    std::size_t nextFreeKey = 0;
    std::size_t rootCount = 0;
    std::size_t firstTag = 0;
    std::size_t docsChildren = 0;
    std::size_t readmeKey = 0;
    std::size_t readmeParent = 0;
    std::size_t readmeName = 0;
    std::size_t firstBlockFlag = 0;
    std::size_t firstBlockSize = 0;
    std::size_t secondBlockTag = 0;
    std::size_t categoriserFlag = 0;
    std::size_t filterCount = 0;
    std::size_t folderCount = 0;
};

// The drives database of a tree with one drive, a folder, a file, two configuration blocks, a
// filter of two types and one program folder.
std::vector<std::uint8_t> GoldenDatabase(GoldenMarks* marks = nullptr)
{
    GoldenMarks m;
    ByteWriter w;
    m.nextFreeKey = w.Mark();
    w.U32(3); // next free key
    m.rootCount = w.Mark();
    w.Count(1);
    m.firstTag = w.Mark();
    w.U32(0); // a plain element
    // The drive: kind 1, key 0, a directory, no times or size.
    w.U32(1).I32(0).U32(0x10).U64(0).U64(0).U64(0).U64(0);
    w.Text("C:\\").U32(0).I32(-1);
    w.U32(1).U32(7).U32(9).I32(3).I32(-1).I32(-1).I32(-1).I32(-1); // configuration: 7 -> 9, slot 1 = 3
    w.U32(1); // children follow
    w.Count(1).U32(0);
    // Docs: kind 2, key 1.
    w.U32(2).I32(1).U32(0x10).U64(kDocsTime).U64(kDocsTime + 1).U64(kDocsTime + 2).U64(0);
    w.Text("Docs").U32(0).I32(0).EmptyConfig();
    m.docsChildren = w.Mark();
    w.U32(1);
    w.Count(1).U32(0);
    // README.TXT: kind 2, key 2, 1234 bytes.
    w.U32(2);
    m.readmeKey = w.Mark();
    w.I32(2).U32(0x20).U64(kReadmeTime).U64(kReadmeTime + 1).U64(kReadmeTime + 2).U64(1234);
    m.readmeName = w.Mark();
    w.Text("README.TXT").U32(0);
    m.readmeParent = w.Mark();
    w.I32(1).EmptyConfig().U32(0);
    w.Count(0).U32(0); // Docs: no blocks, no categoriser
    w.Count(0).U32(0); // the drive: no blocks, no categoriser
    // The root's blocks: the first with the full class header, the second with the class tag.
    w.Count(2);
    w.U16(0xFFFF).U16(1).U16(18).Raw("CFileConfigElement");
    w.Text("QUIB_MAIN_CONFIG_V1").U32(1);
    m.firstBlockSize = w.Mark();
    w.U32(4);
    m.firstBlockFlag = w.Mark();
    w.U32(1).U8(1).U8(2).U8(3).U8(4);
    m.secondBlockTag = w.Mark();
    w.U16(0x8001).Text("Empty").U32(2).U32(0).U32(0);
    m.categoriserFlag = w.Mark();
    w.U32(0);
    // The filter: accept-all off, two entries.
    w.U32(0);
    m.filterCount = w.Mark();
    w.U32(2).Text(".TXT").Text("Text Document").Text(".BMP").Text("Bitmap Image");
    w.U32(0); // user level: expert
    m.folderCount = w.Mark();
    w.U32(1).Text("C:\\Program Files\\Tarvik").U32(1);
    if (marks)
        *marks = m;
    return w.bytes;
}

class Database : public TreeFixture {
protected:
    // Fills a new drives root with the golden tree.
    static void BuildGoldenTree(FileSystemRoot& root)
    {
        ASSERT_EQ(root.GetCount(), 1);
        CFileElement* drive = root.GetAt(root.GetHeadPosition());
        drive->GetConfig().SetAt(7, 9);
        drive->GetConfig().SetSlot1(3);
        auto* docs = new CFileElement(FindData("Docs", FILE_ATTRIBUTE_DIRECTORY, 0, kDocsTime), drive, &root);
        drive->MakeChildList()->Append(docs);
        auto* readme = new CFileElement(FindData("README.TXT", FILE_ATTRIBUTE_ARCHIVE, 1234, kReadmeTime), docs, &root);
        docs->MakeChildList()->Append(readme);

        CFileConfigElement main("QUIB_MAIN_CONFIG_V1", 1, 4);
        const BYTE data[] = { 1, 2, 3, 4 };
        ASSERT_EQ(main.SetData(data), 0);
        root.StoreConfig(main);
        root.StoreConfig(CFileConfigElement("Empty", 2, 0));

        CFileFilter* filter = root.GetFilter();
        ASSERT_NE(filter, nullptr);
        filter->RemoveAll();
        EXPECT_EQ(filter->AddExtension(".txt", "Text Document"), 0);
        EXPECT_EQ(filter->AddExtension("picture.bmp", "Bitmap Image"), 0);
        root.SetUserLevel(0);
        root.GetProgramFolders().push_back({ "C:\\Program Files\\Tarvik", 0, 1 });
    }

    // The last problem the library told the host, as recorded.
    std::string ToldProblem() const
    {
        for (auto call = m_host.calls.rbegin(); call != m_host.calls.rend(); ++call)
            if (call->starts_with("DatabaseProblem "))
                return *call;
        return {};
    }

    void WriteDatabase(std::span<const std::uint8_t> bytes)
    {
        std::ofstream out(HostPath("Work\\FileSystem.zydb"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::vector<std::uint8_t> ReadBack(std::string_view relative)
    {
        return testkit::ReadFileBytes(HostPath(relative)).value_or(std::vector<std::uint8_t> {});
    }

    // A root made over damaged bytes: kept aside, a new tree, the host told.
    // `reason`, when given, is the rule that must refuse it, as the host is told.
    void ExpectDamaged(std::span<const std::uint8_t> bytes, const char* what, const char* reason = nullptr)
    {
        SCOPED_TRACE(what);
        WriteDatabase(bytes);
        m_host.calls.clear();
        FileSystemRoot::ForgetFirstRoot();
        std::string aside;
        {
            FileSystemRoot root(kListDrives, "FileSystem");
            EXPECT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Damaged);
            aside = root.GetAsidePath().str();
            EXPECT_FALSE(root.GetProblem().IsEmpty());
            if (reason) {
                EXPECT_EQ(root.GetProblem(), reason);
            }
            EXPECT_EQ(root.GetCount(), 1); // the drives of the system again
            EXPECT_EQ(root.GetRegisteredCount(), 1u);
            EXPECT_EQ(root.GetNextFreeKey(), 1);
            EXPECT_TRUE(m_host.Called("DatabaseProblem"));
        }
        ASSERT_FALSE(aside.empty());
        auto kept = ReadBack("Work\\" + aside);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), bytes.begin(), bytes.end()));
        std::error_code error;
        std::filesystem::remove(HostPath("Work\\" + aside), error);
    }
};

TEST_F(Database, GoldenTreeIsWrittenAndReadBackByteForByte)
{
    std::vector<std::uint8_t> golden = GoldenDatabase();
    {
        FileSystemRoot root(kListDrives, "FileSystem");
        EXPECT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::NoFile);
        BuildGoldenTree(root);
        EXPECT_BYTES_EQ(golden, root.DatabaseBytes());
    }
    EXPECT_BYTES_EQ(golden, ReadBack("Work\\FileSystem.zydb"));

    FileSystemRoot::ForgetFirstRoot();
    FileSystemRoot root(kListDrives, "FileSystem");
    ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Loaded) << root.GetProblem().str();
    EXPECT_EQ(root.GetNextFreeKey(), 3);
    EXPECT_EQ(root.GetRegisteredCount(), 3u);
    CFileElement* readme = nullptr;
    ASSERT_TRUE(root.Lookup(2, readme));
    EXPECT_EQ(readme->GetNameRef(), "README.TXT");
    EXPECT_EQ(readme->GetDisplayNameRef(), "Readme.txt");
    EXPECT_EQ(readme->GetSize(), 1234u);
    EXPECT_EQ(readme->GetPath(), "C:\\Docs\\README.TXT");
    EXPECT_EQ(readme->GetDepth(), 2);
    CFileElement* drive = nullptr;
    ASSERT_TRUE(root.Lookup(0, drive));
    EXPECT_EQ(drive->GetDisplayNameRef(), "C: Hard disk");
    EXPECT_EQ(drive->GetConfig().GetSlot1(), 3);
    DWORD value = 0;
    EXPECT_TRUE(drive->GetConfig().Lookup(7, value));
    EXPECT_EQ(value, 9u);

    CFileConfigElement main("QUIB_MAIN_CONFIG_V1", 0, 0);
    ASSERT_EQ(root.LoadConfig(main), 0);
    EXPECT_EQ(main.GetVersion(), 1);
    ASSERT_EQ(main.GetBytes().size(), 4u);
    EXPECT_EQ(main.GetBytes()[3], 4);
    CFileConfigElement empty("Empty", 0, 0);
    ASSERT_EQ(root.LoadConfig(empty), 0);
    EXPECT_EQ(empty.GetData(), nullptr);
    CFileConfigElement missing("Nope", 0, 0);
    EXPECT_EQ(root.LoadConfig(missing), 1);

    EXPECT_EQ(root.GetFilter()->GetCount(), 2); // the stored entries, not the defaults
    EXPECT_TRUE(root.GetFilter()->Accepts("notes.txt"));
    EXPECT_FALSE(root.GetFilter()->Accepts("letter.doc"));
    EXPECT_EQ(root.GetUserLevel(), 0);
    ASSERT_EQ(root.GetStoredProgramFolders().size(), 1u);
    EXPECT_EQ(root.GetStoredProgramFolders()[0].lastingMarker, 1);

    EXPECT_BYTES_EQ(golden, root.DatabaseBytes());
    // Keys go on after the highest one ever given.
    auto* extra = new CFileElement(FindData("NEW.TXT", FILE_ATTRIBUTE_ARCHIVE), drive, &root);
    EXPECT_EQ(extra->GetKey(), 3);
    delete extra;
}

// A drive whose root never answers (a dead network mount) must not hold up the load: its name
// falls back to its letter, it counts as not answering, and it is not waited for a second time
// while that reading is still out. Once the drive answers, its label comes back.
TEST_F(Database, ADriveThatNeverAnswersDoesNotHoldUpTheLoad)
{
    {
        FileSystemRoot root(kListDrives, "FileSystem");
        BuildGoldenTree(root);
    }
    fslib::testing::HeldDriveRootsOnAMovingClock held;

    FileSystemRoot::ForgetFirstRoot();
    auto root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
    ASSERT_EQ(root->GetLoadState(), FileSystemRoot::LoadState::Loaded) << root->GetProblem().str();
    CFileElement* drive = nullptr;
    ASSERT_TRUE(root->Lookup(0, drive));
    EXPECT_EQ(drive->GetDisplayNameRef(), "C: ");
    EXPECT_TRUE(DriveRootIsNotAnswering('C'));
    const DWORD waited = held.Now();
    EXPECT_GE(waited, kDriveRootPatience);
    EXPECT_LT(waited, 2 * kDriveRootPatience);
    ASSERT_EQ(held.Count(), 1u);

    drive->Command(fslib::Cmd::Update, 0, 0);
    EXPECT_EQ(held.Count(), 1u) << "a drive still not answering is asked again";

    held.AnswerFirst();
    EXPECT_FALSE(DriveRootIsNotAnswering('C'));
    SetDriveRootRunner([](char, std::function<void()> reading) { reading(); });
    drive->Command(fslib::Cmd::Update, 0, 0);
    EXPECT_EQ(drive->GetDisplayNameRef(), "C: Hard disk");
}

// A database read ahead on its own thread tells the host nothing and moves nothing on disk: what
// the read found (a damaged file set aside and told) comes when the root is taken, on the taking
// thread, and the root is the one a root made there would be.
TEST_F(Database, AReadAheadTellsAndSetsAsideOnlyWhenItsRootIsTaken)
{
    namespace fs = std::filesystem;
    const std::vector<std::uint8_t> golden = GoldenDatabase();
    const std::string damaged = "this is no database at all";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        FileSystemRoot::LoadState state;
    };
    const Case cases[] = {
        { "a good database", golden, FileSystemRoot::LoadState::Loaded },
        { "a damaged one", std::vector<std::uint8_t>(damaged.begin(), damaged.end()), FileSystemRoot::LoadState::Damaged },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDatabase(c.bytes);
        m_host.calls.clear();
        FileSystemRoot::ForgetFirstRoot();
        fslib::TreeReadAhead ahead(kListDrives, "FileSystem");
        ASSERT_TRUE(ahead.WaitFor(std::chrono::minutes(1)));
        EXPECT_TRUE(m_host.calls.empty()) << m_host.calls.front();
        EXPECT_BYTES_EQ(c.bytes, ReadBack("Work\\FileSystem.zydb"));
        EXPECT_FALSE(fs::exists(HostPath("Work\\FileSystem.zydb.bad")));

        std::unique_ptr<FileSystemRoot> root = ahead.Take();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetLoadState(), c.state) << root->GetProblem().str();
        EXPECT_EQ(m_host.Called("DatabaseProblem"), c.state == FileSystemRoot::LoadState::Damaged);
        EXPECT_EQ(ahead.Take(), nullptr);
        if (c.state == FileSystemRoot::LoadState::Loaded) {
            EXPECT_EQ(root->GetRegisteredCount(), 3u);
            EXPECT_BYTES_EQ(golden, root->DatabaseBytes());
        } else {
            EXPECT_BYTES_EQ(c.bytes, ReadBack("Work\\FileSystem.zydb.bad"));
            root.reset();
            fs::remove(HostPath("Work\\FileSystem.zydb.bad"));
        }
    }
}

// A read ahead that is never taken (the program ends first, at a request of the host) stops and
// leaves the database as it was: nothing told, nothing set aside, no part of a tree saved over it.
TEST_F(Database, AReadAheadStoppedBeforeItIsTakenLeavesTheDatabaseAsItWas)
{
    {
        FileSystemRoot root(kListDrives, "FileSystem");
        CFileElement* drive = root.GetAt(root.GetHeadPosition());
        FileElementList* files = drive->MakeChildList();
        // Enough elements that the read is stopped midway.
        for (int i = 0; i < 20'000; ++i)
            files->Append(new CFileElement(FindData(("file " + std::to_string(i) + ".txt").c_str(), FILE_ATTRIBUTE_ARCHIVE, DWORD(i), kDocsTime), drive, &root));
    }
    const std::vector<std::uint8_t> before = ReadBack("Work\\FileSystem.zydb");
    ASSERT_GT(before.size(), 20'000u * 50);
    for (const bool readEnded : { false, true }) {
        SCOPED_TRACE(readEnded ? "after the read ended" : "during the read");
        m_host.calls.clear();
        FileSystemRoot::ForgetFirstRoot();
        {
            fslib::TreeReadAhead ahead(kListDrives, "FileSystem");
            if (readEnded) {
                ASSERT_TRUE(ahead.WaitFor(std::chrono::minutes(1)));
            }
        }
        EXPECT_TRUE(m_host.calls.empty()) << m_host.calls.front();
        EXPECT_BYTES_EQ(before, ReadBack("Work\\FileSystem.zydb"));
        EXPECT_FALSE(std::filesystem::exists(HostPath("Work\\FileSystem.zydb.bad")));
    }
    FileSystemRoot::ForgetFirstRoot();
    FileSystemRoot reread(kListDrives, "FileSystem");
    EXPECT_EQ(reread.GetLoadState(), FileSystemRoot::LoadState::Loaded) << reread.GetProblem().str();
    EXPECT_EQ(reread.GetRegisteredCount(), 20'001u);
}

TEST_F(Database, EveryTruncationFailsCleanly)
{
    std::vector<std::uint8_t> golden = GoldenDatabase();
    for (std::size_t length = 0; length < golden.size(); ++length) {
        auto root = FileSystemRoot::FromBytes(kListDrives, std::span<const BYTE>(golden.data(), length));
        ASSERT_EQ(root->GetLoadState(), FileSystemRoot::LoadState::Damaged) << "cut at " << length;
        EXPECT_EQ(root->GetCount(), 1);
        EXPECT_EQ(root->GetRegisteredCount(), 1u);
        EXPECT_EQ(root->GetConfigBlocks().size(), 0u);
    }
    // Through the file as the programs open it: kept aside, a new tree, the host told.
    for (std::size_t length : { std::size_t(0), std::size_t(3), golden.size() / 2, golden.size() - 1 })
        ExpectDamaged(std::span<const std::uint8_t>(golden.data(), length), ("cut at " + std::to_string(length)).c_str());
}

TEST_F(Database, DamagedAndHostileFilesFailCleanly)
{
    GoldenMarks m;
    const std::vector<std::uint8_t> golden = GoldenDatabase(&m);
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* reason = nullptr; // the one rule each damage breaks
    };
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = std::uint8_t(v >> (8 * i));
    };
    // README.TXT's stored name (a one-byte length and its characters) replaced.
    auto renameReadme = [&](std::vector<std::uint8_t>& b, std::string_view name) {
        auto at = b.begin() + std::ptrdiff_t(m.readmeName);
        at = b.erase(at, at + 1 + std::ptrdiff_t(std::string_view("README.TXT").size()));
        at = b.insert(at, std::uint8_t(name.size()));
        b.insert(at + 1, name.begin(), name.end());
    };
    const Case cases[] = {
        { "a child count far beyond the file",
            [&](auto& b) {
                b[m.rootCount] = 0xFF;
                b[m.rootCount + 1] = 0xFF;
                std::uint8_t big[] = { 0xFF, 0xFF, 0xFF, 0x7F };
                b.insert(b.begin() + std::ptrdiff_t(m.rootCount + 2), big, big + 4);
            },
            "a length or count is larger than the file" },
        { "an unknown class tag", [&](auto& b) { put32(b, m.firstTag, 7); }, "an element record has an unknown class tag" },
        { "two elements with one key",
            [&](auto& b) {
                put32(b, m.readmeKey, 0);
                put32(b, m.readmeParent, 0xFFFFFFFF);
            },
            "two elements have the same key" },
        { "a key that was never given out", [&](auto& b) { put32(b, m.nextFreeKey, 2); }, "an element's key was never given out" },
        { "a negative next free key", [&](auto& b) { put32(b, m.nextFreeKey, 0x80000000u); }, "the next free key is negative" },
        { "a parent key that is not below the key", [&](auto& b) { put32(b, m.readmeParent, 2); }, "an element has an impossible key or parent key" },
        { "a children flag of 2", [&](auto& b) { put32(b, m.docsChildren, 2); }, "an element's children flag is neither 0 nor 1" },
        { "a name longer than the file",
            [&](auto& b) {
                std::uint8_t huge[] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F };
                b.erase(b.begin() + std::ptrdiff_t(m.readmeName));
                b.insert(b.begin() + std::ptrdiff_t(m.readmeName), huge, huge + 7);
            },
            "the file ends early" },
        { "a data flag of 2", [&](auto& b) { put32(b, m.firstBlockFlag, 2); }, "a length or count is larger than the file" },
        { "a block size far beyond the file", [&](auto& b) { put32(b, m.firstBlockSize, 0x7FFFFFFF); }, "a length or count is larger than the file" },
        { "a negative block size with data", [&](auto& b) { put32(b, m.firstBlockSize, 0xFFFFFFFF); }, "a length or count is larger than the file" },
        { "a block stored as a reference to the first one",
            [&](auto& b) {
                // Index 2 is the first block itself: the second block would share it.
                b.erase(b.begin() + std::ptrdiff_t(m.secondBlockTag), b.begin() + std::ptrdiff_t(m.categoriserFlag));
                b.insert(b.begin() + std::ptrdiff_t(m.secondBlockTag), { 0x02, 0x00 });
            },
            "a configuration block is stored twice" },
        { "a block stored as nothing",
            [&](auto& b) {
                b.erase(b.begin() + std::ptrdiff_t(m.secondBlockTag), b.begin() + std::ptrdiff_t(m.categoriserFlag));
                b.insert(b.begin() + std::ptrdiff_t(m.secondBlockTag), { 0x00, 0x00 });
            },
            "a configuration block is missing" },
        { "an unknown class name for a block",
            [&](auto& b) {
                auto at = std::search(b.begin(), b.end(), std::begin("CFileConfigElement"), std::end("CFileConfigElement") - 1);
                (*at) = 'X';
            },
            "a stored object is of an unknown class" },
        { "a categoriser flag of 2", [&](auto& b) { put32(b, m.categoriserFlag, 2); }, "the categoriser flag is neither 0 nor 1" },
        { "a filter count far beyond the file", [&](auto& b) { put32(b, m.filterCount, 0x40000000); }, "a length or count is larger than the file" },
        { "a program folder count far beyond the file", [&](auto& b) { put32(b, m.folderCount, 0xFFFFFFFF); }, "a length or count is larger than the file" },
        { "bytes after the end", [&](auto& b) { b.push_back(0); }, "bytes follow the end of the database" },
        // Elements that would lead disk actions elsewhere: deleting them deletes another file.
        { "a parent key that names another folder", [&](auto& b) { put32(b, m.readmeParent, 0); }, "an element's parent key names another folder than the one holding it" },
        { "a name that climbs into another folder", [&](auto& b) { renameReadme(b, "..\\F\\x.txt"); }, "an element's name is not a plain name" },
        { "a name that is the folder above", [&](auto& b) { renameReadme(b, ".."); }, "an element's name is not a plain name" },
        { "a name that is the folder itself", [&](auto& b) { renameReadme(b, "."); }, "an element's name is not a plain name" },
        { "a name with a forward separator", [&](auto& b) { renameReadme(b, "F/x.txt"); }, "an element's name is not a plain name" },
        { "a name that is a drive", [&](auto& b) { renameReadme(b, "D:\\"); }, "an element's name is not a plain name" },
        { "an empty name", [&](auto& b) { renameReadme(b, ""); }, "an element's name is not a plain name" },
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = golden;
        c.damage(bytes);
        ExpectDamaged(bytes, c.what, c.reason);
    }
    // An empty tree has no key for the counter to be checked against: a next free key of 0
    // loads, one of -1 is refused by the counter's own rule.
    auto emptyTree = [](std::int32_t nextFreeKey) {
        ByteWriter w;
        w.I32(nextFreeKey).Count(0).Count(0).U32(0); // no elements, no blocks, no categoriser
        w.U32(0).U32(0).U32(0).U32(0); // an empty filter, expert, no program folders
        return w.bytes;
    };
    WriteDatabase(emptyTree(0));
    FileSystemRoot::ForgetFirstRoot();
    {
        FileSystemRoot root(kListDrives, "FileSystem");
        EXPECT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Loaded) << root.GetProblem();
        // Only the drive the system lists, added as the tree opens.
        EXPECT_EQ(root.GetCount(), 1);
    }
    ExpectDamaged(emptyTree(-1), "an empty tree with a negative next free key", "the next free key is negative");
}

TEST_F(Database, NestingBeyondAnyRealTreeFailsWithoutExhaustingTheStack)
{
    const int levels = 5000;
    ByteWriter w;
    w.U32(levels + 1);
    for (int level = 0; level < levels; ++level) {
        w.Count(1).U32(0);
        w.U32(2).I32(level).U32(0x10).U64(0).U64(0).U64(0).U64(0).Text("d").U32(0).I32(level - 1).EmptyConfig();
        w.U32(1);
    }
    ExpectDamaged(w.bytes, "deep nesting");
}

TEST_F(Database, CategoryFoldersSavedTwiceRegisterTheirKeysOnce)
{
    std::vector<std::uint8_t> saved;
    std::size_t registered = 0;
    {
        FileSystemRoot root(kListDrives, "FileSystem");
        auto* category = new CFileElement(kKindCategorised, "TXT", nullptr, &root);
        ElementBuilder::SetAttributes(*category, FILE_ATTRIBUTE_DIRECTORY);
        root.Append(category);
        auto* link = new CLinkFileElement;
        ElementBuilder::SetKind(*link, kKindCategorised);
        ElementBuilder::SetName(*link, "notes.txt");
        root.RegisterElement(link, -1);
        ElementBuilder::SetParentKey(*link, category->GetKey());
        link->SetTargetKey(0);
        category->MakeChildList(kListCategorised)->Append(link);
        auto categoriser = std::make_unique<FileCategoriser>(1);
        categoriser->AddDriveType(3);
        categoriser->AddCategory("TXT", category->GetKey());
        root.KeepAttachment(std::move(categoriser));
        registered = root.GetRegisteredCount();
        saved = root.DatabaseBytes();
    }
    FileSystemRoot::ForgetFirstRoot();
    FileSystemRoot root(kListDrives, "FileSystem");
    ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Loaded) << root.GetProblem().str();
    EXPECT_EQ(root.GetRegisteredCount(), registered);
    FileCategoriser* categoriser = root.GetAttachment();
    ASSERT_NE(categoriser, nullptr);
    EXPECT_EQ(categoriser->GetMode(), 1);
    EXPECT_EQ(categoriser->GetDriveTypes(), std::set<UINT> { 3 });
    ASSERT_EQ(categoriser->GetCategories().size(), 1u);
    // The category refers to the folder that the tree shows, and Lookup finds that one.
    CFileElement* folder = nullptr;
    ASSERT_TRUE(root.Lookup(categoriser->GetCategories()[0].second, folder));
    EXPECT_EQ(folder->GetOwningList(), &root);
    CFileElement* link = nullptr;
    ASSERT_TRUE(root.Lookup(folder->GetKey() + 1, link));
    EXPECT_EQ(link->GetOwningList(), folder->GetChildList());
    // Saved again, the file is the same: the folders still appear twice in it.
    EXPECT_BYTES_EQ(saved, root.DatabaseBytes());
    EXPECT_GOLDEN(testkit::FuzzCorpusFolder("fslib_database") / "categorised.zydb", saved);
}

TEST_F(Database, ClipboardRootStoresNoFilterAndLaterRootsNoProgramFolders)
{
    {
        FileSystemRoot drives(kListDrives, "FileSystem");
        drives.GetProgramFolders().push_back({ "C:\\Program Files\\Tarvik", 0, 1 });
        FileSystemRoot clips(kListClipboard, "PinBoard");
        EXPECT_EQ(clips.GetFilter(), nullptr);
        EXPECT_EQ(clips.GetCount(), 0);
        clips.GetProgramFolders().push_back({ "C:\\Elsewhere", 0, 1 });
        auto* entry = new CFileElement(kKindCopyClip, "C:\\Work", nullptr, &clips);
        EXPECT_EQ(clips.InsertChild(-1, entry), 0);
    }
    ByteWriter w;
    w.U32(1).Count(1).U32(0);
    // The entry reads its attributes from the disk: C:\Work is a folder.
    auto clip = ReadBack("Work\\PinBoard.zydb");
    ASSERT_GE(clip.size(), 20u);
    // Next free key, one child, and at the very end: one block, the mark of a person's save (the
    // entry was pinned by one), then no categoriser, no filter, user level 1, no program folders.
    EXPECT_EQ(std::vector<std::uint8_t>(clip.begin(), clip.begin() + 10), w.bytes);
    ByteWriter tail;
    tail.U32(0).U32(1).U32(0);
    EXPECT_EQ(std::vector<std::uint8_t>(clip.end() - 12, clip.end()), tail.bytes);
    const std::string text(clip.begin(), clip.end());
    const std::size_t mark = text.find("TVK_USER_EDIT");
    ASSERT_NE(mark, std::string::npos);
    // The block's name, version, size, data flag and its 16 characters end where the tail begins.
    EXPECT_EQ(mark + 13 + 4 + 4 + 4 + 16, clip.size() - 12);
}

// The memory a damaged file's read took (the elements read before the damage) is handed back once
// the file is set aside, not kept by the element pool for the rest of the run.
TEST_F(Database, ADamagedFilesReadGivesItsMemoryBack)
{
    constexpr int kFiles = 200'000;
    std::vector<std::uint8_t> bytes;
    {
        FileSystemRoot::ForgetFirstRoot();
        FileSystemRoot root(kListDrives, "FileSystem");
        CFileElement* drive = root.GetAt(root.GetHeadPosition());
        auto* folder = new CFileElement(FindData("Many", FILE_ATTRIBUTE_DIRECTORY, 0, kDocsTime), drive, &root);
        drive->MakeChildList()->Append(folder);
        FileElementList* files = folder->MakeChildList();
        for (int i = 0; i < kFiles; ++i)
            files->Append(new CFileElement(FindData(("file" + std::to_string(i) + ".txt").c_str(), FILE_ATTRIBUTE_ARCHIVE, ULONGLONG(i), kDocsTime), folder, &root));
        bytes = root.DatabaseBytes();
        root.EndWithoutSaving();
    }
    fslib::ReleaseFreeElementMemory();
    const std::size_t before = fslib::ElementBytesHeld();
    // Cut short near its end: nearly every element is read before the damage shows.
    bytes.resize(bytes.size() - 100);
    WriteDatabase(bytes);
    FileSystemRoot::ForgetFirstRoot();
    FileSystemRoot root(kListDrives, "FileSystem");
    ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Damaged);
    // The new tree's few elements may take a fresh chunk of a size class or two.
    EXPECT_LE(fslib::ElementBytesHeld(), before + 4 * (std::size_t(2) << 20));
    EXPECT_GT(std::size_t(kFiles) * sizeof(CFileElement), 8 * (std::size_t(2) << 20)) << "the read took far more";
    root.EndWithoutSaving();
    std::filesystem::remove(HostPath("Work\\" + root.GetAsidePath().str()));
}

TEST_F(Database, FailedSaveIsReportedAndKeepsTheOldFile)
{
    std::vector<std::uint8_t> golden = GoldenDatabase();
    WriteDatabase(golden);
    {
        FileSystemRoot root(kListDrives, "FileSystem");
        ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Loaded);
        root.SetUserLevel(1);
        m_host.calls.clear();
        win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
        EXPECT_FALSE(root.SaveDatabase());
        win32::ClearFileFaults();
        EXPECT_TRUE(m_host.Called("DatabaseProblem"));
        // What the next start finds is said as it is: the copy saved before, named where it lies.
        EXPECT_EQ(ToldProblem(), "DatabaseProblem The file-system database \"" + PathForPeople(root.GetDatabasePath()).str() + "\" could not be saved; the copy saved before is kept as it was, and the next start opens it, "
                                                                                                                               "without the changes made since.");
        EXPECT_BYTES_EQ(golden, ReadBack("Work\\FileSystem.zydb"));
        // The same change saved when the disk lets it.
        EXPECT_TRUE(root.SaveDatabase());
    }
    EXPECT_NE(ReadBack("Work\\FileSystem.zydb"), golden);

    FileSystemRoot elsewhere(kListClipboard, "No Such Folder\\PinBoard");
    m_host.calls.clear();
    EXPECT_FALSE(elsewhere.SaveDatabase());
    EXPECT_TRUE(m_host.Called("DatabaseProblem"));
    EXPECT_TRUE(ToldProblem().ends_with("could not be saved; no copy of it was saved before, so the next start finds it "
                                        "empty."))
        << ToldProblem();
}

// A person reads which store failed and what the next start finds in it: the drives' database and
// each clipboard store by what it holds, whether its save failed (with or without a copy from
// before) or its file could not be read.
TEST_F(Database, EachStoreIsToldOfAsWhatItIs)
{
    struct Case {
        int kind;
        const char* storeName;
        const char* named;
        const char* nextWithoutCopy;
    };
    const Case cases[] = {
        { kListDrives, "", "The file-system database", "so the next start looks at your drives afresh." },
        { kListClipboard, "film-clip store", "The film-clip store", "so the next start finds it empty." },
        { kListClipboard, "store of the copy and move clipboards", "The store of the copy and move clipboards",
            "so the next start finds it empty." },
    };
    namespace fs = std::filesystem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const std::string start = std::string("DatabaseProblem ") + c.named + " \"";
        {
            FileSystemRoot root(c.kind, "No Such Folder\\Store", c.storeName);
            m_host.calls.clear();
            EXPECT_FALSE(root.SaveDatabase());
            EXPECT_TRUE(ToldProblem().starts_with(start)) << ToldProblem();
            EXPECT_TRUE(ToldProblem().ends_with(c.nextWithoutCopy)) << ToldProblem();
            root.EndWithoutSaving();
        }
        {
            FileSystemRoot root(c.kind, "Store", c.storeName);
            ASSERT_TRUE(root.SaveDatabase());
            const std::vector<std::uint8_t> before = ReadBack("Work\\Store.zydb");
            root.NoteUserChange();
            m_host.calls.clear();
            win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
            EXPECT_FALSE(root.SaveDatabase());
            win32::ClearFileFaults();
            EXPECT_EQ(ToldProblem(), start + PathForPeople(root.GetDatabasePath()).str() + "\" could not be saved; the copy saved before is kept as it was, and the next start opens it, without the changes made since.");
            EXPECT_BYTES_EQ(before, ReadBack("Work\\Store.zydb"));
            root.EndWithoutSaving();
        }
        {
            std::ofstream(HostPath("Work\\Store.zydb"), std::ios::binary | std::ios::trunc) << "no store at all";
            m_host.calls.clear();
            FileSystemRoot root(c.kind, "Store", c.storeName);
            EXPECT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Damaged);
            EXPECT_TRUE(ToldProblem().starts_with(start)) << ToldProblem();
            EXPECT_NE(ToldProblem().find("could not be read"), std::string::npos) << ToldProblem();
            root.EndWithoutSaving();
            fs::remove(HostPath("Work\\" + root.GetAsidePath().str()));
        }
        fs::remove(HostPath("Work\\Store.zydb"));
    }
}

} // namespace
} // namespace fslib::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fslib::test {
namespace {

// The fuzzer's corpus, replayed: every file is read without a crash, and a file that loads
// writes itself back to bytes that load again.
TEST_F(Database, FuzzCorpusReplays)
{
    testkit::ExpectCorpusReplays("fslib_database", LLVMFuzzerTestOneInput);
}

// The seeds of the corpus: the golden database and a categorised tree.
TEST_F(Database, CorpusSeedsAreCurrent)
{
    EXPECT_GOLDEN(testkit::FuzzCorpusFolder("fslib_database") / "golden.zydb", GoldenDatabase());
}

// The loading archive is found through the archive's own context slot, and leaves the document
// pointer to documents.
TEST(ZyArchiveContext, FoundWhileItLivesAndOnlyAsItself)
{
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    EXPECT_EQ(ZyArchive::From(archive), nullptr);
    {
        ZyArchive zar(archive, nullptr);
        EXPECT_EQ(ZyArchive::From(archive), &zar);
        EXPECT_EQ(archive.m_pDocument, nullptr);
    }
    EXPECT_EQ(ZyArchive::From(archive), nullptr);

    struct OtherContext : CArchiveContext { };
    OtherContext other;
    archive.SetContext(&other);
    EXPECT_EQ(ZyArchive::From(archive), nullptr);
    archive.SetContext(nullptr);
    archive.Close();
}

std::size_t CountProblems(const ScriptedHost& host)
{
    return std::size_t(std::count_if(host.calls.begin(), host.calls.end(),
        [](const std::string& call) { return call.starts_with("DatabaseProblem"); }));
}

// Whatever stands where a database belongs and cannot be read is set aside, and the new tree
// with what the user did in the run is saved in its place.
TEST_F(Database, UnreadableFileIsKeptAsideAndTheNewTreeSaved)
{
    namespace fs = std::filesystem;
    const fs::path path = HostPath("Work\\FileSystem.zydb");
    const fs::path aside = HostPath("Work\\FileSystem.zydb.bad");
    const std::vector<std::uint8_t> golden = GoldenDatabase();
    struct Case {
        const char* what;
        bool (*make)(const fs::path&);
    };
    const Case cases[] = {
        { "a pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; } },
        { "a folder", [](const fs::path& p) { return fs::create_directory(p) && std::ofstream(p / "x").good(); } },
        { "a file without read permission", [](const fs::path& p) {
             std::ofstream(p) << "private";
             fs::permissions(p, fs::perms::none);
             // Whoever may read it anyway cannot show the fault.
             return !std::ifstream(p).is_open();
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        fs::remove_all(path, error);
        fs::remove_all(aside, error);
        if (!c.make(path)) {
            fs::permissions(path, fs::perms::owner_all, error);
            continue;
        }
        const auto kind = fs::symlink_status(path).type();
        m_host.calls.clear();
        FileSystemRoot::ForgetFirstRoot();
        {
            FileSystemRoot root(kListDrives, "FileSystem");
            EXPECT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Damaged);
            EXPECT_EQ(root.GetCount(), 1); // a new tree of the system's drives
            root.StoreConfig(CFileConfigElement("Made in this run", 1, 0));
        }
        EXPECT_EQ(CountProblems(m_host), 1u);
        EXPECT_EQ(fs::symlink_status(aside).type(), kind);
        fs::permissions(aside, fs::perms::owner_all, error);

        FileSystemRoot::ForgetFirstRoot();
        FileSystemRoot reread(kListDrives, "FileSystem");
        ASSERT_EQ(reread.GetLoadState(), FileSystemRoot::LoadState::Loaded) << reread.GetProblem().str();
        CFileConfigElement made("Made in this run", 0, 0);
        EXPECT_EQ(reread.LoadConfig(made), 0);
    }
}

// Each damage keeps its own copy, and the notice names it: a second damage never replaces the
// first copy (it may be the only one of the user's drives and settings), and whatever stands at a
// name a copy would take only moves it on to the next. The run's tree is saved either way.
TEST_F(Database, EveryDamagedCopyIsKeptUnderANameOfItsOwn)
{
    namespace fs = std::filesystem;
    const fs::path first = HostPath("Work\\FileSystem.zydb.bad");
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> place; // at the first name, before any damage
        std::vector<std::string> asides; // where the two damaged files go
    };
    const Case cases[] = {
        { "nothing in the way", {}, { "FileSystem.zydb.bad", "FileSystem.zydb.2.bad" } },
        { "a read-only file",
            [](const fs::path& p) {
                std::ofstream(p) << "earlier";
                fs::permissions(p, fs::perms::owner_read);
                return true;
            },
            { "FileSystem.zydb.2.bad", "FileSystem.zydb.3.bad" } },
        { "a pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
            { "FileSystem.zydb.2.bad", "FileSystem.zydb.3.bad" } },
        { "a folder", [](const fs::path& p) { return fs::create_directory(p) && std::ofstream(p / "x").good(); },
            { "FileSystem.zydb.2.bad", "FileSystem.zydb.3.bad" } },
        { "a link to nowhere", [](const fs::path& p) { return ::symlink("nowhere", p.c_str()) == 0; },
            { "FileSystem.zydb.2.bad", "FileSystem.zydb.3.bad" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(HostPath("Work")))
            if (entry.path().filename().string().starts_with("FileSystem.zydb"))
                fs::remove_all(entry.path(), error);
        if (c.place) {
            ASSERT_TRUE(c.place(first));
        }
        const auto placedKind = fs::symlink_status(first).type();
        int damage = 0;
        for (const std::string& expected : c.asides) {
            const std::vector<std::uint8_t> bytes(40 + std::size_t(damage), std::uint8_t(0xE0 + damage));
            const std::string made = "Made after damage " + std::to_string(++damage);
            WriteDatabase(bytes);
            m_host.calls.clear();
            FileSystemRoot::ForgetFirstRoot();
            {
                FileSystemRoot root(kListDrives, "FileSystem");
                ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Damaged) << root.GetProblem().str();
                EXPECT_EQ(root.GetAsidePath().str(), expected);
                ASSERT_EQ(CountProblems(m_host), 1u);
                // Named where a person finds it: its drive path, and where it lies on this computer.
                const std::string named = "It was kept as \"C:\\Work\\" + expected
                    + " (on this computer: " + HostPath("Work\\" + expected).string() + ")\"";
                EXPECT_NE(m_host.calls.back().find(named), std::string::npos) << m_host.calls.back();
                root.StoreConfig(CFileConfigElement(made.c_str(), 1, 0));
            }
            EXPECT_BYTES_EQ(bytes, ReadBack("Work\\" + expected));
            FileSystemRoot::ForgetFirstRoot();
            FileSystemRoot reread(kListDrives, "FileSystem");
            ASSERT_EQ(reread.GetLoadState(), FileSystemRoot::LoadState::Loaded) << reread.GetProblem().str();
            CFileConfigElement config(made.c_str(), 0, 0);
            EXPECT_EQ(reread.LoadConfig(config), 0);
        }
        // Both copies are still there, and so is what stood in the way.
        EXPECT_BYTES_EQ(std::vector<std::uint8_t>(40, 0xE0), ReadBack("Work\\" + c.asides[0]));
        if (c.place) {
            EXPECT_EQ(fs::symlink_status(first).type(), placedKind);
        }
        fs::permissions(first, fs::perms::owner_all, fs::perm_options::replace | fs::perm_options::nofollow, error);
    }
}

// A damaged file of many gigabytes (a video copied over the database, a sparse file whose first
// word is a huge key counter, a text that claims gigabytes) is set aside like any other under an
// address-space limit of 3 GB: the load reserves by what it has read, and memory that runs out is
// damage. Each case runs in a process of its own, where the limit holds.
TEST_F(Database, AHugeDamagedFileIsKeptAsideWithinLimitedMemory)
{
    // An address-space limit leaves the address sanitizer no room for its shadow memory.
    if (testkit::kUnderAddressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory takes more address space than the limit";
    constexpr ULONGLONG kGigabyte = ULONGLONG(1) << 30;
    // A name of 4 G wide characters: its length words after the drive's fixed fields.
    ByteWriter wideName;
    wideName.U32(0x7E000000).Count(1).U32(0).U32(1).I32(0).U32(0x10).U64(0).U64(0).U64(0).U64(0);
    wideName.U8(0xFF).U16(0xFFFE).U8(0xFF).U16(0xFFFF).U32(0xFFFFFFF0u);
    // No elements, then a configuration block of 2 GB.
    ByteWriter bigBlock;
    bigBlock.U32(5).Count(0).Count(1).U16(0xFFFF).U16(1).U16(18).Raw("CFileConfigElement");
    bigBlock.Text("Big").U32(1).U32(0x7FFFFFF0u).U32(1);
    struct Case {
        const char* what;
        ULONGLONG size;
        std::vector<std::uint8_t> start;
        ULONGLONG spare = 0; // else the limit is what the process holds and this much more
    };
    const Case cases[] = {
        { "8 GB after a large key counter", 8 * kGigabyte, ByteWriter().U32(0x7E000000).bytes },
        { "46 GB after a large key counter", 46 * kGigabyte, ByteWriter().U32(0x7E000000).bytes },
        { "8 GB of a video", 8 * kGigabyte, ByteWriter().U32(0x20000000).Raw("ftypisom").bytes },
        { "46 GB of which a name claims 8 GB", 46 * kGigabyte, wideName.bytes },
        { "a block of 2 GB with 1 GB to spare", 3 * kGigabyte, bigBlock.bytes, kGigabyte },
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path path = HostPath("Work\\FileSystem.zydb");
    const std::filesystem::path aside = HostPath("Work\\FileSystem.zydb.bad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(aside);
        WriteDatabase(c.start);
        std::filesystem::resize_file(path, c.size);
        const auto startWithinTheLimit = [&] {
            ULONGLONG bytes = 3 * kGigabyte;
            if (c.spare != 0) {
                ULONGLONG pages = 0;
                std::ifstream("/proc/self/statm") >> pages;
                bytes = pages * ULONGLONG(::sysconf(_SC_PAGESIZE)) + c.spare;
            }
            const rlimit limit { bytes, bytes };
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                std::_Exit(2);
            FileSystemRoot root(kListDrives, "FileSystem");
            if (root.GetLoadState() != FileSystemRoot::LoadState::Damaged)
                std::_Exit(3);
            std::error_code error;
            if (std::filesystem::file_size(aside, error) != c.size)
                std::_Exit(4);
            std::_Exit(root.GetCount() == 1 ? 0 : 5);
        };
        EXPECT_EXIT(startWithinTheLimit(), ::testing::ExitedWithCode(0), "");
    }
    std::filesystem::remove(path);
    std::filesystem::remove(aside);
}

// When what cannot be read cannot be set aside either, it is never saved over, and the user is
// told once that the run's changes will not be kept; a save that keeps failing is told once too.
TEST_F(Database, WhatCannotBeKeptAsideIsNeverOverwrittenAndToldOnce)
{
    namespace fs = std::filesystem;
    const fs::path path = HostPath("Work\\FileSystem.zydb");
    const fs::path aside = HostPath("Work\\FileSystem.zydb.bad");
    const std::vector<std::uint8_t> damaged(40, 0xEE);
    struct Case {
        const char* what;
        std::function<void()> obstruct, clear;
        std::string problem;
    };
    const auto numbered = [&](int number) {
        return HostPath(number == 1 ? "Work\\FileSystem.zydb.bad" : "Work\\FileSystem.zydb." + std::to_string(number) + ".bad");
    };
    const Case cases[] = {
        { "the folder lets nothing be renamed in it",
            [] { win32::InjectFileFault(win32::FileOperation::Move, 1, EACCES); }, [] { win32::ClearFileFaults(); },
            "could not be kept aside as \"C:\\Work\\FileSystem.zydb.bad (on this computer: "
                + HostPath("Work\\FileSystem.zydb.bad").string() + ")\" (Access is denied)" },
        { "every name is taken",
            [&] {
                for (int number = 1; number <= 1000; ++number)
                    std::ofstream(numbered(number)) << "earlier";
            },
            [&] {
                for (int number = 1; number <= 1000; ++number)
                    fs::remove(numbered(number));
            },
            "no free name was left to keep it aside (\"C:\\Work\\FileSystem.zydb.bad (on this computer: "
                + HostPath("Work\\FileSystem.zydb.bad").string() + ")\" to \"FileSystem.zydb.1000.bad\" are taken)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDatabase(damaged);
        m_host.calls.clear();
        FileSystemRoot::ForgetFirstRoot();
        c.obstruct();
        {
            FileSystemRoot root(kListDrives, "FileSystem");
            EXPECT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Unreadable);
            EXPECT_EQ(root.GetCount(), 1);
            EXPECT_TRUE(root.GetAsidePath().IsEmpty());
            EXPECT_NE(root.GetProblem().view().find(c.problem), std::string_view::npos) << root.GetProblem().str();
            EXPECT_FALSE(root.SaveDatabase());
            EXPECT_FALSE(root.SaveDatabase());
        }
        EXPECT_EQ(CountProblems(m_host), 1u) << "told at the start, not at every save";
        EXPECT_BYTES_EQ(damaged, ReadBack("Work\\FileSystem.zydb"));
        c.clear();
        EXPECT_FALSE(fs::exists(aside));
    }

    // Starting anew replaces it with the tree.
    FileSystemRoot::ForgetFirstRoot();
    {
        win32::InjectFileFault(win32::FileOperation::Move, 1, EACCES);
        FileSystemRoot root(kListDrives, "FileSystem");
        win32::ClearFileFaults();
        ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Unreadable);
        root.StartAnew();
    }
    FileSystemRoot::ForgetFirstRoot();
    {
        FileSystemRoot reread(kListDrives, "FileSystem");
        EXPECT_EQ(reread.GetLoadState(), FileSystemRoot::LoadState::Loaded);

        // A save that fails again and again is told once, and again after one succeeded.
        reread.SetUserLevel(0);
        m_host.calls.clear();
        win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
        win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
        EXPECT_FALSE(reread.SaveDatabase());
        EXPECT_FALSE(reread.SaveDatabase());
        win32::ClearFileFaults();
        EXPECT_EQ(CountProblems(m_host), 1u);
        EXPECT_TRUE(reread.SaveDatabase());
        reread.SetUserLevel(1);
        win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
        EXPECT_FALSE(reread.SaveDatabase());
        win32::ClearFileFaults();
        EXPECT_EQ(CountProblems(m_host), 2u);
    }
}

// The end of a run that changed nothing leaves the file as it was; any change, by the user or
// by a scan that found something new, is written.
TEST_F(Database, ASaveWritesTheFileOnlyWhenTheTreeChanged)
{
    namespace fs = std::filesystem;
    {
        FileSystemRoot root(kListDrives, "FileSystem");
        BuildGoldenTree(root);
    }
    const std::vector<std::uint8_t> golden = ReadBack("Work\\FileSystem.zydb");
    const fs::path path = HostPath("Work\\FileSystem.zydb");
    auto inode = [&] {
        struct stat info { };
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    {
        const ino_t before = inode();
        FileSystemRoot::ForgetFirstRoot();
        FileSystemRoot root(kListDrives, "FileSystem");
        ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Loaded);
        EXPECT_TRUE(root.SaveDatabase());
        EXPECT_EQ(inode(), before) << "nothing changed: nothing written";
    }

    struct Case {
        const char* what;
        std::function<void(FileSystemRoot&)> change;
    };
    auto drive = [](FileSystemRoot& root) { return root.GetAt(root.GetHeadPosition()); };
    MakeFile("Fresh\\found.txt");
    const Case cases[] = {
        { "the user level", [](FileSystemRoot& root) { root.SetUserLevel(1); } },
        { "a configuration block", [](FileSystemRoot& root) { root.StoreConfig(CFileConfigElement("Empty", 3, 0)); } },
        { "an element's configuration", [&](FileSystemRoot& root) { drive(root)->GetConfig().SetSlot2(4); } },
        { "a virtual drive", [](FileSystemRoot& root) { ASSERT_NE(root.AddVirtualDrive("Holiday"), nullptr); } },
        { "a folder taken out",
            [&](FileSystemRoot& root) {
                CFileElement* docs = nullptr;
                ASSERT_TRUE(root.Lookup(1, docs));
                EXPECT_EQ(drive(root)->GetChildList()->RemoveChild(1), 1);
                delete docs;
            } },
        { "a program folder's marker", [](FileSystemRoot& root) { root.GetProgramFolders().at(0).lastingMarker = 0; } },
        { "a scan that found a folder", [&](FileSystemRoot& root) { drive(root)->Refresh(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDatabase(golden);
        FileSystemRoot::ForgetFirstRoot();
        std::vector<BYTE> changed;
        {
            FileSystemRoot root(kListDrives, "FileSystem");
            ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Loaded);
            if (root.GetProgramFolders().empty())
                root.GetProgramFolders() = root.GetStoredProgramFolders();
            c.change(root);
            // Saved as it ends; a person's change (the virtual drive) carries their mark.
            ASSERT_TRUE(root.SaveDatabase());
            changed = root.DatabaseBytes();
        }
        // The file is written from the first difference on, after the bytes the old one had.
        EXPECT_NE(changed, golden);
        EXPECT_BYTES_EQ(changed, ReadBack("Work\\FileSystem.zydb"));
    }

    // Another program wrote the file since, starting with the tree's bytes but holding more: a
    // tree without a person's change leaves it, one with a person's change is written over it.
    WriteDatabase(golden);
    FileSystemRoot::ForgetFirstRoot();
    FileSystemRoot root(kListDrives, "FileSystem");
    ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Loaded);
    std::vector<BYTE> longer = root.DatabaseBytes();
    longer.push_back(0);
    WriteDatabase(longer);
    EXPECT_TRUE(root.SaveDatabase());
    EXPECT_BYTES_EQ(longer, ReadBack("Work\\FileSystem.zydb"));
    root.NoteUserChange();
    EXPECT_TRUE(root.SaveDatabase());
    EXPECT_BYTES_EQ(root.DatabaseBytes(), ReadBack("Work\\FileSystem.zydb"));
    EXPECT_BYTES_EQ(longer, ReadBack("Work\\FileSystem.zydb.other"));
}

// Two programs that loaded the database (or started it anew) save a person's change each, in turn:
// the later save does not write over the earlier one without a word. The earlier file is kept beside as ".other" (its work
// is not lost) and the host is told once; a program saving its own file again is not.
TEST_F(Database, AFileAnotherProgramSavedSinceItWasReadIsKeptBesideAndTold)
{
    namespace fs = std::filesystem;
    const fs::path other = HostPath("Work\\FileSystem.zydb.other");
    struct Case {
        const char* what;
        bool firstLoads; // else the first program starts before any database exists
    };
    for (const Case& c : { Case { "both loaded it", true }, Case { "the first started anew", false } }) {
        SCOPED_TRACE(c.what);
        fs::remove(other);
        fs::remove(HostPath("Work\\FileSystem.zydb"));
        if (c.firstLoads) {
            FileSystemRoot::ForgetFirstRoot();
            FileSystemRoot root(kListDrives, "FileSystem");
            BuildGoldenTree(root);
        }
        FileSystemRoot::ForgetFirstRoot();
        FileSystemRoot first(kListDrives, "FileSystem");
        FileSystemRoot second(kListDrives, "FileSystem");
        ASSERT_NE(first.AddVirtualDrive("Holiday"), nullptr);
        ASSERT_NE(second.AddVirtualDrive("Work"), nullptr);
        first.NoteUserChange();
        second.NoteUserChange();
        m_host.calls.clear();
        ASSERT_TRUE(second.SaveDatabase());
        const std::vector<std::uint8_t> secondsFile = ReadBack("Work\\FileSystem.zydb");
        EXPECT_FALSE(m_host.Called("DatabaseProblem"));
        EXPECT_FALSE(fs::exists(other));

        ASSERT_TRUE(first.SaveDatabase());
        EXPECT_TRUE(m_host.Called("DatabaseProblem"));
        EXPECT_BYTES_EQ(first.DatabaseBytes(), ReadBack("Work\\FileSystem.zydb"));
        EXPECT_BYTES_EQ(secondsFile, ReadBack("Work\\FileSystem.zydb.other"));

        // Its own file saved again, changed or not: nothing more to keep or tell.
        m_host.calls.clear();
        first.SetUserLevel(0);
        ASSERT_TRUE(first.SaveDatabase());
        ASSERT_TRUE(first.SaveDatabase());
        EXPECT_FALSE(m_host.Called("DatabaseProblem"));
        EXPECT_BYTES_EQ(secondsFile, ReadBack("Work\\FileSystem.zydb.other"));
        first.EndWithoutSaving();
        second.EndWithoutSaving();
    }
}

// A key counter at its end is damage: the file goes aside and the new tree's elements get keys
// that find them, now and after the next start. The same for a clipboard tree.
TEST_F(Database, AKeyCounterAtItsEndGivesUsableKeysAgain)
{
    struct Case {
        int kind;
        const char* name;
        std::function<CFileElement*(FileSystemRoot&)> add;
    };
    const Case cases[] = {
        { kListDrives, "FileSystem",
            [](FileSystemRoot& root) -> CFileElement* { return root.AddVirtualDrive("Holiday"); } },
        { kListClipboard, "PinBoard",
            [](FileSystemRoot& root) -> CFileElement* {
                auto* entry = new CFileElement(kKindCopyClip, "C:\\Work", nullptr, &root);
                return root.InsertChild(-1, entry) == 0 ? entry : nullptr;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("Work\\") + c.name + ".zydb";
        FileSystemRoot::ForgetFirstRoot();
        {
            FileSystemRoot root(c.kind, c.name);
            ASSERT_NE(c.add(root), nullptr);
        }
        std::vector<std::uint8_t> bytes = ReadBack(file);
        ASSERT_GE(bytes.size(), 4u);
        for (std::uint32_t limit : { 0x7FFFFFFFu, 0x7FFFFFFEu, 0x7FFFFFF0u }) {
            SCOPED_TRACE(limit);
            for (int i = 0; i < 4; ++i)
                bytes[std::size_t(i)] = std::uint8_t(limit >> (8 * i));
            std::ofstream(HostPath(file), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            LONG key = -1;
            std::string aside;
            FileSystemRoot::ForgetFirstRoot();
            {
                FileSystemRoot root(c.kind, c.name);
                EXPECT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Damaged);
                aside = root.GetAsidePath().str();
                CFileElement* added = c.add(root);
                ASSERT_NE(added, nullptr);
                key = added->GetKey();
                EXPECT_GE(key, 0);
                CFileElement* found = nullptr;
                EXPECT_TRUE(root.Lookup(key, found));
                EXPECT_EQ(found, added);
            }
            EXPECT_BYTES_EQ(bytes, ReadBack("Work\\" + aside));
            FileSystemRoot::ForgetFirstRoot();
            FileSystemRoot reread(c.kind, c.name);
            ASSERT_EQ(reread.GetLoadState(), FileSystemRoot::LoadState::Loaded) << reread.GetProblem().str();
            CFileElement* found = nullptr;
            EXPECT_TRUE(reread.Lookup(key, found));
            EXPECT_GT(reread.GetNextFreeKey(), key);
        }
    }
}


// A folder's listing kept in the database was read while an item lay elsewhere (a move another
// run began on disk, cut short by a kill or a crash reset, and the item back since): the tree
// loaded from it reads the folder again before it takes a name the disk holds to be missing.
TEST_F(Database, AnItemTheDiskHoldsIsFoundThroughAListingSavedWithoutIt)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* item; // under C:\Docs, away when the listing is read
        bool back; // on disk again when the tree is loaded
        int found; // FindPath's answer then
    };
    const Case cases[] = {
        { "a file back in its folder", "big.txt", true, 0 },
        { "a folder back, a file inside it", "Sub\\inner.txt", true, 0 },
        { "a file still away", "big.txt", false, 1 },
        { "a file of a type the tree leaves out", "data.xyz", true, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        fs::remove_all(HostPath("Docs"), error);
        fs::remove_all(HostPath("Away"), error);
        fs::remove(HostPath("Work\\FileSystem.zydb"), error);
        MakeFile("Docs\\keep.txt");
        const std::string item = c.item;
        const std::string top = item.substr(0, item.find('\\'));
        MakeFile("Away\\" + item);
        const CString path = CString("C:\\Docs\\") + c.item;
        FileSystemRoot::ForgetFirstRoot();
        {
            FileSystemRoot root(kListDrives, "FileSystem");
            CFileElement* found = nullptr;
            ASSERT_EQ(root.FindPath("C:\\Docs\\keep.txt", found), 0);
            ASSERT_EQ(root.FindPath(path, found), 1) << "away while the listing is read";
            ASSERT_TRUE(root.SaveDatabase());
        }
        if (c.back)
            fs::rename(HostPath("Away\\" + top), HostPath("Docs\\" + top));
        FileSystemRoot::ForgetFirstRoot();
        FileSystemRoot root(kListDrives, "FileSystem");
        ASSERT_EQ(root.GetLoadState(), FileSystemRoot::LoadState::Loaded);
        CFileElement* found = nullptr;
        EXPECT_EQ(root.FindPath(path, found), c.found);
        if (c.found == 0) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetPath(), path);
        }
        EXPECT_EQ(root.FindPath("C:\\Docs\\keep.txt", found), 0);
    }
}

} // namespace
} // namespace fslib::test
