// Files dropped on folder rows and on drives, on a temporary C:: the refusals, the copies that
// stand in for moves, and the clipboard entries a move takes along.
#include "korrel/dialogs/ConfirmDragDialog.h"
#include "HeadlessExplorer.h"
#include "korrel/panes/DropFiles.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"
#include "korrel/panes/drive/DriveActions.h"

#include "suite/resources/ResourceScript.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/tree/FileElement.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

class YesLibraryHost : public fslib::SilentLibraryHost {
public:
    int ConfirmFileOperation(CConfirmAnswers&, int, const char*, const char*, INT_PTR, INT_PTR) override
    {
        return fslib::AnswerYes;
    }
    // The protected-folder question: each answer in turn (refused once they run out), and the
    // folder each was about.
    int ProtectedFolderDoModal(const CString& folder, int, int) override
    {
        protectedAsked.push_back(folder.str());
        if (protectedAnswers.empty())
            return fslib::AnswerNo;
        const int answer = protectedAnswers.front();
        protectedAnswers.erase(protectedAnswers.begin());
        return answer;
    }
    std::vector<int> protectedAnswers;
    std::vector<std::string> protectedAsked;
};

class DropFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(korrel::test::UseHeadlessScreenWithExplorerResources());
        ASSERT_TRUE(korrel::test::UseSuiteDrive(m_drive));
        std::filesystem::create_directories(m_drive.C() + "/Docs/Letters/Old");
        std::filesystem::create_directories(m_drive.C() + "/Archive");
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/a.txt", "alpha");
        TempDrive::WriteHostFile(m_drive.C() + "/Docs/b.txt", "beta");
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        FileSystemRoot::ForgetFirstRoot();
        m_drives = std::make_unique<FileSystemRoot>(1, "..\\Common Files\\FileSystem");
        m_clipboards = std::make_unique<FileSystemRoot>(3, "..\\Common Files\\PinBoard");
        m_context.clipboards = m_clipboards.get();
        // Nothing to undo from another test.
        TheFileOperations().DiscardHistory();
    }
    void TearDown() override
    {
        m_clipboards.reset();
        m_drives.reset();
        win32::ResetCurrentFolder();
        ui::ClearResources();
    }
    CFileElement* Find(const char* path)
    {
        CFileElement* element = nullptr;
        return m_drives->FindPath(path, element) == 0 ? element : nullptr;
    }
    bool OnDisk(const char* relative) const { return std::filesystem::exists(m_drive.C() + "/" + relative); }

    TempDrive m_drive;
    YesLibraryHost m_host;
    fslib::ScopedLibraryHost m_scopedHost { m_host };
    std::unique_ptr<FileSystemRoot> m_drives;
    std::unique_ptr<FileSystemRoot> m_clipboards;
    korrel::DropContext m_context;
};

TEST_F(DropFilesTest, AFolderDroppedIntoItselfOrAFileWhereItLiesStopsTheDropAndNothingMoves)
{
    struct Case {
        const char* target;
        std::vector<CString> dropped;
        const char* message;
    };
    const Case cases[] = {
        { "C:\\Docs\\Letters", { "C:\\Docs", "C:\\Docs\\b.txt" },
            "Cannot do this because the destination folder is a child of the source folder." },
        { "C:\\Docs", { "C:\\Docs" }, "Cannot do this because the source and destination are the same" },
        { "C:\\Docs", { "C:\\Docs\\a.txt", "C:\\Docs\\b.txt" }, "Cannot do this because the source and destination are the same" },
    };
    // What was done before stays to be undone.
    CFileElement* archive = Find("C:\\Archive");
    ASSERT_NE(archive, nullptr);
    int state = kAnswerStateDontAsk;
    BeginFileOperationGroup(1);
    ASSERT_EQ(archive->Delete(&state, 0, 0), 0);
    EndFileOperationGroup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        for (const bool move : { true, false }) {
            CFileElement* target = Find(c.target);
            ASSERT_NE(target, nullptr);
            ui::ScriptedAnswers answers { IDOK, IDOK };
            const korrel::DropOutcome outcome = korrel::DropOnFolder(*target, c.dropped, move, m_context);
            EXPECT_TRUE(outcome.stopped);
            EXPECT_EQ(outcome.done, 0);
            ASSERT_EQ(answers.Asked().size(), 1u) << "the first refusal ends the drop";
            EXPECT_EQ(answers.Asked()[0].text, c.message);
            EXPECT_TRUE(OnDisk("Docs/a.txt") && OnDisk("Docs/b.txt") && OnDisk("Docs/Letters/Old"));
            EXPECT_STREQ(GetUndoFileOperationCaption(), "Delete Archive");
        }
    }
    UndoFileOperation(nullptr);
    EXPECT_TRUE(OnDisk("Archive"));
}

