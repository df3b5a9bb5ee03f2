/*
 * Tests the two markers the suite keeps. A hand-over marker, Share.txt in Common Files, holds back
 * a start until it is removed or the wait's bound passes. A crash marker, Crash.txt in the
 * program's own folder, makes RecoverFromCrash offer to reset the databases it is given and delete
 * either all of them or none. The fixture gives each test a fresh temporary C: with the suite
 * layout and Zolt's folder current, and Common and Own turn a file name into its host path there.
 */
#include "suite/layout/CommonFiles.h"
#include "suite/layout/Markers.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"
#include "platform/win32/testing/TempDrive.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using win32::test::TempDrive;

namespace {

// A program's folder on a temporary C: with the suite's layout beside it.
class MarkersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt"));
    }
    // Common("") gives the Common Files folder itself, which the listing in the database test
    // walks.
    std::string Common(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Common Files/" + name; }
    std::string Own(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Zolt/" + name; }

    TempDrive m_drive;
};

TEST_F(MarkersTest, TheHandOverMarkerIsMadeInCommonFilesAndWaitedForUntilItGoes)
{
    suite::WaitForHandOver(60000); // no marker: no wait
    ASSERT_TRUE(suite::CreateHandOverMarker());
    EXPECT_TRUE(TempDrive::HostExists(Common("Share.txt")));

    // Set before the marker goes, so if the wait returns only once the marker is removed, the flag
    // is already true when checked.
    std::atomic<bool> removed { false };
    std::thread other([&] {
        // The pause lets the main thread start waiting while the marker is still there.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        removed = true;
        suite::RemoveHandOverMarker();
    });
    suite::WaitForHandOver(60000);
    EXPECT_TRUE(removed);
    other.join();
    EXPECT_FALSE(TempDrive::HostExists(Common("Share.txt")));

    // A marker nobody deletes holds a start up for the bound only.
    ASSERT_TRUE(suite::CreateHandOverMarker());
    const DWORD start = timeGetTime();
    suite::WaitForHandOver(300);
    EXPECT_GE(timeGetTime() - start, 300u);
    // The upper bound only shows that the wait ended near its 300 ms, with room for a slow
    // machine.
    EXPECT_LT(timeGetTime() - start, 5000u);
}

TEST_F(MarkersTest, ACrashMarkerOffersTheResetAndGoesWhateverTheAnswer)
{
    // Only two database names are passed, and only those two are checked for deletion.
    const char* databases[] = { suite::kFileSystemDatabase.file, suite::kThumbIndexFile };
    struct Case {
        bool marker;
        bool answer;
        bool asked;
        bool deleted;
    };
    // No marker: not asked and nothing deleted; a marker and a no: asked, files kept; a marker and
    // a yes: asked, both files deleted.
    for (const Case c : { Case { false, true, false, false }, Case { true, false, true, false }, Case { true, true, true, true } }) {
        TempDrive::WriteHostFile(Common("FileSystem.zydb"), "tree");
        TempDrive::WriteHostFile(Common("Thumbs.idx"), "index");
        if (c.marker) {
            ASSERT_TRUE(suite::WriteCrashMarker());
        }
        EXPECT_EQ(TempDrive::HostExists(Own("Crash.txt")), c.marker);
        bool asked = false;
        // The result tells whether a marker was found; the second callback reports errors and must
        // not be reached here.
        EXPECT_EQ(suite::RecoverFromCrash(
                      [&] {
                          asked = true;
                          return c.answer;
                      },
                      [](DWORD) { ADD_FAILURE() << "nothing to tell"; }, databases),
            c.marker);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(TempDrive::HostExists(Common("FileSystem.zydb")), !c.deleted);
        EXPECT_EQ(TempDrive::HostExists(Common("Thumbs.idx")), !c.deleted);
        EXPECT_FALSE(suite::CrashMarkerFound());
    }
}

// The four files go together or not at all: whichever of them cannot go, the others are there
// again with their bytes, nothing is left beside them, and the person is told why. The marker
// still goes, as after a no.
TEST_F(MarkersTest, DatabasesThatCannotAllBeDeletedAreAllKeptAndTheKeepingIsTold)
{
    namespace fs = std::filesystem;
    // Kept in the same order as names, so file n of the cases is databases[n - 1] and names[n -
    // 1].
    const char* databases[] = { suite::kFileSystemDatabase.file, suite::kThumbStore.file, suite::kThumbIndexFile,
        suite::kFilmClipsDatabase.file };
    const char* names[] = { "FileSystem.zydb", "Thumbs.zydb", "Thumbs.idx", "FilmClips.zydb" };
    struct Case {
        const char* what;
        int failingFile; // 1 to 4; 0: none fails
        bool readOnly; // the file cannot go because it is read-only, else the host refuses it
        int hostErrno;
        DWORD told;
        int missingFile = 0; // 1 to 4: not there to start with, which is no failure
    };
    const Case cases[] = {
        { "first refused", 1, false, EACCES, ERROR_ACCESS_DENIED },
        { "second refused", 2, false, EACCES, ERROR_ACCESS_DENIED },
        { "third on a read-only disk", 3, false, EROFS, ERROR_WRITE_PROTECT },
        { "last failing", 4, false, EIO, ErrorFromErrno(EIO) },
        { "third read-only", 3, true, 0, ERROR_ACCESS_DENIED },
        { "last read-only", 4, true, 0, ERROR_ACCESS_DENIED },
        { "none failing", 0, false, 0, ERROR_SUCCESS },
        { "second missing", 0, false, 0, ERROR_SUCCESS, 2 },
        { "first missing, last refused", 4, false, EACCES, ERROR_ACCESS_DENIED, 1 },
    };
    // Sorted names in Common Files, so the comparisons ignore directory order and show any file
    // left beside the databases.
    const auto listing = [&] {
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(Common("")))
            entries.push_back(entry.path().filename().string());
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    const std::vector<std::string> before = listing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each file holds its own name as its bytes, so reading them back later proves they were
        // kept unchanged.
        for (int file = 1; file <= 4; ++file)
            if (file != c.missingFile)
                TempDrive::WriteHostFile(Common(names[file - 1]), names[file - 1]);
        if (c.readOnly)
            fs::permissions(Common(names[c.failingFile - 1]), fs::perms::owner_read);
        else if (c.failingFile != 0)
            win32::InjectFileFault(win32::FileOperation::Delete, c.failingFile, c.hostErrno);
        ASSERT_TRUE(suite::WriteCrashMarker());
        std::vector<DWORD> told;
        // The answer is always yes; told gathers each error reported.
        EXPECT_TRUE(suite::RecoverFromCrash([] { return true; }, [&](DWORD error) { told.push_back(error); }, databases));
        win32::ClearFileFaults();
        EXPECT_FALSE(suite::CrashMarkerFound());
        if (c.failingFile == 0) {
            EXPECT_EQ(told, std::vector<DWORD> {});
            EXPECT_EQ(listing(), before);
            continue;
        }
        // Exactly one error is told: EACCES gives ERROR_ACCESS_DENIED, EROFS gives
        // ERROR_WRITE_PROTECT, EIO gives its ErrorFromErrno code, and a read-only file gives
        // ERROR_ACCESS_DENIED.
        EXPECT_EQ(told, std::vector<DWORD> { c.told });
        // Before plus every file written for this case; a file missing at the start is not
        // expected to appear.
        std::vector<std::string> expected = before;
        for (int file = 1; file <= 4; ++file)
            if (file != c.missingFile)
                expected.push_back(names[file - 1]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listing(), expected);
        for (int file = 1; file <= 4; ++file) {
            if (file != c.missingFile) {
                EXPECT_EQ(TempDrive::ReadHostFile(Common(names[file - 1])), names[file - 1]) << names[file - 1];
            }
        }
        // Write permission comes back so the next case can overwrite this file.
        if (c.readOnly)
            fs::permissions(Common(names[c.failingFile - 1]), fs::perms::owner_read | fs::perms::owner_write);
    }
}

TEST_F(MarkersTest, TheKeptDatabasesNoticeSaysWhyInTheProgramsName)
{
    // Access denied and write protection both read as no permission, while ERROR_GEN_FAILURE gets
    // the general line; the program's name fills both places.
    EXPECT_EQ(suite::DatabasesKeptText("Zolt", ERROR_ACCESS_DENIED),
        "Sorry! Zolt couldn't re-initialise the database files.\nZolt has no permission to change them.\n\nNothing was "
        "changed.");
    EXPECT_EQ(suite::DatabasesKeptText("Korrel", ERROR_WRITE_PROTECT),
        "Sorry! Korrel couldn't re-initialise the database files.\nKorrel has no permission to change them.\n\nNothing "
        "was changed.");
    EXPECT_EQ(suite::DatabasesKeptText("Korrel", ERROR_GEN_FAILURE),
        "Sorry! Korrel couldn't re-initialise the database files.\nSomething stopped it changing them.\n\nNothing was "
        "changed.");
}

} // namespace
