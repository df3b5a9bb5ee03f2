#include "fslib/PlatformTypes.h"

// Programs that load and save one database file in turn: what a person made is never displaced by
// a save that only refreshed the tree, every copy kept beside stays, and a person's change saved
// at once outlives a kill.

#include "TreeFixture.h"

#include "fslib/database/TreeReadAhead.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileConfigElement.h"
#include "fslib/tree/FileElement.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fslib::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class SharedDatabase : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        FileSystemRoot root(kListDrives, "FileSystem");
        ASSERT_TRUE(root.SaveDatabase());
    }

    // The tree as a program starting now reads it.
    static std::unique_ptr<FileSystemRoot> Open()
    {
        FileSystemRoot::ForgetFirstRoot();
        auto root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
        EXPECT_EQ(root->GetLoadState(), FileSystemRoot::LoadState::Loaded);
        return root;
    }

    Bytes FileBytes(std::string_view name = "FileSystem.zydb")
    {
        return testkit::ReadFileBytes(HostPath("Work\\" + std::string(name))).value_or(Bytes {});
    }

    // A change a person made: a setting of their own, named so each is told apart.
    void PersonsChange(FileSystemRoot& root)
    {
        const std::string text = "setting " + std::to_string(++m_changes);
        CFileConfigElement block("QUIB_MAIN_CONFIG_V1", 1, int(text.size()));
        ASSERT_EQ(block.SetData(text.data()), 0);
        root.StoreConfig(block);
        root.NoteUserChange();
    }

    // What a scan finds: a folder that appeared on the drive.
    void Refresh(FileSystemRoot& root)
    {
        MakeFolder("Found " + std::to_string(++m_changes));
        CFileElement* drive = root.GetAt(root.GetHeadPosition());
        drive->ExpandChildren();
        drive->Refresh();
    }

    // The "told" notices about another program's file kept beside.
    std::vector<std::string> KeptNotices() const
    {
        std::vector<std::string> told;
        for (const std::string& call : m_host.calls) {
            if (call.find("was kept as") != std::string::npos)
                told.push_back(call);
        }
        return told;
    }

    std::vector<std::string> KeptCopies()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(HostPath("Work"))) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".other"))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    int m_changes = 0;
};

// Two programs read the file; one saves, then the other. Whatever the earlier saved is displaced
// only by a person's change, and kept beside when it held one too.
TEST_F(SharedDatabase, TheLaterSaveDisplacesOnlyWhatNoPersonMade)
{
    using Outcome = FileSystemRoot::SaveOutcome;
    struct Case {
        const char* what;
        bool earlierIsPersons;
        bool laterIsPersons;
        Outcome laterOutcome;
        bool laterIsOnDisk;
        bool earlierKeptAndTold;
    };
    const Case cases[] = {
        { "a refresh after a person's save", true, false, Outcome::LeftOthers, false, false },
        { "a refresh after a refresh", false, false, Outcome::LeftOthers, false, false },
        { "a person's save after a refresh", false, true, Outcome::Written, true, false },
        { "a person's save after a person's", true, true, Outcome::Written, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : KeptCopies())
            fs::remove(HostPath("Work\\" + name));
        auto later = Open();
        auto earlier = Open();
        c.earlierIsPersons ? PersonsChange(*earlier) : Refresh(*earlier);
        c.laterIsPersons ? PersonsChange(*later) : Refresh(*later);
        ASSERT_TRUE(earlier->SaveDatabase());
        const Bytes earliers = FileBytes();
        m_host.calls.clear();

        ASSERT_TRUE(later->SaveDatabase());
        EXPECT_EQ(later->GetLastSaveOutcome(), c.laterOutcome);
        EXPECT_EQ(FileBytes(), c.laterIsOnDisk ? later->DatabaseBytes() : earliers);
        if (c.earlierKeptAndTold) {
            EXPECT_EQ(KeptCopies(), std::vector<std::string> { "FileSystem.zydb.other" });
            EXPECT_EQ(FileBytes("FileSystem.zydb.other"), earliers);
            EXPECT_EQ(KeptNotices().size(), 1u);
        } else {
            EXPECT_TRUE(KeptCopies().empty());
            EXPECT_TRUE(m_host.calls.empty()) << m_host.calls.front();
        }
        // A save that left the other's file in place never writes over it later without a
        // person's change, nor tells anything.
        m_host.calls.clear();
        const Bytes onDisk = FileBytes();
        ASSERT_TRUE(later->SaveDatabase());
        EXPECT_EQ(FileBytes(), onDisk);
        EXPECT_TRUE(m_host.calls.empty());
        earlier->EndWithoutSaving();
        later->EndWithoutSaving();
    }
}