// A folder on the move clipboard dragged back onto its own row: the refusal says why, first and
// alone, and the entry stays where it was.
TEST_F(DropFilesTest, AFolderDroppedOntoItselfIsRefusedFirstAndItsClipboardEntryStays)
{
    CFileElement* letters = Find("C:\\Docs\\Letters");
    ASSERT_NE(letters, nullptr);
    bool added = false;
    ASSERT_EQ(korrel::PinToClipboard(*m_clipboards, "C:\\Docs\\Letters", kKindMoveClip, -1, added), 0);
    ASSERT_TRUE(added);
    for (const bool move : { true, false }) {
        SCOPED_TRACE(move);
        ui::ScriptedAnswers answers { IDOK, IDOK };
        const CString dropped[] = { "C:\\Docs\\Letters" };
        const korrel::DropOutcome outcome = korrel::DropOnFolder(*letters, dropped, move, m_context);
        EXPECT_TRUE(outcome.stopped);
        ASSERT_EQ(answers.Asked().size(), 1u) << answers.Asked().front().text;
        EXPECT_EQ(answers.Asked()[0].text, "Cannot do this because the source and destination are the same");
        EXPECT_EQ(m_clipboards->GetCount(), 1);
        EXPECT_TRUE(OnDisk("Docs/Letters/Old"));
    }
}

// A virtual drive's entries live in the database alone: what a drop put there is the person's
// change, on disk with the save the explorer makes once the drop has returned, so a kill right
// after keeps it.
TEST_F(DropFilesTest, WhatADropPutOnAVirtualDriveIsOnDiskAtOnce)
{
    CVirtualFileElement* mine = m_drives->AddVirtualDrive("Mine");
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(m_drives->SaveUserChanges());
    ui::ScriptedAnswers answers {};
    const CString dropped[] = { "C:\\Docs\\b.txt" };
    ASSERT_EQ(korrel::DropOnFolder(*mine, dropped, false, m_context).done, 1);
    EXPECT_TRUE(m_drives->HoldsUserChange());
    ASSERT_TRUE(m_drives->SaveUserChanges());
    const std::string bytes = TempDrive::ReadHostFile(m_drive.C() + "/Program Files/Tarvik/Common Files/FileSystem.zydb");
    auto stored = FileSystemRoot::FromBytes(kListDrives, std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    CFileElement* entry = nullptr;
    EXPECT_EQ(stored->FindPath("Mine\\b.txt", entry), 0);
    EXPECT_FALSE(m_drives->HoldsUserChange());
}

TEST_F(DropFilesTest, AMoveOntoAVirtualFolderCopiesAndTheSourceStays)
{
    CVirtualFileElement* mine = m_drives->AddVirtualDrive("Mine");
    ASSERT_NE(mine, nullptr);
    ui::ScriptedAnswers answers {};
    const CString dropped[] = { "C:\\Docs\\a.txt" };
    const korrel::DropOutcome outcome = korrel::DropOnFolder(*mine, dropped, true, m_context);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_FALSE(outcome.moved);
    EXPECT_TRUE(OnDisk("Docs/a.txt"));
    ASSERT_NE(mine->GetChildList(), nullptr);
    EXPECT_EQ(mine->GetChildList()->GetCount(), 1);
}

TEST_F(DropFilesTest, AMovedFolderTakesItsClipboardEntriesAlongAfterSayingSo)
{
    CFileElement* letters = Find("C:\\Docs\\Letters");
    ASSERT_NE(letters, nullptr);
    bool added = false;
    ASSERT_EQ(korrel::CopyDriveToClipboard(*letters, *m_clipboards, added), 0);
    CFileElement* archive = Find("C:\\Archive");
    ASSERT_NE(archive, nullptr);
    int closed = 0;
    m_context.beforeMove = [&](CFileElement&) { ++closed; };

    ui::ScriptedAnswers answers { IDOK };
    const CString dropped[] = { "C:\\Docs\\Letters" };
    const korrel::DropOutcome outcome = korrel::DropOnFolder(*archive, dropped, true, m_context);
    EXPECT_EQ(outcome.done, 1);
    EXPECT_TRUE(outcome.moved);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(OnDisk("Archive/Letters/Old"));
    EXPECT_FALSE(OnDisk("Docs/Letters"));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, "Completing this operation will remove \nC:\\Docs\\Letters from the clipboard");
    EXPECT_EQ(m_clipboards->GetCount(), 0);
}

