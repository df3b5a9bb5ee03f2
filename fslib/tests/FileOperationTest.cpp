#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/GashBucket.h"
#include "fslib/util/PathText.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fslib::test {
namespace {

using Snapshot = std::map<std::string, std::string>;

class FileOperations : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        MakeFile("Src\\a.txt", "new");
        MakeFile("Src\\b.txt", "b");
        MakeFile("Src\\F\\x.txt", "x");
        MakeFile("Src\\F\\sub\\y.txt", "y");
        MakeFile("Dest\\a.txt", "old");
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
        // Nothing left over from another test.
        BeginFileOperationGroup(1);
        EndFileOperationGroup();
    }
    void TearDown() override
    {
        win32::ClearFileFaults();
        m_root.reset();
        TreeFixture::TearDown();
    }

    CFileElement* Element(const char* path)
    {
        CFileElement* element = nullptr;
        return m_root->FindPath(path, element) == 0 ? element : nullptr;
    }

    // Every file and folder below Src and Dest, with the files' contents.
    Snapshot Disk() const
    {
        Snapshot files;
        for (const char* top : { "Src", "Dest" }) {
            if (!std::filesystem::exists(HostPath(top)))
                continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(HostPath(top))) {
                std::string name = std::filesystem::relative(entry.path(), HostPath("")).generic_string();
                if (entry.is_directory()) {
                    files[name + "/"] = "";
                } else {
                    std::ifstream in(entry.path());
                    std::stringstream text;
                    text << in.rdbuf();
                    files[name] = text.str();
                }
            }
        }
        return files;
    }

    // The items kept in C:'s scrapyard (its index and size file aside).
    int ScrapyardItems() const
    {
        int count = 0;
        if (!std::filesystem::exists(HostPath("Scrapyard")))
            return 0;
        for (const auto& entry : std::filesystem::directory_iterator(HostPath("Scrapyard"))) {
            std::string name = entry.path().filename().string();
            count += name != "info2" && name != "size";
        }
        return count;
    }

    std::unique_ptr<FileSystemRoot> m_root;
};

struct Fault {
    win32::FileOperation operation;
    unsigned nth;
    int hostErrno;
};

struct Request {
    const char* name;
    int type; // 1 copy here, 2 move here, 3 delete
    const char* source;
    const char* target; // folder element for copy and move
    std::vector<int> confirms;
    std::vector<int> messageBoxes;
    std::vector<Fault> faults;
    int result;
    std::vector<std::pair<const char*, const char*>> after; // file -> contents, "<none>" when gone
    bool undoable;
    int scrapyardItems;
};