// The mark of a person's save goes on with every refresh saved after it: a program that read the
// file before that person's save keeps the refreshed file (it holds the person's change), and one
// that read it after writes over the refresh without a word.
TEST_F(SharedDatabase, ARefreshSavedAfterAPersonsSaveStillHoldsTheirChange)
{
    struct Case {
        const char* what;
        bool readBeforeThePersonsSave;
    };
    for (const Case& c : { Case { "read before it", true }, Case { "read after it", false } }) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : KeptCopies())
            fs::remove(HostPath("Work\\" + name));
        std::unique_ptr<FileSystemRoot> reader;
        if (c.readBeforeThePersonsSave)
            reader = Open();
        {
            auto person = Open();
            ASSERT_NE(person->AddVirtualDrive("Holiday " + std::to_string(++m_changes)), nullptr);
            ASSERT_TRUE(person->SaveUserChanges());
        }
        if (!reader)
            reader = Open();
        {
            auto scanner = Open();
            Refresh(*scanner);
            ASSERT_TRUE(scanner->SaveDatabase());
            EXPECT_EQ(scanner->GetLastSaveOutcome(), FileSystemRoot::SaveOutcome::Written);
        }
        const Bytes refreshed = FileBytes();
        m_host.calls.clear();
        PersonsChange(*reader);
        ASSERT_TRUE(reader->SaveDatabase());
        EXPECT_EQ(FileBytes(), reader->DatabaseBytes());
        if (c.readBeforeThePersonsSave) {
            EXPECT_EQ(FileBytes("FileSystem.zydb.other"), refreshed);
            EXPECT_EQ(KeptNotices().size(), 1u);
        } else {
            EXPECT_TRUE(KeptCopies().empty());
            EXPECT_TRUE(m_host.calls.empty());
        }
        reader->EndWithoutSaving();
    }
}