// A move that fails (the disk cannot rename, and the copy standing in for it runs out of room):
// right after, the file is where it was, nothing says it moved, and its clipboard entry stays.
TEST_F(DropFilesTest, AFailedMoveLeavesTheFileAndItsClipboardEntryWhereTheyWere)
{
    CFileElement* letter = Find("C:\\Docs\\a.txt");
    ASSERT_NE(letter, nullptr);
    bool added = false;
    ASSERT_EQ(korrel::CopyDriveToClipboard(*letter, *m_clipboards, added), 0);
    ASSERT_EQ(m_clipboards->GetCount(), 1);
    CFileElement* archive = Find("C:\\Archive");
    ASSERT_NE(archive, nullptr);

    ui::ScriptedAnswers answers { IDOK, IDOK, IDOK };
    win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
    win32::InjectFileFault(win32::FileOperation::Copy, 1, ENOSPC);
    const CString dropped[] = { "C:\\Docs\\a.txt" };
    const korrel::DropOutcome outcome = korrel::DropOnFolder(*archive, dropped, true, m_context);
    win32::ClearFileFaults();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.moved);
    EXPECT_EQ(outcome.done, 0);
    EXPECT_TRUE(OnDisk("Docs/a.txt"));
    EXPECT_FALSE(OnDisk("Archive/a.txt"));
    EXPECT_NE(Find("C:\\Docs\\a.txt"), nullptr);
    EXPECT_EQ(m_clipboards->GetCount(), 1) << "the entry goes only with a move that happened";
}

// A folder its user may not read, cut to the clipboard and dropped on another folder: nothing
// moves, no empty copy stands where it was dropped, its clipboard entry stays and there is nothing
// to undo.
TEST_F(DropFilesTest, AnUnreadableFolderIsNotMovedAndKeepsItsClipboardEntry)
{
    CFileElement* letters = Find("C:\\Docs\\Letters");
    ASSERT_NE(letters, nullptr);
    bool added = false;
    ASSERT_EQ(korrel::CopyDriveToClipboard(*letters, *m_clipboards, added), 0);
    CFileElement* archive = Find("C:\\Archive");
    ASSERT_NE(archive, nullptr);

    ui::ScriptedAnswers answers { IDOK, IDOK, IDOK };
    win32::InjectListingFault(m_drive.C() + "/Docs/Letters", EACCES);
    const CString dropped[] = { "C:\\Docs\\Letters" };
    const korrel::DropOutcome outcome = korrel::DropOnFolder(*archive, dropped, true, m_context);
    win32::ClearFileFaults();
    EXPECT_FALSE(outcome.moved);
    EXPECT_EQ(outcome.done, 0);
    EXPECT_TRUE(OnDisk("Docs/Letters/Old"));
    EXPECT_FALSE(OnDisk("Archive/Letters"));
    EXPECT_EQ(m_clipboards->GetCount(), 1);
    EXPECT_FALSE(CanUndoFileOperation());
}