const Request kRequests[] = {
    { "copy onto existing answered yes", 1, "C:\\Src\\a.txt", "C:\\Dest", { 5 }, {}, {}, 0,
        { { "Dest\\a.txt", "new" }, { "Src\\a.txt", "new" } }, true, 1 },
    { "copy onto existing answered no", 1, "C:\\Src\\a.txt", "C:\\Dest", { 6 }, {}, {}, 6,
        { { "Dest\\a.txt", "old" } }, false, 0 },
    { "copy onto existing answered yes to all", 1, "C:\\Src\\a.txt", "C:\\Dest", { 3 }, {}, {}, 0,
        { { "Dest\\a.txt", "new" } }, true, 1 },
    { "copy onto existing answered cancel", 1, "C:\\Src\\a.txt", "C:\\Dest", { 2 }, {}, {}, 2,
        { { "Dest\\a.txt", "old" } }, false, 0 },
    { "copy onto existing with a host that never asks", 1, "C:\\Src\\a.txt", "C:\\Dest", { 0 }, {}, {}, 0,
        { { "Dest\\a.txt", "new" } }, true, 1 },
    { "folder delete", 3, "C:\\Src\\F", nullptr, { 5 }, {}, {}, 0,
        { { "Src\\F\\x.txt", "<none>" }, { "Src\\F\\sub\\y.txt", "<none>" }, { "Src\\b.txt", "b" } }, true, 1 },
    { "cross-device move", 2, "C:\\Src\\b.txt", "C:\\Dest", {}, {}, { { win32::FileOperation::Move, 1, EXDEV } }, 0,
        { { "Dest\\b.txt", "b" }, { "Src\\b.txt", "<none>" } }, true, 0 },
    { "cross-device move whose copy fails keeps its source", 2, "C:\\Src\\b.txt", "C:\\Dest", {}, { 7 },
        { { win32::FileOperation::Move, 1, EXDEV }, { win32::FileOperation::Copy, 1, ENOSPC } }, 6,
        { { "Dest\\b.txt", "<none>" }, { "Src\\b.txt", "b" } }, false, 0 },
    { "folder move", 2, "C:\\Src\\F", "C:\\Dest", {}, {}, {}, 0,
        { { "Dest\\F\\x.txt", "x" }, { "Dest\\F\\sub\\y.txt", "y" }, { "Src\\F\\x.txt", "<none>" } }, true, 0 },
    { "failed copy retried", 1, "C:\\Src\\b.txt", "C:\\Dest", {}, { 4 }, { { win32::FileOperation::Copy, 1, EIO } }, 0,
        { { "Dest\\b.txt", "b" } }, true, 0 },
    { "failed copy cancelled", 1, "C:\\Src\\b.txt", "C:\\Dest", {}, { 2 }, { { win32::FileOperation::Copy, 1, EIO } },
        2, { { "Dest\\b.txt", "<none>" } }, false, 0 },
    { "replacement whose old file cannot be kept is not made", 1, "C:\\Src\\a.txt", "C:\\Dest", { 5 }, { 7 },
        { { win32::FileOperation::Move, 1, EACCES } }, 6, { { "Dest\\a.txt", "old" } }, false, 0 },
};

class Requests : public FileOperations, public ::testing::WithParamInterface<Request> { };

