/*
 * Tests of when a folder's listing, once read, can stand without reading the disk again. The pure
 * rule ListingHoldsWhileStampHolds is checked against a folder stamp's write and change times next
 * to the time of reading. The fixture then reads real folders through a fresh FileSystemRoot,
 * changes the disk or the tree's settings, and calls Refresh. It checks both the names listed and,
 * through the count FolderListingsRead, whether the disk was listed again. The wall clock is moved
 * through SetSystemTimeSource and is restored in TearDown.
 */
#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/scan/FolderListing.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"

#include "platform/win32/Files.h"
#include "platform/win32/Time.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fslib::test {
namespace {

// Times in this file are in file-time ticks; kSecond converts seconds to ticks.
constexpr ULONGLONG kSecond = kFileTimeTicksPerSecond;

// A stamp holds only when both times lie past the margin before the reading. From these cases the
// margin is more than one second and at most three. A stamp also holds only when the file system
// keeps folder times.
TEST(FolderListingRule, OnlyTimesWellBeforeTheReadingAreTrusted)
{
    constexpr ULONGLONG read = 1000 * kSecond;
    struct Case {
        const char* what;
        ULONGLONG write;
        ULONGLONG change;
        bool timesKept;
        bool holds;
    };
    const Case cases[] {
        { "settled long before", read - 60 * kSecond, read - 60 * kSecond, true, true },
        { "changed just past the margin", read - 3 * kSecond, read - 3 * kSecond, true, true },
        { "changed in the same second", read - kSecond / 2, read - kSecond / 2, true, false },
        { "entries old, folder renamed just now", read - 60 * kSecond, read - kSecond, true, false },
        { "times set back after a change", read - 60 * kSecond, read, true, false },
        { "times ahead of this clock", read + 60 * kSecond, read + 60 * kSecond, true, false },
        { "a file system that keeps no folder times", read - 60 * kSecond, read - 60 * kSecond, false, false },
    };
    for (const Case& c : cases) {
        FolderStamp stamp;
        stamp.write = c.write;
        stamp.change = c.change;
        stamp.timesKept = c.timesKept;
        EXPECT_EQ(ListingHoldsWhileStampHolds(stamp, read), c.holds) << c.what;
    }
}

// Reads the real UTC clock directly, so it stays correct while the system time source is replaced.
ULONGLONG RealNow()
{
    std::timespec now {};
    std::timespec_get(&now, TIME_UTC);
    return FileTimeValue(FileTimeFromUnix(now));
}

class FolderCheck : public TreeFixture {
protected:
    void TearDown() override
    {
        ::SetSystemTimeSource(nullptr);
        m_root.reset();
        TreeFixture::TearDown();
    }

    // Each call builds a new root and destroys the previous one with every element it owned.
    // Hidden types are filtered out (AcceptAll 0) at user level 1. It returns null when FindPath
    // fails or finds nothing.
    CFileElement* ReadFolder(const char* path)
    {
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
        m_root->SetUserLevel(1);
        m_root->GetFilter()->SetAcceptAll(0);
        CFileElement* folder = nullptr;
        if (m_root->FindPath(path, folder) != 0 || folder == nullptr)
            return nullptr;
        // A later root loads what the last one saved: the folder is read from disk again.
        folder->GetChildren();
        folder->Refresh();
        return folder;
    }

    // Names come in the child list's order, which the expected vectors below depend on.
    static std::vector<std::string> Names(CFileElement* folder)
    {
        std::vector<std::string> names;
        for (POSITION pos = folder->GetChildList()->GetHeadPosition(); pos;)
            names.push_back(folder->GetChildList()->GetNext(pos)->GetNameRef().str());
        return names;
    }

    // The wall clock an hour ahead: every folder made by the test reads as settled long ago.
    static void MoveClockAnHourOn()
    {
        ::SetSystemTimeSource([] { return MakeFileTime(RealNow() + 3600 * kSecond); });
    }

    // The check reads the real stamp of the test folder; without kept times no listing can hold,
    // so the reuse test skips.
    bool KeepsFolderTimes()
    {
        FolderStamp stamp;
        return ::ReadFolderStamp("C:\\Work", stamp) && stamp.timesKept;
    }

