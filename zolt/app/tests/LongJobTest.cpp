// The file-system library's long jobs while the program runs: the application installs the
// library's host, whose progress display is the shell's overlay, made anew for each job.
#include "zolt/app/tests/AppFixture.h"

#include "zolt/shell/ProgressDialog.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/LibraryServices.h"

#include "fslib/categorised/FileCategoriser.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/display/VirtualKeys.h"

#include <sys/stat.h>

namespace zolt::test {
namespace {

// An overlay that writes what the job does with it into a journal shared with the test.
class JournalOverlay : public zoltProgressOverlay {
public:
    explicit JournalOverlay(std::vector<std::string>& journal)
        : m_journal(journal)
    {
        m_journal.push_back("made");
    }
    ~JournalOverlay() override { m_journal.push_back("gone"); }
    bool Create() override
    {
        m_journal.push_back("Create");
        return true;
    }
    void SetText(const CString& caption) override { m_journal.push_back(std::string("Text ") + caption.c_str()); }
    void SetPicture(int picture) override { m_journal.push_back("Picture " + std::to_string(picture)); }
    void SetPercent(int percent) override { m_journal.push_back("Percent " + std::to_string(percent)); }
    void Update() override { m_journal.push_back("Update"); }

private:
    std::vector<std::string>& m_journal;
};

class LongJobTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // A few folders with files on C: for the categoriser to walk.
        for (const char* folder : { "/Docs", "/Docs/Sub", "/Pics" })
            mkdir((m_drive.C() + folder).c_str(), 0700);
        Write(m_drive.C() + "/Docs/letter.txt", "dear");
        Write(m_drive.C() + "/Docs/Sub/plan.txt", "plan");
        Write(m_drive.C() + "/Pics/sun.bmp", "BM");
    }

    zoltApp::Services Journalled()
    {
        zoltApp::Services services = Recording();
        services.progressOverlays = [this] { return std::make_unique<JournalOverlay>(journal); };
        return services;
    }

    // Categorises every drive by extension, as the panel's categorise command does.
    static int Categorise()
    {
        FileSystemRoot* root = TheDatabaseManager().GetRoot();
        if (root == nullptr)
            return -1;
        return root->Attach(new FileCategoriser(1));
    }

    static int CategoryFolders()
    {
        int folders = 0;
        FileSystemRoot* root = TheDatabaseManager().GetRoot();
        for (POSITION pos = root->GetHeadPosition(); pos;)
            folders += root->GetNext(pos)->Command(fslib::Cmd::IsCategorised, 0, 0) != 0;
        return folders;
    }

    std::vector<std::string> With(std::string_view prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : journal)
            if (line.starts_with(prefix))
                found.push_back(line);
        return found;
    }

    std::vector<std::string> journal;
};

TEST_F(LongJobTest, TheProgramsHostShowsTheShellsOverlayAndGoesWithTheProgram)
{
    {
        zoltApp app(Recording());
        std::unique_ptr<CDialogProgressInt::Impl> job = fslib::Host().NewProgressDialog(0);
        auto* progress = dynamic_cast<CProgressDlg*>(job.get());
        ASSERT_NE(progress, nullptr);
        // Made and kept even where its pictures are missing: it is fed and draws nothing.
        EXPECT_EQ(progress->Create(nullptr), 1);
        EXPECT_NE(dynamic_cast<zoltProgressDialog*>(progress->Overlay()), nullptr);
        // The browser never stops a file operation for a question.
        CConfirmAnswers answers;
        EXPECT_EQ(answers.ConfirmFileOperation(fslib::ConfirmFileReplace, "a", "b", 0, 0), fslib::AnswerYes);
    }
    // Without the program nobody is asked and nothing is shown.
    CConfirmAnswers answers;
    EXPECT_EQ(answers.ConfirmFileOperation(fslib::ConfirmFileReplace, "a", "b", 0, 0), fslib::AnswerNothingAsked);
    EXPECT_EQ(dynamic_cast<CProgressDlg*>(fslib::Host().NewProgressDialog(0).get()), nullptr);
}

TEST_F(LongJobTest, ACategorisingJobOpensAdvancesAndClosesTheOverlay)
{
    zoltApp app(Journalled());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(Categorise(), 0);
    EXPECT_GT(CategoryFolders(), 0);

    // One overlay for the whole job, shown first and gone last.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "made");
    EXPECT_EQ(journal[1], "Create");
    EXPECT_EQ(journal.back(), "gone");
    EXPECT_EQ(With("made").size(), 1u);
    EXPECT_EQ(With("gone").size(), 1u);
    EXPECT_EQ(With("Picture"), (std::vector<std::string> { "Picture 3", "Picture 4" }));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Text Counting Corridors"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Text Categorising"), journal.end());
    // It is redrawn between the steps while the loop is blocked, and its percentage advances.
    EXPECT_FALSE(With("Update").empty());
    std::vector<int> percents;
    for (const std::string& line : With("Percent "))
        percents.push_back(std::stoi(line.substr(8)));
    ASSERT_GE(percents.size(), 2u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GT(percents.back(), percents.front());
    EXPECT_LE(percents.back(), 100);
    app.ExitInstance();
}

TEST_F(LongJobTest, AJobCancelledWithEscapeClosesTheOverlayToo)
{
    zoltApp app(Journalled());
    ASSERT_TRUE(app.InitInstance());
    auto& screen = static_cast<display::HeadlessBackend&>(display::Get().backend());
    screen.KeyDown(VK_ESCAPE);
    while (display::Get().NextEvent()) {
    }
    ASSERT_TRUE(display::Get().KeyDown(VK_ESCAPE));

    EXPECT_EQ(Categorise(), 2);
    EXPECT_EQ(CategoryFolders(), 0);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "made");
    EXPECT_EQ(journal.back(), "gone");
    EXPECT_EQ(With("gone").size(), 1u);

    screen.KeyUp(VK_ESCAPE);
    while (display::Get().NextEvent()) {
    }
    // The next job runs to its end.
    journal.clear();
    EXPECT_EQ(Categorise(), 0);
    EXPECT_GT(CategoryFolders(), 0);
    EXPECT_EQ(journal.back(), "gone");
    app.ExitInstance();
}

} // namespace
} // namespace zolt::test
