// The store on a disk that refuses writes part-way (a file-size limit on the writer, where a full
// disk cannot be made in a test): whatever the writer had stored when the writes failed is read
// back whole by a plain reader after the writer closed the store.
#include "fslib/PlatformTypes.h"

#include "StoreFixture.h"

#include "suite/thumbs/ThumbIndex.h"
#include "suite/thumbs/ThumbRecord.h"

#include "suite/layout/CommonFiles.h"

#include "pixmill/ZyThumbnail.h"
#include "pixmill/dialog/ScanPorts.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <csignal>
#include <filesystem>
#include <gdbm.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using win32::test::TempDrive;

namespace {

// Runs the writer with its files held to `limit` bytes; its exit code.
int WriteWithFileSizeLimit(const std::string& c, rlim_t limit, const std::string& ready)
{
    pid_t const child = fork();
    if (child == 0) {
        rlimit const held { limit, limit };
        setrlimit(RLIMIT_FSIZE, &held);
        // A write past the limit fails with EFBIG, as one on a full disk fails with ENOSPC.
        signal(SIGXFSZ, SIG_IGN);
        execl(PIXMILL_TEST_HELPER, PIXMILL_TEST_HELPER, "write", c.c_str(), "1", "100000", ready.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Stores one key with the writer's files held to `limit` bytes and ends the writer without closing
// the store; its exit code.
int StoreOnceWithFileSizeLimit(const std::string& c, rlim_t limit, std::uint32_t key)
{
    pid_t const child = fork();
    if (child == 0) {
        rlimit const held { limit, limit };
        setrlimit(RLIMIT_FSIZE, &held);
        signal(SIGXFSZ, SIG_IGN);
        std::string const text = std::to_string(key);
        execl(PIXMILL_TEST_HELPER, PIXMILL_TEST_HELPER, "once", c.c_str(), text.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The index's journal reaches the file-size limit in the middle of an entry: the writer stores
// nothing more, and the journal keeps no torn entry for later entries to be read into.
TEST(ThumbnailFullDiskTest, AJournalEntryCutShortStopsTheWriterAndLeavesNoTornEntry)
{
    TempDrive drive;
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(drive.C()));
    std::string const folder = drive.C() + "/Program Files/Tarvik/Common Files";
    // The store has room under the limit; its journal ends ten bytes short of it.
    constexpr rlim_t kLimit = 3 * 1024 * 1024;
    std::vector<std::uint8_t> journal;
    for (std::uint32_t id = 1000; journal.size() + 300 < kLimit - 10; ++id) {
        auto const entry = zoltThumbIndex::JournalEntry("c:\\old\\file " + std::to_string(id) + ".txt", id);
        journal.insert(journal.end(), entry.begin(), entry.end());
    }
    auto const last = zoltThumbIndex::JournalEntry(std::string(kLimit - 10 - journal.size() - 8, 'x'), 999);
    journal.insert(journal.end(), last.begin(), last.end());
    ASSERT_EQ(journal.size(), kLimit - 10);
    std::string const journalPath = folder + "/Thumbs.idx.journal";
    TempDrive::WriteHostFile(journalPath, std::string(journal.begin(), journal.end()));

    EXPECT_EQ(StoreOnceWithFileSizeLimit(drive.C(), kLimit, 1), 67);
    // Right after: the journal as it was, and no record the index does not list.
    EXPECT_TRUE(TempDrive::ReadHostFile(journalPath) == std::string(journal.begin(), journal.end()));
    {
        GDBM_FILE reader = gdbm_open((folder + "/Thumbs.zydb").c_str(), 512, GDBM_READER, 0, nullptr);
        ASSERT_NE(reader, nullptr);
        gdbm_count_t count = 0;
        EXPECT_EQ(gdbm_count(reader, &count), 0);
        EXPECT_EQ(count, 0u);
        gdbm_close(reader);
    }

    // With room again, the next writer's entry is read back after the old ones.
    EXPECT_EQ(StoreOnceWithFileSizeLimit(drive.C(), RLIM_INFINITY, 2), 0);
    win32::SetDriveTable({ win32::DriveInfo { 'C', drive.C(), DRIVE_FIXED, "", 0 } });
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"));
    zoltThumbIndex index;
    index.Load(suite::kThumbStore.base);
    std::uint32_t listed = 0;
    EXPECT_EQ(index.Lookup(pixmill_test::KeyPath(2), listed), 0);
    EXPECT_EQ(listed, 2u);
    EXPECT_EQ(index.Lookup("c:\\old\\file 1000.txt", listed), 0);
    EXPECT_EQ(listed, 1000u);
    EXPECT_NE(index.Lookup(pixmill_test::KeyPath(1), listed), 0);
}

TEST(ThumbnailFullDiskTest, WhatWasStoredBeforeTheDiskFilledIsReadBackWholeAfterClose)
{
    for (rlim_t const limit : { rlim_t(2500 * 1024), rlim_t(4 * 1024 * 1024) }) {
        SCOPED_TRACE(limit);
        TempDrive drive;
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(drive.C()));
        int const code = WriteWithFileSizeLimit(drive.C(), limit, drive.Base() + "/ready");
        EXPECT_EQ(code, 67); // a store failed, and the writer stopped
        std::string const folder = drive.C() + "/Program Files/Tarvik/Common Files";

        GDBM_FILE reader = gdbm_open((folder + "/Thumbs.zydb").c_str(), 512, GDBM_READER, 0, nullptr);
        ASSERT_NE(reader, nullptr) << gdbm_strerror(gdbm_errno);
        gdbm_count_t count = 0;
        EXPECT_EQ(gdbm_count(reader, &count), 0);
        EXPECT_GT(count, 0u);
        int whole = 0;
        for (datum key = gdbm_firstkey(reader); key.dptr;) {
            datum value = gdbm_fetch(reader, key);
            ASSERT_NE(value.dptr, nullptr);
            std::vector<std::uint8_t> record(value.dptr, value.dptr + value.dsize);
            EXPECT_TRUE(suite::DecodeThumbRecord(record));
            whole += suite::DecodeThumbRecord(record) ? 1 : 0;
            free(value.dptr);
            datum next = gdbm_nextkey(reader, key);
            free(key.dptr);
            key = next;
        }
        gdbm_close(reader);
        EXPECT_EQ(whole, int(count));

        // Every record is listed under its path.
        win32::SetDriveTable({ win32::DriveInfo { 'C', drive.C(), DRIVE_FIXED, "", 0 } });
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"));
        zoltThumbIndex index;
        index.Load(suite::kThumbStore.base);
        for (int key = 1; key <= whole; ++key) {
            std::uint32_t listed = 0;
            EXPECT_EQ(index.Lookup(pixmill_test::KeyPath(std::uint32_t(key)), listed), 0) << key;
        }
    }
}

// The store's folder on a small file system of its own (a tmpfs in a mount namespace), while the
// program's folder is on the big one: the generator, measuring room as its dialog does, stops
// storing before that disk is full, and the store opens afterwards and reads back every preview it
// said it kept. The child reports: 0 passed, 77 no mount namespace here, else the failed step.
int FillASmallDiskAndReadItBack(const std::string& c)
{
    std::string const folder = c + "/Program Files/Tarvik/Common Files";
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return 77;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("tarvik-test", folder.c_str(), "tmpfs", 0, "size=3m") != 0)
        return 77;
    win32::SetDriveTable({ win32::DriveInfo { 'C', c, DRIVE_FIXED, "", 0 } });
    if (!SetCurrentDirectory("C:\\Program Files\\Tarvik\\Pixmill"))
        return 2;
    ScanPorts ports;
    struct statvfs disk { };
    if (statvfs(folder.c_str(), &disk) != 0)
        return 3;
    auto const measured = ports.StoreDiskFreeBytes();
    if (!measured || *measured != std::uint64_t(disk.f_bavail) * disk.f_frsize)
        return 4; // not the store's own disk
    BITMAPHANDLE picture = pixmill_test::SeededPicture(7, 96, 96, true);
    auto const dib = pixmill_test::PictureDib(picture);
    L_FreeBitmap(&picture);
    std::vector<std::uint32_t> kept;
    {
        ZyThumbnail store;
        store.freeSpace = [&ports] { return ports.StoreDiskFreeBytes(); };
        if (store.Open(suite::kThumbStore.file) != 1)
            return 5;
        for (std::uint32_t key = 1; key < 10000; ++key) {
            if (store.StoreDib(key, pixmill_test::KeyPath(key), pixmill_test::KeyTime(key), dib, 0) != 0)
                break;
            kept.push_back(key);
        }
        if (store.Trouble() != StoreTrouble::OutOfSpace || kept.empty())
            return 6;
    }
    ZyThumbnail reopened;
    if (reopened.Open(suite::kThumbStore.file) != 1 || reopened.RecordKeys().size() != kept.size())
        return 7;
    for (std::uint32_t const key : kept) {
        auto const record = reopened.FetchRecord(key);
        std::uint32_t listed = 0;
        if (!record || !suite::DecodeThumbRecord(*record) || reopened.Index().Lookup(pixmill_test::KeyPath(key), listed) != 0
            || listed != key)
            return 8;
    }
    return 0;
}

TEST(ThumbnailFullDiskTest, AStoreOnASmallDiskOfItsOwnReadsBackEveryPreviewItKept)
{
    TempDrive drive;
    ASSERT_TRUE(win32::MakeSuiteDriveLayout(drive.C()));
    pid_t const child = fork();
    if (child == 0)
        _exit(FillASmallDiskAndReadItBack(drive.C()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace for a small file system here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