    std::unique_ptr<FileSystemRoot> m_root;
};

// The folder's times move in clock ticks, so a change right after the reading may leave them
// as the reading saw them: it is found all the same.
TEST_F(FolderCheck, AChangeInTheSameSecondAsTheReadingIsFound)
{
    CFileElement* work = ReadFolder("C:\\Work");
    ASSERT_NE(work, nullptr);
    // Twenty rounds give many chances for the second file to land in the same clock tick as the
    // reading.
    for (int round = 0; round < 20; ++round) {
        const std::string name = "Quick" + std::to_string(round);
        MakeFile("Work\\" + name + "\\a.txt");
        work->Refresh();
        CFileElement* folder = work->GetChildList()->FindChildByName(name.c_str());
        ASSERT_NE(folder, nullptr) << name;
        folder->GetChildren();
        MakeFile("Work\\" + name + "\\b.txt");
        folder->Refresh();
        EXPECT_EQ(Names(folder), (std::vector<std::string> { "a.txt", "b.txt" })) << name;
    }
}

// A settled folder whose stamp stands is not listed again; whatever a listing would find
// different is still found.
TEST_F(FolderCheck, ASettledFolderIsListedAgainOnlyWhenItsEntriesMayDiffer)
{
    if (!KeepsFolderTimes())
        GTEST_SKIP() << "the test drive's file system keeps no folder times";
    // With the clock an hour on, each folder made below is past the margin, so a stamp that holds
    // would allow skipping the listing.
    MoveClockAnHourOn();
    struct Case {
        const char* what;
        std::function<void(CFileElement*)> change;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases {
        { "nothing changed", [](CFileElement*) {}, { "a.txt", "b.txt", "Sub" } },
        { "a file added",
            [this](CFileElement*) { MakeFile("Work\\Docs\\c.txt"); },
            { "a.txt", "b.txt", "c.txt", "Sub" } },
        { "a file removed",
            [this](CFileElement*) { std::filesystem::remove(HostPath("Work\\Docs\\b.txt")); },
            { "a.txt", "Sub" } },
        { "a file renamed",
            [this](CFileElement*) {
                std::filesystem::rename(HostPath("Work\\Docs\\b.txt"), HostPath("Work\\Docs\\d.txt"));
            },
            { "a.txt", "d.txt", "Sub" } },
        { "the folder put in another's place",
            [this](CFileElement*) {
                MakeFile("Work\\Other\\e.txt");
                std::filesystem::rename(HostPath("Work\\Docs"), HostPath("Work\\Old"));
                std::filesystem::rename(HostPath("Work\\Other"), HostPath("Work\\Docs"));
            },
            { "e.txt" } },
        { "the type list changed",
            [this](CFileElement*) { m_root->GetFilter()->SetAcceptAll(1); },
            { "a.txt", "b.txt", "notes.zzz", "Sub" } },
        { "the user level changed",
            [this](CFileElement*) { m_root->SetUserLevel(0); },
            { ".notes.txt", "a.txt", "b.txt", "Sub" } },
        { "a child taken out of the tree",
            [](CFileElement* folder) {
                CFileElement* child = folder->GetChildList()->FindChildByName("a.txt");
                // The disk is unchanged, but the tree lost a child, so the next Refresh lists the
                // disk again and the child comes back.
                folder->GetChildList()->RemoveChild(child->GetKey());
                delete child;
            },
            { "a.txt", "b.txt", "Sub" } },
        { "a link's target turned from a folder into a file",
            [this](CFileElement*) {
                // The link's target changed, not the folder; the listing still must be read again.
                std::filesystem::remove_all(HostPath("Work\\Target"));
                MakeFile("Work\\Target");
            },
            { "a.txt", "b.txt", "Sub" } },
    };
    for (const Case& c : cases) {
        // Every case starts from the same tree on disk.
        std::filesystem::remove_all(HostPath("Work"));
        MakeFile("Work\\Docs\\a.txt");
        MakeFile("Work\\Docs\\b.txt");
        MakeFile("Work\\Docs\\notes.zzz");
        MakeFile("Work\\Docs\\.notes.txt");
        MakeFolder("Work\\Docs\\Sub");
        MakeFolder("Work\\Target");
        const bool withLink = std::string_view(c.what).starts_with("a link");
        if (withLink)
            std::filesystem::create_directory_symlink(HostPath("Work\\Target"), HostPath("Work\\Docs\\Shortcut"));
        // The change below is in a later clock tick than the folder's last one.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        CFileElement* folder = ReadFolder("C:\\Work\\Docs");
        ASSERT_NE(folder, nullptr) << c.what;
        c.change(folder);
        // FolderListingsRead counts disk listings, so comparing it before and after shows whether
        // Refresh listed again.
        const std::uint64_t listingsBefore = FolderListingsRead();
        folder->Refresh();
        EXPECT_EQ(Names(folder), c.listed) << c.what;
        const bool listedAgain = FolderListingsRead() != listingsBefore;
        // Only the unchanged case is answered from the stamp; every change, including those to the
        // tree or settings, costs a listing.
        EXPECT_EQ(listedAgain, std::string_view(c.what) != "nothing changed") << c.what;
        // A second check with nothing changed in between reads nothing.
        const std::uint64_t listingsAfter = FolderListingsRead();
        folder->Refresh();
        EXPECT_EQ(Names(folder), c.listed) << c.what;
        // A folder holding a link is listed again on each check, as the expected count shows.
        EXPECT_EQ(FolderListingsRead(), listingsAfter + (withLink ? 1 : 0)) << c.what;
    }
}

} // namespace
} // namespace fslib::test
