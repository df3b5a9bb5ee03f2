/*
 * Tests of named shared memory mappings, each backed by a file in a shm folder under the drive's
 * base, with spaces in the name percent-encoded. A mapping lives as long as any handle or view in
 * any process holds it; once none does, the next creator gets a new zeroed block. Helper processes
 * started from WIN32_TEST_HELPER hold, stall in or share a mapping, and signal readiness by
 * writing a file the test waits for. The tests kill helpers to check that a dead holder, or a
 * creator stopped half-way, blocks nothing and leaves nothing behind.
 */
#include "platform/win32/testing/TempDrive.h"

#include "platform/win32/Errors.h"
#include "platform/win32/Process.h"
#include "platform/win32/SharedMemory.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace win32;
using win32::test::TempDrive;

namespace {

// The arguments are taken by value, so putting the helper's path first does not change the
// caller's vector.
HANDLE StartHelper(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), WIN32_TEST_HELPER);
    return StartProcess(arguments);
}

// Reads a 32-bit field at a byte offset in a mapped block with an atomic load, since another
// process may write it at the same time; the offset must keep the field aligned as atomic_ref
// requires.
std::int32_t Field(const void* block, std::size_t offset)
{
    // atomic_ref needs a non-const object, hence the const_cast even though the value is only
    // loaded.
    return std::atomic_ref<std::int32_t>(
        *reinterpret_cast<std::int32_t*>(static_cast<char*>(const_cast<void*>(block)) + offset))
        .load();
}

TEST(SharedMemory, AMappingLivesWhileSomeoneHoldsIt)
{
    TempDrive drive;
    // Opening a name nobody created fails with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, "The Zolt App"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The backing file name percent-encodes the spaces of the mapping name.
    EXPECT_FALSE(TempDrive::HostExists(drive.Base() + "/run/tarvik/shm/The%20Zolt%20App")) << "a probe creates nothing";

    HANDLE first = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, "The Zolt App");
    ASSERT_NE(first, nullptr);
    // ERROR_SUCCESS after a create means a new block was made, not an existing one joined.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // A view size of 0 maps the whole 512-byte block, and a new block reads as zero.
    auto* view = static_cast<char*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[0], 0);
    std::strcpy(view, "zoltMainWindow");

    HANDLE second = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, "The Zolt App");
    ASSERT_NE(second, nullptr);
    // A second create of the same name returns a handle to the existing block and says so with
    // ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE probe = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, "The Zolt App");
    ASSERT_NE(probe, nullptr);
    auto* other = static_cast<char*>(MapViewOfFile(probe, FILE_MAP_READ, 0, 0, 512));
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other, "zoltMainWindow");
    // The size reported is the creator's 512 bytes.
    EXPECT_EQ(MappingSize(probe), 512u);
    // A view one byte larger than the block is refused.
    EXPECT_EQ(MapViewOfFile(probe, FILE_MAP_READ, 0, 0, 513), nullptr);

    struct stat info { };
    ASSERT_EQ(stat((drive.Base() + "/run/tarvik/shm").c_str(), &info), 0);
    // The shm folder and each block file are readable only by their owner.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((drive.Base() + "/run/tarvik/shm/The%20Zolt%20App").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A view keeps the mapping after every handle is closed.
    CloseHandle(first);
    CloseHandle(second);
    CloseHandle(probe);
    UnmapViewOfFile(other);
    // The handles are all closed, but the first view still holds the mapping, so it can be opened
    // again.
    HANDLE again = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, "The Zolt App");
    ASSERT_NE(again, nullptr);
    CloseHandle(again);
    EXPECT_TRUE(UnmapViewOfFile(view));
    // Unmapping a view that is already gone fails.
    EXPECT_FALSE(UnmapViewOfFile(view));
    // With no handle or view left, the name no longer resolves.
    EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, "The Zolt App"), nullptr);

    // Made again after it vanished, the block is new and zeroed, so the earlier string is gone.
    HANDLE fresh = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, "The Zolt App");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    auto* zeroed = static_cast<char*>(MapViewOfFile(fresh, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    EXPECT_EQ(zeroed[0], 0);
    UnmapViewOfFile(zeroed);
    CloseHandle(fresh);

    // This handle value is not INVALID_HANDLE_VALUE, and the create is refused with
    // ERROR_INVALID_PARAMETER.
    EXPECT_EQ(CreateFileMapping(reinterpret_cast<HANDLE>(8), nullptr, PAGE_READWRITE, 0, 512, "x"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(SharedMemory, ASecondProcessSeesTheFirstAndAKilledOwnerBlocksNothing)
{
    TempDrive drive;
    std::string ready = drive.Base() + "/ready";
    // The helper creates Pixmill_class, writes "child" into it and then writes the ready file.
    HANDLE child = StartHelper({ "hold-mapping", "Pixmill_class", ready });
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));

    HANDLE probe = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, "Pixmill_class");
    ASSERT_NE(probe, nullptr);
    auto* view = static_cast<char*>(MapViewOfFile(probe, FILE_MAP_READ, 0, 0, 0));
    EXPECT_STREQ(view, "child");
    UnmapViewOfFile(view);
    CloseHandle(probe);
    // While the child holds the block, a create here joins it instead of making a new one.
    HANDLE second = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, "Pixmill_class");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(second);

    // Waiting for the exit before probing ensures the kill has taken effect.
    ASSERT_TRUE(TerminateProcess(child, 9));
    ASSERT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0);
    CloseHandle(child);

    // The killed process held the last reference, so the name is gone without any cleanup by the
    // test.
    EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, "Pixmill_class"), nullptr);
    HANDLE restart = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, "Pixmill_class");
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "the dead owner's block is gone";
    auto* fresh = static_cast<char*>(MapViewOfFile(restart, FILE_MAP_READ, 0, 0, 0));
    EXPECT_EQ(fresh[0], 0);
    UnmapViewOfFile(fresh);
    CloseHandle(restart);
}