// Conflicts one after another, with a copy kept in an earlier session already standing: each
// displaced file gets a name of its own, every copy stays as it was, and each is told by its name.
TEST_F(SharedDatabase, EveryDisplacedCopyIsKeptUnderANameOfItsOwn)
{
    const Bytes earlierSession { 'k', 'e', 'p', 't' };
    {
        std::ofstream out(HostPath("Work\\FileSystem.zydb.other"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(earlierSession.data()), std::streamsize(earlierSession.size()));
    }
    auto first = Open();
    auto second = Open();
    FileSystemRoot* turns[] = { second.get(), first.get(), second.get(), first.get() };
    std::vector<Bytes> displaced;
    std::vector<std::string> expectedCopies { "FileSystem.zydb.other" };
    for (std::size_t turn = 0; turn < std::size(turns); ++turn) {
        SCOPED_TRACE(turn);
        const Bytes before = FileBytes();
        m_host.calls.clear();
        PersonsChange(*turns[turn]);
        ASSERT_TRUE(turns[turn]->SaveDatabase());
        if (turn == 0) {
            // The first save is over the file both read.
            EXPECT_TRUE(turns[turn]->GetKeptOtherPath().IsEmpty());
            continue;
        }
        displaced.push_back(before);
        const std::string copy = "FileSystem.zydb." + std::to_string(turn + 1) + ".other";
        expectedCopies.push_back(copy);
        EXPECT_EQ(turns[turn]->GetKeptOtherPath().str(), copy);
        ASSERT_EQ(KeptNotices().size(), 1u);
        EXPECT_NE(KeptNotices().front().find(copy), std::string::npos) << KeptNotices().front();
    }
    std::sort(expectedCopies.begin(), expectedCopies.end());
    EXPECT_EQ(KeptCopies(), expectedCopies);
    EXPECT_EQ(FileBytes("FileSystem.zydb.other"), earlierSession);
    for (std::size_t i = 0; i < displaced.size(); ++i)
        EXPECT_EQ(FileBytes("FileSystem.zydb." + std::to_string(i + 2) + ".other"), displaced[i]) << i;
    first->EndWithoutSaving();
    second->EndWithoutSaving();
}

// A person's save that kept the other's file beside and then found the disk full keeps no second
// copy of that file when it is tried again, and tells the one copy once it is saved.
TEST_F(SharedDatabase, ASaveTriedAgainKeepsTheOthersFileOnce)
{
    auto first = Open();
    auto second = Open();
    PersonsChange(*second);
    ASSERT_TRUE(second->SaveDatabase());
    const Bytes seconds = FileBytes();
    m_host.calls.clear();
    PersonsChange(*first);
    win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
    EXPECT_FALSE(first->SaveDatabase());
    win32::ClearFileFaults();
    EXPECT_EQ(FileBytes(), seconds);
    EXPECT_TRUE(first->HoldsUserChange());
    ASSERT_TRUE(first->SaveDatabase());
    EXPECT_EQ(FileBytes(), first->DatabaseBytes());
    EXPECT_EQ(KeptCopies(), std::vector<std::string> { "FileSystem.zydb.other" });
    EXPECT_EQ(FileBytes("FileSystem.zydb.other"), seconds);
    ASSERT_EQ(KeptNotices().size(), 1u);
    EXPECT_NE(KeptNotices().front().find("FileSystem.zydb.other"), std::string::npos);
    first->EndWithoutSaving();
    second->EndWithoutSaving();
}

// A person's change saved when it is made is on disk at once: a program killed right after (it
// never gets to its end's save) loses none of it. A save with nothing changed writes nothing.
TEST_F(SharedDatabase, APersonsChangeSavedAtOnceOutlivesAKill)
{
    const auto untouched = fs::last_write_time(HostPath("Work\\FileSystem.zydb"));
    {
        auto root = Open();
        ASSERT_TRUE(root->SaveDatabase());
        EXPECT_EQ(root->GetLastSaveOutcome(), FileSystemRoot::SaveOutcome::Unchanged);
        root->EndWithoutSaving();
    }
    EXPECT_EQ(fs::last_write_time(HostPath("Work\\FileSystem.zydb")), untouched);

    auto killed = Open();
    ASSERT_NE(killed->AddVirtualDrive("Holiday"), nullptr);
    ASSERT_TRUE(killed->SaveUserChanges());
    EXPECT_FALSE(killed->HoldsUserChange());
    // Killed now: only what is on disk is left for the next start.
    killed->EndWithoutSaving();
    auto next = Open();
    bool found = false;
    for (POSITION pos = next->GetHeadPosition(); pos;)
        found = found || next->GetNext(pos)->GetDisplayNameRef() == "Holiday";
    EXPECT_TRUE(found);
    EXPECT_EQ(FileBytes(), killed->DatabaseBytes());
    next->EndWithoutSaving();
}

// A drive the system lists since the tree was saved (added to the drive table) is in the tree as
// soon as any program reads it, also through a read ahead.
TEST_F(SharedDatabase, ADriveAddedSinceTheSaveIsInEveryReadOfTheTree)
{
    const fs::path d = m_temp / "D";
    fs::create_directories(d);
    win32::SetDriveTable({ win32::DriveInfo { 'C', (m_temp / "C").string(), DRIVE_FIXED, "HARD DISK", 0x1234 },
        win32::DriveInfo { 'D', d.string(), DRIVE_FIXED, "DATA", 0x5678 } });
    const auto driveNames = [](FileSystemRoot& root) {
        std::vector<std::string> names;
        for (POSITION pos = root.GetHeadPosition(); pos;)
            names.emplace_back(root.GetNext(pos)->GetNameRef().view());
        return names;
    };
    const std::vector<std::string> both { "C:\\", "D:\\" };
    {
        auto opened = Open();
        EXPECT_EQ(driveNames(*opened), both);
        // Adding it is no person's change: nothing else is told or kept.
        EXPECT_FALSE(opened->HoldsUserChange());
        opened->EndWithoutSaving();
    }
    {
        FileSystemRoot::ForgetFirstRoot();
        fslib::TreeReadAhead ahead(kListDrives, "FileSystem");
        auto taken = ahead.Take();
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(driveNames(*taken), both);
        taken->EndWithoutSaving();
    }
}

// The file's identity: a save replaces it by a new file.
ino_t FileIdentity(const fs::path& path)
{
    struct stat facts { };
    return ::stat(path.c_str(), &facts) == 0 ? facts.st_ino : 0;
}

// What the library changes for a person marks the tree, and the programs' one save after a command
// writes it; what a refill or a scan finds is no person's change, and nothing is written for it.
TEST_F(SharedDatabase, APersonsChangeIsWrittenByTheSaveAfterTheCommandAndNothingElseIs)
{
    const auto drive = [](FileSystemRoot& root, const char* name) {
        CFileElement* found = nullptr;
        return root.FindPath(name, found) == 0 ? found : nullptr;
    };
    struct Case {
        const char* what;
        std::function<void()> onDisk; // before the tree is read
        std::function<void(FileSystemRoot&)> change;
        bool persons;
    };
    const Case cases[] = {
        { "a new virtual drive", {}, [](FileSystemRoot& root) { ASSERT_NE(root.AddVirtualDrive("Trips"), nullptr); }, true },
        { "a new folder on a drive", {},
            [&](FileSystemRoot& root) {
                CFileElement* c = drive(root, "C:\\");
                ASSERT_NE(c, nullptr);
                ASSERT_EQ(c->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>("Made"), 0), 0);
            },
            true },
        { "a new folder of a virtual drive", [this] { MakeFolder("QUIB Users\\Anna"); },
            [&](FileSystemRoot& root) {
                CFileElement* anna = drive(root, "Anna");
                ASSERT_NE(anna, nullptr);
                ASSERT_EQ(anna->Command(Cmd::AddFolder, reinterpret_cast<INT_PTR>("Plans"), 0), 0);
            },
            true },
        { "a folder a scan found", {}, [this](FileSystemRoot& root) { Refresh(root); }, false },
        { "drives and folders refilled from the user folder", [this] { MakeFolder("QUIB Users\\Bert\\Plans"); },
            [&](FileSystemRoot& root) {
                CFileElement* bert = drive(root, "Bert");
                ASSERT_NE(bert, nullptr);
                bert->ExpandChildren();
                ASSERT_NE(drive(root, "Bert\\Plans"), nullptr);
            },
            false },
        { "nothing", {}, [](FileSystemRoot&) {}, false },
    };
    const fs::path database = HostPath("Work\\FileSystem.zydb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(HostPath("QUIB Users"));
        fs::remove(database);
        {
            FileSystemRoot::ForgetFirstRoot();
            FileSystemRoot fresh(kListDrives, "FileSystem");
            fresh.NoteUserChange();
            ASSERT_TRUE(fresh.SaveDatabase());
        }
        if (c.onDisk)
            c.onDisk();
        auto root = Open();
        root->SaveUserChanges(); // what the opening refilled is no person's: nothing to write
        const ino_t opened = FileIdentity(database);
        c.change(*root);
        EXPECT_EQ(root->HoldsUserChange(), c.persons);
        EXPECT_TRUE(root->SaveUserChanges());
        const ino_t saved = FileIdentity(database);
        EXPECT_EQ(saved != opened, c.persons) << "written only for a person's change";
        if (c.persons) {
            EXPECT_EQ(FileBytes(), root->DatabaseBytes());
        }
        EXPECT_TRUE(root->SaveUserChanges());
        EXPECT_EQ(FileIdentity(database), saved) << "written once";
        root->EndWithoutSaving();
    }
}

