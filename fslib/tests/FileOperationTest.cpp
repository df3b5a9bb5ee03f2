/*
 * Tests copy, move, delete and rename through the file tree, and check after each request that the
 * disk, the tree, the scrapyard and the undo history show what the request should leave. Each test
 * scripts the host's answers in m_host.confirmAnswers, messageBoxAnswers or cancelAnswers, and may
 * inject file or listing faults through the win32 hooks; faults are cleared once the group ends. A
 * request runs between BeginFileOperationGroup and EndFileOperationGroup, so all that it records
 * becomes one undo step. Most tests snapshot Disk() first and expect UndoFileOperation to bring
 * the disk back to that snapshot exactly. Element takes tree paths that start with "C:\\", while
 * MakeFile, Read and HostPath take paths relative to the drive.
 */
#include "fslib/PlatformTypes.h"

#include "OperationFixture.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"
#include "fslib/operations/FileOperation.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/operations/GashBucket.h"
#include "fslib/operations/TransferProgress.h"
#include "fslib/util/PathText.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fslib::test {
namespace {

// One injected disk failure: the kind of operation that fails, which call of that kind fails (1 is
// the first), and the errno the failed call reports.
struct Fault {
    win32::FileOperation operation;
    unsigned nth;
    int hostErrno;
};

// One row of the request table: the request to run, what the user answers, what fails, and what
// the disk, the tree, the scrapyard and the undo history must show afterwards.
struct Request {
    const char* name;
    // Compared against kOpDelete and kOpCopy at the call site; any other value runs MoveHere.
    int type; // 1 copy here, 2 move here, 3 delete
    const char* source;
    const char* target; // folder element for copy and move
    // Answers to the confirmation questions, handed out in order; the test then expects every one
    // of them to have been used.
    std::vector<int> confirms;
    // Answers to error boxes; their count must equal the number of MessageBox calls the host saw.
    std::vector<int> messageBoxes;
    // Injected before the group begins and cleared right after it ends, so undo runs with no
    // faults.
    std::vector<Fault> faults;
    // For copy and move, the code is derived from the result: 0 when an element was added, 2 when
    // the answer state ended cancelled, 6 otherwise; a delete returns its code directly.
    int result;
    // File -> contents, "<none>" when gone; a folder ends in "\\" and is "<folder>" or "<none>".
    std::vector<std::pair<const char*, const char*>> after;
    // Whether CanUndoFileOperation reports a step before the undo; rows that end declined or
    // failed expect none.
    bool undoable;
    // Number of items in the scrapyard before undo; 1 where an existing file was replaced or
    // deleted, because it is kept there.
    int scrapyardItems;
};

// Rows rely on the starting disk having Dest\a.txt "old" beside Src\a.txt "new", so a copy or move
// of a.txt into Dest asks whether to replace it. Rows that inject a Move fault with EXDEV force
// the move to be done as a copy and a delete, which opens the copy and delete failure paths.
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
        { { "Src\\F\\x.txt", "<none>" }, { "Src\\F\\sub\\y.txt", "<none>" }, { "Src\\F\\", "<none>" }, { "Src\\b.txt", "b" } }, true,
        1 },
    { "folder copy", 1, "C:\\Src\\F", "C:\\Dest", {}, {}, {}, 0,
        { { "Dest\\F\\x.txt", "x" }, { "Dest\\F\\sub\\y.txt", "y" }, { "Dest\\F\\sub\\", "<folder>" }, { "Src\\F\\x.txt", "x" } }, true,
        0 },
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
    // The old file keeps its place until the new one is whole; whatever step fails, it is still there.
    { "replacement whose copy fails and is cancelled keeps the old file in its place", 1, "C:\\Src\\a.txt", "C:\\Dest", { 5 },
        { 2 }, { { win32::FileOperation::Copy, 1, EIO } }, 2, { { "Dest\\a.txt", "old" }, { "Src\\a.txt", "new" } }, false, 0 },
    { "replacement whose old file cannot be kept is not made", 1, "C:\\Src\\a.txt", "C:\\Dest", { 5 }, { 7 },
        { { win32::FileOperation::KeepAside, 1, EACCES } }, 6, { { "Dest\\a.txt", "old" } }, false, 0 },
    { "replacement whose last step fails keeps the old file and nothing of it in the scrapyard", 1, "C:\\Src\\a.txt",
        "C:\\Dest", { 5 }, { 7 }, { { win32::FileOperation::Replace, 1, EIO } }, 6,
        { { "Dest\\a.txt", "old" }, { "Src\\a.txt", "new" } }, false, 0 },
    { "move onto existing answered yes", 2, "C:\\Src\\a.txt", "C:\\Dest", { 5 }, {}, {}, 0,
        { { "Dest\\a.txt", "new" }, { "Src\\a.txt", "<none>" } }, true, 1 },
    { "cross-device move onto existing whose source cannot go puts the old file back", 2, "C:\\Src\\a.txt", "C:\\Dest",
        { 5 }, { 7 }, { { win32::FileOperation::Move, 1, EXDEV }, { win32::FileOperation::Delete, 1, EACCES } }, 6,
        { { "Dest\\a.txt", "old" }, { "Src\\a.txt", "new" } }, false, 0 },
};

// Fixture with the table rows as parameters; it adds nothing to FileOperations.
class Requests : public FileOperations, public ::testing::WithParamInterface<Request> { };

TEST_P(Requests, DiskTreeAndUndoAgreeAndNothingIsLost)
{
    const Request& request = GetParam();
    // Taken before any answers or faults are set up, so the undo at the end can be compared with
    // the untouched disk.
    Snapshot before = Disk();
    m_host.confirmAnswers.assign(request.confirms.begin(), request.confirms.end());
    m_host.messageBoxAnswers.assign(request.messageBoxes.begin(), request.messageBoxes.end());
    CFileElement* source = Element(request.source);
    ASSERT_NE(source, nullptr);
    // Delete rows have no target, so the element lookup is skipped for them.
    CFileElement* target = request.target ? Element(request.target) : nullptr;
    for (const Fault& fault : request.faults)
        win32::InjectFileFault(fault.operation, fault.nth, fault.hostErrno);

    // Starting in the asking state makes the replace question reach the host, which lets the rows
    // that script a Yes, a No or a Cancel reach their answers.
    int state = kAnswerStateAsk;
    BeginFileOperationGroup(1);
    int result = 0;
    if (request.type == kOpDelete) {
        result = source->Delete(&state, 0, 0);
    } else {
        // CopyHere and MoveHere take the source as a path string, not as an element, and return
        // the element they added or null.
        CFileElement* added = request.type == kOpCopy ? target->CopyHere(&state, request.source, 0, 0)
                                                      : target->MoveHere(&state, request.source, 0, 0);
        // Worked example: "copy onto existing answered cancel" returns null with the state set to
        // cancelled, which gives 2; "answered no" returns null with the state still open, which
        // gives 6.
        result = added ? 0 : (state == kAnswerStateCancelled ? 2 : 6);
        if (request.result == 0) {
            // Example: target "C:\\Dest" and source "C:\\Src\\a.txt" must yield an added element
            // at "C:\\Dest\\a.txt".
            EXPECT_EQ(added ? added->GetPath() : CString(), CString(request.target) + "\\" + GetFileNameFromPath(request.source));
        }
    }
    EndFileOperationGroup();
    // Cleared before the checks and the undo, so a fault the request never reached cannot make the
    // undo fail.
    win32::ClearFileFaults();

    EXPECT_EQ(result, request.result);
    // A cancelled result must also leave the shared answer state cancelled, so later requests in a
    // group would stop too.
    if (request.result == kOpCancelled) {
        EXPECT_EQ(state, kAnswerStateCancelled);
    }
    // Before any undo: the disk, the tree, the scrapyard and the boxes the user saw.
    for (const auto& [file, text] : request.after) {
        const std::string name(file);
        if (name.ends_with("\\")) {
            EXPECT_EQ(std::filesystem::is_directory(HostPath(name)) ? "<folder>" : "<none>", std::string(text)) << file;
        } else {
            EXPECT_EQ(Read(file), text) << file;
        }
        bool listed = Element(("C:\\" + name.substr(0, name.find_last_not_of('\\') + 1)).c_str()) != nullptr;
        EXPECT_EQ(listed, std::string(text) != "<none>") << "tree: " << file;
    }
    EXPECT_EQ(ScrapyardItems(), request.scrapyardItems);
    // CanUndoFileOperation returns a Windows BOOL, so it is compared with FALSE before being
    // matched against the bool field.
    EXPECT_EQ(CanUndoFileOperation() != FALSE, request.undoable);
    EXPECT_TRUE(m_host.confirmAnswers.empty()) << "every question scripted was asked";
    // Each error box the host showed must have used one scripted answer, and no box may appear
    // that the row did not script.
    EXPECT_EQ(std::count_if(m_host.calls.begin(), m_host.calls.end(), [](const std::string& call) { return call.starts_with("MessageBox"); }),
        std::ptrdiff_t(request.messageBoxes.size()));

    // An undo asks nothing.
    m_host.calls.clear();
    CString firstFolder;
    // Expected to return 1 for every row, the rows that record nothing included.
    EXPECT_EQ(UndoFileOperation(&firstFolder), 1);
    // Undo runs without questions: it never confirms and never reports an error to the user.
    EXPECT_FALSE(m_host.Called("MessageBox")) << "undo";
    EXPECT_FALSE(m_host.Called("Confirm")) << "undo";
    // Holds for every row: a declined or failed request left the disk unchanged, and an undone one
    // has put it back.
    EXPECT_EQ(Disk(), before);
    EXPECT_EQ(ScrapyardItems(), 0);
    EXPECT_FALSE(CanUndoFileOperation());
    // The tree follows the disk once refreshed.
    m_root->Command(Cmd::Update, 0, 0);
    // Snapshot keys use forward slashes and folders end in "/"; only files are looked up, each by
    // its "C:\\" path.
    for (const auto& [file, text] : before) {
        if (!file.ends_with("/")) {
            EXPECT_NE(Element(("C:\\" + file).c_str()), nullptr) << file;
        }
    }
}