// A creator killed after making and sizing a block, before handing it over,
// holds nothing: whoever comes next, waiting meanwhile, gets a new block or
// finds none, never a block of the dead creator.
TEST(SharedMemory, ACreatorKilledHalfWayLeavesNoBlock)
{
    TempDrive drive;
    // The same stalled creator is met once by a create and once by an open, each with its own
    // ready file.
    for (bool probe : { false, true }) {
        std::string ready = drive.Base() + (probe ? "/ready-probe" : "/ready-create");
        HANDLE child = StartHelper({ "create-stalled", "The Zolt App", ready });
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(TempDrive::WaitForHostFile(ready));

        HANDLE mapping = nullptr;
        DWORD error = 0;
        // This runs on its own thread, because the call may wait while the stalled helper holds
        // the mapping.
        std::thread comer([&] {
            mapping = probe ? OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, "The Zolt App")
                            : CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 512, "The Zolt App");
            error = GetLastError();
        });
        // The pause gives the thread time to start its call before the helper is killed.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(TerminateProcess(child, 9));
        ASSERT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0);
        CloseHandle(child);
        comer.join();

        if (probe) {
            // An open made while the creator stalled finds nothing after the kill, and no block
            // file is left.
            EXPECT_EQ(mapping, nullptr) << "a probe finds no holder";
            EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
            EXPECT_FALSE(TempDrive::HostExists(drive.Base() + "/run/tarvik/shm/The%20Zolt%20App"));
            continue;
        }
        // A create made while the creator stalled gets a new zeroed block, not the dead creator's.
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(error, ERROR_SUCCESS) << "the first holder makes a new block";
        auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view[0], 0);
        UnmapViewOfFile(view);
        CloseHandle(mapping);
    }
}

