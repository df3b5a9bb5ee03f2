#include "suite/watchdog/WatchdogBlock.h"

#include "platform/win32/Environment.h"
#include "platform/win32/FolderLock.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/SharedMemory.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using suite::kWatchdogBlockSize;
using suite::WatchdogBlock;

constexpr const char* kTestBlock = "qmz watchdog block test";

// A block made by another hand, filled with one byte value.
struct ForeignBlock {
    ForeignBlock(DWORD size, std::uint8_t fill)
        : size(size)
    {
        mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, kTestBlock);
        if (mapping != nullptr)
            view = static_cast<std::uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size));
        if (view != nullptr)
            std::memset(view, fill, size);
    }
    ~ForeignBlock()
    {
        if (view != nullptr)
            UnmapViewOfFile(view);
        if (mapping != nullptr)
            CloseHandle(mapping);
    }
    bool AllBytesAre(std::uint8_t value) const
    {
        for (DWORD i = 0; i < size; ++i)
            if (view[i] != value)
                return false;
        return true;
    }
    DWORD size;
    HANDLE mapping { nullptr };
    std::uint8_t* view { nullptr };
};

TEST(WatchdogBlock, ABlockOfTheNameButAnotherSizeIsNotAttachedNorWritten)
{
    // Larger too: a view of the block's own size would fit into it.
    for (DWORD size : { DWORD(100), DWORD(2 * kWatchdogBlockSize) }) {
        win32::test::TempDrive drive; // the runtime folder the blocks live in
        ForeignBlock other(size, 0xAB);
        ASSERT_NE(other.view, nullptr) << size;
        WatchdogBlock block;
        EXPECT_FALSE(block.Attach(kTestBlock)) << size;
        EXPECT_FALSE(block.IsAttached()) << size;
        EXPECT_TRUE(other.AllBytesAre(0xAB)) << size;
    }
}

TEST(WatchdogBlock, AnExistingBlockIsJoinedAsItIsAndANewOneStartsEmpty)
{
    win32::test::TempDrive drive;
    {
        ForeignBlock held(kWatchdogBlockSize, 0);
        ASSERT_NE(held.view, nullptr);
        held.view[0] = 2; // two watchers attached
        WatchdogBlock block;
        ASSERT_TRUE(block.Attach(kTestBlock));
        EXPECT_FALSE(block.WasCreated());
        EXPECT_EQ(block.AttachedCount(), 2);
    }
    WatchdogBlock fresh;
    ASSERT_TRUE(fresh.Attach(kTestBlock));
    EXPECT_TRUE(fresh.WasCreated());
    EXPECT_EQ(fresh.AttachedCount(), 0);
    for (std::size_t i = 0; i < kWatchdogBlockSize; ++i)
        ASSERT_EQ(fresh.Bytes()[i], 0) << i;
}

// The registered program looks for the watchdog at every beat, so the look never waits for the
// lock of the blocks' folder: a program stopped half-way through a block call keeps that lock, and
// a look that waited for it would then miss the watchdog that is there.
TEST(WatchdogBlock, TheWatchdogIsSeenWhileTheBlocksFolderIsLocked)
{
    win32::test::TempDrive drive;
    EXPECT_FALSE(suite::WatchdogPresent(kTestBlock));
    HANDLE presence = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
        suite::WatchdogPresenceName(kTestBlock).c_str());
    ASSERT_NE(presence, nullptr);
    {
        win32::FolderLock stalled;
        ASSERT_TRUE(stalled.Take(win32::RuntimeSubfolder("shm")));
        EXPECT_TRUE(suite::WatchdogPresent(kTestBlock));
    }
    CloseHandle(presence);
    EXPECT_FALSE(suite::WatchdogPresent(kTestBlock));
}

} // namespace
