/*
 * Tests the explorer document on a temporary drive laid out like the suite's install. A first run
 * with no saved databases builds the drive tree and an empty clipboard, reports startup progress
 * from its own thread and possibly from a start thread, and writes both database files that the
 * next run loads. Other tests check that the style and floor-gap setters notify attached views
 * only on a real change, with hints that keep the selection. The last test checks that an element
 * hint hands back the element it was built from. SetUp maps paths to the host and enters the
 * program folder, so the document's files land in Common Files, where Common() looks.
 */
#include "korrel/app/ExplorerDoc.h"

#include "suite/layout/CommonFiles.h"

#include "fslib/tree/FileElement.h"

#include "platform/core/CFile.h"
#include "platform/ui/Script.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include <string>
#include <vector>

using win32::test::TempDrive;

namespace {

// A pane that keeps the hints it is sent.
class HintRecorder : public CView {
public:
    void OnDraw(CDC*) override { }
    // Records every hint in order. keepSelection gets a matching entry that is true only when the
    // object is an ExplorerHint asking to keep the selection, so the two vectors always have the
    // same length.
    void OnUpdate(CView*, LPARAM hint, CObject* object) override
    {
        hints.push_back(hint);
        // A null object or one of another type casts to null and counts as not keeping the
        // selection.
        auto* explorerHint = dynamic_cast<korrel::ExplorerHint*>(object);
        keepSelection.push_back(explorerHint != nullptr && explorerHint->IsKeepSelection());
    }
    std::vector<LPARAM> hints;
    std::vector<bool> keepSelection;
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must run before any file is opened, so that Windows-style paths reach the temporary
        // drive's host folders.
        CFile::SetPathMapper(win32::HostPathForOpen);
        ASSERT_TRUE(win32::MakeSuiteDriveLayout(m_drive.C()));
        // The program's own folder is the current directory, as at a real start; TearDown puts the
        // current folder back.
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
    }
    void TearDown() override { win32::ResetCurrentFolder(); }
    // Host path of a file in the shared Common Files folder on the temporary C:, where the
    // document's databases are expected.
    std::string Common(const char* name) const { return m_drive.C() + "/Program Files/Tarvik/Common Files/" + name; }

    TempDrive m_drive;
};

// The splash's steps as they come, each marked with whether the document's own thread took it.
class StepRecorder {
public:
    // May be called from any thread. The flag records whether the caller is the thread that built
    // the recorder, which in the test is also the one that constructs the document.
    void Take(int steps)
    {
        std::lock_guard lock(m_mutex);
        m_steps.push_back({ std::this_thread::get_id() == m_owner, steps });
    }
    std::vector<std::pair<bool, int>> Steps() const
    {
        std::lock_guard lock(m_mutex);
        return m_steps;
    }

private:
    // Fixed at construction, so the recorder must be created on the document's own thread for the
    // flag to mean anything.
    std::thread::id const m_owner = std::this_thread::get_id();
    // mutable so that the const Steps() can lock it while copying.
    mutable std::mutex m_mutex;
    std::vector<std::pair<bool, int>> m_steps;
};

