// The store on a disk that refuses writes part-way (a file-size limit on the writer, where a full
// disk cannot be made in a test): whatever the writer had stored when the writes failed is read
// back whole by a plain reader after the writer closed the store.
#include "fslib/PlatformTypes.h"

#include "StoreFixture.h"

#include "suite/thumbs/ThumbIndex.h"
#include "suite/thumbs/ThumbRecord.h"

#include "suite/layout/CommonFiles.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <csignal>
#include <filesystem>
#include <gdbm.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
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

} // namespace