TEST_P(Requests, DiskTreeAndUndoAgreeAndNothingIsLost)
{
    const Request& request = GetParam();
    Snapshot before = Disk();
    m_host.confirmAnswers.assign(request.confirms.begin(), request.confirms.end());
    m_host.messageBoxAnswers.assign(request.messageBoxes.begin(), request.messageBoxes.end());
    CFileElement* source = Element(request.source);
    ASSERT_NE(source, nullptr);
    CFileElement* target = request.target ? Element(request.target) : nullptr;
    for (const Fault& fault : request.faults)
        win32::InjectFileFault(fault.operation, fault.nth, fault.hostErrno);

    int state = kAnswerStateAsk;
    BeginFileOperationGroup(1);
    int result = 0;
    if (request.type == kOpDelete) {
        result = source->Delete(&state, 0, 0);
    } else {
        CFileElement* added = request.type == kOpCopy ? target->CopyHere(&state, request.source, 0, 0)
                                                      : target->MoveHere(&state, request.source, 0, 0);
        result = added ? 0 : (state == kAnswerStateCancelled ? 2 : 6);
        if (request.result == 0) {
            EXPECT_EQ(added ? added->GetPath() : CString(), CString(request.target) + "\\" + GetFileNameFromPath(request.source));
        }
    }
    EndFileOperationGroup();
    win32::ClearFileFaults();

    EXPECT_EQ(result, request.result);
    if (request.result == kOpCancelled) {
        EXPECT_EQ(state, kAnswerStateCancelled);
    }
    for (const auto& [file, text] : request.after) {
        EXPECT_EQ(Read(file), text) << file;
        bool listed = Element((std::string("C:\\") + file).c_str()) != nullptr;
        EXPECT_EQ(listed, std::string(text) != "<none>") << "tree: " << file;
    }
    EXPECT_EQ(ScrapyardItems(), request.scrapyardItems);
    EXPECT_EQ(CanUndoFileOperation() != FALSE, request.undoable);

    CString firstFolder;
    EXPECT_EQ(UndoFileOperation(&firstFolder), 1);
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(ScrapyardItems(), 0);
    EXPECT_FALSE(CanUndoFileOperation());
    // The tree follows the disk once refreshed.
    m_root->Command(Cmd::Update, 0, 0);
    for (const auto& [file, text] : before) {
        if (!file.ends_with("/")) {
            EXPECT_NE(Element(("C:\\" + file).c_str()), nullptr) << file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Requests, ::testing::ValuesIn(kRequests),
    [](const ::testing::TestParamInfo<Request>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(FileOperations, DiskFullInTheMiddleOfAFolderCopyThenCancelLeavesTheSourceAndUndoesTheRest)
{
    Snapshot before = Disk();
    win32::InjectFileFault(win32::FileOperation::Copy, 2, ENOSPC);
    m_host.messageBoxAnswers = { 2 };
    int state = kAnswerStateAsk;
    BeginFileOperationGroup(1);
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\F"), Element("C:\\Dest")), kOpCancelled);
    EndFileOperationGroup();
    EXPECT_TRUE(m_host.Called("MessageBox 21 "));
    int copied = (Read("Dest\\F\\x.txt") == "x") + (Read("Dest\\F\\sub\\y.txt") == "y");
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(Read("Src\\F\\x.txt"), "x");
    EXPECT_EQ(Read("Src\\F\\sub\\y.txt"), "y");
    ASSERT_TRUE(CanUndoFileOperation());
    EXPECT_STREQ(GetUndoFileOperationCaption(), "Copy F to Dest");
    CString firstFolder;
    UndoFileOperation(&firstFolder);
    EXPECT_EQ(firstFolder, "C:\\Dest\\F");
    EXPECT_EQ(Disk(), before);
}

TEST_F(FileOperations, TwoRequestsInOneGroupAreUndoneTogether)
{
    Snapshot before = Disk();
    int state = kAnswerStateDontAsk;
    BeginFileOperationGroup(2);
    EXPECT_EQ(Element("C:\\Src\\a.txt")->Delete(&state, 0, 0), 0);
    EXPECT_EQ(Element("C:\\Src\\b.txt")->Delete(&state, 0, 0), 0);
    EndFileOperationGroup();
    EXPECT_EQ(Element("C:\\Src\\a.txt"), nullptr);
    EXPECT_EQ(ScrapyardItems(), 2);
    EXPECT_EQ(ReadScrapyardSize("C:\\"), 4u); // "new" and "b"
    EXPECT_STREQ(GetUndoFileOperationCaption(), "Delete Multiple files");
    UndoFileOperation(nullptr);
    EXPECT_EQ(Disk(), before);
    m_root->Command(Cmd::Update, 0, 0);
    ASSERT_NE(Element("C:\\Src\\a.txt"), nullptr);

    // Once the scrapyard has been emptied nothing can be undone.
    BeginFileOperationGroup(1);
    EXPECT_EQ(Element("C:\\Src\\a.txt")->Delete(&state, 0, 0), 0);
    EndFileOperationGroup();
    ASSERT_TRUE(CanUndoFileOperation());
    DeleteFolderContentsOnDisk("C:\\Scrapyard");
    EXPECT_FALSE(CanUndoFileOperation());
    EXPECT_STREQ(GetUndoFileOperationCaption(), "");
}

TEST_F(FileOperations, RefusedRequestsChangeNothing)
{
    Snapshot before = Disk();
    int state = kAnswerStateDontAsk;
    struct Case {
        const char* what;
        int type;
        const char* element;
        const char* target;
    };
    const Case cases[] = {
        { "copy into its own folder", kOpCopy, "C:\\Src\\a.txt", "C:\\Src" },
        { "move into its own folder", kOpMove, "C:\\Src\\a.txt", "C:\\Src" },
        { "copy of a folder into itself", kOpCopy, "C:\\Src\\F", "C:\\Src\\F" },
        { "move of a folder into its sub-folder", kOpMove, "C:\\Src\\F", "C:\\Src\\F\\sub" },
        { "copy onto a file inside itself", kOpCopy, "C:\\Src\\F", "C:\\Src\\F\\x.txt" },
        { "delete of a drive", kOpDelete, "C:\\", nullptr },
    };
    for (const Case& c : cases) {
        m_host.calls.clear();
        BeginFileOperationGroup(1);
        void* target = c.target ? Element(c.target) : nullptr;
        EXPECT_EQ(PerformFileOperation(&state, c.type, Element(c.element), target), kOpFailed) << c.what;
        EndFileOperationGroup();
        EXPECT_TRUE(m_host.Called("MessageBox 16 ")) << c.what;
        EXPECT_FALSE(m_host.Called("Confirm")) << c.what;
        EXPECT_EQ(Disk(), before) << c.what;
        EXPECT_EQ(ScrapyardItems(), 0) << c.what;
        EXPECT_FALSE(CanUndoFileOperation()) << c.what;
    }
    // A virtual drive's entry names a relative path ("Stuff"): it never reaches the disk, even
    // when the current folder holds a folder of that name.
    MakeFile("Work\\Stuff\\keep.txt", "kept");
    CFileElement* stuff = m_root->AddVirtualDrive("Stuff");
    ASSERT_NE(stuff, nullptr);
    BeginFileOperationGroup(1);
    EXPECT_EQ(PerformFileOperation(&state, kOpDelete, stuff, nullptr), kOpFailed);
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\a.txt"), stuff), kOpFailed);
    EndFileOperationGroup();
    EXPECT_EQ(Read("Work\\Stuff\\keep.txt"), "kept");
    EXPECT_EQ(Read("Work\\Stuff\\a.txt"), "<none>");
    EXPECT_EQ(ScrapyardItems(), 0);

    // Folder operations never empty a scrapyard on the side.
    MakeFile("Scrapyard\\DC9.txt", "kept from before");
    BeginFileOperationGroup(1);
    EXPECT_EQ(Element("C:\\Dest")->CopyHere(&state, "C:\\Src\\F", 0, 0) != nullptr, true);
    EndFileOperationGroup();
    EXPECT_EQ(Read("Scrapyard\\DC9.txt"), "kept from before");
    EXPECT_FALSE(m_host.Called("DeleteFolderContents"));
}

TEST_F(FileOperations, ACopyOfAnItemOutsideTheTreeReportsFailureAndAddsNothing)
{
    int state = kAnswerStateDontAsk;
    CFileElement* dest = Element("C:\\Dest");
    ASSERT_NE(dest, nullptr);
    int before = dest->GetChildren()->GetCount();
    // Not on disk at all, and on disk but left out of the tree by the inclusion filter.
    MakeFile("Src\\hidden.zzz", "filtered");
    EXPECT_EQ(dest->CopyHere(&state, "C:\\Src\\missing.txt", 0, 0), nullptr);
    EXPECT_EQ(dest->CopyHere(&state, "C:\\Src\\hidden.zzz", 0, 0), nullptr);
    EXPECT_EQ(dest->GetChildren()->GetCount(), before);
    EXPECT_EQ(Read("Dest\\hidden.zzz"), "<none>");
}

TEST_F(FileOperations, TheViewerLetsGoOfItsFileBeforeAMoveOrADelete)
{
    QuickViewHost& viewer = ViewerHost();
    const std::pair<const char*, bool> cases[] = { { "move", true }, { "delete", false } };
    for (auto [what, move] : cases) {
        ASSERT_EQ(viewer.View("C:\\Src\\b.txt", nullptr, 0, 0, 200, 100), 0) << what;
        ASSERT_TRUE(viewer.Viewer().HasDocument()) << what;
        int state = kAnswerStateDontAsk;
        if (move) {
            ASSERT_NE(Element("C:\\Dest")->MoveHere(&state, "C:\\Src\\b.txt", 0, 0), nullptr);
            MakeFile("Src\\b.txt", "b");
            Element("C:\\Src")->Command(Cmd::Update, 0, 0);
        } else {
            ASSERT_EQ(Element("C:\\Src\\b.txt")->Delete(&state, 0, 0), 0);
        }
        EXPECT_FALSE(viewer.Viewer().HasDocument()) << what;
        EXPECT_TRUE(viewer.Viewer().Path().empty()) << what;
    }
}

TEST_F(FileOperations, RenameIsValidatedAndRecordedOnlyWhenItHappened)
{
    CFileElement* a = Element("C:\\Src\\a.txt");
    ASSERT_NE(a, nullptr);
    for (const char* bad : { "", ".", "..", "x\\y", "x/y", "a:b", "q?" }) {
        EXPECT_EQ(a->Rename(bad), 0) << bad;
        EXPECT_FALSE(CanUndoFileOperation()) << bad;
    }
    // The file system refuses: the target exists.
    EXPECT_EQ(a->Rename("b.txt"), 0);
    EXPECT_EQ(a->GetNameRef(), "a.txt");
    EXPECT_FALSE(CanUndoFileOperation());
    EXPECT_EQ(Read("Src\\b.txt"), "b");

    EXPECT_EQ(a->Rename("NEW NAME.TXT"), 1);
    EXPECT_EQ(a->GetNameRef(), "NEW NAME.TXT");
    EXPECT_EQ(a->GetDisplayNameRef(), "NEW NAME.TXT");
    EXPECT_EQ(Read("Src\\NEW NAME.TXT"), "new");
    EXPECT_STREQ(GetUndoFileOperationCaption(), "Rename a.txt to NEW NAME.TXT");
    UndoFileOperation(nullptr);
    EXPECT_EQ(Read("Src\\a.txt"), "new");
    EXPECT_EQ(Read("Src\\NEW NAME.TXT"), "<none>");
}

TEST_F(FileOperations, AGroupWhoseFirstItemRecordsNothingKeepsItsStepAliveButNotUndoable)
{
    int state = kAnswerStateAsk;
    m_host.confirmAnswers = { 6 };
    BeginFileOperationGroup(2);
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\a.txt"), Element("C:\\Dest")), 6);
    EXPECT_EQ(TheFileOperations().GetHistoryCount(), 0u);
    // The second item still records into the open step, which no longer is in the history.
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\b.txt"), Element("C:\\Dest")), 0);
    ASSERT_NE(TheFileOperations().GetOpenStep(), nullptr);
    EXPECT_EQ(TheFileOperations().GetOpenStep()->operations.size(), 1u);
    EndFileOperationGroup();
    EXPECT_FALSE(CanUndoFileOperation());
    EXPECT_EQ(Read("Dest\\b.txt"), "b");
}

TEST_F(FileOperations, YesToAllIsRememberedForTheRestOfTheGroup)
{
    MakeFile("Dest\\b.txt", "older b");
    int state = kAnswerStateAsk;
    m_host.confirmAnswers = { 3 };
    BeginFileOperationGroup(2);
    PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\a.txt"), Element("C:\\Dest"));
    EXPECT_EQ(state, kAnswerStateDontAsk);
    PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\b.txt"), Element("C:\\Dest"));
    EndFileOperationGroup();
    int asked = 0;
    for (const auto& call : m_host.calls)
        asked += call.starts_with("Confirm");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Read("Dest\\b.txt"), "b");
    EXPECT_EQ(ScrapyardItems(), 2);
    UndoFileOperation(nullptr);
    EXPECT_EQ(Read("Dest\\b.txt"), "older b");
    EXPECT_EQ(Read("Dest\\a.txt"), "old");
}

} // namespace
} // namespace fslib::test