TEST_F(DocumentTest, AFirstRunStartsFromTheDrivesAndAnEmptyClipboardAndWritesBoth)
{
    StepRecorder recorder;
    // The progress callback is global, so each test sets it before making a document and clears it
    // at the end.
    korrel::SetStartupProgress([&](int steps) { recorder.Take(steps); });
    {
        ui::ScriptedAnswers answers {};
        // Lives only inside this block, so it is destroyed before its steps are read and before
        // the database files are checked.
        korrel::CExplorerDoc document;
        EXPECT_TRUE(answers.Asked().empty()) << "the viewer is there: no warning";
        // NoFile because no saved database existed on the fresh drive.
        EXPECT_EQ(document.Drives().GetLoadState(), FileSystemRoot::LoadState::NoFile);
        EXPECT_EQ(document.Clipboards().GetLoadState(), FileSystemRoot::LoadState::NoFile);
        EXPECT_GT(document.Drives().GetCount(), 0) << "the drives are there";
        EXPECT_EQ(document.Clipboards().GetCount(), 0);
        EXPECT_TRUE(document.GraphicStyle());
        EXPECT_TRUE(document.m_askBeforeDrop);
    }
    std::vector<std::pair<bool, int>> const told = recorder.Steps();
    // The document itself moves the bar 2 and 13; its start thread adds 2 once, and only if its
    // second ran out before the document went (on a slow machine it may).
    std::vector<std::pair<bool, int>> const built { { true, 2 }, { true, 13 } };
    // The start thread may report at most this one step.
    std::vector<std::pair<bool, int>> const withStartThread { { false, 2 } };
    std::vector<std::pair<bool, int>> ownSteps, otherSteps;
    // Splits the steps by thread while keeping each group's order, so the document's own steps
    // must come exactly as 2 then 13.
    for (auto const& step : told)
        (step.first ? ownSteps : otherSteps).push_back(step);
    EXPECT_EQ(ownSteps, built);
    // Either zero steps or exactly one step of 2 from the other thread is accepted, because its
    // timing depends on the machine.
    EXPECT_TRUE(otherSteps.empty() || otherSteps == withStartThread);
    korrel::SetStartupProgress(nullptr);
    EXPECT_TRUE(TempDrive::HostExists(Common("FileSystem.zydb")));
    EXPECT_TRUE(TempDrive::HostExists(Common("PinBoard.zydb")));

    // The next run reads them.
    korrel::CExplorerDoc again;
    // A second document in the same folder loads the files that the first one wrote.
    EXPECT_EQ(again.Drives().GetLoadState(), FileSystemRoot::LoadState::Loaded);
    EXPECT_EQ(again.Clipboards().GetLoadState(), FileSystemRoot::LoadState::Loaded);
}

TEST_F(DocumentTest, TheStartThreadAdvancesTheSplashASecondAfterTheDocumentBegan)
{
    // Atomic because the start thread adds to it as well as the document's thread.
    std::atomic<int> progress { 0 };
    korrel::SetStartupProgress([&](int steps) { progress += steps; });
    korrel::CExplorerDoc document;
    // Polls every 10 ms for up to 5 s, until the document's 2 + 13 and the start thread's 2 add up
    // to 17; a total stuck at 15 fails once the wait runs out.
    for (int waited = 0; progress < 17 && waited < 5000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(progress, 17);
    korrel::SetStartupProgress(nullptr);
}

TEST_F(DocumentTest, StyleAndGapsSendTheirHintsOnlyWhenTheyChange)
{
    korrel::CExplorerDoc document;
    // The pane is attached to the document here but not owned by it: it is detached and deleted by
    // hand at the end.
    auto* pane = new HintRecorder;
    document.AddView(pane);

    // The style is already graphic after construction, so setting true again is no change and
    // sends nothing.
    document.SetGraphicStyle(true);
    EXPECT_TRUE(pane->hints.empty());
    document.SetGraphicStyle(false);
    // The panes are drawn again keeping what the user picked.
    EXPECT_EQ(pane->hints, (std::vector<LPARAM> { korrel::kHintDriveList, korrel::kHintFullRefresh }));
    EXPECT_EQ(pane->keepSelection, (std::vector<bool> { true, true }));

    pane->hints.clear();
    pane->keepSelection.clear();
    // Floor gaps start off, so setting false is no change and sends nothing.
    document.SetFloorGaps(false);
    EXPECT_TRUE(pane->hints.empty());
    document.SetFloorGaps(true);
    EXPECT_EQ(pane->hints, (std::vector<LPARAM> { korrel::kHintDriveList }));
    EXPECT_EQ(pane->keepSelection, (std::vector<bool> { true }));
    document.RemoveView(pane);
    delete pane;
}

TEST_F(DocumentTest, AnElementHintLooksItsElementUpAgain)
{
    korrel::CExplorerDoc document;
    FileSystemRoot& drives = document.Drives();
    CFileElement* drive = nullptr;
    // FindPath returns 0 on success and sets drive to the found element.
    ASSERT_EQ(drives.FindPath("C:\\", drive), 0);
    const korrel::ExplorerHint hint(*drive);
    EXPECT_EQ(hint.Element(), drive);
    EXPECT_FALSE(hint.IsKeepSelection());
    // A hint built from the keep-selection flag carries no element at all.
    EXPECT_EQ(korrel::ExplorerHint(korrel::ExplorerHint::kKeepSelection).Element(), nullptr);
}

} // namespace
