// A delete through the library as the explorer's panes run it, answered in the explorer's own
// dialogs: the protected-folder warning, the file and folder confirmations and the operations'
// progress window; the disk and the scrapyard checked byte for byte, and Undo.
#include "DialogFixture.h"

#include "korrel/dialogs/ConfirmFileDialog.h"
#include "korrel/dialogs/GuardianDialog.h"
#include "korrel/library/ExplorerLibraryHost.h"

#include "fslib/operations/FileOperation.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileFilter.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Windows.h"
#include "platform/ui/afx/AfxWin.h"

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using korrel::test::ScriptedSteps;
using win32::test::TempDrive;

// Bytes no text routine would carry whole.
std::string Bytes(char seed, std::size_t count)
{
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((seed * 31 + i * 7) & 0xFF);
    return bytes;
}

class LibraryDeleteTest : public korrel::test::DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Four files of distinct sizes and contents, one of them in a subfolder, so a deleted
        // folder can be told apart in the scrapyard.
        m_files = { { "Windows/Work/a.bin", Bytes('a', 3000) }, { "Windows/Work/b.bin", Bytes('b', 70) },
            { "Windows/Work/c.bin", Bytes('c', 1) }, { "Windows/Work/Sub/s.bin", Bytes('s', 5000) } };
        for (const auto& [path, bytes] : m_files) {
            fs::create_directories(fs::path(HostC(path)).parent_path());
            TempDrive::WriteHostFile(HostC(path), bytes);
        }
        // The filter accepts all, so every file is an element in the tree and can be found.
        Tree().GetFilter()->SetAcceptAll(1);
        m_frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr);
        // The progress window needs a parent, so the frame is created first.
        ASSERT_TRUE(m_host.CreateProgressWindow(&m_frame));
    }
    void TearDown() override
    {
        m_frame.DestroyWindow();
        DialogFixture::TearDown();
    }

    // What the file pane does for Delete: the protected folders first, then one group with the
    // progress shown.
    int DeleteAsThePaneDoes(std::initializer_list<const char*> paths)
    {
        CFileElement* first = Find(*paths.begin());
        // Only the first path's protection is checked; this is where the guardian's warning
        // appears. -1 means the path was not found or the check refused it.
        if (first == nullptr || first->CheckProtected(0) != 0)
            return -1;
        // The answer state is shared across items: each Delete reads and updates it, Cancelled
        // stops the loop, and Yes to All leaves it at DontAsk.
        int state = kAnswerStateAsk;
        m_host.Progress().SetProgress(int(paths.size()), 0);
        m_host.Progress().ShowWindow(SW_SHOW);
        // Begin and End put the items in one group, so one Undo takes them all back.
        BeginFileOperationGroup(int(paths.size()));
        for (const char* path : paths) {
            CFileElement* element = Find(path);
            if (element == nullptr || state == kAnswerStateCancelled)
                break;
            element->Delete(&state, 0, 0);
        }
        EndFileOperationGroup();
        m_host.Progress().ShowWindow(SW_HIDE);
        return state;
    }
    // The scrapyard's items (its index and size file aside) by their bytes.
    std::multiset<std::string> ScrapyardContents() const
    {
        std::multiset<std::string> contents;
        const std::string yard = m_drive.C() + "/Scrapyard";
        if (!fs::exists(yard))
            return contents;
        for (const auto& entry : fs::recursive_directory_iterator(yard)) {
            const std::string name = entry.path().filename().string();
            // info2 and size are left out, and items are compared by bytes, so names given in the
            // scrapyard don't matter; a multiset keeps equal contents apart.
            if (entry.is_regular_file() && name != "info2" && name != "size")
                contents.insert(TempDrive::ReadHostFile(entry.path().string()));
        }
        return contents;
    }
    bool OnDisk(const std::string& path) const { return fs::exists(m_drive.C() + "/" + path); }
    std::string Read(const std::string& path) const { return TempDrive::ReadHostFile(m_drive.C() + "/" + path); }

    korrel::ExplorerLibraryHost m_host;
    // Declared after m_host, so it is built after it and destroyed before it.
    fslib::ScopedLibraryHost m_installed { m_host };
    CWnd m_frame;
    std::map<std::string, std::string> m_files;
};