// An entry put on a clipboard's board, or taken off, is the person's; the save after the command
// writes it.
TEST_F(SharedDatabase, WhatIsPutOnOrTakenOffABoardIsAPersonsChange)
{
    MakeFile("Work\\a.txt");
    FileSystemRoot board(kListClipboard, "PinBoard");
    auto* entry = new CFileElement(kKindCopyClip, "C:\\Work\\a.txt", nullptr, &board);
    ASSERT_EQ(board.InsertChild(-1, entry), 0);
    EXPECT_TRUE(board.HoldsUserChange());
    ASSERT_TRUE(board.SaveUserChanges());
    EXPECT_FALSE(board.HoldsUserChange());
    EXPECT_EQ(FileBytes("PinBoard.zydb"), board.DatabaseBytes());
    ASSERT_EQ(board.RemoveChild(entry->GetKey()), 1);
    delete entry;
    EXPECT_TRUE(board.HoldsUserChange());
    ASSERT_TRUE(board.SaveUserChanges());
    EXPECT_EQ(FileBytes("PinBoard.zydb"), board.DatabaseBytes());
    EXPECT_EQ(board.GetCount(), 0);
}

// A save after a command that failed (a full disk) is not tried again after every later command
// that changed nothing, only after the next change.
TEST_F(SharedDatabase, AFailedSaveIsTriedAgainAtTheNextChangeOnly)
{
    auto root = Open();
    const Bytes before = FileBytes();
    ASSERT_NE(root->AddVirtualDrive("Trips"), nullptr);
    win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
    EXPECT_FALSE(root->SaveUserChanges());
    win32::ClearFileFaults();
    EXPECT_TRUE(root->SaveUserChanges());
    EXPECT_EQ(FileBytes(), before) << "not tried again without a change";
    EXPECT_TRUE(root->HoldsUserChange());
    ASSERT_NE(root->AddVirtualDrive("Letters"), nullptr);
    EXPECT_TRUE(root->SaveUserChanges());
    EXPECT_EQ(FileBytes(), root->DatabaseBytes());
    EXPECT_FALSE(root->HoldsUserChange());
    root->EndWithoutSaving();
}

} // namespace
} // namespace fslib::test
