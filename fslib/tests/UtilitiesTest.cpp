#include "fslib/PlatformTypes.h"

#include "fslib/util/BlockPool.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/host/HostServices.h"
#include "fslib/database/KeyMap.h"
#include "fslib/database/LargeBlocks.h"
#include "fslib/util/PathText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

TEST(PathText, SplitsPaths)
{
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
        const char* folder;
        const char* drive;
    };
    const Case cases[] = {
        { "C:\\a\\b\\c.txt", "c.txt", ".txt", "\\a\\b", "C:" },
        { "C:\\c.txt", "c.txt", ".txt", "", "C:" }, // directly in a drive root: no folder
        { "C:\\a.d\\readme", "readme", "", "\\a.d", "C:" }, // the dot of a folder is no extension
        { "readme", "readme", "", "", "readme" },
        { "C:\\a\\b.tar.gz", "b.tar.gz", ".gz", "\\a", "C:" },
        { "\\\\server\\share\\x.doc", "x.doc", ".doc", "\\\\server\\share", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileNameFromPath(c.path), c.name);
        EXPECT_EQ(GetExtensionFromPath(c.path), c.extension);
        EXPECT_EQ(GetFolderFromPath(c.path), c.folder);
        EXPECT_EQ(GetDriveFromPath(c.path), c.drive);
    }
}

// Megabytes are 1,024,000 bytes: the size text belongs to the utilities, which fix that divisor.
TEST(PathText, FormatsSizes)
{
    const std::pair<LONGLONG, const char*> cases[] = {
        { 0, "0 bytes" },
        { 999, "999 bytes" },
        { 1000, "1.0kb" },
        { 999999, "976.6kb" },
        { 1000000, "1.0Mb" },
        { 1048576, "1.0Mb" },
        { 10240000, "10.0Mb" }, // 9.8Mb with a divisor of 1,048,576
        { 5000000000LL, "4882.8Mb" },
        { -5, "-5 bytes" },
    };
    for (auto [size, text] : cases)
        EXPECT_EQ(FormatFileSize(size), text) << size;
}

TEST(PathText, FileLengthKeepsThePosition)
{
    EXPECT_EQ(GetFileLength(nullptr), 0);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("hello world", file);
    std::fseek(file, 3, SEEK_SET);
    EXPECT_EQ(GetFileLength(file), 11);
    EXPECT_EQ(std::ftell(file), 3);
    std::fclose(file);
}

TEST(CommandCodes, PackFirstCharacterHighest)
{
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        { fslib::Cmd::AddFolder, 0x2B446972 },
        { fslib::Cmd::PruneEmpty, 0x2D446564 },
        { fslib::Cmd::DoIt, 0x446F4974 },
        { fslib::Cmd::Update, 0x55706443 },
        { fslib::Cmd::FindByDisplayName, 0x3F4E616D },
        { fslib::Cmd::GetReferredKey, 0x3F526B79 },
        { fslib::Cmd::SetSort, 0x3E537274 },
    };
    for (auto [code, value] : cases)
        EXPECT_EQ(code, value) << fslib::FourCCText(code);
    EXPECT_EQ(fslib::FourCCText(fslib::Cmd::ToMoveClipboard), "Mpin");
}

