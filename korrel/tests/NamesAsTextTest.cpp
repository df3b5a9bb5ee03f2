// Names and paths that look like mark-up (a backslash before a letter, a per cent sign, an
// ampersand) read as they are in every sentence the explorer makes of them: the help's, the
// library's notices, the drag question and the operations' window.
#include "HeadlessExplorer.h"

#include "korrel/dialogs/ConfirmDragDialog.h"
#include "korrel/dialogs/OperationProgress.h"
#include "korrel/help/OVHelp.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/panes/clipboard/ClipboardEntries.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Script.h"
#include "platform/win32/Paths.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using win32::test::TempDrive;

namespace {

// A bare 300 x 200 top-level window that owns the progress window and the drag question. The
// window is destroyed with the object.
class NamesTestFrame : public CWnd {
public:
    NamesTestFrame() { CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr); }
    ~NamesTestFrame() override { DestroyWindow(); }
};

class NamesAsTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(korrel::test::UseHeadlessScreenWithExplorerResources());
        ASSERT_TRUE(korrel::test::UseSuiteDrive(m_drive));
        // Puts the help file in the program folder on the temporary C drive, replacing any copy
        // already there.
        std::filesystem::copy_file(std::filesystem::path(KORREL_ART_FOLDER) / "Korrel.zyhlp",
            m_drive.C() + "/Program Files/Tarvik/Korrel/Korrel.zyhlp", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(m_drive.C() + "/Odd");
        // The two roots below are given paths relative to this folder, so it must be current
        // before they are made.
        ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
        FileSystemRoot::ForgetFirstRoot();
        m_drives = std::make_unique<FileSystemRoot>(1, "..\\Common Files\\FileSystem");
        m_clipboards = std::make_unique<FileSystemRoot>(3, "..\\Common Files\\PinBoard");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the responder is cleared, then the roots are released in
        // reverse order of creation, then the current folder and resources are reset.
        ui::SetModalResponder(nullptr);
        m_clipboards.reset();
        m_drives.reset();
        win32::ResetCurrentFolder();
        ui::ClearResources();
    }

    // The text of the next box or dialog control shown, which is then closed.
    std::string TextShownBy(const std::function<void()>& showing, int control = 0)
    {
        // With control 0 the request's own text is taken and the box is cancelled. Otherwise the
        // text of that control of the dialog is read and kConfirmDragNo is returned, so the drag
        // does not go ahead.
        std::string shown;
        ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
            if (control == 0) {
                shown = request.text;
                return IDCANCEL;
            }
            char text[600] = {};
            GetDlgItemTextA(request.window, control, text, sizeof text);
            shown = text;
            return korrel::kConfirmDragNo;
        });
        showing();
        // Cleared at once, so no later dialog is answered by a lambda whose captured locals end
        // with this call.
        ui::SetModalResponder(nullptr);
        return shown;
    }

    TempDrive m_drive;
    std::unique_ptr<FileSystemRoot> m_drives;
    std::unique_ptr<FileSystemRoot> m_clipboards;
};

TEST_F(NamesAsTextTest, OddNamesAndPathsReadAsTheyAreInTheHelpTheNoticesTheQuestionAndTheProgress)
{
    korrel::COVHelp help;
    help.Init(nullptr, nullptr);
    korrel::ExplorerLibraryHost host;
    NamesTestFrame frame;
    // The progress window is made on the test frame and shown, so Increment below writes into a
    // live dialog.
    ASSERT_TRUE(host.CreateProgressWindow(&frame));
    host.Progress().ShowWindow(SW_SHOW);

    struct Name {
        const char* host; // on the disk
        const char* shown; // as every sentence shows it
    };
    const Name names[] = {
        { "note.txt", "note.txt" }, // its path's backslash stands before an n
        { "\\note.txt", "\\note.txt" },
        { "\\tab.txt", "\\tab.txt" },
        { "%s.txt", "%s.txt" },
        { "%n.txt", "%n.txt" },
        { "\\\\.txt", "\\\\.txt" },
        { "\\x41.txt", "\\x41.txt" },
        { "tail\\", "tail\\" }, // a folder: its path ends in a backslash
        { "Tom & Jerry.txt", "Tom & Jerry.txt" },
    };
    // On the disk before the tree first reads the folder.
    for (const Name& name : names) {
        // A trailing backslash marks a folder to create. Every other name becomes a file holding
        // "odd".
        if (std::string_view(name.host).ends_with('\\'))
            std::filesystem::create_directory(m_drive.C() + "/Odd/" + name.host);
        else
            TempDrive::WriteHostFile(m_drive.C() + "/Odd/" + name.host, "odd");
    }
    for (const Name& name : names) {
        SCOPED_TRACE(name.shown);
        // The tree is searched by the Windows form of the name, while each sentence must show the
        // name as it is on the disk.
        const std::string windowsPath = "C:\\Odd\\" + win32::HostNameToWindows(name.host);
        const std::string shownPath = std::string("C:\\Odd\\") + name.shown;
        CFileElement* file = nullptr;
        // FindPath returns 0 when it finds the path and sets file.
        ASSERT_EQ(m_drives->FindPath(windowsPath.c_str(), file), 0);
        ASSERT_NE(file, nullptr);

        help.SetFile(file, false);
        help.SetControl(-401);
        EXPECT_EQ(help.ComposeContextText().value_or("").str(), std::string("The file ") + name.shown + ". Double-click it to open it. ")
            << "the help over the file";

        bool added = false;
        // After pinning, the loop walks to the end of the clipboard root, so entry is the last
        // one, the entry just added.
        ASSERT_EQ(korrel::PinToClipboard(*m_clipboards, windowsPath.c_str(), kKindCopyClip, -1, added), 0);
        CFileElement* entry = nullptr;
        for (POSITION pos = m_clipboards->GetHeadPosition(); pos != nullptr;)
            entry = m_clipboards->GetNext(pos);
        ASSERT_NE(entry, nullptr);
        help.SetClipboardEntry(entry, false);
        help.SetControl(-201);
        EXPECT_EQ(help.ComposeContextText().value_or("").str(), "The entry " + shownPath + " stands for a file or folder on your drives. ")
            << "the help over its clipboard entry";

        // The notice's text holds the Windows path and must come back with the name as on the
        // disk. No backslash, per cent sign or ampersand in it may be read as mark-up.
        EXPECT_EQ(TextShownBy([&] { host.LibraryMessageBox(CString(("Moving file  " + windowsPath + " to C:\\Archive").c_str()), MB_RETRYCANCEL, 0); }),
            "Moving file  " + shownPath + " to C:\\Archive")
            << "the library's notice";

        EXPECT_EQ(TextShownBy(
                      [&] {
                          korrel::ConfirmDragDialog question(&frame);
                          question.SetTexts(win32::HostNameToWindows(name.host).c_str(), "Archive", TRUE, FALSE, FALSE);
                          question.DoModal();
                      },
                      korrel::kConfirmDragText),
            std::string("Are you sure you want to move ") + name.shown + " to Archive ?")
            << "the drag question";

        // Increment writes "Moving" and the path into the progress dialog's line control, which is
        // read straight back.
        host.ConfirmProgress().Increment("Moving", windowsPath.c_str());
        char line[600] = {};
        GetDlgItemTextA(host.Progress().Dialog(), korrel::kOperationProgressLine, line, sizeof line);
        EXPECT_EQ(std::string(line), "Moving " + shownPath) << "the operations' window";
    }
    // Hidden again at the end, as it was shown before the loop.
    host.Progress().ShowWindow(SW_HIDE);
}

} // namespace