// Test names may hold only letters, digits and underscores, so every other character of the row's
// name becomes '_', e.g. "cross-device move" becomes "cross_device_move".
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
    // The second file copy fails, so exactly one of x.txt and sub\y.txt arrives first; which one
    // depends on the order of the walk, hence the count at the next checks.
    win32::InjectFileFault(win32::FileOperation::Copy, 2, ENOSPC);
    // The single error box is answered with 2, which cancels the whole request.
    m_host.messageBoxAnswers = { 2 };
    int state = kAnswerStateAsk;
    BeginFileOperationGroup(1);
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\F"), Element("C:\\Dest")), kOpCancelled);
    EndFileOperationGroup();
    // The trailing space keeps the prefix from matching codes that merely begin with "21".
    EXPECT_TRUE(m_host.Called("MessageBox 21 "));
    int copied = (Read("Dest\\F\\x.txt") == "x") + (Read("Dest\\F\\sub\\y.txt") == "y");
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(Read("Src\\F\\x.txt"), "x");
    EXPECT_EQ(Read("Src\\F\\sub\\y.txt"), "y");
    // A cancelled folder copy that already copied one file still records that file, so undo is
    // offered for the part that was done.
    ASSERT_TRUE(CanUndoFileOperation());
    EXPECT_STREQ(GetUndoFileOperationCaption(), "Copy F to Dest");
    CString firstFolder;
    UndoFileOperation(&firstFolder);
    // The undo reports the first folder it touched through the out parameter, here the partly
    // copied folder.
    EXPECT_EQ(firstFolder, "C:\\Dest\\F");
    EXPECT_EQ(Disk(), before);
}

TEST_F(FileOperations, TwoRequestsInOneGroupAreUndoneTogether)
{
    Snapshot before = Disk();
    int state = kAnswerStateDontAsk;
    BeginFileOperationGroup(2);
    // With the answer state set to not ask, each delete goes straight to the scrapyard and returns
    // 0.
    EXPECT_EQ(Element("C:\\Src\\a.txt")->Delete(&state, 0, 0), 0);
    EXPECT_EQ(Element("C:\\Src\\b.txt")->Delete(&state, 0, 0), 0);
    EndFileOperationGroup();
    EXPECT_EQ(Element("C:\\Src\\a.txt"), nullptr);
    EXPECT_EQ(ScrapyardItems(), 2);
    EXPECT_EQ(ReadScrapyardSize("C:\\"), 4u); // "new" and "b"
    // With two items in the group the caption names them as several files instead of naming one
    // item.
    EXPECT_STREQ(GetUndoFileOperationCaption(), "Delete Multiple files");
    UndoFileOperation(nullptr);
    EXPECT_EQ(Disk(), before);
    // The tree still lacks a.txt after the undo until it is scanned again.
    m_root->Command(Cmd::Update, 0, 0);
    ASSERT_NE(Element("C:\\Src\\a.txt"), nullptr);

    // Once the scrapyard has been emptied nothing can be undone.
    BeginFileOperationGroup(1);
    EXPECT_EQ(Element("C:\\Src\\a.txt")->Delete(&state, 0, 0), 0);
    EndFileOperationGroup();
    ASSERT_TRUE(CanUndoFileOperation());
    // Emptying the scrapyard on disk removes what the step would bring back, so the step is no
    // longer offered and its caption is empty.
    DeleteFolderContentsOnDisk("C:\\Scrapyard");
    EXPECT_FALSE(CanUndoFileOperation());
    EXPECT_STREQ(GetUndoFileOperationCaption(), "");
}

// Groups of two requests that land on one place: the second replaces what the first made, or
// fills the place the first emptied. Undo gives back exactly the state before the group.
struct GroupStep {
    // Passed to PerformFileOperation as the operation type.
    int type; // copy or move into the folder, or delete
    const char* item;
    const char* folder;
};
struct GroupCase {
    const char* name;
    std::vector<GroupStep> steps;
    std::vector<std::pair<const char*, const char*>> after; // file -> contents
};

// Rows use the extra files that the test makes: Src\F\a.txt "second" as a second a.txt, and
// Src\G\F\x.txt "other x" as a second folder F. In "two folder copies into one place" the second
// copy merges into Dest\F: x.txt is replaced with "other x" and sub\y.txt from the first copy
// stays.
const GroupCase kGroups[] = {
    { "two copies onto an existing file", { { kOpCopy, "C:\\Src\\a.txt", "C:\\Dest" }, { kOpCopy, "C:\\Src\\F\\a.txt", "C:\\Dest" } },
        { { "Dest\\a.txt", "second" }, { "Src\\a.txt", "new" } } },
    { "two moves onto an existing file", { { kOpMove, "C:\\Src\\a.txt", "C:\\Dest" }, { kOpMove, "C:\\Src\\F\\a.txt", "C:\\Dest" } },
        { { "Dest\\a.txt", "second" }, { "Src\\a.txt", "<none>" }, { "Src\\F\\a.txt", "<none>" } } },
    { "a delete then a copy into the same place", { { kOpDelete, "C:\\Dest\\a.txt", nullptr }, { kOpCopy, "C:\\Src\\a.txt", "C:\\Dest" } },
        { { "Dest\\a.txt", "new" } } },
    { "a delete then a move into the same place", { { kOpDelete, "C:\\Dest\\a.txt", nullptr }, { kOpMove, "C:\\Src\\a.txt", "C:\\Dest" } },
        { { "Dest\\a.txt", "new" }, { "Src\\a.txt", "<none>" } } },
    { "a copy then a delete of the copy", { { kOpCopy, "C:\\Src\\a.txt", "C:\\Dest" }, { kOpDelete, "C:\\Dest\\a.txt", nullptr } },
        { { "Dest\\a.txt", "<none>" } } },
    { "a folder move then a delete of the moved folder", { { kOpMove, "C:\\Src\\F", "C:\\Dest" }, { kOpDelete, "C:\\Dest\\F", nullptr } },
        { { "Dest\\F\\x.txt", "<none>" }, { "Src\\F\\x.txt", "<none>" } } },
    { "two folder copies into one place", { { kOpCopy, "C:\\Src\\F", "C:\\Dest" }, { kOpCopy, "C:\\Src\\G\\F", "C:\\Dest" } },
        { { "Dest\\F\\x.txt", "other x" }, { "Dest\\F\\sub\\y.txt", "y" } } },
};