TEST_F(DropFilesTest, OnADriveEveryFileIsCopiedToItsRootAndOneRefusedLetsTheNextGoOn)
{
    TempDrive::WriteHostFile(m_drive.C() + "/top.txt", "top");
    CFileElement* driveC = Find("C:\\");
    ASSERT_NE(driveC, nullptr);
    ui::ScriptedAnswers answers { IDOK };
    const CString dropped[] = { "C:\\top.txt", "C:\\Docs\\a.txt" };
    const korrel::DropOutcome outcome = korrel::DropOnDrive(*driveC, dropped, true, m_context);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.done, 1);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, "Cannot do this because the source and destination are the same");
    EXPECT_TRUE(OnDisk("a.txt"));
    EXPECT_TRUE(OnDisk("Docs/a.txt")) << "a move onto a drive copies";
}

TEST_F(DropFilesTest, TheQuestionComesOnceAndNoEndsTheDrop)
{
    CFileElement* archive = Find("C:\\Archive");
    bool ask = true;
    m_context.askBeforeDrop = &ask;
    int asked = 0;
    int answer = korrel::kDragAnswerNo;
    m_context.confirm = [&](const CString&, const CString&, bool, bool several, bool) {
        ++asked;
        EXPECT_TRUE(several);
        return answer;
    };
    const CString dropped[] = { "C:\\Docs\\a.txt", "C:\\Docs\\b.txt" };
    korrel::DropOutcome outcome;
    // The question closed (Escape or its close box) is no consent either.
    for (const int refusal : { korrel::kDragAnswerNo, IDCANCEL }) {
        answer = refusal;
        outcome = korrel::DropOnFolder(*archive, dropped, false, m_context);
        EXPECT_TRUE(outcome.stopped) << refusal;
        EXPECT_EQ(outcome.done, 0) << refusal;
        EXPECT_FALSE(OnDisk("Archive/a.txt")) << refusal;
    }

    answer = korrel::kDragAnswerDontAsk;
    outcome = korrel::DropOnFolder(*archive, dropped, false, m_context);
    EXPECT_EQ(outcome.done, 2);
    EXPECT_EQ(asked, 3) << "once per drop";
    EXPECT_FALSE(ask);
    EXPECT_TRUE(OnDisk("Archive/a.txt") && OnDisk("Archive/b.txt") && OnDisk("Docs/a.txt"));

    // Without a question of the caller's own, the Confirm Drag dialog asks.
    ask = true;
    m_context.confirm = nullptr;
    CFileElement* letters = Find("C:\\Docs\\Letters");
    ui::ScriptedAnswers answers { korrel::kConfirmDragNo };
    outcome = korrel::DropOnFolder(*letters, dropped, false, m_context);
    EXPECT_TRUE(outcome.stopped);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].templateId, static_cast<int>(korrel::kConfirmDragTemplate));
    EXPECT_FALSE(OnDisk("Docs/Letters/a.txt"));
}

} // namespace