TEST(BlockPool, HandsOutBlocksAndFreesThemTogether)
{
    BlockPool pool;
    char* copy = pool.StrDup("abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    EXPECT_EQ(copy[4], 0); // length + 2 bytes, zero-filled
    auto* zeros = static_cast<unsigned char*>(pool.Calloc(4, 8));
    ASSERT_NE(zeros, nullptr);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(zeros[i], 0);
    EXPECT_NE(pool.Malloc(10), nullptr);
    EXPECT_EQ(pool.Calloc(SIZE_MAX / 2, 4), nullptr); // an overflowing request gets nothing
    EXPECT_EQ(pool.GetCount(), 3u);
    pool.FreeAll();
    EXPECT_EQ(pool.GetCount(), 0u);
}

// Keys close together keep the table indexed by the key; keys far apart (a tree of which most
// was removed) move it to the hash table midway, and both agree with a plain map throughout.
// Blocks taken while a helper makes the pool's chunks ready ahead: across many chunks no block is
// handed out twice or overlaps another, and the helper stops when asked, also a second time.
TEST(ElementMemoryAhead, BlocksFromChunksMadeReadyAheadAreEachTheirOwn)
{
    constexpr std::size_t kBytes = 144;
    constexpr std::size_t kBlocks = 60'000; // a few 2 MB chunks
    for (int round = 0; round < 2; ++round) {
        std::vector<void*> blocks;
        {
            fslib::ElementMemoryAhead ahead(kBytes);
            for (std::size_t i = 0; i < kBlocks; ++i) {
                blocks.push_back(fslib::AllocateElement(kBytes));
                std::memset(blocks.back(), int(i % 251), kBytes);
            }
        }
        for (std::size_t i = 0; i < kBlocks; ++i) {
            const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
            ASSERT_EQ(bytes[0], i % 251) << "block " << i;
            ASSERT_EQ(bytes[kBytes - 1], i % 251) << "block " << i;
        }
        for (void* block : blocks)
            fslib::FreeElement(block, kBytes);
    }
}

// Huge pages are asked for only while the system lists free ones: blocks of order 9 (2 MB) and
// above, counted in 2 MB pages over every zone and node but the one kept for devices.
TEST(ElementMemoryAhead, FreeHugePagesAreCountedFromTheAllocatorsList)
{
    struct Case {
        const char* name;
        const char* text;
        std::size_t pages;
    };
    const Case cases[] = {
        { "memory full of cached files",
            "Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
            "Node 0, zone    DMA32   5126   6380   3928   1793    370    336    264    152     91      0      0 \n"
            "Node 0, zone   Normal   6154  12949  16079   3104    660    269     92     32      9      0      0 \n",
            0 },
        { "much free memory", "Node 0, zone   Normal     10     20     30     40     50     60     70     80     90    100    200\n",
            500 },
        { "some in the lowest zone only", "Node 0, zone      DMA 0 0 0 0 0 0 0 0 0 1 3\nNode 0, zone    DMA32 0 0 0 0 0 0 0 0 0 2 0\n", 2 },
        { "two nodes", "Node 0, zone   Normal 0 0 0 0 0 0 0 0 0 4 1\nNode 1, zone   Normal 0 0 0 0 0 0 0 0 0 3 0\n", 9 },
        { "a zone with fewer orders", "Node 0, zone   Normal 1 2 3 4 5 6 7 8 9 6\n", 6 },
        { "nothing", "", 0 },
        { "no zones", "something else entirely\n", 0 },
        { "a zone without counts", "Node 0, zone   Normal\n", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(fslib::FreeHugePagesListed(c.text), c.pages) << c.name;
}

TEST(KeyMap, AgreesWithAnOrderedMapUnderChurn)
{
    struct Case {
        std::uint32_t keyRange;
        bool indexedAtEnd;
    };
    for (const Case c : { Case { 5000, true }, Case { 50'000'000, false } }) {
        SCOPED_TRACE(c.keyRange);
        fslib::KeyMap map;
        std::map<std::int32_t, CFileElement*> model;
        std::mt19937 random(7);
        for (int step = 0; step < 200000; ++step) {
            // The first keys come from a counter, as a load enters them.
            std::int32_t key = step < 3000 ? step : std::int32_t(random() % c.keyRange);
            auto* value = reinterpret_cast<CFileElement*>(std::uintptr_t(step + 1) * 8);
            switch (step < 3000 ? 0 : random() % 4) {
            case 0:
                map.Set(key, value);
                model[key] = value;
                break;
            case 1:
                EXPECT_EQ(map.Remove(key), model.erase(key) == 1);
                break;
            case 2:
                // A key already taken keeps its element.
                EXPECT_EQ(map.Add(key, value), model.emplace(key, value).second);
                break;
            default: {
                auto found = model.find(key);
                EXPECT_EQ(map.Find(key), found == model.end() ? nullptr : found->second);
            }
            }
            if (step == 2999) {
                EXPECT_TRUE(map.IsIndexedByKey());
            }
        }
        EXPECT_EQ(map.IsIndexedByKey(), c.indexedAtEnd);
        EXPECT_EQ(map.GetCount(), model.size());
        for (const auto& [key, element] : model)
            EXPECT_EQ(map.Find(key), element) << key;
        EXPECT_EQ(map.Find(-1), nullptr);
        EXPECT_EQ(map.Find(std::int32_t(c.keyRange)), nullptr);
    }
}

// A load reserves the table for the keys the file can hold: indexed while the counter stays
// near the number of elements, hashed (and small) for a counter far beyond them.
TEST(KeyMap, AReservedTableIsIndexedOnlyWhenTheKeysLieClose)
{
    struct Case {
        std::size_t count;
        std::int32_t keyLimit;
        bool indexed;
    };
    for (const Case c : { Case { 1000, 1000, true }, Case { 1000, 4000, true }, Case { 1000, 2'000'000'000, false } }) {
        fslib::KeyMap map;
        map.Reserve(c.count, c.keyLimit);
        EXPECT_EQ(map.IsIndexedByKey(), c.indexed) << c.keyLimit;
        EXPECT_LT(map.GetTableBytes(), 64 * std::size_t(4000)) << c.keyLimit;
        auto* element = reinterpret_cast<CFileElement*>(std::uintptr_t(64));
        EXPECT_TRUE(map.Add(c.keyLimit - 1, element));
        EXPECT_FALSE(map.Add(c.keyLimit - 1, element));
        EXPECT_EQ(map.Find(c.keyLimit - 1), element);
        EXPECT_EQ(map.GetCount(), 1u);
    }
}

TEST(HostServices, SilentHostAsksNobody)
{
    CConfirmAnswers answers;
    EXPECT_EQ(answers.ConfirmFileOperation(5, "a", "b", 0, 0), 0);
    EXPECT_EQ(LibraryMessageBox("text", 0x15, 0), 7);
    CDialogProtectedFolderInt dialog("Windows", 1, 1, nullptr);
    EXPECT_EQ(dialog.DoModal(), 0);
    CDialogProgressInt progress;
    EXPECT_TRUE(progress.Create(nullptr));
    EXPECT_FALSE(progress.IsCancelled());
    TraceStream() << "goes nowhere" << std::flush;
    EXPECT_NE(RaiseOutOfDateNotice(), nullptr);
}

} // namespace

#include "fslib/preview/LeadToolsLib.h"

namespace {

// The imaging binding compares the type with case: ".JPG" goes to the viewer, not the kit.
TEST(LeadToolsLib, CanLoadComparesTheTypeWithCase)
{
    LeadToolsLib kit;
    const std::pair<const char*, BOOL> cases[] = {
        { "C:\\a\\photo.jpeg", TRUE },
        { "C:\\a\\photo.jpg", TRUE },
        { "C:\\a\\PHOTO.JPG", FALSE },
        { "picture.Png", FALSE },
        { "C:\\a.bmp\\readme", FALSE },
        { "noextension", FALSE },
        { "x.ppm", TRUE },
    };
    for (auto [name, loads] : cases)
        EXPECT_EQ(kit.CanLoad(name), loads) << name;
}

} // namespace

#include "fslib/host/ClipboardFormats.h"
#include "fslib/tree/FileElement.h"
#include "platform/ui/Clipboard.h"

TEST(ClipboardFormats, DriveEntriesAreDraggedUnderTheSuitesOwnFormats)
{
    fslib::RegisterClipboardFormats();
    const std::pair<int, const char*> kinds[] = { { kKindVirtual, "TVK_Virtual_Drive" },
        { kKindCategorised, "TVK_Categorised_Drive" }, { kKindFile, nullptr }, { kKindDrive, nullptr } };
    for (auto [kind, name] : kinds) {
        const UINT format = fslib::ClipboardFormatForKind(kind);
        if (!name) {
            EXPECT_EQ(format, fslib::kDropFilesFormat) << kind;
            continue;
        }
        EXPECT_GE(format, 0xC000u) << name;
        char buffer[64] = {};
        ASSERT_GT(GetClipboardFormatNameA(format, buffer, sizeof buffer), 0) << name;
        EXPECT_STREQ(buffer, name);
    }
    EXPECT_NE(fslib::VirtualDriveClipboardFormat(), fslib::CategorisedDriveClipboardFormat());
}
