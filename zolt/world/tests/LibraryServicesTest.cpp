/*
 * Tests the services the file library calls back into: the end-of-run report of failed database
 * saves, a progress dialog that drives an overlay from captions, status lines and positions,
 * Escape cancelling a job, fixed confirmation answers, the help object made by class name, and
 * emptying a scrapyard folder. FakeOverlay records each call the dialog makes. The WorldFixture's
 * host, log text and temporary tree are read back to judge the results.
 */
#include "zolt/world/testing/WorldFixture.h"

#include "zolt/world/LibraryServices.h"
#include "suite/host/OVHelp.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileConfigElement.h"
#include "fslib/tree/FileElement.h"

#include "platform/win32/Files.h"

#include <filesystem>
#include <cerrno>
#include <fstream>

namespace zolt::test {

namespace {

// Records what the library's progress does to the overlay.
struct FakeOverlay : zoltProgressOverlay {
    // Records the call and returns true, so the dialog's Create sees the overlay made.
    bool Create() override { return created = true; }
    void SetText(const CString& caption) override { text = caption.str(); }
    void SetPicture(int number) override { picture = number; }
    void SetPercent(int value) override { percent = value; }
    void Update() override { ++updates; }
    bool created = false;
    // The sentinels "unchanged" and -1 let a test tell that SetText or SetPercent was never
    // called.
    std::string text = "unchanged";
    int picture = 0;
    int percent = -1;
    int updates = 0;
};

class LibraryServicesTest : public WorldFixture { };

// What the browser tells at its end of the database's saves is what holds at the end: a failed save
// made good by a later one is no longer told, one that failed last is, and the file is named where
// a person finds it: its drive path and its place on this computer.
TEST_F(LibraryServicesTest, ASaveFailureIsToldAtTheEndOnlyWhenNoLaterSaveMadeItGood)
{
    // The expected naming: the drive path, then the path Host maps it to on the machine running
    // the test, in quotes.
    const std::string named = "\"C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb (on this computer: "
        + Host("C:\\Program Files\\Tarvik\\Common Files\\FileSystem.zydb").string() + ")\"";
    struct Case {
        const char* what;
        std::vector<bool> saves; // each save of the run: whether the disk takes it
        bool toldAtTheEnd;
    };
    const Case cases[] {
        { "failed, then saved", { false, true }, false },
        { "failed twice, then saved", { false, false, true }, false },
        { "saved, then failed", { true, false }, true },
        { "failed, saved, failed", { false, true, false }, true },
    };
    // Counts saves across all cases, so each block is named uniquely ("save 1", "save 2", ...). A
    // block whose save failed can then never be found because another case saved the same name.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSystemRoot::ForgetFirstRoot();
        FileSystemRoot root(kListDrives, "..\\Common Files\\FileSystem");
        std::string lastSaved, lastFailed;
        for (const bool disk : c.saves) {
            // A change of its own for each save: a block of configuration by a new name.
            const std::string name = "save " + std::to_string(++made);
            root.StoreConfig(CFileConfigElement(name.c_str(), 1, 0));
            // Only saves marked false in the case get a disk-full write error. The error is
            // cleared after each save, so the next save meets a working disk.
            if (!disk)
                win32::InjectFileFault(win32::FileOperation::Write, 1, ENOSPC);
            EXPECT_EQ(root.SaveDatabase(), disk);
            win32::ClearFileFaults();
            (disk ? lastSaved : lastFailed) = name;
        }
        // Takes the problems told so far. For example, { true, false } leaves save n on disk and
        // save n+1 lost, so exactly one problem is told. { false, true } tells none.
        const std::vector<std::string> told = m_host.TakeDatabaseProblems();
        ASSERT_EQ(told.size(), c.toldAtTheEnd ? 1u : 0u);
        if (c.toldAtTheEnd) {
            EXPECT_NE(told[0].find(named), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("could not be saved"), std::string::npos) << told[0];
        }
        // Closing without saving means the reopened database holds only what the explicit saves
        // wrote.
        root.EndWithoutSaving();
        // The next start reads what the last save that worked wrote, and nothing a later one lost.
        FileSystemRoot::ForgetFirstRoot();
        FileSystemRoot again(kListDrives, "..\\Common Files\\FileSystem");
        EXPECT_EQ(again.GetLoadState(), FileSystemRoot::LoadState::Loaded);
        CFileConfigElement saved(lastSaved.c_str(), 1, 0);
        // LoadConfig answers 0 when the block is found.
        EXPECT_EQ(again.LoadConfig(saved), 0) << lastSaved;
        // Only checked when the last save failed. After a failure made good, the later save also
        // wrote the earlier block, which stayed in memory.
        if (c.toldAtTheEnd) {
            CFileConfigElement lost(lastFailed.c_str(), 1, 0);
            EXPECT_NE(again.LoadConfig(lost), 0) << lastFailed;
        }
        again.EndWithoutSaving();
    }
}

TEST_F(LibraryServicesTest, CaptionsSelectTheOverlaysTextAndPicture)
{
    const struct {
        const char* caption;
        const char* text;
        int picture;
    } cases[] = {
        { "Building List of Folders", "Counting Corridors", 3 },
        { "Categorising", "Categorising", 4 },
        { "Folders of C:", "unchanged", 0 }, // "folder" at the first character counts for nothing
        { "Re-categorise", "Categorising", 4 },
        { "Copying", "unchanged", 0 },
    };
    for (const auto& c : cases) {
        FakeOverlay* overlay = nullptr;
        // The factory hands ownership of the overlay to the dialog and keeps a raw pointer for the
        // checks. The second callback reports Escape as not held.
        CProgressDlg progress([&] {
            auto made = std::make_unique<FakeOverlay>();
            overlay = made.get();
            return made; }, [] { return false; });
        progress.SetWindowText(c.caption); // no overlay yet: nothing
        ASSERT_EQ(progress.Create(nullptr), 1);
        EXPECT_TRUE(overlay->created);
        // After Create the same caption reaches the overlay. "Re-categorise" and "Categorising"
        // both select text "Categorising" and picture 4.
        progress.SetWindowText(c.caption);
        EXPECT_EQ(overlay->text, c.text) << c.caption;
        EXPECT_EQ(overlay->picture, c.picture) << c.caption;
    }
    // Each caption is logged on its own CRLF-led line, whether or not an overlay existed.
    EXPECT_NE(LogText().find("\r\nCProgressDlg::SetWindowText (Building List of Folders)"), std::string::npos);
}

TEST_F(LibraryServicesTest, StatusCountAndPercentage)
{
    FakeOverlay* overlay = nullptr;
    CProgressDlg progress([&] {
        auto made = std::make_unique<FakeOverlay>();
        overlay = made.get();
        return made; }, [] { return false; });
    ASSERT_EQ(progress.Create(nullptr), 1);
    progress.SetStatus("Scanning", "Number of Folders in List : 12");
    // The folder count is lifted out of the second status line into the overlay's text. A status
    // that does not match the pattern leaves it as it was.
    EXPECT_EQ(overlay->text, "Counted 12 Folders");
    progress.SetStatus("", "Something else");
    EXPECT_EQ(overlay->text, "Counted 12 Folders");
    EXPECT_NE(LogText().find("\r\nCProgressDlg::SetStatus1 (Scanning)\r\nCProgressDlg::SetStatus2 (Number of Folders in List : 12)"),
        std::string::npos);

    const struct {
        int upper, position, percent;
    } cases[] = { { 0, 5, 0 }, { 200, 1, 0 }, { 200, 150, 75 }, { 3, 2, 66 }, { 10, 10, 100 } };
    for (auto [upper, position, percent] : cases) {
        progress.SetRange(0, upper);
        EXPECT_EQ(progress.SetPos(position), 0);
        EXPECT_EQ(overlay->percent, percent) << position << "/" << upper;
    }
}

TEST_F(LibraryServicesTest, EscapeHeldCancelsTheLibrarysJob)
{
    // A host whose Escape check reads the fixture's m_escapeHeld. IsCancelled changes as soon as
    // the flag is set, with no other call in between.
    m_host = zoltLibraryHost([] { return std::make_unique<FakeOverlay>(); }, [this] { return m_escapeHeld; });
    CDialogProgressInt job(0);
    ASSERT_EQ(job.Create(nullptr), 1);
    EXPECT_EQ(job.IsCancelled(), 0);
    m_escapeHeld = true;
    EXPECT_NE(job.IsCancelled(), 0);

    // Without an overlay nothing shows and nothing cancels.
    m_host = zoltLibraryHost({}, [] { return true; });
    CDialogProgressInt silent(0);
    EXPECT_EQ(silent.Create(nullptr), 0);
    EXPECT_EQ(silent.IsCancelled(), 0);
}

TEST_F(LibraryServicesTest, TheBrowserAnswersYesNoAndRefused)
{
    CConfirmAnswers answers;
    // Replace and folder-delete confirmations get the same fixed answer whatever the paths. The
    // message box gets its own fixed answer.
    EXPECT_EQ(answers.ConfirmFileOperation(fslib::ConfirmFileReplace, "a", "b", 0, 0), 5);
    EXPECT_EQ(answers.ConfirmFileOperation(fslib::ConfirmFolderDelete, "a", "b", 0, 0), 5);
    EXPECT_EQ(::LibraryMessageBox("Retry?", 5, 0), 7);
    CDialogProtectedFolderInt warning("C:\\Windows", 0, 1, nullptr);
    EXPECT_EQ(warning.DoModal(), 0);
    fslib::Host().ConfirmProgress().Increment("Copying", "C:\\a");
    // The search string must match the logged line character for character.
    EXPECT_NE(LogText().find("\r\nCDialogConfirmProgressInt::Increment Incremening the progress"), std::string::npos);
}

TEST_F(LibraryServicesTest, TheHelpObjectIsMadeByNameAndForgetsADeletedElement)
{
    // The class is found through the runtime-class registry by its name. It must carry a schema
    // and must create a COVHelp.
    const CRuntimeClass* help = CRuntimeClass::FromName("COVHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_NE(help->m_wSchema, kNoSchema);
    std::unique_ptr<CObject> made(help->CreateObject());
    EXPECT_NE(dynamic_cast<suite::COVHelp*>(made.get()), nullptr);

    // The library clears the current-element word after it has deleted an element.
    auto* current = dynamic_cast<suite::COVHelp*>(&fslib::Host().Help());
    ASSERT_NE(current, nullptr);
    // Words 0 to 3 get 10 to 13, so the check can tell the cleared current-element word from the
    // untouched words 1 and 3.
    for (std::size_t word = 0; word < 4; ++word)
        current->SetWord(word, std::uint32_t(10 + word));
    std::ofstream(Host("C:\\gone.txt")) << "bye";
    FileSystemRoot root(kListDrives, "..\\Common Files\\FileSystem");
    CFileElement* gone = nullptr;
    ASSERT_EQ(root.FindPath("C:\\gone.txt", gone), 0);
    int answers = 0;
    // Delete answers 0 on success and removes the real file under the host mapping.
    ASSERT_EQ(gone->Delete(&answers, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(Host("C:\\gone.txt")));
    EXPECT_EQ(current->Word(suite::COVHelp::kCurrentElementWord), 0u);
    EXPECT_EQ(current->Word(1), 11u);
    EXPECT_EQ(current->Word(3), 13u);
}

TEST_F(LibraryServicesTest, EmptyingAScrapyardKeepsInfo2AndNeverFollowsLinks)
{
    auto const yard = Host("C:\\Scrapyard");
    std::filesystem::create_directories(yard / "sub" / "deeper");
    std::filesystem::create_directories(yard / "gone");
    std::filesystem::create_directories(m_temp / "outside");
    std::ofstream(yard / "info2") << "index";
    std::ofstream(yard / "a.txt") << "a";
    std::ofstream(yard / "sub" / "INFO2") << "kept";
    std::ofstream(yard / "sub" / "deeper" / "b.txt") << "b";
    std::ofstream(yard / "gone" / "c.txt") << "c";
    std::ofstream(m_temp / "outside" / "precious.txt") << "keep me";
    // The link points outside the scrapyard. Emptying must remove the link itself and leave
    // precious.txt at its target.
    std::filesystem::create_directory_symlink(m_temp / "outside", yard / "link");

    ::DeleteFolderContents("C:\\Scrapyard");
    // A file named info2 is kept in any letter case and at any depth. Other files go, and so do
    // folders left empty, such as deeper and gone.
    EXPECT_TRUE(std::filesystem::exists(yard / "info2"));
    EXPECT_TRUE(std::filesystem::exists(yard / "sub" / "INFO2"));
    EXPECT_FALSE(std::filesystem::exists(yard / "a.txt"));
    EXPECT_FALSE(std::filesystem::exists(yard / "sub" / "deeper"));
    EXPECT_FALSE(std::filesystem::exists(yard / "gone"));
    EXPECT_FALSE(std::filesystem::exists(yard / "link"));
    EXPECT_TRUE(std::filesystem::exists(m_temp / "outside" / "precious.txt"));
    ::DeleteFolderContents("C:\\Missing"); // nothing there, nothing done
}

} // namespace

} // namespace zolt::test