// Fixture with the group cases as parameters; it adds nothing to FileOperations.
class Groups : public FileOperations, public ::testing::WithParamInterface<GroupCase> { };

TEST_P(Groups, AreUndoneToExactlyTheStateBefore)
{
    const GroupCase& group = GetParam();
    MakeFile("Src\\F\\a.txt", "second");
    MakeFile("Src\\G\\F\\x.txt", "other x");
    // The files made just above are on disk only; the scan puts them in the tree so that Element
    // can find them.
    m_root->Command(Cmd::Update, 0, 0);
    Snapshot before = Disk();
    // No question is asked, so each replacement within the group happens without scripted answers.
    int state = kAnswerStateDontAsk;
    BeginFileOperationGroup(int(group.steps.size()));
    for (const GroupStep& step : group.steps) {
        CFileElement* item = Element(step.item);
        ASSERT_NE(item, nullptr) << step.item;
        CFileElement* folder = step.folder ? Element(step.folder) : nullptr;
        // Each step must report done; a failing step is marked with its item, and the loop goes on
        // to the next step.
        EXPECT_EQ(PerformFileOperation(&state, step.type, item, folder), kOpDone) << step.item;
    }
    EndFileOperationGroup();
    for (const auto& [file, text] : group.after) {
        EXPECT_EQ(Read(file), text) << file;
    }
    ASSERT_TRUE(CanUndoFileOperation());
    UndoFileOperation(nullptr);
    EXPECT_EQ(Disk(), before);
    // Every item that went to the scrapyard during the group has come back out of it.
    EXPECT_EQ(ScrapyardItems(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Groups, ::testing::ValuesIn(kGroups), [](const ::testing::TestParamInfo<GroupCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST_F(FileOperations, AYesToOneFolderDeleteLeavesTheNextItemAsked)
{
    struct Case {
        const char* what;
        // The second answer is used only when the deletion of b.txt asks again.
        std::vector<int> answers; // the folder's, then b.txt's when asked
        int asked;
        const char* bAfter;
        // When set, the first CreateFolder call fails with EACCES; the scrapyard folder cannot be
        // made, so the folder delete fails after its Yes.
        bool folderFails = false; // its place in the scrapyard cannot be made, and it is given up
    };
    const Case cases[] = {
        { "yes asks again", { 5, 6 }, 2, "b" },
        { "yes to all asks no more", { 3 }, 1, "<none>" },
        { "yes to a folder that is then given up asks again", { 5, 6 }, 2, "b", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("Src\\F\\x.txt", "x");
        MakeFile("Src\\b.txt", "b");
        m_root->Command(Cmd::Update, 0, 0);
        m_host.calls.clear();
        m_host.confirmAnswers.assign(c.answers.begin(), c.answers.end());
        int state = kAnswerStateAsk;
        BeginFileOperationGroup(2);
        // Injected after the group begins, so it hits the folder delete and not anything the group
        // setup does.
        if (c.folderFails)
            win32::InjectFileFault(win32::FileOperation::CreateFolder, 1, EACCES);
        const int deleted = Element("C:\\Src\\F")->Delete(&state, 0, 0);
        // Delete returns 0 when it succeeded, so a nonzero result is expected exactly in the case
        // where the folder is given up.
        EXPECT_EQ(deleted != 0, c.folderFails);
        // With no operation named, the count covers every pending fault; zero means the injected
        // CreateFolder failure was reached.
        EXPECT_EQ(win32::PendingFileFaults(), 0u);
        EXPECT_NE(state, kAnswerStateInFolderDelete) << "the folder's answer stays with the folder";
        CFileElement* b = Element("C:\\Src\\b.txt");
        ASSERT_NE(b, nullptr);
        // Uses the same answer state as the folder: after a plain Yes it asks again and the
        // scripted No keeps b.txt, while after Yes to all it deletes b.txt without asking.
        b->Delete(&state, 0, 0);
        EndFileOperationGroup();
        int asked = 0;
        for (const auto& call : m_host.calls)
            asked += call.starts_with("Confirm");
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(Read("Src\\b.txt"), c.bAfter);
        // The folder's files are never confirmed one by one: the single answer covers the whole
        // folder.
        EXPECT_EQ(Read("Src\\F\\sub\\y.txt"), "<none>") << "nothing inside the folder is asked";
        EXPECT_EQ(Read("Src\\F\\x.txt"), c.folderFails ? "x" : "<none>");
    }
}

// A delete the user declines leaves the disk as it was: no scrapyard made for it, no record in its
// index of an item that never went there, and a scrapyard already there not written to (its size
// file is the same file, untouched).
TEST_F(FileOperations, ADeclinedDeleteLeavesNoTraceInTheScrapyard)
{
    struct Case {
        const char* what;
        const char* item;
        int answer;
        bool scrapyardThere;
    };
    const Case cases[] = {
        { "a file, No", "C:\\Src\\a.txt", AnswerNo, false },
        { "a file, Cancel", "C:\\Src\\a.txt", AnswerCancel, false },
        { "a folder, No", "C:\\Src\\F", AnswerNo, false },
        { "a folder, Cancel", "C:\\Src\\F", AnswerCancel, false },
        { "a file, No, beside a scrapyard", "C:\\Src\\a.txt", AnswerNo, true },
        { "a folder, Cancel, beside a scrapyard", "C:\\Src\\F", AnswerCancel, true },
    };
    // Each entry of the scrapyard by name: its contents and which file it is.
    const auto scrapyard = [this] {
        // Each entry maps to its bytes plus its inode number and modification time, so a size file
        // that was rewritten or replaced compares different even with the same contents.
        std::map<std::string, std::string> entries;
        if (!std::filesystem::exists(HostPath("Scrapyard")))
            return entries;
        for (const auto& entry : std::filesystem::directory_iterator(HostPath("Scrapyard"))) {
            // lstat reads the link itself if an entry is a link; its result is not checked, so a
            // failed call leaves the zeroed fields.
            struct stat status { };
            ::lstat(entry.path().c_str(), &status);
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream contents;
            contents << in.rdbuf();
            entries[entry.path().filename().string()] = contents.str() + " inode " + std::to_string(status.st_ino) + " "
                + std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
        }
        return entries;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the disk back to the fixture's starting files for this case.
        StartAgain();
        // Removed so that the cases without a scrapyard start with none, and can prove that a
        // declined delete does not make one.
        std::filesystem::remove_all(HostPath("Scrapyard"));
        if (c.scrapyardThere) {
            MakeFolder("Scrapyard");
            // Writes a size record, which makes the "size" file the next assertion expects; 100 is
            // only a marker value.
            AddToScrapyardSize("C:\\Src", 100);
        }
        const Snapshot before = Disk();
        const auto scrapyardBefore = scrapyard();
        ASSERT_EQ(scrapyardBefore.contains("size"), c.scrapyardThere);
        m_host.confirmAnswers.assign({ c.answer });
        int state = kAnswerStateAsk;
        BeginFileOperationGroup(1);
        // A declined or cancelled delete returns nonzero; 0 means done.
        EXPECT_NE(Element(c.item)->Delete(&state, 0, 0), 0) << "reported as done";
        EndFileOperationGroup();
        EXPECT_TRUE(m_host.confirmAnswers.empty()) << "the delete was asked";
        EXPECT_EQ(Disk(), before);
        // Same names, bytes, inodes and times: no file in the scrapyard was rewritten.
        EXPECT_EQ(scrapyard(), scrapyardBefore);
    }
}

// A request that is declined, cancelled or refused leaves everything as it was, the step that
// Undo takes back included; one that does something takes its place.
TEST_F(FileOperations, ARequestThatDoesNothingLeavesTheEarlierStepToUndo)
{
    struct Case {
        const char* what;
        int type;
        const char* item;
        const char* target; // the folder, or the new name
        std::vector<int> answers;
    };
    const Case cases[] = {
        { "a delete answered No", kOpDelete, "C:\\Src\\a.txt", nullptr, { AnswerNo } },
        { "a delete answered Cancel", kOpDelete, "C:\\Src\\a.txt", nullptr, { AnswerCancel } },
        { "a folder delete answered No", kOpDelete, "C:\\Src\\F", nullptr, { AnswerNo } },
        { "a copy answered No at the replace question", kOpCopy, "C:\\Src\\a.txt", "C:\\Dest", { AnswerNo } },
        { "a move cancelled at the replace question", kOpMove, "C:\\Src\\a.txt", "C:\\Dest", { AnswerCancel } },
        { "a move refused: into its own folder", kOpMove, "C:\\Src\\a.txt", "C:\\Src", {} },
        { "a rename refused: the name is taken", kOpRename, "C:\\Src\\a.txt", "F", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAgain();
        m_root->Command(Cmd::Update, 0, 0);
        const Snapshot before = Disk();
        int state = kAnswerStateAsk;
        m_host.confirmAnswers = { AnswerYes };
        CFileElement* b = Element("C:\\Src\\b.txt");
        ASSERT_NE(b, nullptr);
        BeginFileOperationGroup(1);
        // This delete is the earlier step that each declined request below must leave in place for
        // undo.
        ASSERT_EQ(b->Delete(&state, 0, 0), 0);
        EndFileOperationGroup();
        // The disk with b.txt deleted is what every request in the cases must leave unchanged.
        const Snapshot deleted = Disk();
        CFileElement* item = Element(c.item);
        ASSERT_NE(item, nullptr);

        m_host.calls.clear();
        m_host.confirmAnswers.assign(c.answers.begin(), c.answers.end());
        // Reset to the asking state so the declined request really meets its question.
        state = kAnswerStateAsk;
        if (c.type == kOpRename) {
            // Rename reports 0 when refused and 1 when done; the rename case has no group around
            // it.
            EXPECT_EQ(item->Rename(c.target), 0);
        } else {
            BeginFileOperationGroup(1);
            EXPECT_NE(PerformFileOperation(&state, c.type, item, c.target ? Element(c.target) : nullptr), kOpDone);
            EndFileOperationGroup();
        }
        // The refused move and rename script no answers, so an empty queue holds trivially for
        // them.
        EXPECT_TRUE(m_host.confirmAnswers.empty()) << "the question was asked";
        EXPECT_EQ(Disk(), deleted);

        EXPECT_TRUE(CanUndoFileOperation());
        // The caption still names the earlier delete, so the declined request neither replaced it
        // nor added a step.
        EXPECT_STREQ(GetUndoFileOperationCaption(), "Delete b.txt");
        UndoFileOperation(nullptr);
        EXPECT_EQ(Disk(), before);
        EXPECT_EQ(ScrapyardItems(), 0);
    }

    // A request that did something is what Undo takes back next; the step before it is gone.
    m_root->Command(Cmd::Update, 0, 0);
    CFileElement* b = Element("C:\\Src\\b.txt");
    ASSERT_NE(b, nullptr);
    int state = kAnswerStateDontAsk;
    BeginFileOperationGroup(1);
    ASSERT_EQ(b->Delete(&state, 0, 0), 0);
    EndFileOperationGroup();
    BeginFileOperationGroup(1);
    // A request that does something becomes the undo step; the delete of b.txt before it is no
    // longer offered.
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\F"), Element("C:\\Dest")), kOpDone);
    EndFileOperationGroup();
    EXPECT_STREQ(GetUndoFileOperationCaption(), "Copy F to Dest");
    UndoFileOperation(nullptr);
    EXPECT_EQ(Read("Dest\\F\\x.txt"), "<none>");
    // The undo of the copy left b.txt deleted: only the latest step is taken back.
    EXPECT_EQ(Read("Src\\b.txt"), "<none>");
    // Only one step is kept, so after the copy is undone nothing else is offered.
    EXPECT_FALSE(CanUndoFileOperation());
}

// A folder copied or moved onto a file of its name: the question is about the file, which goes
// into the scrapyard before the folder is made whole in its place, and Undo brings it back. A No
// changes nothing and leaves nothing to undo.
TEST_F(FileOperations, AFolderOntoAFileOfItsNameReplacesTheFileAndUndoBringsItBack)
{
    for (const int type : { kOpCopy, kOpMove }) {
        for (const int answer : { AnswerYes, AnswerNo }) {
            SCOPED_TRACE((type == kOpCopy ? "copy, " : "move, ") + std::to_string(answer));
            StartAgain();
            // A file named F in Dest takes the place that the folder Src\F would get.
            MakeFile("Dest\\F", "plain");
            m_root->Command(Cmd::Update, 0, 0);
            const Snapshot before = Disk();
            m_host.calls.clear();
            m_host.confirmAnswers = { answer };
            CFileElement* dest = Element("C:\\Dest");
            ASSERT_NE(dest, nullptr);
            int state = kAnswerStateAsk;
            BeginFileOperationGroup(1);
            CFileElement* added = type == kOpCopy ? dest->CopyHere(&state, "C:\\Src\\F", 0, 0)
                                                  : dest->MoveHere(&state, "C:\\Src\\F", 0, 0);
            EndFileOperationGroup();
            // A single confirmation, naming the source and the file it would replace, joined by
            // '|'.
            const std::vector<std::string> asked { "Confirm 5 C:\\Src\\F|C:\\Dest\\F" };
            std::vector<std::string> confirms;
            std::copy_if(m_host.calls.begin(), m_host.calls.end(), std::back_inserter(confirms),
                [](const std::string& call) { return call.starts_with("Confirm"); });
            EXPECT_EQ(confirms, asked);
            EXPECT_FALSE(m_host.Called("MessageBox"));
            if (answer == AnswerNo) {
                EXPECT_EQ(added, nullptr);
                EXPECT_EQ(Disk(), before);
                EXPECT_FALSE(CanUndoFileOperation());
                continue;
            }
            EXPECT_NE(added, nullptr);
            EXPECT_EQ(Read("Dest\\F\\x.txt"), "x");
            EXPECT_EQ(Read("Dest\\F\\sub\\y.txt"), "y");
            EXPECT_EQ(Read("Src\\F\\x.txt"), type == kOpCopy ? "x" : "<none>");
            // The replaced file "plain" is the one item kept in the scrapyard.
            EXPECT_EQ(ScrapyardItems(), 1);
            ASSERT_TRUE(CanUndoFileOperation());
            EXPECT_EQ(UndoFileOperation(nullptr), 1);
            EXPECT_EQ(Disk(), before);
            EXPECT_EQ(ScrapyardItems(), 0);
        }
    }
}

// A folder merged into that received nothing (each of its files given up) is as it was: nothing
// is offered to undo.
TEST_F(FileOperations, AFolderMergedIntoThatReceivedNothingLeavesNothingToUndo)
{
    // Src\F is left holding only x.txt, so one failed copy leaves the folder with nothing
    // delivered.
    std::filesystem::remove_all(HostPath("Src\\F\\sub"));
    // Dest\F already exists, so the copy merges into it instead of making a new folder.
    MakeFolder("Dest\\F");
    const Snapshot before = Disk();
    m_host.confirmAnswers = { AnswerYes };
    // 7 gives the failed file up and goes on, as the case comments elsewhere in the file define
    // it.
    m_host.messageBoxAnswers = { 7 }; // the failed file given up
    win32::InjectFileFault(win32::FileOperation::Copy, 1, EIO);
    CFileElement* dest = Element("C:\\Dest");
    ASSERT_NE(dest, nullptr);
    int state = kAnswerStateAsk;
    BeginFileOperationGroup(1);
    // Nothing was delivered, so CopyHere returns null even though the merge itself was accepted.
    EXPECT_EQ(dest->CopyHere(&state, "C:\\Src\\F", 0, 0), nullptr);
    EndFileOperationGroup();
    win32::ClearFileFaults();
    EXPECT_TRUE(m_host.messageBoxAnswers.empty()) << "the file failed";
    // Only the error box for x.txt is shown; no notice reports a partial copy.
    EXPECT_EQ(std::count_if(m_host.calls.begin(), m_host.calls.end(), [](const std::string& call) { return call.starts_with("MessageBox"); }), 1)
        << "and nothing else is said";
    EXPECT_EQ(Disk(), before);
    EXPECT_FALSE(CanUndoFileOperation());
}

TEST_F(FileOperations, RefusedRequestsChangeNothing)
{
    // Links that lead back into the items: the paths compared are those they lead to.
    std::filesystem::create_directory_symlink(HostPath("Src\\F"), HostPath("Dest\\ToF"));
    std::filesystem::create_directory_symlink(HostPath("Src"), HostPath("Dest\\ToSrc"));
    // A relative link target; it resolves from Dest, so "../Src/F/sub" leads into Src\F\sub.
    std::filesystem::create_directory_symlink("../Src/F/sub", HostPath("Dest\\ToSub"));
    // Paths that would reach 260 characters.
    const std::string deep(200, 'd');
    // Worked example: "C:\\Dest\\" (8) plus 60 'e's, "\\", the 200 'd's and "\\z.txt" (6) gives
    // 275 characters, beyond the limit.
    MakeFile("Src\\" + deep + "\\z.txt", "z");
    MakeFolder("Dest\\" + std::string(60, 'e'));
    // "C:\Dest\", the folder and "\a.txt": the copy's path is 260 characters, or 259.
    const std::string to260 = "C:\\Dest\\" + std::string(260 - 14, 'f');
    const std::string to259 = "C:\\Dest\\" + std::string(259 - 14, 'f');
    // substr(3) cuts "C:\\" to give the drive-relative path that MakeFolder takes.
    MakeFolder(to260.substr(3));
    MakeFolder(to259.substr(3));
    const std::string deepFolder = "C:\\Src\\" + deep;
    const std::string longTarget = "C:\\Dest\\" + std::string(60, 'e');
    m_root->Command(Cmd::Update, 0, 0);
    Snapshot before = Disk();
    // Not asking, so refusals cannot be confused with declined questions: the test then expects no
    // Confirm call at all.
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
        { "copy of a folder into a link to itself", kOpCopy, "C:\\Src\\F", "C:\\Dest\\ToF" },
        { "move of a folder into a link to its sub-folder", kOpMove, "C:\\Src\\F", "C:\\Dest\\ToSub" },
        { "copy of a folder into a link to its parent", kOpCopy, "C:\\Src\\F", "C:\\Dest\\ToSrc" },
        { "move of a file into a link to its folder", kOpMove, "C:\\Src\\a.txt", "C:\\Dest\\ToSrc" },
        { "copy whose destination path is too long", kOpCopy, deepFolder.c_str(), longTarget.c_str() },
        { "copy whose path would be 260 characters", kOpCopy, "C:\\Src\\a.txt", to260.c_str() },
    };
    for (const Case& c : cases) {
        m_host.calls.clear();
        BeginFileOperationGroup(1);
        // PerformFileOperation takes untyped pointers; a delete case passes null as its target.
        void* target = c.target ? Element(c.target) : nullptr;
        EXPECT_EQ(PerformFileOperation(&state, c.type, Element(c.element), target), kOpFailed) << c.what;
        EndFileOperationGroup();
        // The trailing space keeps the prefix from matching longer codes; every refusal shows this
        // box.
        EXPECT_TRUE(m_host.Called("MessageBox 16 ")) << c.what;
        EXPECT_FALSE(m_host.Called("Confirm")) << c.what;
        EXPECT_EQ(Disk(), before) << c.what;
        EXPECT_EQ(ScrapyardItems(), 0) << c.what;
        // A refused request records no undo step.
        EXPECT_FALSE(CanUndoFileOperation()) << c.what;
    }
    // One character less is copied.
    BeginFileOperationGroup(1);
    // A copy whose path comes to 259 characters is allowed, which marks 260 as the first length
    // refused.
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\a.txt"), Element(to259.c_str())), kOpDone);
    EndFileOperationGroup();
    EXPECT_EQ(Read(to259.substr(3) + "\\a.txt"), "new");
    UndoFileOperation(nullptr);
    EXPECT_EQ(Disk(), before);
    // A virtual drive's entry names a relative path ("Stuff"): it never reaches the disk, even
    // when the current folder holds a folder of that name.
    MakeFile("Work\\Stuff\\keep.txt", "kept");
    // A virtual drive named by the relative path "Stuff"; the folder Work\Stuff made above tests
    // that it does not resolve to that folder.
    CFileElement* stuff = m_root->AddVirtualDrive("Stuff");
    ASSERT_NE(stuff, nullptr);
    BeginFileOperationGroup(1);
    // Both the delete of the drive and a copy into it fail; the checks that follow confirm that
    // Work\Stuff was untouched.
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
    // No call on the host may empty a folder.
    EXPECT_FALSE(m_host.Called("DeleteFolderContents"));
}

TEST_F(FileOperations, LinksInAFolderAreCopiedMovedAndDeletedAsLinks)
{
    // Relative link targets: one to a file, one to a folder, and one to a file that does not
    // exist.
    std::filesystem::create_symlink("x.txt", HostPath("Src\\F\\to-x.txt"));
    std::filesystem::create_directory_symlink("sub", HostPath("Src\\F\\to-sub"));
    std::filesystem::create_symlink("missing.txt", HostPath("Src\\F\\dangling.txt"));
    m_root->Command(Cmd::Update, 0, 0);
    struct Case {
        const char* what;
        int type;
        const char* linksAt; // where the links are afterwards
    };
    const Case cases[] = {
        { "copy", kOpCopy, "Dest\\F" },
        { "move", kOpMove, "Dest\\F" },
        { "delete", kOpDelete, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snapshot before = Disk();
        m_host.calls.clear();
        int state = kAnswerStateDontAsk;
        BeginFileOperationGroup(1);
        // Delete passes no target; copy and move go into Dest, where the folder arrives as Dest\F.
        int result = PerformFileOperation(&state, c.type, Element("C:\\Src\\F"), c.linksAt ? Element("C:\\Dest") : nullptr);
        EndFileOperationGroup();
        EXPECT_EQ(result, kOpDone);
        EXPECT_FALSE(m_host.Called("MessageBox")) << "nothing failed";
        if (c.linksAt) {
            Snapshot after = Disk();
            // Host path made relative to the drive folder m_temp/"C" in generic form, giving
            // "Dest/F" to match the snapshot keys.
            const std::string at = std::filesystem::path(HostPath(c.linksAt)).lexically_relative(m_temp / "C").generic_string();
            // The snapshot records a link as "-> " plus its target, so a link copied as a link
            // keeps its relative target.
            EXPECT_EQ(after[at + "/to-x.txt"], "-> x.txt");
            EXPECT_EQ(after[at + "/to-sub"], "-> sub");
            EXPECT_EQ(after[at + "/dangling.txt"], "-> missing.txt");
            // A link to a folder is recorded as a link only, so nothing below it appears in the
            // snapshot.
            EXPECT_EQ(after.count(at + "/to-sub/y.txt"), 0u) << "a link to a folder is not walked";
        }
        ASSERT_TRUE(CanUndoFileOperation());
        UndoFileOperation(nullptr);
        EXPECT_EQ(Disk(), before);
        // The next case works on Src\F again, which the undo has put back on disk but not yet in
        // the tree.
        m_root->Command(Cmd::Update, 0, 0);
    }
}

TEST_F(FileOperations, NamesThatDifferOnlyInCaseAreDifferentFiles)
{
    // Beside Src\a.txt "new" from the start, so the two names differ only in case.
    MakeFile("Src\\A.txt", "capital");
    MakeFile("Dest\\F\\readme.txt", "lower");
    // Makes Dest\F hold readme.txt and Src\F hold README.TXT, for the copy below.
    MakeFile("Src\\F\\README.TXT", "upper");
    m_root->Command(Cmd::Update, 0, 0);
    // Both are listed, also after a rescan, and each is found by its own name.
    for (int scan = 0; scan < 2; ++scan) {
        CFileElement* lower = Element("C:\\Src\\a.txt");
        CFileElement* upper = Element("C:\\Src\\A.txt");
        ASSERT_NE(lower, nullptr);
        ASSERT_NE(upper, nullptr);
        EXPECT_NE(lower, upper);
        EXPECT_EQ(upper->GetNameRef(), "A.txt");
        // The second pass checks the same lookups after a rescan of Src.
        Element("C:\\Src")->Command(Cmd::Update, 0, 0);
    }
    EXPECT_EQ(Element("C:\\SRC\\a.txt"), nullptr) << "a folder's name is matched exactly too";
    // The drive letter is matched without regard to case, while the path below it must match
    // exactly.
    EXPECT_NE(Element("c:\\Src\\a.txt"), nullptr) << "a drive letter has no case";

    // A delete of one leaves the other, on disk and in the tree.
    int state = kAnswerStateDontAsk;
    BeginFileOperationGroup(1);
    EXPECT_EQ(Element("C:\\Src\\A.txt")->Delete(&state, 0, 0), 0);
    EndFileOperationGroup();
    EXPECT_EQ(Read("Src\\A.txt"), "<none>");
    EXPECT_EQ(Read("Src\\a.txt"), "new");
    ASSERT_NE(Element("C:\\Src\\a.txt"), nullptr);
    EXPECT_EQ(Element("C:\\Src\\A.txt"), nullptr);

    // A copy of README.TXT next to readme.txt adds a file and keeps the other listed.
    BeginFileOperationGroup(1);
    CFileElement* added = Element("C:\\Dest\\F")->CopyHere(&state, "C:\\Src\\F\\README.TXT", 0, 0);
    EndFileOperationGroup();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetNameRef(), "README.TXT");
    EXPECT_EQ(Read("Dest\\F\\readme.txt"), "lower");
    EXPECT_EQ(Read("Dest\\F\\README.TXT"), "upper");
    // The copy did not replace readme.txt, so the only item kept is the deleted A.txt.
    EXPECT_EQ(ScrapyardItems(), 1) << "only the deleted A.txt";
    ASSERT_NE(Element("C:\\Dest\\F\\readme.txt"), nullptr);
    // readme.txt and README.TXT are both children of Dest\F.
    EXPECT_EQ(Element("C:\\Dest\\F")->GetChildren()->GetCount(), 2);
}

TEST_F(FileOperations, ACopyOfAnItemOutsideTheTreeReportsFailureAndAddsNothing)
{
    int state = kAnswerStateDontAsk;
    CFileElement* dest = Element("C:\\Dest");
    ASSERT_NE(dest, nullptr);
    // Children counted before the failing copies; the count must not change.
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
    // The viewer shares the fixture's host; View opens the file at the given rectangle and returns
    // 0 on success.
    QuickViewHost& viewer = ViewerHost();
    const std::pair<const char*, bool> cases[] = { { "move", true }, { "delete", false } };
    for (auto [what, move] : cases) {
        ASSERT_EQ(viewer.View("C:\\Src\\b.txt", nullptr, 0, 0, 200, 100), 0) << what;
        ASSERT_TRUE(viewer.Viewer().HasDocument()) << what;
        int state = kAnswerStateDontAsk;
        if (move) {
            ASSERT_NE(Element("C:\\Dest")->MoveHere(&state, "C:\\Src\\b.txt", 0, 0), nullptr);
            // The move took b.txt away, so it is made again and listed before the delete case
            // needs it.
            MakeFile("Src\\b.txt", "b");
            Element("C:\\Src")->Command(Cmd::Update, 0, 0);
        } else {
            ASSERT_EQ(Element("C:\\Src\\b.txt")->Delete(&state, 0, 0), 0);
        }
        // A move or delete of the viewed file closes the viewer's document and clears its path.
        EXPECT_FALSE(viewer.Viewer().HasDocument()) << what;
        EXPECT_TRUE(viewer.Viewer().Path().empty()) << what;
    }
}

TEST_F(FileOperations, RenameIsValidatedAndRecordedOnlyWhenItHappened)
{
    CFileElement* a = Element("C:\\Src\\a.txt");
    ASSERT_NE(a, nullptr);
    // Empty or blank names, the dot names, separators, a colon and a wildcard: each is refused and
    // leaves nothing to undo.
    for (const char* bad : { "", " ", "   ", ".", "..", "x\\y", "x/y", "a:b", "q?" }) {
        EXPECT_EQ(a->Rename(bad), 0) << bad;
        EXPECT_FALSE(CanUndoFileOperation()) << bad;
    }
    // "C:\Src\" and the new name: a path of 260 characters is refused.
    const std::string name260(260 - 7, 'n');
    EXPECT_EQ(a->Rename(name260.c_str()), 0);
    EXPECT_EQ(Read("Src\\a.txt"), "new");
    EXPECT_FALSE(CanUndoFileOperation());
    // The file system refuses: the name is taken, in the tree or only on disk; the user is told.
    MakeFile("Src\\ghost.txt", "ghost");
    for (const char* taken : { "b.txt", "ghost.txt" }) {
        m_host.calls.clear();
        // b.txt is taken in the tree; ghost.txt exists only on disk, since it was made after the
        // tree was built.
        EXPECT_EQ(a->Rename(taken), 0) << taken;
        EXPECT_EQ(a->GetNameRef(), "a.txt");
        EXPECT_FALSE(CanUndoFileOperation());
        // The refusal names the taken name in the box shown to the user.
        EXPECT_TRUE(m_host.Called("MessageBox 16 The name \"" + std::string(taken) + "\" is already in use")) << taken;
    }
    EXPECT_EQ(Read("Src\\b.txt"), "b");
    EXPECT_EQ(Read("Src\\ghost.txt"), "ghost");
    EXPECT_EQ(Read("Src\\a.txt"), "new");

    // Spaces and upper case are kept as given; the name and the display name both change.
    EXPECT_EQ(a->Rename("NEW NAME.TXT"), 1);
    EXPECT_EQ(a->GetNameRef(), "NEW NAME.TXT");
    EXPECT_EQ(a->GetDisplayNameRef(), "NEW NAME.TXT");
    EXPECT_EQ(Read("Src\\NEW NAME.TXT"), "new");
    EXPECT_STREQ(GetUndoFileOperationCaption(), "Rename a.txt to NEW NAME.TXT");
    UndoFileOperation(nullptr);
    EXPECT_EQ(Read("Src\\a.txt"), "new");
    EXPECT_EQ(Read("Src\\NEW NAME.TXT"), "<none>");

    // 259 characters are renamed.
    Element("C:\\Src")->Command(Cmd::Update, 0, 0);
    a = Element("C:\\Src\\a.txt");
    ASSERT_NE(a, nullptr);
    // 252 'n's and "C:\\Src\\" give 259 characters, one below the limit.
    const std::string name259(259 - 7, 'n');
    EXPECT_EQ(a->Rename(name259.c_str()), 1);
    EXPECT_EQ(Read("Src\\" + name259), "new");
}

TEST_F(FileOperations, AGroupWhoseFirstItemRecordsNothingIsUndoneForWhatTheRestDid)
{
    Snapshot before = Disk();
    int state = kAnswerStateAsk;
    // 6 declines the replacement of Dest\a.txt, so the first item records nothing.
    m_host.confirmAnswers = { 6 };
    BeginFileOperationGroup(2);
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\a.txt"), Element("C:\\Dest")), 6);
    // No step was made for the declined item: history is still empty and nothing is offered.
    EXPECT_EQ(TheFileOperations().GetHistoryCount(), 0u);
    EXPECT_FALSE(CanUndoFileOperation());
    // The second item records into the open step, which then is offered for undo.
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\b.txt"), Element("C:\\Dest")), 0);
    // The open step exists only while the group runs; it holds just b.txt's copy.
    ASSERT_NE(TheFileOperations().GetOpenStep(), nullptr);
    EXPECT_EQ(TheFileOperations().GetOpenStep()->operations.size(), 1u);
    EndFileOperationGroup();
    EXPECT_EQ(Read("Dest\\b.txt"), "b");
    ASSERT_TRUE(CanUndoFileOperation());
    UndoFileOperation(nullptr);
    EXPECT_EQ(Disk(), before);
}

TEST_F(FileOperations, YesToAllIsRememberedForTheRestOfTheGroup)
{
    MakeFile("Dest\\b.txt", "older b");
    int state = kAnswerStateAsk;
    // 3 is Yes to all: it answers the question about a.txt and turns the state into not asking for
    // later items.
    m_host.confirmAnswers = { 3 };
    BeginFileOperationGroup(2);
    PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\a.txt"), Element("C:\\Dest"));
    EXPECT_EQ(state, kAnswerStateDontAsk);
    PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\b.txt"), Element("C:\\Dest"));
    EndFileOperationGroup();
    int asked = 0;
    for (const auto& call : m_host.calls)
        asked += call.starts_with("Confirm");
    // Only a.txt was asked; b.txt replaced "older b" without a question.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Read("Dest\\b.txt"), "b");
    // Both replaced files, "old" and "older b", are kept in the scrapyard.
    EXPECT_EQ(ScrapyardItems(), 2);
    UndoFileOperation(nullptr);
    EXPECT_EQ(Read("Dest\\b.txt"), "older b");
    EXPECT_EQ(Read("Dest\\a.txt"), "old");
}

// A file large enough to keep the user waiting shows the long job's window with its percentage;
// the window's updates let the program paint and the user cancel. Cancel leaves the target as it
// was: no half file under its name or a hidden one, the replaced file back, nothing to undo.
TEST_F(FileOperations, ALongTransferShowsItsProgressAndCancelLeavesTheTargetAsItWas)
{
    // Three copy chunks past the size that opens the progress window, so the copy reports several
    // positions before it ends.
    const ULONGLONG size = TransferProgress::kLargeTransferBytes + 3 * kCopyChunkBytes;
    {
        // Makes an empty file; truncate then extends it to the full size without writing its
        // bytes.
        std::ofstream(HostPath("Src\\big.txt"));
    }
    ASSERT_EQ(::truncate(HostPath("Src\\big.txt").c_str(), off_t(size)), 0);
    MakeFile("Dest\\big.txt", "old");
    // A new root lists big.txt, which was made after the tree was built.
    m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
    const Snapshot before = Disk();
    auto progressCalls = [&] {
        std::vector<std::string> seen;
        for (const std::string& call : m_host.calls) {
            if (call.starts_with("Progress"))
                seen.push_back(call);
        }
        return seen;
    };

    struct Case {
        const char* name;
        int type;
        bool acrossDrives;
    };
    for (const Case& c : { Case { "copy", kOpCopy, false }, Case { "move across drives", kOpMove, true } }) {
        SCOPED_TRACE(c.name);
        m_host.calls.clear();
        // The window's first two cancel checks go on and the third cancels; in the expected calls
        // this shows as three positions, 0, 5 and 10, before the window closes.
        m_host.cancelAnswers = { false, false, true };
        if (c.acrossDrives)
            win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
        int state = kAnswerStateAsk;
        BeginFileOperationGroup(1);
        EXPECT_EQ(PerformFileOperation(&state, c.type, Element("C:\\Src\\big.txt"), Element("C:\\Dest")), kOpCancelled);
        EndFileOperationGroup();
        win32::ClearFileFaults();
        const std::string verb = c.type == kOpCopy ? "Copying" : "Moving";
        const std::string status = "Progress SetStatus " + verb + " C:\\Src\\big.txt|";
        const std::vector<std::string> expected { "Progress 0", "Progress Create", "Progress SetRange 0 100",
            "Progress Caption " + verb, status, "Progress SetPos 0", status, "Progress SetPos 5", status,
            "Progress SetPos 10", "Progress closed" };
        // The exact sequence: open, range 0 to 100, caption, then status and position per update,
        // then closed; the status gives the path followed by '|'.
        EXPECT_EQ(progressCalls(), expected);
        EXPECT_FALSE(m_host.Called("MessageBox")) << "a cancel asks nothing more";
        EXPECT_EQ(Disk(), before);
        // The cancelled transfer brought the replaced Dest\big.txt back out of the scrapyard.
        EXPECT_EQ(ScrapyardItems(), 0) << "the replaced file went back";
        EXPECT_FALSE(CanUndoFileOperation());
    }

    // Not cancelled, it runs to 100 and the copy is whole.
    m_host.calls.clear();
    int state = kAnswerStateAsk;
    BeginFileOperationGroup(1);
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\big.txt"), Element("C:\\Dest")), kOpDone);
    EndFileOperationGroup();
    const std::vector<std::string> seen = progressCalls();
    ASSERT_GE(seen.size(), 3u);
    // Second to last, because the last call closes the window.
    EXPECT_EQ(seen[seen.size() - 2], "Progress SetPos 100");
    EXPECT_EQ(std::filesystem::file_size(HostPath("Dest\\big.txt")), size);
    // Small files show no window.
    m_host.calls.clear();
    BeginFileOperationGroup(1);
    EXPECT_EQ(PerformFileOperation(&state, kOpCopy, Element("C:\\Src\\b.txt"), Element("C:\\Dest")), kOpDone);
    EndFileOperationGroup();
    // A file under the threshold never opens the window.
    EXPECT_TRUE(progressCalls().empty());
}

// A folder whose entries cannot be listed (as one its user may not read) is an error of the
// request: the user is told which folder, nothing empty is made that looks like its copy, and Undo
// holds only what was done. At the top the request does nothing; below, the rest goes on.
TEST_F(FileOperations, AFolderThatCannotBeReadIsAnErrorAndLeavesNoEmptyCopy)
{
    struct Case {
        const char* name;
        int type;
        const char* unreadable;
        // Answers to the error boxes about the folder that cannot be listed, used in order; the
        // "move" case retries once, then passes over.
        std::vector<int> boxes; // 7 passes the folder over, 4 tries again, 2 cancels
        int result;
        // Drive-relative path with its expected contents after the request; a path ending in a
        // backslash is checked only for being a folder.
        std::vector<std::pair<const char*, const char*>> after; // as in the table of requests
    };
    const Case cases[] = {
        { "copy", kOpCopy, "Src\\F", { 7 }, kOpFailed, { { "Dest\\F\\", "<none>" } } },
        { "move", kOpMove, "Src\\F", { 4, 7 }, kOpFailed, { { "Dest\\F\\", "<none>" }, { "Src\\F\\x.txt", "x" } } },
        { "move cancelled", kOpMove, "Src\\F", { 2 }, kOpCancelled, { { "Dest\\F\\", "<none>" } } },
        { "delete", kOpDelete, "Src\\F", { 7 }, kOpFailed, { { "Src\\F\\x.txt", "x" } } },
        { "copy of a folder holding one", kOpCopy, "Src\\F\\sub", { 7 }, kOpSkipped,
            { { "Dest\\F\\x.txt", "x" }, { "Dest\\F\\sub\\", "<none>" } } },
        { "move of a folder holding one", kOpMove, "Src\\F\\sub", { 7 }, kOpSkipped,
            { { "Dest\\F\\x.txt", "x" }, { "Dest\\F\\sub\\", "<none>" }, { "Src\\F\\x.txt", "<none>" }, { "Src\\F\\sub\\y.txt", "y" } } },
        { "delete of a folder holding one", kOpDelete, "Src\\F\\sub", { 7 }, kOpSkipped,
            { { "Src\\F\\x.txt", "<none>" }, { "Src\\F\\sub\\y.txt", "y" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        const Snapshot before = Disk();
        const std::string unreadable = std::string("C:\\") + c.unreadable;
        // The listing of that folder's host path fails with EACCES.
        win32::InjectListingFault(win32::HostPathOf(unreadable).value(), EACCES);
        m_host.messageBoxAnswers.assign(c.boxes.begin(), c.boxes.end());
        m_host.calls.clear();
        int state = kAnswerStateAsk;
        BeginFileOperationGroup(1);
        // Every case acts on Src\F; the unreadable folder is either Src\F itself or its
        // sub-folder.
        const int result = PerformFileOperation(&state, c.type, Element("C:\\Src\\F"), c.type == kOpDelete ? nullptr : Element("C:\\Dest"));
        EndFileOperationGroup();
        win32::ClearFileFaults();

        EXPECT_EQ(result, c.result);
        std::vector<std::string> boxes;
        std::vector<std::string> notices;
        for (const std::string& call : m_host.calls) {
            // Boxes starting with 64 are the partial-request notices; every other MessageBox is an
            // error box and must be one of the scripted ones.
            if (call.starts_with("MessageBox 64 "))
                notices.push_back(call);
            else if (call.starts_with("MessageBox"))
                boxes.push_back(call);
        }
        // A copy or move that went on without the folder says it is partial, and what it left out.
        const bool partial = (c.type == kOpCopy || c.type == kOpMove) && c.result == kOpSkipped;
        ASSERT_EQ(notices.size(), partial ? 1u : 0u);
        if (partial) {
            const std::string verb = c.type == kOpCopy ? "copy" : "move";
            // The notice names the request, its source and target, then lists each folder left out
            // on an indented line.
            EXPECT_TRUE(notices[0].starts_with("MessageBox 64 The " + verb + " of C:\\Src\\F to C:\\Dest is not complete.\nLeft out:\n    " + unreadable + "\n"))
                << notices[0];
        }
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (const std::string& box : boxes) {
            EXPECT_TRUE(box.starts_with("MessageBox 21 ")) << box; // retry and cancel, error icon
            EXPECT_TRUE(box.ends_with("Reading directory " + unreadable)) << box;
        }
        for (const auto& [file, text] : c.after) {
            const std::string name(file);
            if (name.ends_with("\\"))
                EXPECT_EQ(std::filesystem::is_directory(HostPath(name)) ? "<folder>" : "<none>", std::string(text)) << file;
            else
                EXPECT_EQ(Read(file), text) << file;
        }
        // The top folder could not be read, so nothing was done and no step recorded.
        if (std::string_view(c.unreadable) == "Src\\F") {
            EXPECT_EQ(Disk(), before);
            EXPECT_EQ(ScrapyardItems(), 0);
            EXPECT_FALSE(CanUndoFileOperation());
            continue;
        }
        // The sub-folder case did the rest of the request, so there is a step, and undoing it
        // restores the disk.
        ASSERT_TRUE(CanUndoFileOperation());
        UndoFileOperation(nullptr);
        EXPECT_EQ(Disk(), before);
    }
}

// An undo that meets a failure (a full drive) and is cancelled, or whose failed step is given up,
// keeps what it could not take back: Undo stays offered with its caption, and tried again once the
// failure is gone it brings back exactly the state before. What it did take back is not done twice.
TEST_F(FileOperations, AFailedUndoKeepsItsStepToBeTriedAgain)
{
    struct Case {
        const char* name;
        int type; // of both requests of the group
        std::vector<const char*> items;
        const char* folder;
        // The nth move of the undo fails with ENOSPC; in the "two deletes" case the second move is
        // the failing one.
        unsigned failingMove; // the undo's move that finds the drive full
        // 2 cancels the undo at the failure, 7 passes the failed move over and lets the undo go
        // on.
        int answer; // 2 cancels the undo, 7 gives the move up and goes on
    };
    const Case cases[] = {
        { "a delete, cancelled", kOpDelete, { "C:\\Src\\b.txt" }, nullptr, 1, 2 },
        { "a delete, given up", kOpDelete, { "C:\\Src\\b.txt" }, nullptr, 1, 7 },
        { "two deletes, the second back fails", kOpDelete, { "C:\\Src\\b.txt", "C:\\Src\\F" }, nullptr, 2, 2 },
        { "a folder delete, one file back fails", kOpDelete, { "C:\\Src\\F" }, nullptr, 1, 7 },
        { "a replacing copy, the old file back fails", kOpCopy, { "C:\\Src\\a.txt" }, "C:\\Dest", 1, 2 },
        { "a folder move, given up", kOpMove, { "C:\\Src\\F" }, "C:\\Dest", 1, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        const Snapshot before = Disk();
        int state = kAnswerStateDontAsk;
        BeginFileOperationGroup(int(c.items.size()));
        for (const char* item : c.items) {
            CFileElement* element = Element(item);
            ASSERT_NE(element, nullptr) << item;
            EXPECT_EQ(PerformFileOperation(&state, c.type, element, c.folder ? Element(c.folder) : nullptr), kOpDone);
        }
        EndFileOperationGroup();
        ASSERT_TRUE(CanUndoFileOperation());
        // Copied into a string, because the caption must stay the same after the failed undo.
        const std::string caption = GetUndoFileOperationCaption();

        win32::InjectFileFault(win32::FileOperation::Move, c.failingMove, ENOSPC);
        m_host.messageBoxAnswers = { c.answer };
        m_host.calls.clear();
        // Reports 1 even though part of the step failed.
        EXPECT_EQ(UndoFileOperation(nullptr), 1);
        win32::ClearFileFaults();
        EXPECT_TRUE(m_host.Called("MessageBox 21 ")) << "the failure was told";
        // The failed move left at least one item in the scrapyard or still in its new place.
        EXPECT_NE(Disk(), before) << "something is still to be taken back";
        EXPECT_TRUE(CanUndoFileOperation()) << "the step is kept";
        EXPECT_EQ(GetUndoFileOperationCaption(), caption);

        m_host.calls.clear();
        // With the fault cleared the retry finishes the step without showing anything, and what
        // the first undo restored is not moved again.
        EXPECT_EQ(UndoFileOperation(nullptr), 1);
        EXPECT_FALSE(m_host.Called("MessageBox")) << "the second undo met nothing";
        EXPECT_EQ(Disk(), before);
        EXPECT_EQ(ScrapyardItems(), 0);
        EXPECT_FALSE(CanUndoFileOperation());
    }
}

// A folder holding only what cannot be copied (a folder that cannot be listed, a file that cannot
// be read), its copy or move cancelled at the error: no empty copy of the folder is left and no
// Undo is offered for it, across devices too.
TEST_F(FileOperations, ACancelledFolderTransferLeavesNoEmptyCopyAndNothingToUndo)
{
    struct Case {
        const char* name;
        int type;
        bool acrossDevices;
        const char* held; // what Src\H holds
        // Either injected faults or, when none are given, a listing failure on Src\H\locked.
        std::vector<Fault> faults; // the listing of Src\H\locked fails when none are given
    };
    const Case cases[] = {
        { "copy, a sub-folder unreadable", kOpCopy, false, "H\\locked\\z.txt", {} },
        { "copy, a file unreadable", kOpCopy, false, "H\\z.txt", { { win32::FileOperation::Copy, 1, EACCES } } },
        { "move, a sub-folder unreadable", kOpMove, false, "H\\locked\\z.txt", {} },
        { "move, a file that cannot go", kOpMove, false, "H\\z.txt", { { win32::FileOperation::Move, 1, EACCES } } },
        { "move across devices, a sub-folder unreadable", kOpMove, true, "H\\locked\\z.txt", {} },
        { "move across devices, a file unreadable", kOpMove, true, "H\\z.txt", { { win32::FileOperation::Copy, 1, EACCES } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        // Src\H holds only the single item that will fail, so nothing of it can reach Dest.
        MakeFile(std::string("Src\\") + c.held, "z");
        // A new root lists Src\H, which was made after the tree was built.
        m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
        const Snapshot before = Disk();
        if (c.faults.empty())
            win32::InjectListingFault(win32::HostPathOf("C:\\Src\\H\\locked").value(), EACCES);
        for (const Fault& fault : c.faults)
            win32::InjectFileFault(fault.operation, fault.nth, fault.hostErrno);
        if (c.acrossDevices) {
            // Queues ten cross-device failures on moves, so the moves this case makes go as copy
            // and delete.
            for (int i = 0; i < 10; ++i)
                win32::InjectFileFault(win32::FileOperation::Move, 1, EXDEV);
        }
        // 2 answers the error box with Cancel, which ends the transfer.
        m_host.messageBoxAnswers = { 2 };
        int state = kAnswerStateAsk;
        BeginFileOperationGroup(1);
        CFileElement* folder = Element("C:\\Src\\H");
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(PerformFileOperation(&state, c.type, folder, Element("C:\\Dest")), kOpCancelled);
        EndFileOperationGroup();
        win32::ClearFileFaults();

        EXPECT_TRUE(m_host.Called("MessageBox 21 ")) << "the error was told";
        // The folder made at the target for the transfer is removed again, since nothing arrived
        // in it.
        EXPECT_FALSE(std::filesystem::exists(HostPath("Dest\\H"))) << "no empty copy of the folder";
        EXPECT_EQ(Disk(), before);
        EXPECT_FALSE(CanUndoFileOperation());
        EXPECT_STREQ(GetUndoFileOperationCaption(), "");
    }
}

} // namespace
} // namespace fslib::test