TEST_F(LibraryDeleteTest, EachAnswerInTheExplorersDialogsDoesWhatItSaysOnDiskAndInTheScrapyard)
{
    Tree().SetUserLevel(0); // expert: the system's folders may be changed after the warning
    std::vector<std::string> asked;
    auto press = [&](int button) {
        // Each responder records the caption it was shown and presses the given button; button is
        // captured by value because the outer call's argument does not outlive that call.
        return [&, button](const ui::ModalRequest& request) -> std::optional<int> {
            asked.push_back(request.caption);
            return button;
        };
    };
    // Cancel stops the group at its first item.
    {
        // Guardian OK, then Cancel at the first confirmation: the group stops and neither file is
        // touched.
        ScriptedSteps steps({ press(IDOK), press(IDCANCEL) });
        EXPECT_EQ(DeleteAsThePaneDoes({ "C:\\Windows\\Work\\b.bin", "C:\\Windows\\Work\\c.bin" }), kAnswerStateCancelled);
        EXPECT_EQ(steps.Taken(), 2u);
    }
    EXPECT_EQ(asked, (std::vector<std::string> { "Omvar Guardian", "Confirm File Delete" }));
    EXPECT_EQ(Read("Windows/Work/b.bin"), m_files["Windows/Work/b.bin"]);
    EXPECT_EQ(Read("Windows/Work/c.bin"), m_files["Windows/Work/c.bin"]);
    EXPECT_TRUE(ScrapyardContents().empty());

    asked.clear();
    {
        // OK, then Yes for a.bin, No for c.bin, and Yes to All for the Sub folder, which asks no
        // more for its contents.
        ScriptedSteps steps({ press(IDOK), press(korrel::kConfirmYes), press(korrel::kConfirmNo),
            press(korrel::kConfirmYesToAll) });
        EXPECT_EQ(DeleteAsThePaneDoes({ "C:\\Windows\\Work\\a.bin", "C:\\Windows\\Work\\c.bin", "C:\\Windows\\Work\\Sub" }),
            kAnswerStateDontAsk);
        EXPECT_EQ(steps.Taken(), 4u);
    }
    EXPECT_EQ(asked, (std::vector<std::string> { "Omvar Guardian", "Confirm File Delete", "Confirm File Delete", "Confirm Folder Delete" }));
    char line[300] = {};
    // The progress line still shows the last item after the window is hidden.
    GetDlgItemTextA(m_host.Progress().Dialog(), korrel::kOperationProgressLine, line, sizeof line);
    EXPECT_TRUE(std::string(line).starts_with("Deleting C:\\Windows\\Work\\Sub")) << line;
    EXPECT_FALSE(OnDisk("Windows/Work/a.bin"));
    EXPECT_EQ(Read("Windows/Work/c.bin"), m_files["Windows/Work/c.bin"]) << "No keeps the file";
    EXPECT_FALSE(OnDisk("Windows/Work/Sub"));
    // a.bin and s.bin, which was inside Sub, are now in the scrapyard; c.bin is not.
    EXPECT_EQ(ScrapyardContents(), (std::multiset<std::string> { m_files["Windows/Work/a.bin"], m_files["Windows/Work/Sub/s.bin"] }));

    // The first group is the one Undo takes back, byte for byte.
    ASSERT_TRUE(CanUndoFileOperation());
    // Undo brings back all four files byte for byte and empties the scrapyard.
    UndoFileOperation(nullptr);
    for (const auto& [path, bytes] : m_files)
        EXPECT_EQ(Read(path), bytes) << path;
    EXPECT_TRUE(ScrapyardContents().empty());
}

TEST_F(LibraryDeleteTest, ABeginnerIsRefusedInTheSystemsFoldersAndNothingIsAsked)
{
    Tree().SetUserLevel(1);
    // The one box shown to a beginner must have its Cancel button hidden, as there is nothing to
    // choose.
    ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(request.window, IDCANCEL)));
        return IDOK;
    } });
    // -1 comes from the protection check, so no confirmation is ever shown.
    EXPECT_EQ(DeleteAsThePaneDoes({ "C:\\Windows\\Work\\a.bin" }), -1);
    EXPECT_EQ(steps.Taken(), 1u);
    EXPECT_EQ(Read("Windows/Work/a.bin"), m_files["Windows/Work/a.bin"]);
    EXPECT_TRUE(ScrapyardContents().empty());
}

} // namespace