namespace {

// Drops onto, out of, and of folders the explorer protects (the fixed system folders, the Windows
// folder, a folder a program's registry entry names, and a folder holding one): each is asked
// about, and goes ahead only on Yes.
TEST_F(DropFilesTest, DropsTouchingAProtectedFolderGoAheadOnlyWhenTheQuestionIsAnsweredYes)
{
    for (const char* folder : { "Apps/Tool", "Multimedia Files", "Program Files/Tarvik/Korrel/Stuff" })
        std::filesystem::create_directories(m_drive.C() + "/" + folder);
    TempDrive::WriteHostFile(m_drive.C() + "/Apps/Tool/tool.exe", "tool");
    TempDrive::WriteHostFile(m_drive.C() + "/Program Files/Tarvik/Korrel/Stuff/kept.txt", "kept");
    std::ofstream(m_drive.C() + "/Windows/Registry.ini", std::ios::app)
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Tool]\nPath=C:\\Apps\\Tool\\tool.exe\n";
    win32::ReloadRegistry();
    // The tables are read as the program's first tree is made.
    // Each time read from the disk afresh, with the saved databases dropped.
    auto remakeTrees = [&] {
        m_clipboards.reset();
        m_drives.reset();
        FileSystemRoot::ForgetFirstRoot();
        const std::string common = m_drive.C() + "/Program Files/Tarvik/Common Files";
        for (const auto& entry : std::filesystem::directory_iterator(common)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("FileSystem") || name.starts_with("PinBoard"))
                std::filesystem::remove(entry.path());
        }
        m_drives = std::make_unique<FileSystemRoot>(1, "..\\Common Files\\FileSystem");
        m_clipboards = std::make_unique<FileSystemRoot>(3, "..\\Common Files\\PinBoard");
        m_context.clipboards = m_clipboards.get();
        m_drives->SetUserLevel(1);
    };
    remakeTrees();

    enum class Onto { Folder,
        Drive };
    struct Case {
        const char* what;
        Onto onto;
        const char* target;
        const char* dropped;
        bool move;
        const char* asked; // the folder the question names
        const char* arrives; // where the file lands when allowed
        const char* source; // what leaves when a move is allowed (or nothing)
    };
    const Case cases[] = {
        { "onto a fixed folder", Onto::Folder, "C:\\Program Files", "C:\\Docs\\a.txt", false, "Program Files",
            "Program Files/a.txt", nullptr },
        { "onto a folder inside a fixed folder", Onto::Folder, "C:\\Program Files\\Tarvik", "C:\\Docs\\a.txt", false,
            "Program Files", "Program Files/Tarvik/a.txt", nullptr },
        { "onto the other fixed folder", Onto::Folder, "C:\\Multimedia Files", "C:\\Docs\\a.txt", false,
            "Multimedia Files", "Multimedia Files/a.txt", nullptr },
        { "onto the Windows folder", Onto::Folder, "C:\\Windows", "C:\\Docs\\a.txt", false, "Windows", "Windows/a.txt",
            nullptr },
        { "onto a program's folder", Onto::Folder, "C:\\Apps\\Tool", "C:\\Docs\\a.txt", false, "Tool", "Apps/Tool/a.txt",
            nullptr },
        { "moved out of a fixed folder", Onto::Folder, "C:\\Archive",
            "C:\\Program Files\\Tarvik\\Korrel\\Stuff\\kept.txt", true, "Program Files", "Archive/kept.txt",
            "Program Files/Tarvik/Korrel/Stuff/kept.txt" },
        { "a folder holding a program's folder, moved", Onto::Folder, "C:\\Archive", "C:\\Apps", true, "Apps",
            "Archive/Apps/Tool/tool.exe", "Apps" },
        { "moved out of a fixed folder onto a drive", Onto::Drive, "C:\\",
            "C:\\Program Files\\Tarvik\\Korrel\\Stuff\\kept.txt", true, "Program Files", "kept.txt", nullptr },
    };
    for (const Case& c : cases) {
        for (const bool allowed : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (allowed ? ", allowed" : ", refused"));
            CFileElement* target = Find(c.target);
            ASSERT_NE(target, nullptr);
            m_host.protectedAsked.clear();
            m_host.protectedAnswers = { allowed ? fslib::AnswerYes : fslib::AnswerNo };
            ui::ScriptedAnswers answers {};
            const CString dropped[] = { c.dropped };
            const korrel::DropOutcome outcome = c.onto == Onto::Folder
                ? korrel::DropOnFolder(*target, dropped, c.move, m_context)
                : korrel::DropOnDrive(*target, dropped, c.move, m_context);
            ASSERT_EQ(m_host.protectedAsked.size(), 1u);
            EXPECT_EQ(m_host.protectedAsked[0], c.asked);
            EXPECT_EQ(outcome.done, allowed ? 1 : 0);
            EXPECT_EQ(OnDisk(c.arrives), allowed);
            if (c.source != nullptr) {
                EXPECT_EQ(OnDisk(c.source), !allowed);
            }
            if (allowed) {
                // Put back for the next case.
                const std::string landed = m_drive.C() + "/" + (c.source != nullptr && std::string(c.source) == "Apps" ? "Archive/Apps" : c.arrives);
                if (c.source != nullptr)
                    std::filesystem::rename(landed, m_drive.C() + "/" + c.source);
                else
                    std::filesystem::remove(landed);
                remakeTrees();
            }
        }
    }
}

} // namespace