// A look at whether a name is held answers at once and rightly while another program is stopped
// half-way through a mapping call, holding the folder's lock: a look that waited for that lock
// would take a held name for gone.
TEST(SharedMemory, AHeldNameIsSeenWhileAnotherProgramStallsInAMappingCall)
{
    TempDrive drive;
    // Held by this process, so it must read as held throughout, even while the helper stalls.
    HANDLE held = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "qmz watchdog");
    ASSERT_NE(held, nullptr);
    // What a holder that crashed left: a file nobody holds.
    TempDrive::WriteHostFile(drive.Base() + "/run/tarvik/shm/Pixmill_class", std::string(512, '\0'));

    std::string const ready = drive.Base() + "/ready";
    HANDLE child = StartHelper({ "create-stalled", "The Zolt App", ready });
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
    // These checks run while the helper stalls in its mapping call, so they must not wait for the
    // lock it holds.
    EXPECT_TRUE(MappingHeld("qmz watchdog"));
    EXPECT_TRUE(MappingHeld("The Zolt App")) << "being made";
    // The file exists, but no process holds it, so it does not count as held.
    EXPECT_FALSE(MappingHeld("Pixmill_class"));
    EXPECT_FALSE(MappingHeld("nobody"));
    ASSERT_TRUE(TerminateProcess(child, 9));
    ASSERT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0);
    CloseHandle(child);

    // Once the stalled creator is dead, its name is no longer held.
    EXPECT_FALSE(MappingHeld("The Zolt App"));
    CloseHandle(held);
    EXPECT_FALSE(MappingHeld("qmz watchdog"));
    // An empty name is never held.
    EXPECT_FALSE(MappingHeld(""));
}

TEST(SharedMemory, TheWatchdogBlockIsSharedAndStartsNewAfterACrash)
{
    TempDrive drive;
    // This process makes the block first, so the watchdog helper must find an existing one.
    HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "qmz");
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    void* block = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    ASSERT_NE(block, nullptr);

    std::string ready = drive.Base() + "/ready";
    DWORD childId = 0;
    std::vector<std::string> arguments { WIN32_TEST_HELPER, "watchdog", "qmz", ready };
    // The child's process id is collected so the block's contents can be compared with it.
    HANDLE child = StartProcess(arguments, {}, &childId);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready));
    // The helper reports "existing" because it joined the block made above.
    EXPECT_EQ(TempDrive::ReadHostFile(ready), "existing");
    // Field 0 is 1 after the child joined, and the check at the end of the test calls it the
    // attached count.
    EXPECT_EQ(Field(block, 0), 1);
    EXPECT_EQ(Field(block, 4 + 120), static_cast<std::int32_t>(childId));
    EXPECT_EQ(Field(block, 4 + 124), 1);
    // The test writes 1 at offset 4 + 116; the exit-code check below takes the child's clean exit
    // as proof that it saw this flag.
    std::atomic_ref<std::int32_t>(*reinterpret_cast<std::int32_t*>(static_cast<char*>(block) + 4 + 116)).store(1);
    ASSERT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(child, &code);
    // GetExitCodeProcess fills code; 99 stays only if the call fails, and then the check fails
    // too.
    EXPECT_EQ(code, 0u) << "the child saw the closed flag";
    CloseHandle(child);
    UnmapViewOfFile(block);
    CloseHandle(mapping);

    // A holder that crashes leaves nothing behind: the next opener has a new block.
    std::string ready2 = drive.Base() + "/ready2";
    child = StartHelper({ "watchdog", "qmz", ready2 });
    ASSERT_TRUE(TempDrive::WaitForHostFile(ready2));
    // The block was closed here, so this helper starts a new one and reports "new".
    EXPECT_EQ(TempDrive::ReadHostFile(ready2), "new");
    TerminateProcess(child, 1);
    ASSERT_EQ(WaitForSingleObject(child, 10000), WAIT_OBJECT_0);
    CloseHandle(child);
    // The killed holder left nothing, so this create again makes a new block.
    mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "qmz");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    block = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    // A count left by the killed holder would show here as a nonzero field 0.
    EXPECT_EQ(Field(block, 0), 0) << "no stale attached count";
    UnmapViewOfFile(block);
    CloseHandle(mapping);
}

}
